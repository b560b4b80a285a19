// The palette editor and the alpha channel window opened with a current
// escape-time fractal: their curves edit the fractal's own knot lists, the
// model labels follow a change of the colour model, and the palette and
// alpha operations find the windows only while they are open; a palette
// change of the shown fractal goes through the open editor.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "document/colour/ColorModels.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "tests/toolwindows/ControlReading.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/PaintedPanels.h"
#include "ui/controls/Label.h"
#include "ui/controls/NumberEdit.h"
#include "ui/widgets/DisplayField.h"

namespace {

std::string LabelOf(int id)
{
    PControl* control = FindToolControl(id);
    if (control == nullptr || control->typeId != CT_NUMBEREDIT)
        return "(no field)";
    PLabel* label = static_cast<PNumberEdit*>(control)->label;
    char text[64] = "";
    if (label != nullptr)
        GetWindowTextA(label->hwnd, text, sizeof text);
    return text;
}

class PaletteWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartToolWindowEnvironment();
        BindOtherWindowContents();
    }
    static void TearDownTestSuite() { EndToolWindowEnvironment(); }
    void SetUp() override
    {
        fractal = new Fractal(FT_ESCAPETIME, 0);
        folder.currentFractal = fractal;
        CurrentFolder = &folder;
    }
    void TearDown() override
    {
        CloseAllToolWindows();
        CurrentFolder = nullptr;
        folder.currentFractal = nullptr;
        delete fractal;
    }

    FractalFolder folder;
    Fractal* fractal = nullptr;
};

TEST_F(PaletteWindows, TheEditorsCurvesAreThePalettesKnots)
{
    EXPECT_FALSE(g_PaletteEditor->IsOpen());
    ASSERT_EQ(2, OpenToolWindow(WID_PALEDIT));
    ASSERT_TRUE(g_PaletteEditor->IsOpen());
    Palette& palette = fractal->palette;
    for (int c = 0; c < 3; c++) {
        PDisplayField* curve = PaletteChannelEditor(c);
        ASSERT_NE(nullptr, curve) << c;
        EXPECT_EQ(&palette.knots[c], curve->knots) << c;
        EXPECT_EQ(&palette.selectedKnot[c], curve->current) << c;
        EXPECT_EQ(&palette.offset, curve->offset) << c;
    }
    EXPECT_EQ("&Hue", LabelOf(2009));
    EXPECT_EQ("&Value", LabelOf(2011));

    // A new colour model through the operations: labels and the hue range.
    SetPaletteColorModel(g_PaletteEditor, CM_HSL, false);
    EXPECT_EQ("&Luminance", LabelOf(2011));
    EXPECT_EQ(359, PaletteChannelEditor(0)->yMax);
    SetPaletteColorModel(g_PaletteEditor, CM_CMY, false);
    EXPECT_EQ("&Cyan", LabelOf(2009));
    EXPECT_EQ(255, PaletteChannelEditor(0)->yMax);

    CloseToolWindow(WID_PALEDIT, true);
    EXPECT_FALSE(g_PaletteEditor->IsOpen());
}

// A palette change of the fractal the open editor shows goes through the
// editor: its smooth box follows the palette (a preset palette brings its
// own). Closed, or showing another fractal, the editor leaves it to the
// fractal.
TEST_F(PaletteWindows, APaletteChangeOfTheShownFractalGoesThroughTheEditor)
{
    EXPECT_FALSE(ApplyPaletteInOpenEditor(fractal));
    ASSERT_EQ(2, OpenToolWindow(WID_PALEDIT));
    Fractal other(FT_ESCAPETIME, 0);
    EXPECT_FALSE(ApplyPaletteInOpenEditor(&other));
    for (int smooth : {3, 0}) {
        fractal->palette.smooth = smooth;
        EXPECT_TRUE(ApplyPaletteInOpenEditor(fractal));
        EXPECT_EQ(smooth != 0, ReadCheckIn(FindToolControl(2016)) != 0) << smooth;
    }
    CloseToolWindow(WID_PALEDIT, true);
}

TEST_F(PaletteWindows, TheAlphaCurveIsTheChannelsPoints)
{
    EXPECT_EQ(nullptr, OpenAlphaChannelViews());
    fractal->alphaChannel.smooth = 3;
    ASSERT_EQ(2, OpenToolWindow(WID_ALPHAWIN));
    AlphaChannelViews* views = OpenAlphaChannelViews();
    ASSERT_NE(nullptr, views);
    EXPECT_EQ(fractal, views->ShownFractal());
    PControl* control = FindToolControl(ALPHA_CURVE_EDITOR);
    ASSERT_NE(nullptr, control);
    PDisplayField* curve = static_cast<PDisplayField*>(control);
    EXPECT_EQ(&fractal->alphaChannel.points, curve->knots);
    EXPECT_EQ(&fractal->alphaChannel.selectedPoint, curve->current);
    EXPECT_NE(nullptr, fractal->alphaChannel.selectedPoint) << "the first point is selected";
    EXPECT_EQ(1, ReadCheckIn(FindToolControl(2036)));

    // The blend preview under the curve shows the selected point's opacity.
    ShowAlphaBlend(200);
    PControl* preview = g_AlphaChannelMain.nop3;
    ASSERT_NE(nullptr, preview);
    ASSERT_EQ(CT_NOP, preview->typeId);
    PNop* blend = static_cast<PNop*>(preview);
    ASSERT_NE(nullptr, blend->output) << "a blend preview";
    EXPECT_EQ(200, blend->blend);
    int shown = 0;
    for (int i = 0; i < BLEND_WIDTH * BLEND_HEIGHT * 3; i++)
        shown += blend->output[i] != blend->imageA[i];
    EXPECT_GT(shown, 0) << "the second picture shows through";
    CloseToolWindow(WID_ALPHAWIN, true);
    ShowAlphaBlend(100);
    EXPECT_EQ(nullptr, OpenAlphaChannelViews());
}

}  // namespace
