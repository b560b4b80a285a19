// The tree view widget over the common control "SysTreeView32": its items
// stand for list nodes of the program's collections (fractal folders with
// their fractals and layers, the formula library's folders, files and
// entries). Each item carries its node as lParam and the node keeps the
// item handle in its data pointer, so owners update, expand, select and
// delete items by node. The image follows the node's kind; a node marked
// modified (int2) shows a "*" after its name. Enter and a double click
// activate the item, F2 edits the current fractal's label, a right click
// opens the context menu.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "foundation/Services.h"
#include "ui/Control.h"

class ListNode;
class NodeList;
class PPopupMenu;

// Positions of the images in the tree views' image list, in the order they
// are added (resource ids in the comments).
enum TreeImage {
    TI_FOLDER_SELECTED,     // 28000
    TI_FOLDER,              // 28001
    TI_ANIMATION_SELECTED,  // 28003
    TI_ANIMATION,           // 28004
    TI_FILE_SELECTED,       // 28009
    TI_FILE,                // 28010
    TI_TRANSFORMATION,      // 28011
    TI_FORMULA,             // 28012
    TI_COLORING,            // 28013, also the function libraries
    TI_CHILD,               // 28002
    TI_THIRD_SELECTED,      // icon 28200
    TI_THIRD,               // icon 28201
    TI_SPECIAL_TRANSFORMATION,  // 28015: quaternion and attractor formulas
    TI_SPECIAL_FORMULA,         // 28015
    TI_SPECIAL_COLORING,        // 28015
    TI_FIRST_TYPE,          // the per-type pictures of fractal items follow
};

// Item types of InsertItem and InsertItems.
enum { TREE_TOP = 0, TREE_FOLDER = 1, TREE_CHILD = 2, TREE_THIRD = 3 };

class PTreeView : public PControl, public TreeItemView {
public:
    // A view over an existing tree-view window (null: none), which it
    // neither owns nor destroys.
    explicit PTreeView(HWND existing = NULL);
    // The widget: a tree view made in parent with its image list.
    PTreeView(PFrameWindow* owner, HWND parent, int controlId, int x, int y, int w, int h, DWORD extraStyle);
    virtual ~PTreeView();

    void SetContextMenu(PPopupMenu* menu, int submenu);
    // Inserts an item for node under parent's item (null parent: the top
    // level), after the item of previous (or of the nearest node before it
    // that has one; none: first). type: TREE_FOLDER, TREE_CHILD or
    // TREE_THIRD; variant: the folder kind, or the node's own kind; image:
    // the image for both states, or negative for the images of the node's
    // kind and the type. A formula file gets an expand button. The label is
    // the node's name, "*" after it when modified. Stores the item in
    // node->data and returns it; null (nothing inserted) without a window
    // or when parent has no item.
    HTREEITEM InsertItem(ListNode* node, ListNode* parent, ListNode* previous, int type, int variant,
                         int image) override;
    // Items for the nodes of list whose flag byte is set, in order, with
    // their own kinds and without expand buttons, under parentItem (type
    // TREE_CHILD) or at the top level, each after the item the previous
    // InsertItems made (the first after TVI_FIRST).
    void InsertItems(HTREEITEM parentItem, NodeList* list, int type);
    void DeleteItem(ListNode* node) override;
    void UpdateItem(ListNode* node) override;
    void Expand(ListNode* node);
    // Every item goes; the nodes keep their handles until inserted again.
    void DeleteAll();
    void SelectItem(ListNode* node);
    // Marks items beside the caret (the tree's own selection stays one
    // item): every item, none, or each the other way; then repaints.
    enum MarkChange { MARK_ALL, MARK_NONE, MARK_INVERT };
    void MarkAllItems(MarkChange change);
    HWND TreeWindow() const override { return hwnd; }

    // The image and selected image of an item (see InsertItem).
    void ItemImages(const ListNode* node, int type, int variant, int* image, int* selected) const;

    HIMAGELIST images;
    PPopupMenu* contextMenu;
    int contextSubmenu;
    bool ownsWindow;
};

// The node of the item selected in a tree-view window (items carry their
// nodes); null without a window or a selection.
ListNode* SelectedTreeViewNode(HWND tree);

LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
