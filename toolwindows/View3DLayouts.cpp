// The tables, grids and links of View3DLayouts.h, made from its data
// by the views of LayoutUnit.h.
#include "toolwindows/View3DLayouts.h"

#define LAYOUT_DATA "toolwindows/tables/View3DWindow.h"
#define LAYOUT_UNIT g_View3DLayouts
#include "toolwindows/LayoutUnit.h"
