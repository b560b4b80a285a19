// PButton: a push button with a caption. Its clicks reach the request
// handlers through the holder window's BN_CLICKED handling.
#pragma once

#include "ui/Control.h"

class PButton : public PControl {
public:
    PButton(PFrameWindow* owner, HWND parent, const char* caption, int id, int x, int y, int w,
            int h);
    ~PButton() override;
};

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates a "BUTTON" window with WS_EX_LEFT, binds it to control (GUI font
// with sendFont, a child record with the owner) and subclasses it with
// procedure, keeping the class procedure in *kept.
void CreateButtonWindow(PControl* control, int type, PFrameWindow* owner, HWND parent,
                        const char* caption, int id, int x, int y, int w, int h, DWORD style,
                        bool sendFont, WNDPROC procedure, WNDPROC* kept);
