// The builder of control tables: each row's control is created at the
// rectangle of its cell for the container's current size (a tab page's
// page size, or the window's layout size), in the tab page, the panel or
// the window it lies on, and stored in the row's variable.
#include "ui/PanelBuilder.h"

#include <stdio.h>

#include "ui/Font.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/ListBox.h"
#include "ui/PaintedPanels.h"
#include "ui/Panel.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/controls/BitmapButton.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/GroupFrame.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/Label.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/ProgressBar.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/SectionHeader.h"
#include "ui/controls/TextField.h"
#include "ui/controls/TrackBar.h"
#include "ui/TreeView.h"
#include "ui/widgets/ColorChooser.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/DisplayField.h"
#include "ui/widgets/ListView.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/widgets/RichEdit.h"
#include "ui/widgets/TabControl.h"
#include "ui/widgets/Timeline.h"

namespace {

// Tooltips over the columns of the layer list (list pixels).
const struct {
    // Each strip starts where the one before it ends: five columns of 20 pixels, then the name
    // column from 100 to 1200. A change to one column's width has to move all strips after it.
    RECT rect;
    const char* text;
} kLayerColumnTips[] = {
    {{0, 0, 20, 1000}, "Lets you switch on/off the layer"},
    {{20, 0, 40, 1000},
     "Lets you choose the visibility state of the layer window:\nIf activated the layer will be (additionally) "
     "displayed in its\nown window. If deactivated the layer window is hidden."},
    {{40, 0, 60, 1000},
     "If activated the layer automatically updates the fractal.\nIf deactivated the fractal only gets refreshed "
     "when\nthe layer is finished,thus saving CPU."},
    {{60, 0, 80, 1000},
     "Specifies whether zooming and moving the fractal should\nzoom/move the layer as well.\nIf deactivated the "
     "layer ignores zooms and moves."},
    {{80, 0, 100, 1000}, "Specifies whether the transparency information\nfrom the layer will be used."},
    {{100, 0, 1200, 1000}, "The name of the layer"},
};

int NumberFieldWidth(unsigned size, int cw)
{
    if (size == 0)
        return 0;
    if (size < 0x10000)
        return 20 + cw / 100;
    // Larger words pack two parts: bits 8 to 15 are fixed pixels and the low byte is a number of
    // average characters. With cw = 7, the word 0x10A05 gives 10 + 5 * 7 = 45 pixels.
    return (int)((size >> 8) & 0xFF) + (int)(size & 0xFF) * cw;
}

// Takes a null control or a null or empty caption and then does nothing, so the cases below can
// pass on what the row holds without testing it.
void TipWhenSet(PControl* control, const char* caption)
{
    if (control != NULL && caption != NULL && caption[0] != '\0')
        control->SetToolTip(caption);
}

// A tab control's tabs from its row's page list (ended by a null caption):
// a single tab gets 100 x 1 pixel items; the page size is the display area
// of its rectangle.
void AddTabPages(PTabControl* tab, const TabPageEntry* entries, int x, int y, int w, int h)
{
    int count = 0;
    while (entries != NULL && entries[count].caption != NULL)
        count++;
    if (count == 1)
        SendMessageA(tab->hwnd, TCM_SETITEMSIZE, 0, MAKELPARAM(100, 1));
    for (int i = 0; i < count; i++)
        tab->AddPage(entries[i].caption, entries[i].image, entries[i].pageIndex, entries[i].table);
    // TCM_ADJUSTRECT with FALSE turns the control's rectangle into its display area, in place. It
    // is sent after the item size and the tabs are set, because the height of the tab row depends
    // on both.
    RECT area = {x, y, x + w, y + h};
    SendMessageA(tab->hwnd, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
    // The page is one pixel wider and three pixels shorter than the display area: an area from (4,
    // 24) to (300, 200) gives a page of 297 x 173.
    tab->SetPageSize(area.right - area.left + 1, area.bottom - area.top - 3);
}

// The program's context menu with the row's submenu, when it names one.
template <class Widget>
void ContextMenuOfRow(Widget* widget, const ControlDescriptor* row)
{
    // Being a template, this calls SetContextMenu on the widget's own type, here the tree view and
    // the rich edit. A secondId of zero or below adds no menu.
    if (row->secondId > 0)
        widget->SetContextMenu(g_Toolkit.popupMenu, row->secondId);
}

// Creates the control of one row at (x, y, w, h) in parent.
PControl* CreateRowControl(const ControlDescriptor* row, PFrameWindow* window, HWND parent, PScrollPane* page, int x,
                           int y, int w, int h, int cw)
{
    const char* caption = row->caption;
    // The meaning of parameter, secondId and extra changes with the type, and extra is an untyped
    // pointer. Each case casts it to the record its type expects, so a row with the wrong record
    // would be misread without any error.
    switch (row->type) {
    case CT_NUMBEREDIT: {
        const int decimals = row->extra != NULL ? *static_cast<const int*>(row->extra) : -1;
        return new PNumberEdit(window, parent, caption, row->id, 0, x, y, w, h, row->minimum, row->maximum,
                               row->parameter, decimals);
    }
    case CT_LISTBOX: {
        PListBox* list = new PListBox(window, parent, caption, row->id, x, y, w, h, (DWORD)row->parameter);
        list->AddStrings(static_cast<const char* const*>(row->extra));
        // The layer list gets one tip per column in place of the single caption tip that other
        // lists get.
        if (row->id == LAYER_LIST_ID) {
            for (const auto& tip : kLayerColumnTips)
                list->SetToolTipRect(tip.rect.left, tip.rect.top, tip.rect.right, tip.rect.bottom, tip.text);
        } else {
            TipWhenSet(list, caption);
        }
        return list;
    }
    case CT_BUTTON:
        return new PButton(window, parent, caption, row->id, x, y, w, h);
    case CT_NUMBERSLIDER: {
        const NumberSliderRecord* r = static_cast<const NumberSliderRecord*>(row->extra);
        // The size word has two readings. As a second cell word it places the number field through
        // the grid further down, and the 10 passed here is only a starting width; otherwise it
        // encodes the field's width for NumberFieldWidth.
        const bool second = HasSecondCell(row);
        const int fieldWidth = second ? 10 : NumberFieldWidth(row->size, cw);
        PNumberSlider* slider = new PNumberSlider(
            window, parent, caption, row->id, row->secondId, x, y, w, h, row->minimum, row->maximum,
            r != NULL ? r->span : (row->maximum - row->minimum) * 0.1, r != NULL ? r->decimals : -1, fieldWidth,
            row->parameter, r != NULL ? r->mode : NS_RELATIVE, r != NULL ? r->sliderStyle : 0,
            r != NULL && r->withLabels != NULL, r != NULL ? r->logScale : 0, r != NULL ? r->logCurvature : 0);
        if (second && row->grid != NULL) {
            slider->SetLayoutMode(false);
            int fx, fy, fw, fh;
            // Uses the size the grid was given by BuildControls for this same row just before, so
            // the field's cell is worked out for the same container as the slider's own cell.
            row->grid->GetCellRect(row->size, &fx, &fy, &fw, &fh);
            slider->edit->SetBounds(fx, fy, fw, fh, KEEP_CURRENT, KEEP_CURRENT, NULL);
        }
        if (r != NULL && r->movesFromPresent)
            TipWhenSet(slider->edit, row->helpText);
        return slider;
    }
    case CT_COMBOBOX: {
        // For a combo box the creation height includes the drop-down list, so a fixed 400 is
        // passed and the cell's height h is not used.
        PComboBox* combo = new PComboBox(window, parent, caption, row->id, x, y, w, 400, (DWORD)row->parameter);
        combo->AddStrings(static_cast<const char* const*>(row->extra));
        return combo;
    }
    case CT_CHECKBOX:
        return new PCheckBox(window, parent, caption, row->id, x, y, w, h, (DWORD)row->parameter);
    case CT_GROUPFRAME:
        return new PGroupFrame(window, parent, caption, x, y, w, h, row->parameter);
    case CT_BITMAPBUTTON: {
        // The top bit of the parameter is a separate flag and is masked out of the style:
        // 0x80000003 gives style 3 and true.
        PBitmapButton* button = new PBitmapButton(window, parent, row->id, row->secondId, x, y, w, h,
                                                  (DWORD)row->parameter & 0x7FFFFFFF, (row->parameter & 0x80000000) != 0);
        TipWhenSet(button, caption);
        return button;
    }
    case CT_TEXTFIELD:
        // Three forms are tried in order: a non-zero secondId makes a bitmap field, whatever the
        // parameter says; a parameter of -1 selects TEXT_LEFT; any other parameter is handed on as
        // the last argument.
        if (row->secondId != 0)
            return new PTextField(window, parent, caption, x, y, w, h, TEXT_BITMAP, row->secondId, 0);
        if (row->parameter == -1)
            return new PTextField(window, parent, caption, x, y, w, h, TEXT_LEFT, 0, 0);
        return new PTextField(window, parent, caption, x, y, w, h, 0, 0, (DWORD)row->parameter);
    case CT_LABEL:
        return new PLabel(window, parent, caption, x, y, w, h, (DWORD)row->parameter, 0);
    case CT_EDIT: {
        // In this case secondId and parameter are plain on/off switches, so any non-zero value
        // will do.
        PEdit* edit = new PEdit(window, parent, caption, row->id, x, y, w, h, row->secondId != 0, row->parameter != 0);
        TipWhenSet(edit, caption);
        return edit;
    }
    case CT_RADIOBUTTON:
        return new PRadioButton(window, parent, caption, row->id, x, y, w, h, (DWORD)row->parameter);
    case CT_TIP:
        return new PTip(window, parent, row->id, x, y, w, h);
    case CT_SECTIONHEADER:
        return new PSectionHeader(window, parent, caption, row->id, x, y, w, h, row->parameter & 1);
    case CT_NOP:
        // Here the parameter is the mode, one of the NOP_ values, and secondId is the bitmap id.
        return new PNop(window, parent, NULL, row->id, row->secondId, row->parameter, x, y, w, h);
    case CT_PROGRESS:
        return new PProgressBar(window, parent, caption, row->id, x, y, w, h, row->parameter);
    case CT_TRACKBAR:
        return new PTrackBar(window, parent, caption, row->id, x, y, w, h, (DWORD)row->parameter);
    case CT_LABELEDSLIDER:
        return new PLabeledSlider(window, parent, caption, row->id, x, y, w, h, (DWORD)row->parameter, false);
    case CT_DISPLAYFIELD: {
        PDisplayField* editor = new PDisplayField(window, parent, row->id, x, y, w, h, NULL);
        TipWhenSet(editor, caption);
        return editor;
    }
    case CT_TIMELINE: {
        PTimeline* timeline = new PTimeline(window, parent, caption, row->parameter, row->id, row->secondId, x, y, w, h);
        TipWhenSet(timeline, caption);
        return timeline;
    }
    case CT_TREEVIEW: {
        PTreeView* tree = new PTreeView(window, parent, row->id, x, y, w, h, (DWORD)row->parameter);
        ContextMenuOfRow(tree, row);
        TipWhenSet(tree, caption);
        return tree;
    }
    case CT_TABCONTROL: {
        // Bit 0 of the parameter gives the tabs the toolkit's images, bit 1 sets the last flag; a
        // parameter of 3 does both.
        PTabControl* tab = new PTabControl(window, parent, caption, row->id, x, y, w, h,
                                           (row->parameter & 1) ? g_Toolkit.tabImages : NULL,
                                           (row->parameter & 2) != 0);
        // The pages are added while the row is being built, so that later rows of the table can
        // find their page through FindPage.
        AddTabPages(tab, static_cast<const TabPageEntry*>(row->extra), x, y, w, h);
        return tab;
    }
    case CT_RICHEDIT: {
        // The two flags are passed in the reverse order of their bits, bit 1 first and bit 0
        // second.
        PRichEdit* edit = new PRichEdit(window, parent, caption, row->id, x, y, w, h, (row->parameter & 2) != 0,
                                        (row->parameter & 1) != 0);
        ContextMenuOfRow(edit, row);
        TipWhenSet(edit, caption);
        return edit;
    }
    case CT_LISTVIEW: {
        const ListViewColumns* columns = static_cast<const ListViewColumns*>(row->extra);
        // The widths go in with the constructor, the titles only afterwards through AddColumns. A
        // row without a record passes null widths and adds no titles.
        PListView* list = new PListView(window, parent, caption, row->id, x, y, w, h, (DWORD)row->parameter,
                                        columns != NULL ? columns->widths : NULL);
        if (columns != NULL)
            list->AddColumns(columns->titles);
        return list;
    }
    case CT_COLORSELECTOR: {
        PColorSelector* selector = new PColorSelector(window, parent, caption, row->id, x, y, w, h, row->parameter);
        TipWhenSet(selector, caption);
        return selector;
    }
    case CT_COLORCHOOSER:
        return new PColorChooser(window, parent, row->id, x, y, w, h, row->parameter != 0);
    case CT_DATEPICKER:
        return new PDatePicker(window, parent, caption, row->id, x, y, w, h);
    case CT_PANEL:
        // The panel's constructor calls BuildControls again for the panel's own table, so the
        // nested controls exist before this row's variable is set.
        return new PPanel(window, page, parent, caption, row->id, x, y, w, h,
                          static_cast<const ControlDescriptor*>(row->extra));
    case CT_FORMULAEDITOR: {
        // The context menu is the application's, its sub-menu secondId;
        // bit 0 of the parameter adds a horizontal scroll bar.
        PFormulaEditor* editor =
            new PFormulaEditor(window, parent, caption, row->id, x, y, w, h, row->secondId, (row->parameter & 1) != 0);
        return editor;
    }
    case CT_IMAGEBUTTON: {
        const ImageButtonRecord* r = static_cast<const ImageButtonRecord*>(row->extra);
        PImageButton* button = new PImageButton(window, parent, row->id, row->secondId, x, y, w, h,
                                                r != NULL ? (DWORD)r->style : 0, r != NULL ? r->flags : 0);
        if (caption != NULL)
            button->SetToolTip(caption);
        return button;
    }
    default:
        // BuildControls stores this null in the row's variable, so a type without a case shows up
        // as a control that does not exist.
        return NULL;
    }
}

}  // namespace

// Works row by row: finds the container (tab page or window), turns the cell into pixels for that
// container's size, picks the parent window, creates the control and stores it. Rows depend on
// earlier ones, so their order in the table matters.
void BuildControls(const ControlDescriptor* table, PFrameWindow* window, HWND parentWindow)
{
    if (table == NULL || table->type == 0 || (table->variable != NULL && *table->variable != NULL))
        return;
    const int cw = GuiFont() != NULL ? (int)GuiFont()->averageCharWidth : 0;
    const float charHeight = GuiFont() != NULL ? GuiFont()->charHeight : 0;
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        // The tab control is read from its variable at this moment. Its row therefore has to come
        // before the rows that lie on its pages, or they are left out below.
        GridTabPages* tab = row->tabVariable != NULL ? AsGridTabPages(*row->tabVariable) : NULL;
        int containerWidth = window != NULL ? window->layoutWidth : 0;
        int containerHeight = window != NULL ? window->layoutHeight : 0;
        if (tab != NULL) {
            containerWidth = tab->PageWidth();
            containerHeight = tab->PageHeight();
        }
        // A row without a grid keeps this rectangle, 100 x 100 pixels at the parent's origin.
        int x = 0, y = 0, w = 100, h = 100;
        if (row->grid != NULL) {
            // The grid keeps the size it was last given, and rows of one table can lie in
            // containers of different sizes, so the size is set again before each cell is worked
            // out.
            row->grid->SetSize(containerWidth, containerHeight);
            row->grid->GetCellRect(row->cell, &x, &y, &w, &h);
        }
        HWND parent = parentWindow;
        PScrollPane* page = tab != NULL ? tab->FindPage(row->pageIndex) : NULL;
        // A row on a page its tab control does not have, or a number slider
        // without its record, is left out (and said so in the log) rather
        // than made somewhere else or from guessed values.
        const char* fault = row->tabVariable != NULL && page == NULL ? "names a missing tab page"
                            : row->type == CT_NUMBERSLIDER && row->extra == NULL ? "is a slider without its record"
                                                                                 : NULL;
        if (fault != NULL) {
            char line[120];
            snprintf(line, sizeof line, "Control %d %s: not built", row->id, fault);
            ToolkitLog(line);
            // A row that is left out has null in its variable, so code that uses the variable must
            // allow for that.
            if (row->variable != NULL)
                *row->variable = NULL;
            continue;
        }
        if (page != NULL) {
            parent = page->hwnd;
            // A combo box counts with its closed height and not with the 400 it is created with.
            // At y = 200 and a character height of 13 the bottom is 219; counting the drop-down
            // list would let the page scroll far past its last control.
            const int bottom = y + (row->type == CT_COMBOBOX ? (int)(charHeight + 6) : h);
            // The range only grows here, so after the last row it reaches the lowest control on
            // the page, in whatever order the rows stand.
            if (page->scrollMax < bottom)
                page->SetScrollRange(bottom, page->height, false);
        } else if (parent == NULL && window != NULL) {
            // Only controls placed directly on the window come here. In a docked one they start
            // below the caption height and one pixel to the right; controls on a tab page or under
            // an explicit parent are not shifted, because their coordinates count from that
            // parent.
            parent = window->hwnd;
            if (window->windowType == WT_DOCKED) {
                y += g_Toolkit.iCaptionHeight;
                x += 1;
            }
        }
        // An empty cell would give a control with no extent, so a zero width or height becomes 50.
        // This comes after the scroll range was updated, which has used the unchanged height.
        if (w == 0)
            w = 50;
        if (h == 0)
            h = 50;
        PControl* control = CreateRowControl(row, window, parent, page, x, y, w, h, cw);
        if (control != NULL) {
            // The row is attached only once the constructor has returned, so code that runs during
            // construction cannot rely on it.
            control->row = row;
            // A number slider's field is a control of its own and gets the same row, so that an
            // edit in the field leads back to the slider's row.
            if (row->type == CT_NUMBERSLIDER && static_cast<PNumberSlider*>(control)->edit != NULL)
                static_cast<PNumberSlider*>(control)->edit->row = row;
        }
        if (row->variable != NULL)
            *row->variable = control;
    }
}

void DestroyControlTable(const ControlDescriptor* table)
{
    if (table == NULL)
        return;
    // The table carries no length, so the rows are counted up to the end marker before the loop
    // can run backwards.
    int count = 0;
    while (table[count].type != 0)
        count++;
    // Backwards, because a tab control stands before the rows on its pages: those controls are
    // deleted first, while the page windows they lie in still exist.
    for (int i = count - 1; i >= 0; i--) {
        PControl** variable = table[i].variable;
        if (variable != NULL && *variable != NULL) {
            // Clearing the variable after the delete means that a second call finds nothing to
            // delete, and that BuildControls sees the table as not built and can fill it again.
            delete *variable;
            *variable = NULL;
        }
    }
}
