// The toolbar strip: the rebar and its band, the toolbar with its buttons
// and images, the two owner-drawn lists, the tooltip texts, the answers to
// the toolbar's customisation and the drawing of the lists' entries (a
// fractal's or folder's name, "*" when modified, its type picture).
#include "ui/Toolbar.h"

#include <commctrl.h>
#include <string.h>

#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "ui/ColouredText.h"
#include "ui/controls/ComboBox.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"

// Builds the main frame's toolbar strip and answers its messages. CreateRebar makes the rebar, has
// CreateToolbar load images, names and buttons, then adds the folder and fractal lists as children
// of the toolbar and places them behind its buttons. The table g_Buttons feeds the first layout,
// the customisation answers and the tooltips alike. AnswerToolbarNotify and DrawToolbarListEntry
// return whether they handled the message and pass the reply through result.
HWND g_RebarWindow = NULL;
HWND g_ToolbarWindow = NULL;
PComboBox* g_FolderCombo = NULL;
PComboBox* g_FractalCombo = NULL;

// Each entry is a row index into g_Buttons, and -1 is a separator. Rows left out here, such as 5,
// are still offered when the user customises the toolbar, so reordering the rows means renumbering
// this list.
const int kToolbarLayout[TOOLBAR_PLACED_COUNT] = {0, 1, 2, 3, 4, -1, 6, 7, 8, 9, -1, 10, 11, 16};

namespace {

// The included list expands to one initialiser per row. The last field, the string index, stays -1
// until CreateToolbar registers the row's name.
ToolbarButton g_Buttons[TOOLBAR_ROW_COUNT] = {
#define TOOLBAR_BUTTON(name, command, image, tooltip) {name, command, image, tooltip, -1},
#include "ui/ToolbarButtons.h"
#undef TOOLBAR_BUTTON
};

const int kOwnImageBitmap = 28005;
const COLORREF kSelectedBackground = RGB(160, 181, 208);
const int kLayeredType = 15;  // FT_LAYERED: the folder entries' picture

// The image index of a row once the own images follow the standard ones.
int ImageIndex(const ToolbarButton& row, int ownFirst)
{
    // With ownFirst 15, a row image of OWN_IMAGE(0) + 2 becomes 17, while smaller values are
    // standard image numbers and pass unchanged.
    return row.image >= OWN_IMAGE(0) ? ownFirst + row.image - OWN_IMAGE(0) : row.image;
}

// Set by CreateToolbar and kept because the customisation answers need the same image offset
// later.
int g_OwnImageFirst = 0;

void DrawTypePicture(HDC dc, int type, int x, int y)
{
    // An unknown type or a missing bitmap leaves the picture's place empty; the entry's text is
    // still drawn.
    if (type < 0 || type >= TYPE_PICTURE_COUNT || g_Toolkit.typeBitmaps[type] == NULL)
        return;
    BITMAP info;
    GetObjectA(g_Toolkit.typeBitmaps[type], sizeof(info), &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, g_Toolkit.typeBitmaps[type]);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The shared bitmap must be deselected before the DC goes, since a bitmap can be selected into
    // only one DC at a time and the next entry needs it again.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// One entry: name (and "*"), picture and, when selected, the selection
// colour behind the text and a focus rectangle round the picture.
void DrawEntry(const DRAWITEMSTRUCT* item, const char* name, bool modified, int textX, int imageX, int type,
               int focusWidth)
{
    HDC dc = item->hDC;
    char text[80];
    // Copies at most 78 characters and a zero, so the "*" still fits: 78 + 1 + 1 = 80 bytes.
    lstrcpynA(text, name, sizeof(text) - 1);
    if (modified)
        strcat(text, "*");
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    // Centres the text vertically: a row from 16 to 32 with a text height of 12 gives y = (48 -
    // 12) / 2 = 18.
    const int y = (item->rcItem.top + item->rcItem.bottom - metrics.tmHeight) / 2;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    COLORREF oldBack = selected ? SetBkColor(dc, kSelectedBackground) : 0;
    DrawColouredText(dc, textX, y, &item->rcItem, text);
    if (selected)
        SetBkColor(dc, oldBack);
    DrawTypePicture(dc, type, imageX, item->rcItem.top);
    if (selected) {
        RECT focus = {item->rcItem.left, item->rcItem.top, item->rcItem.left + focusWidth, item->rcItem.top + 16};
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace

ToolbarButton* ToolbarButtons()
{
    return g_Buttons;
}

HWND CreateRebar(HWND mainFrameWindow)
{
    g_RebarWindow = CreateWindowExA(0, REBARCLASSNAMEA, NULL, 0x52800C04, 0, 0, 400, 50, mainFrameWindow,
                                    (HMENU)(INT_PTR)REBAR_ID, g_Toolkit.instance, NULL);
    if (g_RebarWindow == NULL)
        return NULL;
    // The toolbar must exist before the lists, which are its children. The x positions given to
    // them here are provisional; PositionToolbarCombos sets the final ones.
    CreateToolbar(mainFrameWindow);
    g_FolderCombo = new PComboBox(g_ToolbarWindow, FOLDER_COMBO_ID, 291, 0, 150, 200, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
    g_FractalCombo =
        new PComboBox(g_ToolbarWindow, FRACTAL_COMBO_ID, 441, 0, 150, 500, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);

    REBARBANDINFOA band;
    memset(&band, 0, sizeof(band));
    band.cbSize = 80;
    band.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.fStyle = RBBS_CHILDEDGE | RBBS_FIXEDBMP | RBBS_GRIPPERALWAYS;
    band.hwndChild = g_ToolbarWindow;
    band.cxMinChild = 64;
    band.cyMinChild = HIWORD(SendMessageA(g_ToolbarWindow, TB_GETBUTTONSIZE, 0, 0));
    band.cx = 64;
    SendMessageA(g_RebarWindow, RB_INSERTBANDA, 0, (LPARAM)&band);
    SetWindowPos(g_RebarWindow, NULL, 0, 0, 400, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS);
    PositionToolbarCombos();
    return g_RebarWindow;
}

HWND CreateToolbar(HWND parentWindow)
{
    // The toolbar's parent at creation is this window, made without WS_VISIBLE. It is also what
    // the function returns; the toolbar itself is reached through g_ToolbarWindow.
    HWND notify = CreateWindowExA(0, "vuzaz_defwindow", "My own NOP window", WS_CHILD, 0, 0, 600, 20, parentWindow,
                                  (HMENU)(INT_PTR)TOOLBAR_NOTIFY_WINDOW_ID, g_Toolkit.instance, NULL);
    g_ToolbarWindow = CreateWindowExA(0, TOOLBARCLASSNAMEA, NULL, 0x50000967, 0, 0, 325, 25, notify,
                                      (HMENU)(INT_PTR)TOOLBAR_ID, g_Toolkit.instance, NULL);
    // The toolbar has to know the structure size before any bitmap or button is added.
    SendMessageA(g_ToolbarWindow, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBADDBITMAP standard = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    SendMessageA(g_ToolbarWindow, TB_ADDBITMAP, 0, (LPARAM)&standard);
    TBADDBITMAP own = {g_Toolkit.instance, (UINT_PTR)kOwnImageBitmap};
    // The reply is the index of the first image added, which is where the own images begin behind
    // the standard ones.
    g_OwnImageFirst = (int)SendMessageA(g_ToolbarWindow, TB_ADDBITMAP, 10, (LPARAM)&own);
    for (ToolbarButton& row : g_Buttons) {
        // A string list of one name: the name and two terminating zeros.
        char list[32];
        memset(list, 0, sizeof(list));
        lstrcpynA(list, row.name, sizeof(list) - 2);
        row.stringIndex = (int)SendMessageA(g_ToolbarWindow, TB_ADDSTRINGA, 0, (LPARAM)list);
    }
    TBBUTTON buttons[TOOLBAR_PLACED_COUNT];
    memset(buttons, 0, sizeof(buttons));
    for (int i = 0; i < TOOLBAR_PLACED_COUNT; i++) {
        TBBUTTON& b = buttons[i];
        b.fsState = TBSTATE_ENABLED;
        // Placed buttons carry no label; the registered names are used only in the answers to
        // TBN_GETBUTTONINFO.
        b.iString = -1;
        if (kToolbarLayout[i] < 0) {
            b.fsStyle = TBSTYLE_SEP;
            continue;
        }
        const ToolbarButton& row = g_Buttons[kToolbarLayout[i]];
        b.iBitmap = ImageIndex(row, g_OwnImageFirst);
        b.idCommand = row.command;
        b.fsStyle = TBSTYLE_BUTTON;
    }
    SendMessageA(g_ToolbarWindow, TB_ADDBUTTONSA, TOOLBAR_PLACED_COUNT, (LPARAM)buttons);
    SendMessageA(g_ToolbarWindow, TB_AUTOSIZE, 0, 0);
    ShowWindow(g_ToolbarWindow, SW_SHOW);
    return notify;
}

void PositionToolbarCombos()
{
    // Everything is measured from the buttons' total width, so this runs again after each
    // customisation. With a width of 300 the folder list covers 315 to 465 and the fractal list
    // starts at 467, two pixels further. The heights include the dropped-down list.
    SIZE size = {0, 0};
    SendMessageA(g_ToolbarWindow, TB_GETMAXSIZE, 0, (LPARAM)&size);
    if (g_FolderCombo != NULL)
        MoveWindow(g_FolderCombo->hwnd, size.cx + 15, 0, 150, 200, TRUE);
    if (g_FractalCombo != NULL)
        MoveWindow(g_FractalCombo->hwnd, size.cx + 167, 0, 150, 500, TRUE);
}

const char* ToolbarTooltipText(UINT_PTR command)
{
    for (const ToolbarButton& row : g_Buttons)
        if ((UINT_PTR)row.command == command)
            return row.tooltip;
    return "No hint has been defined";
}

bool AnswerToolbarNotify(PFrameWindow* object, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // Answered before the object test, so tooltips work even when no frame object is given.
    if (header->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // A null instance tells the tooltip that lpszText is a pointer to text and not a resource
        // id.
        info->hinst = NULL;
        info->lpszText = const_cast<char*>(ToolbarTooltipText(header->idFrom));
        *result = 1;
        return true;
    }
    if (object == NULL)
        return false;
    switch (header->code) {
    case TBN_TOOLBARCHANGE:
    case TBN_ENDADJUST:
        PositionToolbarCombos();
        *result = 1;
        return true;
    case TBN_QUERYDELETE:
    case TBN_QUERYINSERT:
    // For the two query codes a nonzero reply permits the change, so every button may be inserted
    // or removed.
    case TBN_BEGINADJUST:
        *result = 1;
        return true;
    case TBN_GETBUTTONINFOA: {
        NMTOOLBARA* info = reinterpret_cast<NMTOOLBARA*>(lParam);
        // The customise dialog asks for items 0, 1, 2 and so on until the reply is 0, so this
        // bound ends its list after the last row.
        if (info->iItem < 0 || info->iItem >= TOOLBAR_ROW_COUNT) {
            *result = 0;
            return true;
        }
        const ToolbarButton& row = g_Buttons[info->iItem];
        info->tbButton.iBitmap = ImageIndex(row, g_OwnImageFirst);
        info->tbButton.idCommand = row.command;
        info->tbButton.fsState = TBSTATE_ENABLED;
        info->tbButton.fsStyle = TBSTYLE_BUTTON;
        info->tbButton.iString = row.stringIndex;
        *result = 1;
        return true;
    }
    }
    return false;
}

bool DrawToolbarListEntry(const DRAWITEMSTRUCT* item, LRESULT* result)
{
    *result = 0;
    // An empty list asks for item -1; it counts as handled with nothing drawn.
    if (item->itemID == (UINT)-1)
        return true;
    PTypedObject* object = WindowObject(item->hwndItem);
    if (object == NULL || object->typeId != CT_COMBOBOX)
        return false;
    // A change of keyboard focus alone draws nothing, because the focus rectangle here follows the
    // selection.
    const bool draw = item->itemAction == ODA_DRAWENTIRE || item->itemAction == ODA_SELECT;
    PFont* small = g_Toolkit.fonts[FONT_SMALL];
    HGDIOBJ oldFont = small != NULL && small->hFont != NULL ? SelectObject(item->hDC, small->hFont) : NULL;
    if (item->CtlID == FRACTAL_COMBO_ID && CurrentFolder != NULL) {
        Fractal* fractal = static_cast<Fractal*>(CurrentFolder->fractals.GetAt((int)item->itemID));
        if (fractal != NULL && draw) {
            // A fractal with a base fractal is indented by 26 pixels: picture at 26 instead of 0,
            // text at 52 instead of 26, and a focus rectangle 44 wide instead of 18 so that it
            // still reaches round the picture.
            const bool layer = fractal->baseFractal != NULL;
            DrawEntry(item, fractal->name, FractalModified(fractal) != 0, layer ? 52 : 26,
                      item->rcItem.left + (layer ? 26 : 0), fractal->header->Type, layer ? 44 : 18);
        }
    } else if (item->CtlID == FOLDER_COMBO_ID) {
        FractalFolder* folder = GetFolderByIndex((int)item->itemID);
        if (folder != NULL && draw)
            DrawEntry(item, folder->name, folder->int2 != 0, 26, item->rcItem.left, kLayeredType, 17);
    }
    // The DC belongs to the list control, so its own font goes back in; null means that no font
    // was exchanged.
    if (oldFont != NULL)
        SelectObject(item->hDC, oldFont);
    return true;
}
