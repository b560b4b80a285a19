// The glue between a fractal's alpha channel and the "Alpha Channel
// Window": the grey ramp of its analyzer, its preview strip, the check mark
// of "Move Control Points", the refresh after an edit and the click that
// adds a point. AlphaChannelContents implements AlphaChannelViews for the
// open window; without views these operations do nothing.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <vector>

#include "ui/PaintedPanels.h"

class CurveKnot;
class Fractal;

// The actions the window's popup menu offers (the application's command
// rows hand them over).
enum AlphaMenuCommand {
    ALPHA_MENU_SIMPLIFY_SMALL,
    ALPHA_MENU_SIMPLIFY_MEDIUM,
    ALPHA_MENU_SIMPLIFY_LARGE,
    ALPHA_MENU_SELECT_ALL,
    ALPHA_MENU_INVERT_SELECTION,
    ALPHA_MENU_MOVE_POINTS,
};

// What the glue needs of the window and its controls.
class AlphaChannelViews {
public:
    virtual ~AlphaChannelViews() {}
    // The fractal the window shows (the current fractal), null without one.
    virtual Fractal* ShownFractal() = 0;
    // False while the window is closed.
    virtual bool IsOpen() = 0;
    // Width of the curve editor's plot now, and the widest it can become.
    virtual int PlotWidth() = 0;
    virtual int MaxPlotWidth() = 0;
    virtual void RedrawPlot() = 0;
    // Both preview strips are invalidated.
    virtual void InvalidateStrips() = 0;
    // The selected point's values are shown in the editor's fields.
    virtual void ShowSelection() = 0;

    // The preview strip: 3 bytes per pixel of the widest plot, allocated on
    // first use. stripWidth pixels are valid: grey blue, green, red on deep
    // displays, one display-palette index per pixel (bytes 0..w-1) on 8-bit
    // displays.
    std::vector<uint8_t> strip;
    int stripWidth = 0;
    // What the two strip panels beside the curve show, on deep displays:
    // the channel from its first entry (bottom) to its last (top) as greys.
    uint8_t stripRows[STRIP_ROWS][3] = {};
};

// The analyzer's 256-step grey ramp, made once at start by
// SetupAlphaDisplayPalette for the screen's depth.
struct AlphaDisplayRamp {
    int bits;                   // 8 or 24
    uint8_t indices[256];       // 8-bit: the colour-cube index of grey i
    uint8_t greys[256][3];      // 24-bit: grey i as blue, green, red
    RGBQUAD colours[256];       // 8-bit: the colour cube's table, reserved bytes 0
};
extern AlphaDisplayRamp g_AlphaDisplayRamp;

void SetupAlphaDisplayPalette();
// Fills the strip and the panels' rows from the fractal's alpha table and
// invalidates both panels; nothing without an open window or a fractal.
void BuildAlphaStrip(AlphaChannelViews* views, Fractal* fractal);
// Escape-time fractals only: resample, rebuild the strip (its panels
// repaint); with redraw the plot is repainted, with recalculate the
// fractal is recalculated.
void RefreshAlphaChannel(AlphaChannelViews* views, Fractal* fractal, bool redraw, bool recalculate);
// The curve editor's click on an empty place: a point at the rounded
// position and value in the shown fractal's channel, selected; an
// escape-time fractal is resampled and recalculated; the undo step "Alpha
// Channel changed" is recorded. Null without views or a shown fractal.
CurveKnot* AddAlphaPoint(AlphaChannelViews* views, double x, double y);
// A command of the popup menu on the fractal's channel: simplify (small,
// medium, large tolerance; refreshed, recalculated and recorded as "Alpha
// Channel changed"), select all or invert the selection of its points,
// toggle moving points locally. False for other ids; true and nothing done
// without a fractal. Views may be null (the window closed).
bool HandleAlphaMenuCommand(AlphaChannelViews* views, Fractal* fractal, int id);
