// Placing a built control table: measuring its content height, moving every
// control into its grid cell in one deferred-position batch per container
// (window, tab page, tab control, panel), sizing the scrolling pages of tab
// controls, stacking panels, and placing the formula rows of a parameter
// page under its fixed controls. These are the only code that places
// controls after they were built.
#pragma once

#include "ui/PanelBuilder.h"

class PFrameWindow;

// The most tab pages a window's tables may use (page indexes 0 .. 19).
enum { LAYOUT_MAX_PAGES = 20 };

// The content height of a table at width: the largest grid minimum plus
// the heights of its panels. On the way it raises the content heights of
// the tab pages its rows lie on (tab: the tab control whose pages this
// table's rows are measured for, null for a window's or a panel's table).
// Rows whose control does not exist yet are skipped.
int MeasureControlTable(PControl* tab, const ControlDescriptor* table, int width);

// Moves every existing control of a table into its cell (recursing into the
// tables of tab pages and panels). window: the owner, whose layout size the
// grids of window rows are laid out in; panel: the panel whose table this
// is, null otherwise. The three arrays (LAYOUT_MAX_PAGES entries) collect
// per page the grid placed on it and the top and height of its lowest
// control. Each container's batch is opened as needed and left open.
void PlaceControlTable(PFrameWindow* window, PControl* panel, const ControlDescriptor* table,
                       GridLayout** gridByPage, int* lowestTopByPage, int* lowestHeightByPage);

// The entry point after a window's client size changed (also after a tab
// page was shown, a panel opened or closed): measures the table, sizes the
// tab controls and their pages, places the table and then the formula rows.
// A table with a control still missing is left alone (it is being built).
// A docked window lays out inside its caption bar and 1-pixel border.
void LayoutControls(const WindowDefinition* definition, const ControlDescriptor* table, int width,
                    int height);
// The same for a window without a definition (the owner is given).
void LayoutControls(PFrameWindow* window, const ControlDescriptor* table, int width, int height);

// Places the active formula rows of a grid from the running top y, over a
// page of the given width, in one batch; answers the y below the last.
int PlaceFormulaRows(GridLayout* layout, int width, int y);

// Clears the computed minimums of every grid of a table, of its panels'
// tables and of its tab controls' page tables, so that the next layout
// follows a new GUI font.
void ResetControlTableLayouts(const ControlDescriptor* table);
