// What the main frame does with the calculation threads' news about an
// attractor or a quaternion: the parameter page shows the values the thread
// moved or measured, and a found random parameter set becomes an undo step
// and a new picture.
#include "app/HandlerBindings.h"

#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterPages.h"
#include "ui/UiHandlers.h"

namespace {

// The fields of a tab are written only while that tab is the one shown:
// the others are filled from the fractal when they are selected.
void ShowQuaternionFields(int tab, const int (&ids)[3], const double (&values)[3])
{
    if (g_QuaternionPage.currentTab != tab || FindToolControl(ids[0]) == nullptr)
        return;
    for (int i = 0; i < 3; i++)
        WriteControlNumber(ids[i], values[i]);
}

void ShowQuaternionAutoValues(Fractal* fractal)
{
    const QuaternionParameters* q = TypeParameters<QuaternionParameters>(fractal);
    ShowQuaternionFields(1, {1380, 1378, 1379}, {q->DOFPlaneDistance, q->DOFAperture, q->DOFFocalLength});
}

void ShowQuaternionFogRange(Fractal* fractal)
{
    const QuaternionParameters* q = TypeParameters<QuaternionParameters>(fractal);
    ShowQuaternionFields(2, {1385, 1386, 1387}, {q->FogFront, q->FogBack, q->FogDensity});
}

// The search left its values in the formula: the next calculation must
// compile and gather its points afresh instead of resuming the old orbit.
void CommitRandomParameters(Fractal* fractal)
{
    // A search of a fractal in the background must not fill the page the
    // user is editing another fractal in.
    if (CurrentFractal() == fractal)
        g_AttractorPage.Refresh(fractal);
    if (FractalTask* task = fractal->task) {
        if (task->renderer != nullptr)
            task->renderer->rebuild[1] = 1;
        task->attractorResume = 0;
        task->attractorProgramSaved = 0;
    }
    fractal->CommitAndRecalculate(1, "New random parameters");
}

}  // namespace

void BindWorkerMessages()
{
    g_UiHandlers.RefreshAttractorView = &RefreshAttractorViewTab;
    g_UiHandlers.NewRandomParameters = &CommitRandomParameters;
    g_UiHandlers.ShowQuaternionAutoValues = &ShowQuaternionAutoValues;
    g_UiHandlers.ShowQuaternionFogRange = &ShowQuaternionFogRange;
}
