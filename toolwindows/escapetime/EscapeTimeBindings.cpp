// The escape-time parameter window's binding list (the BIND lines of its
// table file) and the hooks its rows name: the view's corners shown with
// the digits the zoom needs, the rotation slider's labels, the colourings'
// mapping, which calculates anew when it leaves None, the transformation
// list's buttons and the colourings' removal.
#include "document/EscapetimeParameters.h"
#include "document/FormulaInstance.h"
#include "document/Fractal.h"
#include "document/TypeParameters.h"
#include "foundation/bignum/BigNumber.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/PageButtons.h"
#include "toolwindows/escapetime/EscapeTimeLayouts.h"
#include "toolwindows/ParameterPages.h"

namespace {

#define ET(member) TYPE_FIELD(EscapetimeParameters, member)

// A corner as exact as the view's size on the picture makes it matter.
void ShowCorner(Fractal* f, const ControlBinding& b, PControl* control)
{
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    if (e == nullptr)
        return;
    const int digits = AreaDigits((e->BottomRightR - e->TopLeftR).ToDouble(), (e->BottomRightI - e->TopLeftI).ToDouble(),
                                  f->header->Width, f->header->Height);
    char text[200];
    FormatBigNumber(*static_cast<const BigNumber*>(b.field(f)), text, digits, sizeof text);
    ShowTextIn(control, text);
}
const BindingHook kCornerHook = {"Corner", nullptr, &ShowCorner};

void ShowRotationSlider(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowAngleSlider(f, b, control, 45);
}
const BindingHook kAngleSliderHook = {"AngleSlider", nullptr, &ShowRotationSlider};

// A mapping chosen again changes nothing; leaving None needs values the
// recolour has not got, so the colouring is calculated anew.
void EditColouringMapping(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    int32_t* mapping = static_cast<int32_t*>(b.field(f));
    double chosen = 0;
    if (mapping == nullptr || !ReportedNumber(value, &chosen) || chosen < 0)
        return;
    const int old = *mapping;
    if (old == (int)chosen)
        return;
    *mapping = (int)chosen;
    CommitColouring(f, b.label, b.commit == EC_OUTSIDE_COLOURING ? COLOURING_OUTSIDE : COLOURING_INSIDE, old == 0);
}

// A list button changes the list only with a transformation selected (and
// one that can move that way); the page then shows the new order.
void PressTransformationButton(Fractal* f, const ControlBinding& b, int record, int recordOnly,
                               bool (*change)(Fractal*, EscapetimeParameters*))
{
    EscapetimeParameters* e = f != nullptr ? TypeParameters<EscapetimeParameters>(f) : nullptr;
    if (e == nullptr || !change(f, e))
        return;
    RefreshParameterWindow(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}

void PressRemoveTransformation(Fractal* f, const ControlBinding& b, const EntryValue&, int record, int recordOnly)
{
    PressTransformationButton(f, b, record, recordOnly, [](Fractal* f, EscapetimeParameters* e) {
        if (!RemoveTransformation(f, e->transformations, SelectedEscapeTimeTransformation(f)))
            return false;
        e->selectedTransformation = nullptr;
        return true;
    });
}
const BindingHook kRemoveTransformationHook = {"RemoveTransformation", &PressRemoveTransformation, nullptr};

void PressTransformationUp(Fractal* f, const ControlBinding& b, const EntryValue&, int record, int recordOnly)
{
    PressTransformationButton(f, b, record, recordOnly, [](Fractal* f, EscapetimeParameters* e) {
        return MoveTransformation(f, e->transformations, SelectedEscapeTimeTransformation(f), true);
    });
}
const BindingHook kTransformationUpHook = {"TransformationUp", &PressTransformationUp, nullptr};

void PressTransformationDown(Fractal* f, const ControlBinding& b, const EntryValue&, int record, int recordOnly)
{
    PressTransformationButton(f, b, record, recordOnly, [](Fractal* f, EscapetimeParameters* e) {
        return MoveTransformation(f, e->transformations, SelectedEscapeTimeTransformation(f), false);
    });
}
const BindingHook kTransformationDownHook = {"TransformationDown", &PressTransformationDown, nullptr};

// The transformation chosen in the list: its parameters show below it.
void ChooseTransformation(Fractal* f, const ControlBinding&, const EntryValue& value, int, int)
{
    EscapetimeParameters* e = f != nullptr ? TypeParameters<EscapetimeParameters>(f) : nullptr;
    double index = -1;
    if (e == nullptr || !ReportedNumber(value, &index) || index < 0)
        return;
    e->selectedTransformation = static_cast<FormulaInstance*>(e->transformations.GetAt((int)index));
    RefreshParameterWindow(f);
}
void ShowTransformations(Fractal* f, const ControlBinding&, PControl* control)
{
    if (EscapetimeParameters* e = f != nullptr ? TypeParameters<EscapetimeParameters>(f) : nullptr)
        ShowTransformationList(control, e->transformations, SelectedEscapeTimeTransformation(f));
}
const BindingHook kTransformationListHook = {"TransformationList", &ChooseTransformation, &ShowTransformations};

// The colouring's formula goes: its pixels get the solid colour.
void PressRemoveColouring(Fractal* f, const ControlBinding& b, const EntryValue&, int record, int recordOnly)
{
    FormulaSlot* slot = static_cast<FormulaSlot*>(b.field(f));
    if (slot == nullptr)
        return;
    RemoveColouringFormula(f, *slot);
    RefreshParameterWindow(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kRemoveColouringHook = {"RemoveColouring", &PressRemoveColouring, nullptr};

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/escapetime/EscapeTimeTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingHook kColouringMappingHook = {"ColouringMapping", &EditColouringMapping, nullptr};

// The list its window's row names (its *Window.cpp).
extern const BindingList g_EscapeTimeBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
