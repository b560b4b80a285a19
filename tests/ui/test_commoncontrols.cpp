// The widgets over the common controls: tab pages whose controls exist only
// while shown (a tab click through the tool window's notification rebuilds
// its page), list views that keep the user's column widths, copy their
// rows, take ten texts at most and sort numbers as numbers, the date
// picker, the popup menu's marks, and the KeyCode table.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/KeyCodes.h"
#include "ui/ListBox.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/ListView.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/widgets/TabControl.h"

namespace {

class CommonControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        saved = g_UiHandlers;
        window = new PFrameWindow("controls", 4246, WT_TOOL, false, false, 0, 0, 420, 320, false, false);
    }
    void TearDown() override
    {
        delete window;
        g_UiHandlers = saved;
    }
    UiHandlers saved;
    PFrameWindow* window = nullptr;
};

PControl* g_pageA = nullptr;
PControl* g_pageB = nullptr;
const char* const kItems[] = {"one", "two", nullptr};
const ControlDescriptor kPageA[] = {
    {CT_LISTBOX, 0, 901, 0, "A", 0, 0, 0, 0, &g_pageA, kItems, nullptr, 0, nullptr, nullptr, nullptr},
    {},
};
const ControlDescriptor kPageB[] = {
    {CT_LISTBOX, 0, 902, 0, "B", 0, 0, 0, 0, &g_pageB, kItems, nullptr, 0, nullptr, nullptr, nullptr},
    {},
};

// A page's controls exist only while it is shown: switching pages deletes
// the others' and nulls their variables, a tab click (TCN_SELCHANGE to the
// tool window) rebuilds its page, and -1 clears every page.
TEST_F(CommonControlTest, TabPagesAreBuiltWhenShown)
{
    static std::vector<std::string> layouts;
    layouts.clear();
    g_UiHandlers.LayoutToolWindow = [](PFrameWindow*, int, int) { layouts.push_back("layout"); };
    g_UiHandlers.TabChanged = [](PControl* tab, int, int index) { static_cast<PTabControl*>(tab)->SelectPage(index); };
    PTabControl* tab = new PTabControl(window, window->hwnd, "Tabs", 731, 0, 0, 400, 300, NULL, true);
    tab->AddPage("A", 0, 0, kPageA);
    tab->AddPage("B", 0, 1, kPageB);
    EXPECT_TRUE(tab->HasPageTables());
    tab->SelectPage(0);
    ASSERT_NE(nullptr, g_pageA);
    EXPECT_EQ(tab->Page(0)->hwnd, GetParent(g_pageA->hwnd)) << "built on the page";
    EXPECT_EQ(nullptr, g_pageB);
    EXPECT_EQ(1u, layouts.size());

    // The user's click on tab B.
    SendMessageA(tab->hwnd, TCM_SETCURSEL, 1, 0);
    NMHDR change = {tab->hwnd, 0, (UINT)TCN_SELCHANGE};
    SendMessageA(window->hwnd, WM_NOTIFY, 0, (LPARAM)&change);
    EXPECT_EQ(nullptr, g_pageA) << "page A's variables are null while B shows";
    ASSERT_NE(nullptr, g_pageB);
    EXPECT_EQ(2, (int)SendMessageA(g_pageB->hwnd, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, tab->GetCurSel());
    EXPECT_FALSE(IsWindowVisible(tab->Page(0)->hwnd));

    tab->SelectPage(1);
    EXPECT_EQ(2u, layouts.size()) << "a page already built is not laid out again";
    tab->SelectPage(-1);
    EXPECT_EQ(nullptr, g_pageB);
    tab->SelectPage(0);
    delete tab;
    EXPECT_EQ(nullptr, g_pageA) << "the tab control clears its pages when it goes";
}

TEST_F(CommonControlTest, TabRegionHidesTwoPixels)
{
    PTabControl tab(window, window->hwnd, "Tabs", 700, 0, 0, 200, 100, NULL, false);
    RECT region;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(tab.hwnd, rgn));
    GetRgnBox(rgn, &region);
    EXPECT_EQ(198, region.right);
    EXPECT_EQ(98, region.bottom);
    tab.SetBounds(0, 0, 300, 150, KEEP_CURRENT, KEEP_CURRENT, NULL);
    GetWindowRgn(tab.hwnd, rgn);
    GetRgnBox(rgn, &region);
    EXPECT_EQ(298, region.right);
    DeleteObject(rgn);
    ShowWindow(window->hwnd, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(tab.IsActive());
    EnableWindow(tab.hwnd, FALSE);
    EXPECT_TRUE(tab.IsActive()) << "a disabled tab control still counts";
}

// Column widths: 0 keeps the default, the user's widths go back into the
// array and a list made again has them; no array at all is allowed.
TEST_F(CommonControlTest, ListViewWidthsRows)
{
    const char* const titles[] = {"Name", "Kind", "Size", "Date", nullptr};
    int widths[4] = {0, 0, 150, 0};
    PListView* list = new PListView(window, window->hwnd, "List", 2620, 0, 0, 400, 200, 0, widths);
    list->AddColumns(titles);
    EXPECT_EQ(200, (int)SendMessageA(list->hwnd, LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_EQ(100, (int)SendMessageA(list->hwnd, LVM_GETCOLUMNWIDTH, 1, 0));
    EXPECT_EQ(150, (int)SendMessageA(list->hwnd, LVM_GETCOLUMNWIDTH, 2, 0));
    SendMessageA(list->hwnd, LVM_SETCOLUMNWIDTH, 1, 77);  // the user widens a column
    delete list;
    EXPECT_EQ(77, widths[1]);
    list = new PListView(window, window->hwnd, "List", 2620, 0, 0, 400, 200, 0, widths);
    list->AddColumns(titles);
    EXPECT_EQ(77, (int)SendMessageA(list->hwnd, LVM_GETCOLUMNWIDTH, 1, 0));

    std::string a = "alpha", b = "x", c = "9";
    const char* row[] = {a.c_str(), b.c_str(), c.c_str(), nullptr};
    EXPECT_EQ(0, list->AddRow(row));
    a = "changed";  // the row keeps its own copies
    char text[32] = "";
    ListView_GetItemText(list->hwnd, 0, 2, text, sizeof text);
    EXPECT_STREQ("9", text);
    EXPECT_STREQ("alpha", static_cast<ListViewRow*>(list->rows.GetHead())->texts[0]);

    const char* many[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", nullptr};
    list->AddRow(many);
    EXPECT_EQ(10, static_cast<ListViewRow*>(list->rows.GetTail())->count) << "ten texts at most";
    list->DeleteAllRows();
    EXPECT_EQ(0, ListView_GetItemCount(list->hwnd));
    delete list;

    PListView bare(window, window->hwnd, "", 2621, 0, 0, 100, 100, 0, nullptr);
    bare.AddColumns(titles);
    EXPECT_EQ(4, bare.columnCount);
}

// A header click through the tool window sorts the rows by that column;
// column 2 as numbers, the larger first, also for a row without it.
TEST_F(CommonControlTest, ListViewSort)
{
    const char* nine[] = {"b", "9", "9", nullptr};
    const char* ten[] = {"a", "10", "10", nullptr};
    const char* shortRow[] = {"c", nullptr};
    PListView list(window, window->hwnd, "", 2622, 0, 0, 300, 200, 0, nullptr);
    const char* const titles[] = {"Name", "A", "B", nullptr};
    list.AddColumns(titles);
    list.AddRow(shortRow);
    list.AddRow(nine);
    list.AddRow(ten);
    NMLISTVIEW click = {};
    click.hdr = {list.hwnd, 2622, (UINT)LVN_COLUMNCLICK};
    click.iSubItem = 2;
    SendMessageA(window->hwnd, WM_NOTIFY, 2622, (LPARAM)&click);
    std::string order;
    for (int i = 0; i < 3; i++) {
        char name[8] = "";
        ListView_GetItemText(list.hwnd, i, 0, name, sizeof name);
        order += name;
    }
    EXPECT_EQ("abc", order);
}

TEST_F(CommonControlTest, DatePickerAndPopupMenu)
{
    PDatePicker date(window, window->hwnd, "", 1850, 0, 0, 120, 24);
    date.SetDate(31, 12, 1999);
    int day = 0, month = 0, year = 0;
    date.GetDate(&day, &month, &year);
    EXPECT_EQ(31, day);
    EXPECT_EQ(12, month);
    EXPECT_EQ(1999, year);

    // Marks by command, in whichever submenu the command sits.
    PPopupMenu menu(0);
    menu.menu = CreateMenu();
    HMENU submenu = CreatePopupMenu();
    AppendMenuA(submenu, MF_STRING, 29042, "&Copy Fractal");
    AppendMenuA(menu.menu, MF_POPUP, (UINT_PTR)submenu, "Fractal window");
    menu.CheckItem(29042, 1);
    menu.GrayItem(29042, 1);
    const UINT state = GetMenuState(menu.menu, 29042, MF_BYCOMMAND);
    EXPECT_TRUE(state & MF_CHECKED);
    EXPECT_TRUE(state & MF_GRAYED);
    menu.CheckItem(29042, 0);
    menu.GrayItem(29042, 0);
    EXPECT_EQ(0u, GetMenuState(menu.menu, 29042, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED));
}

TEST(KeyCodes, TheTable)
{
    const struct {
        int key, code;
    } kCases[] = {
        {VK_BACK, KEY_BACK},   {VK_RETURN, 5},       {VK_ESCAPE, 12},     {VK_SPACE, KEY_SPACE},
        {VK_PRIOR, KEY_PRIOR}, {VK_END, KEY_END},    {VK_HOME, KEY_HOME}, {VK_LEFT, KEY_LEFT},
        {VK_DOWN, KEY_DOWN},   {VK_DELETE, KEY_DELETE}, {VK_F1, 29},      {VK_F2, KEY_F2},
        {VK_F9, 37},           {VK_F10, 0},          {VK_F12, 40},        {'A', 65},
        {'Z', 90},             {'1', 91},            {VK_NUMPAD9, 99},    {'0', 100},
        {VK_NUMPAD0, 100},     {VK_ADD, 104},        {VK_OEM_PLUS, 104},  {VK_OEM_MINUS, 111},
        {VK_DIVIDE, 113},      {VK_LWIN, 0},         {0x1FF, 0},  // only the low byte counts
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.code, KeyCodeOf(c.key)) << "virtual key " << c.key;
}

}  // namespace
