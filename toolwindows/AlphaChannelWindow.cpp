// The alpha channel's window glue: the analyzer's grey ramp, the preview
// strip (greys on deep displays, colour-cube indices on 8-bit ones), the
// menu check, the refresh after an edit and the click that adds a point.
// Only escape-time fractals use their alpha channel, so only they are
// resampled and recalculated.
#include "toolwindows/AlphaChannelWindow.h"

#include <math.h>
#include <string.h>

#include "calc/DisplayPalette.h"
#include "document/colour/Palette.h"
#include "compiler/CompileHost.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/Undo.h"

AlphaDisplayRamp g_AlphaDisplayRamp;

namespace {

// The colour-cube index of grey a (its top four bits in all three channels).
uint8_t GreyIndex(int a)
{
    return DitherLookup()[(a >> 4) * 273];
}

// The channel's opacity at pixel c of a strip w pixels long.
uint8_t AlphaAt(const uint8_t* table, int c, int w)
{
    int entry = (int)((double)c / w * ALPHA_TABLE_SIZE + 0.5);
    return table[entry < ALPHA_TABLE_SIZE ? entry : ALPHA_TABLE_SIZE - 1];
}

}  // namespace

void SetupAlphaDisplayPalette()
{
    AlphaDisplayRamp& ramp = g_AlphaDisplayRamp;
    memset(&ramp, 0, sizeof ramp);
    ramp.bits = ScreenDepth <= 8 ? 8 : 24;
    for (int i = 0; i < 256; i++) {
        if (ramp.bits == 8) {
            ramp.indices[i] = GreyIndex(i);
        } else {
            ramp.greys[i][0] = ramp.greys[i][1] = ramp.greys[i][2] = (uint8_t)i;
        }
    }
    if (ramp.bits == 8 && ColorCubePalette) {
        memcpy(ramp.colours, ColorCubePalette->colorTable, sizeof ramp.colours);
        for (RGBQUAD& c : ramp.colours)
            c.rgbReserved = 0;
    }
}

void BuildAlphaStrip(AlphaChannelViews* views, Fractal* fractal)
{
    if (!views || !fractal || !views->IsOpen())
        return;
    int widest = views->MaxPlotWidth();
    if (views->strip.empty() && widest > 0)
        views->strip.assign((size_t)widest * 3, 0);
    int w = views->PlotWidth();
    if (w > widest)
        w = widest;
    if (w < 0)
        w = 0;
    views->stripWidth = w;
    const uint8_t* table = fractal->alphaChannel.alphaTable;
    bool eightBit = ScreenDepth <= 8;
    for (int c = 0; c < w; c++) {
        uint8_t a = AlphaAt(table, c, w);
        if (eightBit) {
            views->strip[c] = GreyIndex(a);
        } else {
            uint8_t* pixel = &views->strip[3 * c];
            pixel[0] = pixel[1] = pixel[2] = a;
        }
    }
    // The panels paint nothing on 8-bit displays.
    if (!eightBit)
        for (int k = 0; k < STRIP_ROWS; k++)
            memset(views->stripRows[k], AlphaAt(table, k, STRIP_ROWS), 3);
    views->InvalidateStrips();
}

void RefreshAlphaChannel(AlphaChannelViews* views, Fractal* fractal, bool redraw, bool recalculate)
{
    if (!HasAlphaChannel(fractal))
        return;
    fractal->alphaChannel.Resample();
    BuildAlphaStrip(views, fractal);
    if (redraw && views)
        views->RedrawPlot();
    if (recalculate)
        fractal->Recalculate();
}

CurveKnot* AddAlphaPoint(AlphaChannelViews* views, double x, double y)
{
    Fractal* fractal = views ? views->ShownFractal() : nullptr;
    if (!fractal)
        return nullptr;
    AlphaChannel& channel = fractal->alphaChannel;
    CurveKnot* point = channel.InsertPoint(trunc(x + 0.5), trunc(y + 0.5));
    if (channel.selectedPoint)
        channel.selectedPoint->selected = 0;
    point->selected = 1;
    channel.selectedPoint = point;
    if (HasAlphaChannel(fractal))
        RefreshAlphaChannel(views, fractal, true, true);
    views->ShowSelection();
    views->RedrawPlot();
    AddUndoStep(fractal, "Alpha Channel changed");
    return point;
}

bool HandleAlphaMenuCommand(AlphaChannelViews* views, Fractal* fractal, int id)
{
    // The same tolerances as the palette's simplifications.
    static const double kTolerances[] = {4, 10, 20};
    if (id < ALPHA_MENU_SIMPLIFY_SMALL || id > ALPHA_MENU_MOVE_POINTS)
        return false;
    if (!fractal)
        return true;
    AlphaChannel& channel = fractal->alphaChannel;
    switch (id) {
    case ALPHA_MENU_SELECT_ALL:
    case ALPHA_MENU_INVERT_SELECTION:
        for (ListNode* n = channel.points.GetHead(); n; n = n->next)
            AsKnot(n)->selected = id == ALPHA_MENU_INVERT_SELECTION ? !AsKnot(n)->selected : 1;
        if (views && views->IsOpen())
            views->RedrawPlot();
        break;
    case ALPHA_MENU_MOVE_POINTS:
        channel.dragknotmode = channel.dragknotmode == 1 ? 0 : 1;
        break;
    default:
        channel.Simplify(kTolerances[id - ALPHA_MENU_SIMPLIFY_SMALL]);
        RefreshAlphaChannel(views, fractal, true, true);
        AddUndoStep(fractal, "Alpha Channel changed");
        break;
    }
    return true;
}
