// The coloured text of the owner-drawn lists: tags switch the colour.
#include <gtest/gtest.h>

#include <windows.h>

#include "ui/ColouredText.h"

namespace {

// The colours found in the columns [from, to) of a 32-bit image drawn by
// DrawColouredText: bit 0 red, 1 green, 2 blue, 3 black text pixels.
struct TextImage {
    explicit TextImage(const char* text)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(NULL);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), NULL, 0);
        old = SelectObject(dc, bitmap);
        RECT clip = {0, 0, kWidth, kHeight};
        DrawColouredText(dc, 0, 0, &clip, text);
        GdiFlush();
    }
    ~TextImage()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    int Colours(int from, int to) const
    {
        int found = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = from; x < to && x < kWidth; ++x) {
                DWORD p = bits[y * kWidth + x];
                int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if (r > 200 && g < 60 && b < 60) found |= 1;
                if (g > 200 && r < 60 && b < 60) found |= 2;
                if (b > 200 && r < 60 && g < 60) found |= 4;
                if (r < 60 && g < 60 && b < 60) found |= 8;
            }
        return found;
    }
    static const int kWidth = 400, kHeight = 24;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    DWORD* bits = nullptr;
};

// Tags switch the colour (the second pair is blue); text before the first
// tag is black; a tag without ">" ends the drawing.
TEST(ColouredText, TagsSwitchColours)
{
    struct Case {
        const char* text;
        int colours;   // over the whole line
    } cases[] = {
        {"plain black text", 8},
        {"<COLOR=ff0000>red", 1},
        {"<COLOR=00ff00>blue", 4},
        {"<COLOR=0000ff>green", 2},
        {"black<COLOR=ff0000>red", 9},
        {"<COLOR=ff0000>red<COLOR=000000", 1},
    };
    for (const Case& c : cases) {
        TextImage image(c.text);
        ASSERT_NE(nullptr, image.bits);
        EXPECT_EQ(c.colours, image.Colours(0, TextImage::kWidth)) << c.text;
    }
}

}  // namespace
