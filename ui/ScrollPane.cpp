// Scroll panes, the routing shared by panes and panels, and the embossed
// label class.
#include "ui/ScrollPane.h"

#include <string.h>

#include <scintilla/Scintilla.h>

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/MouseWheel.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/widgets/TreeDrag.h"
#include "ui/widgets/WidgetNotify.h"

namespace {

// For a child window, CreateWindowEx takes the control id in its menu argument, hence the cast.
// The window starts at (0, 0) in its parent; SetBounds places it later.
HWND CreatePane(const char* className, DWORD style, HWND parent, int id, int w, int h)
{
    return CreateWindowExA(0, className, NULL, style, 0, 0, w, h, parent, (HMENU)(INT_PTR)id,
                           g_Toolkit.instance, NULL);
}

// Finds the frame window whose handlers get the messages of hwnd, by the type id of the object
// behind it. The result is null for a window without an object and for a pane made without an
// owner.
PFrameWindow* OwnerOf(HWND hwnd)
{
    PTypedObject* object = WindowObject(hwnd);
    if (object == NULL)
        return NULL;
    if (object->typeId == 0)  // a pane: a list node whose first word is 0
        return reinterpret_cast<PScrollPane*>(object)->owner;
    if (object->typeId == CT_FRAMEWINDOW)
        return static_cast<PFrameWindow*>(object);
    // Any other type id is taken for a control, so an object of a new kind that is not a PControl
    // needs its own test above this line.
    return static_cast<PControl*>(object)->owner;
}

// The control routing that panels and panes share with tool windows.
bool RouteLikeToolWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // May be null, as for a pane made by the constructor without an owner; it is handed to the key
    // and command handlers as it is.
    PFrameWindow* owner = OwnerOf(hwnd);
    *result = 0;
    switch (message) {
    case WM_PAINT: {
        // The pane draws nothing itself, but the erase that BeginPaint
        // sends takes away what moved or destroyed controls left behind
        // (a slider label that moved would show twice).
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return true;
    }
    case WM_DRAWITEM:
        *result = DrawOwnerDrawButton(hwnd, message, wParam, lParam);
        return true;
    case WM_MEASUREITEM:
        // An item that is not measured here counts as unhandled, so the window procedure goes on
        // to its default handling.
        if (!MeasureOwnerDrawItem((int)wParam, (MEASUREITEMSTRUCT*)lParam))
            return false;
        *result = 1;
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return g_UiHandlers.HandleControlKey(owner, (int)wParam);
    case WM_COMMAND: {
        // The parent's class tells a page lying directly on a tab control from other panes and
        // panels; this only changes the selection mode passed to RouteControlCommand.
        bool onTabPage = false;
        char className[32] = "";
        GetClassNameA(GetParent(hwnd), className, sizeof(className));
        onTabPage = strcmp(className, "SysTabControl32") == 0;
        RouteControlCommand(owner, wParam, lParam,
                            onTabPage ? SELECT_TO_WINDOW : SELECT_TO_LISTBOX, true);
        return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam holds the control's handle when a trackbar sends the message and is 0 for the
        // window's own scroll bar, which is not handled here.
        return lParam != 0 && RouteTrackbarScroll(wParam, lParam);
    case WM_NOTIFY:
        return RouteWidgetNotification((const NMHDR*)lParam, result);
    }
    return false;
}

}  // namespace

PScrollPane::PScrollPane(HWND tabWindow, PFrameWindow* ownerWindow, int id, int index)
    : x(0), y(0), width(10), height(10), scrollMax(0), contentHeight(0), pageIndex(index),
      scrollPos(0), batch(NULL), contentWidth(0), owner(ownerWindow), tabControl(tabWindow),
      pageTable(NULL), parentHwnd(tabWindow)
{
    // OwnerOf recognises a pane by a zero type word, so this must stay 0 for as long as the window
    // can receive messages.
    reserved = 0;
    hwnd = CreatePane("vuzaz_scrollpane",
                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, tabWindow, id, 10, 10);
    if (hwnd != NULL) {
        SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_WINDOWEDGE);
        // Until this pointer is stored ScrollPaneProc finds no pane and passes messages to
        // DefWindowProc, which covers those sent during creation.
        SetWindowLongA(hwnd, GWL_USERDATA, (LONG)(LONG_PTR)this);
    }
}

// A pane in any parent window, with neither an owner nor a tab control, so code that uses those
// fields must expect null.
PScrollPane::PScrollPane(HWND parent, int id, int index)
    : x(0), y(0), width(100), height(100), scrollMax(0), contentHeight(0), pageIndex(index),
      scrollPos(0), batch(NULL), contentWidth(0), owner(NULL), tabControl(NULL), pageTable(NULL),
      parentHwnd(parent)
{
    reserved = 0;
    hwnd = CreatePane("vuzaz_container_scrollpane", 0x56200000, parent, id, 100, 100);
    if (hwnd != NULL)
        SetWindowLongA(hwnd, GWL_USERDATA, (LONG)(LONG_PTR)this);
}

PScrollPane::~PScrollPane()
{
    // Destroying the pane's window also destroys the child windows still in it.
    if (hwnd != NULL)
        DestroyWindow(hwnd);
}

// Records the bounds and moves the window, as part of the deferred batch when one is given. The
// caller must go on with the returned handle: null means the pane was placed at once, either
// because there was no batch or because DeferWindowPos failed and the batch is lost.
HDWP PScrollPane::SetBounds(int newX, int newY, int w, int h, HDWP deferred)
{
    x = newX;
    y = newY;
    width = w;
    height = h;
    if (deferred != NULL) {
        HDWP result = DeferWindowPos(deferred, hwnd, NULL, x, y, w, h, SWP_NOZORDER);
        if (result != NULL)
            return result;
    }
    // The move itself redraws nothing, so the whole pane is then invalidated, with its background
    // to be erased.
    SetWindowPos(hwnd, NULL, x, y, w, h, SWP_NOREDRAW | SWP_NOZORDER);
    InvalidateRect(hwnd, NULL, TRUE);
    return NULL;
}

// Content height only grows unless forced: at 300, a call with 200 leaves 300, while the same call
// with force sets 200.
void PScrollPane::GrowExtent(int newHeight, bool force)
{
    if (force || newHeight > contentHeight)
        contentHeight = newHeight;
}

int PScrollPane::GetClientWidth() const
{
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (hwnd == NULL || !GetScrollInfo(hwnd, SB_VERT, &info))
        return width;
    // The bar takes up room only when the range exceeds the page. With a page of 300, a range of 0
    // to 299 is 300 units and leaves the full width; 0 to 300 is 301 units and costs the bar's
    // width.
    if (info.nMax - info.nMin + 1 > (int)info.nPage)
        return width - GetSystemMetrics(SM_CXVSCROLL);
    return width;
}

int PScrollPane::GetScrollPosition() const
{
    return hwnd != NULL ? GetVerticalScrollPos(hwnd) : 0;
}

// The maximum is inclusive, so the last position the bar can reach is maximum - page + 1: 499 with
// a page of 200 stops at 300. No child window is moved here; that is left to ScrollTo.
void PScrollPane::SetScrollRange(int maximum, int page, bool redraw)
{
    scrollMax = maximum;
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = page;
    SetScrollInfo(hwnd, SB_VERT, &info, redraw);
}

void PScrollPane::ScrollTo(int position)
{
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    // Windows keeps the position within the range, so it is read back before the children move.
    // From scrollPos 40, a request for 100 where the limit is 90 reads back 90 and moves them by
    // -50; using the requested value would shift them too far.
    info.fMask = SIF_POS;
    GetScrollInfo(hwnd, SB_VERT, &info);
    MoveChildWindows(hwnd, 0, scrollPos - info.nPos);
    scrollPos = info.nPos;
}

// Messages the pane handles itself are tested first, then tree dragging, then the routing shared
// with panels. Mouse messages left over go to the owner's handlers and still reach DefWindowProc.
LRESULT CALLBACK ScrollPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PScrollPane* pane = reinterpret_cast<PScrollPane*>(GetWindowLongA(hwnd, GWL_USERDATA));
    if (pane == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // A zero lParam means the pane's own bar; scrolling from a trackbar falls through to
    // RouteLikeToolWindow.
    if (message == WM_VSCROLL && lParam == 0) {
        // One line step is a third of the font's character height, or 5 pixels before a font
        // exists.
        const int line = GuiFont() != NULL ? (int)(GuiFont()->charHeight / 3) : 5;
        int pos = GetVerticalScrollPos(hwnd);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= pane->height; break;
        case SB_PAGEDOWN: pos += pane->height; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: pos = (short)HIWORD(wParam); break;
        // The end of a scroll asks for the position already reached, so the children stay where
        // they are.
        case SB_ENDSCROLL: pos = pane->scrollPos; break;
        default: return 0;
        }
        pane->ScrollTo(pos);
        return 0;
    }
    // 27 is the Escape character: it hands the focus back to the parent window.
    if (message == WM_CHAR && wParam == 27) {
        SetFocus(GetParent(hwnd));
        return 0;
    }
    if (message == WM_MOUSEWHEEL) {
        // The wheel message gives screen coordinates, which can be negative on a monitor left of
        // or above the main one, and a signed turn, so all three words are read as short.
        MouseWheelRouting(WHEEL_SCROLL_PANE, NULL, pane, NULL, (short)LOWORD(lParam), (short)HIWORD(lParam),
                          (short)HIWORD(wParam));
        return 1;
    }
    // A click in a formula editor's fold margin opens or closes the block
    // of the clicked line.
    if (message == WM_NOTIFY && ((NMHDR*)lParam)->code == SCN_MARGINCLICK) {
        const SCNotification* note = reinterpret_cast<const SCNotification*>(lParam);
        if (note->margin == 1) {
            HWND editor = static_cast<HWND>(note->nmhdr.hwndFrom);
            // The notification gives a character position while folding works on lines, so the
            // position is converted first.
            LRESULT line = SendMessageA(editor, SCI_LINEFROMPOSITION, note->position, 0);
            SendMessageA(editor, SCI_TOGGLEFOLD, line, 0);
        }
        return 0;
    }
    // A tree of the page drags its item while the page has the capture.
    if (RouteTreeDragMouse(hwnd, message, lParam))
        return 0;
    // There is no return here: the message continues through the routing below to DefWindowProc.
    if (message == WM_CAPTURECHANGED)
        TreeDragCaptureLost((HWND)lParam);
    LRESULT result;
    if (RouteLikeToolWindow(hwnd, message, wParam, lParam, &result))
        return result;
    if (MouseCodeOf(message) >= 0) {
        PFrameWindow* owner = pane->owner;
        StoreMouseButtons(wParam);
        const int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
        if (message == WM_LBUTTONDOWN)
            SetFocus(hwnd);
        if (message == WM_MOUSEMOVE) {
            // The pointer is over the pane itself and not over a control, so the status bar's hint
            // is cleared.
            if (MainStatusBar != NULL)
                MainStatusBar->SetHint(NULL);
            g_UiHandlers.MouseMoved(owner, x, y);
        } else {
            g_UiHandlers.MouseClicked(owner, x, y, MouseCodeOf(message));
        }
    }
    LRESULT def = DefWindowProcA(hwnd, message, wParam, lParam);
    // Handling the message may have destroyed the window; its result is then replaced by 0.
    return IsWindow(hwnd) ? def : 0;
}

// Works like ScrollPaneProc without a scroll position, tree dragging or mouse clicks of its own:
// the wheel is routed as for a tool window, with no pane passed.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (WindowObject(hwnd) == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_MOUSEWHEEL) {
        MouseWheelRouting(WHEEL_TOOL_WINDOW, NULL, NULL, NULL, (short)LOWORD(lParam), (short)HIWORD(lParam),
                          (short)HIWORD(wParam));
        return 1;
    }
    if (message == WM_CHAR && wParam == 27) {
        SetFocus(GetParent(hwnd));
        return 0;
    }
    LRESULT result;
    if (RouteLikeToolWindow(hwnd, message, wParam, lParam, &result))
        return result;
    LRESULT def = DefWindowProcA(hwnd, message, wParam, lParam);
    return IsWindow(hwnd) ? def : 0;
}

// Draws the window's text twice for the embossed look, black one pixel up and left, then pale on
// top at the origin. The buffer holds 255 characters, so longer text is cut.
LRESULT CALLBACK Label3dProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PTypedObject* object = WindowObject(hwnd);
    if (object == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        char text[256];
        GetWindowTextA(hwnd, text, sizeof(text));
        HGDIOBJ oldFont = GuiFont() && GuiFont()->hFont ? SelectObject(dc, GuiFont()->hFont) : NULL;
        // Transparent, or the background of the second text would cover the black one under it.
        int oldMode = SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutA(dc, -1, -1, text, (int)strlen(text));
        SetTextColor(dc, RGB(240, 248, 255));
        TextOutA(dc, 0, 0, text, (int)strlen(text));
        SetBkMode(dc, oldMode);
        if (oldFont)
            SelectObject(dc, oldFont);
        EndPaint(hwnd, &paint);
        return 0;
    }
    if (message == WM_CHAR && wParam == 27) {
        // Escape goes to the owner's frame window here and not to the direct parent, and does
        // nothing more when there is no owner.
        PFrameWindow* owner = static_cast<PControl*>(object)->owner;
        if (owner != NULL)
            SetFocus(owner->hwnd);
        return 0;
    }
    LRESULT def = DefWindowProcA(hwnd, message, wParam, lParam);
    return IsWindow(hwnd) ? def : 0;
}
