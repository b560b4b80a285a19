// The alpha channel window's glue: the preview strip, the grey ramp of the
// analyzer, the refresh after an edit and adding a point by a click, with
// a recording stand-in for the window.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "calc/DisplayPalette.h"
#include "document/colour/AlphaChannel.h"
#include "document/colour/Palette.h"
#include "document/FractalType.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "tests/calc/AlphaChannelTestSupport.h"
#include "toolwindows/AlphaChannelWindow.h"

namespace {

// Records what the glue asks of the window.
struct ViewsRecorder : AlphaChannelViews {
    Fractal* ShownFractal() override { return shown; }
    bool IsOpen() override { return open; }
    int PlotWidth() override { return width; }
    int MaxPlotWidth() override { return 1200; }
    void RedrawPlot() override { calls.push_back("redraw"); }
    void InvalidateStrips() override { calls.push_back("strips"); }
    void ShowSelection() override { calls.push_back("selection"); }

    Fractal* shown = nullptr;
    bool open = true;
    int width = 1000;
    std::vector<std::string> calls;
};

// The screen depth for one test.
struct ScreenDepthScope {
    explicit ScreenDepthScope(int depth) : saved(ScreenDepth) { ScreenDepth = depth; }
    ~ScreenDepthScope() { ScreenDepth = saved; }
    int saved;
};

}  // namespace

// The preview strip samples the table across the plot (the last pixel of a
// 1000-pixel plot from entry 399): greys on deep displays, the colour
// cube's nearest grey on 8-bit ones; the strip panels' rows sample it over
// their height. A closed window gets nothing.
TEST(AlphaChannelWindow, Strip)
{
    Fractal fractal(FT_ESCAPETIME, 0);
    for (int k = 0; k < ALPHA_TABLE_SIZE; k++)
        fractal.alphaChannel.alphaTable[k] = (uint8_t)(k & 0xFF);
    ViewsRecorder views;
    {
        ScreenDepthScope depth(24);
        BuildAlphaStrip(&views, &fractal);
        ASSERT_EQ(views.stripWidth, 1000);
        EXPECT_EQ(views.strip.size(), 3600u);
        struct Case { int pixel, entry; };
        const Case cases[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 500, 200 }, { 998, 399 }, { 999, 399 } };
        for (const Case& c : cases)
            for (int b = 0; b < 3; b++)
                EXPECT_EQ(views.strip[3 * c.pixel + b], c.entry & 0xFF) << "pixel " << c.pixel;
        // The panels' rows run over the whole table, bottom to top.
        const Case rows[] = { { 0, 0 }, { 128, 200 }, { 255, 398 } };
        for (const Case& c : rows)
            for (int b = 0; b < 3; b++)
                EXPECT_EQ(views.stripRows[c.pixel][b], c.entry & 0xFF) << "row " << c.pixel;
    }
    {
        ScreenDepthScope depth(8);
        views.width = 400;
        BuildAlphaStrip(&views, &fractal);
        ASSERT_EQ(views.stripWidth, 400);
        for (int c = 0; c < 400; c += 37) {
            const RGBQUAD& e = ColorCubePalette->colorTable[views.strip[c]];
            int a = c & 0xFF;
            EXPECT_TRUE(e.rgbRed == e.rgbGreen && e.rgbGreen == e.rgbBlue) << "pixel " << c;
            EXPECT_NEAR(e.rgbRed, a, 30) << "pixel " << c;
        }
    }
    ViewsRecorder closed;
    closed.open = false;
    BuildAlphaStrip(&closed, &fractal);
    EXPECT_EQ(closed.stripWidth, 0);
    EXPECT_TRUE(closed.strip.empty());
}

TEST(AlphaChannelWindow, DisplayRamp)
{
    {
        ScreenDepthScope depth(24);
        SetupAlphaDisplayPalette();
        EXPECT_EQ(g_AlphaDisplayRamp.bits, 24);
        EXPECT_EQ(g_AlphaDisplayRamp.greys[77][0], 77);
        EXPECT_EQ(g_AlphaDisplayRamp.greys[255][2], 255);
    }
    ScreenDepthScope depth(8);
    SetupAlphaDisplayPalette();
    EXPECT_EQ(g_AlphaDisplayRamp.bits, 8);
    for (int i = 0; i < 256; i += 17) {
        const RGBQUAD& e = g_AlphaDisplayRamp.colours[g_AlphaDisplayRamp.indices[i]];
        EXPECT_TRUE(e.rgbRed == e.rgbGreen && e.rgbGreen == e.rgbBlue) << i;
        EXPECT_NEAR(e.rgbRed, i, 30) << i;
        EXPECT_EQ(e.rgbReserved, 0);
    }
    EXPECT_EQ(memcmp(&g_AlphaDisplayRamp.colours[100], &ColorCubePalette->colorTable[100], 3), 0);
}

// A click adds a rounded, selected point. An escape-time fractal is
// resampled and its strip rebuilt; another type only records the undo step.
TEST(AlphaChannelWindow, AddAlphaPoint)
{
    ViewsRecorder views;
    EXPECT_EQ(AddAlphaPoint(&views, 10, 10), nullptr);
    EXPECT_EQ(AddAlphaPoint(nullptr, 10, 10), nullptr);

    Fractal escape(FT_ESCAPETIME, 0);
    views.shown = &escape;
    CurveKnot* first = escape.alphaChannel.selectedPoint;
    CurveKnot* p = AddAlphaPoint(&views, 199.6, 0.4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Points(escape.alphaChannel), (PointList{ { 0, 255 }, { 200, 0 } }));
    EXPECT_EQ(escape.alphaChannel.selectedPoint, p);
    EXPECT_TRUE(p->selected);
    EXPECT_FALSE(first->selected);
    EXPECT_EQ(escape.alphaChannel.alphaTable[200], 0);
    EXPECT_EQ(escape.alphaChannel.alphaTable[100], 127);
    EXPECT_EQ(views.stripWidth, 1000);
    EXPECT_EQ(views.calls, (std::vector<std::string>{ "strips", "redraw", "selection", "redraw" }));
    ASSERT_NE(escape.undoSteps.GetTail(), nullptr);
    EXPECT_STREQ(escape.undoSteps.GetTail()->name, "Alpha Channel changed");

    Fractal plasma(FT_PLASMA, 0);
    views.shown = &plasma;
    views.calls.clear();
    views.stripWidth = 0;
    ASSERT_NE(AddAlphaPoint(&views, 100, 0), nullptr);
    EXPECT_EQ(plasma.alphaChannel.points.Count(), 2);
    EXPECT_EQ(plasma.alphaChannel.alphaTable[100], 255);
    EXPECT_EQ(views.stripWidth, 0);
    EXPECT_EQ(views.calls, (std::vector<std::string>{ "selection", "redraw" }));
    ASSERT_NE(plasma.undoSteps.GetTail(), nullptr);
    EXPECT_STREQ(plasma.undoSteps.GetTail()->name, "Alpha Channel changed");
}

// The refresh acts on escape-time fractals only.
TEST(AlphaChannelWindow, RefreshActsOnEscapeTimeOnly)
{
    ViewsRecorder views;
    Fractal escape(FT_ESCAPETIME, 0), plasma(FT_PLASMA, 0);
    for (Fractal* f : { &escape, &plasma })
        SetPoints(f->alphaChannel, { { 0, 0 }, { 200, 200 } });

    RefreshAlphaChannel(&views, &plasma, true, true);
    EXPECT_EQ(plasma.alphaChannel.alphaTable[100], 255);
    EXPECT_TRUE(views.calls.empty());
    // The strips follow every refresh (a drag's steps do not redraw the
    // plot); redraw adds the plot.
    RefreshAlphaChannel(&views, &escape, false, false);
    EXPECT_EQ(escape.alphaChannel.alphaTable[100], 100);
    EXPECT_EQ(views.calls, (std::vector<std::string>{ "strips" }));
    views.calls.clear();
    RefreshAlphaChannel(&views, &escape, true, false);
    EXPECT_EQ(views.calls, (std::vector<std::string>{ "strips", "redraw" }));
}
