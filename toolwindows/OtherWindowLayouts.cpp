// The tables, grids and links of OtherWindowLayouts.h, made from its data
// by the views of LayoutUnit.h.
#include "toolwindows/OtherWindowLayouts.h"

#define LAYOUT_DATA "toolwindows/tables/OtherWindows.h"
#define LAYOUT_UNIT g_OtherWindowLayouts
#include "toolwindows/LayoutUnit.h"
