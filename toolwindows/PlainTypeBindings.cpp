// The binding lists of the IFS and L-system parameter windows (the BIND
// lines of their table files), the hooks their rows name, and the plain
// rows' show and store that the hooks of the other types without formulas
// build on. An IFS or L-system names its formula, one of the definitions
// the formula lists hold. The IFS and L-system formula editors edit the
// definition they show, picked in their lists, never a fractal: nothing is
// recorded there.
#include <stdio.h>

#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "foundation/Thread.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ParameterLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"
#include "ui/controls/NumberEdit.h"

// The row's value shown as a plain row shows it (the hook adds to that).
void ShowPlain(Fractal* f, const ControlBinding& b, PControl* control)
{
    ControlBinding plain = b;
    plain.hook = nullptr;
    ShowBinding(f, plain, control);
}

// The row's value stored under its conversion with its flags, without the
// commit (the hook commits).
bool StorePlain(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    double number = 0;
    if (f == nullptr || b.field(f) == nullptr || !ReportedNumber(value, &number))
        return false;
    ControlBinding plain = b;
    plain.hook = nullptr;
    plain.commit = EC_STORE_ONLY;
    EditBinding(f, plain, value, record, recordOnly);
    return true;
}

namespace {

// A switch that changes what the page offers: the page is shown again.
void EditPageAgain(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    if (!StorePlain(f, b, value, record, recordOnly))
        return;
    CommitEntry(f, b.commit, b.label, record, recordOnly);
    RefreshParameterWindow(f);
}

#define IFS(member) TYPE_FIELD(IFSParameters, member)
#define LS(member) TYPE_FIELD(LSystemParameters, member)

void ShowTurnSlider(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowPlain(f, b, control);
    ShowSliderLabelsIn(control, "-90", "0", "+90");
}
const BindingHook kTurnSliderHook = {"TurnSlider", nullptr, &ShowTurnSlider};

// The formula of an IFS or L-system is a definition of the formula lists,
// kept by name; its box lists them all.
struct NamedFormulas {
    NodeList* list;
    void (*refresh)();
    ListNode* (*find)(const char* name);
};
const NamedFormulas kIfsFormulas = {&g_IfsFormulas, &RefreshIfsFormulaLists,
                                    [](const char* name) -> ListNode* { return FindIfsFormula(name); }};
const NamedFormulas kLSystemFormulas = {&g_LSystemFormulas, &RefreshLSystemFormulaLists,
                                        [](const char* name) { return g_LSystemFormulas.FindNoCase(name); }};

template <const NamedFormulas* formulas>
void EditFormulaName(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    char* name = f != nullptr ? static_cast<char*>(b.field(f)) : nullptr;
    double chosen = 0;
    ListNode* formula = ReportedNumber(value, &chosen) && chosen >= 0 ? formulas->list->GetAt((int)chosen) : nullptr;
    if (name == nullptr || formula == nullptr)
        return;
    StoreName(name, formula->name);
    CommitEntry(f, b.commit, b.label, 1, 0);
}

template <const NamedFormulas* formulas>
void ShowFormulaName(Fractal* f, const ControlBinding& b, PControl* control)
{
    const char* name = static_cast<const char*>(b.field(f));
    if (name == nullptr)
        return;
    formulas->refresh();
    ListNode* formula = formulas->find(name);
    ShowSelectionIn(control, formula != nullptr ? formulas->list->IndexOf(formula) : -1);
}
const BindingHook kIfsFormulaHook = {"IfsFormula", &EditFormulaName<&kIfsFormulas>, &ShowFormulaName<&kIfsFormulas>};
const BindingHook kLSystemFormulaHook = {"LSystemFormula", &EditFormulaName<&kLSystemFormulas>,
                                         &ShowFormulaName<&kLSystemFormulas>};

// A name typed in a formula editor renames the definition shown: cut to
// 63 characters first, then kept unique and in name order by the rename.
template <class F, F** current, void (*rename)(F*, const char*)>
void EditEditorName(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    char name[64];
    if (*current == nullptr || value.text == nullptr)
        return;
    StoreName(name, value.text);
    rename(*current, name);
}
const BindingHook kIfsFormulaNameHook = {
    "IfsFormulaName", &EditEditorName<IfsFormula, &g_CurrentIfsFormula, &RenameListedIfsFormula>, nullptr};
const BindingHook kLSystemFormulaNameHook = {
    "LSystemFormulaName", &EditEditorName<LSystemFormula, &g_CurrentLSystemFormula, &RenameListedLSystemFormula>,
    nullptr};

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

// The editors' formula lists show the definition picked.
PICK_HOOK(IfsFormulaPick, ShowIfsFormula(static_cast<IfsFormula*>(g_IfsFormulas.GetAt(row)), 0));
PICK_HOOK(LSystemFormulaPick, ShowLSystemFormula(static_cast<LSystemFormula*>(g_LSystemFormulas.GetAt(row))));

const BoundRow kIfsRows[] = {
#define LAYOUT_DATA "toolwindows/tables/IfsTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_DATA "toolwindows/tables/IfsEditorTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

const BoundRow kLSystemRows[] = {
#define LAYOUT_DATA "toolwindows/tables/LSystemTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_DATA "toolwindows/tables/LSystemEditorTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingHook kPageAgainHook = {"PageAgain", &EditPageAgain, nullptr};

const BindingList g_IfsBindings = {kIfsRows, (int)(sizeof kIfsRows / sizeof kIfsRows[0])};
const BindingList g_LSystemBindings = {kLSystemRows, (int)(sizeof kLSystemRows / sizeof kLSystemRows[0])};
