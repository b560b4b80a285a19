// The formula browser's holder. The popup shows a private copy of one
// formula library tree, so that browsing (a file's entries load when it is
// expanded) never changes the trees of the Fractal Formulas window; the
// copy lives as long as the popup. It opens with the slot's current entry
// in the middle of the tree, beside the Parameters window.
#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>
#include <string.h>

#include "formulas/FormulaNode.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/PopupHolders.h"
#include "ui/Toolkit.h"
#include "ui/TreeView.h"
#include "ui/UiHandlers.h"
#include "ui/controls/ControlProcs.h"

PFormulaBrowserPopup g_FormulaBrowser;

namespace {

char* Copy(const char* text)
{
    return text != nullptr ? _strdup(text) : nullptr;
}

// Copies the folders and files under parent (not the entries of files:
// they load when the file is expanded) into target.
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

// A file name compared without its extension and without case.
bool SameFile(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const char* dotA = strrchr(a, '.');
    const char* dotB = strrchr(b, '.');
    size_t lengthA = dotA != nullptr ? (size_t)(dotA - a) : strlen(a);
    size_t lengthB = dotB != nullptr ? (size_t)(dotB - b) : strlen(b);
    return lengthA == lengthB && _strnicmp(a, b, lengthA) == 0;
}

// The first file of that name whose text holds the entry.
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

BOOL CALLBACK FindTreeChild(HWND hwnd, LPARAM found)
{
    if (GetWindowLongA(hwnd, GWL_ID) != FORMULA_BROWSER_TREE_ID)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

PTreeView* TreeOf(PFrameWindow* popup)
{
    HWND found = nullptr;
    if (popup != nullptr && popup->hwnd != nullptr)
        EnumChildWindows(popup->hwnd, FindTreeChild, (LPARAM)&found);
    return found != nullptr ? static_cast<PTreeView*>(ControlOfWindow(found)) : nullptr;
}

// Each node's item goes after its previous sibling's, with the picture of
// its kind (files show their expand button before their entries load).
void InsertAll(PTreeView* tree, NodeList& nodes, FormulaNode* parent)
{
    for (ListNode* n = nodes.GetHead(); n != nullptr; n = n->next) {
        FormulaNode* node = static_cast<FormulaNode*>(n);
        tree->InsertItem(node, parent, node->prev, parent != nullptr ? TREE_CHILD : TREE_FOLDER, node->kind, -1);
        InsertAll(tree, node->children, node);
    }
}

// The item count / 2 steps above the entry (previous siblings, else the
// parent) becomes the first visible one, so the entry shows in the middle.
void Centre(HWND tree, HTREEITEM item)
{
    int steps = (int)SendMessageA(tree, TVM_GETVISIBLECOUNT, 0, 0) / 2;
    HTREEITEM first = item;
    for (int i = 0; i < steps; i++) {
        HTREEITEM previous = TreeView_GetPrevSibling(tree, first);
        if (previous == nullptr)
            previous = TreeView_GetParent(tree, first);
        if (previous == nullptr)
            break;
        first = previous;
    }
    TreeView_SelectSetFirstVisible(tree, first);
}

// The popup grows until the titles of the items shown fit in its tree (the
// tree follows the window's size), at most to half the screen's width.
void FitTitles(HWND window, HWND tree)
{
    int widest = 0;
    for (HTREEITEM item = TreeView_GetFirstVisible(tree); item != nullptr; item = TreeView_GetNextVisible(tree, item)) {
        RECT label;
        if (TreeView_GetItemRect(tree, item, &label, TRUE) && label.right > widest)
            widest = label.right;
    }
    RECT client, outer;
    GetClientRect(tree, &client);
    GetWindowRect(window, &outer);
    const int margin = 4;
    int missing = widest + margin - client.right;
    int width = outer.right - outer.left;
    int limit = VirtualScreenWidth() / 2;
    if (missing <= 0 || width >= limit)
        return;
    width = width + missing < limit ? width + missing : limit;
    SetWindowPos(window, nullptr, 0, 0, width, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

POINT PlaceBrowser(const RECT& parameters, int popupWidth, int popupHeight, int screenWidth, int screenHeight,
                   int top)
{
    POINT p;
    int width = parameters.right - parameters.left;
    p.x = parameters.left + width + popupWidth > screenWidth ? parameters.left - popupWidth : parameters.left + width;
    p.y = parameters.top - popupHeight / 3 + 40;
    if (p.y + popupHeight > screenHeight)
        p.y = screenHeight - popupHeight;
    if (p.y < top)
        p.y = top;
    return p;
}

PFormulaBrowserPopup::~PFormulaBrowserPopup()
{
    window = nullptr;   // the toolkit's windows go with the program
    DeleteFormulaNodes(&tree);
}

bool PFormulaBrowserPopup::IsOpen()
{
    // The popup closes itself too (focus lost, its close box): the manager
    // knows whether it is still there.
    if (window != nullptr && !g_UiHandlers.IsToolWindowOpen(FORMULA_BROWSER_WINDOW))
        window = nullptr;
    return window != nullptr;
}

void PFormulaBrowserPopup::Close()
{
    if (IsOpen()) {
        window = nullptr;
        g_UiHandlers.DestroyToolWindowById(FORMULA_BROWSER_WINDOW);
    }
    DeleteFormulaNodes(&tree);
    fractal = nullptr;
    target = nullptr;
    targetList = nullptr;
}

FormulaNode* PFormulaBrowserPopup::FindEntry(const char* fileName, const char* entryName)
{
    if (fileName == nullptr || entryName == nullptr || entryName[0] == 0)
        return nullptr;
    FormulaNode* file = FindFile(tree, fileName, entryName);
    if (file == nullptr)
        return nullptr;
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
    if (!IsOpen())
        window = g_UiHandlers.CreateToolWindowById(FORMULA_BROWSER_WINDOW);
    if (window == nullptr)
        return;
    root = RootOfKind(kind);
    fractal = forFractal;
    colouringSide = side;
    formulaKind = kind;
    action = chosenAction;
    targetList = list;
    target = chosenTarget;
    // The items go before the nodes they carry.
    if (PTreeView* view = TreeOf(window))
        TreeView_DeleteAllItems(view->hwnd);
    DeleteFormulaNodes(&tree);
    if (root != nullptr)
        CopyNodes(*root, nullptr, &tree);
    ShowTree(FindEntry(fileName, entryName));
}

void PFormulaBrowserPopup::ShowTree(FormulaNode* current)
{
    PTreeView* view = TreeOf(window);
    if (view == nullptr || view->hwnd == nullptr)
        return;
    HWND tree = view->hwnd;
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    InsertAll(view, this->tree, nullptr);
    if (current != nullptr && current->data != nullptr) {
        for (FormulaNode* n = current->parent; n != nullptr; n = n->parent)
            TreeView_Expand(tree, (HTREEITEM)n->data, TVE_EXPAND);
        Centre(tree, (HTREEITEM)current->data);
    }
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    FitTitles(window->hwnd, tree);

    if (PFrameWindow* parameters = ParametersWindow()) {
        RECT beside, own;
        GetWindowRect(parameters->hwnd, &beside);
        GetWindowRect(window->hwnd, &own);
        // Never over the main window's title, menu or toolbar: the
        // fractal windows' area is the top it keeps to.
        RECT area = {0, 0, 0, 0};
        if (g_Toolkit.mainFrame != nullptr && g_Toolkit.mainFrame->mdiClient != nullptr)
            GetWindowRect(g_Toolkit.mainFrame->mdiClient, &area);
        POINT at = PlaceBrowser(beside, own.right - own.left, own.bottom - own.top,
                                VirtualScreenWidth(), VirtualScreenHeight(), area.top > 0 ? (int)area.top : 0);
        SetWindowPos(window->hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    window->Show(true);
    SetFocus(tree);
    if (current != nullptr && current->data != nullptr)
        TreeView_SelectItem(tree, (HTREEITEM)current->data);
}
