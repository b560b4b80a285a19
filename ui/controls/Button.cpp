// The push button and the window creation all the button classes share.
#include "ui/controls/Button.h"

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/ControlProcs.h"

namespace {
// Set through CreateButtonWindow and shared by all push buttons, as the target of ButtonProc's
// PassOn calls.
WNDPROC g_ButtonClassProc = NULL;
}

void CreateButtonWindow(PControl* control, int type, PFrameWindow* owner, HWND parent,
                        const char* caption, int id, int x, int y, int w, int h, DWORD style,
                        bool sendFont, WNDPROC procedure, WNDPROC* kept)
{
    // An explicit parent wins over the owner's window; with neither, the parent is null.
    HWND parentWindow = parent != NULL ? parent : owner != NULL ? owner->hwnd : NULL;
    HWND window = CreateWindowExA(WS_EX_LEFT, "BUTTON", caption != NULL ? caption : "", style, x, y,
                                  w, h, parentWindow, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    // The control is attached before subclassing, so the new procedure can find it from its first
    // message on. Attach also runs when the creation failed, with a null window; only the
    // subclassing is skipped then.
    control->Attach(window, type, owner, id, x, y, w, h, parentWindow, sendFont, true);
    if (window != NULL)
        SubclassWindow(window, procedure, kept);
}

PButton::PButton(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left,
                 int top, int w, int h)
{
    CreateButtonWindow(this, CT_BUTTON, ownerWindow, parent, caption, id, left, top, w, h,
                       WS_CHILD | WS_VISIBLE | WS_GROUP, true, ButtonProc, &g_ButtonClassProc);
}

PButton::~PButton()
{
    DropChildRecord();
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* control = ControlOfWindow(hwnd);
    if (control == NULL)
        return PassOn(g_ButtonClassProc, hwnd, message, wParam, lParam);
    // A key the control uses ends here: neither the Escape and focus handling nor the class
    // procedure sees it.
    if (UseControlKey(control, message, wParam))
        return 0;
    EscapeToOwnerWindow(control, message, wParam);
    ShowHintOnMove(hwnd, message);
    HandleFocusKeys(control->owner, hwnd, message, wParam, false);
    return PassOn(g_ButtonClassProc, hwnd, message, wParam, lParam);
}
