// The radio button and its procedure.
#include "ui/controls/RadioButton.h"

#include "ui/controls/Button.h"
#include "ui/controls/ControlProcs.h"

namespace {
// Wraps an auto radio button whose checked state lives in the window and is read and set by
// messages. RadioButtonProc offers each message to the shared key and hint helpers before the
// saved class procedure gets it.
WNDPROC g_RadioButtonClassProc = NULL;
}

PRadioButton::PRadioButton(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id,
                           int left, int top, int w, int h, DWORD style)
{
    CreateButtonWindow(this, CT_RADIOBUTTON, ownerWindow, parent, caption, id, left, top, w, h,
                       style | 0x50010009, true, RadioButtonProc, &g_RadioButtonClassProc);
}

PRadioButton::~PRadioButton()
{
    DropChildRecord();
}

void PRadioButton::SetCheck(bool on)
{
    // BM_SETCHECK changes this button alone; Windows clears the others of the group only on a
    // click, so a caller must clear them itself.
    SendMessageA(hwnd, BM_SETCHECK, on ? 1 : 0, 0);
}

int PRadioButton::GetCheck()
{
    return (int)SendMessageA(hwnd, BM_GETCHECK, 0, 0);
}

LRESULT CALLBACK RadioButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* control = ControlOfWindow(hwnd);
    if (control == NULL)
        return PassOn(g_RadioButtonClassProc, hwnd, message, wParam, lParam);
    if (UseControlKey(control, message, wParam))
        return 0;
    EscapeToOwnerWindow(control, message, wParam);
    ShowHintOnMove(hwnd, message);
    HandleFocusKeys(control->owner, hwnd, message, wParam, false);
    return PassOn(g_RadioButtonClassProc, hwnd, message, wParam, lParam);
}
