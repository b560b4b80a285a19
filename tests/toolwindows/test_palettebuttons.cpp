// The colour buttons pressed through HandleButtonRequest: the colour
// cycling switches, and the smooth boxes of the palette editor and the
// alpha channel window with what each shows of its change and records.
#include <string.h>

#include <algorithm>

#include "calc/FractalTask.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ColourCycling.h"

namespace {

bool Has(const std::vector<int>& commands, int command)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

class PaletteButtons : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        savedCycling = g_ColourCycling;
    }
    void TearDown() override
    {
        g_ColourCycling = savedCycling;
        EditingFixture::TearDown();
    }
    ColourCycling savedCycling = {};
};

// Without the window's check boxes (a scripted click) each click toggles
// its switch; a start counts the first step from now, a stop keeps the
// tick.
TEST_F(PaletteButtons, ColourCyclingSwitchesToggle)
{
    g_ColourCycling = {0, 1, 10.0, 5};
    const DWORD before = GetTickCount();
    EXPECT_TRUE(HandleButtonRequest(665));
    EXPECT_EQ(1, g_ColourCycling.running);
    EXPECT_LT(g_ColourCycling.lastTick - before, 10000u);
    const DWORD started = g_ColourCycling.lastTick;
    EXPECT_TRUE(HandleButtonRequest(665));
    EXPECT_EQ(0, g_ColourCycling.running);
    EXPECT_EQ(started, g_ColourCycling.lastTick);
    EXPECT_TRUE(HandleButtonRequest(666));
    EXPECT_EQ(0, g_ColourCycling.up);
    EXPECT_TRUE(HandleButtonRequest(666));
    EXPECT_EQ(1, g_ColourCycling.up);
    EXPECT_EQ(10.0, g_ColourCycling.speed);
}

// The palette's smooth box: straight lines become the cubic curves the
// files store as 3, the picture takes the new colours by a recolour, and
// the step is "Palette changed"; a second click goes back.
TEST_F(PaletteButtons, PaletteSmoothRecoloursAndRecords)
{
    Fractal* f = Make(FT_ESCAPETIME);
    f->palette.smooth = 0;
    f->ApplyPalette();
    TakeRecordedCommands(f);
    RGBQUAD straight[256];
    memcpy(straight, f->palette.colorTable, sizeof straight);

    EXPECT_TRUE(HandleButtonRequest(2016));
    EXPECT_EQ(3, f->palette.smooth);
    EXPECT_NE(0, memcmp(straight, f->palette.colorTable, 252 * sizeof(RGBQUAD)));
    EXPECT_EQ(0, memcmp(f->palette.colorTable, f->task->dib.colors, 252 * sizeof(RGBQUAD)));
    EXPECT_TRUE(Has(TakeRecordedCommands(f), FTC_RECOLOUR));
    EXPECT_EQ("Palette changed", LastUndo(f));

    EXPECT_TRUE(HandleButtonRequest(2016));
    EXPECT_EQ(0, f->palette.smooth);
    EXPECT_EQ(0, memcmp(straight, f->palette.colorTable, 252 * sizeof(RGBQUAD)));
}

// The alpha channel's smooth box: an escape-time fractal is resampled and
// recalculated with "Alpha Channel changed"; other types have no alpha
// channel to shape and record nothing.
TEST_F(PaletteButtons, AlphaSmoothOnlyForEscapeTime)
{
    Fractal* f = Make(FT_ESCAPETIME);
    f->alphaChannel.smooth = 0;
    EXPECT_TRUE(HandleButtonRequest(2036));
    EXPECT_EQ(3, f->alphaChannel.smooth);
    EXPECT_TRUE(Has(TakeRecordedCommands(f), FTC_RECALCULATE));
    EXPECT_EQ("Alpha Channel changed", LastUndo(f));

    Fractal* plasma = Make(FT_PLASMA);
    const int steps = plasma->undoSteps.Count();
    EXPECT_TRUE(HandleButtonRequest(2036));
    EXPECT_EQ(0, plasma->alphaChannel.smooth);
    EXPECT_EQ(steps, plasma->undoSteps.Count());
    EXPECT_TRUE(TakeRecordedCommands(plasma).empty());
}

}  // namespace
