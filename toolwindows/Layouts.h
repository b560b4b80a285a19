// The layout definitions of the tool windows: the 85 grid lines all windows
// share, the grids of each window's tables, and the links made once at
// start-up between rows and their variables and grids, and between window
// definitions and placement records. BuildWindowLayouts runs before the
// main initialisation. The tables themselves are data (toolwindows/tables/),
// one unit per group of windows.
#pragma once

#include "toolwindows/LayoutTables.h"
#include "ui/PanelBuilder.h"

enum { SHARED_GRID_LINE_COUNT = 85 };

// The shared lines in their fixed order (0, 1px, -1px, ... 15u+*5).
extern const GridLineSpec g_SharedGridLines[SHARED_GRID_LINE_COUNT];

// Builds the layouts: empties the shared parameter slot, links every
// window definition with its placement record (the parameter windows
// with "Parameters"), makes the grids of every unit and stores the
// variable and the grid of every row of every table. A grid without columns shows the "Failure" box ("It
// seems as if global layout information has not been created...") and
// answers false: the program must end (the main initialisation fails and
// the program exits with a non-zero code). True otherwise; later calls do
// nothing and answer true.
bool BuildWindowLayouts();

// Whether a grid can be used: it has at least one column line. Shows the
// failure box when not.
bool CheckGridLayout(const GridLayout* grid);

// The text and title of that failure box.
extern const char* const kLayoutFailureText;
extern const char* const kLayoutFailureTitle;

// The two outer grids most main tables use: a tab control filling the
// window (columns -1px, *5, -2px; rows 0, *5, -2px) and a framing tab
// control of one page (columns -1px, *5, -3px; rows -5px, *5, -2px).
extern GridLayout* TabWindowGrid;
extern GridLayout* FramedWindowGrid;

// A grid of line indexes (each list ended by GRID_LINES_END), and one that
// carries a formula slot's row list, the variable of the tab control whose
// page shows the slot, and that page. Made once; never freed.
GridLayout* MakeGrid(const unsigned char* columns, const unsigned char* rows);
GridLayout* MakeSlotGrid(const unsigned char* columns, const unsigned char* rows, FormulaSlotControls** slotRows,
                         PControl** tab, int page);

// Every control table of the layouts, in unit and data order (79), and
// lookups by name and by window.
int LayoutTableCount();
const LayoutTable* LayoutTableAt(int index);
const LayoutTable* FindLayoutTable(const char* name);
// The main table of a window, null for an id without one.
ControlDescriptor* MainTableOfWindow(int windowId);
// The number of rows of a table (up to its type-0 row).
int CountTableRows(const ControlDescriptor* table);
