// The tree drag: its state (one drag at a time), the drag image (on the
// desktop for the two trees whose items travel to other windows, on the
// tree itself for the rest), the drop targets and cursors, and the drop.
#include "ui/widgets/TreeDrag.h"

#include <string.h>

#include "foundation/List.h"
#include "ui/Control.h"
#include "ui/TreeView.h"
#include "ui/UiHandlers.h"

namespace {

// The Fractal Tree, the Fractal Formulas window's formula tree and the
// Layer Properties window's layer list.
enum { FRACTAL_TREE_ID = 871, FORMULA_TREE_ID = 1801, LAYER_LIST_ID = 1152 };

struct TreeDragState {
    bool active = false;
    PTreeView* tree = NULL;
    HWND treeWindow = NULL;   // the tree view
    HWND captured = NULL;     // its parent, which has the capture
    HWND imageWindow = NULL;  // the window the image is drawn on, null: the desktop
    HIMAGELIST image = NULL;
    HTREEITEM item = NULL;    // the dragged item
    ListNode* dragged = NULL; // its node
    ListNode* target = NULL;  // the node under the pointer that takes the drop
    int code = 0;             // -1: over the layer list
};
TreeDragState g_Drag;

ListNode* NodeOfItem(HWND tree, HTREEITEM item)
{
    TVITEMA data = {};
    data.mask = TVIF_HANDLE | TVIF_PARAM;
    data.hItem = item;
    if (item == NULL || !SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)&data))
        return NULL;
    return reinterpret_cast<ListNode*>(data.lParam);
}

bool IsLayerList(HWND window)
{
    PTypedObject* object = window != NULL ? WindowObject(window) : NULL;
    return object != NULL && object->typeId == CT_LISTBOX &&
           static_cast<PControl*>(object)->controlId == LAYER_LIST_ID;
}

// The drop target under screen and the cursor that says whether a drop
// is taken there.
void FindFractalTreeTarget(POINT screen)
{
    TVHITTESTINFO hit = {};
    hit.pt = screen;
    ScreenToClient(g_Drag.treeWindow, &hit.pt);
    HTREEITEM item = (HTREEITEM)SendMessageA(g_Drag.treeWindow, TVM_HITTEST, 0, (LPARAM)&hit);
    ListNode* node = NodeOfItem(g_Drag.treeWindow, item);
    const bool taken =
        node != NULL && g_UiHandlers.CanDropOnTree(FRACTAL_TREE_ID, g_Drag.dragged, node) != NULL;
    g_Drag.target = taken ? node : NULL;
    g_Drag.code = 0;
    SendMessageA(g_Drag.treeWindow, TVM_SELECTITEM, TVGN_DROPHILITE, (LPARAM)(taken ? item : NULL));
    RECT window;
    GetWindowRect(g_Drag.captured, &window);
    bool drop = PtInRect(&window, screen) != FALSE;
    if (!drop && IsLayerList(WindowFromPoint(screen))) {
        g_Drag.target = NULL;
        g_Drag.code = -1;
        drop = true;
    }
    SetCursor(LoadCursorA(NULL, drop ? IDC_ARROW : IDC_NO));
}

// A formula dragged from the formula tree drops onto the parameter window.
void ShowFormulaTreeCursor(POINT screen)
{
    g_Drag.target = NULL;
    g_Drag.code = 0;
    HWND window = g_UiHandlers.TreeDropWindow(FORMULA_TREE_ID);
    RECT rect;
    const bool drop = window != NULL && GetWindowRect(window, &rect) && PtInRect(&rect, screen);
    SetCursor(LoadCursorA(NULL, drop ? IDC_ARROW : IDC_NO));
}

// The tree view's own drag image (the item's picture and label); where it
// comes without a picture (Wine's does), the item's picture alone.
HIMAGELIST DragImageOf(HWND tree, HTREEITEM item)
{
    HIMAGELIST image = (HIMAGELIST)SendMessageA(tree, TVM_CREATEDRAGIMAGE, 0, (LPARAM)item);
    if (image != NULL && ImageList_GetImageCount(image) > 0)
        return image;
    if (image != NULL)
        ImageList_Destroy(image);
    TVITEMA data = {};
    data.mask = TVIF_HANDLE | TVIF_IMAGE;
    data.hItem = item;
    HIMAGELIST pictures = (HIMAGELIST)SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0);
    if (pictures == NULL || !SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)&data) || data.iImage < 0)
        return NULL;
    return ImageList_Merge(pictures, data.iImage, pictures, data.iImage, 0, 0);
}

// The drag image's place for a screen point: the window it is drawn on
// counts from its outer top-left corner.
POINT ImagePoint(POINT screen)
{
    RECT rect;
    if (g_Drag.imageWindow != NULL && GetWindowRect(g_Drag.imageWindow, &rect)) {
        screen.x -= rect.left;
        screen.y -= rect.top;
    }
    return screen;
}

// Ends the drag: the image goes, the capture is released, the highlight
// cleared and the dragged item selected again.
TreeDragState Finish()
{
    TreeDragState drag = g_Drag;
    g_Drag = TreeDragState();
    ImageList_EndDrag();
    ImageList_DragLeave(drag.imageWindow);
    if (GetCapture() == drag.captured)
        ReleaseCapture();
    if (IsWindow(drag.treeWindow)) {
        SendMessageA(drag.treeWindow, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
        SendMessageA(drag.treeWindow, TVM_SELECTITEM, TVGN_CARET, (LPARAM)drag.item);
    }
    if (drag.image != NULL)
        ImageList_Destroy(drag.image);
    return drag;
}

}  // namespace

void TreeDragBegin(PTreeView* tree, const NMTREEVIEWA* info)
{
    if (g_Drag.active || tree == NULL || tree->hwnd == NULL || info->itemNew.hItem == NULL)
        return;
    HWND window = tree->hwnd;
    g_Drag.tree = tree;
    g_Drag.treeWindow = window;
    g_Drag.captured = GetParent(window);
    g_Drag.item = info->itemNew.hItem;
    g_Drag.dragged = reinterpret_cast<ListNode*>(info->itemNew.lParam);
    g_Drag.image = DragImageOf(window, info->itemNew.hItem);
    // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
    RECT rect = {};
    memcpy(&rect, &info->itemNew.hItem, sizeof(HTREEITEM));
    if (!SendMessageA(window, TVM_GETITEMRECT, TRUE, (LPARAM)&rect))
        SetRectEmpty(&rect);
    ImageList_DragShowNolock(TRUE);
    if (g_Drag.image != NULL)
        ImageList_BeginDrag(g_Drag.image, 0, info->ptDrag.x - rect.left, info->ptDrag.y - rect.top);
    // Items of the Fractal Tree and of the formula tree are dragged onto
    // other windows: their image goes over the desktop. Other trees keep
    // it on themselves.
    const int id = tree->controlId;
    if (id != FRACTAL_TREE_ID && id != FORMULA_TREE_ID)
        g_Drag.imageWindow = window;
    POINT screen = info->ptDrag;
    ClientToScreen(window, &screen);
    const POINT at = ImagePoint(screen);
    ImageList_DragEnter(g_Drag.imageWindow, at.x, at.y);
    g_Drag.active = true;
    SetCapture(g_Drag.captured);
}

bool TreeDragActive()
{
    return g_Drag.active;
}

void TreeDragMove(HWND window, int x, int y)
{
    if (!g_Drag.active)
        return;
    POINT screen = {x, y};
    ClientToScreen(window, &screen);
    ImageList_DragShowNolock(FALSE);
    if (g_Drag.tree->controlId == FRACTAL_TREE_ID)
        FindFractalTreeTarget(screen);
    else if (g_Drag.tree->controlId == FORMULA_TREE_ID)
        ShowFormulaTreeCursor(screen);
    ImageList_DragShowNolock(TRUE);
    const POINT at = ImagePoint(screen);
    ImageList_DragMove(at.x, at.y);
}

void TreeDragEnd()
{
    if (!g_Drag.active)
        return;
    const TreeDragState drag = Finish();
    g_UiHandlers.TreeItemDropped(drag.tree->controlId, drag.target, drag.code == -1, drag.dragged);
}

bool RouteTreeDragMouse(HWND window, UINT message, LPARAM lParam)
{
    if (!g_Drag.active || (message != WM_MOUSEMOVE && message != WM_LBUTTONUP))
        return false;
    if (message == WM_MOUSEMOVE)
        TreeDragMove(window, (short)LOWORD(lParam), (short)HIWORD(lParam));
    else
        TreeDragEnd();
    return true;
}

void TreeDragCaptureLost(HWND newOwner)
{
    if (g_Drag.active && newOwner != g_Drag.captured)
        Finish();
}
