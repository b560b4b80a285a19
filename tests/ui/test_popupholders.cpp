// The colour chooser popup's holder: where the popup goes beside its
// anchor (screen edges, room exactly as wide as the popup), the opacity
// bar for formula-parameter controls, the popup made anew for each request
// and its size saved when it closes.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/PopupHolders.h"
#include "ui/Toolkit.h"
#include "ui/WindowPlacement.h"

namespace {

TEST(PopupPlacement, BesideTheAnchorAsTheScreenAllows)
{
    struct Case {
        RECT anchor;
        int w, h;
        POINT at;
    } cases[] = {
        {{100, 100, 300, 400}, 200, 150, {300, 250}},     // right of it, bottoms aligned
        {{1100, 100, 1280, 400}, 200, 150, {900, 250}},   // at the right edge: left of it
        {{880, 0, 1080, 400}, 200, 150, {680, 250}},      // room of exactly 200 is no room
        {{150, 300, 1150, 400}, 200, 150, {1080, 250}},   // no room either side
        {{100, 0, 300, 100}, 200, 150, {300, 0}},         // never above the screen
    };
    for (const Case& c : cases) {
        POINT at = PlaceBesideAnchor(c.anchor, c.w, c.h, 1280);
        EXPECT_EQ(c.at.x, at.x) << c.anchor.left;
        EXPECT_EQ(c.at.y, at.y) << c.anchor.left;
    }
}

// The manager's side, recorded: the window made from the table, whose
// chooser row says whether the opacity bar is shown at that moment.
ControlDescriptor g_Table[] = {
    {CT_COLORCHOOSER, 0, 1601, 0, "", 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr},
    {0, 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr},
};
int g_OpacityAtCreation = -1;
int g_Created = 0;
WindowDescriptor g_Placement("ColorChoose test", 120, 1, 0, 0, 300, 250, 0, 0, 0, 0);

TEST(ColorChoosePopup, OpensBesideItsAnchorAndSavesItsSize)
{
    StartToolkitOnce();
    HandlerRecorder recorder;
    g_UiHandlers.ControlTableOfWindow = [](int) { return g_Table; };
    g_UiHandlers.DescriptorOfWindow = [](int) { return &g_Placement; };
    g_UiHandlers.CreateToolWindowById = [](int id) {
        g_OpacityAtCreation = g_Table[0].parameter;
        g_Created++;
        return new PFrameWindow("", id, WT_TOOL, true, false, 0, 0, 100, 100, false, false);
    };
    // No destroy hook: the test deletes each popup the holder let go of.

    PFrameWindow* anchor = new PFrameWindow("anchor", 680, WT_TOOL, true, false, 100, 100, 200, 300, false, false);
    struct Case {
        int id;
        int opacity;
    } cases[] = {{1500000, 1}, {450, 0}};
    for (const Case& c : cases) {
        const double colour[4] = {10, 20, 30, 0.5};
        PFrameWindow* previous = g_ColorChoosePopup.window;
        g_ColorChoosePopup.Open(nullptr, "Pick", c.id, colour, anchor);
        delete previous;
        ASSERT_TRUE(g_ColorChoosePopup.IsOpen());
        EXPECT_EQ(c.opacity, g_OpacityAtCreation) << c.id;
        EXPECT_EQ(0, g_Table[0].parameter) << "the row is reset after creation";
        EXPECT_EQ(c.id, g_ColorChoosePopup.controlId);
        EXPECT_EQ(0.5, g_ColorChoosePopup.colour[3]);
    }
    EXPECT_EQ(2, g_Created);  // made anew each time
    RECT box;
    GetWindowRect(g_ColorChoosePopup.window->hwnd, &box);
    EXPECT_EQ(300, box.left);                // right of the anchor
    EXPECT_EQ(400, box.bottom);              // bottoms aligned
    EXPECT_EQ(300, box.right - box.left);    // the stored size
    PFrameWindow* popup = g_ColorChoosePopup.window;
    SetWindowPos(popup->hwnd, NULL, 0, 0, 320, 260, SWP_NOMOVE | SWP_NOZORDER);
    g_ColorChoosePopup.Close();
    EXPECT_FALSE(g_ColorChoosePopup.IsOpen());
    EXPECT_EQ(320, g_Placement.Width);
    EXPECT_EQ(260, g_Placement.Height);
    delete popup;
    delete anchor;
}

}  // namespace
