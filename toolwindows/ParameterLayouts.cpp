// The tables, grids and links of ParameterLayouts.h, made from its data
// by the views of LayoutUnit.h.
#include "toolwindows/ParameterLayouts.h"

FormulaSlotControls* EscapeTimeSlotRows[4] = {};

#define LAYOUT_DATA "toolwindows/tables/ParameterWindows.h"
#define LAYOUT_UNIT g_ParameterLayouts
#include "toolwindows/LayoutUnit.h"
