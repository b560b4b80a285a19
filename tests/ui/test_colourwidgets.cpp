// The colour widgets: the chooser's layout (minimum size, a narrow window
// centres the wheel), its wheel picture, the rim that holds the wheel
// marker, the lightness marker kept inside its bar, the arrow keys that
// never walk past the old marker, the reports (live only for ordinary
// targets); the swatch's clicks and hatch; and the colour unpacking.
#include <gtest/gtest.h>
#include <windows.h>

#include <math.h>

#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/controls/Label.h"
#include "ui/widgets/ColorChooser.h"
#include "ui/widgets/ColorSelector.h"

namespace {

std::vector<int> g_reports;  // the commit flag of each report
std::vector<int> g_clicks;

class ColourWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        saved = g_UiHandlers;
        g_reports.clear();
        g_clicks.clear();
        g_UiHandlers.ColorChosen = [](void*, PControl*, int, const double*, int commit) {
            g_reports.push_back(commit);
        };
        g_UiHandlers.ButtonClicked = [](int id) { g_clicks.push_back(id); };
        window = new PFrameWindow("colours", 4243, WT_TOOL, false, false, 0, 0, 400, 300, false, false);
    }
    void TearDown() override
    {
        delete chooser;
        delete window;
        g_UiHandlers = saved;
    }
    PColorChooser* Chooser(int w, int h, bool opacity, int targetId = 1601)
    {
        chooser = new PColorChooser(window, window->hwnd, 1601, 0, 0, w, h, opacity);
        static int target;
        chooser->target = &target;
        chooser->targetId = targetId;
        return chooser;
    }
    void Mouse(UINT message, int x, int y, WPARAM keys = MK_LBUTTON)
    {
        SendMessageA(chooser->hwnd, message, message == WM_LBUTTONUP ? 0 : keys, MAKELPARAM(x, y));
    }
    void Key(WPARAM key)
    {
        SendMessageA(chooser->hwnd, WM_KEYDOWN, key, 1);
    }
    double Distance(double x, double y) const { return hypot(x - chooser->centreX, y - chooser->centreY); }

    UiHandlers saved;
    PFrameWindow* window = nullptr;
    PColorChooser* chooser = nullptr;
};

TEST_F(ColourWidgetTest, LayoutByWindowSize)
{
    const struct {
        int w, h;
        bool withOpacity;
        int x, y, size, light, opacity;
    } kCases[] = {
        {300, 200, true, 31, 3, 192, 233, 263},  // room to spare: centred across
        {300, 200, false, 42, 3, 192, 244, 274},
        {150, 200, true, 3, 50, 96, 109, 139},  // narrow: the wheel follows the width, centred down
        // Raised to 100 x 80 first, but centred down the window as it is.
        {50, 40, false, 3, -16, 68, 81, 111},
        {60, 50, false, 3, -11, 68, 81, 111},
    };
    for (const auto& c : kCases) {
        PColorChooser* ch = Chooser(c.w, c.h, c.withOpacity);
        EXPECT_EQ(c.x, ch->wheelLeft) << c.w << "x" << c.h;
        EXPECT_EQ(c.y, ch->wheelTop) << c.w << "x" << c.h;
        EXPECT_EQ(c.size, ch->size) << c.w << "x" << c.h;
        EXPECT_EQ(c.light, ch->lightLeft) << c.w << "x" << c.h;
        EXPECT_EQ(c.opacity, ch->opacityLeft) << c.w << "x" << c.h;
        EXPECT_EQ(ch->size / 2 - 2, ch->radius);
        EXPECT_EQ(c.withOpacity ? 44 : 22, ch->GetExtraHeight());
        delete chooser;
        chooser = nullptr;
    }
}

// Red lies right of the centre and the hue grows counter-clockwise on the
// screen (green up left, blue down left); the centre is mid grey; outside
// the circle the button face shows.
TEST_F(ColourWidgetTest, TheWheelPicture)
{
    PColorChooser* ch = Chooser(300, 200, false);
    const int half = ch->size / 2, r = ch->radius - 1;
    auto at = [&](double degrees) {
        // Buffer rows run bottom-up: up on the screen is a larger row.
        const int column = half + (int)lround(r * cos(degrees * M_PI / 180));
        const int row = half + (int)lround(r * sin(degrees * M_PI / 180));
        const unsigned char* p = &ch->baseWheel[3 * (row * ch->size + column)];
        return RGB(p[2], p[1], p[0]);
    };
    EXPECT_GT(GetRValue(at(0)), 240);
    EXPECT_LT(GetBValue(at(0)), 20);
    EXPECT_GT(GetGValue(at(120)), 240);
    EXPECT_LT(GetRValue(at(120)), 20);
    EXPECT_GT(GetBValue(at(240)), 240);
    EXPECT_LT(GetGValue(at(240)), 20);
    const unsigned char* centre = &ch->baseWheel[3 * (half * ch->size + half)];
    EXPECT_EQ(128, centre[0]) << "grey 127.5 goes to the even 128";
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(GetRValue(face), ch->baseWheel[2]) << "a corner lies outside the circle";
}

// A drag of the wheel marker far outside keeps it on the rim at the
// pointer's angle with full saturation; a drag in the lightness bar never
// takes its marker to the bar's first or last row. Live reports carry
// commit 0, the release commit 1.
TEST_F(ColourWidgetTest, MarkersStayOnTheWheelAndInsideTheBar)
{
    PColorChooser* ch = Chooser(300, 200, true);
    Mouse(WM_LBUTTONDOWN, ch->centreX, ch->centreY);
    EXPECT_EQ(0, ch->hsl[1]) << "the centre has no saturation";
    Mouse(WM_MOUSEMOVE, ch->centreX, ch->centreY - 500);
    Mouse(WM_LBUTTONUP, ch->centreX, ch->centreY - 500);
    EXPECT_NEAR(ch->radius, Distance(ch->wheelMarkerX, ch->wheelMarkerY), 1.0);
    EXPECT_NEAR(ch->centreX, ch->wheelMarkerX, 1e-9);
    EXPECT_EQ(255, ch->hsl[1]);
    EXPECT_NEAR(90, ch->hsl[0], 1e-9);
    EXPECT_EQ((std::vector<int>{0, 0, 1}), g_reports);

    Mouse(WM_LBUTTONDOWN, ch->lightLeft + 10, ch->lightTop + 20);
    Mouse(WM_MOUSEMOVE, ch->lightLeft + 10, ch->lightTop - 300);
    EXPECT_EQ(ch->lightTop + 1, ch->lightMarkerY);
    EXPECT_EQ(255, ch->hsl[2]);
    Mouse(WM_MOUSEMOVE, ch->lightLeft + 10, ch->lightTop + 900);
    EXPECT_EQ(ch->lightTop + ch->size - 2, ch->lightMarkerY);
    EXPECT_EQ(0, ch->hsl[2]);
    Mouse(WM_LBUTTONUP, ch->lightLeft + 10, ch->lightTop + 900);
    EXPECT_EQ(CHOOSER_LIGHTNESS, ch->focusPart);
}

// Formula-parameter colours are reported only when a change ends (and on
// the press that moves the colour).
TEST_F(ColourWidgetTest, FormulaColoursReportOnlyTheEnd)
{
    PColorChooser* ch = Chooser(300, 200, false, CHOOSER_FIRST_FORMULA_ID + 5);
    Mouse(WM_LBUTTONDOWN, ch->centreX + 10, ch->centreY);
    Mouse(WM_MOUSEMOVE, ch->centreX + 20, ch->centreY);
    Mouse(WM_MOUSEMOVE, ch->centreX + 30, ch->centreY);
    Mouse(WM_LBUTTONUP, ch->centreX + 30, ch->centreY);
    EXPECT_EQ((std::vector<int>{0, 1}), g_reports);
}

// Arrow keys move the wheel marker a pixel; off the circle it walks back
// towards the old marker and never past it. A marker that starts outside
// (a colour moved by the value fields) ends on the rim, not in an endless
// walk. Keys in the lightness bar step the lightness.
TEST_F(ColourWidgetTest, KeysMoveTheMarkersWithinTheWheel)
{
    PColorChooser* ch = Chooser(300, 200, false);
    Mouse(WM_LBUTTONDOWN, ch->centreX + 10, ch->centreY);
    Mouse(WM_LBUTTONUP, ch->centreX + 10, ch->centreY);
    g_reports.clear();
    Key(VK_RIGHT);
    Key(VK_UP);
    EXPECT_NEAR(ch->centreX + 11, ch->wheelMarkerX, 1e-6);
    EXPECT_NEAR(ch->centreY - 1, ch->wheelMarkerY, 1e-6);
    EXPECT_EQ((std::vector<int>{1, 1}), g_reports) << "every key commits";

    Mouse(WM_LBUTTONDOWN, ch->centreX + ch->radius, ch->centreY);
    Mouse(WM_LBUTTONUP, ch->centreX + ch->radius, ch->centreY);
    Key(VK_RIGHT);
    EXPECT_LE(Distance(ch->wheelMarkerX, ch->wheelMarkerY), ch->radius + 1e-9);

    ch->wheelMarkerX = ch->centreX + 3 * ch->radius;  // outside, as no drag leaves it
    ch->wheelMarkerY = ch->centreY;
    Key(VK_LEFT);
    EXPECT_NEAR(ch->radius, Distance(ch->wheelMarkerX, ch->wheelMarkerY), 1.0);

    ch->focusPart = CHOOSER_LIGHTNESS;
    ch->hsl[2] = 250;
    Key(VK_PRIOR);
    EXPECT_EQ(255, ch->hsl[2]);
    Key(VK_NEXT);
    Key(VK_DOWN);
    EXPECT_EQ(238, ch->hsl[2]);
    ch->focusPart = CHOOSER_OPACITY;
    g_reports.clear();
    Key(VK_UP);
    EXPECT_TRUE(g_reports.empty()) << "keys do nothing in the opacity bar";
}

TEST_F(ColourWidgetTest, TheSwatchReportsClicksAndShowsWhenDisabled)
{
    PColorSelector selector(window, window->hwnd, "Colour", 777, 100, 10, 40, 30, COLOR_SELECTOR_LABEL);
    SendMessageA(selector.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(selector.hwnd, WM_CHAR, VK_RETURN, 1);
    SendMessageA(selector.hwnd, WM_CHAR, VK_SPACE, 1);
    SendMessageA(selector.hwnd, WM_CHAR, 'x', 1);
    EXPECT_EQ((std::vector<int>{777, 777, 777}), g_clicks);
    ASSERT_NE(nullptr, selector.label);
    EXPECT_STREQ("Colour", selector.label->text);

    selector.SetColor(1.0, 0.5, 0.0);
    EXPECT_EQ(127, selector.green) << "components are truncated";
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    selector.Enable(0);
    selector.Paint(dc);
    EXPECT_EQ(RGB(187, 222, 255), GetPixel(dc, 3 + 16, 3 + 10) & 0xFFFFFF) << "the hatch";
    EXPECT_EQ(RGB(255, 127, 0), GetPixel(dc, 3 + 17, 3 + 10) & 0xFFFFFF) << "the swatch between";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(ColourUnpacking, BytesAndTheBgrArray)
{
    int r, g, b, bgr[3];
    ColorRefToRgb(RGB(10, 20, 30), &r, &g, &b);
    EXPECT_EQ(10, r);
    EXPECT_EQ(20, g);
    EXPECT_EQ(30, b);
    ColorRefToBgrArray(RGB(10, 20, 30), bgr);
    EXPECT_EQ(30, bgr[0]);
    EXPECT_EQ(20, bgr[1]);
    EXPECT_EQ(10, bgr[2]);
}

}  // namespace
