// The light controls shared by the quaternion and attractor pages: the
// fields of the selected light, its buttons, the two forms of its
// direction, which follow each other, and its relative switch.
#include "toolwindows/LightBindings.h"

#include <windows.h>

#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "document/ViewGeometry.h"
#include "fractals/attractor/Camera.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "ui/Control.h"
#include "ui/controls/BitmapButton.h"

namespace {

// The controls of a page that show the selected light's position and its
// direction: a store into one form shows the other. A light's position
// turns into the camera's coordinates (toCamera) or back into the world's
// by its type's camera.
struct LightControls {
    // Compared with the fractal's header type in ControlsOf, which picks the row.
    int fractalType;
    // Addresses of the panel record's variables, not the controls themselves: a variable is null
    // while its window is closed, so it is read at each use.
    PControl** axes[3];
    PControl** horizontal;
    PControl** vertical;
    PControl** distance;
    // Gives both cameras one signature although their functions take different parameter types;
    // from and to each hold three coordinates.
    void (*convert)(Fractal* f, bool toCamera, const double* from, double* to);
};
const LightControls kLightControls[] = {
    {FT_QUATERNION,
     {&g_QuaternionLightPanel.posX, &g_QuaternionLightPanel.posY, &g_QuaternionLightPanel.posZ},
     &g_QuaternionLightPanel.horizontal,
     &g_QuaternionLightPanel.vertical,
     &g_QuaternionLightPanel.distance,
     [](Fractal* f, bool toCamera, const double* from, double* to) {
         (toCamera ? &QuaternionWorldToCamera : &QuaternionCameraToWorld)(TypeParameters<QuaternionParameters>(f),
                                                                          from, to);
     }},
    {FT_ATTRACTOR,
     {&g_AttractorLight.posX, &g_AttractorLight.posY, &g_AttractorLight.posZ},
     &g_AttractorLight.horizontal,
     &g_AttractorLight.vertical,
     &g_AttractorLight.distance,
     [](Fractal* f, bool toCamera, const double* from, double* to) {
         (toCamera ? &AttractorWorldToCamera : &AttractorCameraToWorld)(TypeParameters<AttractorParameters>(f), from,
                                                                        to);
     }},
};

// Null for a null fractal and for a type without a row, so callers test the result instead of the
// type.
const LightControls* ControlsOf(Fractal* f)
{
    for (const LightControls& c : kLightControls)
        if (f != nullptr && f->header->Type == c.fractalType)
            return &c;
    return nullptr;
}

// Points into the fractal's own light block and is no copy, so a read after a store sees the new
// coordinates. SelectedLight is asked only once the block is known to exist.
const double* SelectedPosition(Fractal* f)
{
    LightBlock* lights = BoundLights(f);
    return lights != nullptr ? lights->position[*SelectedLight(f)] : nullptr;
}

// Works out both angles from the stored position, so it has to run after the store. EditLightWith
// calls it when a coordinate was edited.
void ShowDirection(Fractal* f)
{
    const LightControls* c = ControlsOf(f);
    const double* p = SelectedPosition(f);
    if (c == nullptr || p == nullptr)
        return;
    double azimuth, elevation;
    DirectionToAngles(p, azimuth, elevation);
    ShowNumberIn(*c->horizontal, azimuth);
    ShowNumberIn(*c->vertical, elevation);
}

// The counterpart for a turned light: one angle can change several coordinates, so all three
// fields are shown again.
void ShowPosition(Fractal* f)
{
    const LightControls* c = ControlsOf(f);
    const double* p = SelectedPosition(f);
    if (c == nullptr || p == nullptr)
        return;
    for (int i = 0; i < 3; i++)
        ShowNumberIn(*c->axes[i], p[i]);
}

// Only the page's selection changes, so nothing is committed. The light fields find their data
// through the selected index, hence the refresh of the whole window.
void EditLightButton(Fractal* f, const ControlBinding& b, const EntryValue&, int, int)
{
    if (BoundLights(f) == nullptr)
        return;
    *SelectedLight(f) = b.choice;
    RefreshParameterWindow(f);
}

void ShowLightButton(Fractal* f, const ControlBinding& b, PControl* control)
{
    LightBlock* lights = BoundLights(f);
    if (lights == nullptr || control->typeId != CT_BITMAPBUTTON)
        return;
    static_cast<PBitmapButton*>(control)->SetImage(lights->enabled[b.choice] ? LIGHT_ON_BITMAP : LIGHT_OFF_BITMAP);
    // BM_SETSTATE draws the button pushed for the selected light and raised for the others,
    // independently of the on or off picture.
    SendMessageA(control->hwnd, BM_SETSTATE, b.choice == *SelectedLight(f), 0);
}

void EditShowingPageAgain(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    // The hook is cleared in a copy, so EditBinding does the plain store rather than this hook's,
    // and the binding itself stays unchanged.
    ControlBinding plain = b;
    plain.hook = nullptr;
    EditBinding(f, plain, value, record, recordOnly);
    if (f != nullptr)
        RefreshParameterWindow(f);
}

// The plain store of a light control, its other form shown before the commit.
void EditLightWith(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly,
                   void (*store)(const ControlBinding&, double*, double), void (*follow)(Fractal*))
{
    double* field = f != nullptr ? static_cast<double*>(b.field(f)) : nullptr;
    double number = 0;
    // A value that gives no number leaves the light, the other form and the document untouched.
    if (field == nullptr || !ReportedNumber(value, &number))
        return;
    // The order matters: follow reads the position back from the light block, so it needs the new
    // number in place, and the commit comes last.
    store(b, field, number);
    follow(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}

// Here the binding's field is a single coordinate, overwritten as it is.
void EditLightPosition(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    EditLightWith(
        f, b, value, record, recordOnly, [](const ControlBinding&, double* axis, double number) { *axis = number; },
        &ShowDirection);
}

// Here the field is the first of the position's three coordinates, since TurnLight needs them all;
// choice tells it which angle the number is.
void EditLightAngle(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    EditLightWith(
        f, b, value, record, recordOnly,
        [](const ControlBinding& angle, double* position, double number) { TurnLight(position, angle.choice, number); },
        &ShowPosition);
}

// The angles are not stored but derived from the position each time. With choice 0 the control
// gets the azimuth, with any other the elevation.
void ShowLightAngle(Fractal* f, const ControlBinding& b, PControl* control)
{
    const double* p = static_cast<const double*>(b.field(f));
    if (p == nullptr)
        return;
    double azimuth, elevation;
    DirectionToAngles(p, azimuth, elevation);
    ShowNumberIn(control, b.choice == 0 ? azimuth : elevation);
}

// A relative light follows the observer. Switched on or off, its position
// turns into camera or world coordinates, so the light stays where it is
// until the camera moves; a switch that already says what the light is
// changes nothing.
void EditRelativeLight(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    const LightControls* c = ControlsOf(f);
    LightBlock* lights = BoundLights(f);
    double checked = 0;
    if (c == nullptr || lights == nullptr || !ReportedNumber(value, &checked))
        return;
    const int light = *SelectedLight(f);
    const bool relative = checked != 0;
    // Without this test a repeated report would convert coordinates that are already converted: a
    // light with relative 1 and a checked value of 1 would go through toCamera twice and move.
    if (relative == (lights->relative[light] != 0))
        return;
    // A separate buffer keeps the old position whole while convert reads it.
    double converted[3];
    c->convert(f, relative, lights->position[light], converted);
    for (int k = 0; k < 3; k++)
        lights->position[light][k] = converted[k];
    // Position and flag change together before the commit, because the flag says which coordinates
    // the position is in.
    lights->relative[light] = relative ? 1 : 0;
    CommitEntry(f, b.commit, b.label, 1, 0);
    RefreshParameterWindow(f);
}

}  // namespace

const BindingHook kLightButtonHook = {"LightButton", &EditLightButton, &ShowLightButton};
const BindingHook kShowPageAgainHook = {"ShowPageAgain", &EditShowingPageAgain, nullptr};
const BindingHook kLightPositionHook = {"LightPosition", &EditLightPosition, nullptr};
const BindingHook kLightAngleHook = {"LightAngle", &EditLightAngle, &ShowLightAngle};
const BindingHook kRelativeLightHook = {"RelativeLight", &EditRelativeLight, nullptr};

// Tries the quaternion parameters, then the attractor's. The block belongs to the fractal's
// parameters, so callers must not free it.
LightBlock* BoundLights(Fractal* f)
{
    if (QuaternionParameters* q = f != nullptr ? TypeParameters<QuaternionParameters>(f) : nullptr)
        return &q->lights;
    if (AttractorParameters* a = f != nullptr ? TypeParameters<AttractorParameters>(f) : nullptr)
        return &a->lights;
    return nullptr;
}

// The index is kept per page and not per fractal, so all quaternions share one selection. It is
// never null, even for a type without lights, so callers check BoundLights first.
int* SelectedLight(Fractal* f)
{
    return HasOpenGLView(f) ? &g_AttractorSelectedLight : &g_QuaternionSelectedLight;
}

void ShowLightExtras(Fractal* f)
{
    // The slider gets 100 whatever the light's real distance is.
    if (const LightControls* c = ControlsOf(f))
        ShowNumberIn(*c->distance, 100);
}
