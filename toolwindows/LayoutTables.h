// The words the layout data files of toolwindows/tables/ are written in:
// the grid lines by index, the records that tie a table to its window and
// its start-up link, the formula-slot row lists the parameter pages grow
// by, and the shared number-slider records. Each data file is read several
// times through toolwindows/LayoutViews.h, once per view of its rows.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/PaintedPanels.h"
#include "ui/PanelBuilder.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/NumberText.h"
#include "ui/controls/TextField.h"
#include "ui/widgets/ListView.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/widgets/TabControl.h"

// Every grid line by index: the 85 lines all windows share in their fixed
// order, then the four that belong to single windows (150px of the
// compiler window, three lines of 30px+*5 of the palette editor). The names
// spell the line: L_6PX_1U is 6px+1u, L_M2PX is -2px, L_8PX_1U2 is
// 8px+1.2u, L_W5 is *5.
enum GridLineIndex {
    L_0, L_1PX, L_M1PX, L_M2PX, L_M3PX, L_M5PX, L_2PX, L_3PX, L_4PX, L_5PX, L_6PX, L_7PX, L_8PX, L_9PX, L_10PX,
    L_13PX, L_14PX, L_15PX, L_16PX, L_18PX, L_20PX, L_22PX, L_24PX, L_26PX, L_28PX, L_30PX, L_34PX, L_36PX,
    L_38PX, L_50PX, L_83PX, L_100PX_W5, L_3PX_1U, L_6PX_1U, L_8PX_1U2, L_15PX_4U, L_3PX_0U5, L_1U, L_2U, L_3U,
    L_4U, L_5U, L_6U, L_7U, L_8U, L_9U, L_10U, L_11U, L_20PX_1U_W5, L_3PX_4U_W2, L_3PX_5U_W5, L_5U_W5, L_6U_W5,
    L_7U_W2, L_7U_W5, L_12U_W5, L_12U_W2, L_12U, L_13U, L_14U, L_15U, L_20PX_15U_W5, L_80PX_20U_W5, L_17U,
    L_20U, L_30U, L_W1, L_W2, L_W5, L_8U_W5, L_4U_W5, L_5PX_2U3, L_12PX_1U, L_15PX_1U, L_5PX_5U, L_5PX_6U,
    L_10PX_6U, L_20PX_6U_W5, L_20PX_6U, L_20PX_8U, L_30PX_12U, L_5PX_11U, L_10U_W5, L_30PX_1U, L_15U_W5,
    L_150PX, L_30PX_W5_A, L_30PX_W5_B, L_30PX_W5_C,
    GRID_LINE_COUNT,
    // Ends a column or row list in the data.
    GRID_LINES_END = 255
};

// The line of an index, null for an index out of range.
const GridLineSpec* GridLineAt(int index);
// A line that belongs to a single window, which may change it (the
// palette editor's row weights); null for the shared lines.
GridLineSpec* WindowGridLine(int index);

// One control table of the layouts: its window, its name in the data, the
// rows, and the start-up link that stores each row's variable and grid.
struct LayoutTable {
    int windowId;
    const char* name;
    ControlDescriptor* table;
    void (*link)();
};

// The main table of a window.
struct LayoutWindow {
    int windowId;
    ControlDescriptor* table;
};

// One unit of layouts (a group of windows): it builds its grids, then its
// tables are linked.
struct LayoutUnit {
    void (*buildGrids)();
    const LayoutTable* tables;
    int tableCount;
    const LayoutWindow* windows;
    int windowCount;
};

// The row lists of the formula slots, one per slot of a parameter page;
// the formula code puts the rows of the slot's formula parameters here and
// the page's grids grow by them. Escape-time slots 0-3 (transformation,
// formula, inside, outside), quaternion 0-2, attractor 1 and 2.
extern FormulaSlotControls* EscapeTimeSlotRows[4];
extern FormulaSlotControls* QuaternionSlotRows[3];
extern FormulaSlotControls* AttractorSlotRows[3];

// The number-slider records of the tables.
extern const NumberSliderRecord kAreaAngleSlider;       // rotation of the view, labelled +-45
extern const NumberSliderRecord kTurnSlider;            // angles in steps of +-90, labelled
extern const NumberSliderRecord kDistanceSlider;        // distance in per cent around the value
// The same for the fields that move the OpenGL observer from where it is.
extern const NumberSliderRecord kObserverTurnSlider;
extern const NumberSliderRecord kObserverDistanceSlider;
extern const NumberSliderRecord kLightHorizontalSlider; // light direction, labelled +-90
extern const NumberSliderRecord kLightVerticalSlider;   // light elevation, labelled +-45
extern const NumberSliderRecord kIterationSlider;       // counts of any magnitude
extern const NumberSliderRecord kColorRangeSlider;      // colour speeds around the value
extern const NumberSliderRecord kSmoothSlider;          // 0 to 1, labelled
extern const NumberSliderRecord kCountSlider;           // small whole numbers across the bar
extern const NumberSliderRecord kLinearSlider;          // the field's range across the bar

extern const int kDecimals1;

// The words of a row.
#define ALL 0u
#define CELL(c, r, cs, rs) GridCell(c, r, cs, rs)
// A number slider's track id: the field has the row's id.
#define TRACK_ID(id) ((id) + 10000)
// A number slider's field width: pixels plus character widths.
#define FIELD_WIDTH(px, units) (0x80000000u | ((unsigned)(px) << 8) | (unsigned)(units))
#define UI_IMAGE(id) (id)
// The light buttons' two pictures: a lit and an unlit bulb.
#define LIGHT_ON_BITMAP 28016
#define LIGHT_OFF_BITMAP 28017
// Bit 1 of a tab control's parameter: every tab has a page.
#define TAB_WITH_PAGES 2
#define NO_KEYS NULL
#define NO_HELP NULL
#define NO_EXTRA NULL
#define NO_TAB NULL, 0
#define ITEMS_OF(list) (list)
#define PAGES_OF(list) (list)
#define COLUMNS_OF(list) (&(list))
#define PANEL_OF(table) (table##Table)
#define SLIDER(record) (&(record))
#define DECIMALS_1 (&kDecimals1)
#define ON_TAB(table, member, page) &g_##table.member, page
