// The layout definitions built once before the main initialisation: the 85
// grid lines every window shares and the four of single windows, the two
// outer grids, the grids of every unit of tables, the links from each row
// to its variable and grid and from each window definition to its
// placement record (the parameter windows share "Parameters").
#include "toolwindows/Layouts.h"

#include <string.h>

#include "foundation/MessageBox.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/View3DLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/WindowPlacement.h"

const char* const kLayoutFailureText =
    "It seems as if global layout information has not been created.\nMake sure the proper link settings are "
    "active. Program will terminate!";
const char* const kLayoutFailureTitle = "Failure";

// {pixels, font units, weight}, in their fixed order.
const GridLineSpec g_SharedGridLines[SHARED_GRID_LINE_COUNT] = {
    {0, 0.0f, 0},  // 0
    {1, 0.0f, 0},  // 1px
    {-1, 0.0f, 0},  // -1px
    {-2, 0.0f, 0},  // -2px
    {-3, 0.0f, 0},  // -3px
    {-5, 0.0f, 0},  // -5px
    {2, 0.0f, 0},  // 2px
    {3, 0.0f, 0},  // 3px
    {4, 0.0f, 0},  // 4px
    {5, 0.0f, 0},  // 5px
    {6, 0.0f, 0},  // 6px
    {7, 0.0f, 0},  // 7px
    {8, 0.0f, 0},  // 8px
    {9, 0.0f, 0},  // 9px
    {10, 0.0f, 0},  // 10px
    {13, 0.0f, 0},  // 13px
    {14, 0.0f, 0},  // 14px
    {15, 0.0f, 0},  // 15px
    {16, 0.0f, 0},  // 16px
    {18, 0.0f, 0},  // 18px
    {20, 0.0f, 0},  // 20px
    {22, 0.0f, 0},  // 22px
    {24, 0.0f, 0},  // 24px
    {26, 0.0f, 0},  // 26px
    {28, 0.0f, 0},  // 28px
    {30, 0.0f, 0},  // 30px
    {34, 0.0f, 0},  // 34px
    {36, 0.0f, 0},  // 36px
    {38, 0.0f, 0},  // 38px
    {50, 0.0f, 0},  // 50px
    {83, 0.0f, 0},  // 83px
    {100, 0.0f, 5},  // 100px+*5
    {3, 1.0f, 0},  // 3px+1u
    {6, 1.0f, 0},  // 6px+1u
    {8, 1.2f, 0},  // 8px+1.2u
    {15, 4.0f, 0},  // 15px+4u
    {3, 0.5f, 0},  // 3px+0.5u
    {0, 1.0f, 0},  // 1u
    {0, 2.0f, 0},  // 2u
    {0, 3.0f, 0},  // 3u
    {0, 4.0f, 0},  // 4u
    {0, 5.0f, 0},  // 5u
    {0, 6.0f, 0},  // 6u
    {0, 7.0f, 0},  // 7u
    {0, 8.0f, 0},  // 8u
    {0, 9.0f, 0},  // 9u
    {0, 10.0f, 0},  // 10u
    {0, 11.0f, 0},  // 11u
    {20, 1.0f, 5},  // 20px+1u+*5
    {3, 4.0f, 2},  // 3px+4u+*2
    {3, 5.0f, 5},  // 3px+5u+*5
    {0, 5.0f, 5},  // 5u+*5
    {0, 6.0f, 5},  // 6u+*5
    {0, 7.0f, 2},  // 7u+*2
    {0, 7.0f, 5},  // 7u+*5
    {0, 12.0f, 5},  // 12u+*5
    {0, 12.0f, 2},  // 12u+*2
    {0, 12.0f, 0},  // 12u
    {0, 13.0f, 0},  // 13u
    {0, 14.0f, 0},  // 14u
    {0, 15.0f, 0},  // 15u
    {20, 15.0f, 5},  // 20px+15u+*5
    {80, 20.0f, 5},  // 80px+20u+*5
    {0, 17.0f, 0},  // 17u
    {0, 20.0f, 0},  // 20u
    {0, 30.0f, 0},  // 30u
    {0, 0.0f, 1},  // *1
    {0, 0.0f, 2},  // *2
    {0, 0.0f, 5},  // *5
    {0, 8.0f, 5},  // 8u+*5
    {0, 4.0f, 5},  // 4u+*5
    {5, 2.3f, 0},  // 5px+2.3u
    {12, 1.0f, 0},  // 12px+1u
    {15, 1.0f, 0},  // 15px+1u
    {5, 5.0f, 0},  // 5px+5u
    {5, 6.0f, 0},  // 5px+6u
    {10, 6.0f, 0},  // 10px+6u
    {20, 6.0f, 5},  // 20px+6u+*5
    {20, 6.0f, 0},  // 20px+6u
    {20, 8.0f, 0},  // 20px+8u
    {30, 12.0f, 0},  // 30px+12u
    {5, 11.0f, 0},  // 5px+11u
    {0, 10.0f, 5},  // 10u+*5
    {30, 1.0f, 0},  // 30px+1u
    {0, 15.0f, 5},  // 15u+*5
};

// The lines of single windows, after the shared ones: 150px of the
// compiler window and the palette editor's three lines of 30px+*5 (whose
// weights follow the palette's colour model).
static GridLineSpec g_WindowGridLines[GRID_LINE_COUNT - SHARED_GRID_LINE_COUNT] = {
    {150, 0.0f, 0},
    {30, 0.0f, 5},
    {30, 0.0f, 5},
    {30, 0.0f, 5},
};

GridLayout* TabWindowGrid = NULL;
GridLayout* FramedWindowGrid = NULL;

namespace {

const unsigned char kTabWindowColumns[] = {L_M1PX, L_W5, L_M2PX, GRID_LINES_END};
const unsigned char kTabWindowRows[] = {L_0, L_W5, L_M2PX, GRID_LINES_END};
const unsigned char kFramedWindowColumns[] = {L_M1PX, L_W5, L_M3PX, GRID_LINES_END};
const unsigned char kFramedWindowRows[] = {L_M5PX, L_W5, L_M2PX, GRID_LINES_END};

// The units of the windows that share theirs, then the parameter windows'
// own units.
const LayoutUnit* const kSharedUnits[] = {&g_QuaternionAttractorLayouts, &g_View3DLayouts, &g_FormulaPaletteLayouts,
                                          &g_OtherWindowLayouts};

struct Units {
    const LayoutUnit* units[sizeof kSharedUnits / sizeof kSharedUnits[0] + TOOL_WINDOW_COUNT];
    int count = 0;
    Units()
    {
        for (const LayoutUnit* unit : kSharedUnits)
            units[count++] = unit;
        int rowCount = 0;
        const ParameterWindowRow* const* rows = ParameterWindowRows(&rowCount);
        for (int i = 0; i < rowCount; i++)
            if (rows[i]->tables != NULL)
                units[count++] = rows[i]->tables;
    }
    const LayoutUnit* const* begin() const { return units; }
    const LayoutUnit* const* end() const { return units + count; }
};

const Units& AllUnits()
{
    static const Units all;
    return all;
}

// A null-terminated list of the lines of an index list.
const GridLineSpec* const* MakeLineList(const unsigned char* indexes)
{
    int count = 0;
    while (indexes[count] != GRID_LINES_END)
        count++;
    const GridLineSpec** lines = new const GridLineSpec*[count + 1];
    for (int i = 0; i < count; i++)
        lines[i] = GridLineAt(indexes[i]);
    lines[count] = NULL;
    return lines;
}

}  // namespace

const GridLineSpec* GridLineAt(int index)
{
    if (index >= 0 && index < SHARED_GRID_LINE_COUNT)
        return &g_SharedGridLines[index];
    if (index >= SHARED_GRID_LINE_COUNT && index < GRID_LINE_COUNT)
        return &g_WindowGridLines[index - SHARED_GRID_LINE_COUNT];
    return NULL;
}

GridLineSpec* WindowGridLine(int index)
{
    if (index >= SHARED_GRID_LINE_COUNT && index < GRID_LINE_COUNT)
        return &g_WindowGridLines[index - SHARED_GRID_LINE_COUNT];
    return NULL;
}

GridLayout* MakeGrid(const unsigned char* columns, const unsigned char* rows)
{
    return new GridLayout(MakeLineList(columns), MakeLineList(rows));
}

GridLayout* MakeSlotGrid(const unsigned char* columns, const unsigned char* rows, FormulaSlotControls** slotRows,
                         PControl** tab, int page)
{
    return new GridLayout(MakeLineList(columns), MakeLineList(rows), slotRows, tab, page);
}

int LayoutTableCount()
{
    int count = 0;
    for (const LayoutUnit* unit : AllUnits())
        count += unit->tableCount;
    return count;
}

const LayoutTable* LayoutTableAt(int index)
{
    for (const LayoutUnit* unit : AllUnits()) {
        if (index >= 0 && index < unit->tableCount)
            return &unit->tables[index];
        index -= unit->tableCount;
    }
    return NULL;
}

const LayoutTable* FindLayoutTable(const char* name)
{
    for (int i = 0; i < LayoutTableCount(); i++)
        if (name != NULL && strcmp(LayoutTableAt(i)->name, name) == 0)
            return LayoutTableAt(i);
    return NULL;
}

ControlDescriptor* MainTableOfWindow(int windowId)
{
    for (const LayoutUnit* unit : AllUnits())
        for (int i = 0; i < unit->windowCount; i++)
            if (unit->windows[i].windowId == windowId)
                return unit->windows[i].table;
    return NULL;
}

int CountTableRows(const ControlDescriptor* table)
{
    int count = 0;
    while (table != NULL && table[count].type != 0)
        count++;
    return count;
}

bool CheckGridLayout(const GridLayout* grid)
{
    if (grid != NULL && grid->columns != NULL && grid->columns[0] != NULL)
        return true;
    g_ErrorBox.Show(kLayoutFailureTitle, kLayoutFailureText);
    return false;
}

bool BuildWindowLayouts()
{
    static bool built = false;
    if (built)
        return true;
    g_ParameterWindow = NULL;
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++)
        entry->definition->descriptor = FindWindowDescriptor(entry->placement);
    TabWindowGrid = MakeGrid(kTabWindowColumns, kTabWindowRows);
    FramedWindowGrid = MakeGrid(kFramedWindowColumns, kFramedWindowRows);
    for (const LayoutUnit* unit : AllUnits())
        unit->buildGrids();
    for (int i = 0; i < LayoutTableCount(); i++)
        LayoutTableAt(i)->link();
    // A BIND line whose row is not in its table binds nothing: a build
    // with one must not run.
    if (LinkControlBindings() != 0)
        return false;
    // Every row must have a usable grid: a table whose grid has no columns
    // cannot be laid out, and the program must not go on without it.
    for (int i = 0; i < LayoutTableCount(); i++)
        for (const ControlDescriptor* row = LayoutTableAt(i)->table; row->type != 0; row++)
            if (!CheckGridLayout(row->grid))
                return false;
    built = true;
    return true;
}
