// The escape-time parameter window's binding list (the BIND lines of its
// table file) and the hooks its rows name: the view's corners shown with
// the digits the zoom needs, the rotation slider's labels, and the
// colourings' mapping, which calculates anew when it leaves None.
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/TypeParameters.h"
#include "foundation/bignum/BigNumber.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterLayouts.h"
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

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/EscapeTimeTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingHook kColouringMappingHook = {"ColouringMapping", &EditColouringMapping, nullptr};

const BindingList g_EscapeTimeBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
