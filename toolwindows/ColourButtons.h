// The colour buttons of the 3D window and the parameter pages
// (toolwindows/ColourButtonList.h): a click opens the colour chooser on the
// colour the button edits, titled for it.
#pragma once

class PControl;

// A colour button's click (its bound row's press): the chooser opens
// beside the button's window and reports to the button; false for every
// other control. A button whose fractal has no such colour (no current
// fractal, another type) does nothing.
bool OpenColourButton(PControl* button);
