// The control tables of the parameter windows of quaternion and attractor
// fractals (windows 1200 and 2400). The quaternion pages "&View" and
// "&Light" are stacks of titled panels with tables of their own; the
// formula and colouring pages grow by the rows of their formula slots.
// The records declared here hold each table's controls in row order
// while they exist (g_<Table>.<member>).
#pragma once

#include "toolwindows/LayoutTables.h"

#define LAYOUT_DATA "toolwindows/tables/QuaternionAttractorWindows.h"
#define LAYOUT_VIEW LAYOUT_VIEW_RECORDS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA

extern const LayoutUnit g_QuaternionAttractorLayouts;
