// The Update Formulas and Options windows opened for real: the download
// window ticks the choices that follow from the collections' ages in the
// controls they belong to, and the Directories buttons act on the folder
// selected in the list and select where it went. Each check reads the
// rows' own controls, so a choice shown in its neighbour's control fails.
// Windows docked at the size they keep there lay out a page that scrolls
// beside its scroll bar. Every pixel of the Render Job window's entry
// list takes a click, where the frames drawn round it cross it too.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "files/settings/Settings.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/DownloadWindow.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/RenderJobWindows.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/DockContainer.h"
#include "ui/GridContainers.h"
#include "ui/ScrollPane.h"
#include "ui/WindowPlacement.h"

namespace {

class WindowContents : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolWindowEnvironment(); }
    static void TearDownTestSuite() { EndToolWindowEnvironment(); }
    void TearDown() override { CloseAllToolWindows(); }
};

std::string TextOf(PControl* control)
{
    char text[TEXT_BUFFER_SIZE] = "";
    if (control != nullptr)
        control->GetText(text);
    return text;
}

// The UltraFractal collection updated ten days ago, ours never.
SYSTEMTIME g_UfUpdate;

TEST_F(WindowContents, DownloadWindowTicksTheChoicesOfTheCollectionsAges)
{
    const DownloadTimes saved = g_DownloadTimes;
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    ASSERT_TRUE(SystemTimeToFileTime(&now, &file));
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    ticks.QuadPart -= 10ULL * 86400 * 10000000;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    ASSERT_TRUE(FileTimeToSystemTime(&file, &g_UfUpdate));
    g_DownloadTimes.read = [](const char* valueName, SYSTEMTIME* time) {
        if (strcmp(valueName, "UpdateUF") != 0)
            return false;
        *time = g_UfUpdate;
        return true;
    };
    g_DownloadTimes.write = [](const char*, const SYSTEMTIME&) {};

    ASSERT_EQ(2, OpenToolWindow(WID_DOWNLOAD));
    RefreshDownloadWindow(nullptr);
    EXPECT_EQ("Spiralix (has never been updated)", TextOf(g_DownloadMain.spiralixFormulas));
    EXPECT_EQ("UltraFractal (updated 10 days ago)", TextOf(g_DownloadMain.ultraFractalFormulas));
    const struct {
        PControl* control;
        const char* name;
        int checked;
    } rows[] = {
        {g_DownloadMain.spiralixFormulas, "Spiralix", 1},
        {g_DownloadMain.spiralixComplete, "complete database", 1},
        {g_DownloadMain.spiralixSince, "changes since", 0},
        {g_DownloadMain.ultraFractalFormulas, "UltraFractal", 1},
        {g_DownloadMain.lastWeek, "last week", 0},
        {g_DownloadMain.lastMonth, "last month", 1},
        {g_DownloadMain.ultraFractalComplete, "UltraFractal's complete database", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.checked, ReadCheckIn(row.control)) << row.name;
    g_DownloadTimes = saved;
}

TEST_F(WindowContents, DirectoryButtonsMoveAndDeleteTheSelectedFolder)
{
    char saved[SETTINGS_PATH_SIZE];
    snprintf(saved, sizeof saved, "%s", PalettePath);
    snprintf(PalettePath, sizeof PalettePath, "C:\\A;C:\\B;C:\\C");
    ASSERT_EQ(2, OpenToolWindow(WID_PROPERTY));
    ShowOptionsSetting(1);
    PControl* list = g_OptionsMain.directoryList;
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(3, (int)SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0));

    struct Case {
        int select;  // the list row selected before the press
        int button;
        const char* path;
        int selected;  // the list row selected after it
    } const cases[] = {
        {2, OptionsMainControls::directoryUpId, "C:\\A;C:\\C;C:\\B", 1},
        {1, OptionsMainControls::directoryDownId, "C:\\A;C:\\B;C:\\C", 2},
        {2, OptionsMainControls::directoryDownId, "C:\\A;C:\\B;C:\\C", 2},  // the last one stays
        {0, OptionsMainControls::deleteDirectoryId, "C:\\B;C:\\C", 0},
    };
    for (const Case& c : cases) {
        ShowSelectionIn(list, c.select);
        EXPECT_TRUE(HandleButtonRequest(c.button)) << c.button;
        EXPECT_STREQ(c.path, PalettePath) << c.button;
        EXPECT_EQ(c.selected, ReadSelectionIn(list)) << c.button;
    }
    EXPECT_EQ(2, (int)SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0)) << "the list shows the path again";
    snprintf(PalettePath, sizeof PalettePath, "%s", saved);
}

// The Render Jobs and Layer Properties windows hold their controls on a
// page of their frame tab. Docked lower than their controls reach, at the
// width and height the container gives them, they are made at the size they
// keep and get no size message: still the page shows its scroll bar with
// every control beside it and within its scroll range.
TEST_F(WindowContents, ADockedWindowLaysItsScrollingPageOutBesideTheBar)
{
    CreateDockContainer();
    ASSERT_NE(nullptr, g_DockContainer);
    for (int id : {WID_RENDERJOBS, WID_LAYERPROP}) {
        ToolWindowEntry* entry = FindToolWindowEntry(id);
        WindowDescriptor* placement = entry->definition->descriptor;
        const int width = placement->GetWidth(), height = placement->GetHeight(), y = placement->GetY();
        const bool attached = placement->IsAttached();
        placement->SetAttached(1);
        placement->SetY(0);
        placement->SetWidth(g_DockContainer->pane->GetClientWidth());
        placement->SetHeight(150);
        ASSERT_EQ(2, OpenToolWindow(id)) << id;
        PFrameWindow* window = *entry->definition->slot;
        ASSERT_NE(nullptr, window) << id;
        EXPECT_EQ(WT_DOCKED, window->windowType) << id;
        GridTabPages* tab = AsGridTabPages(*entry->controlTable[0].variable);
        ASSERT_NE(nullptr, tab) << id;
        PScrollPane* page = tab->PageAt(0);
        SCROLLINFO info = {sizeof info, SIF_ALL};
        ASSERT_TRUE(GetScrollInfo(page->hwnd, SB_VERT, &info)) << id;
        EXPECT_GT(info.nMax - info.nMin + 1, (int)info.nPage) << id << ": the page scrolls";
        RECT client;
        GetClientRect(page->hwnd, &client);
        EXPECT_EQ(page->width - GetSystemMetrics(SM_CXVSCROLL), client.right) << id << ": its bar is shown";
        int shown = 0;
        for (HWND child = GetWindow(page->hwnd, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
            if ((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) == 0)
                continue;
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(NULL, page->hwnd, (POINT*)&r, 2);
            EXPECT_LE(r.right, client.right) << id << ": control " << GetDlgCtrlID(child) << " under the bar";
            EXPECT_LE(r.bottom + info.nPos, info.nMax + 1)
                << id << ": control " << GetDlgCtrlID(child) << " below the scroll range";
            shown++;
        }
        EXPECT_GT(shown, 5) << id;
        CloseToolWindow(id, false);
        placement->SetAttached(attached ? 1 : 0);
        placement->SetY(y);
        placement->SetWidth(width);
        placement->SetHeight(height);
    }
    delete g_DockContainer;
}

// The frames of the Render Job window cross its entry list: their edges
// are drawing only, so a click on any row's box at any height reaches the
// list and ticks the row (a band of the second row used to take none).
TEST_F(WindowContents, EveryPixelOfTheRenderJobEntryListTakesTheClick)
{
    RenderJobSetup saved = g_RenderJobSetup;
    g_RenderJobSetup.entries = {"First", "Second", "Third", "Fourth"};
    g_RenderJobSetup.chosen = {1, 1, 1, 1};
    ASSERT_EQ(2, OpenToolWindow(WID_RENDERJOB));
    RefreshRenderJobWindow(nullptr);
    PControl* list = g_RenderJobMain.entries;
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(4, (int)SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0));
    SetWindowPos(GetAncestor(list->hwnd, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (int row = 0; row < 4; row++) {
        RECT r;
        ASSERT_NE(LB_ERR, SendMessageA(list->hwnd, LB_GETITEMRECT, row, (LPARAM)&r));
        for (int y = r.top; y < r.bottom; y++) {
            POINT at = {10, y};
            ClientToScreen(list->hwnd, &at);
            EXPECT_EQ(list->hwnd, WindowFromPoint(at)) << "row " << row << ", " << y - r.top << " pixels down";
        }
        const LPARAM middle = MAKELPARAM(10, (r.top + r.bottom) / 2);
        SendMessageA(list->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        SendMessageA(list->hwnd, WM_LBUTTONUP, 0, middle);
        EXPECT_EQ(0, (int)SendMessageA(list->hwnd, LB_GETITEMDATA, row, 0)) << "row " << row << " is not unticked";
    }
    CloseToolWindow(WID_RENDERJOB, true);
    g_RenderJobSetup = saved;
}

}  // namespace
