// The colour buttons pressed through HandleButtonRequest: the colour
// cycling switches, and the smooth boxes of the palette editor and the
// alpha channel window with what each shows of its change and records.
#include <string.h>

#include <algorithm>

#include "document/FractalTask.h"
#include "document/colour/ColorModels.h"
#include "ui/controls/BitmapButton.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ColourCycling.h"
#include "toolwindows/FormulaPaletteLayouts.h"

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
        g_PaletteEditorMain.colorPicker = nullptr;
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

// A window of one known colour on the screen, in front of everything.
class ColourPatch {
public:
    ColourPatch(COLORREF colour, int x, int y)
    {
        WNDCLASSA c = {};
        c.lpfnWndProc = DefWindowProcA;
        c.hInstance = GetModuleHandleA(NULL);
        c.hbrBackground = brush = CreateSolidBrush(colour);
        c.lpszClassName = "SpxColourPatch";
        RegisterClassA(&c);
        hwnd = CreateWindowExA(WS_EX_TOPMOST, "SpxColourPatch", "", WS_POPUP | WS_VISIBLE, x, y, 120, 120, NULL, NULL,
                               c.hInstance, NULL);
        UpdateWindow(hwnd);
        MSG m;
        for (int i = 0; i < 50; i++) {
            while (PeekMessageA(&m, NULL, 0, 0, PM_REMOVE))
                DispatchMessageA(&m);
            Sleep(10);
        }
    }
    ~ColourPatch()
    {
        DestroyWindow(hwnd);
        UnregisterClassA("SpxColourPatch", GetModuleHandleA(NULL));
        DeleteObject(brush);
    }
    HWND hwnd;
    HBRUSH brush;
};

// The Color Picker: while it runs every pointer move writes the screen
// colour under the pointer into the selected knots (in the palette's
// model); a right press puts the old colour back, a left press keeps the
// new one, each recording "Palette changed", and the press's release is no
// new click. A lost capture is taken back while it runs.
TEST_F(PaletteButtons, ColorPickerTakesTheScreenColourUnderThePointer)
{
    Fractal* f = Make(FT_ESCAPETIME);
    f->palette.colormodel = CM_HSV;
    f->palette.knotmode = KNOTMODE_ALL;
    PBitmapButton* picker = new PBitmapButton(window, window->hwnd, 2013, 28014, 0, 0, 20, 20, 0, false);
    controls.emplace_back(picker);
    // The button stands in the palette editor's row.
    g_PaletteEditorMain.colorPicker = picker;
    ColourPatch patch(RGB(51, 102, 204), 300, 300);
    const double rgb[3] = {51, 102, 204};
    double wanted[3];
    RgbToModel(CM_HSV, rgb, wanted);
    auto knots = [&] {
        std::vector<double> y;
        for (int c = 0; c < 3; c++)
            y.push_back(f->palette.selectedKnot[c]->y);
        return y;
    };
    const int steps = f->undoSteps.Count();

    for (bool cancel : {true, false}) {
        ASSERT_TRUE(HandleButtonRequest(2013));
        ASSERT_EQ(1, picker->pickState);
        ASSERT_EQ(picker->hwnd, GetCapture());
        const std::vector<double> before = knots();
        SetCursorPos(360, 360);
        SendMessageA(picker->hwnd, WM_MOUSEMOVE, 0, 0);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(wanted[c], knots()[c], 0.01) << c;
        const RGBQUAD shown = f->palette.colorTable[(int)f->palette.selectedKnot[0]->x];
        EXPECT_NEAR(51, shown.rgbRed, 1);
        EXPECT_NEAR(102, shown.rgbGreen, 1);
        EXPECT_NEAR(204, shown.rgbBlue, 1);
        ReleaseCapture();
        EXPECT_EQ(picker->hwnd, GetCapture()) << "the capture is taken back";

        SendMessageA(picker->hwnd, cancel ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, 0);
        SendMessageA(picker->hwnd, cancel ? WM_RBUTTONUP : WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(0, picker->pickState) << "a release after the end is no new click";
        EXPECT_NE(picker->hwnd, GetCapture());
        if (cancel)
            EXPECT_EQ(before, knots());
        else
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(wanted[c], knots()[c], 0.01) << c;
        EXPECT_EQ("Palette changed", LastUndo(f));
    }
    EXPECT_EQ(steps + 2, f->undoSteps.Count());
}

}  // namespace
