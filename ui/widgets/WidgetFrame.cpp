// The bevelled widget frame.
#include "ui/widgets/WidgetFrame.h"

namespace {

// A line of colour from the bottom-left up to the top-left and on to the
// top-right corner of r (topLeft), or from the top-right down and along
// the bottom back to the left (bottom-right).
void Edge(HDC dc, const RECT& r, COLORREF colour, bool topLeft)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    if (topLeft) {
        MoveToEx(dc, r.left, r.bottom - 1, NULL);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right, r.top);
    } else {
        MoveToEx(dc, r.right - 1, r.top, NULL);
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, r.left - 1, r.bottom - 1);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

void DrawBevel(HDC dc, const RECT& frame, COLORREF outerTopLeft, COLORREF outerBottomRight,
               COLORREF innerTopLeft, COLORREF innerBottomRight)
{
    RECT inner = {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    Edge(dc, frame, outerTopLeft, true);
    Edge(dc, frame, outerBottomRight, false);
    Edge(dc, inner, innerTopLeft, true);
    Edge(dc, inner, innerBottomRight, false);
}

void DrawWidgetFrame(HDC dc, const RECT& frame, bool raised)
{
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const COLORREF light = RGB(192, 192, 192), grey = RGB(128, 128, 128);
    if (raised)
        DrawBevel(dc, frame, white, black, light, grey);
    else
        DrawBevel(dc, frame, black, white, grey, light);
    HBRUSH brush = CreateSolidBrush(light);
    RECT inset = {frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
    FrameRect(dc, &inset, brush);
    DeleteObject(brush);
}
