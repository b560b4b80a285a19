// PLabeledSlider: a trackbar with, optionally, three small value labels
// under it (at the left end, the middle and the right end of the channel).
#pragma once

#include "ui/Control.h"

class PLabel;
class PTrackBar;

class PLabeledSlider : public PControl {
public:
    // withLabels: the three labels are made (in the small font).
    PLabeledSlider(PFrameWindow* owner, HWND parent, const char* labelText, int id, int x, int y,
                   int w, int h, DWORD style, bool withLabels);
    ~PLabeledSlider() override;

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;
    void Enable(int enabled) override;
    bool IsActive() override;
    void SetFocus() override;
    PFrameWindow* GetOwner() override;
    bool Contains(PControl* control) override;

    // Places the labels under the channel's ends and middle.
    HDWP LayoutLabels(int show, int enable, HDWP hdwp);
    // which: 0 left, 1 middle, 2 right.
    void SetLabelText(int which, const char* text);

    PTrackBar* trackBar;
    PLabel* labels[3];
    int labelHeight;
};
