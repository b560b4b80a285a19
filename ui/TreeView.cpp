// The tree view widget: its image list, the items of nodes, and its
// subclass procedure. InsertItems goes on after the item it inserted last,
// program-wide; that item is forgotten when it is deleted or the items go
// under another parent, so a new run starts from the first place again.
#include "ui/TreeView.h"

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "formulas/FormulaNode.h"
#include "foundation/List.h"
#include "ui/FrameWindow.h"
#include "ui/KeyCodes.h"
#include "ui/Keyboard.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/controls/ControlProcs.h"

namespace {

// Ties the items of a Win32 tree view to list nodes in both directions: an item's lParam points to
// its node, and the node's data holds the item's handle, null while it has none. Insertion writes
// both, and the later calls find the item through data. InsertItem places one node beside a given
// sibling, while InsertItems appends runs of flagged nodes at a remembered place. TreeViewProc
// sees the messages of the trees created here before the system's procedure and turns keys and
// clicks into activation, renaming, focus moves or the context menu.
WNDPROC g_TreeViewClassProc = NULL;

// Where the next InsertItems inserts: after this item of this tree, under
// this parent.
struct InsertPlace {
    HWND tree = NULL;
    HTREEITEM parent = NULL;
    HTREEITEM after = TVI_FIRST;
} g_InsertPlace;

void ForgetInsertPlace()
{
    // A default place has no tree and the position TVI_FIRST, so the next InsertItems cannot match
    // it and starts a new run.
    g_InsertPlace = InsertPlace();
}

void Label(const ListNode* node, char* label, size_t size)
{
    // A nonzero int2 adds a star: "Spiral" shows as "Spiral*". Callers give a buffer of
    // NODE_NAME_SIZE + 2, which leaves room for the star, and snprintf cuts anything longer.
    snprintf(label, size, "%s%s", node->name, node->int2 ? "*" : "");
}

bool IsFormulaNode(const ListNode* node)
{
    // The test is a range, so it depends on the order of the FNK_ values: a new formula kind has
    // to lie between these two to be drawn as one.
    return node->kind >= FNK_TRANSFORMATION && node->kind <= FNK_FILE;
}

// Appends one picture. A missing one takes its place with a copy of
// picture 0, so that the pictures after it keep their positions.
void AddPicture(HIMAGELIST images, HBITMAP bitmap)
{
    if (bitmap != NULL && ImageList_Add(images, bitmap, NULL) >= 0)
        return;
    // Growing the count makes an entry without defined contents, which the copy then fills. In an
    // empty list there is no picture 0 to copy from.
    const int at = ImageList_GetImageCount(images);
    ImageList_SetImageCount(images, at + 1);
    if (at > 0)
        ImageList_Copy(images, at, images, 0, ILCF_MOVE);
}

void AddBitmap(HIMAGELIST images, int resource)
{
    HBITMAP bitmap = (HBITMAP)LoadImageA(g_Toolkit.instance, MAKEINTRESOURCEA(resource), IMAGE_BITMAP, 16, 16, 0);
    // The image list takes a copy of the pixels, so the bitmap can be deleted right after. A
    // failed load still goes to AddPicture, which fills the position.
    AddPicture(images, bitmap);
    if (bitmap != NULL)
        DeleteObject(bitmap);
}

void AddIcon(HIMAGELIST images, int resource)
{
    HICON icon = (HICON)LoadImageA(g_Toolkit.instance, MAKEINTRESOURCEA(resource), IMAGE_ICON, 16, 16, 0);
    ImageList_AddIcon(images, icon);
    if (icon != NULL)
        DestroyIcon(icon);
}

HIMAGELIST MakeImageList()
{
    // The 17 is only the initial room; the list grows by 10 when it is full.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 17, 10);
    // The order fixes the picture numbers that ItemImages and callers use, so a new picture
    // belongs at the end. The ten bitmaps take 0 to 9, the two icons 10 and 11 and the three
    // copies 12 to 14; the fractal types follow from 15, so type 3 has picture 18.
    for (int resource : {28000, 28001, 28003, 28004, 28009, 28010, 28011, 28012, 28013, 28002})
        AddBitmap(images, resource);
    AddIcon(images, 28200);
    AddIcon(images, 28201);
    for (int copy = 0; copy < 3; copy++)
        AddBitmap(images, 28015);
    // These bitmaps come from InitToolkit, which therefore has to run before a tree is created.
    // They stay the toolkit's and are not deleted here.
    for (HBITMAP bitmap : g_Toolkit.typeBitmaps)
        AddPicture(images, bitmap);
    return images;
}

// True when item is the place InsertItems remembers, or lies above it.
bool HoldsInsertPlace(HWND tree, HTREEITEM item)
{
    // TVI_FIRST is a position and not an item, so there is nothing to walk up from.
    if (g_InsertPlace.tree != tree || g_InsertPlace.after == TVI_FIRST)
        return false;
    // Climbs from the remembered item to the root. Deleting an item also deletes what lies below
    // it, so the remembered place is lost with any of its ancestors too.
    for (HTREEITEM walk = g_InsertPlace.after; walk != NULL;
         walk = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)walk))
        if (walk == item)
            return true;
    return false;
}

}  // namespace

// Wraps a tree window made elsewhere: it gets neither TreeViewProc nor an image list from here,
// and the destructor leaves the window alone.
PTreeView::PTreeView(HWND existing) : images(NULL), contextMenu(NULL), contextSubmenu(0), ownsWindow(false)
{
    hwnd = existing;
    typeId = CT_TREEVIEW;
}

PTreeView::PTreeView(PFrameWindow* ownerWindow, HWND parent, int id, int left, int top, int w, int h,
                     DWORD extraStyle)
    : images(NULL), contextMenu(NULL), contextSubmenu(0), ownsWindow(true)
{
    HWND window = CreateWindowExA(0, WC_TREEVIEWA, NULL,
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                      TVS_LINESATROOT | TVS_SHOWSELALWAYS | extraStyle,
                                  left, top, w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_TREEVIEW, ownerWindow, id, left, top, w, h, parent, true, true);
    if (hwnd == NULL)
        return;
    // Done after Attach, because TreeViewProc looks the object up from the window and only passes
    // messages on when it finds none. The trees share one saved procedure, as they are all of the
    // same window class.
    SubclassWindow(hwnd, TreeViewProc, &g_TreeViewClassProc);
    images = MakeImageList();
    SendMessageA(hwnd, TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)images);
}

PTreeView::~PTreeView()
{
    // The window handle may be given to another window later, and a new tree must not match the
    // old place.
    if (g_InsertPlace.tree == hwnd)
        ForgetInsertPlace();
    if (!ownsWindow) {
        hwnd = NULL;  // another's window
        return;
    }
    ReleaseWindowObject();
    DropChildRecord();
    // A tree view does not destroy its image list, so the list is taken off the window first and
    // then destroyed here.
    if (hwnd != NULL)
        SendMessageA(hwnd, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    if (images != NULL)
        ImageList_Destroy(images);
}

void PTreeView::SetContextMenu(PPopupMenu* menu, int submenu)
{
    contextMenu = menu;
    contextSubmenu = submenu;
}

void PTreeView::ItemImages(const ListNode* node, int type, int variant, int* image, int* selected) const
{
    *image = *selected = 0;
    // For a formula node its own kind decides and the type argument is ignored. An attractor
    // transformation (sort 2) gets picture 0, while an attractor formula shares the special
    // picture with the quaternion ones.
    if (IsFormulaNode(node)) {
        const int sort = node->int1;  // 0 plain, 1 quaternion, 2 attractor formula
        switch (node->kind) {
        case FNK_FOLDER: *image = TI_FOLDER; *selected = TI_FOLDER_SELECTED; return;
        case FNK_FILE: *image = TI_FILE; *selected = TI_FILE_SELECTED; return;
        case FNK_TRANSFORMATION:
            *image = *selected = sort == 1 ? TI_SPECIAL_TRANSFORMATION : sort == 2 ? 0 : TI_TRANSFORMATION;
            return;
        case FNK_FORMULA:
            *image = *selected = sort != 0 ? TI_SPECIAL_FORMULA : TI_FORMULA;
            return;
        default:  // colouring entries and function libraries
            *image = *selected = sort != 0 ? TI_SPECIAL_COLORING : TI_COLORING;
            return;
        }
    }
    // Types without a case here keep picture 0 for both states.
    switch (type) {
    case TREE_FOLDER:
        *image = variant == FOLDER_ANIMATION ? TI_ANIMATION : TI_FOLDER;
        *selected = variant == FOLDER_ANIMATION ? TI_ANIMATION_SELECTED : TI_FOLDER_SELECTED;
        break;
    case TREE_CHILD: *image = *selected = TI_CHILD; break;
    case TREE_THIRD: *image = TI_THIRD; *selected = TI_THIRD_SELECTED; break;
    }
}

HTREEITEM PTreeView::InsertItem(ListNode* node, ListNode* parent, ListNode* previous, int type, int variant,
                                int image)
{
    if (hwnd == NULL || node == NULL)
        return NULL;
    HTREEITEM parentItem = TVI_ROOT;
    if (parent != NULL) {
        // A parent that has no item cannot take children, so nothing is inserted and the node's
        // data stays as it was.
        if (parent->data == NULL)
            return NULL;
        parentItem = (HTREEITEM)parent->data;
    }
    // Steps back to the nearest sibling that has an item. With A, B, C in the list and B not
    // shown, inserting C after B puts it after A; if no earlier sibling is shown, it becomes the
    // first child.
    while (previous != NULL && previous->data == NULL)
        previous = previous->prev;

    char label[ListNode::NODE_NAME_SIZE + 2];
    Label(node, label, sizeof label);
    TVINSERTSTRUCTA insert;
    memset(&insert, 0, sizeof(insert));
    insert.hParent = parentItem;
    insert.hInsertAfter = previous != NULL ? (HTREEITEM)previous->data : TVI_FIRST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = label;
    insert.item.lParam = (LPARAM)node;
    // An image of 0 or more overrides the choice by node and serves both states; a negative one
    // leaves the choice to ItemImages.
    if (image >= 0)
        insert.item.iImage = insert.item.iSelectedImage = image;
    else
        ItemImages(node, type, variant, &insert.item.iImage, &insert.item.iSelectedImage);
    if (node->kind == FNK_FILE) {
        // Its entries load when it is expanded: the button shows before.
        insert.item.mask |= TVIF_CHILDREN;
        insert.item.cChildren = 1;
    }
    HTREEITEM item = (HTREEITEM)SendMessageA(hwnd, TVM_INSERTITEMA, 0, (LPARAM)&insert);
    // A failed insertion stores null, which the other methods read as "not shown".
    node->data = item;
    if (owner != NULL && owner->hwnd != NULL)
        InvalidateRect(owner->hwnd, NULL, TRUE);
    return item;
}

void PTreeView::InsertItems(HTREEITEM parentItem, NodeList* list, int type)
{
    if (hwnd == NULL || list == NULL)
        return;
    // Only TREE_CHILD uses parentItem; the other types go to the top level whatever was passed.
    HTREEITEM parent = type == TREE_CHILD ? parentItem : TVI_ROOT;
    // Two calls in a row for the top level, with A, B and then C, give A, B, C. If a call for the
    // children of A comes between them, the place starts over and C lands above A.
    if (g_InsertPlace.tree != hwnd || g_InsertPlace.parent != parent) {
        ForgetInsertPlace();
        g_InsertPlace.tree = hwnd;
        g_InsertPlace.parent = parent;
    }
    for (ListNode* node = list->GetHead(); node != NULL; node = node->next) {
        // Nodes whose flag is clear get no item, and their data is not touched.
        if (!node->flag)
            continue;
        char label[ListNode::NODE_NAME_SIZE + 2];
        Label(node, label, sizeof label);
        TVINSERTSTRUCTA insert;
        memset(&insert, 0, sizeof(insert));
        insert.hParent = parent;
        insert.hInsertAfter = g_InsertPlace.after;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = label;
        insert.item.lParam = (LPARAM)node;
        // For folders the node's kind is also the variant, which picks the animation pictures.
        ItemImages(node, type, node->kind, &insert.item.iImage, &insert.item.iSelectedImage);
        HTREEITEM item = (HTREEITEM)SendMessageA(hwnd, TVM_INSERTITEMA, 0, (LPARAM)&insert);
        node->data = item;
        // After a failure the place stays at the last good item, so the rest of the list keeps its
        // order.
        if (item != NULL)
            g_InsertPlace.after = item;
    }
    if (type == TREE_FOLDER && owner != NULL && owner->hwnd != NULL)
        InvalidateRect(owner->hwnd, NULL, TRUE);
}

void PTreeView::DeleteItem(ListNode* node)
{
    if (node == NULL || node->data == NULL)
        return;
    if (hwnd != NULL) {
        // Has to come before the deletion, since the check asks the tree for the parents of items
        // that are gone afterwards.
        if (HoldsInsertPlace(hwnd, (HTREEITEM)node->data))
            ForgetInsertPlace();
        SendMessageA(hwnd, TVM_DELETEITEM, 0, (LPARAM)node->data);
    }
    node->data = NULL;
}

void PTreeView::DeleteAll()
{
    if (hwnd == NULL)
        return;
    if (g_InsertPlace.tree == hwnd)
        ForgetInsertPlace();
    // Given TVI_ROOT, the message removes every item of the tree.
    SendMessageA(hwnd, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT);
}

void PTreeView::UpdateItem(ListNode* node)
{
    if (hwnd == NULL || node == NULL || node->data == NULL)
        return;
    char label[ListNode::NODE_NAME_SIZE + 2];
    Label(node, label, sizeof label);
    TVITEMA item;
    memset(&item, 0, sizeof(item));
    // Only the text is sent, so the item keeps its pictures and its link to the node. Needed after
    // a change of name or int2, because the tree holds its own copy of the label.
    item.mask = TVIF_TEXT;
    item.hItem = (HTREEITEM)node->data;
    item.pszText = label;
    SendMessageA(hwnd, TVM_SETITEMA, 0, (LPARAM)&item);
}

void PTreeView::Expand(ListNode* node)
{
    // Toggles: a second call for the same node folds it up again.
    if (hwnd != NULL && node != NULL && node->data != NULL)
        SendMessageA(hwnd, TVM_EXPAND, TVE_TOGGLE, (LPARAM)node->data);
}

void PTreeView::SelectItem(ListNode* node)
{
    // A node without an item sends a null handle, which leaves the tree with no selection.
    if (hwnd != NULL && node != NULL)
        SendMessageA(hwnd, TVM_SELECTITEM, TVGN_CARET, (LPARAM)node->data);
}

// Goes by the window alone and needs no PTreeView. The node comes from the lParam that insertion
// stored; null means no tree, no selection or a failed query.
ListNode* SelectedTreeViewNode(HWND tree)
{
    HTREEITEM item = tree != NULL ? TreeView_GetSelection(tree) : NULL;
    if (item == NULL)
        return NULL;
    TVITEMA query = {};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    if (!SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)&query))
        return NULL;
    return reinterpret_cast<ListNode*>(query.lParam);
}

void PTreeView::MarkAllItems(MarkChange change)
{
    if (hwnd == NULL)
        return;
    // Depth first through the items, expanded or not.
    HTREEITEM item = (HTREEITEM)SendMessageA(hwnd, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    while (item != NULL) {
        // Sets the state bit item by item instead of moving the selection, as a tree view's own
        // selection is a single item and here many can be marked together.
        const UINT state = (UINT)SendMessageA(hwnd, TVM_GETITEMSTATE, (WPARAM)item, TVIS_SELECTED);
        TVITEMA tv = {};
        tv.mask = TVIF_STATE;
        tv.hItem = item;
        tv.stateMask = TVIS_SELECTED;
        // MARK_INVERT sets the bit only where it was clear; any change other than these two clears
        // it everywhere.
        tv.state = change == MARK_ALL || (change == MARK_INVERT && (state & TVIS_SELECTED) == 0) ? TVIS_SELECTED : 0;
        SendMessageA(hwnd, TVM_SETITEMA, 0, (LPARAM)&tv);
        HTREEITEM next = (HTREEITEM)SendMessageA(hwnd, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item);
        // Without a child, the walk climbs until some level has a next sibling. If A holds B and C
        // and is followed by D, then C has neither child nor sibling, A's sibling D comes next,
        // and after D the climb runs out and ends the loop.
        for (HTREEITEM up = item; next == NULL && up != NULL;
             up = (HTREEITEM)SendMessageA(hwnd, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)up))
            next = (HTREEITEM)SendMessageA(hwnd, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)up);
        item = next;
    }
    InvalidateRect(hwnd, NULL, TRUE);
}

LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PTreeView* tree = static_cast<PTreeView*>(ControlOfWindow(hwnd));
    if (tree == NULL)
        return PassOn(g_TreeViewClassProc, hwnd, message, wParam, lParam);
    ShowHintOnMove(hwnd, message);
    switch (message) {
    case WM_KEYDOWN:
        if (KeyCodeOf(wParam) == KEY_RETURN) {
            // The activation may close the tree's window (the formula
            // browser does): nothing touches the tree afterwards.
            g_UiHandlers.ItemActivated(tree->controlId);
            return 0;
        }
        if (KeyCodeOf(wParam) == KEY_F2) {
            // The current fractal's item, else the selected one.
            Fractal* fractal = CurrentFractal();
            HTREEITEM item = fractal != NULL ? (HTREEITEM)fractal->data : NULL;
            if (item == NULL)
                item = (HTREEITEM)SendMessageA(hwnd, TVM_GETNEXTITEM, TVGN_CARET, 0);
            if (item != NULL)
                SendMessageA(hwnd, TVM_EDITLABELA, 0, (LPARAM)item);
            return 0;
        }
        // A true result means the key was used up, so the tree view must not act on it as well.
        if (UseControlKey(tree, message, wParam))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (UseControlKey(tree, message, wParam))
            return 0;
        break;
    case WM_CHAR:
        // Tab goes to the focus handling and stops here; other characters, Escape included, still
        // reach the tree view after the call below.
        if (wParam == VK_TAB) {
            HandleFocusKeys(tree->owner, hwnd, message, wParam, true);
            return 0;
        }
        EscapeToOwnerWindow(tree, message, wParam);
        break;
    // Not passed on, so a double click activates the item without the tree view's usual unfolding
    // of it.
    case WM_LBUTTONDBLCLK:
        g_UiHandlers.ItemActivated(tree->controlId);
        return 0;
    case WM_RBUTTONDOWN:
        if (tree->contextMenu != NULL) {
            POINT at;
            GetCursorPos(&at);
            // Opens 5 pixels left of and above the pointer: a click at 300, 200 puts the menu at
            // 295, 195. Without a menu the press goes to the tree view.
            tree->contextMenu->Track(tree->contextSubmenu, at.x - 5, at.y - 5);
            return 0;
        }
        break;
    }
    return PassOn(g_TreeViewClassProc, hwnd, message, wParam, lParam);
}
