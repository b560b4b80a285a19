// The grid arithmetic: minimums from pixels and font units, stretch shares
// taken progressively (each weighted line gets round(weight x rest / rest
// of the weights), so the shares always add up to the whole extra and the
// last weighted line absorbs the rounding), and cell rectangles.
#include "ui/GridLayout.h"

#include "ui/Font.h"
#include "ui/Toolkit.h"

namespace {

int CountLines(const GridLineSpec* const* lines)
{
    int count = 0;
    while (lines != NULL && lines[count] != NULL && count < GRID_MAX_LINES)
        count++;
    return count;
}

int LineMinimum(const GridLineSpec* line, float unit)
{
    return GridRound(unit * line->fontUnits) + line->pixels;
}

// One direction of SetSize: sizes and positions of count lines over total.
void Distribute(const GridLineSpec* const* lines, int count, int total, int minimum,
                int weightSum, float unit, int* sizes, int* positions)
{
    float extra = (float)(total - minimum);
    if (extra < 0)
        extra = 0;
    float remaining = (float)weightSum;
    for (int i = 0; i < count; i++) {
        const int weight = lines[i]->weight;
        const int share = remaining == 0 ? 0 : GridRound(weight * extra / remaining);
        extra -= share;
        remaining -= weight;
        sizes[i] = LineMinimum(lines[i], unit) + share;
        positions[i] = i == 0 ? 0 : positions[i - 1] + sizes[i - 1];
    }
}

// The sum of sizes[first .. first + span - 1], clamped to the count.
void Span(const int* positions, const int* sizes, int count, int first, int span, int* at,
          int* size)
{
    *size = 0;
    if (count == 0) {
        *at = 0;
        return;
    }
    *at = first < count ? positions[first] : positions[count - 1] + sizes[count - 1];
    const int end = first + span < count ? first + span : count;
    for (int i = first; i < end; i++)
        *size += sizes[i];
}

}  // namespace

GridUnits CurrentGridUnits()
{
    PFont* font = GuiFont();
    GridUnits units = {0.0f, 0.0f};
    if (font != NULL) {
        units.charWidth = font->averageCharWidth;
        units.charHeight = font->charHeight;
    }
    return units;
}

bool FormulaCaptionHasItsLine(const FormulaSlotControls* row, int width)
{
    // The caption's box is the page less 102 pixels (a margin of 10, the
    // buttons at the right); the text needs its width and the box's
    // sunken edges, two pixels a side, and a pixel or two of slack.
    return row->kind == FORMULA_ROW_LIST && row->rowId == FORMULA_ROW_BUTTONS && row->caption[0] != 0 &&
           MeasureText(row->caption, 1) + 6 > width - 102;
}

int FormulaRowsHeight(const FormulaSlotControls* row, int width, float charHeight)
{
    const int r = (int)(1.5f * charHeight);
    int height = 0;
    for (; row != NULL; row = row->next) {
        if (!row->active)
            continue;
        switch (row->kind) {
        case FORMULA_ROW_LIST:
            if (row->rowId == FORMULA_ROW_NAME || row->rowId == FORMULA_ROW_BUTTONS)
                height += FormulaCaptionHasItsLine(row, width) ? 2 * (r + 5) : r + 5;
            else if (row->rowId == FORMULA_ROW_PAIR)
                height += r + 15;
            break;
        case 0:  // complex: the two parts side by side only from 360 pixels on
            height += width >= 360 ? r + 5 : 2 * r + 5;
            break;
        case 4:  // quaternion: four stacked fields
            height += 4 * r + 5;
            break;
        case 11:  // vector: three parts in a line from 330 pixels on
            height += width >= 330 ? r + 5 : 3 * r + 5;
            break;
        case 1: case 2: case 3: case 6: case 7: case 8: case 9: case -2: case -3:
            height += r + 5;
            break;
        default:
            break;
        }
    }
    return height;
}

GridLayout::GridLayout(const GridLineSpec* const* columnLines, const GridLineSpec* const* rowLines)
    : GridLayout(columnLines, rowLines, NULL, NULL, -1)
{
}

GridLayout::GridLayout(const GridLineSpec* const* columnLines, const GridLineSpec* const* rowLines,
                       FormulaSlotControls** formulaRowList, PControl** formulaTabVariable,
                       int page)
    : columns(columnLines),
      rows(rowLines),
      columnCount(CountLines(columnLines)),
      rowCount(CountLines(rowLines)),
      columnWidths(),
      rowHeights(),
      columnX(),
      rowY(),
      lastWidth(-1),
      lastHeight(-1),
      computed(false),
      columnWeightSum(0),
      rowWeightSum(0),
      minWidth(0),
      minHeight(0),
      formulaRows(formulaRowList),
      formulaTab(formulaTabVariable),
      formulaPage(formulaRowList != NULL ? page : -1)
{
}

void GridLayout::Compute(int width)
{
    Compute(width, CurrentGridUnits());
}

void GridLayout::Compute(int width, const GridUnits& units)
{
    if (computed && formulaRows == NULL)
        return;
    lastWidth = lastHeight = -1;
    computed = true;
    columnWeightSum = rowWeightSum = minWidth = minHeight = 0;
    for (int i = 0; i < columnCount; i++) {
        columnWeightSum += columns[i]->weight;
        minWidth += LineMinimum(columns[i], units.charWidth);
    }
    for (int i = 0; i < rowCount; i++) {
        rowWeightSum += rows[i]->weight;
        minHeight += LineMinimum(rows[i], units.charHeight);
    }
    if (formulaRows != NULL)
        minHeight += FormulaRowsHeight(*formulaRows, width, units.charHeight);
}

void GridLayout::SetSize(int width, int height)
{
    SetSize(width, height, CurrentGridUnits());
}

void GridLayout::SetSize(int width, int height, const GridUnits& units)
{
    if (!computed)
        Compute(width, units);
    if (width == lastWidth && height == lastHeight)
        return;
    lastWidth = width;
    lastHeight = height;
    Distribute(columns, columnCount, width, minWidth, columnWeightSum, units.charWidth,
               columnWidths, columnX);
    Distribute(rows, rowCount, height, minHeight, rowWeightSum, units.charHeight, rowHeights,
               rowY);
}

void GridLayout::GetCellRect(int column, int row, int columnSpan, int rowSpan, int* x, int* y,
                             int* w, int* h) const
{
    Span(columnX, columnWidths, columnCount, column, columnSpan, x, w);
    Span(rowY, rowHeights, rowCount, row, rowSpan, y, h);
}

void GridLayout::GetCellRect(unsigned cell, int* x, int* y, int* w, int* h) const
{
    int column, row, columnSpan, rowSpan;
    UnpackCell(cell, &column, &row, &columnSpan, &rowSpan);
    GetCellRect(column, row, columnSpan, rowSpan, x, y, w, h);
}

int GridLayout::GetMinHeight(int width)
{
    Compute(width);
    return minHeight;
}

void UnpackCell(unsigned cell, int* column, int* row, int* columnSpan, int* rowSpan)
{
    if (cell < 0x10000) {
        *column = *row = 0;
        *columnSpan = *rowSpan = 100;
        return;
    }
    *column = (int)((cell >> 24) & 0x7F);
    *row = (int)((cell >> 16) & 0xFF);
    *columnSpan = (int)((cell >> 8) & 0xFF);
    *rowSpan = (int)(cell & 0xFF);
}
