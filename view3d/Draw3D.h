// The 3D drawing step of a 2D fractal whose 3D view is on: the software
// height field for 3DMode 0, OpenGL otherwise. The calculation thread runs
// it through its task hooks (the program and the tools bind it).
#pragma once

class Fractal;

// Draws under a guard: the stop request ends it silently, any other
// exception becomes the message "Draw3D Type=%d Name=%s" with its text.
void Draw3D(Fractal* fractal);
