// Child-window sizing: the sizes a fractal window acts on, the minimum
// outer size of a tool window from its grids and frame (or its placement
// for tabbed windows), the colour chooser kept in proportion by whichever
// edge is dragged, and the pending resize forgotten with its fractal.
#include <gtest/gtest.h>
#include <windows.h>

#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/FractalThreads.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ChildSizing.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/PanelBuilder.h"
#include "ui/WindowPlacement.h"

namespace {

TEST(FractalWindowSize, SizesTooSmallInBothDirectionsAreLeftAlone)
{
    struct Case {
        int width, height;
        bool usable;
    } cases[] = {{40, 50, false}, {40, 51, true}, {50, 10, true}, {100, 0, false}, {0, 60, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.usable, IsUsableFractalWindowSize(c.width, c.height)) << c.width << "x" << c.height;
}

// A resize stops a layered fractal's tree and restarts it only where a
// calculation was under way: one of a layer two levels down counts as
// well, or a window dragged back to its size left that layer stopped.
TEST(FractalWindowSize, ACalculationAtAnyDepthIsUnderway)
{
    PrepareDocumentModel();
    Fractal outer(FT_LAYERED, 0), mid(FT_LAYERED, 0), inner(FT_PLASMA, 0);
    Layer outerRecord, midRecord;
    outerRecord.fractal = &mid;
    midRecord.fractal = &inner;
    LayersOf(&outer)->layers.Append(&outerRecord);
    LayersOf(&mid)->layers.Append(&midRecord);
    FractalTask tasks[3];
    Fractal* tree[3] = {&outer, &mid, &inner};
    for (int i = 0; i < 3; ++i) {
        tasks[i].progress = 1.0;
        tasks[i].calculationState = CS_IMAGE_DONE;
        tree[i]->task = &tasks[i];
    }
    EXPECT_FALSE(CalculationUnderway(&outer));
    for (int i = 0; i < 3; ++i) {
        tasks[i].command = FTC_RECALCULATE;
        EXPECT_TRUE(CalculationUnderway(&outer)) << "fractal " << i;
        tasks[i].command = 0;
    }
    for (int i = 0; i < 3; ++i)
        tree[i]->task = nullptr;
    LayersOf(&mid)->layers.Remove(&midRecord);
    LayersOf(&outer)->layers.Remove(&outerRecord);
    midRecord.fractal = outerRecord.fractal = nullptr;
}

TEST(FractalWindowSize, APendingResizeIsForgottenWithItsFractal)
{
    PrepareDocumentModel();
    g_FractalDestroyed = &ForgetPendingResize;
    Fractal* other = new Fractal(FT_PLASMA, 0);
    Fractal* pending = new Fractal(FT_PLASMA, 0);
    PendingResizeFractal = pending;
    delete other;
    EXPECT_EQ(pending, PendingResizeFractal);
    delete pending;
    EXPECT_EQ(nullptr, PendingResizeFractal);
    g_FractalDestroyed = nullptr;
}

const GridLineSpec kWide = {150, 0.0f, 0}, kHigh = {60, 0.0f, 0}, kLow = {20, 0.0f, 0}, kFill = {0, 0.0f, 5};
const GridLineSpec* const kColumns[] = {&kWide, &kFill, nullptr};
const GridLineSpec* const kRows[] = {&kHigh, &kFill, nullptr};
const GridLineSpec* const kLowRows[] = {&kLow, nullptr};
GridLayout g_Grid(kColumns, kRows);
GridLayout g_LowGrid(kColumns, kLowRows);
ControlDescriptor g_Table[2];
WindowDescriptor g_Placement("sizing test", 175, 1, 0, 0, 300, 300, 0, 0, 0, 0);

ControlDescriptor Row(int type, GridLayout* grid, unsigned cell = 0, int parameter = 0)
{
    ControlDescriptor row = {};
    row.type = type;
    row.parameter = parameter;
    row.id = 5000;
    row.cell = cell;
    row.grid = grid;
    return row;
}

class MinimumSize : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        g_UiHandlers.ControlTableOfWindow = [](int id) -> ControlDescriptor* { return id == 680 ? g_Table : nullptr; };
        g_UiHandlers.DescriptorOfWindow = [](int) { return &g_Placement; };
        window = new PFrameWindow("sizing", 680, WT_TOOL, true, false, 0, 0, 400, 300, false, false);
        RECT outer, client;
        GetWindowRect(window->hwnd, &outer);
        GetClientRect(window->hwnd, &client);
        frameHeight = (outer.bottom - outer.top) - client.bottom;
    }
    void TearDown() override { delete window; }
    RECT Proposed(int edge = WMSZ_BOTTOMRIGHT)
    {
        RECT rect = {0, 0, 10, 10};
        EXPECT_TRUE(ApplyMinimumWindowSize(window, edge, &rect));
        return rect;
    }

    HandlerRecorder recorder;
    PFrameWindow* window = nullptr;
    int frameHeight = 0;
};

// Grids of 150 x 60 in a frame that adds frameHeight: 158 x (60 + frame -
// 2); grids of 20 pixels give the floor of 80; a tabbed window its
// placement's minimum.
TEST_F(MinimumSize, FromTheGridsAndTheFrame)
{
    // A window never laid out has grids of no minimum: only the floors.
    static GridLayout fresh(kColumns, kRows);
    g_Table[0] = Row(CT_LISTBOX, &fresh);
    g_Table[1] = {};
    RECT floors = Proposed();
    EXPECT_EQ(100, floors.right);
    EXPECT_EQ(80, floors.bottom);

    g_Grid.SetSize(400, 300);
    g_LowGrid.SetSize(400, 300);
    g_Table[0] = Row(CT_LISTBOX, &g_Grid);
    RECT rect = Proposed();
    EXPECT_EQ(158, rect.right);
    EXPECT_EQ(60 + frameHeight - 2, rect.bottom);
    RECT larger = {10, 20, 500, 400};
    ApplyMinimumWindowSize(window, WMSZ_BOTTOMRIGHT, &larger);
    EXPECT_EQ(500, larger.right);
    EXPECT_EQ(400, larger.bottom);

    g_Table[0] = Row(CT_LISTBOX, &g_LowGrid);
    EXPECT_EQ(80, Proposed().bottom);
    g_Table[0] = Row(CT_TABCONTROL, &g_Grid);
    EXPECT_EQ(175, Proposed().bottom);

    PFrameWindow* other = new PFrameWindow("no table", 681, WT_TOOL, true, false, 0, 0, 100, 100, false, false);
    RECT untouched = {0, 0, 10, 10};
    EXPECT_FALSE(ApplyMinimumWindowSize(other, WMSZ_BOTTOMRIGHT, &untouched));
    EXPECT_EQ(10, untouched.right);
    delete other;
}

// The chooser's cell spans the grid but its first column and row: 150
// wider and 60 higher than the cell; it stays 22 (44 with the opacity bar)
// wider than high.
TEST(ColorChooserProportion, HeightFollowsWidthAndTheOtherWayRound)
{
    StartToolkitOnce();
    ControlDescriptor table[2] = {Row(CT_COLORCHOOSER, &g_Grid, GridCell(1, 1, 1, 1)), {}};
    int w = 0, h = 0;
    ChooserHeightForWidth(table, 400, &w, &h);
    EXPECT_EQ(400, w);
    EXPECT_EQ(60 + (400 - 150) - 22, h);
    ChooserWidthForHeight(table, 300, &w, &h);
    EXPECT_EQ(150 + (300 - 60) + 22, w);
    EXPECT_EQ(300, h);
    table[0].parameter = 1;
    ChooserHeightForWidth(table, 400, &w, &h);
    EXPECT_EQ(60 + 250 - 44, h);
}

}  // namespace
