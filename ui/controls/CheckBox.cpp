// The check box and its procedure.
#include "ui/controls/CheckBox.h"

#include "ui/controls/Button.h"
#include "ui/controls/ControlProcs.h"

namespace {
WNDPROC g_CheckBoxClassProc = NULL;
}

PCheckBox::PCheckBox(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left,
                     int top, int w, int h, DWORD style)
{
    // The low 3 is BS_AUTOCHECKBOX: the box flips its own mark on a click, so no code here toggles
    // it.
    CreateButtonWindow(this, CT_CHECKBOX, ownerWindow, parent, caption, id, left, top, w, h,
                       style | 0x50030003, true, CheckBoxProc, &g_CheckBoxClassProc);
}

PCheckBox::~PCheckBox()
{
    DropChildRecord();
}

void PCheckBox::SetCheck(bool on)
{
    // BM_SETCHECK sends no BN_CLICKED, so a state set by the program is not reported as a user's
    // click.
    SendMessageA(hwnd, BM_SETCHECK, on ? 1 : 0, 0);
}

bool PCheckBox::IsChecked()
{
    return SendMessageA(hwnd, BM_GETCHECK, 0, 0) != 0;
}

LRESULT CALLBACK CheckBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* control = ControlOfWindow(hwnd);
    if (control == NULL)
        return PassOn(g_CheckBoxClassProc, hwnd, message, wParam, lParam);
    // Focus keys come before UseControlKey here, the reverse of ButtonProc, so they are handled
    // even for a key the control then uses up.
    HandleFocusKeys(control->owner, hwnd, message, wParam, false);
    if (UseControlKey(control, message, wParam))
        return 0;
    EscapeToOwnerWindow(control, message, wParam);
    ShowHintOnMove(hwnd, message);
    return PassOn(g_CheckBoxClassProc, hwnd, message, wParam, lParam);
}
