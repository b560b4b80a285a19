// The context help's text popup. HTML Help is not there under Wine, so the
// popup is a window of the program's own: one at a time, sized to its
// wrapped text, closed by whatever the user does next, as the real popup is.
#include "app/HelpPopup.h"

#include <windows.h>

namespace {

const char kClassName[] = "SpiralixHelpPopup";
// The text wraps at this width; the popup never gets wider.
const int kTextWidth = 320;
const int kMargin = 6;

HWND s_popup = NULL;

HFONT PopupFont()
{
    return (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

void PaintPopup(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT box;
    GetClientRect(hwnd, &box);
    FillRect(dc, &box, GetSysColorBrush(COLOR_INFOBK));
    InflateRect(&box, -kMargin, -kMargin);
    char text[1024];
    GetWindowTextA(hwnd, text, sizeof text);
    HGDIOBJ oldFont = SelectObject(dc, PopupFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    DrawTextA(dc, text, -1, &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintPopup(hwnd);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        if (s_popup == hwnd)
            s_popup = NULL;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool RegisterPopupClass(HINSTANCE instance)
{
    WNDCLASSA existing;
    if (GetClassInfoA(instance, kClassName, &existing))
        return true;
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS | CS_DROPSHADOW;
    wc.lpfnWndProc = &PopupProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0;
}

// The outer size of the popup for text: wrapped at kTextWidth, with the
// margins and the border.
SIZE PopupSize(const char* text)
{
    HDC dc = GetDC(NULL);
    HGDIOBJ oldFont = SelectObject(dc, PopupFont());
    RECT box = {0, 0, kTextWidth, 0};
    DrawTextA(dc, text, -1, &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, oldFont);
    ReleaseDC(NULL, dc);
    SIZE size = {box.right - box.left + 2 * kMargin + 2, box.bottom - box.top + 2 * kMargin + 2};
    return size;
}

}  // namespace

HWND ShowHelpTextPopup(HWND caller, const HH_POPUP* popup)
{
    if (popup == NULL || popup->pszText == NULL || popup->pszText[0] == '\0')
        return NULL;
    if (s_popup != NULL)
        DestroyWindow(s_popup);
    HINSTANCE instance = GetModuleHandleA(NULL);
    if (!RegisterPopupClass(instance))
        return NULL;
    SIZE size = PopupSize(popup->pszText);
    // Kept on the screen: a help request near the right or bottom edge
    // opens the popup left of or above the point.
    int x = popup->pt.x, y = popup->pt.y;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (x + size.cx > screenWidth)
        x = screenWidth - size.cx;
    if (y + size.cy > screenHeight)
        y = screenHeight - size.cy;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    HWND owner = caller != NULL ? GetAncestor(caller, GA_ROOT) : NULL;
    s_popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, popup->pszText, WS_POPUP | WS_BORDER,
                              x, y, size.cx, size.cy, owner, NULL, instance, NULL);
    if (s_popup == NULL)
        return NULL;
    ShowWindow(s_popup, SW_SHOW);
    SetForegroundWindow(s_popup);
    SetFocus(s_popup);
    return s_popup;
}

HWND HelpTextPopupWindow()
{
    return s_popup;
}
