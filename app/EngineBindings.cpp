// The document's way to the calculation tasks and the entry reader, and
// the task's way to its 3D renderer and camera widget and to the
// calculators of the fractal types.
#include "app/EngineBindings.h"

#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"

void BindCalculationEngine()
{
    g_OpenTask = &PictureToTask;
    g_CloseTask = &DeleteFractalTask;
}
