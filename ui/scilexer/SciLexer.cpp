// SciLexer.DLL: loading the library registers the window class "Scintilla"
// for every module of the process; each window of the class owns one
// Editor. The procedure answers the class's SCI_ messages and the ordinary
// window messages (painting, scrolling, keys, mouse, focus, WM_SETTEXT).
#include <windows.h>

#include <string>

#include "Editor.h"

namespace {

const char kClassName[] = "Scintilla";

Editor* EditorOf(HWND hwnd)
{
    return reinterpret_cast<Editor*>(GetWindowLongPtrA(hwnd, 0));
}

bool IsSciMessage(UINT message)
{
    switch (message) {
#define SCI_CASE_ROW(name, number) case number:
        SCI_MESSAGE_LIST(SCI_CASE_ROW)
#undef SCI_CASE_ROW
        return true;
    }
    return false;
}

LRESULT CALLBACK ScintillaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Editor* editor = EditorOf(hwnd);
    if (message == WM_NCCREATE) {
        editor = new Editor(hwnd);
        SetWindowLongPtrA(hwnd, 0, (LONG_PTR)editor);
    }
    if (editor == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        delete editor;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (IsSciMessage(message))
        return editor->Message(message, wParam, lParam);
    return editor->WindowMessage(message, wParam, lParam);
}

}  // namespace

LRESULT Editor::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        Paint(dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        UpdateScrollBars();
        break;
    case WM_SETFOCUS:
        CreateCaret(hwnd, NULL, 1, LineHeight());
        PlaceCaret();
        ShowCaret(hwnd);
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_HASSETSEL;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        Char(wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown((short)LOWORD(lParam), (short)HIWORD(lParam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove((short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case WM_LBUTTONUP:
        MouseUp();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT point;
            GetCursorPos(&point);
            ScreenToClient(hwnd, &point);
            SetCursor(LoadCursorA(NULL, point.x < MarginsWidth() ? IDC_ARROW : IDC_IBEAM));
            return 1;
        }
        break;
    case WM_MOUSEWHEEL: {
        const int notches = (short)HIWORD(wParam) / WHEEL_DELTA;
        ScrollTo(topDisplay - 3 * notches);
        return 0;
    }
    case WM_VSCROLL: {
        RECT client;
        GetClientRect(hwnd, &client);
        const int page = client.bottom / (LineHeight() > 0 ? LineHeight() : 1);
        int top = topDisplay;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: top--; break;
        case SB_LINEDOWN: top++; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info = {sizeof(info), SIF_TRACKPOS};
            GetScrollInfo(hwnd, SB_VERT, &info);
            top = info.nTrackPos;
            break;
        }
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = (int)DisplayLines().size(); break;
        }
        ScrollTo(top);
        return 0;
    }
    case WM_HSCROLL: {
        int x = xOffset;
        switch (LOWORD(wParam)) {
        case SB_LINELEFT: x -= 10; break;
        case SB_LINERIGHT: x += 10; break;
        case SB_PAGELEFT: x -= 100; break;
        case SB_PAGERIGHT: x += 100; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = (short)HIWORD(wParam); break;
        }
        xOffset = x < 0 ? 0 : x;
        UpdateScrollBars();
        PlaceCaret();
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    }
    case WM_SETTEXT:
        Message(SCI_SETTEXT, 0, lParam);
        return TRUE;
    case WM_GETTEXT:
        return Message(SCI_GETTEXT, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return text.Length();
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        WNDCLASSA wc;
        ZeroMemory(&wc, sizeof(wc));
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ScintillaProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(NULL, IDC_IBEAM);
        wc.lpszClassName = kClassName;
        RegisterClassA(&wc);
    } else if (reason == DLL_PROCESS_DETACH) {
        UnregisterClassA(kClassName, instance);
    }
    return TRUE;
}
