// The state of one escape-time calculation between its set-up
// (EscapeTimeSetup.cpp) and its roads (EscapeTimeRoad.cpp): the row
// context, the start pass, the progress total and what the set-up made
// that the finish releases.
#pragma once
#include "calc/escapetime/EscapeTime.h"

class FractalTask;

struct EscapeTimeRun {
    Fractal* fractal = nullptr;
    FractalTask* task = nullptr;
    EscapetimeParameters* block = nullptr;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    LineContext context = {};
    int startPass = 1;
    double progressTotal = 1;
    void* orbit = nullptr;       // the task's orbit history while a formula reads oldz
    int arrayPairs = 0;          // pairs in the task's array table
};

// The set-up: compiles, assembles, binds and fills the context. 0 when the
// pixels can be calculated, else the calculation's result (1, 2 or 3).
int SetUpEscapeTime(EscapeTimeRun* run);

// The task's row lock for the calculation thread: false when a command
// arrived while waiting for it. Releasing clears rowsMoved.
bool TakeRowLock(Fractal* f);
void ReleaseRowLock(Fractal* f);
