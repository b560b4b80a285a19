// The wheel: which modifier keys let it zoom, the zoom point a fifth of the
// way to the pointer and the snapshot's source rectangle, the camera
// sphere's radius steps, and the routing to a tab page that can scroll
// under the pointer (the topmost of two windows), else to the dock
// container's pane.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/MouseWheel.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"

namespace {

TEST(WheelZoomRules, ModifierGate)
{
    struct Case {
        int setting;
        bool shift, control, alt, zooms;
    } cases[] = {
        {0, false, false, false, true},  {0, true, false, false, false}, {1, true, false, false, true},
        {1, false, false, false, false}, {2, false, true, false, true},  {2, true, true, true, true},
        {2, false, false, false, false}, {4, false, false, true, true},  {3, true, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zooms, WheelZoomAllowed(c.setting, c.shift, c.control, c.alt)) << c.setting;
    EXPECT_TRUE(IsForwardTurn(120));
    EXPECT_TRUE(IsForwardTurn(0));
    EXPECT_FALSE(IsForwardTurn(-120));
    EXPECT_FALSE(IsForwardTurn(10000));
}

// 320 x 240: at the centre the zoom stays there; at the right edge it
// moves a fifth of the way; the source rectangle narrows by 1.2 about it.
TEST(WheelZoomRules, ForwardStepAndBackwardRectangle)
{
    struct Case {
        int x, row, column, zoomRow;
        double left, right, top;
    } cases[] = {
        {160, 120, 160, 120, 0.0833333, 0.9166667, 0.0875350},
        {319, 120, 191, 120, 0.1802083, 1.0135417, 0.0875350},
        {0, 0, 127, 95, -0.0197917, 0.8135417, -0.0175070},  // -32.000...01 truncates to 127
    };
    for (const Case& c : cases) {
        WheelZoomStep step = ForwardWheelStep(c.x, c.row, 320, 240, 0, 0, 1, 1);
        EXPECT_EQ(c.column, step.column) << c.x;
        EXPECT_EQ(c.zoomRow, step.row) << c.x;
        EXPECT_NEAR(c.left, step.left, 1e-6) << c.x;
        EXPECT_NEAR(c.right, step.right, 1e-6) << c.x;
        EXPECT_NEAR(c.top, step.top, 1e-6) << c.x;
        EXPECT_NEAR(1.0 / 1.2, step.right - step.left, 1e-9);
    }
    double l = 0.25, t = 0.3, r = 0.75, b = 0.7;
    BackwardWheelRect(&l, &t, &r, &b);
    EXPECT_NEAR(0.2, l, 1e-12);
    EXPECT_NEAR(0.8, r, 1e-12);
    EXPECT_NEAR(0.26, t, 1e-12);
    EXPECT_NEAR(0.74, b, 1e-12);
}

TEST(WheelZoomRules, CameraSphereRadius)
{
    struct Case {
        int radius;
        bool forward;
        int width, next;
    } cases[] = {
        {5, false, 640, 4}, {4, false, 640, 4}, {50, false, 640, 45}, {150, false, 640, 140},
        {5, true, 640, 6},  {1, true, 640, 2},  {150, true, 640, 160}, {200, true, 300, 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.next, NextCameraRadius(c.radius, c.forward, c.width)) << c.radius << " " << c.forward;
}

// A control standing for a tab control: a real tab window whose page is a
// scroll pane of the toolkit.
class TabStandIn : public PControl {
public:
    TabStandIn(HWND parent, int id)
    {
        HWND w = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent,
                                 (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
        Attach(w, CT_TABCONTROL, NULL, id, 0, 0, 300, 200, parent, false, false);
    }
};

struct Row {
    PFrameWindow* window;
    ControlDescriptor table[2];
    PControl* tab;
    PScrollPane* page;
};
Row g_Rows[2];

class WheelRouting : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        g_UiHandlers.ToolWindowRow = [](int i, PFrameWindow** w, const ControlDescriptor** t) {
            if (i < 0 || i >= 2)
                return false;
            *w = g_Rows[i].window;
            *t = g_Rows[i].table;
            return true;
        };
        frame = new PFrameWindow("wheel", WID_MAIN, WT_MAIN, true, false, 0, 0, 900, 700, true, false);
        g_Toolkit.mainFrame = frame;
        CreateDockContainer();
    }
    void TearDown() override
    {
        delete g_DockContainer;
        for (Row& r : g_Rows) {
            delete r.page;
            delete r.tab;
            delete r.window;
            r = Row();
        }
        delete frame;
        g_Toolkit.mainFrame = nullptr;
        g_UiHandlers.ToolWindowRow = nullptr;
    }
    int Position(PScrollPane* page) { return GetVerticalScrollPos(page->hwnd); }
    // Two shown tool windows over each other, each with a tab page whose
    // content is five times its height.
    void MakeWindows()
    {
        for (int i = 0; i < 2; i++) {
            Row& r = g_Rows[i];
            r.window = new PFrameWindow("tool", 680 + i, WT_TOOL, true, false, 100 + 50 * i, 100, 320, 240, true,
                                        false);
            r.window->Show(true);
            r.tab = new TabStandIn(r.window->hwnd, 700 + i);
            r.page = new PScrollPane(r.tab->hwnd, r.window, 800 + i, 0);
            r.page->SetBounds(0, 0, 280, 180, NULL);
            SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE, 0, 999, 180, 0, 0};
            SetScrollInfo(r.page->hwnd, SB_VERT, &info, FALSE);
            r.table[0] = {CT_TABCONTROL, 0, 700 + i, 0, "", 0, 0, 0, 0, &r.tab, nullptr, nullptr, 0,
                          nullptr, nullptr, nullptr};
            r.table[1] = {};
        }
    }

    HandlerRecorder recorder;
    PFrameWindow* frame = nullptr;
};

TEST_F(WheelRouting, TheTopmostWindowsScrollablePageTakesTheWheel)
{
    MakeWindows();
    // Both windows lie under (200, 200); the second is above the first.
    SetWindowPos(g_Rows[1].window->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    MouseWheelRouting(WHEEL_TOOL_WINDOW, NULL, NULL, NULL, 200, 200, -120);
    EXPECT_EQ(0, Position(g_Rows[0].page));
    EXPECT_GT(Position(g_Rows[1].page), 0);
    const int scrolled = Position(g_Rows[1].page);
    // A forward turn scrolls back; at the top the page cannot scroll up and
    // the wheel goes on to the pane that got it.
    MouseWheelRouting(WHEEL_TOOL_WINDOW, NULL, NULL, NULL, 200, 200, 120);
    EXPECT_EQ(0, Position(g_Rows[1].page));
    MouseWheelRouting(WHEEL_SCROLL_PANE, NULL, g_Rows[0].page, NULL, 200, 200, 120);
    EXPECT_EQ(0, Position(g_Rows[0].page));
    EXPECT_GT(scrolled, 4);  // five line steps
}

TEST_F(WheelRouting, OverTheContainerItsPaneScrolls)
{
    ASSERT_NE(nullptr, g_DockContainer);
    PScrollPane* pane = g_DockContainer->pane;
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE, 0, 2000, 300, 0, 0};
    SetScrollInfo(pane->hwnd, SB_VERT, &info, FALSE);
    RECT box;
    GetWindowRect(pane->hwnd, &box);
    MouseWheelRouting(WHEEL_FRACTAL_WINDOW, NULL, NULL, NULL, box.left + 20, box.top + 20, -120);
    EXPECT_GT(Position(pane), 0);
}

}  // namespace
