// The grid engine: minimums and progressive stretch shares, cells and
// spans, the size cache, formula rows and their thresholds, and the
// placement of tables on windows, docked windows, tab pages and panels
// (the tab control and the panel are stand-ins here).
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string.h>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/ControlTableLayout.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/TrackBar.h"

namespace {

const GridUnits kUnits = {7.0f, 13.0f};

RECT Placed(HWND hwnd)
{
    RECT r;
    GetWindowPlacementRect(hwnd, &r);
    return r;
}

TEST(GridLayout, ColumnsShareTheExtraProgressively)
{
    struct Case {
        std::vector<GridLineSpec> columns;
        int width;
        std::vector<int> widths, xs;
    } cases[] = {
        // round(3.5) + 3 = 7; shares round(93/3) = 31, then round(2 x 62/2).
        {{{3, 0.5f, 0}, {0, 0, 1}, {0, 0, 2}}, 100, {7, 31, 62}, {0, 7, 38}},
        // Below the minimum every line keeps its minimum.
        {{{3, 0.5f, 0}, {0, 0, 1}, {0, 0, 2}}, 5, {7, 0, 0}, {0, 7, 7}},
        // A negative line moves the next one back over the previous one.
        {{{10, 0, 0}, {-2, 0, 0}, {5, 0, 0}}, 100, {10, -2, 5}, {0, 10, 8}},
        // Three equal weights of 10 pixels: 3, 4 (round(6.5)), 3.
        {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, 10, {3, 4, 3}, {0, 3, 7}},
        // Font units and weights mixed: 20 + 7 = 27, the rest to the weight.
        {{{20, 1.0f, 5}, {0, 2.0f, 0}}, 60, {46, 14}, {0, 46}},
    };
    for (const Case& c : cases) {
        std::vector<const GridLineSpec*> columns;
        for (const GridLineSpec& line : c.columns)
            columns.push_back(&line);
        columns.push_back(NULL);
        const GridLineSpec* rows[] = {NULL};
        GridLayout grid(columns.data(), rows);
        grid.SetSize(c.width, 0, kUnits);
        for (size_t i = 0; i < c.widths.size(); i++) {
            EXPECT_EQ(c.widths[i], grid.columnWidths[i]) << "width " << c.width << " column " << i;
            EXPECT_EQ(c.xs[i], grid.columnX[i]) << "width " << c.width << " column " << i;
        }
    }
}

TEST(GridLayout, CellsSpanLinesAndClampToTheLast)
{
    static const GridLineSpec a = {10, 0, 0}, b = {20, 0, 0}, c = {0, 0, 1};
    const GridLineSpec* lines[] = {&a, &b, &c, NULL};
    GridLayout grid(lines, lines);
    grid.SetSize(100, 60, kUnits);
    struct Case {
        unsigned cell;
        int x, y, w, h;
    } cases[] = {
        {GridCell(1, 2, 1, 1), 10, 30, 20, 30},
        {GridCell(0, 0, 2, 1), 0, 0, 30, 10},
        {GridCell(1, 1, 100, 100), 10, 10, 90, 50},  // a span of 100 reaches the last line
        {0, 0, 0, 100, 60},                           // below 0x10000: the whole grid
        {0xFFFF, 0, 0, 100, 60},
    };
    for (const Case& k : cases) {
        int x, y, w, h;
        grid.GetCellRect(k.cell, &x, &y, &w, &h);
        EXPECT_EQ(k.x, x) << std::hex << k.cell;
        EXPECT_EQ(k.y, y) << std::hex << k.cell;
        EXPECT_EQ(k.w, w) << std::hex << k.cell;
        EXPECT_EQ(k.h, h) << std::hex << k.cell;
    }
    int column, row, columnSpan, rowSpan;
    UnpackCell(0x81020304, &column, &row, &columnSpan, &rowSpan);
    EXPECT_EQ(1, column);
    EXPECT_EQ(2, row);
    EXPECT_EQ(3, columnSpan);
    EXPECT_EQ(4, rowSpan);
}

// The same size is not distributed again; after Invalidate the minimums
// follow the new font.
TEST(GridLayout, KeepsTheLastSizeUntilInvalidated)
{
    static const GridLineSpec units = {0, 2.0f, 0}, rest = {0, 0, 1};
    const GridLineSpec* lines[] = {&units, &rest, NULL};
    GridLayout grid(lines, lines);
    grid.SetSize(100, 100, kUnits);
    EXPECT_EQ(14, grid.columnWidths[0]);
    grid.columnWidths[0] = 999;
    grid.SetSize(100, 100, kUnits);
    EXPECT_EQ(999, grid.columnWidths[0]) << "an unchanged size must not be laid out again";

    const GridUnits bigger = {10.0f, 20.0f};
    grid.SetSize(100, 101, bigger);
    EXPECT_EQ(14, grid.minWidth) << "the minimums stay those of the old font";
    grid.Invalidate();
    grid.SetSize(100, 100, bigger);
    EXPECT_EQ(20, grid.minWidth);
    EXPECT_EQ(20, grid.columnWidths[0]);
    EXPECT_EQ(40, grid.rowHeights[0]);
    EXPECT_EQ(40, grid.minHeight);
}

// R = trunc(1.5 x 13) = 19 per line of a formula row.
TEST(GridLayout, FormulaRowsTakeTheirRoomByKindAndWidth)
{
    struct Case {
        int kind, rowId, width, height;
    } cases[] = {
        {0, 0, 359, 2 * 19 + 5}, {0, 0, 360, 19 + 5},  {11, 0, 329, 3 * 19 + 5}, {11, 0, 330, 19 + 5},
        {4, 0, 500, 4 * 19 + 5}, {1, 0, 500, 19 + 5},  {-3, 0, 500, 19 + 5},     {5, 0, 500, 0},
        {FORMULA_ROW_LIST, FORMULA_ROW_PAIR, 500, 19 + 15}, {FORMULA_ROW_LIST, 31999, 500, 0},
    };
    for (const Case& c : cases) {
        FormulaSlotControls row = {true, c.kind, c.rowId, {}, NULL};
        EXPECT_EQ(c.height, FormulaRowsHeight(&row, c.width, 13.0f)) << "kind " << c.kind << " at " << c.width;
        row.active = false;
        EXPECT_EQ(0, FormulaRowsHeight(&row, c.width, 13.0f));
    }

    // A grid with formula rows measures them at every call.
    static const GridLineSpec line = {30, 0, 0};
    const GridLineSpec* lines[] = {&line, NULL};
    FormulaSlotControls second = {false, 1, 0, {}, NULL};
    FormulaSlotControls first = {true, 0, 0, {}, &second};
    FormulaSlotControls* list = &first;
    GridLayout grid(lines, lines, &list, NULL, 0);
    grid.Compute(359, kUnits);
    EXPECT_EQ(30 + 43, grid.minHeight);
    grid.Compute(360, kUnits);
    EXPECT_EQ(30 + 24, grid.minHeight);
    second.active = true;
    grid.Compute(360, kUnits);
    EXPECT_EQ(30 + 24 + 24, grid.minHeight);
}

// Controls on plain child windows of a test window.
class LayoutFixture : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        window.reset(new PFrameWindow("layout", 2200, WT_TOOL, true, false, 0, 0, 600, 500, false, false));
    }
    void TearDown() override
    {
        controls.clear();
        window.reset();
    }
    PControl* Plain(HWND parent, int id)
    {
        HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                    (HMENU)(INT_PTR)id, GetModuleHandleA(NULL), NULL);
        PControl* control = new PControl;
        control->Attach(hwnd, 1017, window.get(), id, 0, 0, 10, 10, parent, false, false);
        controls.emplace_back(control);
        return control;
    }
    std::unique_ptr<PFrameWindow> window;
    std::vector<std::unique_ptr<PControl>> controls;
};

TEST_F(LayoutFixture, ComplexFormulaRowsStackBelow360AndLieSideBySideFrom360)
{
    const GridUnits units = CurrentGridUnits();
    const int r = (int)(1.5f * units.charHeight);
    FormulaSlotControls row = {true, 0, 0, {Plain(window->hwnd, 1), Plain(window->hwnd, 2), Plain(window->hwnd, 3)},
                               NULL};
    FormulaSlotControls* list = &row;
    static const GridLineSpec line = {10, 0, 0};
    const GridLineSpec* lines[] = {&line, NULL};
    GridLayout grid(lines, lines, &list, NULL, 0);
    const int cw = (int)units.charWidth;
    for (int width : {359, 360}) {
        SetWindowPos(row.controls[0]->hwnd, NULL, 40, 0, 10, 10, SWP_NOZORDER);
        PlaceFormulaRows(&grid, width, 100);
        RECT real = Placed(row.controls[0]->hwnd), imaginary = Placed(row.controls[1]->hwnd);
        const int value = width - 16 * cw - 11;  // the value column after a 16-character label
        EXPECT_EQ(40, real.left) << "the left of the first field is kept";
        EXPECT_EQ(100, real.top);
        if (width < 360) {
            EXPECT_EQ(value - 24, real.right - real.left);
            EXPECT_EQ(40, imaginary.left);
            EXPECT_EQ(100 + r, imaginary.top);
        } else {
            const int half = (value - 24) / 2 - 2;
            EXPECT_EQ(half, real.right - real.left);
            EXPECT_EQ(40 + half + 4, imaginary.left);
            EXPECT_EQ(100, imaginary.top);
        }
        EXPECT_EQ(width - 23, Placed(row.controls[2]->hwnd).left);
    }
}

// The caption of a transformation's formula row (its formula and file)
// shares the line with the row's three buttons while it fits beside them;
// one too wide for that (a new attractor's own at the width of a docked
// page beside its scroll bar) has the line to itself and the buttons go
// under it. The rows' measure follows the placement either way.
TEST_F(LayoutFixture, AFormulaCaptionTooWideBesideItsButtonsHasItsOwnLine)
{
    const GridUnits units = CurrentGridUnits();
    const int r = (int)(1.5f * units.charHeight);
    FormulaSlotControls row = {true, FORMULA_ROW_LIST, FORMULA_ROW_BUTTONS,
                               {Plain(window->hwnd, 1), Plain(window->hwnd, 2), Plain(window->hwnd, 3),
                                Plain(window->hwnd, 4)},
                               NULL};
    FormulaSlotControls* list = &row;
    static const GridLineSpec line = {10, 0, 0};
    const GridLineSpec* lines[] = {&line, NULL};
    GridLayout grid(lines, lines, &list, NULL, 0);
    const char* const formula = "geometry (in AttractorConstructor.sfm)";
    struct Case {
        const char* caption;
        int width;
        bool ownLine;
    } const cases[] = {{formula, 323, true}, {formula, 500, false}, {"z (in a.sfm)", 323, false}};
    for (const Case& c : cases) {
        strcpy(row.caption, c.caption);
        const int bottom = PlaceFormulaRows(&grid, c.width, 100);
        EXPECT_EQ(100 + FormulaRowsHeight(&row, c.width, units.charHeight), bottom) << c.caption << " at " << c.width;
        const RECT caption = Placed(row.controls[0]->hwnd), button = Placed(row.controls[1]->hwnd);
        // The text within the box's sunken edges.
        EXPECT_LE(MeasureText(c.caption, 1) + 4, caption.right - caption.left) << c.caption << " at " << c.width;
        EXPECT_EQ(100, caption.top);
        EXPECT_EQ(c.ownLine ? 100 + r + 5 : 100, button.top) << c.caption << " at " << c.width;
        EXPECT_TRUE(button.left >= caption.right || button.top >= caption.top + r) << c.caption << " at " << c.width;
    }
}

// A stand-in for the tab control: pages made of real scroll panes, a fixed
// page size.
class FakeTab : public PControl, public GridTabPages {
public:
    explicit FakeTab(HWND parent) : batch(NULL)
    {
        HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 300, parent, NULL,
                                    GetModuleHandleA(NULL), NULL);
        Attach(hwnd, CT_TABCONTROL, NULL, 50, 0, 0, 300, 300, parent, false, false);
        page.reset(new PScrollPane(hwnd, NULL, 51, 0));
        page->SetContentWidth(280);
    }
    PScrollPane* FindPage(int index) override { return index == 0 ? page.get() : NULL; }
    PScrollPane* PageAt(int position) override { return position == 0 ? page.get() : NULL; }
    bool HasPageTables() override { return false; }
    void SetPageSize(int, int) override {}
    int PageWidth() override { return 280; }
    int PageHeight() override { return 200; }
    HDWP& Batch() override { return batch; }
    std::unique_ptr<PScrollPane> page;
    HDWP batch;
};

// A stand-in for the collapsible panel.
class FakePanel : public PControl, public GridPanel {
public:
    FakePanel(HWND parent, const ControlDescriptor* table, bool expanded)
        : table(table), expanded(expanded), batch(NULL)
    {
        HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, NULL,
                                    GetModuleHandleA(NULL), NULL);
        Attach(hwnd, CT_PANEL, NULL, 60, 0, 0, 10, 10, parent, false, false);
    }
    const ControlDescriptor* Table() override { return table; }
    bool IsExpanded() override { return expanded; }
    bool HasHeader() override { return true; }
    PScrollPane* Page() override { return NULL; }
    HDWP& Batch() override { return batch; }
    const ControlDescriptor* table;
    bool expanded;
    HDWP batch;
};

// Two controls with the same top on a page: the first one's height decides
// where the page's formula rows start.
TEST_F(LayoutFixture, TheFirstOfEqualTopsOnAPageIsItsLowestControl)
{
    static const GridLineSpec c = {0, 0, 1}, r20 = {20, 0, 0}, r30 = {30, 0, 0};
    const GridLineSpec* columns[] = {&c, &c, NULL};
    const GridLineSpec* rows20[] = {&r20, NULL};
    const GridLineSpec* rows30[] = {&r30, NULL};
    GridLayout first(columns, rows20), second(columns, rows30);
    PControl* tab = new FakeTab(window->hwnd);
    controls.emplace_back(tab);
    PScrollPane* page = static_cast<FakeTab*>(tab)->page.get();
    PControl* a = Plain(page->hwnd, 1);
    PControl* b = Plain(page->hwnd, 2);
    PControl* tabVariable = tab;
    ControlDescriptor table[3] = {};
    table[0].type = 1017;
    table[0].id = 1;
    table[0].cell = GridCell(0, 0, 1, 1);
    table[0].variable = new PControl*(a);
    table[0].tabVariable = &tabVariable;
    table[0].grid = &first;
    table[1] = table[0];
    table[1].variable = new PControl*(b);
    table[1].cell = GridCell(1, 0, 1, 1);
    table[1].grid = &second;
    GridLayout* gridByPage[LAYOUT_MAX_PAGES] = {};
    int lowestTop[LAYOUT_MAX_PAGES], lowestHeight[LAYOUT_MAX_PAGES] = {};
    for (int& top : lowestTop)
        top = -100000000;
    window->layoutWidth = 600;
    PlaceControlTable(window.get(), NULL, table, gridByPage, lowestTop, lowestHeight);
    EndDeferWindowPos(page->batch);
    page->batch = NULL;
    EXPECT_EQ(0, lowestTop[0]);
    EXPECT_EQ(20, lowestHeight[0]);
    EXPECT_EQ(&second, gridByPage[0]) << "the page records the grid placed last";
    EXPECT_EQ(140, Placed(b->hwnd).left) << "page rows lie in the page's content width (280)";
    delete table[0].variable;
    delete table[1].variable;
}

// Panels stack from the top of their container in table order: a collapsed
// one keeps its header line, an expanded one its content's height.
TEST_F(LayoutFixture, PanelsStackInTableOrder)
{
    static const GridLineSpec whole = {0, 0, 1}, row40 = {40, 0, 0};
    const GridLineSpec* columns[] = {&whole, NULL};
    const GridLineSpec* rows[] = {&row40, NULL};
    GridLayout inner(columns, rows), outer(columns, columns);
    PControl* inside = Plain(window->hwnd, 3);
    PControl* insideVariable = inside;
    ControlDescriptor panelTable[2] = {};
    panelTable[0].type = 1017;
    panelTable[0].id = 3;
    panelTable[0].cell = GridCell(0, 0, 1, 1);
    panelTable[0].variable = &insideVariable;
    panelTable[0].grid = &inner;

    PControl* collapsed = new FakePanel(window->hwnd, panelTable, false);
    PControl* expanded = new FakePanel(window->hwnd, panelTable, true);
    controls.emplace_back(collapsed);
    controls.emplace_back(expanded);
    PControl* variables[2] = {collapsed, expanded};
    ControlDescriptor table[3] = {};
    for (int i = 0; i < 2; i++) {
        table[i].type = CT_PANEL;
        table[i].id = 60 + i;
        table[i].variable = &variables[i];
        table[i].extra = panelTable;
        table[i].grid = &outer;
    }
    window->layoutWidth = 300;
    window->layoutHeight = 400;
    GridLayout* gridByPage[LAYOUT_MAX_PAGES] = {};
    int lowestTop[LAYOUT_MAX_PAGES] = {}, lowestHeight[LAYOUT_MAX_PAGES] = {};
    PlaceControlTable(window.get(), NULL, table, gridByPage, lowestTop, lowestHeight);
    EndDeferWindowPos(window->pendingBatch);
    window->pendingBatch = NULL;
    const int header = GridRound(CurrentGridUnits().charHeight) + 6;
    RECT first = Placed(collapsed->hwnd), second = Placed(expanded->hwnd);
    EXPECT_EQ(0, first.top);
    EXPECT_EQ(header, first.bottom - first.top);
    EXPECT_EQ(header, second.top);
    EXPECT_EQ(40, second.bottom - second.top);
    EXPECT_EQ(300, second.right - second.left);
}

// A number slider placed directly on a docked window moves under the
// caption bar; its field, placed through a second cell, keeps the cell's
// own coordinates.
TEST_F(LayoutFixture, DockedWindowsOffsetTheirControlsButNotASecondCell)
{
    static const GridLineSpec c100 = {100, 0, 0}, c60 = {60, 0, 0}, r24 = {24, 0, 0};
    const GridLineSpec* columns[] = {&c100, &c60, NULL};
    const GridLineSpec* rows[] = {&r24, &r24, NULL};
    GridLayout grid(columns, rows);
    PControl* slider = NULL;
    NumberSliderRecord record = {0, NULL, NS_ABSOLUTE, 1, -1, 0, 0};
    ControlDescriptor table[2] = {};
    table[0] = {CT_NUMBERSLIDER, NK_REAL, 10, 11, "", GridCell(0, 1, 1, 1), GridCell(1, 0, 1, 1), 0, 10, &slider,
                &record, NULL, 0, NULL, NULL, &grid};
    window->windowType = WT_DOCKED;
    window->layoutWidth = 200;
    window->layoutHeight = 100;
    BuildControls(table, window.get(), NULL);
    ASSERT_NE(nullptr, slider);
    LayoutControls(window.get(), table, 200 + 2, 100 + g_Toolkit.iCaptionHeight + 2);
    PNumberSlider* s = static_cast<PNumberSlider*>(slider);
    RECT bar = Placed(s->TrackBar()->hwnd), field = Placed(s->edit->hwnd);
    EXPECT_EQ(1, bar.left);
    EXPECT_EQ(24 + g_Toolkit.iCaptionHeight, bar.top);
    EXPECT_EQ(100, field.left);
    EXPECT_EQ(0, field.top);
    EXPECT_EQ(60, field.right - field.left);
    EXPECT_EQ(202, window->layoutWidth) << "the layout size is the full size again afterwards";
    DestroyControlTable(table);
    window->windowType = WT_TOOL;
}

}  // namespace
