// A trace of the drawing calculators' steps for the command-line tools:
// when set, the L-system turtle reports each drawn segment and the
// dynamic-system integrator each step, in call order. Unbound in the
// program: the steps go nowhere.

#pragma once

#include "foundation/Seam.h"

// values: the step's numbers (segment x0 y0 x1 y1 colour; step u v depth colour).
extern Optional<void(const double* values, int count)> g_DrawTrace;

