// The chaos game of IFS fractals over the formula records of
// document/ifs/IfsFormula.h, which the calculation thread runs.
#pragma once

#include "document/ifs/IfsMachine.h"

class Fractal;

// The context the coefficients of an IFS fractal are evaluated in: its
// parameters, image size and view corners, rand seeded, no variable slots.
EvalContext BuildIfsContext(const Fractal* fractal);

// The chaos game (x0..y1 unused: it always draws the whole image):
// 0 finished, 1 the formula is missing, 3 stopped by a command.
int CalculateIfs(Fractal* fractal, int x0, int y0, int x1, int y1);
