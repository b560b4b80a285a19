// The list box widget and its procedure: the per-list behaviour of the
// tool windows' lists, by control id.
#include "ui/ListBox.h"

#include "document/FormulaInstance.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/FractalThreads.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "ui/FrameWindow.h"
#include "ui/TimerTable.h"
#include "ui/Toolkit.h"
#include "ui/ToolTipsHeld.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/widgets/PopupMenu.h"

namespace {

// Creates list boxes and gives them behaviour chosen by control id. ListBoxProc finds the PListBox
// of the window, offers the message to HandleListMessage, then to the shared key and focus
// handling, and hands what is left to the class procedure kept in g_ListBoxClassProc. Rows carry
// their meaning in the item data, as a Layer or FormulaInstance pointer or a 0/1 check value,
// which the handlers read back for the row under the pointer. A rename is spread over time: a
// click on an already selected row is noted in the timer table, and OpenPendingListRename opens
// the editor later unless a double click cancels it.
WNDPROC g_ListBoxClassProc = NULL;

// The check list's painting: a press on a switch sets every row the
// pointer then passes over to the same state, until a button goes up.
struct CheckPainting {
    bool active = false;
    int value = 0;
};
CheckPainting g_CheckPainting;

void RepaintSwitches(HWND hwnd)
{
    // A flag changed behind a row's item data does not make the list box redraw, so the strip that
    // holds the switch columns is invalidated by hand, without erasing to avoid flicker.
    RECT r = {0, 0, 200, 800};
    InvalidateRect(hwnd, &r, FALSE);
}

void ShowContextMenu(HWND hwnd, int submenu, LPARAM point)
{
    if (g_Toolkit.contextMenu == NULL)
        return;
    HMENU menu = GetSubMenu(g_Toolkit.contextMenu, submenu);
    if (menu == NULL)
        return;
    // The casts to short keep negative client coordinates negative. The menu opens 5 pixels right
    // of and 5 above the click: (40, 60) becomes (45, 55) before the change to screen coordinates.
    POINT p = {(short)LOWORD(point) + 5, (short)HIWORD(point) - 5};
    ClientToScreen(hwnd, &p);
    HWND target = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : GetParent(hwnd);
    // Lives until the end of the function, which is after the menu has closed, because
    // TrackPopupMenu returns only then.
    ToolTipsHeld hidden;
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, p.x, p.y, 0, target, NULL);
}

// The switch of a formula slot at x < 20 (escape-time and quaternion
// fractals only): toggled, the fractal recalculated with an undo step.
bool ToggleFormulaSlot(HWND hwnd, int row)
{
    Fractal* fractal = CurrentFractal();
    if (!KindOf(fractal).transformations)
        return false;
    FormulaInstance* slot = reinterpret_cast<FormulaInstance*>(SendMessageA(hwnd, LB_GETITEMDATA, row, 0));
    // LB_GETITEMDATA answers LB_ERR (-1) for a bad row, which as a pointer is not null, so both
    // values are tested before the slot is used.
    if (slot == NULL || slot == (FormulaInstance*)(LONG_PTR)LB_ERR)
        return false;
    // The stop comes before the flip and the recalculation after it, so the new pass starts from
    // the changed flag.
    fractal->StopCalculation();
    slot->active = !slot->active;
    RepaintSwitches(hwnd);
    fractal->CommitAndRecalculate(false, "Transformation on/off");
    return true;
}

// A click in the five switch columns of a layer row.
void ToggleLayerSwitch(HWND hwnd, int row, int x)
{
    Layer* layer = reinterpret_cast<Layer*>(SendMessageA(hwnd, LB_GETITEMDATA, row, 0));
    // The rows are the layers of the list owner.
    Fractal* base = LayerListOwner();
    if (layer == NULL || layer == (Layer*)(LONG_PTR)LB_ERR || base == NULL)
        return;
    // Columns are 20 pixels wide: x = 47 gives column 2, the autoUpdate switch. The caller lets x
    // up to 199 through, so columns 5 to 9 do reach the default branch and change nothing.
    const int column = x / 20;
    // Set by the visible and usesAlpha switches; the other three repaint the row without a new
    // calculation.
    bool recalculate = false;
    switch (column) {
    case 0:
        if (layer->fractal == NULL || layer->fractal->baseFractal != base)
            return;  // a nested row draws a tree line here
        layer->visible = !layer->visible;
        recalculate = true;
        break;
    case 1: {
        layer->windowShown = !layer->windowShown;
        FractalTask* task = layer->fractal != NULL ? layer->fractal->task : NULL;
        PFrameWindow* window = task != NULL ? task->window : NULL;
        if (window != NULL && window->hwnd != NULL) {
            if (IsWindowVisible(window->hwnd)) {
                ShowWindow(window->hwnd, SW_HIDE);
                // The window that stays in front is the whole fractal's.
                Fractal* whole = GetBaseFractal(base);
                PFrameWindow* baseWindow = whole->task != NULL ? whole->task->window : NULL;
                if (baseWindow != NULL && baseWindow->hwnd != NULL)
                    SendMessageA(GetParent(baseWindow->hwnd), WM_MDIACTIVATE, (WPARAM)baseWindow->hwnd, 0);
            } else {
                ShowWindow(window->hwnd, SW_SHOWNORMAL);
            }
        }
        break;
    }
    case 2: layer->autoUpdate = !layer->autoUpdate; break;
    case 3: layer->autoZoom = !layer->autoZoom; break;
    case 4:
        layer->usesAlpha = !layer->usesAlpha;
        recalculate = true;
        break;
    default:
        return;
    }
    RepaintSwitches(hwnd);
    if (recalculate)
        base->Recalculate();
}

void SetCheckRow(HWND hwnd, int row, int value)
{
    // Setting item data does not repaint, so the row's rectangle is invalidated as well, provided
    // the list box can supply one.
    SendMessageA(hwnd, LB_SETITEMDATA, row, value);
    RECT r;
    if (SendMessageA(hwnd, LB_GETITEMRECT, row, (LPARAM)&r) != LB_ERR)
        InvalidateRect(hwnd, &r, FALSE);
}

// The two-coloured background of the boxed lists.
void EraseBoxedList(HWND hwnd, HDC dc, int column)
{
    RECT client;
    GetClientRect(hwnd, &client);
    RECT left = {0, 0, column, client.bottom};
    RECT right = {column, 0, client.right, client.bottom};
    FillRect(dc, &left, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    FillRect(dc, &right, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawEdge(dc, &left, EDGE_BUMP, BF_RIGHT);
}

// The list-specific mouse and key behaviour; true when the message is done
// (its answer in *result).
bool HandleListMessage(PListBox* list, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // False lets ListBoxProc carry on to the class procedure, so a case may act and still return
    // false to keep the normal selection. x is meaningful for mouse messages only; for others
    // lParam holds something else.
    const int id = list->controlId;
    const int x = (short)LOWORD(lParam);
    *result = 0;
    switch (message) {
    case WM_ERASEBKGND:
        if (id == LIST_RENDER_JOBS || id == LIST_CHECKS) {
            EraseBoxedList(hwnd, (HDC)wParam, id == LIST_RENDER_JOBS ? 52 : 22);
            *result = 1;
            return true;
        }
        return false;
    case WM_KEYDOWN:
        // The close is posted, not sent, so it runs after this message has been dealt with; the
        // code below and the class procedure still need the window.
        if (id == LIST_PALETTES && (wParam == VK_RETURN || wParam == VK_ESCAPE) && list->owner != NULL)
            PostMessageA(list->owner->hwnd, WM_CLOSE, 0, 0);
        if ((id == LAYER_LIST_ID || id == PRESET_LIST_ID) && wParam == VK_F2) {
            list->EditSelectedItem();
            return true;
        }
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int row = ListRowAt(hwnd, (short)HIWORD(lParam));
        PTimerTable* timers = g_Toolkit.timerTable;
        // The first press of a double click may have armed a rename; it is dropped here so that
        // the editor does not open afterwards.
        if (message == WM_LBUTTONDBLCLK && timers != NULL && timers->pendingClickControl == list) {
            timers->pendingClickControl = NULL;
            timers->pendingClickTick = 0;
        }
        if (id == LIST_PALETTES && message == WM_LBUTTONDBLCLK && list->owner != NULL)
            PostMessageA(list->owner->hwnd, WM_CLOSE, 0, 0);
        if (row < 0)
            return false;
        if (id == LIST_MESSAGES) {
            // The list selects the line and takes the keys first: a double
            // click then gives them on to the formula's editor.
            *result = PassOn(g_ListBoxClassProc, hwnd, message, wParam, lParam);
            g_UiHandlers.MessageLineClicked(row, message == WM_LBUTTONDBLCLK);
            return true;
        }
        // This runs before the class procedure sees the press, so GetCurSel still gives the
        // earlier selection: the click that first selects a row arms nothing, a later one on the
        // same row does. The x limits keep the switch area at the left from starting a rename.
        if (message == WM_LBUTTONDOWN && timers != NULL && row == list->GetCurSel() &&
            ((id == LAYER_LIST_ID && CurrentFractal() != NULL && x >= 107) || (id == PRESET_LIST_ID && x > 22))) {
            timers->pendingClickTick = GetTickCount();
            timers->pendingClickControl = list;
        }
        // Returning true keeps the click from the class procedure, so flipping a slot's switch
        // does not move the selection. A refused toggle falls through as an ordinary click.
        if ((id == LIST_FORMULA_SLOTS || id == LIST_QUATERNION_SLOTS) && x < 20 && ToggleFormulaSlot(hwnd, row))
            return true;
        if (id == LAYER_LIST_ID && x < 200)
            ToggleLayerSwitch(hwnd, row, x);
        if (id == LIST_CHECKS && x < 20) {
            // A row with data 0 turns to 1, any other value to 0, and the result becomes the value
            // painted on the rows passed next. Double clicks come here too, so two quick clicks
            // flip the row twice.
            const int value = SendMessageA(hwnd, LB_GETITEMDATA, row, 0) ? 0 : 1;
            SetCheckRow(hwnd, row, value);
            g_CheckPainting.active = true;
            g_CheckPainting.value = value;
        }
        return false;
    }
    case WM_MOUSEMOVE:
        if (id == LIST_CHECKS && g_CheckPainting.active) {
            const int row = ListRowAt(hwnd, (short)HIWORD(lParam));
            // Rows that already hold the painted value are skipped, which saves a repaint for each
            // move within one row.
            if (row >= 0 && (int)SendMessageA(hwnd, LB_GETITEMDATA, row, 0) != g_CheckPainting.value)
                SetCheckRow(hwnd, row, g_CheckPainting.value);
        }
        return false;
    case WM_LBUTTONUP:
        g_CheckPainting.active = false;
        return false;
    case WM_RBUTTONDOWN:
        if (id == LIST_MESSAGES) {
            ShowContextMenu(hwnd, CONTEXT_MESSAGES, lParam);
            return true;
        }
        if (id == LAYER_LIST_ID || id == LIST_CHECKS) {
            const int row = ListRowAt(hwnd, (short)HIWORD(lParam));
            // A list box does not select on a right click, so it is done here. LB_SETCURSEL sends
            // the parent no notification either, hence the explicit ReportListChoice before the
            // menu opens. A click past the last row keeps the old selection.
            if (row >= 0)
                list->SetCurSel(row);
            ReportListChoice(list);
            ShowContextMenu(hwnd, id == LAYER_LIST_ID ? CONTEXT_LAYERS : CONTEXT_RENDER_JOBS, lParam);
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace

int ListRowAt(HWND list, int y)
{
    if ((unsigned)y >= 2000)
        return -1;
    const int itemHeight = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    if (itemHeight <= 0)
        return -1;
    // With top index 4, item height 16 and y = 35 this gives 4 + 2 = row 6, and -1 if the list has
    // six rows or fewer.
    const int row = (int)SendMessageA(list, LB_GETTOPINDEX, 0, 0) + y / itemHeight;
    return row < (int)SendMessageA(list, LB_GETCOUNT, 0, 0) ? row : -1;
}

PListBox::PListBox(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left, int top,
                   int w, int h, DWORD style)
    : inPlaceEditor(NULL)
{
    HWND parentWindow = parent != NULL ? parent : ownerWindow != NULL ? ownerWindow->hwnd : NULL;
    // Without LBS_HASSTRINGS an owner-drawn list box would store the pointer given to AddString
    // instead of the text, and LB_GETTEXT could not return the text to EditSelectedItem.
    if (!(style & LBS_OWNERDRAWVARIABLE))
        style |= LBS_HASSTRINGS;
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", style | 0x50230101, left, top, w, h,
                                  parentWindow, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_LISTBOX, ownerWindow, id, left, top, w, h, parentWindow, true, true);
    if (window != NULL)
        SubclassWindow(window, ListBoxProc, &g_ListBoxClassProc);
}

PListBox::~PListBox()
{
    PTimerTable* timers = g_Toolkit.timerTable;
    // The timer table holds a bare pointer; left in place, OpenPendingListRename would call into
    // the deleted list.
    if (timers != NULL && timers->pendingClickControl == this)
        timers->pendingClickControl = NULL;
    DropChildRecord();
    delete inPlaceEditor;
}

void PListBox::AddStrings(const char* const* items)
{
    int count = 0, bytes = 0;
    // The first pass only counts, so that LB_INITSTORAGE can reserve the memory once rather than
    // growing it with each string. It also accepts a null array, and the early return keeps the
    // second loop from dereferencing one.
    for (const char* const* item = items; item != NULL && *item != NULL; item++) {
        count++;
        bytes += lstrlenA(*item) + 5;
    }
    if (count == 0)
        return;
    SendMessageA(hwnd, LB_INITSTORAGE, count, bytes);
    for (; *items != NULL; items++)
        AddString(*items);
}

int PListBox::AddString(const char* text)
{
    return (int)SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)(text ? text : ""));
}

void PListBox::ResetContent()
{
    SendMessageA(hwnd, LB_RESETCONTENT, 0, 0);
}

int PListBox::GetCount() const
{
    return (int)SendMessageA(hwnd, LB_GETCOUNT, 0, 0);
}

void PListBox::SetCurSel(int index)
{
    SendMessageA(hwnd, LB_SETCURSEL, index, 0);
}

int PListBox::GetCurSel() const
{
    return (int)SendMessageA(hwnd, LB_GETCURSEL, 0, 0);
}

void PListBox::SetTopIndex(int index)
{
    SendMessageA(hwnd, LB_SETTOPINDEX, index, 0);
}

void PListBox::EditSelectedItem()
{
    const int row = GetCurSel();
    if (row < 0)
        return;
    RECT r;
    if (SendMessageA(hwnd, LB_GETITEMRECT, row, (LPARAM)&r) == LB_ERR)
        return;
    // Moves the left edge past the switch columns of a layer row, or past the narrower strip of
    // the preset list, so the editor covers the name alone.
    r.left += controlId == LAYER_LIST_ID ? 101 : 17;
    // The item rectangle is in the list's client coordinates, but the editor is a child of
    // parentHwnd and needs that window's.
    MapWindowPoints(hwnd, parentHwnd, (POINT*)&r, 2);
    if (inPlaceEditor == NULL) {
        inPlaceEditor = new PNumberEdit(owner, parentHwnd, NULL, controlId, 1, r.left, r.top, r.right - r.left + 1,
                                        r.bottom - r.top + 1, 0, 0, NK_TEXT, 0);
        inPlaceEditor->companion = this;
        // Over the list, not under it.
        SetWindowPos(inPlaceEditor->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    char text[512] = "";
    // LB_GETTEXT takes no buffer size, so the length is checked first: 511 characters and the
    // terminator just fit. An LB_ERR length also passes, but then LB_GETTEXT fails too and the
    // text stays empty.
    if (SendMessageA(hwnd, LB_GETTEXTLEN, row, 0) < (LRESULT)sizeof(text))
        SendMessageA(hwnd, LB_GETTEXT, row, (LPARAM)text);
    SendMessageA(inPlaceEditor->hwnd, WM_SETTEXT, 0, (LPARAM)text);
    ::SetFocus(inPlaceEditor->hwnd);
}

void OpenPendingListRename()
{
    PTimerTable* timers = g_Toolkit.timerTable;
    if (timers == NULL || timers->pendingClickControl == NULL)
        return;
    // Until the double-click time is over, a second press may still turn the click into a double
    // click, so the entry stays for a later call.
    if (GetTickCount() - timers->pendingClickTick <= GetDoubleClickTime())
        return;
    // The cast relies on the pending control being a list box. The entry is cleared before the
    // editor opens, so one click opens it once; the row edited is the one selected now, since no
    // row was stored.
    PListBox* list = static_cast<PListBox*>(timers->pendingClickControl);
    timers->pendingClickControl = NULL;
    timers->pendingClickTick = 0;
    list->EditSelectedItem();
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PListBox* list = static_cast<PListBox*>(ControlOfWindow(hwnd));
    if (list == NULL)
        return PassOn(g_ListBoxClassProc, hwnd, message, wParam, lParam);
    LRESULT result;
    // The list's own rules come first; a true answer skips the shared keys, the hint and the class
    // procedure.
    if (HandleListMessage(list, hwnd, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (UseControlKey(list, message, wParam))
            return 0;
        break;
    case WM_CHAR:
        EscapeToOwnerWindow(list, message, wParam);
        if (wParam == '\t') {
            HandleFocusKeys(list->owner, hwnd, message, wParam, true);
        }
        break;
    }
    ShowHintOnMove(hwnd, message);
    return PassOn(g_ListBoxClassProc, hwnd, message, wParam, lParam);
}
