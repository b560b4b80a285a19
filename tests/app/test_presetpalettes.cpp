// Picking a row of the preset palette list: the current fractal takes a
// copy of that palette, remembers the row and records "Palette changed";
// a row past the list's end changes nothing.
#include <gtest/gtest.h>

#include <string.h>

#include "app/PresetPalettes.h"
#include "calc/colour/Palette.h"
#include "tests/app/CurrentFractalFixture.h"
#include "toolwindows/ListRequests.h"

namespace {

class PresetPalettes : public CurrentFractalFixture {
protected:
    void SetUp() override
    {
        CurrentFractalFixture::SetUp();
        BindPresetPalettes();
        for (int i = 0; i < 2; i++) {
            uint8_t rgb[256][3];
            for (int e = 0; e < 256; e++) {
                rgb[e][0] = (uint8_t)(i == 0 ? e : 255 - e);
                rgb[e][1] = 40;
                rgb[e][2] = (uint8_t)(i * 200);
            }
            Palette* palette = new Palette(rgb);
            strcpy(palette->name, i == 0 ? "Rising" : "Falling");
            g_Palettes.Append(palette);
        }
    }
    void TearDown() override
    {
        g_Palettes.DeleteAllNodes();
        CurrentFractalFixture::TearDown();
    }
    std::string LastUndo() const
    {
        ListNode* last = fractal->undoSteps.GetTail();
        return last != nullptr ? last->name : "";
    }
};

TEST_F(PresetPalettes, PickedRowBecomesTheFractalsPalette)
{
    const Palette* falling = static_cast<const Palette*>(g_Palettes.GetAt(1));
    g_ListWindowHooks.applyPresetPalette(1);
    EXPECT_EQ(1, fractal->presetPaletteIndex);
    for (int e : {0, 100, 251}) {
        EXPECT_EQ(falling->colorTable[e].rgbRed, fractal->palette.colorTable[e].rgbRed) << e;
        EXPECT_EQ(falling->colorTable[e].rgbBlue, fractal->palette.colorTable[e].rgbBlue) << e;
    }
    EXPECT_STRNE(falling->name, fractal->palette.name);   // the fractal's palette keeps its name
    EXPECT_EQ("Palette changed", LastUndo());

    const int steps = fractal->undoSteps.Count();
    g_ListWindowHooks.applyPresetPalette(2);
    EXPECT_EQ(1, fractal->presetPaletteIndex);
    EXPECT_EQ(steps, fractal->undoSteps.Count());
}

}  // namespace
