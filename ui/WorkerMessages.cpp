// The messages worker threads post to the main frame. A fractal carried in
// wParam may have been deleted meanwhile, or taken out of its folder: each
// message acts only on a fractal that is still alive (and listed or current
// where it needs to be).
#include "document/Selection.h"
#include "animation/AnimationRun.h"
#include "calc/layers/LayeredCalculation.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "ui/WindowProcs.h"

#include "foundation/MainWindowMessages.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalKinds.h"
#include "document/FractalTask.h"
#include "document/Layers.h"
#include "files/ParameterLoad.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/FailureReport.h"
#include "foundation/MainFramePost.h"
#include "ui/FrameWindow.h"
#include "ui/UiHandlers.h"

namespace {

// The layers of a layered fractal are merged again on every sixth message.
enum { LAYER_MERGE_EVERY = 6 };

bool IsListed(Fractal* fractal)
{
    return fractal->folder != NULL && fractal->folder->fractals.IndexOf(fractal) >= 0;
}

bool IsCurrent(Fractal* fractal)
{
    return CurrentFractal() == fractal;
}

bool IsToolWindowOpen(int windowId)
{
    return g_UiHandlers.IsToolWindowOpen(windowId);
}

// A layered fractal re-merges the rows its layers report while they
// calculate; its layers post one notice at a time, so each notice taken
// lets the next one come. A render job's fractal or one without a task
// merges nothing.
void LayerLinesDone(Fractal* fractal)
{
    volatile LONG* pending = reinterpret_cast<volatile LONG*>(&fractal->pendingLayerNotices);
    if (*pending > 0)
        InterlockedDecrement(pending);
    if (fractal->renderJob != NULL || fractal->task == NULL || !IsListed(fractal))
        return;
    int& mergeCounter = fractal->task->layerUpdateCount;
    if (++mergeCounter >= LAYER_MERGE_EVERY) {
        mergeCounter = 0;
        MergeReportedLayerRows(fractal);
    }
}

// The Layer Properties window follows the layers of the fractal it shows
// as they start and finish.
void ShowLayerStatus(Fractal* fractal)
{
    if (IsLayered(fractal) && IsListed(fractal))
        g_TaskHooks.showLayerCalcStatus(fractal);
}

void RenderJobDone(RenderJob* job)
{
    RenderJob* next = StartNextRenderJob(job);
    // A job pointer is trusted only while the job is still listed: a stale
    // message must not touch a deleted one. The ended job stays listed
    // with how it ended; a repeated message finds it ended already.
    if (job != NULL && g_UiHandlers.IsRenderJobListed(job) && job->runState == RJ_FINISHED) {
        g_UiHandlers.EndRenderJob(job);
        g_UiHandlers.RefreshRenderJobList();
    }
    g_UiHandlers.RepaintRenderJobList();
    if (next == NULL)
        g_UiHandlers.AfterLastRenderJob();
}

}  // namespace

bool HandleWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < UM_NEW_MESSAGE || message > UM_FAILURE_REPORT)
        return false;
    if (message == UM_FAILURE_REPORT) {
        ShowPostedFailureBox(lParam);
        return true;
    }
    if (message == UM_NEW_MESSAGE) {
        // Opened when closed, and brought into sight after an error.
        g_UiHandlers.RefreshMessageList(true);
        return true;
    }
    if (message == UM_ANIMATION_STEP) {
        NextAnimationFrame();
        return true;
    }
    if (message == UM_RENDERJOB_DONE) {
        RenderJobDone(reinterpret_cast<RenderJob*>(wParam));
        return true;
    }
    if (message == UM_RENDERJOBS_CHANGED) {
        g_UiHandlers.RefreshRenderJobList();
        return true;
    }
    if (message == UM_PARAMETER_FILES_READ) {
        MakeQueuedParameterFolders();
        return true;
    }
    // A layer finished, or the layers' holds on the cells a composition
    // met ended: the layered fractal composes again, unless this thread has
    // stopped it or is rebuilding it.
    if (TakeLayeredRequest(message, wParam))
        return true;

    // Taken before the progress is read: a report posted from here on
    // comes as a message of its own.
    if (message == UM_PROGRESS)
        TakeProgressMessage(wParam);
    Fractal* fractal = reinterpret_cast<Fractal*>(wParam);
    if (!IsLiveFractal(fractal))
        return true;
    switch (message) {
    case UM_PARAMETERS_WRITTEN_BACK:
        if (IsCurrent(fractal))
            g_UiHandlers.RefreshWrittenBackParameters(fractal);
        break;
    case UM_LAYER_LINES_DONE:
        LayerLinesDone(fractal);
        break;
    case UM_PROGRESS:
        // A layer's progress is part of the progress of every fractal that
        // composes it: each window on the way up shows it (a layer's own
        // window kept the percentage it opened with). A fractal no folder
        // holds, at any depth, is left alone.
        if (IsListed(OutermostFractal(fractal)))
            for (Fractal* shown = fractal; shown != NULL; shown = shown->baseFractal)
                shown->UpdateWindowTitle();
        // The title and the status bar tell the same progress: the status
        // timer alone came up to half a second late, and a run's end
        // showed as 100 % in the title beside an older value below.
        g_UiHandlers.ShowStatusProgress();
        ShowLayerStatus(fractal);
        break;
    case UM_CALCULATION_DONE:
        if (IsListed(fractal) && fractal->task != NULL && IsToolWindowOpen(WID_COMMENT))
            fractal->ExpandCommentTemplate();
        // A layer's end comes as its layered fractal's.
        ShowLayerStatus(fractal);
        break;
    case UM_ATTRACTOR_VIEW:
        if (HasOpenGLView(fractal) && IsCurrent(fractal))
            g_UiHandlers.RefreshAttractorView(fractal, true);
        break;
    case UM_NEW_RANDOM_PARAMETERS:
        if (HasOpenGLView(fractal) && (lParam & 1) == 0)
            g_UiHandlers.NewRandomParameters(fractal);
        break;
    case UM_QUATERNION_AUTO_VALUES:
        if (HasOwnRenderer(fractal) && IsCurrent(fractal))
            g_UiHandlers.ShowQuaternionAutoValues(fractal);
        break;
    case UM_QUATERNION_FOG_RANGE:
        if (HasOwnRenderer(fractal) && IsCurrent(fractal))
            g_UiHandlers.ShowQuaternionFogRange(fractal);
        break;
    }
    return true;
}
