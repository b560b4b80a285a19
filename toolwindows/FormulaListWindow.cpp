// The formula-list windows over their controls: one description per kind
// (its window, list box, name field, parameter-page combo and formulas)
// drives the lists and the name; each kind then fills the fields of its
// parts. Selection, renaming and recalculation are the formulas' own.
#include "toolwindows/FormulaListWindow.h"

#include <windows.h>

#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "document/ifs/IfsFormula.h"
#include "document/ifs/IfsParser.h"
#include "document/lsystem/LSystemFormula.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/ParameterLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/controls/Edit.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"

PControl* IfsEditorMainControls::* const kIfsCoefficientCells[] = {
    &IfsEditorMainControls::cell11, &IfsEditorMainControls::cell12, &IfsEditorMainControls::cell13,
    &IfsEditorMainControls::cell21, &IfsEditorMainControls::cell22, &IfsEditorMainControls::cell23,
    &IfsEditorMainControls::cell31, &IfsEditorMainControls::cell32, &IfsEditorMainControls::cell33,
    &IfsEditorMainControls::cell14, &IfsEditorMainControls::cell24, &IfsEditorMainControls::cell34,
    &IfsEditorMainControls::probability,
};
static_assert(sizeof kIfsCoefficientCells / sizeof kIfsCoefficientCells[0] == IFS_COEFFICIENTS,
              "one cell per coefficient");

namespace {

// What tells one kind's formula-list window from another's. The controls
// are their rows' variables, null while not built.
struct FormulaList {
    int window;        // the formula window
    PControl** list;   // its list box of the formulas
    PControl** name;   // its name field
    PControl** combo;  // the formula combo box of the kind's parameter page
    int fractalType;   // the fractals that use the kind
    NodeList& formulas;
    // The name of the formula a fractal of the type uses.
    const char* (*formulaOf)(const Fractal* fractal);
};

const FormulaList kIfsList = {
    WID_FORMULA_IFS, &g_IfsEditorMain.formulas, &g_IfsEditorMain.name, &g_IfsFormula.formula, FT_IFS, g_IfsFormulas,
    [](const Fractal* f) -> const char* { return TypeParameters<IFSParameters>(f)->Formula; },
};
const FormulaList kLSystemList = {
    WID_FORMULA_LSYSTEM, &g_LSystemEditorMain.formulas, &g_LSystemEditorMain.name, &g_LSystemFormula.formula,
    FT_LSYSTEM, g_LSystemFormulas,
    [](const Fractal* f) -> const char* { return TypeParameters<LSystemParameters>(f)->Formula; },
};

void Send(PControl* const* variable, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (PControl* control = *variable)
        SendMessageA(control->hwnd, message, wParam, lParam);
}

// The combo box while the parameter page shows it (selecting the current
// fractal's formula when the fractal is of the kind), and the list box
// while the formula window is open.
void RefreshLists(const FormulaList& kind)
{
    if (*kind.combo != NULL) {
        Send(kind.combo, CB_RESETCONTENT, 0, 0);
        for (ListNode* n = kind.formulas.GetHead(); n; n = n->next)
            Send(kind.combo, CB_ADDSTRING, 0, (LPARAM)n->name);
        Fractal* f = CurrentFractal();
        if (f && f->header->Type == kind.fractalType) {
            ListNode* found = kind.formulas.FindNoCase(kind.formulaOf(f));
            ShowSelectionIn(*kind.combo, found ? kind.formulas.IndexOf(found) : -1);
        }
    }
    if (IsToolWindowOpen(kind.window)) {
        Send(kind.list, LB_RESETCONTENT, 0, 0);
        for (ListNode* n = kind.formulas.GetHead(); n; n = n->next)
            Send(kind.list, LB_ADDSTRING, 0, (LPARAM)n->name);
    }
}

// The listed formula selected in the list box and its name in the field.
void ShowListed(const FormulaList& kind, ListNode* formula)
{
    Send(kind.list, LB_SETCURSEL, kind.formulas.IndexOf(formula), 0);
    ShowTextIn(*kind.name, formula->name);
}

}  // namespace

void ShowIfsFormula(IfsFormula* formula, int index)
{
    formula = SelectIfsFormula(formula, index);
    if (!formula)
        return;
    ShowListed(kIfsList, formula);
    index = g_CurrentIfsTransformation;
    int count = formula->transformations.Count();
    auto* t = index < count ? static_cast<IfsTransformation*>(formula->transformations.GetAt(index)) : nullptr;
    for (int i = 0; i < IFS_COEFFICIENTS; i++)
        ShowTextIn(g_IfsEditorMain.*kIfsCoefficientCells[i], t && t->Text(i) ? t->Text(i) : "");
    // The "Index" slider reaches every map of the shown formula and the
    // place of a new one after them.
    PControl* slider = g_IfsEditorMain.index;
    if (slider != NULL && slider->typeId == CT_NUMBERSLIDER)
        static_cast<PNumberSlider*>(slider)->SetRange(1, count + 1);
    ShowNumberIn(slider, index + 1);
}

void RefreshIfsFormulaLists()
{
    RefreshLists(kIfsList);
}

void RenameListedIfsFormula(IfsFormula* formula, const char* newName)
{
    RenameIfsFormula(formula, newName);
    RefreshIfsFormulaLists();
    if (g_CurrentIfsFormula == formula)
        ShowIfsFormula(formula, g_CurrentIfsTransformation);
}

void ShowLSystemFormula(LSystemFormula* formula)
{
    formula = SelectLSystemFormula(formula);
    if (!formula)
        return;
    ShowListed(kLSystemList, formula);
    ShowTextIn(g_LSystemEditorMain.axiom, formula->axiom ? formula->axiom : "");
    ShowNumberIn(g_LSystemEditorMain.angle, formula->angleDivisor);
    WriteLSystemRuleText(LSystemRuleText(*formula).c_str());
}

void RefreshLSystemFormulaLists()
{
    RefreshLists(kLSystemList);
}

void RenameListedLSystemFormula(LSystemFormula* formula, const char* newName)
{
    RenameLSystemFormula(formula, newName);
    RefreshLSystemFormulaLists();
    if (g_CurrentLSystemFormula == formula)
        ShowLSystemFormula(formula);
}

void WriteLSystemRuleText(const char* text)
{
    // The rule editor is a multi-line edit control: its lines end in CR LF.
    PControl* rules = g_LSystemEditorMain.rules;
    if (rules != NULL && rules->typeId == CT_EDIT)
        static_cast<PEdit*>(rules)->SetMultilineText(text);
}
