// Closing the main frame: the exit question comes only for unsaved work
// outside the render-job folder, only with the confirmation option on, and
// No keeps the program running (no quit message is posted). One answer
// serves every close asked for while the question is open, and after the
// quit no close asks again. At the end the formula files still loaded are
// written back, and edits that cannot be written are told of. The Zoom
// window's close box takes the current quaternion's camera widget and
// position markers along. A fractal window closed by its close box leaves
// the fractal of the window activated in its place current. A quit that a
// loop within a message took still ends the program's loop, and a close
// after it quits again until that loop has ended. A calculation
// thread's exception leaves its box to the main window and the thread
// answering its commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/FailureReport.h"
#include "app/FractalWindows.h"
#include "app/HandlerBindings.h"
#include "app/Shutdown.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskHooks.h"
#include "calc/task/TaskLifecycle.h"
#include "document/FractalTask.h"
#include "document/ParameterTables.h"
#include "formulas/FormulaNode.h"
#include "foundation/Guard.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "fractals/Calculators.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/Waits.h"
#include "tests/app/CurrentFractalFixture.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/FrameWindow.h"
#include "ui/WindowProcs.h"
#include "view3d/CameraWidget.h"

namespace {

// Empties the queue: what is not the quit is dispatched, so that a window
// that a test before left shown and in need of paint does not hand out
// its WM_PAINT for ever (the tests of a file run in one process with
// others, some of which open tool windows).
bool TakeQuitMessage()
{
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            quit = true;
        else
            DispatchMessageA(&msg);
    }
    return quit;
}

class ExitQuestion : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        saved_ = g_App;
        g_App = &app_;
        frame_.windowId = WID_MAIN;
        savedOption_ = FractalTypeFlags[CNF_End];
        TakeQuitMessage();
    }
    void TearDown() override
    {
        FractalTypeFlags[CNF_End] = savedOption_;
        g_App = saved_;
        FolderFixture::TearDown();
    }
    // A folder of the given name, marked modified or not, with or without
    // a fractal that is marked modified or not.
    void AddFolder(const char* name, bool modified, bool withFractal, bool fractalModified = false)
    {
        FractalFolder* folder = NewFolder(name);
        if (withFractal) {
            Fractal* fractal = Named("f");
            folder->AddFractal(fractal, false);
            FractalModified(fractal) = fractalModified ? 1 : 0;
        }
        folder->int2 = modified ? 1 : 0;
    }

    PApplication app_{GetModuleHandleA(NULL)};
    PApplication* saved_ = nullptr;
    PFrameWindow frame_;
    int savedOption_ = 0;
};

TEST_F(ExitQuestion, AskedOnlyForUnsavedFractalsOutsideRenderJobs)
{
    struct Case {
        const char* what;
        const char* folder;
        bool modified, withFractal, fractalModified;
        int option;
        bool unsaved, asks;
    };
    const Case cases[] = {
        {"nothing modified", "a.par", false, true, false, 1, false, false},
        {"only the render-job folder", "RenderJobs.par", true, true, true, 1, false, false},
        {"modified but empty", "a.par", true, false, false, 1, false, false},
        {"option off", "a.par", true, true, true, 0, true, false},
        {"unsaved fractal", "a.par", true, true, true, 1, true, true},
        {"a changed fractal of an unchanged folder", "a.par", false, true, true, 1, true, true},
    };
    for (const Case& c : cases) {
        // Each case is a program of its own: the one before has quit.
        PApplication app(GetModuleHandleA(NULL));
        g_App = &app;
        AddFolder(c.folder, c.modified, c.withFractal, c.fractalModified);
        FractalTypeFlags[CNF_End] = c.option;
        EXPECT_EQ(c.unsaved, HasUnsavedChanges()) << c.what;
        ScriptedBoxes boxes(IDYES);
        ConfirmWindowClose(&frame_);
        EXPECT_EQ(c.asks ? 1u : 0u, boxes.Count()) << c.what;
        EXPECT_TRUE(TakeQuitMessage()) << c.what;
        while (ListNode* head = FolderList.GetHead())
            DeleteFolder(static_cast<FractalFolder*>(head), false, false);
        g_App = &app_;
    }
}

TEST_F(ExitQuestion, NoKeepsTheProgramRunningYesEndsIt)
{
    AddFolder("RenderJobs.par", true, true);
    AddFolder("work.par", true, true);
    FractalTypeFlags[CNF_End] = 1;
    ScriptedBoxes boxes;
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    ConfirmWindowClose(&frame_);
    EXPECT_FALSE(TakeQuitMessage());
    ConfirmWindowClose(&frame_);
    EXPECT_TRUE(TakeQuitMessage());
    ASSERT_EQ(2u, boxes.Count());
    ShownBox box = boxes.Shown()[0];
    EXPECT_EQ(0x2024u, box.style);
    EXPECT_EQ("Unsaved changes", box.title);
    EXPECT_EQ("There are unsaved changes. If you exit now, all unsaved changes will be lost!\n"
              "Are you sure you want to exit Spiralix?",
              box.text);
}

// While the box is up its own message loop may dispatch another close of
// the frame, and a close may be posted behind the answer; the user of the
// real program saw a second question after Yes, and a hang when the second
// answer went to the first box.
struct CloseDuringQuestion {
    HWND frame;
    std::vector<int> answers;
    int shown;
    int depth;
};
CloseDuringQuestion* g_During = nullptr;

int AnswerWhileClosingAgain(UINT, const char*, const char*)
{
    CloseDuringQuestion& d = *g_During;
    const int answer = d.shown < (int)d.answers.size() ? d.answers[d.shown] : IDNO;
    d.shown++;
    if (d.depth++ == 0) {
        PFrameWindow main;
        main.windowId = WID_MAIN;
        ConfirmWindowClose(&main);  // dispatched by the box's loop
        PostMessageA(d.frame, WM_CLOSE, 0, 0);
    }
    d.depth--;
    return answer;
}

TEST_F(ExitQuestion, OneAnswerServesTheClosesThatCameWhileItWasOpen)
{
    AddFolder("work.par", true, true);
    FractalTypeFlags[CNF_End] = 1;
    PFrameWindow main;
    main.windowId = WID_MAIN;
    main.hwnd = CreateWindowExA(0, "STATIC", "frame", 0, 0, 0, 10, 10, HWND_MESSAGE, NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(main.hwnd != NULL);
    app_.mainFrame = &main;
    CloseDuringQuestion during = {main.hwnd, {IDNO, IDYES}, 0, 0};
    g_During = &during;
    MessageBoxAnswerer previous = g_MessageBoxAnswerer.Get();
    g_MessageBoxAnswerer = &AnswerWhileClosingAgain;

    ConfirmWindowClose(&main);
    EXPECT_EQ(1, during.shown) << "the close inside the open question asked again";
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, main.hwnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE))
        << "the close posted while the question was open is still queued";
    EXPECT_FALSE(TakeQuitMessage()) << "No ends the program";

    ConfirmWindowClose(&main);  // a new close: a new question
    EXPECT_EQ(2, during.shown);
    ConfirmWindowClose(&main);  // queued before WM_QUIT
    EXPECT_EQ(2, during.shown) << "a close after the quit asked again";
    EXPECT_TRUE(TakeQuitMessage());
    EXPECT_FALSE(TakeQuitMessage()) << "a second quit";

    g_MessageBoxAnswerer = previous;
    g_During = nullptr;
    app_.mainFrame = nullptr;
}

// The quit posted inside a message whose handler runs a loop of its own
// (the system's window move, begun by a press on a title, dispatching the
// close before the release) is taken by that loop, which ends without
// posting it again: the program's loop then waited for ever, the window
// open and every later close refused. The handler here closes and then,
// in the first case, takes the WM_QUIT as such a loop does; in the second
// the quit reaches the program's loop itself, after a message posted
// before it, and none is left over for the shutdown's boxes. A thread
// timer ends a loop that missed the quit, so that the fault fails the test
// instead of hanging it.
bool g_GaveUp = false;
bool g_LoopWithin = false;
int g_LaterCloseQuits = -1;
int g_PostedBeforeQuit = 0;

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
{
    g_GaveUp = true;
    PostQuitMessage(0);
}

LRESULT CALLBACK CloseWithinALoop(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 1)
        g_PostedBeforeQuit++;
    if (message != WM_APP)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PFrameWindow main;
    main.windowId = WID_MAIN;
    ConfirmWindowClose(&main);
    if (!g_LoopWithin)
        return 0;
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    // The loop took the quit: a close that comes now quits again.
    ConfirmWindowClose(&main);
    g_LaterCloseQuits = TakeQuitMessage() ? 1 : 0;
    return 0;
}

TEST_F(ExitQuestion, AQuitTakenByALoopWithinAMessageStillEndsTheProgram)
{
    FractalTypeFlags[CNF_End] = 0;
    WNDCLASSA type = {};
    type.lpfnWndProc = &CloseWithinALoop;
    type.hInstance = GetModuleHandleA(NULL);
    type.lpszClassName = "CloseWithinALoop";
    RegisterClassA(&type);
    for (const bool loopWithin : {true, false}) {
        PApplication app(GetModuleHandleA(NULL));
        g_App = &app;
        HWND window = CreateWindowExA(0, type.lpszClassName, "", 0, 0, 0, 10, 10, HWND_MESSAGE, NULL,
                                      type.hInstance, NULL);
        ASSERT_TRUE(window != NULL);
        g_LoopWithin = loopWithin;
        g_GaveUp = false;
        g_LaterCloseQuits = -1;
        g_PostedBeforeQuit = 0;
        const UINT_PTR timer = SetTimer(NULL, 0, 10000, &GiveUp);
        PostMessageA(window, WM_APP, 0, 0);
        PostMessageA(window, WM_APP + 1, 0, 0);

        RunMessageLoop();
        KillTimer(NULL, timer);
        EXPECT_FALSE(g_GaveUp) << "the program's loop waited on after the quit, loop within: " << loopWithin;
        if (loopWithin)
            EXPECT_EQ(1, g_LaterCloseQuits) << "a close after the lost quit did not quit again";
        else
            EXPECT_EQ(1, g_PostedBeforeQuit) << "a message posted before the quit was not dispatched";
        EXPECT_FALSE(TakeQuitMessage()) << "a quit left for the shutdown, loop within: " << loopWithin;

        // The shutdown's boxes would end at once on a quit posted now.
        PFrameWindow main;
        main.windowId = WID_MAIN;
        ConfirmWindowClose(&main);
        EXPECT_FALSE(TakeQuitMessage()) << "a close after the loop ended posted a quit";
        DestroyWindow(window);
        g_App = &app_;
    }
    UnregisterClassA(type.lpszClassName, type.hInstance);
}

// The program's end writes back each formula file still loaded (an earlier
// write failed, or the window never closed before); a file that still
// cannot be written, its folder gone, stays loaded, its path and reason in
// the message list, and a box holds the exit so the user learns of it.
TEST(FormulaFilesAtExit, WrittenBackOrTold)
{
    using namespace formulatest;
    const struct {
        bool folderGone;
        int unwritten;
        size_t boxes;
    } kCases[] = {{false, 0, 0}, {true, 1, 1}};
    for (const auto& c : kCases) {
        DeleteAllMessages();
        TempFolder folder;
        std::string dir = folder.MakeFolder("sub");
        std::string path = dir + "\\a.sfm";
        ASSERT_TRUE(WriteBytes(path, Crlf("A {\n\tvoid loop(void)\n\t{\n\t\tz = z * z;\n\t}\n}\n")));
        FormulaNode* root = new FormulaNode(FK_ITERATION, FNK_FOLDER);
        root->nameText = _strdup(dir.c_str());
        FormulaRoot(FK_ITERATION)->Append(root);
        FormulaNode* file = new FormulaNode(FK_ITERATION, FNK_FILE);
        file->nameText = _strdup("a.sfm");
        root->InsertChild(file);
        file->LoadEntries(nullptr);
        FormulaNode* entry = static_cast<FormulaNode*>(file->children.GetHead());
        ASSERT_NE(nullptr, entry);
        free(entry->entryText);
        entry->entryText = _strdup("A { edited }");
        if (c.folderGone) {
            DeleteFileA(path.c_str());
            RemoveDirectoryA(dir.c_str());
        }

        ScriptedBoxes boxes(IDOK);
        EXPECT_EQ(c.unwritten, WriteBackFormulaFilesAtExit()) << c.folderGone;
        ASSERT_EQ(c.boxes, boxes.Count()) << c.folderGone;
        if (c.folderGone) {
            EXPECT_EQ("Formula files not written", boxes.Shown()[0].title);
            EXPECT_EQ(1, file->loaded) << "the edit went";
            ASSERT_EQ(1, g_Messages.Count());
            EXPECT_EQ(0u, std::string(static_cast<MessageNode*>(g_Messages.GetHead())->text)
                              .find("Could not save " + path + ": "));
        } else {
            EXPECT_EQ(0, file->loaded);
            EXPECT_NE(std::string::npos, ReadBytes(path).find("A { edited }\r\n"));
        }
        ClearFormulaTrees();
    }
    DeleteAllMessages();
}

// The widget's sphere and the markers stay drawn over the image until the
// window is repainted: a close of the Zoom window that left them shown a
// camera nobody could edit any more. Only a quaternion has them.
class ZoomWindowClose : public CurrentFractalFixture {};

TEST_F(ZoomWindowClose, TakesTheQuaternionsWidgetAndMarkersAlong)
{
    window.hwnd = CreateWindowExA(0, "STATIC", "fractal", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(window.hwnd != NULL);
    PFrameWindow zoom;
    zoom.windowId = WID_ZOOM;
    for (int type : {FT_QUATERNION, FT_ESCAPETIME}) {
        const bool quaternion = type == FT_QUATERNION;
        SCOPED_TRACE(quaternion ? "quaternion" : "escape-time");
        Fractal* current = LendTaskTo(type);
        CameraWidget widget(current);
        ASSERT_TRUE(widget.AllocateOverlay(10));
        task.cameraWidget = &widget;
        for (int i = 0; i < 4; i++)
            task.markerX[i] = 20 + i, task.markerY[i] = 30;
        UpdateWindow(window.hwnd);
        ValidateRect(window.hwnd, NULL);

        ConfirmWindowClose(&zoom);
        EXPECT_EQ(quaternion, widget.shown == 0);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(quaternion, task.markerX[i] == -10000) << i;
        RECT update = {0, 0, 0, 0};
        EXPECT_EQ(quaternion, GetUpdateRect(window.hwnd, &update, FALSE) && update.right == 120 &&
                                  update.bottom == 80 && update.left == 0 && update.top == 0);

        task.cameraWidget = nullptr;
        GiveTaskBack(current);
    }
    DestroyWindow(window.hwnd);
    window.hwnd = NULL;
}

// The close box of a fractal window, "Delete operation" answered: the MDI
// area activates the next window while the closed one goes, and that
// window's fractal must stay current (the panes, the fractal box and the
// status bar show the current fractal); selecting the closed fractal again
// afterwards left them on a fractal without a window. With no fractal
// window left the closed one stays current; No keeps window and fractal.
class FractalWindowClose : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        StartToolkitOnce();
        savedApp_ = g_App;
        savedHooks_ = g_TaskHooks;
        savedUi_ = g_UiHandlers;
        savedMain_ = g_Toolkit.mainFrame;
        savedOption_ = FractalTypeFlags[CNF_DelTask];
        FractalTypeFlags[CNF_DelTask] = 1;
        g_App = &app_;
        main_ = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
        ShowWindow(main_->hwnd, SW_SHOWNOACTIVATE);
        g_Toolkit.mainFrame = main_;
        app_.mainFrame = main_;
        BindFractalWindows();
        BindActivationAndHelp();
        folder_ = NewFolder("Windows");
    }
    void TearDown() override
    {
        for (Fractal* f : {first_, second_})
            if (f != nullptr && f->task != nullptr)
                DeleteFractalTask(f, 1, 0, 0);
        TakeQuitMessage();
        g_Toolkit.mainFrame = savedMain_;
        app_.mainFrame = nullptr;
        delete main_;
        g_UiHandlers = savedUi_;
        g_TaskHooks = savedHooks_;
        g_App = savedApp_;
        FractalTypeFlags[CNF_DelTask] = savedOption_;
        FolderFixture::TearDown();
    }
    // A fractal of the folder with a task and its window.
    Fractal* Opened(const char* name)
    {
        Fractal* f = Named(name, FT_ESCAPETIME);
        folder_->AddFractal(f, false);
        FractalTask* task = new FractalTask();
        task->fractal = f;
        f->task = task;
        SetTaskImageSize(f, 120, 80);
        g_TaskHooks.createWindow(task, 0, 0, 1);
        EXPECT_NE(nullptr, task->window) << name;
        return f;
    }
    HWND ActiveChild() const { return (HWND)SendMessageA(main_->mdiClient, WM_MDIGETACTIVE, 0, 0); }

    PApplication app_{GetModuleHandleA(NULL)};
    PApplication* savedApp_ = nullptr;
    TaskHooks savedHooks_;
    UiHandlers savedUi_;
    PFrameWindow* savedMain_ = nullptr;
    PFrameWindow* main_ = nullptr;
    int savedOption_ = 0;
    FractalFolder* folder_ = nullptr;
    Fractal* first_ = nullptr;
    Fractal* second_ = nullptr;
};

TEST_F(FractalWindowClose, TheWindowActivatedInItsPlaceHoldsTheCurrentFractal)
{
    second_ = Opened("LSystem");
    first_ = Opened("Escapetime.1");
    // A new window is activated before the task knows it: the user's
    // activation of each makes its fractal current.
    for (Fractal* f : {second_, first_})
        SendMessageA(main_->mdiClient, WM_MDIACTIVATE, (WPARAM)f->task->window->hwnd, 0);
    ASSERT_EQ(first_->task->window->hwnd, ActiveChild());
    ASSERT_EQ(first_, CurrentFractal());

    ScriptedBoxes boxes;
    boxes.Answer(IDYES);
    ConfirmWindowClose(first_->task->window);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Delete operation", boxes.Shown()[0].title);
    EXPECT_EQ(nullptr, first_->task) << "Yes closes the window";
    ASSERT_NE(nullptr, second_->task);
    EXPECT_EQ(second_->task->window->hwnd, ActiveChild());
    EXPECT_EQ(second_, CurrentFractal()) << "the fractal of the window activated in the closed one's place";

    boxes.Answer(IDNO);
    ConfirmWindowClose(second_->task->window);
    ASSERT_NE(nullptr, second_->task) << "No keeps the window";
    EXPECT_EQ(second_, CurrentFractal());

    boxes.Answer(IDYES);
    ConfirmWindowClose(second_->task->window);
    EXPECT_EQ(nullptr, second_->task);
    EXPECT_EQ(nullptr, ActiveChild());
    EXPECT_EQ(second_, CurrentFractal()) << "with no window left the closed fractal stays current";
}

}  // namespace

namespace {

std::vector<LPARAM> g_postedFailures;

bool RecordFailurePost(UINT message, WPARAM, LPARAM lParam)
{
    if (message == UM_FAILURE_REPORT)
        g_postedFailures.push_back(lParam);
    return true;
}

int RaiseInCalculation(Fractal*, int, int, int, int)
{
    RaiseException(EXCEPTION_PROGRAM_FAILURE, 0, 0, nullptr);
    return 0;
}

}  // namespace

// An exception on a calculation thread: its report's box is the main
// window's to show, in front of it, and the thread answers its next
// command at once. The thread showed the box itself, without an owner and
// behind the main window, and answered nothing while it stood there: the
// exit's stop and quit found no answer and the program did not end.
TEST(CalculationFailure, TheMainWindowShowsTheBoxAndTheThreadGoesOn)
{
    ScriptedBoxes boxes;
    g_postedFailures.clear();
    bool (*savedPost)(UINT, WPARAM, LPARAM) = Services().postToMainFrame.Get();
    int (*savedReport)(DWORD, const char*) = Services().reportFailure.Get();
    Services().postToMainFrame = &RecordFailurePost;
    Services().reportFailure = &ShowFailureReport;
    const Calculator saved = ReplaceCalculator(FT_LSYSTEM, &RaiseInCalculation);
    Fractal* fractal = new Fractal(FT_LSYSTEM, 0);
    fractal->Rename("Failing", false);
    fractal->header->Width = 16;
    fractal->header->Height = 8;
    ASSERT_EQ(0, PictureToTask(fractal, 1, 0, 0, 0, 0, 0));
    fractal->SendThreadCommand(FTC_START, 0);
    fractal->SendThreadCommand(FTC_RECALCULATE, 0);
    const DWORD start = GetTickCount();
    while (g_postedFailures.empty() && boxes.Count() == 0 && GetTickCount() - start < ScaledTimeout(10000))
        Sleep(5);
    EXPECT_EQ(0u, boxes.Count()) << "the calculation thread showed the box itself";
    ASSERT_EQ(1u, g_postedFailures.size());
    fractal->SendThreadCommand(FTC_STOP, FTC_STOPPED);
    EXPECT_EQ(FTC_STOPPED, fractal->task->command) << "the thread did not answer its stop";
    HandleWorkerMessage(UM_FAILURE_REPORT, 0, g_postedFailures[0]);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Exception", boxes.Shown()[0].title);
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("DrawFractal Type=")) << boxes.Shown()[0].text;
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("Name=Failing")) << boxes.Shown()[0].text;
    DeleteFractalTask(fractal, 1, 0, 1);
    delete fractal;
    ReplaceCalculator(FT_LSYSTEM, saved);
    Services().postToMainFrame = savedPost;
    Services().reportFailure = savedReport;
}
