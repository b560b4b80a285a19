// What a curve editor edits, without its window: the knots it is bound to,
// the ranges that map values to the pixels of its plot, the wrap of
// circular curves and the knot operations that the editor's input and the
// application's callbacks share. The window (PDisplayField) derives from
// it; the callbacks and their tests work on this part alone.
#pragma once

#include "foundation/CurveKnot.h"
#include "foundation/List.h"

// Control ids that the editor's behaviour knows.
enum {
    HEIGHT_SPLINE_EDITOR = 425,
    HEIGHT_SPLINE_EDITOR_3D = 1560,
    PALETTE_CHANNEL_EDITOR = 2001,  // 2001, 2002, 2003: the palette's channels 0..2
    ALPHA_CURVE_EDITOR = 2031,
};

// Curve modes (what *mode holds); any other value draws straight lines.
enum { CURVE_MODE_CUBIC = 1, CURVE_MODE_SMOOTH = 3 };

class CurveEditor {
public:
    CurveEditor();
    // Frees the knots of the editor's own list, never those of a bound one.
    virtual ~CurveEditor();
    CurveEditor(const CurveEditor&) = delete;
    CurveEditor& operator=(const CurveEditor&) = delete;

    void SetXRange(double minimum, double maximum) { xMin = minimum; xMax = maximum; }
    void SetYRange(double minimum, double maximum) { yMin = minimum; yMax = maximum; }
    void SetValueRange(double minimum, double maximum) { valueMin = minimum; valueMax = maximum; }
    // The plot rectangle of a window of width x height (3-pixel margins).
    void OnResize(int width, int height);

    // Values to plot pixels, unclamped, and pixels to values clamped into
    // both ranges.
    void ValueToPixel(double x, double y, double* px, double* py) const;
    void PixelToValue(double px, double py, double* x, double* y) const;

    double Offset() const { return *offset; }
    CurveKnot* Current() const { return *current; }
    bool KeepsOrder() const { return *keepOrder != 0; }
    bool IsPaletteChannel() const { return controlId >= 2001 && controlId <= 2003; }
    bool IsHeightCurve() const { return controlId == 425 || controlId == 1560; }
    // The position a knot is shown at (its x shifted by the offset).
    double ShownX(const CurveKnot* knot) const { return knot->ShiftedX(Offset(), wrap, period); }

    // A new unselected knot at (nearest(x), y), after the knots of equal
    // position; nothing is repainted.
    CurveKnot* AddKnot(double x, double y);
    // False when a knot other than ignored lies within 0.01 of x.
    bool IsPositionFree(double x, const CurveKnot* ignored) const;
    // The knot shown leftmost / rightmost (first in list order on a tie).
    CurveKnot* FindFirstKnot() const;
    CurveKnot* FindLastKnot() const;
    // Removes every selected knot while more than one is left; a deleted
    // current knot passes to the knot after it (or the last one). The
    // current knot ends selected.
    void DeleteSelectedKnots();
    // Copies every knot's x and y into its saved values.
    void SaveKnotPositions();
    // True when a knot's x or y differs from its saved values.
    bool MovedSinceSaved() const;

    // Repaints of the window; the windowless editor repaints nothing.
    virtual void RedrawKnot(const CurveKnot* knot, bool fullHeight) {}
    virtual void RedrawStrip(int x0, int x1) {}
    virtual void RedrawPlot() {}

    int controlId;
    double yMin, yMax;          // value range, bottom to top
    double valueMin, valueMax;  // kept for the owner, never read here
    double xMin, xMax;          // position range, left to right
    // The data the editor shows: bound by the owner, else the editor's own.
    int* mode;
    NodeList* knots;            // CurveKnot, ascending x
    double* offset;
    CurveKnot** current;
    int* keepOrder;             // nonzero: moved knots stay between their unselected neighbours
    bool wrap;                  // positions are circular with the period
    int period;
    int plotLeft, plotTop, plotRight, plotBottom, plotWidth, plotHeight;
    // The owner window's focused editor: ShowCurveSelection fills the
    // owner's value fields only from it.
    bool focused;

    int ownMode;
    double ownOffset;
    CurveKnot* ownCurrent;
    int ownKeepOrder;
    NodeList ownKnots;
};

// nearest(v): v + 0.5 truncated toward zero, the editor's rounding.
inline int NearestInt(double v) { return (int)(v + 0.5); }
