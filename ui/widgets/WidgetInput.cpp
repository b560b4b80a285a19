// The input routing shared by the self-painted widgets.
#include "ui/widgets/WidgetInput.h"

#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/KeyCodes.h"
#include "ui/Keyboard.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"

namespace {

// Set while a mouse message is handed to a widget: its modifier flags
// count, not the keyboard's state.
bool g_InMouseMessage = false;

bool ControlKey(PControl* control, WPARAM key)
{
    return g_UiHandlers.HandleControlKey(control->owner, (int)key);
}

}  // namespace

bool WidgetShiftDown()
{
    // OnMouse can call this and get the modifiers as they were when the message was made, even if
    // the key has been released since.
    return g_InMouseMessage ? g_Toolkit.mouse.shift : PKeyboard::IsShiftDown();
}

bool WidgetControlDown()
{
    return g_InMouseMessage ? g_Toolkit.mouse.control : PKeyboard::IsControlDown();
}

bool HandleWidgetInput(PControl* control, WidgetInput* input, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result)
{
    *result = 0;
    const int action = MouseCodeOf(message);
    if (action >= 0) {
        // Stored before OnMouse runs, because the modifier queries read g_Toolkit.mouse during
        // that call.
        StoreMouseButtons(wParam);
        // Codes 100 to 199 are the presses; moves and releases leave the focus alone.
        if (action >= 100 && action < 200)
            SetFocus(control->hwnd);
        g_InMouseMessage = true;
        input->OnMouse((short)LOWORD(lParam), (short)HIWORD(lParam), action);
        g_InMouseMessage = false;
        return true;
    }
    switch (message) {
    case WM_KEYDOWN:
        input->OnKey(KeyCodeOf(wParam));
        // Skipped if handling the key destroyed the window. A false return does not mean the
        // widget ignored the key: OnKey has already run.
        if (IsWindow(control->hwnd) && ControlKey(control, wParam))
            return true;
        return false;
    case WM_SYSKEYDOWN:
        return ControlKey(control, wParam);
    case WM_CHAR:
        // Without an owner there is no focus order to walk, and Tab is reported as not handled.
        if (wParam == VK_TAB && control->owner != NULL) {
            if (PKeyboard::IsShiftDown())
                FocusPreviousControl(control->owner, control->hwnd);
            else
                FocusNextControl(control->owner, control->hwnd);
            return true;
        }
        // Escape is taken even without an owner; then the focus just stays.
        if (wParam == VK_ESCAPE) {
            if (control->owner != NULL)
                SetFocus(control->owner->hwnd);
            return true;
        }
        return false;
    }
    return false;
}

LRESULT DefaultWidgetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may have destroyed the window while working on the message, in which case the
    // answer is 0.
    return IsWindow(hwnd) ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
}
