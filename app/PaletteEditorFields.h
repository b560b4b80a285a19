// The value fields of the palette editor and the alpha channel window:
// what the curve glue shows of the current knot, and the window the
// palette operations repaint.
#pragma once

struct CurveFields;

// The current knot's fields in the palette editor or, for the alpha
// editor's id, the alpha channel window.
void ShowCurveFields(int controlId, const CurveFields& fields);
// A newly selected knot gives the channel strips their base colour.
void RedrawPalettePreviews();
