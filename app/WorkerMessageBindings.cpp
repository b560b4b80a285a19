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
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "ui/Control.h"
#include "ui/PanelBuilder.h"
#include "ui/UiHandlers.h"

#include <initializer_list>

namespace {

// The measured fields are shown through their bound rows where their
// panel exists: the others are filled from the fractal when their tab is
// selected.
void ShowMeasured(Fractal* fractal, std::initializer_list<PControl*> controls)
{
    for (PControl* control : controls)
        if (control != nullptr && control->row != nullptr && control->row->binding != nullptr)
            ShowBinding(fractal, *control->row->binding, control);
}

void ShowQuaternionAutoValues(Fractal* fractal)
{
    ShowMeasured(fractal, {g_QuaternionProjectionPanel.planeDist, g_QuaternionProjectionPanel.aperture,
                           g_QuaternionProjectionPanel.focalLen});
}

void ShowQuaternionFogRange(Fractal* fractal)
{
    ShowMeasured(fractal, {g_QuaternionFogPanel.fogFront, g_QuaternionFogPanel.fogBack, g_QuaternionFogPanel.density});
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
