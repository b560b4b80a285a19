// Frame windows and their procedures: classes and styles by type, roll-up,
// positions kept on the screen, command routing by id, Escape, the guards,
// and the worker threads' messages about fractals and render jobs.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "foundation/MainWindowMessages.h"
#include "calc/task/BareTask.h"
#include "document/FractalTask.h"
#include "document/ImageSnapshot.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/Guard.h"
#include "foundation/List.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/WindowClasses.h"
#include "ui/WindowProcs.h"

namespace {

std::string ClassOf(HWND hwnd)
{
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof(name));
    return name;
}

// A main frame made through the toolkit, as the parent of the others.
class FrameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        main = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true,
                                false);
        g_Toolkit.mainFrame = main;
        ShowWindow(main->hwnd, SW_SHOW);
    }
    void TearDown() override
    {
        g_Toolkit.mainFrame = NULL;
        delete main;
    }
    PFrameWindow* main = nullptr;
};

TEST_F(FrameFixture, EachTypeGetsItsClassAndStyles)
{
    EXPECT_EQ("vuzaz_defwindow", ClassOf(main->hwnd));
    EXPECT_EQ(0x6CF0000u, (DWORD)GetWindowLongA(main->hwnd, GWL_STYLE) & 0x6CF0000u);
    EXPECT_EQ(0, _stricmp("MDICLIENT", ClassOf(main->mdiClient).c_str()));
    EXPECT_EQ(0x52300000u, (DWORD)GetWindowLongA(main->mdiClient, GWL_STYLE) & 0xFFFF0000u);
    EXPECT_EQ((LONG)(LONG_PTR)main, GetWindowLongA(main->mdiClient, GWL_USERDATA));
    EXPECT_EQ((LONG_PTR)MdiClientProc, GetWindowLongA(main->mdiClient, GWL_WNDPROC));

    struct Case {
        int type;
        int id;
        bool thick;
        const char* className;
        DWORD style;
    } cases[] = {
        {WT_TOOL, 680, true, "vuzaz_window", 0x82CC0000},
        {WT_TOOL, 680, false, "vuzaz_window", 0x82C80000},
        {WT_POPUP, 1900, false, "vuzaz_window", 0x82410000},
        {WT_POPUP, WID_DRAG, false, "vuzaz_dragwindow", 0x82010000},
        {WT_MDICHILD, WID_FRACTAL, false, "vuzaz_childwindow", 0x44CF0000},
    };
    for (const Case& c : cases) {
        PFrameWindow window("w", c.id, c.type, c.thick, false, 10, 10, 200, 100, true, false);
        ASSERT_NE(nullptr, window.hwnd) << c.className;
        EXPECT_EQ(c.className, ClassOf(window.hwnd));
        EXPECT_EQ(c.style, (DWORD)GetWindowLongA(window.hwnd, GWL_STYLE) & c.style) << c.className;
        EXPECT_EQ(&window, FrameObjectOf(window.hwnd));
    }
    PFrameWindow none("none", 1, 5, false, false, 0, 0, 10, 10, true, false);
    EXPECT_EQ(nullptr, none.hwnd);
}

// The drag outline shows only a frame: its region is the window less the
// inside inset by the frame's width, from its first size on and again at
// every new size; a window too small for an inside keeps all of itself.
// A filled outline once hid everything under it.
TEST_F(FrameFixture, DragWindowIsAFrameAtEverySize)
{
    PFrameWindow drag(NULL, WID_DRAG, WT_POPUP, false, false, 10, 10, 200, 100, true, false);
    ASSERT_NE(nullptr, drag.hwnd);
    struct Case {
        int width, height;
        bool framed;
    };
    const Case cases[] = {{200, 100, true}, {120, 60, true}, {300, 13, true}, {12, 40, false}, {8, 5, false}};
    const int w = DRAG_FRAME_WIDTH;
    for (const Case& c : cases) {
        if (c.width != 200)
            drag.Resize(c.width, c.height);
        HRGN shown = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(ERROR, GetWindowRgn(drag.hwnd, shown)) << c.width << " x " << c.height;
        HRGN expected = CreateRectRgn(0, 0, c.width, c.height);
        HRGN inside = CreateRectRgn(w, w, c.width - w, c.height - w);
        if (c.framed)
            CombineRgn(expected, expected, inside, RGN_DIFF);
        EXPECT_TRUE(EqualRgn(shown, expected)) << c.width << " x " << c.height;
        EXPECT_EQ(c.framed, !PtInRegion(shown, c.width / 2, c.height / 2)) << c.width << " x " << c.height;
        EXPECT_TRUE(PtInRegion(shown, w - 1, c.height / 2) && PtInRegion(shown, c.width - w, c.height - 1));
        DeleteObject(inside);
        DeleteObject(expected);
        DeleteObject(shown);
    }
}

TEST_F(FrameFixture, RollingUpTwiceRollsUpOnceAndRestoreClearsBothFlags)
{
    PFrameWindow tool("tool", 680, WT_TOOL, true, false, 10, 10, 200, 100, true, true);
    tool.Minimize(true, false);
    PumpPending();
    EXPECT_TRUE(IsIconic(tool.hwnd));
    EXPECT_EQ(200, tool.restoreWidth);
    tool.restoreWidth = -1;  // a second roll-up must not measure again
    tool.Minimize(true, true);
    EXPECT_EQ(-1, tool.restoreWidth);
    EXPECT_TRUE(tool.rolledUpByUser && tool.rolledUpForHiding);
    tool.Restore(false, false);
    PumpPending();
    EXPECT_FALSE(IsIconic(tool.hwnd));
    EXPECT_FALSE(tool.IsRolledUp());
}

TEST_F(FrameFixture, PositionsAreKeptOnTheVirtualScreen)
{
    const int screenWidth = g_Toolkit.virtualScreenWidth;
    struct Case {
        int x, y;
        int expectX, expectY;
    } cases[] = {
        {-600, 40, 0, 40},
        {screenWidth - 5, 10, screenWidth - 20, 10},
        {-400, -60, -400, 0},
        {30, 20, 30, 20},
    };
    for (const Case& c : cases) {
        PFrameWindow tool("tool", 680, WT_TOOL, true, false, 0, 0, 200, 100, true, true);
        SetWindowPos(tool.hwnd, NULL, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        int x = 1, y = 1;
        tool.GetPosition(&x, &y, true);
        EXPECT_EQ(c.expectX, x) << c.x;
        EXPECT_EQ(c.expectY, y) << c.y;
    }
}

TEST_F(FrameFixture, CommandsGoByIdToMenuOrRequestHandlers)
{
    HandlerRecorder recorder;
    PFrameWindow tool("tool", 680, WT_TOOL, true, false, 0, 0, 200, 100, true, false);
    HWND wide = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, tool.hwnd,
                                (HMENU)1234567, GetModuleHandleA(NULL), NULL);
    SendMessageA(tool.hwnd, WM_COMMAND, MAKEWPARAM(1234567 & 0xFFFF, 0), (LPARAM)wide);
    SendMessageA(tool.hwnd, WM_COMMAND, MAKEWPARAM(31999, 0), 0);
    SendMessageA(tool.hwnd, WM_COMMAND, MAKEWPARAM(32000, 0), 0);
    SendMessageA(tool.hwnd, WM_COMMAND, MAKEWPARAM(500, 1), 0);
    SendMessageA(tool.hwnd, WM_COMMAND, MAKEWPARAM(501, 2), 0);
    SendMessageA(main->hwnd, WM_COMMAND, MAKEWPARAM(502, 1), 0);
    SendMessageA(main->hwnd, WM_COMMAND, MAKEWPARAM(29000, 0), 0);
    EXPECT_EQ((std::vector<std::string>{"button 1234567", "menu 31999", "button 32000",
                                        "selected 500", "selected 502",
                                        "menu 29000"}),
              recorder.calls);
}

TEST_F(FrameFixture, EscapeClosesToolWindowsButNotFractalWindows)
{
    HandlerRecorder recorder;
    PFrameWindow tool("tool", 680, WT_TOOL, true, false, 0, 0, 200, 100, true, false);
    SendMessageA(tool.hwnd, WM_CHAR, 27, 0);
    EXPECT_EQ(1, recorder.Count("close"));

    PFrameWindow fractal("fractal", WID_FRACTAL, WT_MDICHILD, false, false, 0, 0, 200, 100, true,
                         false);
    SendMessageA(fractal.hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(fractal.hwnd, WM_CHAR, 27, 0);
    EXPECT_EQ(1, recorder.Count("close"));
    EXPECT_EQ(1, recorder.Count("key 27"));
}

TEST_F(FrameFixture, FrameKeyDownFallsToTheFrameProcedure)
{
    HandlerRecorder recorder;
    recorder.keyUsed = false;
    // An unused key reaches the frame's default procedure without trouble
    // and the application saw it first.
    EXPECT_EQ(0, SendMessageA(main->hwnd, WM_KEYDOWN, 'Q', 0));
    EXPECT_EQ(1, recorder.Count("key 81"));
}

// A tool-window handler that raises an exception through the recorder.
DWORD g_raise = 0;
TEST_F(FrameFixture, GuardsReportOnlyTheProgramsOwnExceptions)
{
    HandlerRecorder recorder;
    g_UiHandlers.ButtonClicked = [](int) { RaiseException(g_raise, 0, 0, NULL); };
    PFrameWindow tool("tool", 680, WT_TOOL, true, false, 0, 0, 200, 100, true, false);
    {
        ScriptedBoxes boxes;
        g_raise = 0x20000001;
        EXPECT_EQ(0, SendMessageA(tool.hwnd, WM_COMMAND, MAKEWPARAM(7, 0), 0));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Exception", boxes.Shown()[0].title);
        EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("wndProc"));
    }
    {
        ScriptedBoxes boxes;
        g_raise = EXCEPTION_ACCESS_VIOLATION;
        DWORD outer = Guarded([&] { wndProc(tool.hwnd, WM_COMMAND, MAKEWPARAM(7, 0), 0); });
        EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, outer);
        EXPECT_EQ(0u, boxes.Count());
    }
}

// Fractals in a folder, and the worker messages about them.
class WorkerMessageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        fractal = new Fractal;
        fractal->folder = &folder;
        folder.fractals.Append(fractal);
    }
    void TearDown() override
    {
        if (fractal != nullptr) {
            folder.fractals.Remove(fractal);
            delete fractal;
        }
        FrameFixture::TearDown();
    }
    LRESULT Post(UINT message, void* pointer)
    {
        return SendMessageA(main->hwnd, message, (WPARAM)pointer, 0);
    }

    FractalFolder folder;
    Fractal* fractal = nullptr;
};

// The fractal's window title is set through the document's listing hook.
struct TitleRecorder {
    static int count;
    TitleRecorder() : saved(g_Listings.setWindowTitle.Get())
    {
        count = 0;
        g_Listings.setWindowTitle = [](PFrameWindow*, const char*) { ++count; };
    }
    ~TitleRecorder() { g_Listings.setWindowTitle = saved; }
    void (*saved)(PFrameWindow*, const char*);
};
int TitleRecorder::count = 0;

TEST_F(WorkerMessageTest, ProgressActsOnlyOnALiveListedFractal)
{
    HandlerRecorder recorder;
    TitleRecorder titles;
    FractalTask task;
    task.window = main;
    fractal->task = &task;
    Post(UM_PROGRESS, fractal);
    EXPECT_EQ(1, titles.count);

    folder.fractals.Remove(fractal);
    Post(UM_PROGRESS, fractal);
    EXPECT_EQ(1, titles.count);

    // A deleted fractal whose memory still carries the magic is not live.
    Fractal* gone = fractal;
    fractal->task = nullptr;
    delete fractal;
    fractal = nullptr;
    EXPECT_FALSE(IsLiveFractal(gone));
    Post(UM_PROGRESS, gone);
    EXPECT_EQ(1, titles.count);
    EXPECT_FALSE(IsLiveFractal(nullptr));
}

// The merge is a recolouring, which drops the task's preview snapshot
// (the task has no thread, so nothing else happens). Each message takes
// one of the layers' notices in flight.
TEST_F(WorkerMessageTest, EverySixthLayerMessageMergesTheLayers)
{
    HandlerRecorder recorder;
    FractalTask task;
    task.layerUpdateCount = 0;
    fractal->task = &task;
    fractal->pendingLayerNotices = 3;
    task.snapshot = new ImageSnapshot(nullptr);
    for (int i = 0; i < 5; ++i)
        Post(UM_LAYER_LINES_DONE, fractal);
    EXPECT_NE(nullptr, task.snapshot) << "five messages merge nothing";
    EXPECT_EQ(0, fractal->pendingLayerNotices) << "never below none";
    Post(UM_LAYER_LINES_DONE, fractal);
    EXPECT_EQ(nullptr, task.snapshot) << "the sixth merges";
    EXPECT_EQ(0, task.layerUpdateCount);
    task.snapshot = new ImageSnapshot(nullptr);
    for (int i = 0; i < 5; ++i)
        Post(UM_LAYER_LINES_DONE, fractal);
    EXPECT_NE(nullptr, task.snapshot);
    // A render job's fractal composes the rows its layers stored itself.
    int job = 0;
    fractal->renderJob = reinterpret_cast<RenderJob*>(&job);   // only its presence is read
    for (int i = 0; i < 6; ++i)
        Post(UM_LAYER_LINES_DONE, fractal);
    EXPECT_NE(nullptr, task.snapshot);
    fractal->renderJob = nullptr;
    delete task.snapshot;
    task.snapshot = nullptr;
    fractal->task = nullptr;
}

// A render job that can start: a small plasma whose calculation gets a
// windowless task and never completes, so its runner waits until the job
// is deleted.
int OpenBare(Fractal* f, int, int, int, int, int, int) { return AttachBareTask(f) ? 0 : 2; }
int CloseBare(Fractal* f, int, int, int)
{
    FreeBareTask(f);
    return 0;
}

struct WaitingJob {
    WaitingJob() : savedOpen(g_OpenTask.Get()), savedClose(g_CloseTask.Get())
    {
        g_OpenTask = OpenBare;
        g_CloseTask = CloseBare;
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        snprintf(g_RenderJobFolder, sizeof g_RenderJobFolder, "%sspx_ui_jobs", temp);
        CreateDirectoryA(g_RenderJobFolder, nullptr);
        g_RenderJobTempFolder[0] = 0;
        job = new RenderJob();
        job->fractal = new Fractal(FT_PLASMA, 0);
        job->fractal->SetName("Waiting");
        job->fractal->header->Width = job->width = 4;
        job->fractal->header->Height = job->height = 3;
        job->fractal->header->DisplayDepth = 24;
        strcpy(job->project, "Waiting.par");
        snprintf(job->destination, sizeof job->destination, "%s", g_RenderJobFolder);
        g_RenderJobs.Append(job);
    }
    ~WaitingJob()
    {
        g_RenderJobs.Remove(job);
        job->DeleteFiles();
        delete job;   // stops the runner and waits for its thread
        g_OpenTask = savedOpen;
        g_CloseTask = savedClose;
    }
    RenderJob* job;
    int (*savedOpen)(Fractal*, int, int, int, int, int, int);
    int (*savedClose)(Fractal*, int, int, int);
};

TEST_F(WorkerMessageTest, RenderJobDoneEndsOnlyAListedFinishedJob)
{
    HandlerRecorder recorder;
    WaitingJob waiting;
    RenderJob running, finished, stale;
    running.runState = RJ_RUNNING;
    finished.runState = stale.runState = RJ_FINISHED;
    recorder.listedJobs = {&running, &finished};

    // Every message starts the next idle job; the first starts the waiting one.
    Post(UM_RENDERJOB_DONE, &running);
    EXPECT_NE(nullptr, waiting.job->runner) << "the next job was not started";
    EXPECT_EQ(RJ_RUNNING, waiting.job->runState);
    EXPECT_EQ(0, recorder.Count("endjob"));
    EXPECT_EQ(1, recorder.Count("repaintjobs"));
    EXPECT_EQ(0, recorder.Count("lastjob"));
    // Nothing is left to start now: each message is after the last job.
    // The finished job's end is taken in and the list shows it.
    Post(UM_RENDERJOB_DONE, &finished);
    EXPECT_EQ(1, recorder.Count("endjob"));
    EXPECT_EQ(1, recorder.Count("refreshjobs"));
    EXPECT_EQ(1, recorder.Count("lastjob"));
    // A job no longer listed (deleted meanwhile) is never touched.
    Post(UM_RENDERJOB_DONE, &stale);
    EXPECT_EQ(1, recorder.Count("endjob"));
    Post(UM_RENDERJOB_DONE, nullptr);
    EXPECT_EQ(3, recorder.Count("lastjob"));
    EXPECT_EQ(4, recorder.Count("repaintjobs"));
}

}  // namespace
