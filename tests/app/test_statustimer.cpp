// The status timer's texts and arithmetic: progress, elapsed and remaining
// time (unknown at 2 % or less), the colour-cycling step and its wrap into
// the 252 gradient entries, the image size a resized window gives, and the
// status bar's time after a calculation too short for a refresh between.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string.h>

#include <string>

#include "app/StatusTimer.h"
#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"

TEST(StatusTimer, ProgressTexts)
{
    struct Case {
        double progress;
        int elapsed;
        const char *percent, *elapsed_, *remaining;
    } const cases[] = {
        {0.0, 0, "0% done", "Elapsed: 0:00:00.000", "Remaining: unknown"},
        {0.02, 500, "2% done", "Elapsed: 0:00:00.500", "Remaining: unknown"},
        {0.25, 1000, "25% done", "Elapsed: 0:00:01.000", "Remaining: 0:00:03.000"},
        {0.999, 3723004, "99% done", "Elapsed: 1:02:03.004", "Remaining: 0:00:03.726"},
        {1.0, 61001, "100% done", "Elapsed: 0:01:01.001", "Remaining: 0:00:00.000"},
        {-1.0, 0, "100% done", "Elapsed: 0:00:00.000", "Remaining: 0:00:00.000"},
    };
    for (const Case& c : cases) {
        ProgressTexts texts;
        FormatProgressTexts(c.progress, c.elapsed, &texts);
        EXPECT_STREQ(c.percent, texts.percent) << c.progress;
        EXPECT_STREQ(c.elapsed_, texts.elapsed) << c.progress;
        EXPECT_STREQ(c.remaining, texts.remaining) << c.progress;
    }
}

TEST(StatusTimer, ColourCyclingStepsAndWrapsIntoTheGradient)
{
    EXPECT_DOUBLE_EQ(2.0, ColourCyclingStep(100, 20.0, 1, 1000));
    EXPECT_DOUBLE_EQ(-2.0, ColourCyclingStep(100, 20.0, 0, 1000));
    EXPECT_DOUBLE_EQ(0.0, ColourCyclingStep(1000, 20.0, 1, 1000)) << "a long pause moves nothing";
    EXPECT_DOUBLE_EQ(20.0, ColourCyclingStep(1000, 20.0, 1, 1001)) << "layers allow one second";

    struct Case {
        double offset, step, want;
    } const cases[] = {
        {10, 5, 15}, {250, 5, 3}, {1, -3, 250}, {0, -252, 0}, {251.5, 0.5, 0}, {0, -1e-17, 0}, {100, 1000, 92},
    };
    for (const Case& c : cases) {
        double got = WrapPaletteOffset(c.offset, c.step);
        EXPECT_NEAR(c.want, got, 1e-9) << c.offset << " + " << c.step;
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, 252.0);
    }
}

TEST(StatusTimer, ImageSizeOfAResizedWindow)
{
    struct Case {
        int cw, ch, w, h;
    } const cases[] = {
        {400, 300, 400, 300}, {403, 300, 400, 300}, {401, 9, 400, 10}, {7, 0, 4, 10},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        ImageSizeForClient(c.cw, c.ch, &w, &h);
        EXPECT_EQ(c.w, w) << c.cw << " x " << c.ch;
        EXPECT_EQ(c.h, h) << c.cw << " x " << c.ch;
    }
}

// A calculation that starts and ends between two refreshes leaves the
// progress at 100 %: its own time must show all the same, not the one of
// the calculation before.
TEST(StatusTimer, TheElapsedTimeOfEveryCalculationShows)
{
    StartToolkitOnce();
    PFrameWindow frame("status", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
    ASSERT_NE(nullptr, frame.hwnd);
    g_Toolkit.mainFrame = &frame;
    MainStatusBar = new PStatusBar();
    FractalFolder* saved = CurrentFolder;
    FractalFolder* folder = new FractalFolder("C:\\Test", "Status.par", FOLDER_PARAMETERS, true, false);
    Fractal* fractal = new Fractal(FT_ESCAPETIME, 0);
    folder->AddFractal(fractal, false);
    folder->currentFractal = fractal;
    CurrentFolder = folder;
    FractalTask task;
    task.fractal = fractal;
    fractal->task = &task;
    task.progress = 1.0;
    auto shown = [&](int start, int end) {
        fractal->header->CalcStart = start;
        fractal->header->CalcEnd = end;
        fractal->header->PausedTime = fractal->header->ExtraTime = 0;
        for (int tick = 0; tick < 5; tick++)
            UpdateStatusOnTimer(TIMER_STATUS);
        char text[64] = "";
        SendMessageA(MainStatusBar->hwnd, SB_GETTEXTA, 1, (LPARAM)text);
        return std::string(text);
    };
    EXPECT_EQ("Elapsed: 0:00:01.500", shown(1000, 2500));
    EXPECT_EQ("Elapsed: 0:00:00.040", shown(3000, 3040));
    fractal->task = nullptr;
    CurrentFolder = saved;
    DeleteFolder(folder, false, false);
    delete MainStatusBar;
    MainStatusBar = NULL;
    g_Toolkit.mainFrame = NULL;
}

// A cycling step moves the current fractal's palette: the offset by
// elapsed x speed / 1000 entries and the colour table rotated by as much
// (a changed offset alone would leave the picture's colours as they were).
TEST(StatusTimer, ColourCyclingRotatesTheCurrentPalette)
{
    FractalFolder* saved = CurrentFolder;
    const ColourCycling savedCycling = g_ColourCycling;
    FractalFolder* folder = new FractalFolder("C:\\Test", "Cycling.par", FOLDER_PARAMETERS, true, false);
    Fractal* fractal = new Fractal(FT_ESCAPETIME, 0);
    folder->AddFractal(fractal, false);
    folder->currentFractal = fractal;
    CurrentFolder = folder;
    fractal->palette.offset = 0;
    fractal->palette.Rebuild();
    RGBQUAD before[256];
    memcpy(before, fractal->palette.colorTable, sizeof before);

    g_ColourCycling = {1, 1, 50.0, GetTickCount() - 200};
    UpdateStatusOnTimer(TIMER_COLOUR_CYCLING);
    const double offset = fractal->palette.offset;
    EXPECT_GE(offset, 10.0);
    EXPECT_LT(offset, 20.0);
    int rotation = -1;
    for (int s = 0; s < 252 && rotation < 0; s++) {
        bool same = true;
        for (int i = 0; i < 252 && same; i++)
            same = memcmp(&before[i], &fractal->palette.colorTable[(i + s) % 252], 3) == 0;
        if (same)
            rotation = s;
    }
    EXPECT_GE(rotation, 10);
    EXPECT_LE(rotation, (int)offset + 1);

    g_ColourCycling = savedCycling;
    CurrentFolder = saved;
    DeleteFolder(folder, false, false);
}
