// The document's and the calculation's ways up: to the calculation tasks
// and the entry reader, the task's 3D renderer and camera widget, the
// calculators of the fractal types, the 3D drawing step, the texture
// release, the attractor display and the running animation.
#include "app/EngineBindings.h"

#include "animation/AnimationRun.h"
#include "animation/AnimationShell.h"
#include "animation/CurrentAnimation.h"
#include "calc/Textures.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "calc/task/TaskLifecycle.h"
#include "compiler/NoiseTables.h"
#include "document/DocumentHooks.h"
#include "document/FormulaSlot.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalTask.h"
#include "document/QuaternionParameters.h"
#include "document/Undo.h"
#include "files/entry/EntryReader.h"
#include "fractals/Calculators.h"
#include "fractals/attractor/SearchAttractor.h"
#include "view3d/CameraWidget.h"
#include "view3d/Draw3D.h"
#include "view3d/OpenGLRenderer.h"

namespace {

// A pending entry is read as a load reads it: type and block renewed. Its
// text is its folder's file's: read with errors, the file is one that
// saving the folder must not write over.
bool ReadEntryText(Fractal* fractal, char* text)
{
    bool readWithErrors = false;
    if (!ReadParameterEntry(fractal, text, nullptr, false, -1, 0, &readWithErrors))
        return false;
    FractalFolder* folder = fractal->folder;
    if (readWithErrors && folder && folder->partlyReadFile.empty())
        folder->partlyReadFile = folder->readFile;
    return true;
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
    // The compiler's data-block binders serve every calculation: the
    // program's, the tools' and the tests'. The noise tables they hand
    // every formula are built here, for the tools and tests too, which run
    // no program start (whose own call then finds them built).
    InitNoiseTables();
    BindCompilerHooks();
    g_OpenTask = &PictureToTask;
    g_CloseTask = &DeleteFractalTask;
    g_ReadEntryText = &ReadEntryText;
    g_ApplyPalette = [](Fractal* fractal) { fractal->ApplyPalette(); };
    g_RecordStartingPoint = [](Fractal* fractal) { AddUndoStep(fractal, "###Starting point"); };
    g_TaskHooks.createRendererAndCamera = &CreateRendererAndCamera;
    g_TaskHooks.deleteCameraWidget = &DeleteCameraWidget;
    g_TaskHooks.deleteRenderer = &DeleteRenderer;
    g_TypeCalculators.calculatorOf = &CalculatorOfType;
    g_TypeCalculators.recolourerOf = &RecolourerOfType;
    g_TypeCalculators.searchAttractor = &SearchAttractor;
    g_TypeCalculators.resultOf = &CalculationResultOf;
}

void BindDraw3D()
{
    g_TaskHooks.draw3D = &Draw3D;
}

void BindTextureRelease()
{
    g_ReleaseTextureUser = [](Fractal* owner, int slot, const void* holder) {
        ReleaseTextureUser(owner, slot, holder);
        PurgeUnusedTextures();
    };
}

void BindAttractorDisplayDeletion()
{
    g_DeleteAttractorDisplay = &DeleteAttractorDisplay;
}

void BindAnimationHooks()
{
    g_RunningAnimationFractal = [] { return RunningAnimationFractal; };
    g_AnimationPaused = [] { return RunningAnimationFractal != nullptr && AnimationPauseState != 0; };
    g_DeleteAnimationKey = [](FractalFolder* folder, Fractal* key, bool ask) { return folder->DeleteKey(key, ask); };
    // A deleted animation is no longer the one the Animation window edits.
    g_FolderDestroyed = [](FractalFolder* folder) {
        if (CurrentAnimationFolder == folder) {
            CurrentAnimationFolder = nullptr;
            g_AnimationShell.refreshWindow();
        }
    };
}
