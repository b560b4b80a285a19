// The dynamic-system parameter window's binding list (the BIND lines of its
// table file) and the hooks its rows name: the switch that shows the page
// again, and the colouring, whose measured kinds draw points only.
#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/dynamicsystem/DynamicSystemLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"

namespace {

#define DS(member) TYPE_FIELD(DynamicSystemParameters, member)
// The formula of a dynamic system is its subtype.
#define SUBTYPE                                                                                 \
    [](Fractal* f) -> void* {                                                                   \
        return f != nullptr && TypeParameters<DynamicSystemParameters>(f) != nullptr ? &f->header->Subtype \
                                                                                     : nullptr; \
    }

// The switch changes what the page offers: it is shown again.
void EditWrapAround(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    int32_t* wrap = static_cast<int32_t*>(b.field(f));
    double checked = 0;
    if (wrap == nullptr || !ReportedNumber(value, &checked))
        return;
    *wrap = checked != 0;
    CommitEntry(f, b.commit, b.label, 1, 0);
    RefreshParameterWindow(f);
}
const BindingHook kWrapAroundHook = {"WrapAround", &EditWrapAround, nullptr};

// The measured colourings draw points only: the draw mode follows and is
// locked while one is chosen.
void EditColouring(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    DynamicSystemParameters* d = TypeParameters<DynamicSystemParameters>(f);
    double chosen = 0;
    if (d == nullptr || !ReportedNumber(value, &chosen) || chosen < 0)
        return;
    d->Coloring = (int)chosen;
    const bool measured = d->Coloring == 4 || d->Coloring == 5;
    if (measured)
        d->Drawmode = 1;
    ShowBoundRows(f, DynamicSystemFormulaTable);
    CommitEntry(f, b.commit, b.label, 1, 0);
}

void ShowColouring(Fractal* f, const ControlBinding& b, PControl* control)
{
    DynamicSystemParameters* d = TypeParameters<DynamicSystemParameters>(f);
    if (d == nullptr)
        return;
    ShowSelectionIn(control, d->Coloring);
    const bool measured = d->Coloring == 4 || d->Coloring == 5;
    if (g_DynamicSystemFormula.drawmode != nullptr && measured)
        g_DynamicSystemFormula.drawmode->Enable(0);
}
const BindingHook kColouringHook = {"Colouring", &EditColouring, &ShowColouring};

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/dynamicsystem/DynamicSystemTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

// The list its window's row names (its *Window.cpp).
extern const BindingList g_DynamicSystemBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
