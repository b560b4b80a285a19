// The popup holders. Where the formula browser goes beside the Parameters
// window. The colour chooser's: where the popup goes beside its
// anchor (screen edges, room exactly as wide as the popup), the opacity
// bar for formula-parameter controls, the popup made anew for each request
// and its size saved when it closes. The preset palettes': the loaded
// palettes listed with the fractal's own selected, the window kept while
// open, placed and sized as stored and kept on the screen, and its outer
// size saved on closing.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui/UiTestSupport.h"
#include "document/colour/Palette.h"
#include "document/Fractal.h"
#include "tests/document/DocumentTestSupport.h"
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

// The formula browser goes right of the Parameters window, or left of it
// when it would pass the screen's edge, with its top a third of its height
// above the window's top + 40, kept on the screen and below the top of the
// fractal windows' area (here 0 or 90).
TEST(PopupPlacement, BrowserBesideTheParametersWindow)
{
    struct Case {
        RECT parameters;
        int top;
        POINT at;
    } cases[] = {
        {{600, 300, 900, 700}, 0, {900, 280}},    // right of it: 300 - 180 / 3 + 40
        {{900, 300, 1200, 700}, 0, {700, 280}},   // 1200 + 200 passes 1280: left of it
        {{600, 10, 900, 700}, 0, {900, 0}},       // never above the screen
        {{600, 950, 900, 1000}, 0, {900, 844}},   // nor below it
        // A docked Parameters window near the top: not over the main
        // window's title and toolbar.
        {{900, 100, 1200, 700}, 90, {700, 90}},
    };
    for (const Case& c : cases) {
        POINT at = PlaceBrowser(c.parameters, 200, 180, 1280, 1024, c.top);
        EXPECT_EQ(c.at.x, at.x) << c.parameters.left << "," << c.parameters.top;
        EXPECT_EQ(c.at.y, at.y) << c.parameters.left << "," << c.parameters.top;
    }
}

// A user's new size of the open popup is what its placement keeps after
// closing; the holder lets go of the window (deleted here).
template <class Holder>
void ExpectSizeSavedOnClose(Holder& holder, const WindowDescriptor& placement)
{
    PFrameWindow* popup = holder.window;
    SetWindowPos(popup->hwnd, NULL, 0, 0, 320, 260, SWP_NOMOVE | SWP_NOZORDER);
    holder.Close();
    EXPECT_FALSE(holder.IsOpen());
    EXPECT_EQ(320, placement.Width);
    EXPECT_EQ(260, placement.Height);
    delete popup;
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
    ExpectSizeSavedOnClose(g_ColorChoosePopup, g_Placement);
    delete anchor;
}

WindowDescriptor g_PalettePlacement("PresetPalette test", 100, 0, 0, 0, 210, 180, 0, 0, 0, 0);
int g_PaletteWindows = 0;

TEST(PresetPalettePopup, ListsThePalettesAndKeepsItsSize)
{
    StartToolkitOnce();
    HandlerRecorder recorder;
    Fractal fractal(FT_ESCAPETIME, 0);
    fractal.presetPaletteIndex = 1;
    CurrentFractalScope current(&fractal);
    g_UiHandlers.DescriptorOfWindow = [](int) { return &g_PalettePlacement; };
    g_UiHandlers.CreateToolWindowById = [](int id) {
        g_PaletteWindows++;
        PFrameWindow* window = new PFrameWindow("", id, WT_TOOL, true, false, 0, 0, 100, 100, false, false);
        CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_HASSTRINGS, 0, 0, 90, 90,
                        window->hwnd, (HMENU)1911, GetModuleHandleA(NULL), NULL);
        return window;
    };
    Palette* first = new Palette(static_cast<const Palette*>(nullptr));
    Palette* second = new Palette(static_cast<const Palette*>(nullptr));
    strcpy(first->name, "Autumn");
    strcpy(second->name, "Ocean deep blue");
    g_Palettes.Append(first);
    g_Palettes.Append(second);

    ASSERT_TRUE(g_PresetPalettePopup.Open(40, 50));
    ASSERT_TRUE(g_PresetPalettePopup.Open(40, 50));   // open again: the same window, filled anew
    EXPECT_EQ(1, g_PaletteWindows);
    PFrameWindow* popup = g_PresetPalettePopup.window;
    HWND list = GetDlgItem(popup->hwnd, 1911);
    EXPECT_EQ(2, (int)SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, (int)SendMessageA(list, LB_GETCURSEL, 0, 0));
    EXPECT_EQ((LRESULT)second, SendMessageA(list, LB_GETITEMDATA, 1, 0));
    EXPECT_GT(g_PresetPalettePopup.widestItem, 0);
    RECT box;
    GetWindowRect(popup->hwnd, &box);
    EXPECT_EQ(40, box.left);
    EXPECT_EQ(50, box.top);
    EXPECT_EQ(210, box.right - box.left);
    EXPECT_EQ(180, box.bottom - box.top);
    EXPECT_EQ(list, GetFocus());

    // Asked for past the screen's bottom right corner, it stays wholly on
    // the screen.
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN), screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ASSERT_TRUE(g_PresetPalettePopup.Open(screenWidth - 20, screenHeight - 10));
    GetWindowRect(popup->hwnd, &box);
    EXPECT_EQ(screenWidth, box.right);
    EXPECT_EQ(screenHeight, box.bottom);
    EXPECT_EQ(210, box.right - box.left);

    ExpectSizeSavedOnClose(g_PresetPalettePopup, g_PalettePlacement);
    g_Palettes.DeleteAllNodes();
}

}  // namespace
