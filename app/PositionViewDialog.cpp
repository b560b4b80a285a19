// The position view's dialog: made modeless over the main window, its panes
// and zoom buttons handed to the view, its messages turned into the view's
// paint, layout, zoom and mouse calls. The calculation threads ask it to
// rebuild its terrain by a posted message, so that its OpenGL context is
// only ever used on the main thread.
#include "app/PositionViewDialog.h"

#include "app/MenuCommands.h"

#include <windows.h>

#include "app/Application.h"
#include "document/FractalTask.h"
#include "calc/task/TaskHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/WindowPlacement.h"
#include "view3d/PositionView.h"

namespace {

// Posted by a calculation thread: the current fractal's heights changed.
const UINT WM_POSITION_VIEW_TERRAIN = WM_APP + 170;

// Set only after the view has started and cleared before the window is destroyed; while it is
// NULL, RefreshPositionViewOf posts nothing.
HWND g_Dialog = NULL;
// The answer of the last HandleMouse call, kept because WM_SETCURSOR comes without a mouse
// position.
bool g_HandCursor = false;

int MouseEvent(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: return PV_LEFT_DOWN;
    case WM_LBUTTONUP: return PV_LEFT_UP;
    case WM_MOUSEMOVE: return PV_MOVE;
    default: return -1;
    }
}

// x and y are client coordinates. Without TPM_RETURNCMD the choice reaches the dialog as a
// WM_COMMAND, so both ids are carried out in the dialog procedure's own switch.
void ShowContextMenu(HWND dialog, int x, int y)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, CMD_POSITION_VIEW_REDRAW, "&Redraw");
    AppendMenuA(menu, MF_STRING, CMD_POSITION_VIEW_CLOSE, "&Close");
    // The menu's corner lies 5 pixels up and left of the click, so the pointer normally starts
    // inside the menu: a click at (100, 80) opens it at (95, 75).
    POINT p = {x - 5, y - 5};
    ClientToScreen(dialog, &p);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, p.x, p.y, 0, dialog, NULL);
    DestroyMenu(menu);
}

// Beside the 3D window, kept on the screen.
void Place(HWND dialog)
{
    RECT own;
    GetWindowRect(dialog, &own);
    int x = own.left, y = own.top;
    WindowDescriptor* d = DescriptorOfToolWindow(WID_DIMS);
    if (d != NULL) {
        x = d->GetX() + d->GetWidth();
        y = d->GetY();
    }
    const int w = own.right - own.left, h = own.bottom - own.top;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // With a screen 1920 wide, a dialog 400 wide and a 3D window ending at 1700, the sum 2100
    // exceeds 1920 and x becomes 1520. A dialog wider than the screen gets a negative x here,
    // which the call below raises to 0 so that its left edge stays visible.
    x = x + w > sw ? sw - w : x;
    y = y + h > sh ? sh - h : y;
    SetWindowPos(dialog, NULL, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK PositionViewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_SIZE:
        // Size messages can arrive while the dialog is being created, before Start has set up the
        // view; hence the test of open. Painting follows only when Layout returns true.
        if (g_PositionView.open && g_PositionView.Layout(LOWORD(lParam), HIWORD(lParam)))
            g_PositionView.Paint();
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair validates the update region; without it Windows
        // would go on sending WM_PAINT. The view draws afterwards, not through ps.
        BeginPaint(dialog, &ps);
        EndPaint(dialog, &ps);
        if (g_PositionView.open)
            g_PositionView.Paint();
        return TRUE;
    }
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        g_PositionView.BlitPane((int)item->CtlID - IDC_POSITION_PANE, item->hDC);
        return TRUE;
    }
    case WM_CLOSE:
        ClosePositionView();
        return TRUE;
    case WM_SETCURSOR:
        SetCursor(LoadCursor(NULL, g_HandCursor ? IDC_HAND : IDC_ARROW));
        // A dialog procedure hands this message's result back through DWLP_MSGRESULT; TRUE there
        // stops further cursor handling, which could put another cursor back.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_POSITION_ZOOM_IN: g_PositionView.Zoom(true); break;
        case IDC_POSITION_ZOOM_OUT: g_PositionView.Zoom(false); break;
        case CMD_POSITION_VIEW_REDRAW: g_PositionView.Paint(); break;
        case CMD_POSITION_VIEW_CLOSE: ClosePositionView(); break;
        default: return FALSE;
        }
        return TRUE;
    case WM_POSITION_VIEW_TERRAIN:
        if (g_PositionView.open)
            g_PositionView.BuildTerrainGrid(true);
        return TRUE;
    case WM_RBUTTONDOWN:
        g_Toolkit.mouse.right = true;
        ShowContextMenu(dialog, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        // Taken from the button state in wParam, not from the message, so a move also corrects it
        // after a release the dialog did not see.
        g_Toolkit.mouse.left = (wParam & MK_LBUTTON) != 0;
        // The casts keep the sign: 0xFFFB is -5, a point left of or above the client area, as a
        // drag with the mouse captured can give.
        g_HandCursor = g_PositionView.HandleMouse((short)LOWORD(lParam), (short)HIWORD(lParam), MouseEvent(message),
                                                  (wParam & MK_SHIFT) != 0);
        SetCursor(LoadCursor(NULL, g_HandCursor ? IDC_HAND : IDC_ARROW));
        return TRUE;
    default:
        return FALSE;
    }
}

// The calculation thread's refresh: only for the current fractal, only
// while the view is open.
void RefreshPositionViewOf(Fractal* fractal)
{
    if (g_Dialog != NULL && CurrentFractal() == fractal)
        PostMessageA(g_Dialog, WM_POSITION_VIEW_TERRAIN, 0, 0);
}

}  // namespace

void OpenPositionView()
{
    ClosePositionView();
    HWND owner = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
    HINSTANCE instance = g_App != NULL ? g_App->hInstance : GetModuleHandleA(NULL);
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_POSITION_VIEW), owner, &PositionViewDialogProc, 0);
    if (dialog == NULL)
        return;
    HWND panes[POSITION_VIEWPORTS];
    for (int v = 0; v < POSITION_VIEWPORTS; ++v)
        panes[v] = GetDlgItem(dialog, IDC_POSITION_PANE + v);
    RECT client;
    GetClientRect(dialog, &client);
    if (!g_PositionView.Start(dialog, panes, GetDlgItem(dialog, IDC_POSITION_ZOOM_IN),
                              GetDlgItem(dialog, IDC_POSITION_ZOOM_OUT), client.right, client.bottom)) {
        // g_Dialog is not set yet, so ClosePositionView would not find this window; it is
        // destroyed here directly.
        DestroyWindow(dialog);
        return;
    }
    g_Dialog = dialog;
    Place(dialog);
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    g_PositionView.Paint();
}

// The view closes first, while the dialog and the panes it was started with still exist. g_Dialog
// is cleared before DestroyWindow, so that a refresh asked for during the destruction finds no
// dialog. With neither open, nothing happens.
void ClosePositionView()
{
    if (g_PositionView.open)
        g_PositionView.Close();
    if (g_Dialog != NULL) {
        HWND dialog = g_Dialog;
        g_Dialog = NULL;
        DestroyWindow(dialog);
    }
}

bool Handle3DWindowButton(int id)
{
    if (id != 1488 && id != 1537)
        return false;
    OpenPositionView();
    return true;
}

void BindPositionView()
{
    g_PositionViewHooks.refresh3DWindows = [](Fractal*) { UpdateToolWindow(WID_DIMS); };
    g_PositionViewHooks.programFolder = []() -> const char* { return g_App != NULL ? g_App->startFolder : ""; };
    g_TaskHooks.refreshPositionView = &RefreshPositionViewOf;
    // The 3D window's buttons that open the position view.
    AddButtonHandler(&Handle3DWindowButton);
}
