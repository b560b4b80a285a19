// The progress of a quaternion's calculation. It is made of passes (the
// march, the ambient occlusion, the shadows, the colouring), each of which
// counts its rows from 0 to 1: each pass goes on from where the one before
// it ended, so that the percentage only grows and says done only when the
// picture is. A recolouring on its own is one pass over the whole range.
#pragma once

#include "document/FractalTask.h"

struct QuaternionPass {
    double from;
    double share;
};

// The pass running on this thread (each fractal calculates on a thread of
// its own).
inline QuaternionPass& CurrentQuaternionPass()
{
    static thread_local QuaternionPass pass = {0.0, 1.0};
    return pass;
}

inline void BeginQuaternionPass(double from, double share)
{
    CurrentQuaternionPass() = {from, share};
}

// progress = from + share x fraction (0..1) of the pass running.
inline void SetQuaternionProgress(FractalTask* task, double fraction)
{
    const QuaternionPass& pass = CurrentQuaternionPass();
    task->progress = pass.from + pass.share * fraction;
}
