// The display palette behind a fractal's palette change: the first change
// makes it (the colour cube for a dithered picture), and on an 8-bit screen
// later changes animate its entries between a fractal's gradient and the
// cube. A display palette that is never made leaves an 8-bit screen with
// its 20 system colours.
#include <gtest/gtest.h>
#include "calc/DisplayPalette.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

class DisplayPaletteShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        savedDepth = ScreenDepth;
        ForgetDisplayPalette();
        fractal = new Fractal(FT_PLASMA, 0);
        for (int i = 0; i < 256; i++)
            fractal->palette.colorTable[i] = {(BYTE)(i / 2), (BYTE)(255 - i), (BYTE)i, 0};
    }
    void TearDown() override
    {
        delete fractal;
        ForgetDisplayPalette();
        ScreenDepth = savedDepth;
    }
    static void ForgetDisplayPalette()
    {
        if (DisplayPalette != NULL)
            DeleteObject(DisplayPalette);
        DisplayPalette = NULL;
    }
    // Entries first..last of the display palette hold the table's colours.
    static ::testing::AssertionResult Holds(const RGBQUAD* table, int first, int last)
    {
        if (DisplayPalette == NULL)
            return ::testing::AssertionFailure() << "no display palette";
        PALETTEENTRY entries[256];
        UINT count = GetPaletteEntries(DisplayPalette, 0, 256, entries);
        if ((int)count <= last)
            return ::testing::AssertionFailure() << "only " << count << " entries";
        for (int i = first; i <= last; i++)
            if (entries[i].peRed != table[i].rgbRed || entries[i].peGreen != table[i].rgbGreen ||
                entries[i].peBlue != table[i].rgbBlue)
                return ::testing::AssertionFailure() << "entry " << i << " differs";
        return ::testing::AssertionSuccess();
    }
    // Entry i of the display palette as 0xRRGGBB.
    static int Entry(int i)
    {
        PALETTEENTRY e = {};
        GetPaletteEntries(DisplayPalette, i, 1, &e);
        return e.peRed << 16 | e.peGreen << 8 | e.peBlue;
    }
    // The entries an 8-bit screen's palette animation may change.
    enum { ANIMATED = 232 };

    Fractal* fractal = nullptr;
    int savedDepth = 24;
};

// The first change makes the palette every window selects: the fractal's
// gradient, or the colour cube a dithered picture was reduced to.
TEST_F(DisplayPaletteShown, FirstChangeMakesThePalette)
{
    const struct {
        int screen, fractalDepth;
        bool cube;
    } cases[] = {{24, 8, false}, {24, 24, false}, {8, 8, false}, {8, 24, true}};
    for (const auto& c : cases) {
        ForgetDisplayPalette();
        ScreenDepth = c.screen;
        fractal->header->DisplayDepth = c.fractalDepth;
        fractal->dither = c.fractalDepth == 24 && c.screen == 8;
        fractal->ApplyPalette();
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " fractal " << c.fractalDepth);
        EXPECT_TRUE(Holds(c.cube ? FixedDisplayColors() : fractal->palette.colorTable, 0, 254));
    }
}

// On an 8-bit screen the one palette is changed in place: an 8-bit
// fractal's gradient goes in, a 24-bit (dithered) fractal brings the cube
// back, and the flag that says whose colours it holds follows.
TEST_F(DisplayPaletteShown, EightBitScreenAnimatesTheOnePalette)
{
    ScreenDepth = 8;
    fractal->header->DisplayDepth = 24;
    fractal->dither = 1;
    fractal->ApplyPalette();
    HPALETTE made = DisplayPalette;
    ASSERT_TRUE(Holds(FixedDisplayColors(), 0, 254));
    // The cube itself: blue varies fastest, white at 215, then the greys.
    EXPECT_EQ(0x000033, Entry(1));
    EXPECT_EQ(0xFFFFFF, Entry(215));
    EXPECT_EQ(0xE5E5E5, Entry(220));

    fractal->header->DisplayDepth = 8;
    fractal->dither = 0;
    DisplayShowsFractalColors = 0;
    fractal->ApplyPalette();
    EXPECT_EQ(made, DisplayPalette);
    EXPECT_TRUE(Holds(fractal->palette.colorTable, 0, ANIMATED));
    EXPECT_EQ(1, DisplayShowsFractalColors);

    fractal->header->DisplayDepth = 24;
    fractal->dither = 1;
    fractal->ApplyPalette();
    EXPECT_EQ(made, DisplayPalette);
    EXPECT_TRUE(Holds(FixedDisplayColors(), 0, ANIMATED));
}

}  // namespace
