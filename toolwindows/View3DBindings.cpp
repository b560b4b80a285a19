// The 3D Parameters window's binding list (the BIND lines of its table
// file) and the hooks its rows name: the view point that keeps the
// camera's top upright, the overlay switch that enables its type, the
// general ambient shown as the brightness of its colour, the choices and
// switches that change what the page offers, and the buttons: the
// renderer, the light's kind, the light selection and the height curve's.
#include "calc/task/TaskHooks.h"
#include "document/Fractal.h"
#include "document/Parameters3D.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TransformationWindow.h"
#include "toolwindows/View3DButtons.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/Control.h"
#include "ui/controls/BitmapButton.h"

#include <windows.h>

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
    g_TaskHooks.refreshPositionView(f);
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

// The renderer radio buttons make the 3D view of their renderer.
void EditRenderer(Fractal* f, const ControlBinding& b, const EntryValue&, int, int)
{
    Choose3DRenderer(f, b.choice);
}
const BindingHook kRendererHook = {"Renderer", &EditRenderer, nullptr};

// A light is positional or directional: a byte of the selected light.
void EditByteRadio(Fractal* f, const ControlBinding& b, const EntryValue&, int record, int recordOnly)
{
    uint8_t* byte = static_cast<uint8_t*>(b.field(f));
    if (byte == nullptr || *byte == b.choice)
        return;
    *byte = (uint8_t)b.choice;
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
void ShowByteRadio(Fractal* f, const ControlBinding& b, PControl* control)
{
    const uint8_t* byte = static_cast<const uint8_t*>(b.field(f));
    if (byte != nullptr)
        ShowCheckIn(control, *byte == b.choice);
}
const BindingHook kByteRadioHook = {"ByteRadio", &EditByteRadio, &ShowByteRadio};

// A light's button: its field is the light's switch, which its picture
// shows; a press selects the light, whose fields the page then shows.
int LightOf(Fractal* f, const ControlBinding& b)
{
    return (int)(static_cast<uint8_t*>(b.field(f)) - &f->params3D->EnableLight1);
}
void EditLightButton(Fractal* f, const ControlBinding& b, const EntryValue&, int, int)
{
    if (f == nullptr || f->params3D == nullptr)
        return;
    g_DimsSelectedLight = LightOf(f, b);
    UpdateToolWindow(WID_DIMS);
}
void ShowLightButton(Fractal* f, const ControlBinding& b, PControl* control)
{
    if (f->params3D == nullptr || control->typeId != CT_BITMAPBUTTON)
        return;
    const bool on = *static_cast<const uint8_t*>(b.field(f)) != 0;
    static_cast<PBitmapButton*>(control)->SetImage(on ? LIGHT_ON_BITMAP : LIGHT_OFF_BITMAP);
    SendMessageA(control->hwnd, BM_SETSTATE, LightOf(f, b) == g_DimsSelectedLight, 0);
}
const BindingHook kLightButtonHook = {"LightButton", &EditLightButton, &ShowLightButton};

// The height curve's buttons: values suggested from the picture, the curve
// shown, its ranges back to the type's.
void EditSuggestCurve(Fractal* f, const ControlBinding& b, const EntryValue&, int record, int recordOnly)
{
    if (f == nullptr || f->params3D == nullptr)
        return;
    f->StopCalculation();
    SuggestHeightSpline(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
    UpdateToolWindow(WID_DIMS);
}
const BindingHook kSuggestCurveHook = {"SuggestCurve", &EditSuggestCurve, nullptr};
const BindingHook kShowCurveHook = {"ShowCurve", [](Fractal* f, const ControlBinding&, const EntryValue&, int,
                                                    int) { ShowHeightCurve(f); },
                                    nullptr};
const BindingHook kResetCurveHook = {"ResetCurve", [](Fractal* f, const ControlBinding&, const EntryValue&, int,
                                                      int) { ResetHeightCurveRanges(f); },
                                     nullptr};

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/View3DTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_View3DBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
