// The tables, grids and links of FormulaPaletteLayouts.h, made from its data
// by the views of LayoutUnit.h.
#include "toolwindows/FormulaPaletteLayouts.h"

#define LAYOUT_DATA "toolwindows/tables/FormulaPaletteWindows.h"
#define LAYOUT_UNIT g_FormulaPaletteLayouts
#include "toolwindows/LayoutUnit.h"
