// The binding list of the IFS parameter window and of the IFS formula
// editor (the BIND lines of their table files) and the hooks their rows
// name. An IFS names its formula, one of the definitions the IFS formula
// list holds; the editor edits the definition it shows, picked in its list,
// never a fractal: nothing is recorded there.
#include <stdio.h>

#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "document/ifs/IfsFormula.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ifs/IfsLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"

namespace {

#define IFS(member) TYPE_FIELD(IFSParameters, member)

const NamedFormulas kIfsFormulas = {&g_IfsFormulas, &RefreshIfsFormulaLists,
                                    [](const char* name) -> ListNode* { return FindIfsFormula(name); }};
const BindingHook kIfsFormulaHook = {
    "IfsFormula",
    [](Fractal* f, const ControlBinding& b, const EntryValue& value, int, int) {
        EditNamedFormula(kIfsFormulas, f, b, value);
    },
    [](Fractal* f, const ControlBinding& b, PControl* control) { ShowNamedFormula(kIfsFormulas, f, b, control); }};

const BindingHook kIfsFormulaNameHook = {
    "IfsFormulaName", &EditEditorName<IfsFormula, &g_CurrentIfsFormula, &RenameListedIfsFormula>, nullptr};

// The IFS editor's "Index" shows another transformation (counted from 1).
void EditIfsIndex(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    double index = 0;
    if (g_CurrentIfsFormula != nullptr && ReportedNumber(value, &index))
        ShowIfsFormula(g_CurrentIfsFormula, TruncateToInt(index) - 1);
}
const BindingHook kIfsIndexHook = {"IfsIndex", &EditIfsIndex, nullptr};

// A coefficient cell (the binding's choice is the coefficient) of the
// transformation shown; a cell of the place after the last transformation
// adds one there.
void EditIfsCoefficient(Fractal*, const ControlBinding& b, const EntryValue& value, int, int)
{
    IfsFormula* formula = g_CurrentIfsFormula;
    if (formula == nullptr || value.text == nullptr)
        return;
    const int index = g_CurrentIfsTransformation;
    auto* t = static_cast<IfsTransformation*>(formula->transformations.GetAt(index));
    if (t == nullptr) {
        if (index != formula->transformations.Count())
            return;
        t = new IfsTransformation();
        LockIfsFormulas();
        formula->transformations.Append(t);
        UnlockIfsFormulas();
    }
    SetIfsCoefficient(t, b.choice, value.text);
    ShowIfsFormula(formula, index);
}
const BindingHook kIfsCoefficientHook = {"IfsCoefficient", &EditIfsCoefficient, nullptr};

// The editor's formula list shows the definition picked.
PICK_HOOK(IfsFormulaPick, ShowIfsFormula(static_cast<IfsFormula*>(g_IfsFormulas.GetAt(row)), 0));

const BoundRow kIfsRows[] = {
#define LAYOUT_DATA "toolwindows/ifs/IfsTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_DATA "toolwindows/tables/IfsEditorTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

// The list its window's row names (its *Window.cpp).
extern const BindingList g_IfsBindings = {kIfsRows, (int)(sizeof kIfsRows / sizeof kIfsRows[0])};
