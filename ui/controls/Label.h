// PLabel: a caption on its own, and the right-aligned label that number
// fields, trackbars, combo boxes and text fields keep at their left. A
// label takes no input: it is not subclassed and holds no child record.
#pragma once

#include "ui/Control.h"

// The longest caption a label keeps; longer texts are cut.
enum { LABEL_TEXT_SIZE = 200 };

class PLabel : public PControl {
public:
    // A "STATIC" window (control id 0x7ffe) with style | WS_CHILD |
    // WS_VISIBLE | SS_ENDELLIPSIS, the GUI font and a copy of text (199
    // characters at most; null: empty).
    PLabel(PFrameWindow* owner, HWND parent, const char* text, int x, int y, int w, int h,
           DWORD style, DWORD exStyle);

    void Enable(int) override {}

    char text[LABEL_TEXT_SIZE];
};

// The longest text an owner label shows before it is shortened with "...".
enum { OWNER_LABEL_TEXT_SIZE = 152 };

// The label shown left of a control at (controlX, controlY): as wide as its
// text in the GUI font, ending 2 pixels before the control, 4 pixels lower
// than the control's top. A text that would start left of minLeft is
// shortened with "..." to fit between minLeft and the control.
PLabel* CreateOwnerLabel(PFrameWindow* owner, HWND parent, const char* text, int controlX,
                         int controlY, int height, int minLeft);

// Moves a label (size kept) to (x, y), showing or hiding it with show
// (KEEP_CURRENT: neither), through hdwp when given; without one, or when
// the deferral fails, at once without redraw and then invalidated. Answers
// the batch (null after a failed deferral). A null label does nothing.
HDWP MoveOwnerLabel(PLabel* label, int x, int y, int show, HDWP hdwp);
