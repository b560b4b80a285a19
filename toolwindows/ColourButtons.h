// The colour buttons of the 3D window and the parameter pages
// (toolwindows/ColourButtonList.h): a click opens the colour chooser on the
// colour the button edits, titled for it.
#pragma once

// The colour buttons; false for every other id. A button whose fractal
// has no such colour (no current fractal, another type) does nothing.
bool HandleColourButton(int id);
