// The Zoom window's binding list (the BIND lines of its table file): the
// camera sliders, which move the quaternion window's camera widget by the
// value they report, and the Ok and Cancel buttons. Ok takes the
// camera widget's observer and top vector as the fractal's view and
// recalculates under "Modify View"; Cancel drops the widget and its marker.
// Both hide the widget and close the window.
#include "document/FractalTask.h"
#include "compiler/CompileHost.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/ZoomWindow.h"
#include "view3d/CameraWidget.h"

namespace {

void TakeCamera(Fractal* f, CameraWidget* widget)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    double observer[3];
    QuaternionCameraToWorld(q, widget->cameraPoint, observer);
    q->Obs_x = observer[0];
    q->Obs_y = observer[1];
    q->Obs_z = observer[2];
    q->top_x = widget->topVector[0];
    q->top_y = widget->topVector[1];
    q->top_z = widget->topVector[2];
}

void CloseCamera(bool ok)
{
    Fractal* f = CurrentFractal();
    CameraWidget* widget = f != nullptr && f->task != nullptr ? f->task->cameraWidget : nullptr;
    const bool quaternion = f != nullptr && TypeParameters<QuaternionParameters>(f) != nullptr;
    if (widget == nullptr || !quaternion) {
        CloseToolWindow(WID_ZOOM, true);
        return;
    }
    const bool take = ok && widget->shown;
    if (take)
        TakeCamera(f, widget);
    else
        f->task->ClearMarkers();
    widget->Release();
    if (take)
        RefreshParameterWindow(f);
    CloseToolWindow(WID_ZOOM, true);
    if (take)
        f->CommitAndRecalculate(0, "Modify View");
}
PRESS_HOOK(CameraOk, CloseCamera(true));
PRESS_HOOK(CameraCancel, CloseCamera(false));

// The row's choice names the slider (ZoomSlider).
void EditCameraSlider(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    double number = 0;
    if (ReportedNumber(value, &number))
        MoveCameraWidgetBySlider(f, b.choice, number);
}
const BindingHook kCameraSliderHook = {"CameraSlider", &EditCameraSlider, nullptr};

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/ZoomTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_ZoomBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
