// The quaternion parameter window's binding list (the BIND lines of its
// table file) and the hooks its rows name: the camera vectors, whose top
// stays perpendicular to the view; the colouring values, which commit as
// the colouring does when chosen from their lists; the switches and
// choices that measure the focal plane or the fog range again; the light
// model, whose panel changes its height; the clipping planes kept
// relative to the view point; and the transformation list, which picks the
// transformation the page shows. The light rows use the shared light words.
#include <math.h>

#include "document/Fractal.h"
#include "document/FormulaInstance.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "fractals/quaternion/QuaternionPost.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LightBindings.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "ui/ChildSizing.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"

namespace {

#define Q(member) TYPE_FIELD(QuaternionParameters, member)

// The number a row reported stored in its double field; null when none.
QuaternionParameters* StoreNumber(Fractal* f, const ControlBinding& b, const EntryValue& value)
{
    QuaternionParameters* q = f != nullptr ? TypeParameters<QuaternionParameters>(f) : nullptr;
    double number = 0;
    if (q == nullptr || !ReportedNumber(value, &number))
        return nullptr;
    *static_cast<double*>(b.field(f)) = number;
    return q;
}

// A camera vector changed: the top vector is made perpendicular to the
// view again and the View page shows the camera.
void EditCameraVector(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    QuaternionParameters* q = StoreNumber(f, b, value);
    if (q == nullptr)
        return;
    StraightenTopVector(&q->Obs_x, &q->Viewpoint_x, &q->top_x);
    RefreshViewTab(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kCameraVectorHook = {"CameraVector", &EditCameraVector, nullptr};

// A colouring value chosen from its box's list commits as the colouring
// does (recolour or calculate anew); a typed one by its row's commit.
void EditColouringValue(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    double number = 0;
    double* field = f != nullptr ? static_cast<double*>(b.field(f)) : nullptr;
    if (field == nullptr || value.text == nullptr || sscanf(value.text, "%lf", &number) != 1)
        return;
    *field = number;
    if (value.source == REPORTED_CHOICE)
        CommitColouring(f, EditLabel(b, value), COLOURING_INSIDE, false);
    else
        CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kColouringValueHook = {"ColouringValue", &EditColouringValue, nullptr};

// A mapping chosen again changes nothing; leaving None needs values the
// recolour has not got, so the colouring is calculated anew.
void EditColouringMapping(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    int32_t* mapping = f != nullptr ? static_cast<int32_t*>(b.field(f)) : nullptr;
    double chosen = 0;
    if (mapping == nullptr || !ReportedNumber(value, &chosen) || chosen < 0 || *mapping == (int)chosen)
        return;
    const int old = *mapping;
    *mapping = (int)chosen;
    CommitColouring(f, b.label, COLOURING_INSIDE, old == 0);
}
const BindingHook kColouringMappingHook = {"ColouringMapping", &EditColouringMapping, nullptr};

// A switch or choice whose measured values follow it: the focal plane or
// the fog range is measured again while its automatic adjustment is on.
void MeasureAgain(Fractal* f, QuaternionParameters* q, const ControlBinding& b)
{
    const void* field = b.field(f);
    if ((field == &q->DOFEnabled || field == &q->DOFAutoAdjust) && q->DOFAutoAdjust)
        AutoFocus(q, f, 0);
    if ((field == &q->FogEnabled || field == &q->FogAutoAdjust) && q->FogAutoAdjust)
        AutoAdjustFog(q, f, 0);
}

void EditMeasuredSwitch(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    QuaternionParameters* q = f != nullptr ? TypeParameters<QuaternionParameters>(f) : nullptr;
    double checked = 0;
    if (q == nullptr || !ReportedNumber(value, &checked))
        return;
    if (b.flags & EF_STOP)
        f->StopCalculation();
    *static_cast<int32_t*>(b.field(f)) = checked != 0;
    MeasureAgain(f, q, b);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kMeasuredSwitchHook = {"MeasuredSwitch", &EditMeasuredSwitch, nullptr};

// A radio choice acts only when its button is on and the choice changes.
QuaternionParameters* Choose(Fractal* f, const ControlBinding& b, const EntryValue& value)
{
    QuaternionParameters* q = f != nullptr ? TypeParameters<QuaternionParameters>(f) : nullptr;
    double on = 0;
    if (q == nullptr || !ReportedNumber(value, &on) || on == 0)
        return nullptr;
    int32_t* field = static_cast<int32_t*>(b.field(f));
    if (*field == b.choice)
        return nullptr;
    *field = b.choice;
    return q;
}

void EditMeasuredChoice(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    QuaternionParameters* q = Choose(f, b, value);
    if (q == nullptr)
        return;
    MeasureAgain(f, q, b);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
    RefreshParameterWindow(f);
}
const BindingHook kMeasuredChoiceHook = {"MeasuredChoice", &EditMeasuredChoice, nullptr};

// The light model changes the colour panel's rows: the window is laid out
// again for its new heights.
void EditLightModel(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    if (Choose(f, b, value) == nullptr)
        return;
    PControl* button = g_QuaternionLightModelPanel.rgb;
    PFrameWindow* owner = button != nullptr ? button->GetOwner() : nullptr;
    if (owner != nullptr && owner->hwnd != nullptr) {
        RECT client;
        GetClientRect(owner->hwnd, &client);
        ResizeWindowContents(owner, client.right, client.bottom);
    }
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kLightModelHook = {"LightModel", &EditLightModel, nullptr};

// The clipping planes are kept either in world units or as multiples of
// the distance from the observer to the view point.
void EditRelativeClipping(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    QuaternionParameters* q = f != nullptr ? TypeParameters<QuaternionParameters>(f) : nullptr;
    double checked = 0;
    if (q == nullptr || !ReportedNumber(value, &checked) || (checked != 0) == (q->relativeToViewpoint != 0))
        return;
    f->StopCalculation();
    const double d[3] = {q->Viewpoint_x - q->Obs_x, q->Viewpoint_y - q->Obs_y, q->Viewpoint_z - q->Obs_z};
    const double distance = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (distance > 0) {
        const double scale = checked != 0 ? 1 / distance : distance;
        q->frontClippingPlane *= scale;
        q->backClippingPlane *= scale;
    }
    q->relativeToViewpoint = checked != 0;
    CommitEntry(f, b.commit, b.label, 1, 0);
    RefreshParameterWindow(f);
}
const BindingHook kRelativeClippingHook = {"RelativeClipping", &EditRelativeClipping, nullptr};

// The transformation picked in the list is the one the page shows.
void PickTransformation(Fractal* f, const ControlBinding&, const EntryValue& value, int, int)
{
    QuaternionParameters* q = f != nullptr ? TypeParameters<QuaternionParameters>(f) : nullptr;
    int row = -1;
    if (q == nullptr || !PickedRow(value, &row))
        return;
    SelectQuaternionTransformation(static_cast<FormulaInstance*>(q->transformations.GetAt(row)));
    if (ParameterPage* page = PageOfType(f->header->Type))
        page->Refresh(f);
}
const BindingHook kTransformationPickHook = {"TransformationPick", &PickTransformation, nullptr};

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/quaternion/QuaternionTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

// The list its window's row names (its *Window.cpp).
extern const BindingList g_QuaternionBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
