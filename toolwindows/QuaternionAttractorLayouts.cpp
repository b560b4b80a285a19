// The tables, grids and links of QuaternionAttractorLayouts.h, made from its data
// by the views of LayoutUnit.h.
#include "toolwindows/QuaternionAttractorLayouts.h"

#include "document/QuaternionParameters.h"  // the render modes' names, the items of their list

FormulaSlotControls* QuaternionSlotRows[3] = {};
FormulaSlotControls* AttractorSlotRows[3] = {};

#define LAYOUT_DATA "toolwindows/tables/QuaternionAttractorWindows.h"
#define LAYOUT_UNIT g_QuaternionAttractorLayouts
#include "toolwindows/LayoutUnit.h"
