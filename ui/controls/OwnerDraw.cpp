// The owner-drawn items: image buttons, etched rules, the separator and
// the rows of the tool windows' lists, each list by its control id.
#include "ui/controls/OwnerDraw.h"

#include <string.h>

#include "document/FormulaInstance.h"
#include "document/FractalTask.h"
#include "document/colour/Palette.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/Messages.h"
#include "ui/Font.h"
#include "ui/PaintedPanels.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/UiImage.h"

namespace {

// The pictures the rows show, made once.
HBITMAP RowPicture(int id, int w, int h)
{
    // The table fills from the front and an id of 0 marks a free entry, so the search can stop at
    // the first 0 and callers must pass a nonzero id. The images are kept for the life of the
    // program.
    static UiImage* images[64] = {};
    static int ids[64] = {};
    for (int i = 0; i < 64; i++) {
        if (ids[i] == id)
            return images[i]->GetNormalBitmap(w, h);
        if (ids[i] == 0) {
            ids[i] = id;
            images[i] = new UiImage(id);
            return images[i]->GetNormalBitmap(w, h);
        }
    }
    // Once 64 different ids are in the table, a further one gets no picture, and DrawBitmap then
    // draws nothing.
    return NULL;
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int w, int h)
{
    if (bitmap == NULL || bitmap == UI_IMAGE_FAILED)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, w, h, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before the DC is deleted. It belongs to the cached
    // image and is not deleted here.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// A picture of the table w x h at (x, y).
void DrawPicture(HDC dc, int id, int x, int y, int w, int h)
{
    DrawBitmap(dc, RowPicture(id, w, h), x, y, w, h);
}

void HorizontalLine(HDC dc, HPEN pen, int x0, int x1, int y)
{
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y, NULL);
    LineTo(dc, x1, y);
    SelectObject(dc, old);
}

HPEN DarkPen()
{
    // Created on the first call and shared by later ones, so callers must not delete it.
    static HPEN pen = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
    return pen;
}

// The etched rule through the middle of a paint box.
void PaintRule(const DRAWITEMSTRUCT* item)
{
    const RECT& r = item->rcItem;
    // For a box from 0 to 10 mid is 4: the grey line takes row 4 and the white one row 5. The
    // fills cover rows 0 to 3 and 6 to 9, because FillRect leaves out the bottom edge, so no row
    // is painted twice.
    const int mid = (r.bottom + r.top - 1) / 2;
    RECT above = {r.left, r.top, r.right, mid};
    RECT below = {r.left, mid + 2, r.right, r.bottom};
    FillRect(item->hDC, &above, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(item->hDC, &below, GetSysColorBrush(COLOR_BTNFACE));
    HorizontalLine(item->hDC, g_Toolkit.greyPen, r.left, r.right, mid);
    HorizontalLine(item->hDC, (HPEN)GetStockObject(WHITE_PEN), r.left, r.right, mid + 1);
}

void PaintSeparator(const DRAWITEMSTRUCT* item)
{
    const RECT& r = item->rcItem;
    // LineTo does not draw its end point, so the white line ends one pixel before the dark one.
    // The background is left as it is.
    HorizontalLine(item->hDC, (HPEN)GetStockObject(WHITE_PEN), r.left + 1, r.right - 2, r.top + 2);
    HorizontalLine(item->hDC, DarkPen(), r.left + 1, r.right - 1, r.top + 3);
}

// The row's text from x on, vertically centred.
void RowText(HDC dc, const DRAWITEMSTRUCT* item, int x)
{
    char text[512] = "";
    const LRESULT length = SendMessageA(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0);
    // LB_GETTEXT takes no buffer size, so the length is asked first. A text of 512 or more
    // characters is not fetched, and the row is drawn without text.
    if (length >= 0 && length < (LRESULT)sizeof(text))
        SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM)text);
    RECT r = item->rcItem;
    // A list that scrolls sideways is as wide as its horizontal extent: the
    // text is cut there, not at the visible edge.
    const LRESULT extent = SendMessageA(item->hwndItem, LB_GETHORIZONTALEXTENT, 0, 0);
    if (r.left + extent > r.right)
        r.right = r.left + (LONG)extent;
    r.left += x;
    // DT_NOPREFIX shows an ampersand in a name as it is instead of underlining the next letter.
    DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void* RowObject(const DRAWITEMSTRUCT* item)
{
    // The item data carries no type. The painters' casts hold only because PaintListRow picks the
    // painter by the list's id, so a list must be filled with the kind of object its painter
    // expects.
    return (void*)item->itemData;
}

// An edged box of a boxed list's row: raised when selected, else etched.
void RowBox(HDC dc, const RECT& row, int left, int right, bool selected)
{
    RECT box = {row.left + left, row.top, row.left + right, row.bottom};
    DrawEdge(dc, &box, selected ? EDGE_RAISED : EDGE_ETCHED, BF_RECT);
}

void PaintFormulaSlot(HDC dc, const DRAWITEMSTRUCT* item, bool selected)
{
    const RECT& r = item->rcItem;
    FormulaInstance* slot = static_cast<FormulaInstance*>(RowObject(item));
    // A row without an object counts as switched on.
    const bool on = slot == NULL || slot->active != 0;
    DrawPicture(dc, on ? UI_IMAGE_INCLUDED : UI_IMAGE_EXCLUDED, r.left + 4, r.top + (r.bottom - r.top - 16) / 2,
                16, 16);
    RowText(dc, item, 29);
    if (selected) {
        RECT focus = {r.left + 1, r.top + 1, r.left + 22, r.top + 22};
        // DrawFocusRect inverts pixels, so a second call would erase the frame. It works here
        // because PaintListRow has just filled the row's background.
        DrawFocusRect(dc, &focus);
    }
}

// Whether a layer record belongs to a layered fractal nested in the
// current one (its row is drawn indented with a tree line).
bool IsNestedLayer(const Layer* layer)
{
    // A layer counts as nested when the list of the current fractal's direct layered parent does
    // not contain it. Without such a parent no row is nested. The const_cast only serves IndexOf's
    // parameter type.
    const LayeredParameters* block = LayersOf(DirectLayeredParent(CurrentFractal()));
    return block != NULL && layer != NULL && block->layers.IndexOf(const_cast<Layer*>(layer)) < 0;
}

void PaintLayer(HDC dc, const DRAWITEMSTRUCT* item)
{
    const RECT& r = item->rcItem;
    const Layer* layer = static_cast<const Layer*>(RowObject(item));
    if (layer != NULL) {
        // The order of this array is the order of the columns. Each column takes 20 pixels, so the
        // fifth picture ends at 96 and the text can start at 106.
        const int switches[5] = {layer->visible, layer->windowShown, layer->autoUpdate, layer->autoZoom,
                                 layer->usesAlpha};
        const int top = r.top + (r.bottom - r.top - 12) / 2;
        for (int column = 0; column < 5; column++) {
            const int x = r.left + 20 * column + 3;
            // On a nested row the tree line takes the place of the first picture, so the visible
            // switch is not shown there.
            if (column == 0 && IsNestedLayer(layer)) {
                // A tree line, running on when the next row is nested too.
                DottedLineStyle style = {1, 0.0, 1.0, RGB(63, 63, 63)};
                const Layer* next = reinterpret_cast<const Layer*>(
                    SendMessageA(item->hwndItem, LB_GETITEMDATA, item->itemID + 1, 0));
                // Asking for the row after the last one returns LB_ERR, which must not be taken
                // for a layer pointer.
                const bool nextNested = next != NULL && next != (const Layer*)(LONG_PTR)LB_ERR && IsNestedLayer(next);
                const int mid = (r.top + r.bottom) / 2;
                // Running to the bottom edge joins the line to that of the next nested row. On the
                // last nested row it stops at the middle, where the branch to the right starts.
                DrawDottedLine(dc, r.left + 10, r.top, r.left + 10, nextNested ? r.bottom : mid, &style);
                DrawDottedLine(dc, r.left + 10, mid, r.left + 19, mid, &style);
                continue;
            }
            DrawPicture(dc, switches[column] ? UI_IMAGE_INCLUDED : UI_IMAGE_EXCLUDED, x, top, 13, 12);
        }
    }
    RowText(dc, item, 106);
}

void PaintRenderJob(HDC dc, const DRAWITEMSTRUCT* item, bool selected)
{
    const RECT& r = item->rcItem;
    RowBox(dc, r, 0, 24, selected);
    RowBox(dc, r, 26, 50, selected);
    const RenderJob* job = static_cast<const RenderJob*>(RowObject(item));
    const int top = r.top + (r.bottom - r.top - 16) / 2;
    if (job != NULL) {
        if (job->fractal != NULL && job->fractal->header != NULL) {
            // The icon resources are numbered by fractal type from 28206 on. A type without an
            // icon gives NULL and leaves the box empty. LoadIcon returns shared icons, so nothing
            // is destroyed.
            HICON icon = LoadIconA(g_Toolkit.instance, MAKEINTRESOURCEA(28206 + job->fractal->header->Type));
            if (icon != NULL)
                DrawIconEx(dc, r.left + 4, top, icon, 16, 16, 0, NULL, DI_NORMAL);
        }
        // Stopped is the default: it holds for a job without a runner, whatever runState says, and
        // for a run state other than 0 or 1.
        int picture = UI_IMAGE_JOB_STOPPED;
        if (job->runner != NULL && job->runState == 1)
            picture = UI_IMAGE_JOB_RUNNING;
        else if (job->runner != NULL && job->runState == 0)
            picture = UI_IMAGE_JOB_PAUSED;
        DrawPicture(dc, picture, r.left + 30, top, 16, 16);
    }
    // The frame starts at 54, behind the two boxes, and the text at 56, so the sunken edge does
    // not cover its first letter.
    RECT text = {r.left + 54, r.top, r.right, r.bottom};
    if (selected)
        DrawEdge(dc, &text, EDGE_SUNKEN, BF_RECT);
    RowText(dc, item, 56);
}

void PaintCheckRow(HDC dc, const DRAWITEMSTRUCT* item, bool selected)
{
    const RECT& r = item->rcItem;
    RowBox(dc, r, 0, 20, selected);
    // In this list the item data is the flag itself, not a pointer.
    const bool included = item->itemData != 0;
    DrawPicture(dc, included ? UI_IMAGE_INCLUDED : UI_IMAGE_EXCLUDED, r.left + 4,
                r.top + (r.bottom - r.top - 12) / 2, 13, 12);
    RECT text = {r.left + 24, r.top, r.right, r.bottom};
    if (selected)
        DrawEdge(dc, &text, EDGE_SUNKEN, BF_RECT);
    RowText(dc, item, 26);
}

void PaintPreset(HDC dc, const DRAWITEMSTRUCT* item)
{
    const RECT& r = item->rcItem;
    // Bit 0x8000 of the item data decides about the mark. Without it the space stays empty, and
    // the text starts at 22 either way, so that the names line up.
    if (item->itemData & 0x8000)
        DrawPicture(dc, UI_IMAGE_INCLUDED, r.left + 4, r.top + (r.bottom - r.top - 12) / 2, 13, 12);
    RowText(dc, item, 22);
}

void PaintPalette(HDC dc, const DRAWITEMSTRUCT* item)
{
    const RECT& r = item->rcItem;
    char name[256] = "";
    SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM)name);
    RowText(dc, item, 2);
    const Palette* palette = static_cast<const Palette*>(RowObject(item));
    const int line = GuiFont() != NULL ? (int)GuiFont()->charHeight : 12;
    // The colour strip starts 6 pixels behind the end of the name, so its length differs from row
    // to row.
    const int left = r.left + 2 + MeasureText(name, 0) + 6;
    // The strip needs room: with left at or beyond the right margin the width would be zero or
    // negative, and StretchDIBits mirrors the picture for a negative width.
    if (palette != NULL && DisplayMode == 24 && left < r.right - 2) {
        // The 252 colours of the table as one row of a DIB.
        BITMAPINFO info;
        memset(&info, 0, sizeof(info));
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = PALETTE_SIZE;
        info.bmiHeader.biHeight = 1;
        info.bmiHeader.biPlanes = 1;
        // With 32 bits per pixel each table entry is one pixel, and the single row needs no
        // padding.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const int top = r.top + (r.bottom - r.top - line) / 2;
        // COLORONCOLOR drops surplus pixels when the strip is narrower than the table. The default
        // mode would combine neighbouring colours into ones the palette does not have.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, left, top, r.right - 2 - left, line, 0, 0, PALETTE_SIZE, 1, palette->colorTable, &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
    HorizontalLine(dc, g_Toolkit.lightGreyPen, r.left, r.right, r.bottom - 2);
}

void PaintIconRow(HDC dc, const DRAWITEMSTRUCT* item, HICON icon, bool selected)
{
    const RECT& r = item->rcItem;
    const int top = r.top + (r.bottom - r.top - 16) / 2;
    // The icon stays the property of whoever supplied it. A NULL icon leaves its place empty, and
    // the text still starts at 20.
    if (icon != NULL)
        DrawIconEx(dc, r.left + 1, top, icon, 16, 16, 0, NULL, DI_NORMAL);
    if (selected) {
        RECT focus = {r.left + 1, top, r.left + 17, top + 16};
        DrawFocusRect(dc, &focus);
    }
    RowText(dc, item, 20);
}

// Unknown types get the information icon. These are shared system icons, which must not be
// destroyed.
HICON MessageIcon(int type)
{
    switch (type) {
    case MSG_TIP: return LoadIconA(NULL, IDI_QUESTION);
    case MSG_WARNING: return LoadIconA(NULL, IDI_WARNING);
    case MSG_ERROR: return LoadIconA(NULL, IDI_ERROR);
    default: return LoadIconA(NULL, IDI_INFORMATION);
    }
}

// This list must match the switch in PaintListRow. An id missing here never gets from
// DrawOwnerDrawButton to its painter; one missing there gets a background but no content.
bool IsOwnerDrawnList(int id)
{
    switch (id) {
    case LIST_FORMULA_SLOTS: case LIST_QUATERNION_SLOTS: case LIST_LAYERS: case LIST_RENDER_JOBS:
    case LIST_CHECKS: case LIST_PRESETS: case LIST_PALETTES: case LIST_MESSAGES: case LIST_OPTION_PAGES:
        return true;
    default:
        return false;
    }
}

}  // namespace

void PaintListRow(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    const int id = (int)item->CtlID;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool boxed = id == LIST_RENDER_JOBS || id == LIST_CHECKS;
    PFont* small = g_Toolkit.fonts[FONT_SMALL];
    // NULL means that no font was selected, and the end of the function then skips the restore.
    HGDIOBJ oldFont = small != NULL && small->hFont != NULL ? SelectObject(dc, small->hFont) : NULL;
    const COLORREF back = selected ? (boxed ? SELECTED_BOXED_ROW : SELECTED_ROW) : GetSysColor(COLOR_WINDOW);
    HBRUSH brush = CreateSolidBrush(back);
    // The whole row is filled before the painter runs, which wipes out the earlier selection
    // colour, edges and focus frame. The brush is never selected into the DC and can be deleted at
    // once.
    FillRect(dc, &item->rcItem, brush);
    DeleteObject(brush);
    // Transparent mode keeps the text from painting its own background over the row's colour.
    // Mode, text colour and font are put back at the end, because the DC is only lent for this one
    // item.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = SetTextColor(dc, selected ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOWTEXT));
    switch (id) {
    case LIST_FORMULA_SLOTS:
    case LIST_QUATERNION_SLOTS: PaintFormulaSlot(dc, item, selected); break;
    case LIST_LAYERS: PaintLayer(dc, item); break;
    case LIST_RENDER_JOBS: PaintRenderJob(dc, item, selected); break;
    case LIST_CHECKS: PaintCheckRow(dc, item, selected); break;
    case LIST_PRESETS: PaintPreset(dc, item); break;
    case LIST_PALETTES: PaintPalette(dc, item); break;
    case LIST_MESSAGES: PaintIconRow(dc, item, MessageIcon((int)item->itemData), selected); break;
    case LIST_OPTION_PAGES: PaintIconRow(dc, item, (HICON)item->itemData, selected); break;
    }
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    if (oldFont != NULL)
        SelectObject(dc, oldFont);
}

LRESULT DrawOwnerDrawButton(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (item->CtlType == ODT_BUTTON) {
        PControl* control = ControlOfWindow(item->hwndItem);
        // Only a request to draw the entire button is painted here. A mere focus or selection
        // change goes on to the tests below and normally ends in DefWindowProc.
        if (control != NULL && control->typeId == CT_IMAGEBUTTON && (item->itemAction & ODA_DRAWENTIRE)) {
            PaintImageButton(static_cast<PImageButton*>(control), item);
            return 0;
        }
    }
    if (item->CtlID == PAINT_BOX_ID) {
        PaintRule(item);
        return 0;
    }
    if (item->CtlID == SEPARATOR_ITEM_ID) {
        PaintSeparator(item);
        return 1;
    }
    // An item id of -1 stands for an empty list, which has no row to paint. A selection change
    // repaints the full row, since it alters background, text colour and edges. A pure focus
    // change is left to DefWindowProc.
    if (item->CtlType == ODT_LISTBOX && item->itemID != (UINT)-1 && IsOwnerDrawnList((int)item->CtlID) &&
        (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        PaintListRow(item);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
