// The panel builder's own rules: rows start in their cells (the whole grid
// for a cell word below 0x10000, under the caption of a docked window), a
// table is built once, rows it cannot place are left out while the rest is
// built, a cell of no size is made 50 pixels, a tab page's scroll range
// grows by a combo's text height, a number slider's second cell takes its
// field, a tab row adds its pages (single page: 100 x 1 tabs), the layer
// list has a tooltip per column, and a nested panel
// builds its own table under its header and takes it along when it goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/ListBox.h"
#include "ui/Panel.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/controls/Label.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/SectionHeader.h"
#include "ui/widgets/TabControl.h"

namespace {

// A tab control as the builder sees one: one page, index 0.
class OnePageTab : public PControl, public GridTabPages {
public:
    explicit OnePageTab(HWND parent)
    {
        HWND w = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent, NULL,
                                 g_Toolkit.instance, NULL);
        Attach(w, CT_TABCONTROL, NULL, 900, 0, 0, 300, 200, parent, false, false);
        page = new PScrollPane(w, NULL, 901, 0);
        page->SetBounds(0, 0, 280, 150, NULL);
    }
    ~OnePageTab() override { delete page; }
    PScrollPane* FindPage(int index) override { return index == 0 ? page : nullptr; }
    PScrollPane* PageAt(int position) override { return position == 0 ? page : nullptr; }
    bool HasPageTables() override { return false; }
    void SetPageSize(int, int) override {}
    int PageWidth() override { return 280; }
    int PageHeight() override { return 150; }
    HDWP& Batch() override { return batch; }

    PScrollPane* page;
    HDWP batch = NULL;
};

const GridLineSpec kFill = {0, 0.0f, 1}, kFixed = {40, 0.0f, 0}, kNone = {0, 0.0f, 0};
const GridLineSpec* const kColumns[] = {&kFill, nullptr};
const GridLineSpec* const kRows[] = {&kFixed, &kNone, &kFill, nullptr};

ControlDescriptor Row(int type, int id, PControl** variable, GridLayout* grid, unsigned cell)
{
    ControlDescriptor row = {};
    row.type = type;
    row.id = id;
    row.caption = "";
    row.cell = cell;
    row.variable = variable;
    row.grid = grid;
    return row;
}

class Builder : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        window = new PFrameWindow("builder", 680, WT_TOOL, true, false, 0, 0, 400, 300, false, false);
        window->layoutWidth = 300;
        window->layoutHeight = 200;
    }
    void TearDown() override { delete window; }

    PFrameWindow* window = nullptr;
    GridLayout grid{kColumns, kRows};
};

TEST_F(Builder, LeavesOutRowsItCannotPlaceAndBuildsTheRest)
{
    OnePageTab* tab = new OnePageTab(window->hwnd);
    PControl* tabVariable = tab;
    PControl *first = nullptr, *onMissingPage = nullptr, *slider = nullptr, *onPage = nullptr, *empty = nullptr;
    ControlDescriptor table[6] = {
        Row(CT_LISTBOX, 10, &first, &grid, GridCell(0, 0, 1, 1)),
        Row(CT_LISTBOX, 11, &onMissingPage, &grid, GridCell(0, 2, 1, 1)),
        Row(CT_NUMBERSLIDER, 12, &slider, &grid, GridCell(0, 2, 1, 1)),
        Row(CT_LISTBOX, 13, &onPage, &grid, GridCell(0, 0, 1, 1)),
        Row(CT_LISTBOX, 14, &empty, &grid, GridCell(0, 1, 1, 1)),
        {},
    };
    table[1].tabVariable = &tabVariable;
    table[1].pageIndex = 3;
    table[3].tabVariable = &tabVariable;
    table[3].pageIndex = 0;
    BuildControls(table, window, NULL);
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(nullptr, onMissingPage);
    EXPECT_EQ(nullptr, slider);
    ASSERT_NE(nullptr, onPage);
    EXPECT_EQ(tab->page->hwnd, GetParent(onPage->hwnd));
    // A row on a page widens the page's scroll range to its bottom.
    EXPECT_GE(tab->page->scrollMax, 40);
    // The row of no height is made 50 pixels high.
    ASSERT_NE(nullptr, empty);
    RECT r;
    GetWindowRect(empty->hwnd, &r);
    EXPECT_EQ(50, r.bottom - r.top);
    DestroyControlTable(table);
    delete tab;
}

RECT InParent(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(NULL, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Each row starts at its cell for the window's layout size: a cell word
// below 0x10000 is the whole grid, and on a docked window the control
// moves under the caption bar and one pixel right.
TEST_F(Builder, RowsStartInTheirCellsAndUnderADockedCaption)
{
    const int caption = g_Toolkit.iCaptionHeight;
    const struct {
        int windowType;
        unsigned cell;
        RECT expected;  // left, top, right, bottom in the window's client
    } cases[] = {
        {WT_TOOL, GridCell(0, 0, 1, 1), {0, 0, 300, 40}},
        {WT_TOOL, 0x0000u, {0, 0, 300, 200}},
        {WT_DOCKED, GridCell(0, 0, 1, 1), {1, caption, 301, caption + 40}},
        {WT_DOCKED, GridCell(0, 2, 1, 1), {1, caption + 40, 301, caption + 200}},
    };
    for (const auto& c : cases) {
        window->windowType = c.windowType;
        PControl* button = nullptr;
        ControlDescriptor table[2] = {Row(CT_BUTTON, 30, &button, &grid, c.cell), {}};
        BuildControls(table, window, NULL);
        ASSERT_NE(nullptr, button);
        const RECT r = InParent(button->hwnd);
        EXPECT_EQ(c.expected.left, r.left) << c.windowType << " " << std::hex << c.cell;
        EXPECT_EQ(c.expected.top, r.top) << c.windowType << " " << std::hex << c.cell;
        EXPECT_EQ(c.expected.right, r.right) << c.windowType << " " << std::hex << c.cell;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.windowType << " " << std::hex << c.cell;
        // The table is built once: a second call while it exists makes nothing.
        PControl* first = button;
        BuildControls(table, window, NULL);
        EXPECT_EQ(first, button);
        DestroyControlTable(table);
    }
    window->windowType = WT_TOOL;
}

// A combo box on a tab page grows the page's scroll range by its text
// height (character height + 6), not by its 400-pixel drop-down.
TEST_F(Builder, AComboOnAPageGrowsTheScrollRangeByItsTextHeight)
{
    OnePageTab* tab = new OnePageTab(window->hwnd);
    PControl* tabVariable = tab;
    PControl* combo = nullptr;
    ControlDescriptor table[2] = {Row(CT_COMBOBOX, 40, &combo, &grid, GridCell(0, 2, 1, 1)), {}};
    table[0].tabVariable = &tabVariable;
    BuildControls(table, window, NULL);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(tab->page->hwnd, GetParent(combo->hwnd));
    int top = 0, unused = 0;
    grid.SetSize(280, 150);
    grid.GetCellRect(GridCell(0, 2, 1, 1), &unused, &top, &unused, &unused);
    EXPECT_EQ(top + (int)(GuiFont()->charHeight + 6), tab->page->scrollMax);
    DestroyControlTable(table);
    delete tab;
}

// A number slider whose size word is a second cell gets a field 10 pixels
// wide in its composite, and the field then moves into that cell at the
// cell's own coordinates, also on a docked window.
TEST_F(Builder, ANumberSlidersSecondCellTakesItsField)
{
    static const GridLineSpec c100 = {100, 0.0f, 0}, c60 = {60, 0.0f, 0}, r24 = {24, 0.0f, 0};
    const GridLineSpec* columns[] = {&c100, &c60, &c60, &c60, &c60, nullptr};
    const GridLineSpec* rows[17];
    for (int i = 0; i < 16; i++)
        rows[i] = &r24;
    rows[16] = nullptr;
    GridLayout sliderGrid(columns, rows);
    NumberSliderRecord record = {0, NULL, NS_ABSOLUTE, 1, -1, 0, 0};
    PControl* slider = nullptr;
    ControlDescriptor table[2] = {Row(CT_NUMBERSLIDER, 50, &slider, &sliderGrid, GridCell(0, 0, 1, 1)), {}};
    table[0].secondId = 51;
    table[0].size = GridCell(4, 15, 1, 1);
    table[0].maximum = 10;
    table[0].extra = &record;
    window->windowType = WT_DOCKED;
    BuildControls(table, window, NULL);
    window->windowType = WT_TOOL;
    ASSERT_NE(nullptr, slider);
    PNumberSlider* s = static_cast<PNumberSlider*>(slider);
    EXPECT_FALSE(s->layoutMode);
    EXPECT_EQ(100 - 10, s->slider->width);
    const RECT field = InParent(s->edit->hwnd);
    EXPECT_EQ(100 + 3 * 60, field.left);
    EXPECT_EQ(15 * 24, field.top);
    EXPECT_EQ(60, field.right - field.left);
    DestroyControlTable(table);
}

struct Tool {
    HWND window;
    UINT_PTR id;
    RECT rect;
    std::string text;
};

std::vector<Tool> ToolsOf(HWND control)
{
    std::vector<Tool> tools;
    const int count = (int)SendMessageA(g_ToolTipWindow, TTM_GETTOOLCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char text[512] = "";
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.lpszText = text;
        if (!SendMessageA(g_ToolTipWindow, TTM_ENUMTOOLSA, i, (LPARAM)&info))
            continue;
        if (info.hwnd == control || ((info.uFlags & TTF_IDISHWND) && (HWND)info.uId == control))
            tools.push_back({info.hwnd, info.uId, info.rect, text});
    }
    return tools;
}

// The layer list gets one tooltip per owner-drawn column instead of its
// caption; any other list with a caption has that as its one tooltip.
TEST_F(Builder, TheLayerListHasATooltipPerColumn)
{
    PControl *layers = nullptr, *other = nullptr;
    ControlDescriptor table[3] = {Row(CT_LISTBOX, LAYER_LIST_ID, &layers, &grid, GridCell(0, 0, 1, 1)),
                                  Row(CT_LISTBOX, 70, &other, &grid, GridCell(0, 2, 1, 1)), {}};
    table[0].caption = "Layers";
    table[1].caption = "Pick one";
    BuildControls(table, window, NULL);
    ASSERT_NE(nullptr, layers);
    ASSERT_NE(nullptr, other);
    const struct {
        RECT rect;
        const char* start;
    } columns[] = {
        {{0, 0, 20, 1000}, "Lets you switch on/off the layer"},
        {{20, 0, 40, 1000}, "Lets you choose the visibility state of the layer window:"},
        {{40, 0, 60, 1000}, "If activated the layer automatically updates the fractal."},
        {{60, 0, 80, 1000}, "Specifies whether zooming and moving the fractal should"},
        {{80, 0, 100, 1000}, "Specifies whether the transparency information"},
        {{100, 0, 1200, 1000}, "The name of the layer"},
    };
    const std::vector<Tool> tools = ToolsOf(layers->hwnd);
    ASSERT_EQ(6u, tools.size());
    for (size_t i = 0; i < tools.size(); i++) {
        EXPECT_TRUE(EqualRect(&columns[i].rect, &tools[i].rect)) << i;
        EXPECT_EQ(0u, tools[i].text.find(columns[i].start)) << tools[i].text;
    }
    const std::vector<Tool> single = ToolsOf(other->hwnd);
    ASSERT_EQ(1u, single.size());
    EXPECT_EQ("Pick one", single[0].text);
    DestroyControlTable(table);
}

// A tab control's row adds its pages: a single page gets tab items of
// 100 x 1 pixels (two pages keep their own size), the pages are sized to
// the display area of the row's rectangle, and a page's table waits until
// the page is first shown.
TEST_F(Builder, TabRowsAddTheirPagesAndBuildThemWhenShown)
{
    for (int pages = 1; pages <= 2; pages++) {
        PControl *tab = nullptr, *onPage = nullptr;
        ControlDescriptor pageTable[2] = {Row(CT_BUTTON, 61, &onPage, &grid, GridCell(0, 0, 1, 1)), {}};
        const TabPageEntry entries[3] = {{0, 0, "First", pageTable}, {0, 1, pages == 2 ? "Second" : nullptr, nullptr},
                                         {0, 0, nullptr, nullptr}};
        ControlDescriptor table[2] = {Row(CT_TABCONTROL, 60, &tab, &grid, 0x0000u), {}};
        table[0].parameter = 2;  // with pages
        table[0].extra = entries;
        BuildControls(table, window, NULL);
        ASSERT_NE(nullptr, tab);
        PTabControl* t = static_cast<PTabControl*>(tab);
        EXPECT_EQ(pages, (int)SendMessageA(t->hwnd, TCM_GETITEMCOUNT, 0, 0));
        RECT item = {};
        SendMessageA(t->hwnd, TCM_GETITEMRECT, 0, (LPARAM)&item);
        if (pages == 1) {
            EXPECT_EQ(1, item.bottom - item.top);
        } else {
            EXPECT_GT(item.bottom - item.top, 1);
        }
        RECT area = {0, 0, 300, 200};
        SendMessageA(t->hwnd, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
        EXPECT_EQ(area.right - area.left + 1, t->PageWidth());
        EXPECT_EQ(area.bottom - area.top - 3, t->PageHeight());
        EXPECT_LT(t->PageHeight(), 200);
        EXPECT_EQ(nullptr, onPage) << "built when first shown";
        t->SelectPage(0);
        ASSERT_NE(nullptr, onPage);
        EXPECT_EQ(t->Page(0)->hwnd, GetParent(onPage->hwnd));
        DestroyControlTable(table);
        EXPECT_EQ(nullptr, onPage);
    }
}

TEST_F(Builder, APanelBuildsItsOwnTableUnderItsHeader)
{
    PControl *inner = nullptr, *panel = nullptr;
    ControlDescriptor own[2] = {Row(CT_LISTBOX, 21, &inner, &grid, GridCell(0, 2, 1, 1)), {}};
    ControlDescriptor table[2] = {Row(CT_PANEL, 20, &panel, &grid, GridCell(0, 2, 1, 1)), {}};
    table[0].caption = "Lights";
    table[0].extra = own;
    BuildControls(table, window, NULL);
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(panel->hwnd, GetParent(inner->hwnd));
    PPanel* p = static_cast<PPanel*>(panel);
    ASSERT_NE(nullptr, p->header);
    EXPECT_EQ(p->hwnd, GetParent(p->header->caption->hwnd));
    EXPECT_TRUE(p->IsExpanded());
    EXPECT_EQ(p, AsGridPanel(panel));
    p->SetBounds(0, 0, 240, 120, KEEP_CURRENT, KEEP_CURRENT, NULL);
    EXPECT_EQ(237, p->header->width);  // the header 3 pixels narrower
    DestroyControlTable(table);
    EXPECT_EQ(nullptr, panel);
    EXPECT_EQ(nullptr, inner);  // the panel's controls went with it
}

}  // namespace
