// The bar below a docked tool window: dragging it changes the window's
// height (never below its placement's minimum), written to the placement at
// once; the container restacks the windows as it moves.
#pragma once

#include "ui/Control.h"

enum { GRIPPER_ID = 32769 };

class PGripper : public PControl {
public:
    PGripper(PFrameWindow* owner, HWND parent, int x, int y, int w, int h);

    // Mouse codes as the window procedures pass them (0 a move, 100 left
    // down, 200 left up); x, y the screen point.
    void Mouse(int code, int screenX, int screenY);

    bool dragging;
    POINT dragStart;
    int startWidth, startHeight;
};

LRESULT CALLBACK GripperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
