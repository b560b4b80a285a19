// A wait for a calculation run by the program's own threads: the fractal
// finished with its layers at every depth, and still so a moment later.
#pragma once

#include <windows.h>

#include "calc/task/FractalThread.h"
#include "document/Fractal.h"
#include "tests/support/LayerRequests.h"

// Whether the fractal comes to that within a minute: a layer that has just
// finished asks its layered fractal to merge after it says so, and the
// state must outlast that. What counts as finished can be given.
inline bool Settles(Fractal* fractal, bool (*finishedNow)(const Fractal*) = AnimationFrameFinished)
{
    const DWORD start = GetTickCount();
    DWORD finishedAt = 0;
    bool finished = false;
    while (GetTickCount() - start < 60000) {
        if (!finishedNow(fractal))
            finished = false;
        else if (!finished) {
            finished = true;
            finishedAt = GetTickCount();
        } else if (GetTickCount() - finishedAt >= 300) {
            return true;
        }
        AnswerLayerRequests();
        Sleep(5);
    }
    return false;
}
