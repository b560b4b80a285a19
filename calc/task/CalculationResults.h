// The codes a calculator answers with. What a code means for a type's
// picture is the type's own word, listed once with its calculator
// (fractals/Calculators.cpp): whoever judges a finished calculation (the
// running animation, the tools) asks that list. The names say what the
// codes mostly mean.
#pragma once

enum CalculationResultCode {
    CALC_FINISHED = 0,
    // It cannot be calculated as it is (a formula or definition that is
    // missing or does not compile); most stamp why into the picture.
    CALC_CANNOT = 1,
    // Memory for it could not be had; the thread's guard gives this for
    // any calculator that ran out.
    CALC_NO_MEMORY = 2,
    // A command ended it before the picture was done.
    CALC_STOPPED = 3,
    // Finished, with nothing to show but the message stamped into the
    // picture (an attractor whose every orbit escapes).
    CALC_NOTHING_TO_SHOW = 4,
};

// What a result leaves: a picture to keep (finished, also one that shows
// only a message), a stopped calculation, or no picture (a failure).
enum CalculationOutcome { CO_PICTURE, CO_STOPPED, CO_FAILED };

// One result of a calculator and, for a failure, why, as a user reads it
// after "could not be calculated" ("its formula cannot be found or
// compiled").
struct CalculatorResult {
    int code;
    CalculationOutcome outcome;
    const char* reason;
};
