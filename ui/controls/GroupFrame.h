// PGroupFrame: a titled frame round a group of controls, drawn by up to
// four thin painted windows (the edges), so that the controls inside stay
// reachable and the frame needs no window of its own.
#pragma once

#include "ui/Control.h"

class PNop;

class PGroupFrame : public PControl {
public:
    // edges: GROUP_EDGE_TOP | LEFT | RIGHT | BOTTOM (0 means all four); the
    // top edge carries the title.
    PGroupFrame(PFrameWindow* owner, HWND parent, const char* title, int x, int y, int w, int h,
                int edges);
    ~PGroupFrame() override;

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;
    void Enable(int) override {}
    bool IsActive() override;

    // The height of the top edge: 2 without a title, else the GUI font's
    // character height + 1 rounded down to an even number.
    int LineHeight() const;

    int hasTitle;
    int edges;
    PNop* topEdge;
    PNop* leftEdge;
    PNop* rightEdge;
    PNop* bottomEdge;
};
