// L-system formula window operations over the window link (see the header).
#include "fractals/lsystem/LSystemWindow.h"

#include <stdio.h>
#include <string.h>
#include <string>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/Selection.h"
#include "foundation/Thread.h"
#include "fractals/lsystem/LSystemFormula.h"

// Keeps three things in step: the list of L-system formulas, the fractals that refer to a formula
// by name, and the controls that show them. Fractals hold only a formula's name, so finding a
// formula's users means comparing names, ignoring case, across the folders. A rename runs in a
// fixed order: fractals first, then the list under its lock, then the controls.
// g_CurrentLSystemFormula is the state shared between calls; it decides whether a rename also
// refills the formula fields.
SEAM_GLOBAL(LSystemWindowLink, g_LSystemWindow);
LSystemFormula* g_CurrentLSystemFormula = nullptr;

namespace {

// Calls visit for every L-system fractal of every folder whose formula is name.
template <typename Visit>
void ForEachLSystemFractalUsing(const char* name, Visit visit)
{
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        for (ListNode* m = static_cast<FractalFolder*>(n)->fractals.GetHead(); m; m = m->next) {
            Fractal* f = static_cast<Fractal*>(m);
            if (f->header && f->header->Type == FT_LSYSTEM && f->typeParameters &&
                _stricmp(static_cast<LSystemParameters*>(f->typeParameters)->Formula, name) == 0)
                visit(f);
        }
}

}  // namespace

void ShowLSystemFormula(LSystemFormula* formula)
{
    if (!formula || g_LSystemFormulas.IndexOf(formula) < 0)
        formula = static_cast<LSystemFormula*>(g_LSystemFormulas.GetHead());
    // Set before the null test, so an empty list also clears the current formula; the window
    // fields then keep their old contents.
    g_CurrentLSystemFormula = formula;
    if (!formula)
        return;
    const LSystemWindowLink& w = g_LSystemWindow;
    w.listSelect(g_LSystemFormulas.IndexOf(formula));
    w.setNameField(formula->name);
    w.setAxiomField(formula->axiom ? formula->axiom : "");
    w.setAngleField(formula->angleDivisor);
    std::string text;
    for (const ListNode* n = formula->rules.GetHead(); n; n = n->next) {
        // Each rule becomes one line: symbol F with replacement F+F gives "F=F+F", and a null
        // replacement gives "F=".
        const LSystemRule* r = static_cast<const LSystemRule*>(n);
        text += r->symbol;
        text += '=';
        text += r->replacement ? r->replacement : "";
        text += '\n';
    }
    w.setRuleText(text.c_str());
}

void RefreshLSystemFormulaLists()
{
    const LSystemWindowLink& w = g_LSystemWindow;
    if (w.parameterPageShown()) {
        w.comboReset();
        for (ListNode* n = g_LSystemFormulas.GetHead(); n; n = n->next)
            w.comboAdd(n->name);
        Fractal* f = CurrentFractal();
        if (f && f->header->Type == FT_LSYSTEM) {
            ListNode* found =
                g_LSystemFormulas.FindNoCase(static_cast<LSystemParameters*>(f->typeParameters)->Formula);
            // A fractal may name a formula that is not in the list; -1 then leaves the combo box
            // without a selection.
            w.comboSelect(found ? g_LSystemFormulas.IndexOf(found) : -1);
        }
    }
    if (w.formulaWindowOpen()) {
        w.listReset();
        for (ListNode* n = g_LSystemFormulas.GetHead(); n; n = n->next)
            w.listAdd(n->name);
    }

}

void RecalculateLSystemFractals(LSystemFormula* formula)
{
    ForEachLSystemFractalUsing(formula->name, [](Fractal* f) {
        if (f->task)
            f->Recalculate();
    });
}

void RenameLSystemFormula(LSystemFormula* formula, const char* newName)
{
    char oldName[ListNode::NODE_NAME_SIZE], wanted[ListNode::NODE_NAME_SIZE];
    // Both names are cut to NODE_NAME_SIZE - 1 characters, and a null newName becomes an empty
    // one.
    snprintf(oldName, sizeof oldName, "%s", formula->name);
    snprintf(wanted, sizeof wanted, "%s", newName ? newName : "");
    ForEachLSystemFractalUsing(oldName, [&](Fractal* f) {
        snprintf(static_cast<LSystemParameters*>(f->typeParameters)->Formula, 64, "%s", wanted);
    });
    // A calculation looks formulas up by name under the lock: the list is
    // changed under it too, taking the formula out and back in name order.
    g_LSystemFormulasLock.Lock();
    // The formula is out of the list while the unique name is made, so its own present name cannot
    // count as taken. A formula that was not listed is renamed but not inserted.
    bool listed = g_LSystemFormulas.IndexOf(formula) >= 0;
    if (listed)
        g_LSystemFormulas.Remove(formula);
    char unique[ListNode::NODE_NAME_SIZE];
    g_LSystemFormulas.MakeUniqueName(wanted, unique, false);
    formula->SetName(unique);
    if (listed)
        g_LSystemFormulas.InsertSorted(formula, false);
    g_LSystemFormulasLock.Unlock();
    // Runs after the unlock, so a calculation waiting for the list is not held up by window calls.
    RefreshLSystemFormulaLists();
    if (g_CurrentLSystemFormula == formula)
        ShowLSystemFormula(formula);
}
