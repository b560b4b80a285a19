// The control tables of the L-system parameter window (LSystemTables.h): the
// records that hold each table's controls in row order while they exist
// (g_<Table>.<member>), and the window's layout unit.
#pragma once

#include "toolwindows/LayoutTables.h"

#define LAYOUT_DATA "toolwindows/lsystem/LSystemTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_RECORDS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA

extern const LayoutUnit g_LSystemLayouts;
