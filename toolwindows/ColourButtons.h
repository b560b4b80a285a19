// The colour buttons of the 3D window and the parameter pages
// (toolwindows/ColourButtonList.h): a click opens the colour chooser on the
// colour the button edits, titled for it.
#pragma once

#include "foundation/Seam.h"

#include <stdint.h>

class Fractal;

// The chooser is a window above this layer; the application binds it
// (unbound in tests and tools it does nothing).
#define COLOUR_BUTTON_HOOKS_SLOTS(REQUIRED, OPTIONAL)                                              \
    /* Opens the colour chooser for control id with the colour, beside the */                      \
    /* control's window. */                                                                        \
    REQUIRED(openChooser, void(Fractal* fractal, const char* title, int id, const uint8_t rgb[3]))
SEAM_TABLE(ColourButtonHooks, COLOUR_BUTTON_HOOKS_SLOTS);
extern ColourButtonHooks g_ColourButtonHooks;

// The colour buttons; false for every other id. A button whose fractal
// has no such colour (no current fractal, another type) does nothing.
bool HandleColourButton(int id);
