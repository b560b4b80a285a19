// The read-only text field and its label, which follows it when it moves.
#include "ui/controls/TextField.h"

#include "ui/Toolkit.h"
#include "ui/controls/Label.h"

// Creates a static control and, when a text is given, a separate label to its left that the field
// owns. SetBounds, Show and SetToolTip act on the field first and then repeat the change on the
// label, so the two behave as one.
PTextField::PTextField(PFrameWindow* ownerWindow, HWND parent, const char* labelText, int left,
                       int top, int w, int h, int alignment, int bitmapId, DWORD exStyle)
    : labelOffset((exStyle & WS_EX_CLIENTEDGE) ? 3 : 0), label(NULL)
{
    if (labelText != NULL)
        label = CreateOwnerLabel(ownerWindow, parent, labelText, left - 2, top + labelOffset - 4, h, 1);
    DWORD style = WS_CHILD | WS_VISIBLE;
    switch (alignment) {
    case TEXT_LEFT: style |= SS_LEFT; break;
    case TEXT_CENTRED: style |= SS_CENTER; break;
    case TEXT_BITMAP: style |= SS_BITMAP; break;
    default: style |= SS_LEFTNOWORDWRAP; break;
    }
    HWND window = CreateWindowExA(exStyle, "STATIC", "", style, left, top, w, h, parent, (HMENU)0x7ffe,
                                  g_Toolkit.instance, NULL);
    Attach(window, CT_TEXTFIELD, ownerWindow, 0x7ffe, left, top, w, h, parent, true, false);
    // The static shows the bitmap only with SS_BITMAP, so a bitmapId belongs with the alignment
    // TEXT_BITMAP.
    if (bitmapId != 0 && window != NULL) {
        HBITMAP bitmap = LoadBitmapA(g_Toolkit.instance, MAKEINTRESOURCEA(bitmapId));
        SendMessageA(window, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
    }
}

PTextField::~PTextField()
{
    delete label;
}

HDWP PTextField::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = SetBoundsEx(left, top, w, h, show, enable, hdwp, 0);
    // Uses the stored x and y, since left and top may be KEEP_CURRENT. With x 200 and a label 60
    // wide, the label goes to 137. The returned handle replaces hdwp because deferring a move may
    // reallocate it.
    if (label != NULL)
        result = MoveOwnerLabel(label, x - label->width - 3, y + labelOffset, show, result);
    return result;
}

void PTextField::Show(int visible)
{
    PControl::Show(visible);
    if (label != NULL)
        label->Show(visible);
}

void PTextField::SetToolTip(const char* text)
{
    PControl::SetToolTip(text);
    if (label != NULL)
        label->SetToolTip(text);
}
