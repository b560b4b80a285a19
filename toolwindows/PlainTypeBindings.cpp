// The plain rows' show and store that the hooks of every family build on,
// the switch that shows a page again, the angle slider turning a quarter
// each way, and the formula name of the types whose formula is a
// definition of a formula list (IFS and L-system).
#include <stdio.h>

#include "document/Fractal.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"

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

void EditNamedFormula(const NamedFormulas& formulas, Fractal* f, const ControlBinding& b, const EntryValue& value)
{
    char* name = f != nullptr ? static_cast<char*>(b.field(f)) : nullptr;
    double chosen = 0;
    ListNode* formula = ReportedNumber(value, &chosen) && chosen >= 0 ? formulas.list->GetAt((int)chosen) : nullptr;
    if (name == nullptr || formula == nullptr)
        return;
    StoreName(name, formula->name);
    CommitEntry(f, b.commit, b.label, 1, 0);
}

void ShowNamedFormula(const NamedFormulas& formulas, Fractal* f, const ControlBinding& b, PControl* control)
{
    const char* name = static_cast<const char*>(b.field(f));
    if (name == nullptr)
        return;
    formulas.refresh();
    ListNode* formula = formulas.find(name);
    ShowSelectionIn(control, formula != nullptr ? formulas.list->IndexOf(formula) : -1);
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

void ShowTurnSlider(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowAngleSlider(f, b, control, 90);
}

}  // namespace

const BindingHook kPageAgainHook = {"PageAgain", &EditPageAgain, nullptr};
const BindingHook kTurnSliderHook = {"TurnSlider", nullptr, &ShowTurnSlider};
