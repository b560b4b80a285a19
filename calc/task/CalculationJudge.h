// How a calculated fractal ended, as everything that takes a finished
// calculation judges it (a render job, the running animation, the tools):
// each result is what its type's own list of results says it means
// (fractals/Calculators.cpp), for the fractal and its layers at every depth.
#pragma once

#include <string>

#include "calc/task/CalculationResults.h"

class Fractal;

struct CalculationVerdict {
    // A picture to keep (also one that shows only why it is empty), a
    // stopped calculation, or no picture.
    CalculationOutcome outcome;
    // The result that decided: the failure's, the stop's, else the
    // fractal's own.
    int code;
    // For a failure, why, as a user reads it after "could not be
    // calculated"; a layer that failed is named by its place ("layer 2.1:
    // its formula cannot be found or compiled").
    std::string reason;
};

// The fractal's last calculation with its layers' at every depth, each
// layer before the fractal that composes it: the first failure decides,
// else a stop anywhere, else it is a picture.
CalculationVerdict JudgeCalculation(const Fractal* f);
