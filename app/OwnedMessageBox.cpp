// A message box belongs to the window the user works in: a window manager
// then keeps it in front of that window, and it opens centred on it. Its
// caption is the box's own, as a tool window's: a window manager that gives
// every window it frames a minimise and a maximise button would put them on
// a box, which can do neither. Boxes asked for on another thread have no
// owner: disabling a window of the main thread from there could wait for
// that thread, which may be waiting for the caller.
#include "app/OwnedMessageBox.h"

#include "app/Application.h"
#include "app/ControlEvents.h"
#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/WindowProcs.h"

namespace {

HHOOK s_hook = NULL;
HWND s_owner = NULL;

bool IsMessageBox(HWND window)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, "#32770") == 0;
}

// The box is laid out and placed by its own WM_INITDIALOG, before it is
// shown: its caption and its place are changed right after, while a window
// manager has not framed it yet.
LRESULT CALLBACK WatchBox(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && GetWindow(call->hwnd, GW_OWNER) == s_owner &&
        IsMessageBox(call->hwnd)) {
        SetWindowLongA(call->hwnd, GWL_EXSTYLE, GetWindowLongA(call->hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
        SetWindowPos(call->hwnd, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        CentreWindowOver(call->hwnd, s_owner);
    }
    return CallNextHookEx(s_hook, code, wParam, lParam);
}

HWND BoxOwner()
{
    if (g_App == NULL || GetCurrentThreadId() != g_App->mainThreadId || g_App->mainFrame == NULL)
        return NULL;
    // A popup closes as the box takes the activation from it, and a box
    // goes with its owner: it would vanish unanswered.
    HWND active = GetActiveWindow();
    if (active == NULL || !IsWindowVisible(active) || ClosesWhenInactive(FrameObjectOf(active)))
        return g_App->mainFrame->hwnd;
    return active;
}

}  // namespace

int ShowOwnedMessageBox(UINT style, const char* title, const char* text)
{
    HWND owner = BoxOwner();
    if (owner == NULL || s_hook != NULL)
        return MessageBoxA(owner, text, title, style);
    s_owner = owner;
    s_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &WatchBox, NULL, GetCurrentThreadId());
    const int answer = MessageBoxA(owner, text, title, style);
    if (s_hook != NULL)
        UnhookWindowsHookEx(s_hook);
    s_hook = NULL;
    s_owner = NULL;
    return answer;
}
