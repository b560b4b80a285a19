// PRadioButton: an auto radio button; its clicks reach the request handlers
// through the holder's BN_CLICKED handling.
#pragma once

#include "ui/Control.h"

class PRadioButton : public PControl {
public:
    // style is or-ed into WS_CHILD | WS_VISIBLE | WS_TABSTOP |
    // BS_AUTORADIOBUTTON.
    PRadioButton(PFrameWindow* owner, HWND parent, const char* caption, int id, int x, int y,
                 int w, int h, DWORD style);
    ~PRadioButton() override;

    void SetCheck(bool on);
    // BM_GETCHECK as it answers.
    int GetCheck();
};

LRESULT CALLBACK RadioButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
