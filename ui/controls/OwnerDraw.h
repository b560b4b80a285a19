// The WM_DRAWITEM painter of the holder windows: image buttons, the rule of
// a paint box, the separator 27383 and the rows of the owner-drawn lists.
// Each list keeps the object a row shows in the row's item data:
//   1044, 1259  the formula slot (FormulaInstance*): its text and switch
//   1152        the layer (Layer*) of the current fractal's layered fractal
//   2701        the render job (RenderJob*)
//   2506        the row's included flag (0 or 1)
//   2611        the preset's flags (0x8000: marked)
//   1911        the palette (Palette*)
//   461         the message type (MessageType)
//   2220        the row's icon (HICON)
#pragma once

#include <windows.h>

enum {
    LIST_FORMULA_SLOTS = 1044,
    LIST_QUATERNION_SLOTS = 1259,
    LIST_LAYERS = 1152,
    LIST_RENDER_JOBS = 2701,
    LIST_CHECKS = 2506,
    LIST_PRESETS = 2611,
    LIST_PALETTES = 1911,
    LIST_MESSAGES = 461,
    LIST_OPTION_PAGES = 2220,
    SEPARATOR_ITEM_ID = 27383,
};

// The painter: 0 for the items it painted (1 for the separator), the
// default window procedure's answer for the others.
LRESULT DrawOwnerDrawButton(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The background colours of a selected row: most lists, and the render
// jobs and the check list.
const COLORREF SELECTED_ROW = RGB(112, 132, 160);
const COLORREF SELECTED_BOXED_ROW = RGB(144, 168, 192);

// Paints one row of an owner-drawn list (the part of the painter the list
// tests call directly).
void PaintListRow(const DRAWITEMSTRUCT* item);
