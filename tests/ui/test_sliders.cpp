// Sliders and the progress bar: the thumb mappings of the three number
// slider modes, one commit for each step that changed the value, the
// holder's trackbar routing, and the time-left texts.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/WindowProcs.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/ProgressBar.h"
#include "ui/controls/TextField.h"
#include "ui/controls/TrackBar.h"

namespace {

TEST(SliderMapping, PositionsAndValuesOfTheThreeModes)
{
    EXPECT_DOUBLE_EQ(2.5, AbsoluteSliderValue(250, 0, 10, 0, 0));
    // 1000 x (e^1.5 - 1) / (e^3 - 1) = 182.4 of 1000.
    EXPECT_NEAR(1.824, AbsoluteSliderValue(500, 0, 10, 1, 3), 0.001);
    EXPECT_EQ(750, AbsoluteSliderPosition(7.5, 0, 10, 0, 0));
    EXPECT_DOUBLE_EQ(6, RelativeSliderValue(NS_RELATIVE, 750, 2, 5));
    EXPECT_DOUBLE_EQ(22, MagnitudeSpan(3));
    EXPECT_NEAR(3, RelativeSliderValue(NS_MAGNITUDE, 500, 22, 0), 1e-12) << "the middle maps back";
    EXPECT_NEAR(4.3, RelativeSliderValue(NS_MAGNITUDE, 600, 22, 0), 0.01);
}

class SliderTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        window.reset(new PFrameWindow("sliders", 2200, WT_TOOL, true, false, 0, 0, 400, 200, true, false));
    }
    void TearDown() override
    {
        slider.reset();
        window.reset();
    }
    PNumberSlider* Make(int mode, double minimum, double maximum, double span)
    {
        slider.reset(new PNumberSlider(window.get(), NULL, "Slide", 31, 32, 60, 10, 300, 24, minimum, maximum, span,
                                       -1, 60, NK_REAL, mode, 0, false, 0, 0));
        return slider.get();
    }
    std::string Field()
    {
        char text[TEXT_BUFFER_SIZE];
        slider->edit->GetText(text);
        return text;
    }
    // The program's slider handlers behind the recorder.
    void BindSliders()
    {
        g_UiHandlers.OnSliderStep = &OnSliderStep;
        g_UiHandlers.OnSliderTrack = &OnSliderTrack;
    }
    // The holder's scroll handling of one trackbar notification.
    void Notify(int code, int position = 0)
    {
        RouteTrackbarScroll(MAKEWPARAM(code, position), (LPARAM)slider->TrackBar()->hwnd);
    }
    std::unique_ptr<PFrameWindow> window;
    std::unique_ptr<PNumberSlider> slider;
};

// A relative slider of span 2 at 5: dragged to 750 it shows 6; after the
// release the thumb is back in the middle and the field keeps 6.
TEST_F(SliderTest, ARelativeDragCommitsLiveAndRecentres)
{
    HandlerRecorder recorder;
    BindSliders();
    Make(NS_RELATIVE, 0, 100, 2);
    slider->SetValue(5, true, true);
    EXPECT_EQ(500, slider->TrackBar()->GetPos());
    Notify(TB_THUMBTRACK, 600);
    Notify(TB_THUMBTRACK, 750);
    Notify(TB_THUMBPOSITION, 750);
    EXPECT_EQ("6", Field());
    EXPECT_EQ(5, slider->dragBase) << "the drag started from 5";
    slider->TrackBar()->SetPos(750);
    Notify(TB_ENDTRACK);
    EXPECT_EQ(500, slider->TrackBar()->GetPos());
    EXPECT_EQ(NO_DRAG_BASE, slider->dragBase);
    EXPECT_EQ("6", Field());
    // Two live commits, the unchanged final one, and nothing at the end.
    EXPECT_EQ(2, recorder.Count("entry 31 0 0 0"));
    EXPECT_EQ(1, recorder.Count("entry 31 0 1 1"));
    EXPECT_EQ(3, recorder.Count("entry"));
}

// A relative drag starts from the number the field shows only when its
// whole text spells one; otherwise from the value in use (5). Once "-0,8"
// started the drag from -0 and "2.5x" from 2.5.
TEST_F(SliderTest, ADragStartsFromTheShownTextOnlyWhenItIsANumber)
{
    const struct {
        const char* shown;
        double base;
        const char* after;
    } cases[] = {
        {"-0,8", 5, "6"}, {"2.5x", 5, "6"}, {"1e", 5, "6"}, {" -0.8 ", -0.8, "0.2"}, {"2e0", 2, "3"},
    };
    HandlerRecorder recorder;
    BindSliders();
    for (const auto& c : cases) {
        Make(NS_RELATIVE, -100, 100, 2);
        slider->SetValue(5, true, true);
        SendMessageA(slider->edit->hwnd, WM_SETTEXT, 0, (LPARAM)c.shown);
        Notify(TB_THUMBTRACK, 750);
        EXPECT_DOUBLE_EQ(c.base, slider->dragBase) << c.shown;
        EXPECT_EQ(c.after, Field()) << c.shown;
        Notify(TB_ENDTRACK);
    }
}

// An arrow key moves the bar, the holder steps it and the end of tracking
// follows: one commit, since only the first step changed the value.
TEST_F(SliderTest, AStepCommitsOnlyWhenTheValueChanged)
{
    HandlerRecorder recorder;
    BindSliders();
    Make(NS_ABSOLUTE, 0, 10, 10);
    slider->SetValue(2.5, true, true);
    EXPECT_EQ(250, slider->TrackBar()->GetPos());
    slider->TrackBar()->SetPos(255);  // the bar's own line step
    Notify(TB_LINEDOWN);
    EXPECT_EQ(256, slider->TrackBar()->GetPos());
    EXPECT_EQ("2.56", Field());
    Notify(TB_ENDTRACK);
    EXPECT_EQ(1, recorder.Count("entry 31 0 1 0"));
    EXPECT_EQ(1, recorder.Count("entry"));

    Make(NS_MAGNITUDE, 0.5, 100, 1);
    slider->SetValue(3, true, false);
    EXPECT_DOUBLE_EQ(22, slider->span);
    slider->TrackBar()->SetPos(600);
    Notify(TB_ENDTRACK);
    EXPECT_EQ("4.29976265", Field());
    EXPECT_NEAR(11 * (4.3 - 1), slider->span, 0.05);
    EXPECT_EQ(500, slider->TrackBar()->GetPos());
}

TEST(ProgressText, EstimatesBySize)
{
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {-1, "Unknown"},
        {30, "30 seconds"},
        {59.9, "59 seconds"},
        {61, "1 minute, 1 seconds"},
        {125.5, "2 minutes, 5 seconds"},
        {49 * 60 + 59, "49 minutes, 59 seconds"},
        {61.5 * 60, "61 minutes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, TimeLeftText(c.seconds)) << c.seconds;
}

DWORD g_Clock = 0;

// The clock starts with the bar, SetPercent (0) starts it again, and a
// later, higher estimate never shows above the first one.
TEST(ProgressBar, TheEstimateCountsFromTheStartAndNeverRises)
{
    StartToolkitOnce();
    DWORD (*saved)() = g_ProgressClock.Get();
    g_ProgressClock = [] { return g_Clock; };
    PFrameWindow window("progress", 2200, WT_TOOL, true, false, 0, 0, 400, 200, false, false);
    g_Clock = 1000;
    PProgressBar bar(&window, NULL, "", 5, 10, 10, 300, 60, 0);
    auto shown = [&] {
        char text[100];
        GetWindowTextA(bar.timeText->hwnd, text, sizeof(text));
        return std::string(text);
    };
    g_Clock = 31000;
    bar.SetPercent(50);
    EXPECT_EQ("30 seconds", shown()) << "counted from the construction";
    EXPECT_EQ(500, (int)SendMessageA(bar.hwnd, PBM_GETPOS, 0, 0));
    g_Clock = 100000;
    bar.SetPercent(0);
    EXPECT_EQ("Unknown", shown());
    g_Clock = 130000;
    bar.SetPercent(50);
    EXPECT_EQ("30 seconds", shown());
    g_Clock = 200000;
    bar.SetPercent(60);  // 100 s / 0.6 - 100 s = 66 s, above the first estimate
    EXPECT_EQ("30 seconds", shown());
    g_ProgressClock = saved;
}

}  // namespace
