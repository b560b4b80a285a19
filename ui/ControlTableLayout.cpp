// The placement of control tables: each row's grid is sized for its
// container (the window's layout size, a tab page's content width, a
// panel's width) and its control moved into the cell through the batch of
// that container; panels stack from the top of their container in table
// order; a parameter page's formula rows follow under its lowest control.
#include "ui/ControlTableLayout.h"

#include <commctrl.h>

#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"

// A null control, one with another type id, and a tab control that is not a GridTabPages all give
// null, so callers test the result instead of checking the type first.
GridTabPages* AsGridTabPages(PControl* control)
{
    return control != NULL && control->typeId == CT_TABCONTROL ? dynamic_cast<GridTabPages*>(control)
                                                                : NULL;
}

GridPanel* AsGridPanel(PControl* control)
{
    return control != NULL && control->typeId == CT_PANEL ? dynamic_cast<GridPanel*>(control) : NULL;
}

namespace {

PControl* ControlOf(const ControlDescriptor* row)
{
    // The row holds the address of a variable, not the control itself, so the result is null until
    // that variable is filled, and also for a row that names no variable.
    return row->variable != NULL ? *row->variable : NULL;
}

PControl* TabOf(const ControlDescriptor* row)
{
    return row->tabVariable != NULL ? *row->tabVariable : NULL;
}

// The page a row lies on, null when it lies on no page (or the tab has
// no such page).
PScrollPane* PageOf(const ControlDescriptor* row)
{
    GridTabPages* tab = AsGridTabPages(TabOf(row));
    return tab != NULL ? tab->FindPage(row->pageIndex) : NULL;
}

const ControlDescriptor* PageTable(PScrollPane* page)
{
    // The cast is unchecked. A page without a table gives null, which the measuring, placing and
    // resetting functions accept and return from at once.
    return static_cast<const ControlDescriptor*>(page->pageTable);
}

int HeaderHeight()
{
    // Follows the GUI font: a character height of 13 gives a header line of 19 pixels.
    return GridRound(CurrentGridUnits().charHeight) + 6;
}

// Opens the batch on first use and hands back the same variable, because each deferred move may
// return a new handle that must be stored again. Windows requires all windows of one batch to
// share a parent, hence a batch per container.
HDWP& Opened(HDWP& batch)
{
    if (batch == NULL)
        batch = BeginDeferWindowPos(10);
    return batch;
}

void EndBatch(HDWP& batch)
{
    if (batch != NULL)
        EndDeferWindowPos(batch);
    // Cleared so that the next Opened call begins a new batch instead of using a handle that has
    // already been ended.
    batch = NULL;
}

// The panel's height for its content: all of it expanded, else its header
// line or nothing.
int PanelHeight(GridPanel* panel, int contentHeight)
{
    if (panel->IsExpanded())
        return contentHeight;
    return panel->HasHeader() ? HeaderHeight() : 0;
}

}  // namespace

// Walks the rows up to the one with type 0 and calls itself for panel tables and page tables. Grid
// minimums depend on the width, so each grid is computed just before its minHeight is read.
int MeasureControlTable(PControl* tab, const ControlDescriptor* table, int width)
{
    int panelSum = 0, gridMax = 0;
    if (table == NULL)
        return 0;
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        PControl* control = ControlOf(row);
        if (control == NULL)
            continue;
        PControl* rowTab = TabOf(row);
        if (row->tabVariable != NULL && row->grid != NULL) {
            // The null test matters: when a window's or panel's table is measured, tab is null
            // too, and a row whose tab control is not built yet would otherwise match it.
            if (rowTab != NULL && rowTab == tab) {
                GridPanel* panel = AsGridPanel(control);
                if (panel != NULL) {
                    const int content = MeasureControlTable(NULL, panel->Table(), width);
                    // A panel restarts the grid maximum, so a grid of 80, a panel of 120 and a
                    // grid of 50 give 120 + 50 = 170.
                    gridMax = 0;
                    panelSum += panel->IsExpanded() ? content : HeaderHeight();
                } else {
                    row->grid->Compute(width);
                    if (row->grid->minHeight > gridMax)
                        gridMax = row->grid->minHeight;
                }
            } else if (PScrollPane* page = PageOf(row)) {
                row->grid->Compute(width);
                // The row lies on a page of some other tab control than the one being measured, so
                // its height raises that page's extent and does not count in the result.
                page->GrowExtent(row->grid->minHeight, false);
            }
        } else if (row->grid != NULL) {
            row->grid->Compute(width);
            if (row->grid->minHeight > gridMax)
                gridMax = row->grid->minHeight;
        }
        // Page tables are measured with this control as their tab, so that their rows take the
        // first branch above. Each uses its page's own content width, and the height goes to the
        // page, not into this table's sum.
        GridTabPages* pages = AsGridTabPages(control);
        if (pages != NULL && pages->HasPageTables()) {
            for (int i = 0; PScrollPane* page = pages->PageAt(i); i++)
                page->GrowExtent(MeasureControlTable(control, PageTable(page), page->GetContentWidth()),
                                 true);
        }
    }
    return panelSum + gridMax;
}

// Each row goes through the same steps: nested page tables first, then the choice of container,
// the cell within it, the shift for scrolling or a docked frame, and the deferred move.
void PlaceControlTable(PFrameWindow* window, PControl* panelControl, const ControlDescriptor* table,
                       GridLayout** gridByPage, int* lowestTopByPage, int* lowestHeightByPage)
{
    if (table == NULL || window == NULL)
        return;
    GridPanel* ownPanel = AsGridPanel(panelControl);
    // One running top for the panels of this call: heights of 120 and 19 put them at 0 and 120,
    // and a third at 139.
    int offset = 0;
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        PControl* control = ControlOf(row);
        if (control == NULL)
            continue;
        GridTabPages* pages = AsGridTabPages(control);
        if (pages != NULL && pages->HasPageTables()) {
            for (int i = 0; PScrollPane* page = pages->PageAt(i); i++) {
                page->batch = NULL;
                PlaceControlTable(window, NULL, PageTable(page), gridByPage, lowestTopByPage,
                                  lowestHeightByPage);
            }
        }

        // The container is chosen in a fixed order: the page the row lies on, then the panel whose
        // table this is, then the window. It decides the width, the height and the batch.
        PScrollPane* page = PageOf(row);
        int width, height, scroll = 0;
        HDWP* batch;
        if (page != NULL) {
            width = page->GetContentWidth();
            // The tab control cannot be null here, since PageOf found the page through it.
            height = AsGridTabPages(TabOf(row))->PageHeight();
            scroll = page->GetScrollPosition();
            page->scrollPos = scroll;
            batch = &page->batch;
        } else if (ownPanel != NULL) {
            PScrollPane* holder = ownPanel->Page();
            // A panel that lies on no page takes the window's layout width.
            width = holder != NULL ? holder->GetContentWidth() : window->layoutWidth;
            height = 0;
            batch = &ownPanel->Batch();
        } else {
            width = window->layoutWidth;
            height = window->layoutHeight;
            batch = &window->pendingBatch;
        }
        Opened(*batch);

        // A row without a grid keeps these values, so its control becomes one pixel wide and high.
        int x = 0, y = 0, w = 1, h = 1;
        GridPanel* panel = AsGridPanel(control);
        if (row->grid != NULL && panel != NULL) {
            // The panel's content is placed and its batch ended before the panel itself is moved
            // in the batch of its container. The content is placed even when the panel is
            // collapsed; only h shrinks then.
            const int content = MeasureControlTable(NULL, panel->Table(), width);
            h = PanelHeight(panel, content);
            Opened(panel->Batch());
            PlaceControlTable(window, control, panel->Table(), gridByPage, lowestTopByPage,
                              lowestHeightByPage);
            EndBatch(panel->Batch());
            x = 0;
            y = offset;
            w = width;
            offset += h;
        } else if (row->grid != NULL) {
            row->grid->SetSize(width, height);
            row->grid->GetCellRect(row->cell, &x, &y, &w, &h);
            // The last grid placed on a page wins. The index test keeps page numbers outside 0 ..
            // 19 from writing past the caller's arrays.
            if (page != NULL && row->pageIndex >= 0 && row->pageIndex < LAYOUT_MAX_PAGES)
                gridByPage[row->pageIndex] = row->grid;
        }
        // Cells are computed for an unscrolled page; subtracting the scroll position puts the
        // control where the scrolled page shows it.
        y -= scroll;
        // Lowest means the greatest top, not the greatest bottom. Of several controls with the
        // same top, the first one's height is kept.
        if (page != NULL && row->pageIndex >= 0 && row->pageIndex < LAYOUT_MAX_PAGES &&
            y > lowestTopByPage[row->pageIndex]) {
            lowestTopByPage[row->pageIndex] = y;
            lowestHeightByPage[row->pageIndex] = h;
        }
        // Only controls lying directly in the window are moved past the caption and border; those
        // on a page or in a panel are positioned relative to that parent.
        if (page == NULL && ownPanel == NULL && window->windowType == WT_DOCKED) {
            y += g_Toolkit.iCaptionHeight;
            x += 1;
        }
        *batch = control->SetBounds(x, y, w, h, KEEP_CURRENT, KEEP_CURRENT, *batch);

        if (HasSecondCell(row) && row->grid != NULL) {
            // The cast is unchecked, so HasSecondCell must hold for number slider rows only. For
            // them row->size is the grid cell of the slider's edit field.
            PNumberSlider* slider = static_cast<PNumberSlider*>(control);
            int fx, fy, fw, fh;
            row->grid->GetCellRect(row->size, &fx, &fy, &fw, &fh);
            if (slider->edit != NULL)
                *batch = slider->edit->SetBounds(fx, fy, fw, fh, KEEP_CURRENT, KEEP_CURRENT, *batch);
        }
    }
}

void LayoutControls(const WindowDefinition* definition, const ControlDescriptor* table, int width,
                    int height)
{
    // The slot may still hold a null window; the overload called here returns on that.
    if (definition != NULL && definition->slot != NULL)
        LayoutControls(*definition->slot, table, width, height);
}

void LayoutControls(PFrameWindow* window, const ControlDescriptor* table, int width, int height)
{
    if (window == NULL || table == NULL)
        return;
    // The returned height is not needed. The call is made for its side effect of raising the page
    // extents, which decide below whether a page needs a scroll bar.
    MeasureControlTable(NULL, table, 100);
    // One missing control stops the layout before anything has moved. A row that names no variable
    // counts as missing too.
    for (const ControlDescriptor* row = table; row->type != 0; row++)
        if (ControlOf(row) == NULL)
            return;
    const int sbw = GetSystemMetrics(SM_CXVSCROLL);
    if (window->windowType == WT_DOCKED) {
        // The layout size is narrowed for the time of the placement: a docked window of 300 by 200
        // with a caption of 19 lays out in 298 by 179. The full size is stored again after
        // PlaceControlTable.
        window->layoutWidth = width - 2;
        window->layoutHeight = height - g_Toolkit.iCaptionHeight - 2;
    } else {
        window->layoutWidth = width;
        window->layoutHeight = height;
    }

    // Tab controls are sized before anything is placed, because placing reads the page sizes and
    // content widths set here. A tab control lying on another's page must follow it in the table,
    // or it is laid out in the outer one's previous page size.
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        if (row->type != CT_TABCONTROL)
            continue;
        PControl* control = ControlOf(row);
        GridTabPages* pages = AsGridTabPages(control);
        if (pages == NULL)
            continue;
        int containerWidth = window->layoutWidth, containerHeight = window->layoutHeight;
        PScrollPane* holder = PageOf(row);
        if (holder != NULL) {
            GridTabPages* outer = AsGridTabPages(TabOf(row));
            containerWidth = outer->PageWidth();
            containerHeight = outer->PageHeight();
            Opened(holder->batch);
        } else {
            Opened(window->pendingBatch);
        }
        int x = 0, y = 0, w = 100, h = 100;
        if (row->grid != NULL) {
            row->grid->SetSize(containerWidth, containerHeight);
            row->grid->GetCellRect(row->cell, &x, &y, &w, &h);
        }
        if (holder == NULL && window->windowType == WT_DOCKED) {
            y += g_Toolkit.iCaptionHeight;
            x += 1;
        }
        // Moved at once, without a batch: the coordinate mapping below depends on where the
        // control really is.
        control->SetBounds(x, y, w, h, KEEP_CURRENT, KEEP_CURRENT, NULL);

        // The rectangle has inclusive edges, hence the - 1 here and the + 1 when the page size is
        // taken from it. The tab control then reduces it to its display area.
        RECT area = {x, y, x + w - 1, y + h - 1};
        MapWindowPoints(GetParent(control->hwnd), control->hwnd, (POINT*)&area, 2);
        SendMessageA(control->hwnd, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
        area.left -= 3;
        area.top -= 1;
        area.right += 1;
        area.bottom += 1;
        const int pageWidth = area.right - area.left + 1;
        const int pageHeight = area.bottom - area.top + 1;
        pages->SetPageSize(pageWidth, pageHeight);
        for (int i = 0; PScrollPane* page = pages->PageAt(i); i++) {
            pages->Batch() = page->SetBounds(area.left, area.top, pageWidth, pageHeight,
                                             Opened(pages->Batch()));
            int maximum;
            // Content taller than the page gets a scroll range and gives up the bar's width. With
            // a page height of 300, content of 450 sets the maximum to 450, while content of 300
            // or less sets 299, which one page covers fully.
            if (page->GetContentHeight() > pageHeight) {
                maximum = page->GetContentHeight();
                page->SetContentWidth(pageWidth - sbw);
            } else {
                maximum = pageHeight - 1;
                page->SetContentWidth(pageWidth);
            }
            page->SetScrollRange(maximum, pageHeight, true);
        }
    }

    GridLayout* gridByPage[LAYOUT_MAX_PAGES] = {};
    int lowestTop[LAYOUT_MAX_PAGES], lowestHeight[LAYOUT_MAX_PAGES] = {};
    // Starts far below any real position, so that the first control on a page replaces it even
    // when scrolling has made its top negative.
    for (int& top : lowestTop)
        top = -100000000;
    PlaceControlTable(window, NULL, table, gridByPage, lowestTop, lowestHeight);
    window->layoutWidth = width;
    window->layoutHeight = height;

    // The batches end from the inside out: the controls on the pages, then the pages in their tab
    // control, then the window's own controls. Batches that were not opened are skipped.
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        GridTabPages* pages = row->type == CT_TABCONTROL ? AsGridTabPages(ControlOf(row)) : NULL;
        if (pages == NULL)
            continue;
        for (int i = 0; PScrollPane* page = pages->PageAt(i); i++)
            EndBatch(page->batch);
        EndBatch(pages->Batch());
    }
    EndBatch(window->pendingBatch);

    for (int i = 0; i < LAYOUT_MAX_PAGES; i++) {
        GridLayout* grid = gridByPage[i];
        if (grid == NULL || !grid->HasFormulaRows() || grid->formulaTab == NULL)
            continue;
        GridTabPages* pages = AsGridTabPages(*grid->formulaTab);
        PScrollPane* page = pages != NULL ? pages->FindPage(grid->formulaPage) : NULL;
        // Checked before formulaPage is used as an index into the arrays just below.
        if (page == NULL || grid->formulaPage < 0 || grid->formulaPage >= LAYOUT_MAX_PAGES)
            continue;
        // Starts 6 pixels under the lowest fixed control: a top of 200 and a height of 22 give
        // 228.
        const int bottom = PlaceFormulaRows(grid, page->GetContentWidth(),
                                            lowestTop[grid->formulaPage] + lowestHeight[grid->formulaPage] + 6);
        // The page scrolls over its controls and the formula rows below
        // them, whose number changes with the formula and its choices.
        page->GrowExtent(bottom, true);
        GridTabPages* owner = AsGridTabPages(*grid->formulaTab);
        const int pageHeight = owner->PageHeight();
        page->SetScrollRange(bottom > pageHeight ? bottom : pageHeight - 1, pageHeight, true);
    }
}

// Each row kind places its controls at the running y and then advances it. KEEP_CURRENT leaves a
// coordinate or size as it was, so most rows keep the left edge they already have.
int PlaceFormulaRows(GridLayout* layout, int width, int y)
{
    if (layout == NULL || layout->formulaRows == NULL)
        return y;
    const GridUnits units = CurrentGridUnits();
    // The line pitch, cut to whole pixels: a character height of 13 gives 19.
    const int r = (int)(1.5f * units.charHeight);
    const int cw = (int)units.charWidth;
    // The width left for the fields after 16 character widths and 11 pixels: 400 with characters
    // of 6 gives 293. Most kinds take off another 24, which leaves room for a small control at
    // width - 23.
    const int v = width - 16 * cw - 11;
    const int K = KEEP_CURRENT;
    HDWP batch = BeginDeferWindowPos(6000);
    // Moves one control of the row through the shared batch.
    auto place = [&batch](PControl* c, int x, int top, int w, int h) {
        // A missing control is skipped, but its row still advances y by the full amount.
        if (c != NULL)
            batch = c->SetBounds(x, top, w, h, KEEP_CURRENT, KEEP_CURRENT, batch);
    };
    for (FormulaSlotControls* row = *layout->formulaRows; row != NULL; row = row->next) {
        // Inactive rows take no room, so the rows after them close up.
        if (!row->active)
            continue;
        PControl** c = row->controls;
        // The left of the first control once it is placed (its x is kept).
        auto left0 = [c] { return c[0] != NULL ? c[0]->x : 0; };
        switch (row->kind) {
        case FORMULA_ROW_LIST:
            if (row->rowId == FORMULA_ROW_NAME) {
                place(c[0], K, y, width - 20, K);
                y += r + 5;
            } else if (row->rowId == FORMULA_ROW_BUTTONS) {
                if (FormulaCaptionHasItsLine(row, width)) {
                    place(c[0], 10, y, width - 20, K);
                    y += r + 5;
                } else {
                    // On the same line the caption ends where the first button begins: 10 + (width
                    // - 102) = width - 92. If it has its own line, the buttons go on the next one.
                    place(c[0], 10, y, width - 102, K);
                }
                place(c[1], width - 92, y, K, K);
                place(c[2], width - 54, y, K, K);
                place(c[3], width - 32, y, K, K);
                y += r + 5;
            } else if (row->rowId == FORMULA_ROW_PAIR) {
                // The two halves fill the space from 10 up to the buttons: a width of 302 gives
                // halves of 100 at 10 and 110, and the first button at 210.
                const int half = (width - 102) / 2;
                place(c[0], width - 92, y, K, K);
                place(c[1], width - 54, y, K, K);
                place(c[2], width - 32, y, K, K);
                place(c[3], 10, y, half, K);
                place(c[4], half + 10, y, half, K);
                y += r + 15;
            }
            break;
        case 0:  // complex
            if (width < 360) {
                place(c[0], K, y, v - 24, K);
                place(c[1], left0(), y + r, v - 24, K);
                place(c[2], width - 23, y + 2, K, K);
                y += 2 * r + 5;
            } else {
                // Two fields and the gap of 4 fit in v - 24: with v = 293 each is 132 wide, 268 of
                // 269 pixels in all.
                const int h = (v - 24) / 2 - 2;
                place(c[0], K, y, h, K);
                place(c[1], left0() + h + 4, y, h, K);
                place(c[2], width - 23, y + 2, K, K);
                y += r + 5;
            }
            break;
        case 4:  // quaternion
            // The four fields stand one line pitch apart; the extra 5 pixels come once, after the
            // last.
            for (int k = 0; k < 4; k++)
                place(c[k], K, y + k * r, v - 24, K);
            y += 4 * r + 5;
            break;
        case 11:  // vector
            if (width < 330) {
                place(c[0], K, y, v - 24, K);
                place(c[1], left0(), y + r, v - 24, K);
                place(c[2], left0(), y + 2 * r, v - 24, K);
                y += 3 * r + 5;
            } else {
                const int t = (v - 24) / 3 - 2;
                place(c[0], K, y, t, K);
                // The third field is set flush with the right end and the second 2 pixels before
                // it, so the rounding remainder falls after the first. With v = 293 the fields are
                // 87 wide and start 0, 93 and 182 from the left.
                const int u = left0() + v - 24 - t;
                place(c[1], u - t - 2, y, t, K);
                place(c[2], u, y, t, K);
                y += r + 5;
            }
            break;
        case 6: case 7:  // arrays
            // Unlike the other kinds, this one sets the height of its field, 2 pixels less than
            // the line pitch.
            place(c[0], K, y, v - 24, r - 2);
            place(c[1], width - 23, y, K, K);
            y += r + 5;
            break;
        case 1: case 2: case 3: case 8: case -2: case -3:
            place(c[0], K, y, v - 24, K);
            y += r + 5;
            break;
        case 9:  // separator
            place(c[0], K, y, width - 11, K);
            y += r + 5;
            break;
        // Unknown kinds place nothing and leave y unchanged.
        default:
            break;
        }
    }
    // The handle is null if the batch could not be opened or a move failed, and must not be ended
    // then.
    if (batch != NULL)
        EndDeferWindowPos(batch);
    return y;
}

void ResetControlTableLayouts(const ControlDescriptor* table)
{
    if (table == NULL)
        return;
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        if (row->grid != NULL)
            row->grid->Invalidate();
        // The panel's table is read from the row, not from the control, so its grids are cleared
        // even before the panel is built. Page tables are reached through the tab control and need
        // it to exist.
        if (row->type == CT_PANEL)
            ResetControlTableLayouts(static_cast<const ControlDescriptor*>(row->extra));
        GridTabPages* pages = AsGridTabPages(ControlOf(row));
        if (pages != NULL)
            for (int i = 0; PScrollPane* page = pages->PageAt(i); i++)
                ResetControlTableLayouts(PageTable(page));
    }
}
