// The tree view widget: labels with the modified mark, the images by node
// kind and item type, the expand button of formula files, InsertItems'
// flags and the place it remembers (forgotten when its item is deleted or
// the parent changes), the handles that DeleteItem and DeleteAll leave, and
// the marks of select all, none and invert; the drag's image and cursors.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string.h>

#include <string>

#include "formulas/FormulaNode.h"
#include "foundation/List.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/TreeView.h"
#include "ui/widgets/TreeDrag.h"

namespace {

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        window = new PFrameWindow("trees", 4245, WT_TOOL, false, false, 0, 0, 300, 300, false, false);
        tree = new PTreeView(window, window->hwnd, 871, 0, 0, 280, 280, 0);
    }
    void TearDown() override
    {
        delete tree;
        delete window;
    }
    std::string Label(const ListNode* node) const
    {
        char text[100] = "";
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = (HTREEITEM)node->data;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tree->hwnd, TVM_GETITEMA, 0, (LPARAM)&item);
        return text;
    }
    TVITEMA Item(const ListNode* node) const
    {
        TVITEMA item = {};
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        item.hItem = (HTREEITEM)node->data;
        SendMessageA(tree->hwnd, TVM_GETITEMA, 0, (LPARAM)&item);
        return item;
    }
    // The labels of the children of parent (TVI_ROOT: the top level).
    std::string Children(HTREEITEM parent) const
    {
        std::string out;
        HTREEITEM item = (HTREEITEM)SendMessageA(tree->hwnd, TVM_GETNEXTITEM,
                                                 parent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD, (LPARAM)parent);
        for (; item != NULL; item = (HTREEITEM)SendMessageA(tree->hwnd, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item)) {
            TVITEMA tv = {};
            char text[100] = "";
            tv.mask = TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = text;
            tv.cchTextMax = sizeof text;
            SendMessageA(tree->hwnd, TVM_GETITEMA, 0, (LPARAM)&tv);
            out += std::string(out.empty() ? "" : ",") + text;
        }
        return out;
    }

    PFrameWindow* window = nullptr;
    PTreeView* tree = nullptr;
};

TEST_F(TreeViewTest, ModifiedNodesShowAStar)
{
    ListNode node;
    node.SetName("Fractals");
    node.int2 = 1;
    tree->InsertItem(&node, NULL, NULL, TREE_FOLDER, 0, -1);
    EXPECT_EQ("Fractals*", Label(&node));
    node.int2 = 0;  // saved
    tree->UpdateItem(&node);
    EXPECT_EQ("Fractals", Label(&node));
    tree->DeleteItem(&node);
    EXPECT_EQ(nullptr, node.data);
    tree->UpdateItem(&node);  // no item: nothing
}

// Formula nodes take their images from their kind and the sort of their
// formula; other nodes from the item type; a given image serves both.
TEST_F(TreeViewTest, ImagesByKindAndType)
{
    const struct {
        int kind, sort, type, variant, image;
        int expectImage, expectSelected;
    } kCases[] = {
        {FNK_FOLDER, 0, TREE_CHILD, 0, -1, TI_FOLDER, TI_FOLDER_SELECTED},
        {FNK_FILE, 0, TREE_CHILD, 0, -1, TI_FILE, TI_FILE_SELECTED},
        {FNK_TRANSFORMATION, 0, TREE_CHILD, 0, -1, TI_TRANSFORMATION, TI_TRANSFORMATION},
        {FNK_FORMULA, 0, TREE_CHILD, 0, -1, TI_FORMULA, TI_FORMULA},
        {FNK_LIBRARY, 0, TREE_CHILD, 0, -1, TI_COLORING, TI_COLORING},
        {FNK_TRANSFORMATION, 1, TREE_CHILD, 0, -1, TI_SPECIAL_TRANSFORMATION, TI_SPECIAL_TRANSFORMATION},
        {FNK_COLORING, 2, TREE_CHILD, 0, -1, TI_SPECIAL_COLORING, TI_SPECIAL_COLORING},
        {FNK_TRANSFORMATION, 2, TREE_CHILD, 0, -1, 0, 0},  // no picture of its own
        {0, 0, TREE_FOLDER, 0, -1, TI_FOLDER, TI_FOLDER_SELECTED},
        {0, 0, TREE_FOLDER, 1, -1, TI_ANIMATION, TI_ANIMATION_SELECTED},
        {0, 0, TREE_CHILD, 0, -1, TI_CHILD, TI_CHILD},
        {NODE_KIND_LAYER, 0, TREE_THIRD, 0, -1, TI_THIRD, TI_THIRD_SELECTED},
        {0, 0, TREE_CHILD, 0, TI_FIRST_TYPE + 4, TI_FIRST_TYPE + 4, TI_FIRST_TYPE + 4},
    };
    for (const auto& c : kCases) {
        ListNode node;
        node.SetName("n");
        node.kind = c.kind;
        node.int1 = c.sort;
        ASSERT_NE(nullptr, tree->InsertItem(&node, NULL, NULL, c.type, c.variant, c.image));
        const TVITEMA item = Item(&node);
        EXPECT_EQ(c.expectImage, item.iImage) << "kind " << c.kind << " sort " << c.sort << " type " << c.type;
        EXPECT_EQ(c.expectSelected, item.iSelectedImage) << "kind " << c.kind << " type " << c.type;
        tree->DeleteItem(&node);
    }
}

// The colour at (8, 8) of picture index of an image list, drawn.
COLORREF PictureColour(HIMAGELIST images, int index)
{
    HDC screen = GetDC(NULL);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(NULL, screen);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, canvas);
    const COLORREF colour = ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL) ? GetPixel(dc, 8, 8) : CLR_INVALID;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(canvas);
    return colour;
}

// Every fractal type has its place after the fixed pictures: a type
// without a bitmap shows picture 0 there, and the types after it keep
// their places.
TEST_F(TreeViewTest, TypePicturesKeepTheirPlaces)
{
    HDC screen = GetDC(NULL);
    HBITMAP red = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(NULL, screen);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, red);
    RECT all = {0, 0, 16, 16};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The toolkit's own pictures of types 3, 4 and 29 are set aside while
    // the tree is made: 3 and 29 have none, 4 the red one.
    HBITMAP kept[3] = {g_Toolkit.typeBitmaps[3], g_Toolkit.typeBitmaps[4], g_Toolkit.typeBitmaps[29]};
    g_Toolkit.typeBitmaps[3] = g_Toolkit.typeBitmaps[29] = NULL;
    g_Toolkit.typeBitmaps[4] = red;
    PTreeView typed(window, window->hwnd, 872, 0, 0, 100, 100, 0);
    g_Toolkit.typeBitmaps[3] = kept[0];
    g_Toolkit.typeBitmaps[4] = kept[1];
    g_Toolkit.typeBitmaps[29] = kept[2];
    DeleteObject(red);

    EXPECT_EQ(TI_FIRST_TYPE + 30, ImageList_GetImageCount(typed.images));
    EXPECT_EQ(RGB(255, 0, 0), PictureColour(typed.images, TI_FIRST_TYPE + 4));
    EXPECT_EQ(PictureColour(typed.images, 0), PictureColour(typed.images, TI_FIRST_TYPE + 3));
    EXPECT_EQ(PictureColour(typed.images, 0), PictureColour(typed.images, TI_FIRST_TYPE + 29));
}

// A formula file shows its expand button before its entries are loaded
// when InsertItem makes it, not when InsertItems does; InsertItems skips
// nodes with a cleared flag byte.
TEST_F(TreeViewTest, ExpandButtonsAndFlags)
{
    ListNode file;
    file.SetName("a.sfm");
    file.kind = FNK_FILE;
    tree->InsertItem(&file, NULL, NULL, TREE_CHILD, FNK_FILE, -1);
    EXPECT_EQ(1, Item(&file).cChildren);
    tree->DeleteItem(&file);

    NodeList files;
    ListNode shown, hidden;
    shown.SetName("b.sfm");
    shown.kind = FNK_FILE;
    hidden.SetName("hidden");
    hidden.flag = 0;
    files.Append(&shown);
    files.Append(&hidden);
    tree->InsertItems(TVI_ROOT, &files, TREE_FOLDER);
    EXPECT_EQ(0, Item(&shown).cChildren);
    EXPECT_EQ(nullptr, hidden.data);
    EXPECT_EQ("b.sfm", Children(TVI_ROOT));
    files.Clear(false);
}

// InsertItems goes on after the last item it inserted; once that item is
// deleted, or the items go under another parent, it starts first again
// (inserting after a deleted item gave the control a dead handle).
TEST_F(TreeViewTest, InsertItemsForgetsAGonePlace)
{
    ListNode folder, a, b, c, d;
    folder.SetName("folder");
    a.SetName("a");
    b.SetName("b");
    c.SetName("c");
    d.SetName("d");
    tree->InsertItem(&folder, NULL, NULL, TREE_FOLDER, 0, -1);
    HTREEITEM parent = (HTREEITEM)folder.data;
    NodeList first, second, third;
    first.Append(&a);
    second.Append(&b);
    tree->InsertItems(parent, &first, TREE_CHILD);
    tree->InsertItems(parent, &second, TREE_CHILD);
    EXPECT_EQ("a,b", Children(parent)) << "after the remembered item";

    NodeList none;
    ListNode off;
    off.flag = 0;
    none.Append(&off);
    tree->InsertItems(parent, &none, TREE_CHILD);
    third.Append(&c);
    tree->InsertItems(parent, &third, TREE_CHILD);
    EXPECT_EQ("a,b,c", Children(parent)) << "an empty run keeps the place";

    tree->DeleteItem(&c);
    third.Clear(false);
    third.Append(&d);
    tree->InsertItems(parent, &third, TREE_CHILD);
    EXPECT_EQ("d,a,b", Children(parent)) << "the deleted place is forgotten";

    NodeList top;
    ListNode e;
    e.SetName("e");
    top.Append(&e);
    tree->InsertItems(NULL, &top, TREE_FOLDER);
    EXPECT_EQ("e,folder", Children(TVI_ROOT)) << "another parent starts first";

    tree->DeleteAll();
    EXPECT_NE(nullptr, a.data) << "the nodes keep their old handles";
    for (NodeList* list : {&first, &second, &third, &none, &top})
        list->Clear(false);
}

// Select all, none and invert mark every item, collapsed children
// included, and leave the others as they were.
TEST_F(TreeViewTest, MarkAllItemsReachesEveryItem)
{
    ListNode folder, a, b, next;
    folder.SetName("folder");
    a.SetName("a");
    b.SetName("b");
    next.SetName("next");
    tree->InsertItem(&folder, NULL, NULL, TREE_FOLDER, 0, -1);
    tree->InsertItem(&a, &folder, NULL, TREE_CHILD, 0, -1);
    tree->InsertItem(&b, &a, NULL, TREE_THIRD, 0, -1);
    tree->InsertItem(&next, NULL, &folder, TREE_FOLDER, 0, -1);
    auto marks = [&] {
        std::string out;
        for (ListNode* n : {&folder, &a, &b, &next})
            out += SendMessageA(tree->hwnd, TVM_GETITEMSTATE, (WPARAM)n->data, TVIS_SELECTED) & TVIS_SELECTED ? '1'
                                                                                                           : '0';
        return out;
    };
    tree->MarkAllItems(PTreeView::MARK_ALL);
    EXPECT_EQ("1111", marks());
    tree->MarkAllItems(PTreeView::MARK_NONE);
    EXPECT_EQ("0000", marks());
    TVITEMA one = {};
    one.mask = TVIF_STATE;
    one.hItem = (HTREEITEM)a.data;
    one.stateMask = one.state = TVIS_SELECTED;
    SendMessageA(tree->hwnd, TVM_SETITEMA, 0, (LPARAM)&one);
    tree->MarkAllItems(PTreeView::MARK_INVERT);
    EXPECT_EQ("1011", marks());
    tree->DeleteAll();
}

// A formula dragged from the Fractal Formulas' tree (1801) drops onto the
// parameter window: the drop cursor over it, the no-drop cursor elsewhere
// and while it is closed. That tree's drag image and the Fractal Tree's go
// over the desktop (screen points); any other tree draws it on itself
// (points from its window's corner).
HWND g_DropWindow = NULL;

TEST_F(TreeViewTest, DragImagesAndTheFormulaTreesCursors)
{
    HandlerRecorder recorder;
    g_UiHandlers.TreeDropWindow = [](int id) { return id == 1801 ? g_DropWindow : (HWND)NULL; };
    g_UiHandlers.TreeItemDropped = [](int, ListNode*, bool, ListNode*) {};
    SetWindowPos(window->hwnd, NULL, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PFrameWindow parameters("parameters", 4246, WT_TOOL, false, false, 600, 150, 200, 200, false, false);
    const HCURSOR drop = LoadCursorA(NULL, IDC_ARROW), noDrop = LoadCursorA(NULL, IDC_NO);
    // The pointer over the parameter window and beside it, in the client
    // points of the window the drag reports them from.
    RECT target;
    GetWindowRect(parameters.hwnd, &target);
    POINT over = {(target.left + target.right) / 2, (target.top + target.bottom) / 2};
    POINT beside = {target.left - 20, over.y};
    ScreenToClient(window->hwnd, &over);
    ScreenToClient(window->hwnd, &beside);

    const struct {
        int id;
        bool desktop;
    } cases[] = {{871, true}, {1801, true}, {905, false}};
    for (const auto& c : cases) {
        PTreeView other(window, window->hwnd, c.id, 0, 0, 280, 280, 0);
        ListNode node;
        node.SetName("Dragged");
        other.InsertItem(&node, NULL, NULL, TREE_FOLDER, 0, -1);
        RECT item = {};
        const HTREEITEM handle = (HTREEITEM)node.data;
        memcpy(&item, &handle, sizeof handle);  // the item the rectangle is asked of
        ASSERT_TRUE(SendMessageA(other.hwnd, TVM_GETITEMRECT, TRUE, (LPARAM)&item)) << c.id;
        NMTREEVIEWA info = {};
        info.itemNew.hItem = handle;
        info.itemNew.lParam = (LPARAM)&node;
        info.ptDrag = {item.left + 3, item.top + 3};
        TreeDragBegin(&other, &info);
        ASSERT_TRUE(TreeDragActive()) << c.id;
        POINT expected = info.ptDrag, shown = {};
        ClientToScreen(other.hwnd, &expected);
        if (!c.desktop) {
            RECT frame;
            GetWindowRect(other.hwnd, &frame);
            expected.x -= frame.left;
            expected.y -= frame.top;
        }
        ASSERT_NE((HIMAGELIST)NULL, ImageList_GetDragImage(&shown, NULL)) << c.id;
        EXPECT_EQ(expected.x, shown.x) << c.id;
        EXPECT_EQ(expected.y, shown.y) << c.id;
        if (c.id == 1801) {
            g_DropWindow = parameters.hwnd;
            TreeDragMove(window->hwnd, over.x, over.y);
            EXPECT_EQ(drop, GetCursor()) << "over the parameter window";
            TreeDragMove(window->hwnd, beside.x, beside.y);
            EXPECT_EQ(noDrop, GetCursor()) << "beside the parameter window";
            TreeDragMove(window->hwnd, over.x, over.y);
            g_DropWindow = NULL;
            TreeDragMove(window->hwnd, over.x, over.y);
            EXPECT_EQ(noDrop, GetCursor()) << "without a parameter window";
        }
        TreeDragEnd();
        EXPECT_FALSE(TreeDragActive()) << c.id;
        other.DeleteItem(&node);
    }
}

}  // namespace
