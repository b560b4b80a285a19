// The grid of a control table: columns and rows made of fixed pixels, font
// units (the GUI font's average character width across, its character
// height down) and stretch weights that share out the rest of the window.
// A grid computes its minimums once per font and remembers the size it
// last distributed, so a resize to the same size costs nothing.
#pragma once

#include <windows.h>

#include "ui/FormulaSlotControls.h"

class PControl;

// One column or row: pixels + round(font unit x fontUnits) + its weight's
// share of the stretch room. Negative pixels give a line of negative size,
// so that the following lines move back over the preceding ones.
struct GridLineSpec {
    int pixels;
    float fontUnits;
    int weight;
};

// The most lines a grid may have in one direction.
enum { GRID_MAX_LINES = 48 };

// x + 0.5 truncated toward zero: the rounding of every grid size.
inline int GridRound(float x)
{
    return (int)(x + 0.5f);
}

// The units the lines are measured in: the GUI font's average character
// width (columns) and character height (rows).
struct GridUnits {
    float charWidth;
    float charHeight;
};
// The units of the application's GUI font, read at every call (zero before
// the fonts exist).
GridUnits CurrentGridUnits();

// The formula rows a parameter page's grid stacks under its controls are
// FormulaSlotControls (ui/FormulaSlotControls.h): the grid reads their shown
// flag, data type, row kind, first five controls and next link; inactive
// rows take no room and stay put.

class GridLayout {
public:
    // Counts both null-terminated line arrays (at most GRID_MAX_LINES each);
    // nothing is computed yet.
    GridLayout(const GridLineSpec* const* columns, const GridLineSpec* const* rows);
    // A parameter page's grid: formulaRows points at the variable holding
    // the first formula row (null: none), formulaTab at the variable holding
    // the tab control that shows them on its page formulaPage.
    GridLayout(const GridLineSpec* const* columns, const GridLineSpec* const* rows,
               FormulaSlotControls** formulaRows, PControl** formulaTab, int formulaPage);

    // Minimums and weight sums. A grid without formula rows computes once
    // (until Invalidate); one with formula rows every time, since its rows
    // come and go with the formula. width decides how the complex (360) and
    // vector (330) rows stack.
    void Compute(int width);
    void Compute(int width, const GridUnits& units);
    // Distributes a client size over the lines; an unchanged size does
    // nothing. Below the minimum every line keeps its minimum.
    void SetSize(int width, int height);
    void SetSize(int width, int height, const GridUnits& units);
    // The rectangle of the cell at (column, row) spanning columnSpan x
    // rowSpan lines; spans past the last line end at it.
    void GetCellRect(int column, int row, int columnSpan, int rowSpan, int* x, int* y, int* w,
                     int* h) const;
    // The rectangle of a cell word (see UnpackCell).
    void GetCellRect(unsigned cell, int* x, int* y, int* w, int* h) const;
    // Compute (width), then the minimum height.
    int GetMinHeight(int width);
    // Forgets the minimums (after the GUI font changed).
    void Invalidate() { computed = false; }
    bool HasFormulaRows() const { return formulaRows != NULL; }

    const GridLineSpec* const* columns;
    const GridLineSpec* const* rows;
    int columnCount, rowCount;
    int columnWidths[GRID_MAX_LINES], rowHeights[GRID_MAX_LINES];
    int columnX[GRID_MAX_LINES], rowY[GRID_MAX_LINES];
    int lastWidth, lastHeight;  // the size last distributed; -1: none
    bool computed;
    int columnWeightSum, rowWeightSum;
    int minWidth, minHeight;    // minHeight includes the formula rows
    FormulaSlotControls** formulaRows;
    PControl** formulaTab;
    int formulaPage;            // -1 without formula rows
};

// Height of the formula rows the grid's page shows at this width (R =
// trunc(1.5 x charHeight)); 0 for a grid without them.
int FormulaRowsHeight(const FormulaSlotControls* first, int width, float charHeight);

// Whether the caption of an attractor transformation's formula row (the
// formula and its file) is wider than the room beside the row's three
// buttons at this page width: it then has the line to itself and the
// buttons go on a line under it.
bool FormulaCaptionHasItsLine(const FormulaSlotControls* row, int width);

// Cell word of column c, row r spanning cs columns and rs rows (bit 31 is
// set in every table's cell words).
constexpr unsigned GridCell(int c, int r, int cs, int rs)
{
    return 0x80000000u | ((unsigned)c << 24) | ((unsigned)r << 16) | ((unsigned)cs << 8) | (unsigned)rs;
}

// A cell word's column (bits 24-30), row (16-23), column span (8-15) and
// row span (0-7); a word below 0x10000 is the whole grid (0, 0, 100, 100).
void UnpackCell(unsigned cell, int* column, int* row, int* columnSpan, int* rowSpan);
