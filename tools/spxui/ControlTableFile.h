// The control-table files of spxui grid and show: a window size, the grids
// and one line per control, read into a real control table (ControlDescriptor
// rows ending in a zero row) with the grids, texts and extra records the
// rows point at. Lines:
//   size W H                      client size of the window
//   docked                        the window is laid out as a docked window
//   grid NAME LINE... / LINE...   columns, then rows; LINE PIXELS:UNITS:WEIGHT
//   CLASS ID GRID CELL "TEXT" [KEY=VALUE ...]
// CLASS is a toolkit class (PNumberEdit, PButton ...), GRID a grid named
// before (or "-" for none), CELL C,R,CS,RS or a cell word (0x0,
// 0x81020101). The keys are listed in ControlTableFile.cpp (min=, max=,
// kind=, decimals=, editwidth=, id2=, cell2= ...). A PTabControl line
// names its tabs with pages="A|B"; a control line with page=TABID:N lies
// on page N of that tab control (its cell in page coordinates) and goes
// into the page's own table, built when the page is shown. Blank lines and
// lines starting with # are skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/PanelBuilder.h"

#include "ui/widgets/TabControl.h"

// The control table of one tab page.
struct PageTableOfFile {
    int tabId = 0, pageIndex = 0;
    std::vector<ControlDescriptor> rows;
    std::vector<PControl*> variables;
};

struct ControlTableFile {
    int width = 0, height = 0;
    bool docked = false;
    // The table: one row per control line and the zero row.
    std::vector<ControlDescriptor> rows;
    std::vector<PControl*> variables;  // the rows' variables, by row

    // What the rows point at, kept for the file's life.
    std::vector<std::unique_ptr<GridLineSpec>> lines;
    std::vector<std::unique_ptr<std::vector<const GridLineSpec*>>> lineLists;
    std::vector<std::unique_ptr<GridLayout>> grids;
    std::vector<std::string> gridNames;
    std::vector<std::unique_ptr<std::string>> texts;
    std::vector<std::unique_ptr<std::vector<const char*>>> itemLists;
    std::vector<std::unique_ptr<int>> decimals;
    std::vector<std::unique_ptr<NumberSliderRecord>> sliders;
    std::vector<std::unique_ptr<ImageButtonRecord>> imageButtons;
    std::vector<std::unique_ptr<std::vector<TabPageEntry>>> tabPages;  // by tab row, ended by a null caption
    std::vector<std::unique_ptr<PageTableOfFile>> pageTables;

    const ControlDescriptor* Table() const { return rows.data(); }
};

// Reads path into file. On a bad line, error holds "LINE: REASON" (the
// line number and why) and the answer is false.
bool ReadControlTableFile(const char* path, ControlTableFile* file, std::string* error);

// Prints the built table's controls in creation order, one line each:
//   id=ID class=CLASS x=X y=Y w=W h=H text="TEXT"
// (a number slider its bar, then its field; after a tab control the
// controls of its shown page, in page coordinates), then
//   min w=W h=H
// with the largest grid minimum width and the table's measured height at
// layoutWidth.
void PrintControlTable(const ControlDescriptor* table, int layoutWidth);
// The lines of the controls of a built page table.
void PrintPageControls(const ControlDescriptor* pageTable);

// The text a control shows: its window text, a composite's caption.
std::string ControlText(PControl* control);
