// Defines a unit of layouts from its data: LAYOUT_DATA names the data file
// that lists the unit's windows, LAYOUT_UNIT the LayoutUnit object to
// define. The unit's header has declared the records and tables (the
// records view); here come the lists, the grids, the tables, the grid
// building, the links and the catalogue. Included once, by the unit's
// source file.
#include "toolwindows/Layouts.h"

namespace {

#define LAYOUT_VIEW LAYOUT_VIEW_LISTS
#include "toolwindows/LayoutViews.h"

#define LAYOUT_VIEW LAYOUT_VIEW_GRIDS
#include "toolwindows/LayoutViews.h"

}  // namespace

#define LAYOUT_VIEW LAYOUT_VIEW_TABLES
#include "toolwindows/LayoutViews.h"

namespace {

void BuildUnitGrids()
{
#define LAYOUT_VIEW LAYOUT_VIEW_BUILD
#include "toolwindows/LayoutViews.h"
}

#define LAYOUT_VIEW LAYOUT_VIEW_LINKS
#include "toolwindows/LayoutViews.h"

const LayoutTable kUnitTables[] = {
#define LAYOUT_VIEW LAYOUT_VIEW_CATALOG
#include "toolwindows/LayoutViews.h"
};

const LayoutWindow kUnitWindows[] = {
#define LAYOUT_VIEW LAYOUT_VIEW_WINDOWS
#include "toolwindows/LayoutViews.h"
};

}  // namespace

const LayoutUnit LAYOUT_UNIT = {&BuildUnitGrids, kUnitTables, (int)(sizeof(kUnitTables) / sizeof(kUnitTables[0])),
                                kUnitWindows, (int)(sizeof(kUnitWindows) / sizeof(kUnitWindows[0]))};
