// The buttons of the IFS (920) and L-system (1700) formula windows: load,
// save and save all of formula files, delete (refused while a fractal uses
// the formula), add a "Basic" formula, duplicate, remove an IFS map and
// Parse of the L-system rules, both of which recalculate the fractals using
// the formula.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "files/formulafiles/FormulaFiles.h"
#include "foundation/Thread.h"
#include "document/ifs/IfsFormula.h"
#include "document/ifs/IfsParser.h"
#include "document/lsystem/LSystemFormula.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "toolwindows/FormulaListWindow.h"
#include "ui/Control.h"

namespace {

enum {
    IFS_LOAD = 921, IFS_SAVE = 922, IFS_DELETE = 923, IFS_ADD = 924, IFS_DUPLICATE = 925, IFS_SAVE_ALL = 926,
    IFS_REMOVE = 943,
    LSYSTEM_LOAD = 1701, LSYSTEM_SAVE = 1702, LSYSTEM_DELETE = 1703, LSYSTEM_ADD = 1704, LSYSTEM_DUPLICATE = 1705,
    LSYSTEM_SAVE_ALL = 1706, LSYSTEM_PARSE = 1712,
};

std::string CopyName(const char* name)
{
    char copy[ListNode::NODE_NAME_SIZE];
    snprintf(copy, sizeof copy, "Copy of %s", name);
    return copy;
}

// Deleting: refused (the formula stays shown) while a fractal uses it;
// otherwise the window shows the neighbour.
template <typename Show>
void Delete(NodeList* list, ListNode* formula, int type, Show show)
{
    if (formula == NULL)
        return;
    ListNode* next = CheckFormulaInUse(list, formula, type);
    if (next == NULL)
        return;
    show(next == FORMULA_LIST_NOW_EMPTY ? NULL : next);
}

void ShowIfs(ListNode* formula, int index = 0)
{
    RefreshIfsFormulaLists();
    ShowIfsFormula(static_cast<IfsFormula*>(formula), index);
}

void ShowLSystem(ListNode* formula)
{
    RefreshLSystemFormulaLists();
    ShowLSystemFormula(static_cast<LSystemFormula*>(formula));
}

void InsertIfs(IfsFormula* formula)
{
    LockIfsFormulas();
    g_IfsFormulas.InsertSorted(formula, true);
    UnlockIfsFormulas();
    ShowIfs(formula);
}

void InsertLSystem(LSystemFormula* formula)
{
    g_LSystemFormulasLock.Lock();
    g_LSystemFormulas.InsertSorted(formula, true);
    g_LSystemFormulasLock.Unlock();
    ShowLSystem(formula);
}

// The map shown leaves the formula (the "Index" field, which the press
// took out of the focus, has made it the current one).
void RemoveIfsMap()
{
    IfsFormula* formula = g_CurrentIfsFormula;
    const int index = g_CurrentIfsTransformation;
    ListNode* map = formula != NULL ? formula->transformations.GetAt(index) : NULL;
    if (map == NULL)
        return;
    LockIfsFormulas();
    formula->transformations.Remove(map);
    UnlockIfsFormulas();
    delete map;
    RecalculateIfsFractals(formula);
    ShowIfsFormula(formula, index);
}

void ParseRules()
{
    // The whole text, however long: a cut one would drop rules.
    LSystemFormula* formula = g_CurrentLSystemFormula;
    PControl* rules = g_LSystemEditorMain.rules;
    char* text = rules != NULL ? rules->GetTextCopy() : NULL;
    if (formula == NULL || text == NULL) {
        free(text);
        return;
    }
    formula->SetRules(text);
    free(text);
    RecalculateLSystemFractals(formula);
    ShowLSystemFormula(formula);
}

}  // namespace

IfsFormula* NewBasicIfsFormula()
{
    static const char* const kIdentity[IFS_COEFFICIENTS] = {"1", "0", "0", "0", "1", "0", "0",
                                                            "0", "1", "0", "0", "0", "1"};
    IfsFormula* formula = new IfsFormula("Basic");
    IfsTransformation* map = new IfsTransformation();
    for (int i = 0; i < IFS_COEFFICIENTS; i++)
        map->SetText(i, kIdentity[i]);
    CompileIfsTransformation(map, formula->name, 1);
    formula->transformations.Append(map);
    return formula;
}

LSystemFormula* NewBasicLSystemFormula()
{
    return new LSystemFormula("Basic");
}

IfsFormula* CopyIfsFormula(const IfsFormula* formula)
{
    IfsFormula* copy = new IfsFormula(CopyName(formula->name).c_str());
    for (const ListNode* n = formula->transformations.GetHead(); n != NULL; n = n->next) {
        const IfsTransformation* map = static_cast<const IfsTransformation*>(n);
        IfsTransformation* twin = new IfsTransformation();
        for (int i = 0; i < IFS_COEFFICIENTS; i++)
            twin->SetText(i, map->Text(i));
        CompileIfsTransformation(twin, copy->name, 1);
        copy->transformations.Append(twin);
    }
    return copy;
}

LSystemFormula* CopyLSystemFormula(const LSystemFormula* formula)
{
    // Only this thread writes formulas: reading needs no lock, and the
    // setters take it themselves.
    LSystemFormula* copy = new LSystemFormula(CopyName(formula->name).c_str());
    copy->SetAxiom(formula->axiom);
    copy->angleDivisor = formula->angleDivisor;
    for (const ListNode* n = formula->rules.GetHead(); n != NULL; n = n->next) {
        const LSystemRule* rule = static_cast<const LSystemRule*>(n);
        copy->AddRule(rule->symbol, rule->replacement);
    }
    return copy;
}

bool HandleFormulaEditorButton(int id)
{
    switch (id) {
    case IFS_LOAD: LoadIfsFormulas(); break;
    case IFS_SAVE:
        if (g_CurrentIfsFormula != NULL)
            SaveFormulaEntry(g_CurrentIfsFormula, FORMULA_KIND_IFS);
        break;
    case IFS_SAVE_ALL: SaveAllFormulas(FORMULA_KIND_IFS); break;
    case IFS_DELETE:
        Delete(&g_IfsFormulas, g_CurrentIfsFormula, FORMULA_TYPE_IFS, [](ListNode* next) { ShowIfs(next); });
        break;
    case IFS_ADD: InsertIfs(NewBasicIfsFormula()); break;
    case IFS_DUPLICATE:
        if (g_CurrentIfsFormula != NULL)
            InsertIfs(CopyIfsFormula(g_CurrentIfsFormula));
        break;
    case IFS_REMOVE: RemoveIfsMap(); break;
    case LSYSTEM_LOAD: LoadLSystemFormulas(); break;
    case LSYSTEM_SAVE:
        if (g_CurrentLSystemFormula != NULL)
            SaveFormulaEntry(g_CurrentLSystemFormula, FORMULA_KIND_LSYSTEM);
        break;
    case LSYSTEM_SAVE_ALL: SaveAllFormulas(FORMULA_KIND_LSYSTEM); break;
    case LSYSTEM_DELETE:
        Delete(&g_LSystemFormulas, g_CurrentLSystemFormula, FORMULA_TYPE_LSYSTEM,
               [](ListNode* next) { ShowLSystem(next); });
        break;
    case LSYSTEM_ADD: InsertLSystem(NewBasicLSystemFormula()); break;
    case LSYSTEM_DUPLICATE:
        if (g_CurrentLSystemFormula != NULL)
            InsertLSystem(CopyLSystemFormula(g_CurrentLSystemFormula));
        break;
    case LSYSTEM_PARSE: ParseRules(); break;
    default: return false;
    }
    return true;
}
