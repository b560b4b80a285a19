// The 3D view's change of renderer, which the 3D window's renderer radio
// buttons make.
#pragma once

#include "foundation/Seam.h"

class Fractal;

// What the renderer choice needs of windows above this layer; the
// application binds it (unbound in tests and tools it does nothing).
#define VIEW3_DBUTTON_HOOKS_SLOTS(REQUIRED, OPTIONAL)                  \
    /* Closes the observer and light position view when it is open. */ \
    REQUIRED(closePositionView, void())
SEAM_TABLE(View3DButtonHooks, VIEW3_DBUTTON_HOOKS_SLOTS);
extern View3DButtonHooks g_View3DButtonHooks;

// Switches the fractal's 3D view to the software (0) or the OpenGL (1)
// renderer: nothing when it already uses it; on failure an error box
// "Creating 3D image" and the 3D view stays off. True when it switched.
bool Choose3DRenderer(Fractal* fractal, int mode);
