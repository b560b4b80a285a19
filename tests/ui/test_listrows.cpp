// The lists whose rows stand for objects of the current fractal: a click
// in the switch column of a formula slot turns the slot on or off and
// records the undo step (a click on the text only selects), and a click in
// a layer row's columns toggles that column's switch.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "document/FormulaInstance.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/controls/OwnerDraw.h"

namespace {

class ListRowTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        PrepareDocumentModel();
        window.reset(new PFrameWindow("rows", 2200, WT_TOOL, true, false, 0, 0, 400, 300, true, false));
    }
    void TearDown() override { window.reset(); }
    // Presses the left button at (x, the middle of row).
    void Click(PListBox& list, int row, int x)
    {
        const int height = (int)SendMessageA(list.hwnd, LB_GETITEMHEIGHT, 0, 0);
        SendMessageA(list.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, row * height + height / 2));
        SendMessageA(list.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, row * height + height / 2));
    }
    std::unique_ptr<PFrameWindow> window;
};

TEST_F(ListRowTest, TheSwitchColumnOfAFormulaSlotTurnsItOnAndOff)
{
    HandlerRecorder recorder;
    Fractal* fractal = new Fractal(FT_ESCAPETIME, 0);
    std::unique_ptr<CurrentFractalScope> current(new CurrentFractalScope(fractal));
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(fractal);
    FormulaInstance* slot = new FormulaInstance(fractal, "Spin", "Spiralix.str");
    block->transformations.Append(slot);
    AddUndoStep(fractal, "###Starting point");

    PListBox list(window.get(), NULL, "", LIST_FORMULA_SLOTS, 10, 10, 300, 200, LBS_OWNERDRAWFIXED);
    const int row = list.AddString("Spin");
    SendMessageA(list.hwnd, LB_SETITEMDATA, row, (LPARAM)slot);
    ASSERT_EQ(1, slot->active);
    Click(list, 0, 30);
    EXPECT_EQ(1, slot->active) << "a click on the text only selects";
    EXPECT_EQ(0, list.GetCurSel());
    Click(list, 0, 10);
    EXPECT_EQ(0, slot->active);
    ASSERT_NE(nullptr, fractal->undoSteps.GetTail());
    EXPECT_STREQ("Transformation on/off", fractal->undoSteps.GetTail()->name);
    Click(list, 0, 10);
    EXPECT_EQ(1, slot->active);

    // Other fractal types have no switch column.
    fractal->header->Type = FT_PLASMA;
    Click(list, 0, 10);
    EXPECT_EQ(1, slot->active);
    fractal->header->Type = FT_ESCAPETIME;
    current.reset();
    delete fractal;
}

TEST_F(ListRowTest, LayerRowsToggleTheSwitchOfTheirColumn)
{
    HandlerRecorder recorder;
    Fractal* layered = new Fractal(FT_LAYERED, 0);
    CurrentFractalScope current(layered);
    Layer layer;
    PListBox list(window.get(), NULL, "", LIST_LAYERS, 10, 10, 300, 200, LBS_OWNERDRAWFIXED);
    const int row = list.AddString("Layer");
    SendMessageA(list.hwnd, LB_SETITEMDATA, row, (LPARAM)&layer);
    const int autoUpdate = layer.autoUpdate, autoZoom = layer.autoZoom;
    Click(list, 0, 45);
    EXPECT_EQ(!autoUpdate, layer.autoUpdate);
    Click(list, 0, 65);
    EXPECT_EQ(!autoZoom, layer.autoZoom);
    Click(list, 0, 150);
    EXPECT_EQ(!autoUpdate, layer.autoUpdate) << "the name column switches nothing";
    delete layered;
}

}  // namespace
