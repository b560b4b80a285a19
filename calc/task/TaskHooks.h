// What the calculation thread and the task's lifecycle need of windows, of
// the 3D views, of the animation, of render jobs and of the layer windows:
// one table of hooks the application binds at start-up. Tools and tests leave
// them unbound (nothing to show) or bind recorders.
#pragma once

#include "foundation/Seam.h"
#include <windows.h>

class Fractal;
class FractalTask;

// The program's own finish sound, a WAVE resource of the executable, unless
// something else is bound.
enum { FINISH_SOUND_RESOURCE = 28300 };
void PlayProgramFinishSound();

// Without layered fractals to ask, a layer counts as used once.
inline int OneLayerReference(Fractal*, int)
{
    return 1;
}

#define TASK_HOOKS_SLOTS(REQUIRED, OPTIONAL)                                            \
    /* ----- Windows of a task (a task without window never calls these) */             \
    /* Makes the fractal window of a task (window id 2100) at x, y (-1 = */             \
    /* default) and stores it in task->window; visible when show is set. */             \
    REQUIRED(createWindow, void(FractalTask* task, int x, int y, int show))             \
    /* Sets the client size of the task's window and, in fixed-size mode, */            \
    /* its scroll ranges. */                                                            \
    REQUIRED(sizeWindow, void(FractalTask* task, int width, int height))                \
    REQUIRED(showWindow, void(FractalTask* task))                                       \
    /* Shows the window normally and answers its outer size. */                         \
    REQUIRED(restoreWindow, void(FractalTask* task, int* width, int* height))           \
    REQUIRED(deleteWindow, void(FractalTask* task))                                     \
    /* Context help of the window and its client. */                                    \
    REQUIRED(setWindowHelp, void(FractalTask* task, const char* topic))                 \
    REQUIRED(bringMainFrameToFront, void())                                             \
    /* Draws image rows firstRow..lastRow (counted from the bottom) into the */         \
    /* fractal's window with the display palette selected. */                           \
    REQUIRED(drawImageRows, void(Fractal* fractal, int firstRow, int lastRow))          \
    /* Draws image columns firstColumn..lastColumn, every row (the 3D view's */         \
    /* strips). */                                                                      \
    REQUIRED(drawImageColumns, void(Fractal* fractal, int firstColumn, int lastColumn)) \
                                                                                        \
    /* ----- 3D views */                                                                \
    /* Makes the task's OpenGL renderer and camera widget (task->renderer, */         \
    /* task->cameraWidget) for task->fractal. The deletions clear the */               \
    /* pointer; the widget goes first, before the window its tooltips use. */          \
    REQUIRED(createRendererAndCamera, void(FractalTask* task))                          \
    REQUIRED(deleteCameraWidget, void(FractalTask* task))                               \
    REQUIRED(deleteRenderer, void(FractalTask* task))                                   \
    REQUIRED(draw3D, void(Fractal* fractal))                                            \
    /* Refreshes the 3D position view when it shows the fractal. */                     \
    REQUIRED(refreshPositionView, void(Fractal* fractal))                               \
                                                                                        \
    /* ----- Application glue */                                                        \
    /* The sound after a long calculation (unbound: the program's WAVE 28300). */       \
    OPTIONAL(playFinishSound, void(), &PlayProgramFinishSound)                          \
    /* The Layer Properties window's status line for a layered fractal. */              \
    REQUIRED(showLayerCalcStatus, void(Fractal* fractal))                               \
    /* Opens the tasks of a layered fractal's layers (not started); false when */       \
    /* memory ran out for one (which said so) and the rest were not opened. */          \
    REQUIRED(openLayerWindows, bool(Fractal* fractal, int withWindow))                  \
    /* The number of layers of all layered fractals that refer to the fractal. */       \
    REQUIRED(countLayerReferences, int(Fractal* fractal, int withWindowOnly), &OneLayerReference)
SEAM_TABLE(TaskHooks, TASK_HOOKS_SLOTS);

// The one table; all entries unbound until start-up binds them.

extern TaskHooks g_TaskHooks;
