// The document's way to the calculation tasks and the entry reader, and
// the task's way to its 3D renderer and camera widget and to the
// calculators of the fractal types.
#include "app/EngineBindings.h"

#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/FractalTask.h"
#include "files/entry/EntryReader.h"
#include "fractals/Calculators.h"
#include "fractals/attractor/SearchAttractor.h"
#include "view3d/CameraWidget.h"
#include "view3d/OpenGLRenderer.h"

namespace {

// A pending entry is read as a load reads it: type and block renewed.
bool ReadEntryText(Fractal* fractal, char* text)
{
    return ReadParameterEntry(fractal, text, nullptr, false, -1, 0) != nullptr;
}

void CreateRendererAndCamera(FractalTask* task)
{
    task->renderer = new OpenGLRenderer(task->fractal);
    task->cameraWidget = new CameraWidget(task->fractal);
}

void DeleteCameraWidget(FractalTask* task)
{
    delete task->cameraWidget;
    task->cameraWidget = nullptr;
}

void DeleteRenderer(FractalTask* task)
{
    delete task->renderer;
    task->renderer = nullptr;
}

}  // namespace

void BindCalculationEngine()
{
    g_OpenTask = &PictureToTask;
    g_CloseTask = &DeleteFractalTask;
    g_ReadEntryText = &ReadEntryText;
    g_TaskHooks.createRendererAndCamera = &CreateRendererAndCamera;
    g_TaskHooks.deleteCameraWidget = &DeleteCameraWidget;
    g_TaskHooks.deleteRenderer = &DeleteRenderer;
    g_TypeCalculators.calculatorOf = &CalculatorOfType;
    g_TypeCalculators.recolourerOf = &RecolourerOfType;
    g_TypeCalculators.searchAttractor = &SearchAttractor;
}
