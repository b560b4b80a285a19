// The tool windows' glue to one another and to the 3D views: which light the
// camera controls move and what shows their result, the height curve's
// value line and the Comments page's edits.
#include "app/HandlerBindings.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "app/CurveEvents.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/DocumentHooks.h"
#include "document/FractalThreads.h"
#include "document/Selection.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/ZoomWindow.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/TreeView.h"
#include "view3d/CameraControls.h"

namespace {

// The document keeps the Fractal Tree in step through its listing hooks:
// an item per new folder or fractal, renames, deletions, the selection.
void BindFractalTreeListings()
{
    // Each hook in this group looks the tree up again when it is called, so binding needs no tree
    // yet, and a call made while there is none does nothing.
    g_Listings.treeExists = [] { return FractalTreeView() != nullptr; };
    g_Listings.treeInsert = [](ListNode* node, ListNode* parent, ListNode* after, int level, int kind, int image) {
        PTreeView* tree = FractalTreeView();
        if (tree == nullptr)
            return;
        // A negative image asks for the picture of the fractal's type. The cast is unchecked, so a
        // node inserted at TREE_CHILD or deeper with a negative image must be a Fractal; at
        // shallower levels the negative value is passed on as it is.
        if (image < 0 && level >= TREE_CHILD)
            image = FractalTypeImage(static_cast<Fractal*>(node));
        tree->InsertItem(node, parent, after, level, kind, image);
    };
    g_Listings.treeUpdate = [](ListNode* node) {
        // The node's data holds its tree item handle (treeSetTypeImage casts it to HTREEITEM), so
        // a node with null data has no item to update and is skipped.
        if (PTreeView* tree = FractalTreeView())
            if (node != nullptr && node->data != nullptr)
                tree->UpdateItem(node);
    };
    g_Listings.treeDelete = [](ListNode* node) {
        if (PTreeView* tree = FractalTreeView())
            if (node != nullptr && node->data != nullptr)
                tree->DeleteItem(node);
    };
    g_Listings.treeSelect = [](ListNode* node) {
        if (PTreeView* tree = FractalTreeView())
            if (node != nullptr && node->data != nullptr)
                tree->SelectItem(node);
    };
    g_Listings.treeSetTypeImage = [](ListNode* node, int type) {
        PTreeView* tree = FractalTreeView();
        // The range test must come before the bitmap lookup, which type indexes. A type without a
        // bitmap leaves the item's present picture alone.
        if (tree == nullptr || node == nullptr || node->data == nullptr || type < 0 || type >= TYPE_PICTURE_COUNT ||
            g_Toolkit.typeBitmaps[type] == NULL)
            return;
        TVITEMA item = {};
        // Both images are set because a tree view draws the selected item with iSelectedImage;
        // with only one, the picture would change on selection. Fields outside the mask, such as
        // the text, stay as they are.
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = (HTREEITEM)node->data;
        item.iImage = item.iSelectedImage = TI_FIRST_TYPE + type;
        SendMessageA(tree->hwnd, TVM_SETITEMA, 0, (LPARAM)&item);
    };
}

// The document's comment hooks: a new expansion or credit shows at once.
void BindCommentWindow()
{
    g_CommentExpanded = [](Fractal* fractal) {
        Fractal* current = CurrentFractal();
        // The current fractal may be a layer, so its base is what gets compared with the fractal
        // whose comment changed.
        if (current != nullptr && GetBaseFractal(current) == fractal && g_CommentTab == 0)
            ShowCommentText(fractal);
    };
    g_ZoomDisplay.refreshCommentWindow = [](Fractal* fractal) {
        Fractal* current = CurrentFractal();
        if (current != nullptr && GetBaseFractal(current) == fractal)
            RefreshCommentWindow(current);
    };
}

void RefreshAfterCameraMove(Fractal* fractal, int target)
{
    switch (target) {
    case CC_QUATERNION_VIEW:
        RefreshQuaternionViewTab(fractal);
        break;
    case CC_ATTRACTOR_VIEW:
        RefreshAttractorViewTab(fractal, true);
        break;
    case CC_OPENGL_VIEW:
        UpdateToolWindow(WID_DIMS);
        break;
    case CC_ATTRACTOR_LIGHT:
    case CC_QUATERNION_LIGHT:
        // The page is found by the fractal's type, not by the target, so both lights share this
        // path; a type without a page refreshes nothing.
        if (ParameterPage* page = PageOfType(fractal->header->Type))
            page->Refresh(fractal);
        break;
    case CC_WIDGET_RADIUS: {
        PFrameWindow* window = fractal->task != nullptr ? fractal->task->window : nullptr;
        // This only queues a repaint, without erasing the background first. The angles below are
        // refreshed even when there is no window.
        if (window != nullptr && window->hwnd != nullptr)
            InvalidateRect(window->hwnd, nullptr, FALSE);
        RefreshZoomAngles(fractal);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void BindToolWindowGlue()
{
    BindFractalTreeListings();
    BindCommentWindow();
    g_CameraControlHooks.selectedLight = [](int target) {
        // Every target other than CC_ATTRACTOR_LIGHT gets the quaternion's selected light.
        return target == CC_ATTRACTOR_LIGHT ? g_AttractorSelectedLight : g_QuaternionSelectedLight;
    };
    g_CameraControlHooks.refresh = &RefreshAfterCameraMove;
}
