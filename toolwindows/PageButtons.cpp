// The buttons of the per-type parameter pages: switches that store their
// check box in the current fractal's block and commit under their undo
// label, the transformation lists' remove and move buttons, the
// quaternion's clipping planes relative to the view point and the section
// headers that fold a part of a page. A list button with no
// selected transformation does nothing and records nothing.
#include <math.h>

#include "document/FormulaInstance.h"
#include "compiler/CompileHost.h"
#include "compiler/FormulaCompiler.h"
#include "document/FormulaDefaults.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "formulas/FormulaKind.h"
#include "fractals/quaternion/QuaternionPost.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/ParameterPages.h"
#include "ui/ChildSizing.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Panel.h"
#include "ui/UiHandlers.h"

#include <windows.h>

namespace {

// What a switch does beyond storing its check box.
enum SwitchFlags {
    SF_STOP = 1,      // the calculation stops first
    SF_REFRESH = 2,   // the page is shown again
    SF_AUTOFOG = 4,   // the quaternion fog range is measured again
    SF_AUTOFOCUS = 8, // the quaternion focal plane is measured again
};

// A switch's field: a 4-byte integer or a single byte.
struct SwitchField {
    void* at;
    bool isByte;
};

struct PageSwitch {
    int id;
    SwitchField (*field)(Fractal* f);
    const char* label;
    int commit;
    int flags;
};

#define INT_FIELD(T, member)                                                         \
    [](Fractal* f) -> SwitchField {                                                        \
        T* b = TypeParameters<T>(f);                                                          \
        return {b != nullptr ? static_cast<void*>(&b->member) : nullptr, false};           \
    }
#define LIGHT_FIELD(T, member, selected)                                             \
    [](Fractal* f) -> SwitchField {                                                        \
        T* b = TypeParameters<T>(f);                                                          \
        return {b != nullptr ? static_cast<void*>(&b->lights.member[selected]) : nullptr, true}; \
    }

const PageSwitch kSwitches[] = {
    {1289, INT_FIELD(QuaternionParameters, WrapAround), "Wrap palette", EC_RECORD_THEN_RECALCULATE, 0},
    {1312, LIGHT_FIELD(QuaternionParameters, enabled, g_QuaternionSelectedLight), "Light On/Off",
     EC_RECOLOUR_IF_CHANGED, SF_REFRESH},
    {1313, LIGHT_FIELD(QuaternionParameters, shadow, g_QuaternionSelectedLight), "Shadow On/Off",
     EC_RECOLOUR_IF_CHANGED, SF_STOP},
    {1362, INT_FIELD(QuaternionParameters, AOEnabled), "AO Enabled On/Off", EC_RECOLOUR_IF_CHANGED, SF_STOP},
    {1363, INT_FIELD(QuaternionParameters, AOOnly), "AO Only On/Off", EC_RECOLOUR_IF_CHANGED, 0},
    {1376, INT_FIELD(QuaternionParameters, insideOut), "Inside Out", EC_RECALCULATE_IF_CHANGED, 0},
    {1377, INT_FIELD(QuaternionParameters, DOFEnabled), "Depth of Field: Enabled On/Off", EC_RECOLOUR_IF_CHANGED,
     SF_STOP | SF_AUTOFOCUS},
    {1384, INT_FIELD(QuaternionParameters, FogEnabled), "Fog: Enabled On/Off", EC_RECOLOUR_IF_CHANGED, SF_AUTOFOG},
    {2451, LIGHT_FIELD(AttractorParameters, enabled, g_AttractorSelectedLight), "Light On/Off", EC_RECOLOUR_IF_CHANGED,
     SF_REFRESH},
    {2452, LIGHT_FIELD(AttractorParameters, shadow, g_AttractorSelectedLight), "Shadow On/Off", EC_RECALCULATE_IF_CHANGED,
     SF_STOP},
};

#undef INT_FIELD
#undef LIGHT_FIELD

bool HandleSwitch(Fractal* f, const PageSwitch& s)
{
    SwitchField field = s.field(f);
    int checked = ReadControlCheck(s.id);
    if (field.at == nullptr || checked < 0)
        return true;
    if (s.flags & SF_STOP)
        f->StopCalculation();
    if (field.isByte)
        *static_cast<uint8_t*>(field.at) = static_cast<uint8_t>(checked);
    else
        *static_cast<int32_t*>(field.at) = checked;
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    if (q != nullptr && (s.flags & SF_AUTOFOG) && q->FogAutoAdjust)
        AutoAdjustFog(q, f, 0);
    if (q != nullptr && (s.flags & SF_AUTOFOCUS) && q->DOFAutoAdjust)
        AutoFocus(q, f, 0);
    CommitEntry(f, s.commit, s.label, 1, 0);
    if (s.flags & SF_REFRESH)
        RefreshParameterWindow(f);
    return true;
}

// ----- Transformation lists.

enum { ESCAPE_REMOVE = 1046, ESCAPE_UP = 1047, ESCAPE_DOWN = 1048, QUAT_REMOVE = 1245, QUAT_UP = 1246,
       QUAT_DOWN = 1247 };

// The list and its selected transformation; false when the fractal has no
// such list. selected is null when none is selected or it is not in it.
bool TransformationList(Fractal* f, int id, NodeList** list, FormulaInstance** selected)
{
    if (id >= ESCAPE_REMOVE && id <= ESCAPE_DOWN) {
        EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
        if (e == nullptr)
            return false;
        *list = &e->transformations;
        *selected = e->transformations.IndexOf(e->selectedTransformation) >= 0 ? e->selectedTransformation : nullptr;
        return true;
    }
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    if (q == nullptr)
        return false;
    *list = &q->transformations;
    *selected = SelectedQuaternionTransformation(f);
    return true;
}

void HandleTransformationButton(Fractal* f, int id)
{
    NodeList* list = nullptr;
    FormulaInstance* selected = nullptr;
    if (!TransformationList(f, id, &list, &selected) || selected == nullptr)
        return;
    const bool remove = id == ESCAPE_REMOVE || id == QUAT_REMOVE;
    if (remove) {
        f->StopCalculation();
        list->Remove(selected);
        delete selected;
        if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))
            e->selectedTransformation = nullptr;
        else
            SelectQuaternionTransformation(nullptr);
    } else {
        const bool up = id == ESCAPE_UP || id == QUAT_UP;
        const int at = list->IndexOf(selected);
        if ((up && at == 0) || (!up && at == list->Count() - 1))
            return;
        f->StopCalculation();
        list->MoveNode(selected, up);
    }
    RefreshParameterWindow(f);
    CommitEntry(f, EC_RECORD_THEN_RECALCULATE, remove ? "Transformation deleted" : "Transformation moved", 1, 0);
}

// ----- Single commands.

// The clipping planes are kept either in world units or as multiples of
// the distance from the observer to the view point.
void RelativeClipping(Fractal* f)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    const int checked = ReadControlCheck(1302);
    if (q == nullptr || checked < 0 || (checked != 0) == (q->relativeToViewpoint != 0))
        return;
    f->StopCalculation();
    const double d[3] = {q->Viewpoint_x - q->Obs_x, q->Viewpoint_y - q->Obs_y, q->Viewpoint_z - q->Obs_z};
    const double distance = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (distance > 0) {
        const double scale = checked ? 1 / distance : distance;
        q->frontClippingPlane *= scale;
        q->backClippingPlane *= scale;
    }
    q->relativeToViewpoint = checked;
    f->CommitAndRecolour(0, "Relative Clipping Plane ");
    RefreshParameterWindow(f);
}

// Lays the window of a control out again for new heights.
void Relayout(PControl* control)
{
    PFrameWindow* owner = control != nullptr ? control->GetOwner() : nullptr;
    if (owner != nullptr && owner->hwnd != nullptr) {
        RECT client;
        GetClientRect(owner->hwnd, &client);
        ResizeWindowContents(owner, client.right, client.bottom);
    }
}

// A section header folds or unfolds its part of the page.
bool ToggleSection(int id)
{
    PControl* control = FindToolControl(id);
    if (control == nullptr || control->typeId != CT_PANEL)
        return true;
    PPanel* panel = static_cast<PPanel*>(control);
    panel->SetExpanded(!panel->IsExpanded());
    Relayout(control);
    return true;
}

// ----- Radio pairs: each acts only when its button is on and the choice
// changes.

bool Chosen(int id, int current, int wanted)
{
    return ReadControlCheck(id) == 1 && current != wanted;
}

void QuaternionRadio(Fractal* f, int id)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    if (q == nullptr)
        return;
    switch (id) {
    case 1354:
    case 1355:
        if (!Chosen(id, q->LightModel, id - 1354))
            return;
        q->LightModel = id - 1354;
        Relayout(FindToolControl(id));
        f->CommitAndRecolour(0, "Light Model");
        return;
    case 1381:
    case 1382:
        if (!Chosen(id, q->DOFAutoAdjust, id - 1381))
            return;
        q->DOFAutoAdjust = id - 1381;
        if (q->DOFAutoAdjust)
            AutoFocus(q, f, 0);
        f->CommitAndRecolour(0, id == 1381 ? "Depth of Field: Plane Distance" : "Depth of Field: Auto Adjust On/Off");
        RefreshParameterWindow(f);
        return;
    case 1392:
    case 1393:
        if (!Chosen(id, q->FogAutoAdjust, id - 1392))
            return;
        q->FogAutoAdjust = id - 1392;
        if (q->FogAutoAdjust)
            AutoAdjustFog(q, f, 0);
        f->CommitAndRecolour(0, id == 1392 ? "Fog: Adjust Settings" : "Fog: Auto Adjust On/Off");
        RefreshParameterWindow(f);
        return;
    default:
        return;
    }
}

bool IsQuaternionRadio(int id)
{
    return id == 1354 || id == 1355 || id == 1381 || id == 1382 || id == 1392 || id == 1393;
}

// ----- The light buttons of the quaternion and attractor pages.

bool SelectLight(Fractal* f, int id)
{
    if (id >= 1304 && id <= 1311)
        g_QuaternionSelectedLight = id - 1304;
    else if (id >= 2443 && id <= 2450)
        g_AttractorSelectedLight = id - 2443;
    else
        return false;
    if (f != nullptr)
        RefreshParameterWindow(f);
    return true;
}

// ----- Colouring and attractor formulas.

void ClearSlot(FormulaSlot& slot)
{
    slot.Clear();
    slot.SetNames(nullptr, nullptr, nullptr);
}

// The escape-time's inside or outside colouring goes; a quaternion's or an
// attractor's colouring falls back to the default colouring formula.
void RemoveColouring(Fractal* f, int id)
{
    FormulaSlot* slot = nullptr;
    const char* label = "Coloring";
    if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f)) {
        slot = id == 1080 ? &e->outside : &e->inside;
        label = id == 1080 ? "Outside coloring" : "Inside coloring";
        f->StopCalculation();
        ClearSlot(*slot);
    } else if (QuaternionParameters* q = id == 1283 ? TypeParameters<QuaternionParameters>(f) : nullptr) {
        slot = &q->colouring;
        f->StopCalculation();
        ClearSlot(*slot);
        LookupAndCompile(*slot, f, FT_QUATERNION, FK_COLORING, SK_QUATERNION);
    } else if (AttractorParameters* a = id == 2426 ? TypeParameters<AttractorParameters>(f) : nullptr) {
        slot = &a->colouring;
        f->StopCalculation();
        ClearSlot(*slot);
        LookupAndCompile(*slot, f, FT_ATTRACTOR, FK_COLORING, SK_ATTRACTOR);
    }
    if (slot == nullptr)
        return;
    ApplyFormulaParameters(f, &slot->parameters, &slot->functions, slot->holder, 1);
    RefreshParameterWindow(f);
    CommitEntry(f, EC_RECORD_THEN_RECALCULATE, label, 1, 0);
}

bool IsColouringRemoval(int id)
{
    return id == 1080 || id == 1081 || id == 1283 || id == 2426;
}

bool IsSectionHeader(int id)
{
    return id == 1361 || (id >= 1369 && id <= 1375) || id == 1383;
}

}  // namespace

bool HandlePageButton(int id)
{
    if (IsSectionHeader(id))
        return ToggleSection(id);
    if (SelectLight(CurrentFractal(), id))
        return true;
    const bool known = id == 1302 || (id >= ESCAPE_REMOVE && id <= ESCAPE_DOWN) ||
                       (id >= QUAT_REMOVE && id <= QUAT_DOWN) || IsQuaternionRadio(id) || IsColouringRemoval(id);
    const PageSwitch* row = nullptr;
    for (const PageSwitch& s : kSwitches)
        if (s.id == id)
            row = &s;
    if (!known && row == nullptr)
        return false;
    Fractal* f = CurrentFractal();
    if (f == nullptr)
        return true;
    if (row != nullptr)
        return HandleSwitch(f, *row);
    if (id == 1302)
        RelativeClipping(f);
    else if (IsQuaternionRadio(id))
        QuaternionRadio(f, id);
    else if (IsColouringRemoval(id))
        RemoveColouring(f, id);
    else
        HandleTransformationButton(f, id);
    return true;
}
