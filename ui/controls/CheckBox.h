// PCheckBox: an auto check box; its clicks reach the request handlers
// through the holder's BN_CLICKED handling.
#pragma once

#include "ui/Control.h"

class PCheckBox : public PControl {
public:
    // style is or-ed into WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP |
    // BS_AUTOCHECKBOX.
    PCheckBox(PFrameWindow* owner, HWND parent, const char* caption, int id, int x, int y, int w,
              int h, DWORD style);
    ~PCheckBox() override;

    void SetCheck(bool on);
    bool IsChecked();
};

LRESULT CALLBACK CheckBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
