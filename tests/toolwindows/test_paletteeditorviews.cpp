// The palette editor window's operations on the current fractal, with a
// recording stand-in for the window: the colour model switch (alignment,
// conversion, ranges, labels, weights), the knot a click adds (offset and
// wrap, both knot modes), the menu's commands with their undo steps, and
// the preview strips on deep and 8-bit displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/DisplayPalette.h"
#include "document/colour/ColorModels.h"
#include "calc/colour/PaletteEditor.h"
#include "document/Undo.h"
#include "tests/document/FolderTestSupport.h"
#include "toolwindows/PaletteEditorViews.h"

namespace {

// Records what the operations ask of the window.
struct ViewsRecorder : PaletteEditorViews {
    bool IsOpen() override { return true; }
    void RedrawChannel(int c) override { calls.push_back("redraw " + std::to_string(c)); }
    void InvalidateChannelStrips(int c) override { calls.push_back("strips " + std::to_string(c)); }
    void SetChannelRange(int c, double top) override
    {
        calls.push_back("range " + std::to_string(c) + " " + std::to_string((int)top));
    }
    void SetChannelLabels(int model) override { calls.push_back("labels " + std::to_string(model)); }
    void SetChannelWeights(int a, int b, int c) override
    {
        calls.push_back("weights " + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }
    void LayoutControls() override { calls.push_back("layout"); }
    void ShowSelection(int c) override { calls.push_back("selection " + std::to_string(c)); }
    int PlotWidth() override { return 4; }
    int MaxPlotWidth() override { return 8; }

    std::vector<std::string> calls;

    bool Called(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

std::string Knots(const Palette& p, int channel)
{
    std::string text;
    for (const ListNode* n = p.knots[channel].GetHead(); n; n = n->next)
        text += (text.empty() ? "" : " ") + std::to_string((int)(AsKnot(n)->x + 0.5)) + ":" +
                std::to_string((int)(AsKnot(n)->y + 0.5));
    return text;
}

std::vector<std::string> UndoNames(Fractal* f)
{
    std::vector<std::string> names;
    for (ListNode* n = f->undoSteps.GetHead(); n; n = n->next)
        names.push_back(n->name);
    return names;
}

class PaletteEditorOps : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        savedDepth = ScreenDepth;
        ScreenDepth = 24;
        folder = NewFolder("Edit.par");
        fractal = Named("F", FT_ESCAPETIME);
        folder->AddFractal(fractal, false);
        folder->currentFractal = fractal;
        CurrentFolder = folder;
        StartingPalette();
        AddUndoStep(fractal, "###Starting point");
    }
    // Pure red at 0, pure green at 100, blue's one knot at 0: knot mode
    // each.
    void StartingPalette()
    {
        Palette& p = fractal->palette;
        p.ClearKnots(-1);
        p.InsertKnot(0, 0, 255);
        p.InsertKnot(0, 100, 0);
        p.InsertKnot(1, 0, 0);
        p.InsertKnot(1, 100, 255);
        p.InsertKnot(2, 0, 0);
        p.knotmode = KNOTMODE_EACH;
        p.colormodel = CM_RGB;
        p.offset = 0;
        p.Rebuild();
    }
    void TearDown() override
    {
        g_PaletteEditor = nullptr;
        ScreenDepth = savedDepth;
        FolderFixture::TearDown();
    }
    FractalFolder* folder;
    Fractal* fractal;
    int savedDepth;
};

// Each -> HSV aligns first (knots at 0 and 100 in every channel), stays in
// knot mode all and converts the triples: pure red becomes (0, 255, 255).
// The window's hue range, labels, weights and layout follow.
TEST_F(PaletteEditorOps, ColourModelAlignsAndConverts)
{
    ViewsRecorder views;
    SetPaletteColorModel(&views, CM_HSV, false);
    Palette& p = fractal->palette;
    EXPECT_EQ(CM_HSV, p.colormodel);
    EXPECT_EQ(KNOTMODE_ALL, p.knotmode);
    EXPECT_EQ("0:0 100:120", Knots(p, 0));
    EXPECT_EQ("0:255 100:255", Knots(p, 1));
    EXPECT_EQ("0:255 100:255", Knots(p, 2));
    for (const char* call : {"range 0 359", "labels 2", "weights 433", "layout", "redraw 2", "strips 0"})
        EXPECT_TRUE(views.Called(call)) << call;

    // The model it has already: nothing at all.
    views.calls.clear();
    std::string before = Knots(p, 0);
    SetPaletteColorModel(&views, CM_HSV, false);
    EXPECT_TRUE(views.calls.empty());
    EXPECT_EQ(before, Knots(p, 0));
}

// The row weights and the first channel's range of every model.
TEST_F(PaletteEditorOps, WeightsAndRangeByModel)
{
    struct Case {
        int model;
        const char* weights;
        const char* range;
    } cases[] = {
        {CM_CMY, "weights 555", "range 0 255"}, {CM_HSV, "weights 433", "range 0 359"},
        {CM_HSL, "weights 323", "range 0 359"}, {CM_YIQ, "weights 333", "range 0 255"},
        {CM_YUV, "weights 333", "range 0 255"}, {CM_RGB, "weights 555", "range 0 255"},
    };
    for (const Case& c : cases) {
        ViewsRecorder views;
        SetPaletteColorModel(&views, c.model, false);
        EXPECT_TRUE(views.Called(c.weights)) << c.model;
        EXPECT_TRUE(views.Called(c.range)) << c.model;
    }
}

// A click reads the colour under it through the offset, wrapped at 252
// (x 250 with offset 10 reads entry 8); knot mode all adds a knot to every
// channel with that colour, the clicked channel taking the click's y; each
// adds one knot. Each records "Palette changed".
TEST_F(PaletteEditorOps, ClickAddsKnots)
{
    Palette& p = fractal->palette;
    p.knotmode = KNOTMODE_ALL;
    p.AlignKnots(nullptr);
    p.offset = 10;
    p.Rebuild();
    RGBQUAD under = p.colorTable[8];
    ViewsRecorder views;
    CurveKnot* knot = AddPaletteKnot(&views, 1, 249.6, 77.4);
    ASSERT_NE(nullptr, knot);
    EXPECT_EQ(250, knot->x);
    CurveKnot* red = AsKnot(p.knots[0].GetTail());
    EXPECT_EQ(250, red->x);
    EXPECT_EQ(under.rgbRed, red->y);
    EXPECT_EQ(77, AsKnot(p.knots[1].GetTail())->y);
    EXPECT_EQ(under.rgbBlue, AsKnot(p.knots[2].GetTail())->y);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(AsKnot(p.knots[c].GetTail()), p.selectedKnot[c]);
    EXPECT_TRUE(views.Called("selection 1"));

    p.knotmode = KNOTMODE_EACH;
    ASSERT_NE(nullptr, AddPaletteKnot(&views, 2, 30, 40));
    EXPECT_EQ(4, p.knots[2].Count());
    EXPECT_EQ(3, p.knots[0].Count());
    EXPECT_EQ(nullptr, AddPaletteKnot(&views, 2, 30, 50)) << "the place is taken";
    EXPECT_EQ((std::vector<std::string>{"###Starting point", "Palette changed", "Palette changed"}),
              UndoNames(fractal));
}

// The menu's commands: the models in model order (YIQ and YUV last),
// simplifying, the knot modes and the selection; undo steps
// where the palette changes.
TEST_F(PaletteEditorOps, MenuCommands)
{
    ViewsRecorder views;
    Palette& p = fractal->palette;
    EXPECT_TRUE(HandlePaletteMenuCommand(&views, PALETTE_MENU_YUV));
    EXPECT_EQ(CM_YUV, p.colormodel);

    p.ClearKnots(-1);
    for (int x = 0; x <= 200; x += 10)
        for (int c = 0; c < 3; c++)
            p.InsertKnot(c, x, x + (x == 100 ? 30 : 0));
    EXPECT_TRUE(HandlePaletteMenuCommand(&views, PALETTE_MENU_SIMPLIFY_LARGE));
    EXPECT_LT(p.knots[0].Count(), 21);
    bool bump = false;
    for (ListNode* n = p.knots[0].GetHead(); n; n = n->next)
        bump = bump || (AsKnot(n)->x == 100 && AsKnot(n)->y == 130);
    EXPECT_TRUE(bump) << "the knot off the line stays";

    EXPECT_TRUE(HandlePaletteMenuCommand(&views, PALETTE_MENU_KNOT_PER_COMPONENT));
    EXPECT_EQ(KNOTMODE_EACH, p.knotmode);
    EXPECT_TRUE(HandlePaletteMenuCommand(&views, PALETTE_MENU_MOVE_KNOTS));
    EXPECT_EQ(1, p.dragknotmode);

    EXPECT_TRUE(HandlePaletteMenuCommand(&views, PALETTE_MENU_SELECT_ALL));
    EXPECT_TRUE(AsKnot(p.knots[2].GetTail())->selected);
    EXPECT_TRUE(HandlePaletteMenuCommand(&views, PALETTE_MENU_INVERT_SELECTION));
    EXPECT_FALSE(AsKnot(p.knots[0].GetHead())->selected);

    EXPECT_FALSE(HandlePaletteMenuCommand(&views, PALETTE_MENU_CHOOSE_PRESET));
    EXPECT_FALSE(HandlePaletteMenuCommand(&views, PALETTE_MENU_CREATE_PRESET));
    EXPECT_FALSE(HandlePaletteMenuCommand(&views, PALETTE_MENU_INVERT_SELECTION + 1));
    EXPECT_EQ((std::vector<std::string>{"###Starting point", "Palette changed", "Palette changed",
                                        "Palette changed"}),
              UndoNames(fractal));
}

// The gradient strip by display: blue, green, red on deep displays (then
// the channel strips too), the entry itself for an 8-bit fractal on an
// 8-bit display, and the colour cube's index for a 24-bit fractal there
// (channel strips untouched). The channel strip of red runs red from 0 to
// 255 at the selected knot's green and blue.
TEST_F(PaletteEditorOps, PreviewStrips)
{
    ViewsRecorder views;
    g_PaletteEditor = &views;
    const RGBQUAD* table = fractal->palette.colorTable;
    BuildPalettePreview(&views, table, false);
    ASSERT_EQ(4, views.gradientWidth);
    ASSERT_EQ(24u, views.gradient.size());
    EXPECT_EQ(table[126].rgbRed, views.gradient[2 * 3 + 2]);   // pixel 2: 2 / 4 * 252
    EXPECT_EQ(table[126].rgbGreen, views.gradient[2 * 3 + 1]);
    EXPECT_EQ(200, views.channelStrips[0][200][2]);
    EXPECT_EQ(fractal->palette.colorTable[0].rgbBlue, views.channelStrips[0][200][0]);

    ScreenDepth = 8;
    views.channelStrips[0][200][2] = 0;
    fractal->header->DisplayDepth = 8;
    BuildPalettePreview(&views, table, false);
    EXPECT_EQ(189, views.gradient[3]);
    fractal->header->DisplayDepth = 24;
    BuildPalettePreview(&views, table, false);
    const RGBQUAD& c = table[189];
    EXPECT_EQ(DitherLookup()[(c.rgbRed >> 4) << 8 | (c.rgbGreen >> 4) << 4 | c.rgbBlue >> 4], views.gradient[3]);
    EXPECT_EQ(0, views.channelStrips[0][200][2]) << "no channel strips on 8-bit displays";
}

// The channel strips of a deep display, by model: each strip is the
// selected knot's colour with only its channel running 0..255 (the hue
// over 360 degrees), as blue, green, red. The fixture's knots at 0 are
// pure red, those at 100 pure green.
TEST_F(PaletteEditorOps, ChannelStripPixelsByModel)
{
    struct Case {
        int model;
        int knot;  // the selected knots' position
        int channel;
        int step;
        uint8_t blue, green, red;
    } cases[] = {
        {CM_RGB, 0, 1, 128, 0, 128, 255},   // red with green 128
        {CM_RGB, 100, 0, 200, 0, 255, 200}, // the selected knot decides the base
        {CM_RGB, 0, 2, 255, 255, 0, 255},
        {CM_CMY, 0, 0, 100, 0, 0, 155},     // cyan 100 takes red down to 155
        {CM_HSV, 0, 0, 64, 0, 255, 127},    // hue 90 degrees
        {CM_HSV, 0, 0, 128, 255, 255, 0},   // hue 180 degrees: cyan
        {CM_HSV, 0, 2, 51, 0, 0, 51},       // value 51
        {CM_HSL, 0, 1, 0, 127, 127, 127},   // no saturation: the lightness's grey
        {CM_HSL, 0, 2, 255, 255, 255, 255}, // full lightness: white
    };
    for (const Case& c : cases) {
        StartingPalette();
        Palette& p = fractal->palette;
        SetPaletteColorModel(nullptr, c.model, false);
        for (int ch = 0; ch < 3; ch++)
            for (ListNode* n = p.knots[ch].GetHead(); n; n = n->next)
                if ((int)AsKnot(n)->x == c.knot)
                    p.selectedKnot[ch] = AsKnot(n);
        p.Rebuild();
        ViewsRecorder views;
        DrawPaletteChannelPreviews(&views, true);
        const uint8_t* pixel = views.channelStrips[c.channel][c.step];
        const std::string where = "model " + std::to_string(c.model) + " channel " + std::to_string(c.channel) +
                                  " step " + std::to_string(c.step);
        EXPECT_EQ(c.blue, pixel[0]) << where;
        EXPECT_EQ(c.green, pixel[1]) << where;
        EXPECT_EQ(c.red, pixel[2]) << where;
        EXPECT_TRUE(views.Called("strips " + std::to_string(c.channel))) << where;
    }
}

}  // namespace
