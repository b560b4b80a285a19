// The 3D view's change of renderer, which the 3D window's renderer radio
// buttons make.
#pragma once

class Fractal;

// Switches the fractal's 3D view to the software (0) or the OpenGL (1)
// renderer: nothing when it already uses it; on failure an error box
// "Creating 3D image" and the 3D view stays off. True when it switched.
bool Choose3DRenderer(Fractal* fractal, int mode);
