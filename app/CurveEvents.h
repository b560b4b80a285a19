// The curve editors' callbacks: a new knot by the editor's control id, the
// position under the pointer and the values of the current knot in the
// owner's fields, the drag of the selected knots with its limits, the wrap
// of circular editors and the band of the plot that needs repainting, and
// what follows a move or a deletion of knots. They work on CurveEditor, the
// editor without its window, so they run without one.
#pragma once

#include <windows.h>

#include <string>

#include "ui/widgets/CurveEditor.h"

// The x samples (0..255 over the x range) a drag touches: all of them when
// the editor has at most one knot, else the spans between the neighbours of
// the leftmost and the rightmost selected knot.
struct CurveBand {
    bool marked[256];
    void Mark(const CurveEditor& editor);
    // Lowest and highest marked slot of this and other; false when none.
    bool Extent(const CurveBand& other, int* low, int* high) const;
};

// Moves the selected knots of one editor to their saved positions shifted
// by dx, dy pixels (dy ignored when moveY is false), within their limits,
// and puts them back in x order; the band before and after the move goes to
// before and after.
void MoveKnotsOfEditor(CurveEditor& editor, int dx, int dy, bool moveY, CurveBand* before,
                       CurveBand* after);

// The fields ShowCurveSelection fills: position and, for palette channels,
// the colour (swatch, red, green, blue) and the three samples of the
// palette's model; for the alpha editor the value and its grey.
struct CurveFields {
    std::string position;
    std::string red, green, blue;
    std::string samples[3];
    COLORREF swatch;
    std::string value;
    int grey;
};

// A new knot at x, y by the editor's id: palette channel, alpha point or
// height-curve knot, current and selected, with its undo step; null for
// other ids and where the position is taken.
CurveKnot* CreateCurvePoint(CurveEditor* editor, double x, double y);
// The pointer over a height curve: the curve's value at x ("%.3lg") beside
// the editor, empty outside the x range.
void ShowCurvePosition(CurveEditor* editor, double x, double y);
// The drag of the selected knots by dx, dy pixels since the press: in
// palette knot mode "all" the three channel editors move together (y only
// in the dragged one); then the curve is applied, the changed band
// repainted and the knot's fields show where it went.
void MoveSelectedKnots(CurveEditor* editor, int dx, int dy);
// The value fields of the editor's current knot.
void ShowCurveSelection(CurveEditor* editor);

// What follows a change of an editor's knots made by the editor itself.
enum CurveChange {
    CURVE_KNOTS_MOVED,    // a drag step or a key move
    CURVE_KNOTS_DELETED,  // Delete or Backspace
};
void CurveKnotsChanged(CurveEditor* editor, int change);
