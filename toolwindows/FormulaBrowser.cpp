// The formula browser popup. It works on a private copy of one formula
// library tree, so that browsing (loading a file's entries when it is
// expanded) never changes the trees of the Fractal Formulas window; the
// copy lives as long as the popup.
#include "toolwindows/FormulaBrowser.h"

#include <stdlib.h>
#include <string.h>

#include "compiler/FormulaCompiler.h"
#include "formulas/FormulaNode.h"
#include "toolwindows/ToolWindows.h"

// Keeps the one popup and what it is open on. Open stores the fractal, slot and action that
// AssignFormulaToSlot later reads, rebuilds the tree from the library root of the chosen kind, and
// passes the current entry's node to ShowBrowserTree. FindEntry works in two steps: FindFile picks
// the file whose text holds the entry, then that file's entries are loaded and searched. Open and
// Close both free the tree's nodes, so a node pointer from FindEntry must not outlive either.
PFormulaBrowserPopup g_FormulaBrowser;

namespace {

char* Copy(const char* text)
{
    return text != nullptr ? _strdup(text) : nullptr;
}

// Copies nodes (and their children, but not the entries of files) under
// parent into target.
void CopyNodes(const NodeList& source, FormulaNode* parent, NodeList* target)
{
    for (ListNode* n = source.GetHead(); n != nullptr; n = n->next) {
        const FormulaNode* from = static_cast<const FormulaNode*>(n);
        if (from->kind != FNK_FOLDER && from->kind != FNK_FILE)
            continue;
        FormulaNode* copy = new FormulaNode(from->formulaKind, from->kind);
        copy->SetName(from->name);
        copy->nameText = Copy(from->nameText);
        copy->int1 = from->int1;
        copy->parent = parent;
        target->Append(copy);
        if (from->kind == FNK_FOLDER)
            CopyNodes(from->children, copy, &copy->children);
    }
}

// Frees a whole subtree, children first, including entries loaded into file nodes after the
// copying.
void DeleteNodes(NodeList* list)
{
    for (ListNode* n = list->GetHead(); n != nullptr;) {
        // The successor is read first because n is gone after the delete.
        ListNode* next = n->next;
        DeleteNodes(&static_cast<FormulaNode*>(n)->children);
        list->Remove(n);
        delete n;
        n = next;
    }
}

// A file name compared without its extension and without case.
bool SameFile(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const char* dotA = strrchr(a, '.');
    const char* dotB = strrchr(b, '.');
    size_t lengthA = dotA != nullptr ? (size_t)(dotA - a) : strlen(a);
    size_t lengthB = dotB != nullptr ? (size_t)(dotB - b) : strlen(b);
    // Without the length test a name would match any longer one that begins with it. Only the last
    // extension is cut: "Basic.x" equals "basic", but "a.b.c" is compared as "a.b".
    return lengthA == lengthB && _strnicmp(a, b, lengthA) == 0;
}

// Files in different folders can share a name, so a match counts only if its text holds the entry;
// otherwise the search goes on, depth first.
FormulaNode* FindFile(NodeList& nodes, const char* fileName, const char* entryName)
{
    for (ListNode* n = nodes.GetHead(); n != nullptr; n = n->next) {
        FormulaNode* node = static_cast<FormulaNode*>(n);
        if (node->kind == FNK_FILE && SameFile(node->nameText, fileName)) {
            char* text = node->FindEntryText(entryName, nullptr);
            if (text != nullptr) {
                free(text);
                return node;
            }
        } else if (node->kind == FNK_FOLDER) {
            if (FormulaNode* found = FindFile(node->children, fileName, entryName))
                return found;
        }
    }
    return nullptr;
}

NodeList* RootOfKind(int formulaKind)
{
    switch (formulaKind) {
    case BROWSE_TRANSFORMATION: return FormulaRoot(FK_TRANSFORMATION);
    case BROWSE_ITERATION: return FormulaRoot(FK_ITERATION);
    case BROWSE_COLOURING: return FormulaRoot(FK_COLORING);
    default: return nullptr;
    }
}

}  // namespace

void PFormulaBrowserPopup::Close()
{
    if (IsToolWindowOpen(FORMULA_BROWSER_WINDOW))
        CloseToolWindow(FORMULA_BROWSER_WINDOW, true);
    DeleteNodes(&tree);
    // The fractal and the target are borrowed, so they are only forgotten here; with fractal null
    // AssignFormulaToSlot refuses.
    fractal = nullptr;
    target = nullptr;
    targetList = nullptr;
}

bool PFormulaBrowserPopup::IsOpen() const
{
    return IsToolWindowOpen(FORMULA_BROWSER_WINDOW);
}

FormulaNode* PFormulaBrowserPopup::FindEntry(const char* fileName, const char* entryName)
{
    if (fileName == nullptr || entryName == nullptr || entryName[0] == 0)
        return nullptr;
    FormulaNode* file = FindFile(tree, fileName, entryName);
    if (file == nullptr)
        return nullptr;
    // A copied file node starts without entries, so they must be loaded before its children can be
    // searched.
    file->LoadEntries(nullptr);
    for (ListNode* n = file->children.GetHead(); n != nullptr; n = n->next) {
        FormulaNode* entry = static_cast<FormulaNode*>(n);
        if (entry->nameText != nullptr && _stricmp(entry->nameText, entryName) == 0)
            return entry;
    }
    return nullptr;
}

void PFormulaBrowserPopup::Open(Fractal* forFractal, const char* fileName, const char* entryName, int side,
                                int kind, int chosenAction, NodeList* list, AttractorTransformation* chosenTarget)
{
    OpenToolWindow(FORMULA_BROWSER_WINDOW);
    root = RootOfKind(kind);
    fractal = forFractal;
    colouringSide = side;
    formulaKind = kind;
    action = chosenAction;
    targetList = list;
    target = chosenTarget;
    // A second Open without a Close would otherwise append to the earlier tree.
    DeleteNodes(&tree);
    if (root != nullptr)
        CopyNodes(*root, nullptr, &tree);
    ShowBrowserTree(this, FindEntry(fileName, entryName));
}
