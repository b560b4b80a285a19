// The binding list of the L-system parameter window and of the L-system
// formula editor (the BIND lines of their table files) and the hooks their
// rows name. An L-system names its formula, one of the definitions the
// L-system formula list holds; the editor edits the definition it shows,
// picked in its list, never a fractal: nothing is recorded there.
#include <stdio.h>

#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "document/lsystem/LSystemFormula.h"
#include "foundation/Thread.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/lsystem/LSystemLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"

namespace {

#define LS(member) TYPE_FIELD(LSystemParameters, member)

const NamedFormulas kLSystemFormulas = {&g_LSystemFormulas, &RefreshLSystemFormulaLists,
                                        [](const char* name) { return g_LSystemFormulas.FindNoCase(name); }};
const BindingHook kLSystemFormulaHook = {
    "LSystemFormula",
    [](Fractal* f, const ControlBinding& b, const EntryValue& value, int, int) {
        EditNamedFormula(kLSystemFormulas, f, b, value);
    },
    [](Fractal* f, const ControlBinding& b, PControl* control) { ShowNamedFormula(kLSystemFormulas, f, b, control); }};

const BindingHook kLSystemFormulaNameHook = {
    "LSystemFormulaName", &EditEditorName<LSystemFormula, &g_CurrentLSystemFormula, &RenameListedLSystemFormula>,
    nullptr};

// The axiom and the angle of the L-system shown; its fractals are drawn
// anew.
void EditLSystemAxiom(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    LSystemFormula* formula = g_CurrentLSystemFormula;
    if (formula == nullptr || value.text == nullptr)
        return;
    // SetAxiom takes the formulas' lock itself; the lock is not recursive,
    // so holding it here would hang the main thread.
    formula->SetAxiom(value.text);
    RecalculateLSystemFractals(formula);
}
const BindingHook kLSystemAxiomHook = {"LSystemAxiom", &EditLSystemAxiom, nullptr};

void EditLSystemAngle(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    LSystemFormula* formula = g_CurrentLSystemFormula;
    double angle = 0;
    if (formula == nullptr || !ReportedNumber(value, &angle))
        return;
    g_LSystemFormulasLock.Lock();
    formula->angleDivisor = angle;
    g_LSystemFormulasLock.Unlock();
    RecalculateLSystemFractals(formula);
}
const BindingHook kLSystemAngleHook = {"LSystemAngle", &EditLSystemAngle, nullptr};

// The editor's formula list shows the definition picked.
PICK_HOOK(LSystemFormulaPick, ShowLSystemFormula(static_cast<LSystemFormula*>(g_LSystemFormulas.GetAt(row))));

const BoundRow kLSystemRows[] = {
#define LAYOUT_DATA "toolwindows/lsystem/LSystemTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_DATA "toolwindows/tables/LSystemEditorTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

// The list its window's row names (its *Window.cpp).
extern const BindingList g_LSystemBindings = {kLSystemRows, (int)(sizeof kLSystemRows / sizeof kLSystemRows[0])};
