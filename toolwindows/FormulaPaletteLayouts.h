// The control tables of the formula, palette and colour windows: the
// formula compiler (1800) with its four pages in the main table, the
// formula browser, the IFS and L-system formula editors, the palette
// editor, the alpha channel, colour cycling, the colour chooser, the
// preset palettes and definitions and the fractal tree.
// The records declared here hold each table's controls in row order
// while they exist (g_<Table>.<member>).
#pragma once

#include "toolwindows/LayoutTables.h"

#define LAYOUT_DATA "toolwindows/tables/FormulaPaletteWindows.h"
#define LAYOUT_VIEW LAYOUT_VIEW_RECORDS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA

extern const LayoutUnit g_FormulaPaletteLayouts;
