// The dock container in a main frame: its first-start placement, the stack
// order that stored positions give and that relayouts write back, the
// gripper's height floor, the left-edge drag and the collapse button, the
// floating container's placement run after run, closing it, and dropping a
// window by its caption drag.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/Gripper.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "ui/WindowPlacement.h"

namespace {

// A docked tool window of the test: its placement, definition and slot.
struct Docked {
    std::unique_ptr<WindowDescriptor> descriptor;
    WindowDefinition definition;
    PFrameWindow* window = nullptr;
};

class DockContainerTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        current = this;
        g_UiHandlers.DescriptorOfWindow = [](int id) -> WindowDescriptor* {
            for (auto& d : current->docked)
                if (d->definition.windowId == id)
                    return d->descriptor.get();
            return nullptr;
        };
        frame = new PFrameWindow("dock test", WID_MAIN, WT_MAIN, true, false, 0, 0, 800, 600, true, false);
        g_Toolkit.mainFrame = frame;
    }
    void TearDown() override
    {
        for (auto& d : docked)
            delete d->window;
        docked.clear();
        delete g_DockContainer;
        delete frame;
        g_Toolkit.mainFrame = nullptr;
        current = nullptr;
    }
    void MakeContainer()
    {
        CreateDockContainer();
        ASSERT_NE(nullptr, g_DockContainer);
    }
    // A window docked with its stored position y and height.
    Docked* Dock(const char* name, int id, int y, int height = 120, int minHeight = 100)
    {
        auto d = std::make_unique<Docked>();
        d->descriptor = std::make_unique<WindowDescriptor>(name, minHeight, 1, 0, y, 300, height, 1, 1, 1, 0);
        d->definition = {&d->window, id, name, "", d->descriptor.get()};
        d->descriptor->definition = &d->definition;
        d->window = new PFrameWindow(name, id, WT_DOCKED, true, false, -1, -1, -1, -1, true, true);
        g_DockContainer->AttachWindow(&d->definition);
        docked.push_back(std::move(d));
        return docked.back().get();
    }
    std::string Order()
    {
        std::string names;
        for (ListNode* n = g_DockContainer->docked.GetHead(); n; n = n->next)
            names += std::string(names.empty() ? "" : "|") + static_cast<DockNode*>(n)->descriptor->name;
        return names;
    }
    RECT ClientRectIn(HWND window, HWND parent)
    {
        RECT r;
        GetWindowRect(window, &r);
        MapWindowPoints(NULL, parent, (POINT*)&r, 2);
        return r;
    }

    HandlerRecorder recorder;
    PFrameWindow* frame = nullptr;
    std::vector<std::unique_ptr<Docked>> docked;
    static DockContainerTest* current;
};
DockContainerTest* DockContainerTest::current = nullptr;

TEST_F(DockContainerTest, FirstStartIsAttached355PixelsAtTheRight)
{
    MakeContainer();
    PContainer* c = g_DockContainer;
    EXPECT_TRUE(c->attached);
    EXPECT_EQ(frame->hwnd, GetParent(c->hwnd));
    RECT client, box = ClientRectIn(c->hwnd, frame->hwnd), mdi = ClientRectIn(frame->mdiClient, frame->hwnd);
    GetClientRect(frame->hwnd, &client);
    EXPECT_EQ(355, box.right - box.left);
    EXPECT_EQ(client.right, box.right);
    EXPECT_EQ(0, box.top);
    EXPECT_EQ(client.right - 355, mdi.right);
    EXPECT_EQ(10000, c->IndexOf(frame));
    // A relayout of the frame keeps the column.
    SendMessageA(frame->hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    box = ClientRectIn(c->hwnd, frame->hwnd);
    EXPECT_EQ(355, box.right - box.left);
}

// Stored positions order the stack; every relayout writes the positions
// 0, 1, 2 ... back, and a window asks the container for its place.
TEST_F(DockContainerTest, StoredPositionsOrderTheStack)
{
    MakeContainer();
    Dock("A", 5001, 0);
    Dock("B", 5002, 1);
    Dock("C", 5003, 2);
    Docked* second = Dock("D", 5004, 1);
    EXPECT_EQ("A|D|B|C", Order());
    Docked* last = Dock("E", 5005, 10);
    EXPECT_EQ("A|D|B|C|E", Order());
    const int kPositions[5] = {0, 2, 3, 1, 4};  // A, B, C, D, E
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(kPositions[i], docked[i]->descriptor->Y) << docked[i]->descriptor->name;
    EXPECT_EQ(1, second->descriptor->Y);
    EXPECT_EQ(4, last->descriptor->Y);
    int x = -1, y = -1;
    second->window->GetPosition(&x, &y, false);
    EXPECT_EQ(0, x);
    EXPECT_EQ(1, y);
    // Windows follow each other with a 4-pixel gripper between them.
    RECT a = ClientRectIn(docked[0]->window->hwnd, g_DockContainer->pane->hwnd);
    RECT d = ClientRectIn(second->window->hwnd, g_DockContainer->pane->hwnd);
    EXPECT_EQ(0, a.top);
    EXPECT_EQ(120, a.bottom - a.top);
    EXPECT_EQ(124, d.top);
    RECT grip = ClientRectIn(docked[0]->window->gripper->hwnd, g_DockContainer->pane->hwnd);
    EXPECT_EQ(120, grip.top);
    EXPECT_EQ(4, grip.bottom - grip.top);
    // Removing a window closes the gap.
    delete second->window;
    second->window = nullptr;
    EXPECT_EQ("A|B|C|E", Order());
    EXPECT_EQ(1, docked[1]->descriptor->Y);
}

// The window below keeps its place while the one above is hidden for a
// fractal it has nothing for (its contents gone, as the shared parameter
// window's are for a layered fractal): rolled up, that one moved the Layer
// Properties list away under the pointer. Rolled up by the user, or hidden
// with its contents, a window keeps only its caption.
TEST_F(DockContainerTest, AWindowWithoutContentsKeepsItsRoom)
{
    MakeContainer();
    Docked* above = Dock("A", 5001, 0, 200);
    Docked* below = Dock("B", 5002, 1);
    HWND pane = g_DockContainer->pane->hwnd;
    const int caption = g_DockContainer->GetCaptionHeight();
    const struct {
        const char* what;
        bool contents, byUser, hidden;
        int belowTop;
    } cases[] = {
        {"shown", true, false, false, 204},
        {"hidden without contents", false, false, true, 204},
        {"between two contents", false, false, false, 204},
        {"hidden with contents", true, false, true, caption},
        {"rolled up by the user", true, true, false, caption},
        {"rolled up by the user, without contents", false, true, false, caption},
    };
    for (const auto& c : cases) {
        above->descriptor->definition = c.contents ? &above->definition : nullptr;
        if (c.byUser || c.hidden)
            above->window->Minimize(c.byUser, c.hidden);
        else
            above->window->Restore(false, false);
        g_DockContainer->Relayout();
        EXPECT_EQ(c.belowTop, ClientRectIn(below->window->hwnd, pane).top) << c.what;
        above->window->Restore(false, false);
    }
    above->descriptor->definition = &above->definition;
}

TEST_F(DockContainerTest, GripperDragKeepsTheMinimumHeight)
{
    MakeContainer();
    Docked* a = Dock("A", 5001, 0, 200, 150);
    PGripper* gripper = a->window->gripper;
    ASSERT_NE(nullptr, gripper);
    gripper->Mouse(100, 50, 400);
    const int writes = recorder.Count("write Windows\\A/Height");
    gripper->Mouse(0, 50, 430);
    EXPECT_EQ(230, a->descriptor->Height);
    EXPECT_EQ(writes + 1, recorder.Count("write Windows\\A/Height"));  // written at once
    gripper->Mouse(0, 50, 100);
    EXPECT_EQ(150, a->descriptor->Height);
    gripper->Mouse(200, 50, 100);
    int w = 0, h = 0;
    a->window->GetSize(&w, &h, false);
    EXPECT_EQ(150, h);
}

TEST_F(DockContainerTest, LeftEdgeDragStopsAt322AndTheButtonCollapses)
{
    MakeContainer();
    PContainer* c = g_DockContainer;
    // The sizing cursor over the strip costs no wait on the window's thread
    // (it used to sleep 200 ms every time). A sleep makes every answer at
    // least that long, while load only delays some: the quickest of ten
    // answers stays below the old sleep on any machine.
    DWORD quickest = ~0u;
    for (int i = 0; i < 10; i++) {
        const DWORD start = GetTickCount();
        SendMessageA(c->hwnd, WM_SETCURSOR, (WPARAM)c->hwnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        quickest = std::min(quickest, GetTickCount() - start);
    }
    EXPECT_LT(quickest, 200u);
    SendMessageA(c->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 300));
    SendMessageA(c->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-40, 300));
    EXPECT_EQ(400, c->width);
    SendMessageA(c->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 300));
    SendMessageA(c->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 300));
    EXPECT_EQ(322, c->width);

    RECT client;
    GetClientRect(frame->hwnd, &client);
    // Releasing outside the button changes nothing.
    SendMessageA(c->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    SendMessageA(c->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 200));
    EXPECT_TRUE(c->open);
    SendMessageA(c->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    SendMessageA(c->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 20));
    EXPECT_FALSE(c->open);
    RECT mdi = ClientRectIn(frame->mdiClient, frame->hwnd);
    EXPECT_EQ(client.right - c->button.right, mdi.right);
    SendMessageA(c->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    SendMessageA(c->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 20));
    EXPECT_TRUE(c->open);
    mdi = ClientRectIn(frame->mdiClient, frame->hwnd);
    EXPECT_EQ(client.right - 322, mdi.right);
}

// The floating container comes back at exactly the rectangle it saved
// (it used to save one pixel more each way and grow every run); closing it
// docks it again; sizing keeps 322 x 100.
TEST_F(DockContainerTest, FloatingPlacementIsKeptRunAfterRun)
{
    const char* key = "Windows\\Container/";
    recorder.registry[std::string(key) + "isAttached"] = 0;
    recorder.registry[std::string(key) + "X"] = 60;
    recorder.registry[std::string(key) + "Y"] = 70;
    recorder.registry[std::string(key) + "Width"] = 400;
    recorder.registry[std::string(key) + "Height"] = 500;
    for (int run = 0; run < 2; run++) {
        MakeContainer();
        EXPECT_FALSE(g_DockContainer->attached);
        EXPECT_EQ(0, GetWindowLongA(g_DockContainer->hwnd, GWL_STYLE) & WS_CHILD);
        RECT r;
        GetWindowRect(g_DockContainer->hwnd, &r);
        EXPECT_EQ(60, r.left) << run;
        EXPECT_EQ(70, r.top) << run;
        EXPECT_EQ(400, r.right - r.left) << run;
        EXPECT_EQ(500, r.bottom - r.top) << run;
        delete g_DockContainer;
        EXPECT_EQ(400u, recorder.registry[std::string(key) + "Width"]);
        EXPECT_EQ(500u, recorder.registry[std::string(key) + "Height"]);
    }
    MakeContainer();
    RECT sizing = {0, 0, 100, 50};
    SendMessageA(g_DockContainer->hwnd, WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)&sizing);
    EXPECT_EQ(322, sizing.right);
    EXPECT_EQ(100, sizing.bottom);
    SendMessageA(g_DockContainer->hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(g_DockContainer->attached);
    EXPECT_EQ(frame->hwnd, GetParent(g_DockContainer->hwnd));
    EXPECT_EQ(1u, recorder.registry[std::string(key) + "isAttached"]);
}

// Detached from the frame, the container floats where it hides none of
// the frame's caption buttons nor the right end of its menu bar, where a
// maximised fractal window's buttons are (it used to go 30 pixels above
// the pane's top, over the caption, and then over the menu bar), its
// bottom where the pane's was; at the frame's right edge and away from it.
TEST_F(DockContainerTest, DetachedContainerLeavesTheFramesCaptionAndMenuBarFree)
{
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    SetMenu(frame->hwnd, bar);
    for (int frameTop : {0, 200}) {
        MoveWindow(frame->hwnd, 40, frameTop, 800, 600, TRUE);
        recorder.registry["Windows\\Container/isAttached"] = 1;
        MakeContainer();
        ASSERT_TRUE(g_DockContainer->attached);
        RECT docked;
        GetWindowRect(g_DockContainer->hwnd, &docked);
        g_DockContainer->SetAttached(false);
        RECT floating, frameRect;
        GetWindowRect(g_DockContainer->hwnd, &floating);
        GetWindowRect(frame->hwnd, &frameRect);
        POINT client = {0, 0};
        ClientToScreen(frame->hwnd, &client);
        const int barBottom = client.y;
        ASSERT_GT(barBottom, frameRect.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2)
            << "the frame shows its menu bar";
        const RECT buttons = {frameRect.right - 3 * GetSystemMetrics(SM_CXSIZE) - GetSystemMetrics(SM_CXFRAME),
                              frameRect.top, frameRect.right, barBottom};
        RECT common;
        EXPECT_FALSE(IntersectRect(&common, &floating, &buttons))
            << "the floating container at top " << floating.top << " covers the caption and menu bar ending at "
            << barBottom << " (frame top " << frameTop << ")";
        EXPECT_EQ(docked.bottom + 3, floating.bottom) << frameTop;
        EXPECT_EQ(docked.left, floating.left) << frameTop;
        delete g_DockContainer;
    }
    SetMenu(frame->hwnd, NULL);
    DestroyMenu(bar);
}

// The position that brings a part of the stack into view: the part's top
// when it lies above the view or is longer than the page, the least
// scrolling that shows it whole when it lies below, no scrolling when it
// shows whole already.
TEST(DockScrollPosition, ShowsThePartWithItsTopFirst)
{
    struct Case {
        int top, height, position, page, expected;
    } const kCases[] = {
        {0, 100, 0, 500, 0},        // in view
        {300, 200, 0, 500, 0},      // ends exactly at the page's bottom
        {400, 200, 0, 500, 100},    // below: its bottom comes to the page's bottom
        {400, 200, 50, 500, 100},
        {100, 200, 300, 500, 100},  // above: its top comes to the page's top
        {600, 700, 0, 500, 600},    // longer than the page: its top shows
        {600, 700, 650, 500, 600},  // ... also when only its middle shows
        {600, 500, 0, 500, 600},    // exactly one page
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.expected, ScrollPositionShowing(c.top, c.height, c.position, c.page))
            << c.top << " " << c.height << " " << c.position << " " << c.page;
}

// Windows stacked past the bottom of the pane: the scroll range holds the
// whole stack, and scrolling a window into view puts it inside the pane's
// client area with the stack moved along (each window still follows the
// one before it with its gripper between).
TEST_F(DockContainerTest, ScrollIntoViewShowsAWindowBelowThePane)
{
    MakeContainer();
    PContainer* c = g_DockContainer;
    HWND pane = c->pane->hwnd;
    RECT client;
    GetClientRect(pane, &client);
    const int page = client.bottom;
    ASSERT_GT(page, 300);
    Docked* a = Dock("A", 5001, 0, page / 2);
    Docked* b = Dock("B", 5002, 1, page / 2);
    Docked* last = Dock("C", 5003, 2, page / 2);
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    GetScrollInfo(pane, SB_VERT, &info);
    EXPECT_EQ(3 * (page / 2 + 4) - 1, info.nMax);
    EXPECT_EQ(page, (int)info.nPage);
    EXPECT_EQ(0, info.nPos);
    EXPECT_GT(ClientRectIn(last->window->hwnd, pane).bottom, page);

    c->ScrollIntoView(last->window);
    RECT shown = ClientRectIn(last->window->hwnd, pane);
    EXPECT_GE(shown.top, 0);
    EXPECT_EQ(page, shown.bottom + 4);  // its gripper ends at the pane's bottom
    EXPECT_EQ(c->pane->scrollPos, GetVerticalScrollPos(pane));
    RECT above = ClientRectIn(b->window->hwnd, pane);
    EXPECT_EQ(shown.top, above.bottom + 4);
    // A window in view stays where it is; one above comes to the top.
    c->ScrollIntoView(last->window);
    EXPECT_EQ(shown.top, ClientRectIn(last->window->hwnd, pane).top);
    c->ScrollIntoView(a->window);
    EXPECT_EQ(0, ClientRectIn(a->window->hwnd, pane).top);
    // A window longer than the pane shows its caption at the top.
    c->ScrollStackTo(0);
    Docked* tall = Dock("D", 5004, 3, page + 50);
    c->ScrollIntoView(tall->window);
    EXPECT_EQ(0, ClientRectIn(tall->window->hwnd, pane).top);
    EXPECT_EQ(3 * (page / 2 + 4), GetVerticalScrollPos(pane));
}

// A caption drag dropped on the lower half of the third window puts the
// first one before it; dropped on the frame's client area it floats the
// window through the manager, which re-creates it from its placement.
TEST_F(DockContainerTest, CaptionDragMovesWithinTheStackAndFloats)
{
    MakeContainer();
    Docked* a = Dock("A", 5001, 0);
    Dock("B", 5002, 1);
    Docked* c = Dock("C", 5003, 2);
    RECT target;
    GetWindowRect(c->window->hwnd, &target);
    RECT start;
    GetWindowRect(a->window->hwnd, &start);
    StartDockDrag(a->window, MAKELPARAM(start.left + 20, start.top + 5));
    POINT drop = {target.left + 30, target.bottom - 10};
    ScreenToClient(a->window->hwnd, &drop);
    EXPECT_TRUE(DockToolWindow(a->window, drop.x, drop.y, 0));
    EXPECT_TRUE(DockToolWindow(a->window, drop.x, drop.y, 200));
    EXPECT_EQ("B|A|C", Order());
    EXPECT_EQ(1, a->descriptor->Y);

    static std::vector<std::string> manager;
    manager.clear();
    g_UiHandlers.CloseToolWindow = [](int id, bool) {
        manager.push_back("close " + std::to_string(id));
        return 0;
    };
    g_UiHandlers.OpenToolWindow = [](int id) {
        manager.push_back("open " + std::to_string(id));
        return 2;
    };
    StartDockDrag(c->window, MAKELPARAM(target.left + 20, target.top + 5));
    POINT outside = {100, 300};
    ClientToScreen(frame->hwnd, &outside);
    ScreenToClient(c->window->hwnd, &outside);
    EXPECT_FALSE(DockToolWindow(c->window, outside.x, outside.y, 200));
    EXPECT_EQ((std::vector<std::string>{"close 5003", "open 5003"}), manager);
    EXPECT_FALSE(c->descriptor->isAttached);
}

}  // namespace
