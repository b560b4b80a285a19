// The docked windows' title bar: painting, the two buttons, roll-up by
// double click and the start of a drag.
#include "ui/Caption.h"

#include <string.h>

#include <commctrl.h>

#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/WindowProcs.h"

// Each caption is a child window whose object keeps three rectangles and the state of a button
// press. The rectangles are recomputed on every SetBounds and drive painting, hit testing and the
// tooltips alike. CaptionProc turns a mouse press into either a tracked button, a roll-up toggle
// or a dock drag; while tracking is set, HandleButton gets the mouse messages until the press
// ends. Separately, s_shownActive remembers which docked window's caption is drawn active, so that
// a focus change repaints just the caption losing the look and the one gaining it.
PCaption::PCaption(PFrameWindow* ownerWindow, HWND parent, const char* text, int id, int left,
                   int top, int w, int h)
    : tracking(false), pressed(0), hot(0)
{
    lstrcpynA(title, text ? text : "", sizeof(title));
    HWND window = CreateWindowExA(0, "vuzaz_caption", title, WS_CHILD | WS_VISIBLE | WS_GROUP,
                                  left, top, w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance,
                                  NULL);
    Attach(window, CT_CAPTION, ownerWindow, id, left, top, w, h, parent, false, false);
    // Has to follow Attach: the tooltips are registered against hwnd, and PlaceButtonTips gives up
    // while that is NULL.
    ComputeRects(w, h);
}

PCaption::~PCaption()
{
    // A tool is identified by its window and id together, so the pair filled in here must match
    // the one used in PlaceButtonTips.
    if (hwnd == NULL || g_ToolTipWindow == NULL)
        return;
    for (int button : {CAPTION_BUTTON_ROLLUP, CAPTION_BUTTON_HELP}) {
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.hwnd = hwnd;
        info.uId = button;
        SendMessageA(g_ToolTipWindow, TTM_DELTOOLA, 0, (LPARAM)&info);
    }
}

// Both buttons are sized from the bar's height and set against its right end. For w = 200 and h =
// 20, help spans x 166 to 180 and roll-up 182 to 196, each 14 wide and 12 high, with a gap of 2
// between them.
void PCaption::ComputeRects(int w, int h)
{
    SetRect(&captionRect, 2, 2, w - 2, h - 2);
    SetRect(&helpRect, w - 2 * h + 6, 4, w - h, h - 4);
    SetRect(&rollUpRect, w - h + 2, 4, w - 4, h - 4);
    PlaceButtonTips();
}

// The texts come from ButtonTip when the tip shows: the roll-up button's
// changes with the window's state.
void PCaption::PlaceButtonTips()
{
    // Leaves tipsPlaced untouched, so a later call, once the tooltip window exists, still adds the
    // tools instead of moving ones that were never added.
    if (hwnd == NULL || g_ToolTipWindow == NULL)
        return;
    for (int button : {CAPTION_BUTTON_ROLLUP, CAPTION_BUTTON_HELP}) {
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        // The tooltip control watches this window's mouse messages itself, so CaptionProc need not
        // relay them.
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = hwnd;
        info.uId = button;
        info.rect = button == CAPTION_BUTTON_ROLLUP ? rollUpRect : helpRect;
        info.lpszText = LPSTR_TEXTCALLBACKA;
        if (!tipsPlaced)
            SendMessageA(g_ToolTipWindow, TTM_ADDTOOLA, 0, (LPARAM)&info);
        else
            SendMessageA(g_ToolTipWindow, TTM_NEWTOOLRECTA, 0, (LPARAM)&info);
    }
    tipsPlaced = true;
}

const char* PCaption::ButtonTip(int button) const
{
    if (button == CAPTION_BUTTON_HELP)
        return "Help on this window";
    if (button != CAPTION_BUTTON_ROLLUP)
        return "";
    return owner != NULL && owner->IsRolledUp() ? "Open the window" : "Roll the window up to its title";
}

HDWP PCaption::SetBounds(int newX, int newY, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = PControl::SetBounds(newX, newY, w, h, show, enable, hdwp);
    // Works from the width and height members after the base call, not from the arguments.
    ComputeRects(width, height);
    return result;
}

// PtInRect leaves out the right and bottom edges, so a point in the gap between the buttons hits
// neither and counts as the bar itself.
int PCaption::ButtonAt(int px, int py) const
{
    POINT point = {px, py};
    if (PtInRect(&rollUpRect, point))
        return CAPTION_BUTTON_ROLLUP;
    if (PtInRect(&helpRect, point))
        return CAPTION_BUTTON_HELP;
    return CAPTION_BUTTON_NONE;
}

// Runs for each mouse message while a button is tracked. Returns 1 while the press goes on and 0
// once it has ended.
int PCaption::HandleButton(int px, int py, int code)
{
    int nowHot = ButtonAt(px, py);
    // Both buttons are redrawn when the pointer crosses an edge, since the pressed look needs
    // pressed and hot to agree: sliding off lifts the button, sliding back pushes it in again.
    if (nowHot != hot) {
        hot = nowHot;
        InvalidateRect(hwnd, &rollUpRect, FALSE);
        InvalidateRect(hwnd, &helpRect, FALSE);
    }
    // Code 200 ends the press; other codes only update hot.
    if (code != 200)
        return 1;
    ReleaseCapture();
    tracking = false;
    // Ending the press away from the button leaves hot different from pressed, which cancels the
    // action.
    if (pressed == hot && owner != NULL) {
        if (pressed == CAPTION_BUTTON_HELP)
            SendMessageA(owner->hwnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        else if (pressed == CAPTION_BUTTON_ROLLUP) {
            if (owner->IsRolledUp())
                owner->Restore(false, false);
            else
                owner->Minimize(true, false);
        }
    }
    pressed = hot = 0;
    InvalidateRect(hwnd, &rollUpRect, FALSE);
    InvalidateRect(hwnd, &helpRect, FALSE);
    return 0;
}

namespace {

// The docked window that holds the keyboard focus (itself or one of its
// controls); null when the focus is elsewhere.
PFrameWindow* DockedWindowWithFocus()
{
    // Up through the parents only: a top-level window's parent is its
    // owner, a window of another column.
    for (HWND window = GetFocus(); window != NULL;
         window = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(window) : NULL) {
        // A frame that is not docked does not stop the climb; the search goes on to its parents.
        PFrameWindow* frame = FrameObjectOf(window);
        if (frame != NULL && frame->windowType == WT_DOCKED)
            return frame;
    }
    return NULL;
}

// A column that is not attached goes by its own active flag; an attached or absent one goes by the
// main frame's. A true result also guarantees a non-null owner, which PaintCaption relies on when
// it reads owner->hwnd.
bool CaptionShowsActive(const PCaption* caption)
{
    PContainer* c = g_DockContainer;
    const bool columnActive = c != NULL && !c->attached
                                  ? c->active
                                  : g_Toolkit.mainFrame != NULL && g_Toolkit.mainFrame->active;
    return columnActive && caption->owner != NULL && caption->owner == DockedWindowWithFocus();
}

void RepaintCaptionOf(PFrameWindow* window)
{
    if (window != NULL && window->caption != NULL && window->caption->hwnd != NULL)
        InvalidateRect(window->caption->hwnd, NULL, FALSE);
}

// The docked window whose caption shows active, or is about to: the one
// to repaint when the focus leaves it.
HWND s_shownActive = NULL;

// Repaints only the caption that loses the active look; painting the new one is left to the
// caller. A handle is kept rather than an object pointer because IsWindow can test it after the
// window is gone.
void ShownActive(HWND window)
{
    if (window == s_shownActive)
        return;
    // The window that had it may be gone: only a live one is asked.
    if (s_shownActive != NULL && IsWindow(s_shownActive))
        RepaintCaptionOf(FrameObjectOf(s_shownActive));
    s_shownActive = window;
}

void PaintCaption(PCaption* caption, HDC dc)
{
    PFrameWindow* owner = caption->owner;
    RECT client;
    GetClientRect(caption->hwnd, &client);
    // Covers the whole client area, which is why CaptionProc can answer WM_ERASEBKGND without
    // erasing.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const bool active = CaptionShowsActive(caption);
    // Painted active while the focus passed through (at start-up, before
    // the message loop runs), it is taken back once the focus is elsewhere.
    if (active)
        ShownActive(owner->hwnd);
    UINT flags = DC_TEXT | DC_SMALLCAP | (DisplayMode > 8 ? DC_GRADIENT : 0) | (active ? DC_ACTIVE : 0);
    if (owner != NULL)
        DrawCaption(owner->hwnd, dc, &caption->captionRect, flags);
    bool rolled = owner != NULL && owner->IsRolledUp();
    UINT rollState = rolled ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN;
    if (caption->pressed == CAPTION_BUTTON_ROLLUP && caption->hot == CAPTION_BUTTON_ROLLUP)
        rollState |= DFCS_PUSHED;
    if (owner != NULL && !IsWindowEnabled(owner->hwnd))
        rollState |= DFCS_INACTIVE;
    DrawFrameControl(dc, &caption->rollUpRect, DFC_CAPTION, rollState);
    UINT helpState = DFCS_CAPTIONHELP;
    if (caption->pressed == CAPTION_BUTTON_HELP && caption->hot == CAPTION_BUTTON_HELP)
        helpState |= DFCS_PUSHED;
    DrawFrameControl(dc, &caption->helpRect, DFC_CAPTION, helpState);
    // The raised edge is one continuous path: white up the left and along the top, then dark down
    // the right and back along the bottom. LineTo omits its end point, so the top right corner
    // comes out dark and the bottom left stays white.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, 0, client.bottom - 1, NULL);
    LineTo(dc, 0, 0);
    LineTo(dc, client.right - 1, 0);
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_APPWORKSPACE));
    SelectObject(dc, dark);
    LineTo(dc, client.right - 1, client.bottom - 1);
    LineTo(dc, 0, client.bottom - 1);
    // The dark pen must be out of the device context before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(dark);
}

}  // namespace

void RepaintDockedCaptions()
{
    if (g_DockContainer == NULL)
        return;
    for (ListNode* node = g_DockContainer->docked.GetHead(); node != NULL; node = node->next)
        RepaintCaptionOf(static_cast<DockNode*>(node)->Window());
}

// Cheap to call repeatedly: it returns at once unless the docked window with the focus has
// changed. Focus outside the docked windows gives NULL, which just takes the active look from the
// last one.
void FollowDockedFocus()
{
    PFrameWindow* focused = DockedWindowWithFocus();
    HWND now = focused != NULL ? focused->hwnd : NULL;
    if (now == s_shownActive)
        return;
    ShownActive(now);
    RepaintCaptionOf(focused);
}

LRESULT CALLBACK CaptionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PCaption* caption = static_cast<PCaption*>(WindowObject(hwnd));
    // Messages sent during CreateWindowExA arrive before the constructor reaches Attach, so there
    // may be no object yet.
    if (caption == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // The casts keep the sign: with the mouse captured, the pointer may be left of or above the
    // window, and 65526 must read as -10.
    const int x = (short)LOWORD(lParam);
    const int y = (short)HIWORD(lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintCaption(caption, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_CHAR:
        return 0;
    case WM_NOTIFY: {
        // The tip asks in the character set it was told the window uses.
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // idFrom is the uId given to the tool, that is, the button's constant.
        const char* text = caption->ButtonTip((int)header->idFrom);
        if (header->code == TTN_GETDISPINFOA) {
            NMTTDISPINFOA* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            lstrcpynA(tip->szText, text, sizeof tip->szText);
            tip->lpszText = tip->szText;
            return 0;
        }
        if (header->code == TTN_GETDISPINFOW) {
            NMTTDISPINFOW* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            MultiByteToWideChar(CP_ACP, 0, text, -1, tip->szText, sizeof tip->szText / sizeof tip->szText[0]);
            tip->lpszText = tip->szText;
            return 0;
        }
        break;
    }
    }
    // Comes before the button-down test, so a further click during a press cannot start a second
    // press or a drag.
    if (caption->tracking && MouseCodeOf(message) >= 0)
        return caption->HandleButton(x, y, MouseCodeOf(message));
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        int button = caption->ButtonAt(x, y);
        PFrameWindow* owner = caption->owner;
        if (button != CAPTION_BUTTON_NONE) {
            caption->pressed = caption->hot = button;
            caption->tracking = true;
            // Capture keeps mouse messages coming when the pointer leaves the caption, so the end
            // of the press is still seen.
            SetCapture(hwnd);
            InvalidateRect(hwnd, button == CAPTION_BUTTON_ROLLUP ? &caption->rollUpRect
                                                                 : &caption->helpRect, FALSE);
        } else if (owner != NULL && message == WM_LBUTTONDBLCLK) {
            // The first click of this double click opened the window
            // already: it stays open.
            if (GetTickCount() - caption->openedByClickAt <= GetDoubleClickTime())
                return 0;
            if (owner->IsRolledUp())
                owner->Restore(false, false);
            else
                owner->Minimize(true, false);
        } else if (owner != NULL) {
            POINT point = {x, y};
            // The drag is started with screen coordinates, packed into one value like a mouse
            // message's lParam.
            ClientToScreen(hwnd, &point);
            StartDockDrag(owner, MAKELPARAM(point.x, point.y));
        }
        return 0;
    }
    LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
    // The window may be destroyed while the default handling runs, so only the handle is looked at
    // afterwards, not the caption object.
    return IsWindow(hwnd) ? result : 0;
}
