// The handler of fractal windows (MDI children): painting, closing, keys,
// the window's own scroll bars and the mouse.
#include "ui/WindowProcs.h"

#include "document/Selection.h"
#include "ui/ChildSizing.h"
#include "ui/Control.h"
#include "ui/ContextHelp.h"
#include "ui/FrameWindow.h"
#include "ui/MouseWheel.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

namespace {

// The window's own scroll bars: steps, pages and the thumb.
void ScrollFractalWindow(PFrameWindow* window, bool horizontal, WPARAM wParam)
{
    int& stored = horizontal ? window->hScrollPos : window->vScrollPos;
    const int page = horizontal ? window->hScrollPage : window->vScrollPage;
    const int pos = window->GetScrollPosition(horizontal);
    int next;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: next = pos - 1; break;
    case SB_LINEDOWN: next = pos + 1; break;
    case SB_PAGEUP: next = pos - page; break;
    case SB_PAGEDOWN: next = pos + page; break;
    case SB_ENDSCROLL: next = stored; break;
    case SB_THUMBPOSITION:
        stored = window->SetScrollPosition(horizontal, (short)HIWORD(wParam));
        g_UiHandlers.RepaintFractalWindow(window, window->hScrollPos, window->vScrollPos, false);
        return;
    case SB_THUMBTRACK:
        stored = (short)HIWORD(wParam);
        g_UiHandlers.RepaintFractalWindow(window, window->hScrollPos, window->vScrollPos, false);
        return;
    default:
        return;
    }
    stored = window->SetScrollPosition(horizontal, next);
    g_UiHandlers.RepaintFractalWindow(window, window->hScrollPos, window->vScrollPos, true);
}

LRESULT FractalWindowMouse(PFrameWindow* object, UINT message, WPARAM wParam, LPARAM lParam)
{
    StoreMouseButtons(wParam);
    const int x = (short)LOWORD(lParam);
    const int y = (short)HIWORD(lParam);
    if (message == WM_MOUSEMOVE) {
        if (MainStatusBar != NULL)
            MainStatusBar->SetHint(NULL);
        g_Toolkit.mouse.x = x;
        g_Toolkit.mouse.y = y;
        g_UiHandlers.MouseMoved(object, x, y);
    } else {
        g_UiHandlers.MouseClicked(object, x, y, MouseCodeOf(message));
    }
    return 0;
}

}  // namespace

LRESULT ChildWindowHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PFrameWindow* object = FrameObjectOf(hwnd);
    if (object == NULL)
        return DefMDIChildProcA(hwnd, message, wParam, lParam);
    if (MouseCodeOf(message) >= 0)
        return FractalWindowMouse(object, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        ResizeWindowContents(object, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        Fractal* fractal = FindFractalByWindow(object);
        if (fractal != NULL)
            g_UiHandlers.PaintFractalWindow(dc, fractal, object, &paint.rcPaint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_CLOSE:
        return g_UiHandlers.ConfirmWindowClose(object);
    case WM_HELP:
        AnswerHelpRequest((HELPINFO*)lParam);
        return 0;
    case WM_MOUSEWHEEL:
        MouseWheelRouting(WHEEL_FRACTAL_WINDOW, object, NULL, FindFractalByWindow(object), (short)LOWORD(lParam),
                          (short)HIWORD(lParam), (short)HIWORD(wParam));
        return 0;
    case WM_DESTROY:
        return 0;
    case WM_NCACTIVATE: {
        HWND mainWindow = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
        if (mainWindow != NULL && GetForegroundWindow() != mainWindow)
            SetForegroundWindow(mainWindow);
        break;
    }
    case WM_KEYDOWN:
        // Escape is the application's (it cancels the zoom rectangle): a
        // fractal window is not closed by it.
        if (HandleFocusKeys(object, (HWND)-1, WM_KEYDOWN, wParam, false) ||
            g_UiHandlers.HandleControlKey(object, (int)wParam))
            return 0;
        break;
    case WM_CHAR:
        if (HandleFocusKeys(object, (HWND)-1, WM_CHAR, wParam, false))
            return 0;
        break;
    case WM_COMMAND:
        RouteControlCommand(object, wParam, lParam, SELECT_TO_WINDOW, false);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: PendingShowWindow = object; PendingShowState = 3; break;
        case SC_MINIMIZE: PendingShowWindow = object; PendingShowState = 2; break;
        case SC_RESTORE: PendingShowWindow = object; PendingShowState = 1; break;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam != 0) {
            RouteTrackbarScroll(wParam, lParam);
            return 0;
        }
        ScrollFractalWindow(object, message == WM_HSCROLL, wParam);
        return 0;
    case WM_MDIACTIVATE:
        g_UiHandlers.CloseWindowById(object, (HWND)lParam == hwnd);
        break;
    case WM_MOUSEACTIVATE: {
        // A click that activates the frame from another of the program's
        // windows activates only the frame: the window clicked (caption or
        // picture) must become the active child, and so current, as well.
        HWND client = GetParent(hwnd);
        if (client != NULL && (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) != hwnd)
            SendMessageA(client, WM_MDIACTIVATE, (WPARAM)hwnd, 0);
        // The child already active gets no activation, and with it no
        // focus: a click on its caption left the keys (Ctrl+C, Ctrl+V) in
        // the docked field that had them. (The default answer for a
        // caption is "no activation": the caption's own click handling
        // activates the frame.)
        HWND focus = GetFocus();
        if (focus != hwnd && !IsChild(hwnd, focus))
            SetFocus(hwnd);
        break;
    }
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
        LRESULT result;
        if (RoutePaletteMessage(object, message, wParam, &result))
            return result;
        break;
    }
    case WM_HOTKEY:
        return 0;
    }
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}
