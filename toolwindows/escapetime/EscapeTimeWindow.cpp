// The escape-time parameter window: its layout unit, its page, whose formula tabs show
// their slots' formulas, and its row of the tool-window list.
#include "document/EscapetimeParameters.h"
#include "document/FormulaInstance.h"
#include "document/Fractal.h"
#include "document/FractalType.h"
#include "document/TypeParameters.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/escapetime/EscapeTimeLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"

// Its binding list (EscapeTimeBindings.cpp).
extern const BindingList g_EscapeTimeBindings;

namespace {

// The bound fields of the shown tab, its solid colours, the transformation
// list and its buttons come from the binder; the formula names and the
// formula buttons are shown here.
void EscapeTimeTab(Fractal* f, int n)
{
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    const bool locked = InAnimationFolder(f);
    switch (n) {
    case 1: {
        FormulaInstance* selected = SelectedEscapeTimeTransformation(f);
        EnableRow(g_EscapeTimeMapping.addTransformation, !locked);
        ReloadFormulaSlot(f, selected != nullptr ? selected->holder : nullptr, 0);
        break;
    }
    case 2:
        ShowTextIn(g_EscapeTimeFormula.text, SlotNameText(e->iteration, "<no formula assigned>").text);
        EnableRow(g_EscapeTimeFormula.selectFormula, !locked);
        ReloadFormulaSlot(f, e->iteration.holder, 1);
        break;
    case 3:
        ShowTextIn(g_EscapeTimeInside.text, SlotNameText(e->inside, "<no inside coloring assigned>").text);
        EnableRow(g_EscapeTimeInside.selectInside, !locked);
        ReloadFormulaSlot(f, e->inside.holder, 2);
        break;
    case 4:
        ShowTextIn(g_EscapeTimeOutside.text, SlotNameText(e->outside, "<no outside coloring assigned>").text);
        EnableRow(g_EscapeTimeOutside.selectOutside, !locked);
        ReloadFormulaSlot(f, e->outside.holder, 3);
        break;
    default:
        break;
    }
}

}  // namespace

FormulaSlotControls* EscapeTimeSlotRows[4] = {};

#define LAYOUT_DATA "toolwindows/escapetime/EscapeTimeTables.h"
#define LAYOUT_UNIT g_EscapeTimeLayouts
#include "toolwindows/LayoutUnit.h"
#undef LAYOUT_UNIT
#undef LAYOUT_DATA

ParameterPage g_EscapeTimePage(WID_PARM_ESCAPETIME, &g_EscapeTimeMain.tab, FT_ESCAPETIME, &EscapeTimeTab);

const ParameterWindowRow g_EscapeTimeWindow = {&g_EscapeTimePage, &g_EscapeTimeLayouts, &g_EscapeTimeBindings, EscapeTimeAreaTable,
                                               EscapeTimeMainControls::tabId, false, nullptr};
