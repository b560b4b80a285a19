// The shared steps of the widgets' subclass procedures.
#include "ui/widgets/SubclassSteps.h"

#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/UiHandlers.h"

// Helpers without state of their own, called with one window message at a time. The bool ones tell
// that the message is used up, the others only act, and PassOn hands on what is left.
PControl* SubclassedControl(HWND hwnd)
{
    return static_cast<PControl*>(WindowObject(hwnd));
}

void ShowHintOnMove(HWND hwnd, UINT message)
{
    if (message == WM_MOUSEMOVE)
        UI_CALL(ShowControlHint, GetWindowLongA(hwnd, GWL_ID), 2);
}

bool ControlKeysUsed(PControl* control, UINT message, WPARAM wParam)
{
    // With no handler installed every key counts as not used.
    return (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && g_UiHandlers.HandleControlKey != NULL &&
           g_UiHandlers.HandleControlKey(control->owner, (int)wParam);
}

void EscapeToOwner(PControl* control, UINT message, WPARAM wParam)
{
    if (message == WM_CHAR && wParam == VK_ESCAPE && control->owner != NULL)
        SetFocus(control->owner->hwnd);
}

bool FocusKeysUsed(PControl* control, UINT message, WPARAM wParam, bool noArrows)
{
    return HandleFocusKeys(control->owner, control->hwnd, message, wParam, noArrows);
}

LRESULT PassOn(WNDPROC classProcedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A step run before this may have destroyed the window, so the handle is tested first.
    if (!IsWindow(hwnd) || classProcedure == NULL)
        return 0;
    return CallWindowProcA(classProcedure, hwnd, message, wParam, lParam);
}
