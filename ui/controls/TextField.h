// PTextField: a read-only line of text (or a bitmap) with an optional label
// at its left, for values the user reads but does not type.
#pragma once

#include "ui/Control.h"

class PLabel;

// Alignments of a text field: left-aligned text, centred text, a bitmap;
// any other value gives left-aligned text that never wraps.
enum { TEXT_LEFT = -1, TEXT_CENTRED = -2, TEXT_BITMAP = 14 };

class PTextField : public PControl {
public:
    // labelText: the label at the left (null: none); bitmapId: a bitmap
    // resource shown in the field (0: none). With WS_EX_CLIENTEDGE in
    // exStyle the label sits 3 pixels lower, level with the sunken text.
    PTextField(PFrameWindow* owner, HWND parent, const char* labelText, int x, int y, int w,
               int h, int alignment, int bitmapId, DWORD exStyle);
    ~PTextField() override;

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;
    void Enable(int) override {}
    void SetToolTip(const char* text) override;

    int labelOffset;
    PLabel* label;
};
