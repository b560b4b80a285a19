// One line of text in the colours its tags ask for, in the toolkit's small
// font.
#include "ui/ColouredText.h"

#include <stdio.h>
#include <string.h>

#include "ui/Font.h"
#include "ui/Toolkit.h"

// Draws the text run by run: each tag ends a run, which is drawn and measured so that the next one
// starts where it stopped, and the device context gets its colour and font back at the end.
void DrawColouredText(HDC dc, int x, int y, const RECT* clip, const char* text)
{
    if (!dc || !text)
        return;
    COLORREF previous = SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ previousFont = NULL;
    if (PFont* small = g_Toolkit.fonts[FONT_SMALL])
        previousFont = SelectObject(dc, small->hFont);

    RECT box = clip ? *clip : RECT{x, y, x, y};
    static const char kTag[] = "<COLOR=";
    const int tagLength = (int)sizeof kTag - 1;
    int w = 0;
    const char* rest = text;
    bool ended = false;
    while (const char* tag = strstr(rest, kTag)) {
        int length = (int)(tag - rest);
        ExtTextOutA(dc, x + w, y, ETO_OPAQUE, &box, rest, length, NULL);
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, rest, length, &size);
        w += size.cx;
        // Each run fills the box with background, so the left edge has to move past the text
        // already drawn or the next run would erase it.
        box.left = x + w;
        unsigned red = 0, blue = 0, green = 0;
        // The digits ff8000 mean red 255, blue 128 and green 0; a pair that cannot be read stays
        // 0.
        sscanf(tag + tagLength, "%2x%2x%2x", &red, &blue, &green);
        SetTextColor(dc, RGB(red, green, blue));
        const char* close = strchr(tag + tagLength, '>');
        if (!close) {
            ended = true;
            break;
        }
        rest = close + 1;
    }
    if (!ended)
        ExtTextOutA(dc, x + w, y, ETO_OPAQUE, &box, rest, (int)strlen(rest), NULL);
    SetTextColor(dc, previous);
    if (previousFont)
        SelectObject(dc, previousFont);
}
