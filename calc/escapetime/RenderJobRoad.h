// The render-job road of the escape-time calculation: the samples of a 2D
// render job are calculated sub-row by sub-row into the job's image store
// (through the row calculation and the colour mapping) and its rows go to
// the job's raw files, with a checkpoint when a command stops it.
#pragma once

class Fractal;
struct LineContext;

// The road itself: 0 done, 2 the store or
// the raw files could not be made (no image follows), 3 stopped.
int CalculateRenderJobRoad(Fractal* fractal, LineContext* context, int x0, int y0, int x1, int y1);

// Whether the fractal's render job anti-aliases, with its 3x3 flag and
// effective depth; false without a job or anti-aliasing (scale 1). The view
// mapping and the predefined variables size the calculation by it.
bool RenderJobAntiAliasing(const Fractal* fractal, int* threeByThree, int* depth);

