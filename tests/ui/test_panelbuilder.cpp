// The panel builder's own rules: rows it leaves out (a page the tab does
// not have, a number slider without its record) while the rest of the
// table is built, a cell of no size made 50 pixels, a tab page's scroll
// range grown by a combo's text height, and a nested panel that builds its
// own table under its header and takes it along when it goes.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/ListBox.h"
#include "ui/Panel.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/controls/Label.h"
#include "ui/controls/SectionHeader.h"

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
