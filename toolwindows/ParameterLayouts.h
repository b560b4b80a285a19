// The control tables of the parameter windows that
// toolwindows/tables/ParameterWindows.h lists (windows 1000, 550, 610, 880,
// 905): one tab control filling the window, an "&Area" page with the view
// corners, and the formula pages; the escape-time pages "&Mapping" to
// "&Outside" grow by the rows of their formula slot.
// The records declared here hold each table's controls in row order
// while they exist (g_<Table>.<member>).
#pragma once

#include "toolwindows/LayoutTables.h"

#define LAYOUT_DATA "toolwindows/tables/ParameterWindows.h"
#define LAYOUT_VIEW LAYOUT_VIEW_RECORDS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA

extern const LayoutUnit g_ParameterLayouts;
