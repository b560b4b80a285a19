// The status timer's texts and arithmetic: progress, elapsed and remaining
// time (unknown at 2 % or less), the colour-cycling step and its wrap into
// the 252 gradient entries, the image size a resized window gives, and the
// status bar's time after a calculation too short for a refresh between;
// a quaternion's probe cross-hair that follows Control without a mouse
// move, the selected render job's times kept going, and a zoom deeper than
// the calculation's numbers resolve told in the status bar and, once, in
// the message window.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string.h>

#include <string>
#include <utility>

#include "app/Application.h"
#include "app/FractalMouse.h"
#include "app/FractalWindows.h"
#include "app/StatusTimer.h"
#include "calc/escapetime/PrecisionLimit.h"
#include "calc/task/TaskHooks.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/List.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Messages.h"
#include "foundation/bignum/BigNumber.h"
#include "foundation/Thread.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/RenderJobWindows.h"
#include "ui/FrameWindow.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"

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
        // An attractor counts its points a little past its goal at the end:
        // done, nothing left (no "0:00:00.-17").
        {1.0034, 5000, "100% done", "Elapsed: 0:00:05.000", "Remaining: 0:00:00.000"},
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
        {400, 300, 400, 300}, {1245, 1114, 1245, 1114}, {303, 344, 303, 344}, {401, 9, 401, 10}, {0, 0, 1, 10},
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

// The status bar and the title of the window it follows show one reading
// of one fractal's progress: a calculation moves on without a report (the
// timer alone sees it), a layer's window in front shows the layer's own
// progress also while the keys go to a tool window, and a layer's report
// retitles its own window and the window of the fractal that composes it.
TEST(StatusTimer, TheTitleAndTheStatusBarShowOnePercentage)
{
    StartToolkitOnce();
    PFrameWindow frame("status", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
    ASSERT_NE(nullptr, frame.mdiClient);
    ShowWindow(frame.hwnd, SW_SHOWNOACTIVATE);
    g_Toolkit.mainFrame = &frame;
    PApplication app{GetModuleHandleA(nullptr)};
    PApplication* savedApp = g_App;
    g_App = &app;
    const TaskHooks savedHooks = g_TaskHooks;
    const ListingHooks savedListings = g_Listings;
    const UiHandlers savedHandlers = g_UiHandlers;
    BindFractalWindows();
    g_UiHandlers.CloseWindowById = [](PFrameWindow*, bool) {};
    g_UiHandlers.ShowStatusProgress = &ShowStatusProgress;
    MainStatusBar = new PStatusBar();
    FractalFolder* saved = CurrentFolder;
    FractalFolder* folder = new FractalFolder("C:\\Test", "Titles.par", FOLDER_PARAMETERS, true, false);
    CurrentFolder = folder;
    // The composing fractal is listed; its layer is not, as a layer is not.
    Fractal* composer = new Fractal(FT_ESCAPETIME, 0);
    composer->SetName("Startup");
    folder->AddFractal(composer, false);
    Fractal* layer = new Fractal(FT_ATTRACTOR, 0);
    layer->SetName("Attractor");
    layer->baseFractal = composer;
    FractalTask composerTask, layerTask;
    for (auto [fractal, task] : {std::pair{composer, &composerTask}, std::pair{layer, &layerTask}}) {
        task->fractal = fractal;
        fractal->task = task;
        g_TaskHooks.createWindow(task, 0, 0, 1);
        ASSERT_NE(nullptr, task->window);
    }
    auto title = [](Fractal* f) {
        char text[200] = "";
        GetWindowTextA(f->task->window->hwnd, text, sizeof text);
        return std::string(text);
    };
    auto percent = [] {
        char text[64] = "";
        SendMessageA(MainStatusBar->hwnd, SB_GETTEXTA, 3, (LPARAM)text);
        return std::string(text);
    };
    auto tick = [] {
        for (int i = 0; i < 5; i++)
            UpdateStatusOnTimer(TIMER_STATUS);
    };

    folder->currentFractal = composer;
    SendMessageA(frame.mdiClient, WM_MDIACTIVATE, (WPARAM)composer->task->window->hwnd, 0);
    composerTask.progress = 0.22;
    tick();
    EXPECT_EQ("22% done", percent());
    EXPECT_EQ("Startup (22%)", title(composer)) << "the timer's reading shows in the title too";

    // The layer's window in front, the focus in a field beside the two
    // windows (as in a docked tool window).
    folder->currentFractal = layer;
    SendMessageA(frame.mdiClient, WM_MDIACTIVATE, (WPARAM)layer->task->window->hwnd, 0);
    HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, frame.hwnd, NULL,
                                 GetModuleHandleA(NULL), NULL);
    SetFocus(field);
    ASSERT_EQ(field, GetFocus());
    layerTask.progress = 0.08;
    tick();
    EXPECT_EQ("8% done", percent());
    EXPECT_EQ("Attractor (8%)", title(layer));

    // A layer's report: its window and the composer's show it at once.
    layerTask.progress = 0.5;
    composerTask.progress = 0.4;
    HandleWorkerMessage(UM_PROGRESS, reinterpret_cast<WPARAM>(layer), 0);
    EXPECT_EQ("Attractor (50%)", title(layer));
    EXPECT_EQ("Startup (40%)", title(composer));
    EXPECT_EQ("50% done", percent());

    // The composer's window in front again: its reading in both.
    SendMessageA(frame.mdiClient, WM_MDIACTIVATE, (WPARAM)composer->task->window->hwnd, 0);
    composerTask.progress = 0.625;
    tick();
    EXPECT_EQ("62% done", percent()) << "the layer is current, its composer's window in front";
    EXPECT_EQ("Startup (62%)", title(composer));

    DestroyWindow(field);
    for (Fractal* f : {layer, composer}) {
        g_TaskHooks.deleteWindow(f->task);
        f->task = nullptr;
    }
    layer->baseFractal = nullptr;
    delete layer;
    CurrentFolder = saved;
    DeleteFolder(folder, false, false);
    delete MainStatusBar;
    MainStatusBar = NULL;
    g_UiHandlers = savedHandlers;
    g_Listings = savedListings;
    g_TaskHooks = savedHooks;
    g_App = savedApp;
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

namespace {

void HoldControl(bool held)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

}  // namespace

// Pressing or releasing Control with the mouse still over a quaternion's
// window shows or takes away the probe cross-hair (marker 3) at the next
// tick: the mouse handling alone left it standing after Control was let go.
TEST(StatusTimer, TheQuaternionProbeFollowsControlWithoutAMouseMove)
{
    StartToolkitOnce();
    FractalFolder* saved = CurrentFolder;
    FractalFolder* folder = new FractalFolder("C:\\Test", "Probe.par", FOLDER_PARAMETERS, true, false);
    CurrentFolder = folder;
    PFrameWindow window;
    window.windowId = WID_FRACTAL;
    window.hwnd = CreateWindowExA(0, "STATIC", "quaternion", WS_POPUP | WS_VISIBLE, 100, 100, 120, 80, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(window.hwnd != NULL);
    ASSERT_TRUE(SetCursorPos(130, 140));
    POINT at;
    ASSERT_TRUE(GetCursorPos(&at));
    ASSERT_EQ(130, at.x);
    ASSERT_EQ(140, at.y);

    struct Case {
        const char* what;
        int type;
        bool control;
        int markerBefore;   // x and y of marker 3 before the tick
        int markerAfter;    // x of marker 3 after it (y 40 when set)
    } const cases[] = {
        {"Control pressed", FT_QUATERNION, true, NOT_SET, 30},
        {"held, the cross-hair elsewhere", FT_QUATERNION, true, 5, 30},
        {"released", FT_QUATERNION, false, 5, NOT_SET},
        {"up, none shown", FT_QUATERNION, false, NOT_SET, NOT_SET},
        {"no quaternion", FT_ESCAPETIME, true, NOT_SET, NOT_SET},
    };
    for (const Case& c : cases) {
        Fractal* fractal = new Fractal(c.type, 0);
        folder->AddFractal(fractal, false);
        folder->currentFractal = fractal;
        FractalTask task;
        task.fractal = fractal;
        task.window = &window;
        fractal->task = &task;
        task.markerX[3] = task.markerY[3] = c.markerBefore;
        HoldControl(c.control);
        UpdateStatusOnTimer(TIMER_STATUS);
        EXPECT_EQ(c.markerAfter, task.markerX[3]) << c.what;
        EXPECT_EQ(c.markerAfter == NOT_SET ? NOT_SET : 40, task.markerY[3]) << c.what;
        fractal->task = nullptr;
        task.window = nullptr;
    }
    HoldControl(false);
    DestroyWindow(window.hwnd);
    CurrentFolder = saved;
    DeleteFolder(folder, false, false);
}

// The timer keeps the selected render job's times going, from the job's
// own clock; its other texts are shown anew by the window when they
// change, not by every tick.
static DWORD g_JobNow;
TEST(StatusTimer, KeepsTheRenderJobsTimesGoing)
{
    StartToolWindowEnvironment();
    DWORD (*savedClock)() = g_TickCount.Get();
    g_TickCount = [] { return g_JobNow; };
    RenderJob job;
    job.fractal = new Fractal(FT_ESCAPETIME, 0);
    job.fractal->SetName("Spiral");
    job.width = 1024;
    job.height = 768;
    FractalTask task;
    task.fractal = job.fractal;
    task.progress = 0.5;
    job.fractal->task = &task;
    job.clock.Run(1000);
    g_JobNow = 2500;
    g_RenderJobsLock.Lock();
    g_RenderJobs.Append(&job);
    g_RenderJobsLock.Unlock();
    ASSERT_NE(0, OpenToolWindow(WID_RENDERJOBS));
    RefreshRenderJobsWindow(nullptr);
    auto text = [](PControl* control) {
        char buffer[64] = "";
        GetWindowTextA(control->hwnd, buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_EQ("0:00:01.500", text(g_RenderJobsMain.elapsed));
    EXPECT_EQ("0:00:01.500", text(g_RenderJobsMain.remaining));

    job.width = 2048;
    g_JobNow = 4000;
    for (int tick = 0; tick < 11; tick++)
        UpdateStatusOnTimer(TIMER_STATUS);
    EXPECT_EQ("0:00:03.000", text(g_RenderJobsMain.elapsed));
    EXPECT_EQ("0:00:03.000", text(g_RenderJobsMain.remaining));
    EXPECT_EQ("1024 x 768", text(g_RenderJobsMain.size));

    CloseToolWindow(WID_RENDERJOBS, true);
    g_RenderJobsLock.Lock();
    g_RenderJobs.Remove(&job);
    g_RenderJobsLock.Unlock();
    job.fractal->task = nullptr;
    delete job.fractal;
    job.fractal = nullptr;
    g_TickCount = savedClock;
    EndToolWindowEnvironment();
}

namespace {

// A 64 x 48 view of the given width about a point on the real axis, its
// pixels square.
void PlaceView(Fractal* fractal, const char* centre, const char* width)
{
    fractal->header->Width = 64;
    fractal->header->Height = 48;
    const BigNumber c(centre), w(width), half("0.5"), tall("0.375");
    ViewParameters* view = fractal->typeParameters;
    view->TopLeftR = c - w * half;
    view->BottomRightR = c + w * half;
    view->TopLeftI = w * tall;
    view->BottomRightI = BigNumber(0) - w * tall;
}

int MessagesSaying(const char* part)
{
    int count = 0;
    for (ListNode* n = g_Messages.GetHead(); n != nullptr; n = n->next)
        count += strstr(static_cast<MessageNode*>(n)->text, part) != nullptr;
    return count;
}

}  // namespace

// The pixels are 80-bit numbers: a pixel step under 2^-63 of the centre's
// size, or under the smallest normal double, is past what they resolve,
// however many digits the view keeps.
TEST(StatusTimer, TheLimitOfTheCalculationsPrecision)
{
    const struct {
        const char *centre, *width;
        bool beyond;
        const char* what;
    } kCases[] = {
        {"-0.75", "3", false, "the whole set"},
        {"-0.75", "1e-17", false, "a step of 1.6e-19 about 0.75 still resolves"},
        {"-0.75", "1e-18", true, "blocky: a step of 1.6e-20 is under two units in the last place"},
        {"-0.75", "1e-30", true, "flat"},
        {"0", "1e-300", false, "about the origin the step only has to stay a normal double"},
        {"0", "1e-307", true, "a step under the smallest normal double"},
        {"1e-200", "1e-210", false, "small centre, sharp"},
        {"1e-200", "1e-220", true, "small centre, past it"},
    };
    Fractal fractal(FT_ESCAPETIME, 0);
    for (const auto& c : kCases) {
        PlaceView(&fractal, c.centre, c.width);
        EXPECT_EQ(c.beyond, ViewBeyondPrecision(&fractal)) << c.what;
    }
    Fractal plasma(FT_PLASMA, 0);
    PlaceView(&plasma, "-0.75", "1e-30");
    EXPECT_FALSE(ViewBeyondPrecision(&plasma)) << "a type that does not compute its pixels from the view";
}

// The program's status timer: past the limit the hint part says so and the
// message window gets the text once; zoomed out again, the hint goes.
TEST(StatusTimer, ADeepZoomSaysWhereThePrecisionEnds)
{
    StartToolkitOnce();
    PFrameWindow frame("status", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
    ASSERT_NE(nullptr, frame.hwnd);
    g_Toolkit.mainFrame = &frame;
    MainStatusBar = new PStatusBar();
    MainStatusBar->SetHint("");
    DeleteAllMessages();
    FractalFolder* saved = CurrentFolder;
    FractalFolder* folder = new FractalFolder("C:\\Test", "Deep.par", FOLDER_PARAMETERS, true, false);
    Fractal* fractal = new Fractal(FT_ESCAPETIME, 0);
    fractal->SetName("Deep");
    folder->AddFractal(fractal, false);
    folder->currentFractal = fractal;
    CurrentFolder = folder;
    auto hint = [&] {
        for (int tick = 0; tick < 5; tick++) {
            UpdateStatusOnTimer(TIMER_STATUS);
            MSG message;
            while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
        }
        char text[256] = "";
        SendMessageA(MainStatusBar->hwnd, SB_GETTEXTA, 0, (LPARAM)text);
        return std::string(text);
    };
    PlaceView(fractal, "-0.75", "3");
    EXPECT_EQ("", hint());
    EXPECT_EQ(0, MessagesSaying("Deep"));

    PlaceView(fractal, "-0.75", "1e-30");
    EXPECT_EQ(kPrecisionLimitStatus, hint());
    EXPECT_EQ(1, MessagesSaying("\"Deep\" is zoomed in further than the calculation can follow"));
    EXPECT_EQ(kPrecisionLimitStatus, hint());
    EXPECT_EQ(1, MessagesSaying("Deep")) << "once per fractal";

    PlaceView(fractal, "-0.75", "3");
    EXPECT_EQ("", hint());
    DeleteAllMessages();
    CurrentFolder = saved;
    DeleteFolder(folder, false, false);
    delete MainStatusBar;
    MainStatusBar = NULL;
    g_Toolkit.mainFrame = NULL;
}
