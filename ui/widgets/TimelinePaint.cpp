// The timeline's painting through its backing bitmap: the ruler with a
// number every five frames, the dots of the frames between keys, each
// key's icon, palette toggle, text and marker, the selection and hover
// marks, and the frame.
#include "ui/widgets/Timeline.h"

#include <stdio.h>
#include <string.h>

#include "document/Fractal.h"
#include "ui/Font.h"
#include "ui/Toolkit.h"
#include "ui/widgets/WidgetFrame.h"

namespace {

// Composes the whole client area off screen in the backing bitmap, then copies it to the target in
// one blit, so no half-drawn state shows. Paint works from back to front: white background, ruler,
// one pass over the rows from KeyRows, and the frame last. The mouse code tests against those same
// rows, so what is drawn and what reacts to a press stay in step. Scroll position and pixels per
// frame are read once and used throughout.
enum { KEY_ICON = 28073, PALETTE_ON = 28074, PALETTE_OFF = 28075 };

// A bitmap resource copied from its top-left corner over r, as far as
// both reach.
void DrawPicture(HDC dc, int resource, const RECT& r)
{
    // LR_SHARED leaves the bitmap with the system, which hands out the same handle on each load,
    // so it must not be deleted here.
    HBITMAP bitmap = (HBITMAP)LoadImageA(g_Toolkit.instance, MAKEINTRESOURCEA(resource), IMAGE_BITMAP, 0, 0,
                                         LR_SHARED);
    if (bitmap == NULL)
        return;
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const int w = r.right - r.left < info.bmWidth ? r.right - r.left : info.bmWidth;
    const int h = r.bottom - r.top < info.bmHeight ? r.bottom - r.top : info.bmHeight;
    BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// LineTo leaves out the end point: a line from x 26 to 34 covers pixels 26 to 33.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, NULL);
    LineTo(dc, x1, y1);
}

}  // namespace

void PTimeline::Paint(HDC target)
{
    if (backing == NULL)
        return;
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ oldBitmap = SelectObject(memory, backing);
    SetBkMode(memory, TRANSPARENT);
    RECT all = {0, 0, clientWidth, clientHeight};
    FillRect(memory, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    const PFont* font = g_Toolkit.fonts[FONT_SMALL];
    HGDIOBJ oldFont = font != NULL && font->hFont != NULL ? SelectObject(memory, font->hFont) : NULL;
    HGDIOBJ oldPen = SelectObject(memory, GetStockObject(BLACK_PEN));
    SetTextColor(memory, RGB(0, 0, 0));
    const float fontHeight = font != NULL ? font->charHeight : 11.0f;
    const int p = GetScrollPos(), ppf = pixelsPerFrame;

    Line(memory, innerLeft + 30, innerTop, innerLeft + 30, innerBottom);
    for (int f = 0;; f += 5) {
        // Half a font height below the number's top, so the tick meets the middle of the digits.
        // With innerTop 4, ppf 10, p 0 and font height 11, frame 5 has its number at 48 and its
        // tick at 53. Ticks passing innerBottom are what ends the loop, so ppf must be positive.
        const int tick = (int)(fontHeight * 0.5 + (innerTop + f * ppf - ppf / 2 - p - 1));
        if (tick > innerBottom)
            break;
        if (tick < innerTop)
            continue;
        char number[16];
        snprintf(number, sizeof number, "%d", f);
        TextOutA(memory, innerLeft + 1, f * ppf + innerTop - p - ppf / 2 - 1, number, (int)strlen(number));
        if (f % 10 == 0)
            Line(memory, innerLeft + 26, tick, innerLeft + 34, tick);
        else
            Line(memory, innerLeft + 28, tick, innerLeft + 32, tick);
    }

    // -1 means no key drawn yet, which keeps dots from appearing before the first key.
    int previous = -1;
    bool first = true;
    for (const auto& keyRow : KeyRows()) {
        Fractal* key = keyRow.first;
        const TimelineRow& row = keyRow.second;
        const int position = row.frame;
        // Only frames strictly between two keys get a dot: keys at 10 and 14 give 11, 12 and 13.
        for (int frame = previous + 1; previous >= 0 && frame < position; frame++) {
            const int dotY = (int)(fontHeight * 0.5 + (frame * ppf + innerTop - p - ppf / 2 - 3) + 1);
            RECT dot = {innerLeft + 40, dotY, innerLeft + 42, dotY + 2};
            FillRect(memory, &dot, fillBrushes[0]);
        }
        // Filled before the icon, toggle and text, which would otherwise be covered.
        if (key == selected) {
            HBRUSH band = CreateSolidBrush(RGB(160, 180, 208));
            FillRect(memory, &row.band, band);
            DeleteObject(band);
        }
        // A label moved down from its frame is tied to its marker.
        if (row.drop > 0)
            Line(memory, row.marker.right, row.marker.top + 2, row.icon.left, row.icon.top + 10);
        DrawPicture(memory, KEY_ICON, row.icon);
        // The first shown key has no predecessor, so it appears with its palette on and a distance
        // of 0, whatever its fields hold.
        DrawPicture(memory, first || key->paletteKey ? PALETTE_ON : PALETTE_OFF, row.toggle);
        char text[ListNode::NODE_NAME_SIZE + 40];
        snprintf(text, sizeof text, "%s (%d / %d)", key->name, first ? 0 : (int)key->key, position);
        TextOutA(memory, row.origin.x, row.origin.y, text, (int)strlen(text));
        FillRect(memory, &row.marker, fillBrushes[key == selected ? 2 : 1]);
        if (key == selected || key == hover) {
            // Row rectangles include their right and bottom edges, while DrawFocusRect excludes
            // them, hence the added pixel.
            RECT box = {row.text.left, row.text.top, row.text.right + 1, row.text.bottom + 1};
            DrawFocusRect(memory, &box);
        }
        previous = position;
        first = false;
    }
    DrawWidgetFrame(memory, all, GetFocus() != hwnd);
    BitBlt(target, 0, 0, clientWidth, clientHeight, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the DC before the DC is deleted, so that it can be selected again at
    // the next paint.
    SelectObject(memory, oldPen);
    if (oldFont != NULL)
        SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
}
