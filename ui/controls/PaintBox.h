// PPaintBox: an owner-drawn static (control id 0x8000) that the WM_DRAWITEM
// painter draws as an etched horizontal rule through its middle; the rule
// of a section header.
#pragma once

#include "ui/Control.h"

enum { PAINT_BOX_ID = 0x8000 };

class PPaintBox : public PControl {
public:
    PPaintBox(PFrameWindow* owner, HWND parent, int x, int y, int w, int h);

    void Enable(int) override {}
};
