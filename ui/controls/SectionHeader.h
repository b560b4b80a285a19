// PSectionHeader: the header of a collapsible section: an expand/collapse
// picture button (optional), a bold caption and an etched rule to the
// right edge. The header does not react to its button itself: the button's
// clicks go to the request handlers with the header's control id, and the
// owner of the section sets the expanded state.
#pragma once

#include "ui/Control.h"

class PImageButton;
class PLabel;
class PPaintBox;

class PSectionHeader : public PControl {
public:
    PSectionHeader(PFrameWindow* owner, HWND parent, const char* caption, int id, int x, int y,
                   int w, int h, int withButton);
    ~PSectionHeader() override;

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;
    void Enable(int) override {}
    bool IsActive() override;

    bool IsExpanded() const { return expanded; }
    // Shows "expanded.png" (on) or "collapsed.png" on the button.
    void SetExpanded(bool on);

    PLabel* caption;
    PImageButton* button;
    PPaintBox* rule;
    bool expanded;
    int withButton;
};
