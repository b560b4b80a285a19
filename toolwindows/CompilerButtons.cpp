// The Fractal Formulas window's buttons: Compile on each tab, a new entry
// in the selected file, a copy of the selected entry, loading formula files
// and deleting the selected entry or file. The main menu's formula commands
// press the same buttons.
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "formulas/FormulaEdit.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaNode.h"
#include "foundation/Services.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/FormulaFileRequester.h"

FormulaNode* ShownTreeSelection()
{
    return CompilerSelectedNode(CompilerTreeId(CompilerShownKind()));
}

namespace {

// The Compile button of each main tab, by formula kind.
const int kCompileIds[FORMULA_KIND_COUNT] = {1808, 1809, 1807, 1818};
const char* const kNewEntryNames[FORMULA_KIND_COUNT] = {"New_Transformation", "New_Formula", "New_Coloring",
                                                        "New_Library"};

enum { NEW_ENTRY = 1813, DUPLICATE_ENTRY = 1814, LOAD_FILES = 1815, DELETE_NODE = 1819 };

FormulaNode* Selected()
{
    return g_CompilerWindowHooks.selected();
}

// A new entry shows at once: the file is expanded, which loads it.
void ShowEntriesOf(FormulaNode* file)
{
    TreeItemView* tree = g_FormulaTrees[file->formulaKind];
    if (tree != NULL && tree->TreeWindow() != NULL && file->data != NULL)
        TreeView_Expand(tree->TreeWindow(), (HTREEITEM)file->data, TVE_EXPAND);
}

void NewEntry()
{
    FormulaNode* node = Selected();
    FormulaNode* file = IsFormulaEntry(node) ? node->parent : node;
    if (file == NULL || file->kind != FNK_FILE)
        return;
    int kind = file->formulaKind >= 0 && file->formulaKind < FORMULA_KIND_COUNT ? file->formulaKind : 0;
    file->AddNewEntry(ENTRY_PLANE, kNewEntryNames[kind], NULL);
    ShowEntriesOf(file);
}

void DuplicateEntry()
{
    FormulaNode* entry = Selected();
    if (!IsFormulaEntry(entry) || entry->parent == NULL)
        return;
    // The copy is of what the user sees: the editor shows the selected entry.
    char* edited = CompilerEditorText(entry->formulaKind);
    const char* text = edited != NULL && edited[0] != '\0' ? edited : entry->entryText;
    if (text != NULL)
        entry->parent->AddNewEntry(entry->int1, NULL, text);
    free(edited);
    ShowEntriesOf(entry->parent);
}

void DeleteSelected()
{
    FormulaNode* node = Selected();
    if (node == NULL)
        return;
    // Pointers only: after the deletion nothing may still name these.
    std::vector<FormulaNode*> going(1, node);
    for (ListNode* n = node->children.GetHead(); n != NULL; n = n->next)
        going.push_back(static_cast<FormulaNode*>(n));
    int kind = node->formulaKind;
    bool shownFile = kind >= 0 && kind < FORMULA_KIND_COUNT && g_FormulaEditorFiles[kind] == node;
    if (!DeleteFormula(node))
        return;
    for (FormulaNode* gone : going)
        g_CompilerWindowHooks.forget(gone);
    if (shownFile) {
        g_FormulaEditorFiles[kind] = NULL;
        SetCompilerEditorText(kind, "");
    }
}

}  // namespace

bool HandleCompilerButton(int id)
{
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++)
        if (id == kCompileIds[kind]) {
            g_CompilerWindowHooks.compile(CompilerTreeId(kind));
            return true;
        }
    switch (id) {
    case NEW_ENTRY: NewEntry(); return true;
    case DUPLICATE_ENTRY: DuplicateEntry(); return true;
    case LOAD_FILES: SelectFormulaFiles(true); return true;
    case DELETE_NODE: DeleteSelected(); return true;
    default: return false;
    }
}
