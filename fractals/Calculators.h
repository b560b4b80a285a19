// The calculators of the fractal types, by type: what the calculation
// thread runs for a calculation and, for the types that keep their own
// data (quaternion, attractor), for a recolouring. The thread reaches them
// through the seam table g_TypeCalculators of calc/task/FractalThread.h,
// which the program binds to these.
#pragma once

#include "calc/task/CalculationResults.h"
#include "calc/task/FractalThread.h"

// The calculator of a type, null for the types that calculate nothing.
Calculator CalculatorOfType(int type);
// The recolouring of a type that keeps its own data, null for the types
// the thread recolours row by row.
Recolourer RecolourerOfType(int type);
// What a type's calculator meant by a result: a picture, a stop, or a
// failure with its reason. A result the type's row does not list counts as
// a failure.
CalculatorResult CalculationResultOf(int type, int code);
// Stands a calculator in for a type (tests); answers the one it replaced.
Calculator ReplaceCalculator(int type, Calculator calculator);
