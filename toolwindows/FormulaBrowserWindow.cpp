// The browser popup's window side: the copied tree in its tree view (each
// item carries its node, each node its item and the picture of its kind,
// as in the formula trees), the current entry scrolled into the middle,
// and the popup beside the Parameters window.
#include <windows.h>
#include <commctrl.h>

#include "formulas/FormulaNode.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/TreeView.h"

namespace {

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

}  // namespace

POINT PlaceBrowser(const RECT& parameters, int popupWidth, int popupHeight, int screenWidth, int screenHeight)
{
    POINT p;
    int width = parameters.right - parameters.left;
    p.x = parameters.left + width + popupWidth > screenWidth ? parameters.left - popupWidth : parameters.left + width;
    p.y = parameters.top - popupHeight / 3 + 40;
    if (p.y < 0)
        p.y = 0;
    if (p.y + popupHeight > screenHeight)
        p.y = screenHeight - popupHeight;
    return p;
}

void ShowBrowserTree(PFormulaBrowserPopup* browser, FormulaNode* current)
{
    PFrameWindow* popup = nullptr;
    if (ToolWindowEntry* row = FindToolWindowEntry(FORMULA_BROWSER_WINDOW))
        popup = *row->definition->slot;
    PControl* control = FindControlIn(popup, FORMULA_BROWSER_TREE_ID);
    if (popup == nullptr || control == nullptr || control->hwnd == nullptr)
        return;
    HWND tree = control->hwnd;
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    InsertAll(static_cast<PTreeView*>(control), browser->tree, nullptr);
    if (current != nullptr && current->data != nullptr) {
        for (FormulaNode* n = current->parent; n != nullptr; n = n->parent)
            TreeView_Expand(tree, (HTREEITEM)n->data, TVE_EXPAND);
        Centre(tree, (HTREEITEM)current->data);
    }
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);

    if (g_ParameterWindow != nullptr && g_ParameterWindow->hwnd != nullptr) {
        RECT parameters, own;
        GetWindowRect(g_ParameterWindow->hwnd, &parameters);
        GetWindowRect(popup->hwnd, &own);
        POINT at = PlaceBrowser(parameters, own.right - own.left, own.bottom - own.top,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        SetWindowPos(popup->hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    popup->Show(true);
    SetFocus(tree);
    if (current != nullptr && current->data != nullptr)
        TreeView_SelectItem(tree, (HTREEITEM)current->data);
}
