// The calculation thread of a fractal task: its command loop, the guarded
// calculation and recolouring, and the dispatch by fractal type. The thread
// polls the task's command word every 10 ms; other threads write the word
// with Fractal::SendThreadCommand and wait for the answer.
#pragma once
#include <windows.h>
#include "calc/task/CalculationResults.h"
#include "foundation/Seam.h"

class Fractal;
class Thread;
class FractalTask;

// Milliseconds between display updates and progress messages (default 10).
extern int DrawingSpeed;
// Play the finish sound after a calculation of more than 10 s (default 1).
extern BYTE SoundOnFinish;

// Waits until the threads of the tasks told to stop (their command word
// FTC_STOP, written by the caller) have taken the command, polling as a
// send does: a thread in generated formula code is sent out of it. At
// most polls polls of 10 ms; no box. Answers how many are still silent.
// The exit tells every calculation to stop at once and gives them this
// time to end a long step side by side, before it sends each its own.
int AwaitStopAnswers(FractalTask* const* tasks, int count, int polls);

// Whether a frame of a running animation is finished: no command waits,
// the image (or its 3D view, when shown) is complete and so is every
// layer's. The thread posts UM_ANIMATION_STEP only then; the step is
// taken only while it still holds (a step posted for an earlier frame
// finds the next one calculating).
bool AnimationFrameFinished(const Fractal* f);

// The main thread's answer to what a layered fractal's layers post to it
// (UM_LAYER_FINISHED, UM_LAYER_CELLS_FREE; wParam the layered fractal):
// the fractal, while alive, composes again (Fractal::RecomposeForLayers).
// A finished layer also sets the calculation time (CalcTime) of the
// layered fractal and of every fractal above it to the sum of its layers'.
// False for any other message, which is left to the caller.
bool TakeLayeredRequest(UINT message, WPARAM wParam);

// The start routine of the task's Thread; the thread's user data is the Fractal.
DWORD FractalThreadProc(Thread* thread);

// DispatchFractalCalculation under the calculation guard: the stop request
// is swallowed, any other taken exception is reported as
// "DrawFractal Type=%d Name=%s".
void DrawFractal(Fractal* fractal, Thread* thread, int x0, int y0, int x1, int y1);
// Calls the calculator of the fractal's type, stores its result, sets the
// state and posts UM_CALCULATION_DONE after a run that reached its end.
void DispatchFractalCalculation(Fractal* fractal, Thread* thread, int x0, int y0, int x1, int y1);
// RecolourFractal under the guard ("RethinkFractal Type=%d Name=%s").
void RethinkFractal(Fractal* fractal, Thread* thread);
// Recolours the stored data from the middle row outwards, drawing the
// coloured bands at most once every DrawingSpeed ms.
void RecolourFractal(Fractal* fractal, Thread* thread);
// Recolours every row, bottom to top, with progress; draws nothing.
void RecolourAllLines(Fractal* fractal, int dither);

// A calculator: (fractal, x0, y0, x1, y1) -> its result (calc/task/CalculationResults.h;
// what each means for its type: fractals/Calculators.cpp).
typedef int (*Calculator)(Fractal* fractal, int x0, int y0, int x1, int y1);
// The recolouring of a type that keeps its own data.
typedef void (*Recolourer)(Fractal* fractal);

// What the thread runs of the fractal types, which live above it: the
// program binds these to the table of fractals/Calculators.h and to the
// attractor search.
#define TYPE_CALCULATORS_SLOTS(REQUIRED, OPTIONAL)                                                      \
    /* The calculator of a type, null for the types that calculate nothing. */                         \
    REQUIRED(calculatorOf, Calculator(int type))                                                        \
    /* The recolouring of a type, null for the types recoloured row by row. */                         \
    REQUIRED(recolourerOf, Recolourer(int type))                                                        \
    /* The search command of an attractor fractal (its arguments as FTC_SEARCH's). */                  \
    REQUIRED(searchAttractor, void(Fractal* fractal, int currentOnly, int count, int measureOnly, int fromDefaults)) \
    /* What a type's calculator meant by a result (its row's list). */                                 \
    REQUIRED(resultOf, CalculatorResult(int type, int code))
SEAM_TABLE(TypeCalculators, TYPE_CALCULATORS_SLOTS);
extern TypeCalculators g_TypeCalculators;

// Writes value into the task's command word only while it still holds
// expected: a command another thread wrote meanwhile stays. True when written.
bool TakeCommand(FractalTask* task, int expected, int value);

// True when the command word holds a command that ends a calculation step;
// a waiting FTC_REDRAW3D is cleared and does not count. Calculators poll it
// within their rows and steps.
bool CommandPending(FractalTask* task);

// Clears bytes of block a megabyte at a time, looking at the command word
// (CommandPending) before each: the buffers of a big picture hold many
// megabytes, and a stop must not wait for all of them. False when a command
// came first; the block is then cleared only in part.
bool ClearUnlessCommand(FractalTask* task, void* block, size_t bytes);

// Clears the error rows of the dithering (rows 3..8) before a new pass.
void ZeroDitherErrors(Fractal* fractal);
// Shows image rows first..last (clipped to the image) in the fractal's
// window, when it has a visible one.
void DrawVisibleRows(Fractal* fractal, int first, int last);
