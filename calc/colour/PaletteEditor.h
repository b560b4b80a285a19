// The palette editing operations the palette editor window and its
// "Gradient" menu call: switching a palette's colour model, the knots a
// click on a channel curve adds, the knots' selection, and the current
// fractal's model and knot mode for the menu's check marks. They change
// the palette only; the window (toolwindows/PaletteEditorViews) applies
// and shows the change.
#pragma once

#include "document/colour/Palette.h"

// The actions the "Gradient" menu offers (the application's command rows
// hand them over).
enum PaletteMenuCommand {
    PALETTE_MENU_RGB,  // ..PALETTE_MENU_YUV: CM_RGB .. CM_YUV in model order
    PALETTE_MENU_CMY,
    PALETTE_MENU_HSV,
    PALETTE_MENU_HSL,
    PALETTE_MENU_YIQ,
    PALETTE_MENU_YUV,
    PALETTE_MENU_SIMPLIFY_SMALL,
    PALETTE_MENU_SIMPLIFY_MEDIUM,
    PALETTE_MENU_SIMPLIFY_LARGE,
    PALETTE_MENU_CHOOSE_PRESET,
    PALETTE_MENU_LOAD_PRESETS,
    PALETTE_MENU_CREATE_PRESET,
    PALETTE_MENU_KNOT_PER_COMPONENT,
    PALETTE_MENU_MOVE_KNOTS,
    PALETTE_MENU_SELECT_ALL,
    PALETTE_MENU_INVERT_SELECTION,
};

// The current fractal's colour model (CM_RGB without one) and knot mode (0).
int GetCurrentColorModel();
int GetCurrentKnotMode();

// Switches the palette to another model (nothing for the model it has): a
// palette of knot mode each is aligned into knot mode all first (editor,
// which may be null, shows the alignment), then every knot triple is
// converted through RGB.
void ConvertPaletteModel(Palette& palette, int model, PaletteEditorView* editor);
// A click on an empty place (x, y) of channel's curve: in knot mode all a
// knot in every channel at the rounded x with the clicked colour (the table
// entry under the click, shifted by the offset, in the palette's model,
// with the clicked channel's component set to y); in knot mode each one
// knot in the channel. The new knots are selected, the palette is not
// rebuilt. The last knot added, or null (a bad channel, a place taken).
CurveKnot* InsertClickedPaletteKnots(Palette& palette, int channel, double x, double y);
// Selects every knot of the three channels, or inverts each one's selection.
void SelectPaletteKnots(Palette& palette, bool invert);
