// The 3D Parameters window's binding list (the BIND lines of its table
// file) and the hooks its rows name: the angle sliders' labels, the view
// point that keeps the camera's top upright, the overlay switch that
// enables its type, the general ambient shown as the brightness of its
// colour, and the choices and switches that change what the page offers.
#include "document/Fractal.h"
#include "document/Parameters3D.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TransformationWindow.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/Control.h"

namespace {

#define D3(member) \
    [](Fractal* f) -> void* { return f != nullptr && f->params3D != nullptr ? &f->params3D->member : nullptr; }
// The selected light's field: the eight lights' fields follow one another,
// stride bytes apart.
#define D3LIGHT(member, stride)                                                                   \
    [](Fractal* f) -> void* {                                                                     \
        return f != nullptr && f->params3D != nullptr                                             \
                   ? static_cast<void*>(reinterpret_cast<char*>(&f->params3D->member) +           \
                                        (stride) * g_DimsSelectedLight)                           \
                   : nullptr;                                                                     \
    }

// The binding without its hook: the plain store and commit.
ControlBinding Plain(const ControlBinding& b)
{
    ControlBinding plain = b;
    plain.hook = nullptr;
    return plain;
}

void ShowTurnSlider(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowBinding(f, Plain(b), control);
    ShowSliderLabelsIn(control, "-90", "0", "+90");
}
const BindingHook kTurnSliderHook = {"TurnSlider", nullptr, &ShowTurnSlider};

// The view point moved: the camera's top stays perpendicular to the view,
// and the position view shows the new camera.
void EditViewPoint(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    double* component = static_cast<double*>(b.field(f));
    double number = 0;
    if (component == nullptr || !ReportedNumber(value, &number))
        return;
    *component = number;
    Parameters3D* p = f->params3D;
    StraightenTopVector(&p->GLObsX, &p->ViewpointX, &p->GLObsTopX);
    g_EntryWindowHooks.positionViewChanged(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kViewPointHook = {"ViewPoint", &EditViewPoint, nullptr};

// The overlay's type is chosen only while the overlay is on.
void EditOverlay(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    EditBinding(f, Plain(b), value, record, recordOnly);
    UpdateOverlayState(f->params3D != nullptr && f->params3D->Overlay != 0);
}
void ShowOverlay(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowBinding(f, Plain(b), control);
    UpdateOverlayState(f->params3D->Overlay != 0);
}
const BindingHook kOverlayHook = {"Overlay", &EditOverlay, &ShowOverlay};

// The slider shows how bright the general ambient colour is.
void ShowGeneralAmbient(Fractal* f, const ControlBinding&, PControl* control)
{
    const uint8_t* ambient = &f->params3D->LightAmbientGenR;
    uint8_t brightest = ambient[0] > ambient[1] ? ambient[0] : ambient[1];
    brightest = brightest > ambient[2] ? brightest : ambient[2];
    ShowNumberIn(control, brightest / 255.0);
}
const BindingHook kGeneralAmbientHook = {"GeneralAmbient", nullptr, &ShowGeneralAmbient};

// A choice or switch that shows or hides other controls of its page: the
// window is shown again.
void EditShowsAgain(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    EditBinding(f, Plain(b), value, record, recordOnly);
    UpdateToolWindow(WID_DIMS);
}
const BindingHook kShowsAgainHook = {"ShowsAgain", &EditShowsAgain, nullptr};

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/View3DTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_View3DBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
