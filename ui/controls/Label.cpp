// Labels: the plain caption and the owner label left of a field, shortened
// with "..." when the window leaves it too little room.
#include "ui/controls/Label.h"

#include <string.h>

#include "ui/Font.h"
#include "ui/Toolkit.h"

PLabel::PLabel(PFrameWindow* ownerWindow, HWND parent, const char* caption, int left, int top,
               int w, int h, DWORD style, DWORD exStyle)
{
    // The bound counts the terminating null, so at most 199 characters stay, and the window is
    // created from this cut copy, so both hold the same text.
    lstrcpynA(text, caption != NULL ? caption : "", sizeof(text));
    HWND window = CreateWindowExA(exStyle, "STATIC", text, style | WS_CHILD | WS_VISIBLE | SS_ENDELLIPSIS,
                                  left, top, w, h, parent, (HMENU)0x7ffe, g_Toolkit.instance, NULL);
    Attach(window, CT_LABEL, ownerWindow, 0x7ffe, left, top, w, h, parent, true, false);
}

PLabel* CreateOwnerLabel(PFrameWindow* owner, HWND parent, const char* text, int controlX,
                         int controlY, int height, int minLeft)
{
    // Three bytes more than the text for the "..." of a shortened copy.
    char copy[OWNER_LABEL_TEXT_SIZE + 3];
    // The limit is the constant, not the buffer's size: at most 151 characters are copied, which
    // keeps the last three bytes free for the dots.
    lstrcpynA(copy, text != NULL ? text : "", OWNER_LABEL_TEXT_SIZE);
    int width = MeasureText(copy, 1);
    int left = controlX - width - 2;
    // With controlX 100, minLeft 1 and a text 120 wide, left is -22; the label then starts at 1
    // with width 97 and still ends at 98.
    if (left < minLeft) {
        width = controlX - minLeft - 2;
        ShortenText(copy, 1, width);
        left = minLeft;
    }
    return new PLabel(owner, parent, copy, left, controlY + 4, width, height, SS_RIGHT, 0);
}

HDWP MoveOwnerLabel(PLabel* label, int x, int y, int show, HDWP hdwp)
{
    if (label == NULL)
        return hdwp;
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (show != KEEP_CURRENT)
        flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    // The record takes the new place at once, even while a deferred move is pending.
    label->x = x;
    label->y = y;
    HDWP result = NULL;
    if (hdwp != NULL)
        result = DeferWindowPos(hdwp, label->hwnd, NULL, x, y, 0, 0, flags);
    // A failed deferral loses the batch, so this label moves directly; the null returned makes a
    // later call given it do the same.
    if (result == NULL) {
        SetWindowPos(label->hwnd, NULL, x, y, 0, 0, flags | SWP_NOREDRAW);
        InvalidateRect(label->hwnd, NULL, TRUE);
    }
    return result;
}
