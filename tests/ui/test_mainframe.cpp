// The main frame: status-bar parts, the layout of toolbar band, MDI client
// and status bar, text measuring with the fonts, the timer table, the menu
// bar kept in step on both menus, and the pictures of its popup menus.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/MenuPictures.h"
#include "ui/StatusBar.h"
#include "ui/TimerTable.h"
#include "ui/Toolkit.h"

namespace {

TEST(StatusBarParts, NegativeEdgesBecomeOneTwoThree)
{
    struct Case {
        int width;
        int edges[5];
    } cases[] = {
        {300, {1, 2, 100, 200, 300}},
        {150, {1, 2, 3, 50, 150}},
        {0, {1, 2, 3, 4, 0}},
        {800, {250, 425, 600, 700, 800}},
    };
    for (const Case& c : cases) {
        int edges[5];
        GetStatusBarParts(edges, c.width);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.edges[i], edges[i]) << "width " << c.width << " part " << i;
    }
}

TEST(TextMeasure, MnemonicMarksTakeNoRoom)
{
    StartToolkitOnce();
    EXPECT_EQ(MeasureText("File", 1), MeasureText("&File", 1));
    EXPECT_EQ(MeasureText("Fi_le", 1), MeasureText("File", 1));
    EXPECT_GT(MeasureText("File", 1), 0);
}

TEST(TextMeasure, ShortenTextFitsWithAnEllipsis)
{
    StartToolkitOnce();
    const PFont* font = GuiFont();
    char fits[64] = "short";
    const int width = MeasureText("short", 1);
    EXPECT_FLOAT_EQ((float)width, ShortenText(fits, 1, width));
    EXPECT_STREQ("short", fits);

    const int ellipsis = (int)(3 * font->charWidths[(unsigned char)'.']);
    for (int maxWidth : {ellipsis, ellipsis + 7, 60, 100}) {
        char text[64] = "A rather long window title that does not fit";
        float shortened = ShortenText(text, 1, maxWidth);
        size_t length = strlen(text);
        ASSERT_GE(length, 3u);
        EXPECT_STREQ("...", text + length - 3) << maxWidth;
        EXPECT_LE(MeasureText(text, 1), maxWidth);
        EXPECT_FLOAT_EQ(shortened, (float)MeasureText(text, 1));
    }
}

// A main frame with its MDI client and status bar, made through the toolkit.
class MainFrameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        frame = new PFrameWindow("test frame", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480,
                                 true, false);
        ASSERT_NE(nullptr, frame->hwnd);
        g_Toolkit.mainFrame = frame;
        MainStatusBar = new PStatusBar();
        ShowWindow(frame->hwnd, SW_SHOW);
        LayoutMainFrame(frame, 0);
    }
    void TearDown() override
    {
        delete MainStatusBar;
        MainStatusBar = NULL;
        g_Toolkit.mainFrame = NULL;
        delete frame;
    }
    RECT MdiRect() const
    {
        RECT rect;
        GetWindowRect(frame->mdiClient, &rect);
        MapWindowPoints(NULL, frame->hwnd, (POINT*)&rect, 2);
        return rect;
    }

    PFrameWindow* frame = nullptr;
};

TEST_F(MainFrameFixture, LayoutPutsTheClientBetweenToolbarBandAndStatusBar)
{
    RECT client;
    GetClientRect(frame->hwnd, &client);
    RECT mdi = MdiRect();
    EXPECT_EQ(30, mdi.top);
    EXPECT_EQ(client.right, mdi.right);
    EXPECT_EQ(client.bottom - MainStatusBar->height, mdi.bottom);

    int parts[5];
    SendMessageA(MainStatusBar->hwnd, SB_GETPARTS, 5, (LPARAM)parts);
    int expected[5];
    GetStatusBarParts(expected, client.right);
    EXPECT_EQ(0, memcmp(parts, expected, sizeof(parts)));
}

// A popup menu item's picture, drawn by the frame that owns the menu: the
// item asks for it, the frame makes room for it and blends it over the
// menu's background, whose colour shows through its clear pixels; an item
// of another kind is left to the frame's other answers.
TEST_F(MainFrameFixture, MenuItemPictureIsBlendedOverTheMenu)
{
    // 2 x 1, 32 bits: a clear pixel and an opaque red one.
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    ASSERT_NE(nullptr, picture);
    static_cast<DWORD*>(bits)[0] = 0x00000000;
    static_cast<DWORD*>(bits)[1] = 0xFFFF0000;

    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1000, "Select Full Test");
    SetMenuPicture(menu, 0, picture);
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &item));
    EXPECT_EQ(HBMMENU_CALLBACK, item.hbmpItem);
    EXPECT_EQ((ULONG_PTR)picture, item.dwItemData);
    DestroyMenu(menu);

    MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 1000, 0, 0, (ULONG_PTR)picture};
    EXPECT_EQ(1, SendMessageA(frame->hwnd, WM_MEASUREITEM, 0, (LPARAM)&measure));
    EXPECT_EQ(4u, measure.itemWidth);  // the picture and the gap before the text
    EXPECT_EQ(1u, measure.itemHeight);

    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 4, 3);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, target);
    RECT all = {0, 0, 4, 3};
    HBRUSH menuColour = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, menuColour);
    DRAWITEMSTRUCT draw = {ODT_MENU, 0, 1000, ODA_DRAWENTIRE, ODS_SELECTED, (HWND)menu, dc, all, (ULONG_PTR)picture};
    EXPECT_EQ(1, SendMessageA(frame->hwnd, WM_DRAWITEM, 0, (LPARAM)&draw));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 0, 1));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 1, 1));

    // An owner-drawn menu item without a picture is not the frame's.
    draw.itemData = 0;
    FillRect(dc, &all, menuColour);
    SendMessageA(frame->hwnd, WM_DRAWITEM, 0, (LPARAM)&draw);
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 1, 1));
    SelectObject(dc, old);
    DeleteObject(menuColour);
    DeleteObject(target);
    DeleteDC(dc);
    DeleteObject(picture);
}

TEST_F(MainFrameFixture, HidingTheStatusBarGivesItsHeightToTheClient)
{
    const int before = MdiRect().bottom;
    MainStatusBar->Enable(false);
    PumpPending();
    EXPECT_EQ(before + MainStatusBar->height, MdiRect().bottom);
    EXPECT_FALSE(IsWindowVisible(MainStatusBar->hwnd));
    MainStatusBar->Enable(true);
    PumpPending();
    EXPECT_EQ(before, MdiRect().bottom);
    EXPECT_TRUE(IsWindowVisible(MainStatusBar->hwnd));
}

TEST_F(MainFrameFixture, ResizingTheFrameRecomputesTheParts)
{
    frame->Resize(500, 400);
    PumpPending();
    RECT client;
    GetClientRect(frame->hwnd, &client);
    int parts[5], expected[5];
    SendMessageA(MainStatusBar->hwnd, SB_GETPARTS, 5, (LPARAM)parts);
    GetStatusBarParts(expected, client.right);
    EXPECT_EQ(0, memcmp(parts, expected, sizeof(parts)));
}

TEST_F(MainFrameFixture, TimerTableDropsTheTwentySixthTimer)
{
    PTimerTable table;
    for (int i = 0; i < 25; ++i)
        table.Add(2000 + i, 1000);
    table.Add(3000, 1000);
    for (int i = 0; i < 25; ++i)
        EXPECT_NE(3000, table.timerIds[i]);
    // The 26th id must not run: KillTimer of it finds nothing.
    EXPECT_FALSE(KillTimer(frame->hwnd, 3000));
    table.SetInterval(2003, 50);
    table.SetInterval(4444, 50);
    EXPECT_EQ(50, table.intervals[3]);
    int used = 0;
    for (int i = 0; i < 25; ++i)
        used += table.timerIds[i] != 0;
    EXPECT_EQ(25, used);
}

}  // namespace
