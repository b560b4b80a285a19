// The control tables of the escape-time parameter window
// (EscapeTimeTables.h): the records that hold each table's controls in row
// order while they exist (g_<Table>.<member>), and the window's layout
// unit. The pages "&Mapping" to "&Outside" grow by the rows of their
// formula slot.
#pragma once

#include "toolwindows/LayoutTables.h"

#define LAYOUT_DATA "toolwindows/escapetime/EscapeTimeTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_RECORDS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA

extern const LayoutUnit g_EscapeTimeLayouts;
