// The binding list of the plasma parameter window (the BIND lines of its
// table file) and the hooks its rows name. A plasma shows the controls of
// one calculation method at a time, keeps its top-right corner only while
// stretched and maps its colours anew over every pass.
#include <stdio.h>

#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/PlasmaParameters.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/plasma/PlasmaLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberSlider.h"

namespace {

#define PL(member) TYPE_FIELD(PlasmaParameters, member)

void ShowAngleSlider(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowPlain(f, b, control);
    ShowSliderLabelsIn(control, "-45", "0", "+45");
}
const BindingHook kAngleSliderHook = {"AngleSlider", nullptr, &ShowAngleSlider};

// The top-right corner counts only for a stretched area.
void ShowStretchedCorner(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowPlain(f, b, control);
    if (PlasmaParameters* p = TypeParameters<PlasmaParameters>(f))
        control->Enable(p->Stretch != 0);
}
const BindingHook kStretchedCornerHook = {"StretchedCorner", nullptr, &ShowStretchedCorner};

// The method radio buttons: a click on the method in use changes nothing.
template <int method>
void EditMethod(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    PlasmaParameters* p = TypeParameters<PlasmaParameters>(f);
    double checked = 0;
    if (p == nullptr || !ReportedNumber(value, &checked) || checked == 0 || p->Method == method)
        return;
    p->Method = method;
    CommitEntry(f, b.commit, b.label, 1, 0);
    RefreshParameterWindow(f);
}

template <int method>
void ShowMethod(Fractal* f, const ControlBinding&, PControl* control)
{
    if (PlasmaParameters* p = TypeParameters<PlasmaParameters>(f))
        ShowCheckIn(control, (p->Method != 0 ? 1 : 0) == method);
}

// The values of the other method are shown but not offered.
template <int method>
void ShowMethodValue(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowPlain(f, b, control);
    if (PlasmaParameters* p = TypeParameters<PlasmaParameters>(f))
        control->Enable((p->Method != 0 ? 1 : 0) == method);
}
const BindingHook kMidpointHook = {"Midpoint", &EditMethod<0>, &ShowMethod<0>};
const BindingHook kBrownianHook = {"Brownian", &EditMethod<1>, &ShowMethod<1>};
const BindingHook kMidpointValueHook = {"MidpointValue", nullptr, &ShowMethodValue<0>};
const BindingHook kBrownianValueHook = {"BrownianValue", nullptr, &ShowMethodValue<1>};

// The colour mapping is applied to every pass again, not only to the
// finest one.
void RecolourAllPasses(Fractal* f)
{
    if (f->task != nullptr)
        f->task->passLimit = 1000;
}

void EditMapping(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    if (!StorePlain(f, b, value, record, recordOnly))
        return;
    RecolourAllPasses(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kMappingHook = {"Mapping", &EditMapping, nullptr};

// The mapping sliders recolour while dragged and record on release; the
// recolour follows the release whether or not a step was recorded, as the
// drag may have come back to the recorded value.
void EditMappingSlider(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    if (!StorePlain(f, b, value, record, recordOnly))
        return;
    if (record)
        AddUndoStep(f, b.label);
    RecolourAllPasses(f);
    if (!recordOnly)
        f->Recolour();
}

// A range box tells how far its relative slider moves the value.
const char* const kRanges[] = {"0.001", "0.01", "0.1", "1"};

void ShowRangeLabels(PControl* slider, int range)
{
    char minus[16], plus[16];
    snprintf(minus, sizeof minus, "-%s", kRanges[range & 3]);
    snprintf(plus, sizeof plus, "+%s", kRanges[range & 3]);
    ShowSliderLabelsIn(slider, minus, "0", plus);
}

// A slider shows the range its box has chosen; a box without a choice
// takes the third range.
template <PControl* PlasmaColorsControls::*box>
void ShowRangedSlider(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowPlain(f, b, control);
    PControl* rangeBox = g_PlasmaColors.*box;
    int range = 2;
    if (rangeBox != nullptr && rangeBox->typeId == CT_COMBOBOX) {
        range = static_cast<PComboBox*>(rangeBox)->GetCurSel();
        if (range < 0)
            range = 2;
        ShowSelectionIn(rangeBox, range);
    }
    ShowRangeLabels(control, range);
}

template <PControl* PlasmaColorsControls::*slider>
void EditRange(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    double chosen = 0;
    PControl* control = g_PlasmaColors.*slider;
    if (!ReportedNumber(value, &chosen) || control == nullptr || control->typeId != CT_NUMBERSLIDER)
        return;
    const int range = chosen >= 0 && chosen < 3 ? (int)chosen : 3;
    sscanf(kRanges[range], "%lf", &static_cast<PNumberSlider*>(control)->span);
    ShowRangeLabels(control, range);
}

void ShowSmoothSlider(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowPlain(f, b, control);
    ShowSliderLabelsIn(control, "0", "0.5", "1");
}
const BindingHook kSpeedHook = {"Speed", &EditMappingSlider, &ShowRangedSlider<&PlasmaColorsControls::speedRange>};
const BindingHook kAccelHook = {"Accel", &EditMappingSlider, &ShowRangedSlider<&PlasmaColorsControls::accelRange>};
const BindingHook kSmoothHook = {"Smooth", &EditMappingSlider, &ShowSmoothSlider};
const BindingHook kSpeedRangeHook = {"SpeedRange", &EditRange<&PlasmaColorsControls::speed>, nullptr};
const BindingHook kAccelRangeHook = {"AccelRange", &EditRange<&PlasmaColorsControls::accel>, nullptr};

const BoundRow kPlasmaRows[] = {
#define LAYOUT_DATA "toolwindows/plasma/PlasmaTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

// The list its window's row names (its *Window.cpp).
extern const BindingList g_PlasmaBindings = {kPlasmaRows, (int)(sizeof kPlasmaRows / sizeof kPlasmaRows[0])};
