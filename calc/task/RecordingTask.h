// A windowless task whose thread writes down every command it is sent and
// answers it at once: what tools and tests give a fractal so that an edit
// can be checked for the command it ends with (recalculate, recolour ...)
// without a calculation running.
#pragma once
#include <vector>

class Fractal;

// Gives the fractal a bare task (AttachBareTask) with the recording thread.
// False when the task's buffers cannot be made.
bool AttachRecordingTask(Fractal* fractal);
// Stops the thread and frees the task. False when the thread did not end
// by itself within its bounds (Thread::End), the task freed all the same.
bool FreeRecordingTask(Fractal* fractal);
// The commands sent since the last call (stops and their answers
// included), oldest first; empty for a fractal without a recording task.
std::vector<int> TakeRecordedCommands(Fractal* fractal);
