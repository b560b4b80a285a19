// The control tables of the options (all 107 controls in the main table,
// shown by page), fractal size, layer, animation, render-job, zoom,
// comment, formula download, tip and message windows.
// The records declared here hold each table's controls in row order
// while they exist (g_<Table>.<member>).
#pragma once

#include "toolwindows/LayoutTables.h"

#define LAYOUT_DATA "toolwindows/tables/OtherWindows.h"
#define LAYOUT_VIEW LAYOUT_VIEW_RECORDS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA

extern const LayoutUnit g_OtherWindowLayouts;
