// The calculation threads' news about a fractal, sent through the main
// frame's routing with the program's handlers bound and real tool windows
// open: a found attractor parameter set becomes an undo step and a new
// calculation, the attractor and quaternion pages show the values a thread
// moved or measured, and a finished calculation expands the comment.
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/HandlerBindings.h"
#include "document/FractalTask.h"
#include "calc/task/RecordingTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "foundation/Buffers.h"
#include "foundation/MainWindowMessages.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "tests/toolwindows/ControlReading.h"

namespace {

class WorkerMessages : public testing::Test {
protected:
    static void SetUpTestSuite() { StartToolWindowEnvironment(); }
    static void TearDownTestSuite() { EndToolWindowEnvironment(); }

    void SetUp() override
    {
        savedHandlers = g_UiHandlers;
        BindApplicationHandlers();
        savedFolder = CurrentFolder;
        savedUndo = g_UndoSteps;
        g_UndoSteps = 50;
        folder = new FractalFolder("C:\\Test", "Worker.par", FOLDER_PARAMETERS, false, false);
        CurrentFolder = folder;
    }
    void TearDown() override
    {
        CloseAllToolWindows();
        g_AttractorPage.currentTab = 0;
        g_QuaternionPage.currentTab = 0;
        for (Fractal* f : fractals) {
            FreeRecordingTask(f);
            UnlinkFromFolder(f);
            delete f;
        }
        delete folder;
        CurrentFolder = savedFolder;
        g_UndoSteps = savedUndo;
        g_UiHandlers = savedHandlers;
    }

    // A current fractal of the type with a recording task and one undo step.
    Fractal* Make(int type)
    {
        Fractal* f = new Fractal(type, 0);
        f->header->Width = 16;
        f->header->Height = 12;
        folder->AddFractal(f, false);
        folder->currentFractal = f;
        EXPECT_TRUE(AttachRecordingTask(f));
        fractals.push_back(f);
        AddUndoStep(f, "start");
        TakeRecordedCommands(f);
        return f;
    }

    // Selects tab n of the page's tab control as a click does: the tab
    // control builds the page's controls, the page fills them.
    static void ShowPage(ParameterPage& page, Fractal* f, int n)
    {
        ShowTabIn(page.TabControl(), n);
        page.ShowTab(f, n);
    }
    static void Post(UINT message, Fractal* f, LPARAM lParam = 0)
    {
        HandleWorkerMessage(message, reinterpret_cast<WPARAM>(f), lParam);
    }
    static double Number(int id)
    {
        double value = NAN;
        ReadControlNumber(id, &value);
        return value;
    }
    static std::string LastUndo(Fractal* f)
    {
        ListNode* last = f->undoSteps.GetTail();
        return last != nullptr ? last->name : "";
    }

    std::vector<Fractal*> fractals;
    FractalFolder* folder = nullptr;
    FractalFolder* savedFolder = nullptr;
    int savedUndo = 0;
    UiHandlers savedHandlers;
};

TEST_F(WorkerMessages, FoundRandomParametersAreCommittedAndCalculatedAfresh)
{
    Fractal* f = Make(FT_ATTRACTOR);
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    OpenToolWindow(WID_PARM_ATTRACTOR);
    ShowPage(g_AttractorPage, f, 1);
    ASSERT_NE(nullptr, FindToolControl(2414)) << "the View tab's observer field";
    const double shown = Number(2414);
    a->Obs_x = shown + 4.5;
    f->task->attractorResume = 1;
    f->task->attractorProgramSaved = 1;

    // A measure only shows its exponent: nothing is recorded or sent.
    Post(UM_NEW_RANDOM_PARAMETERS, f, 1);
    EXPECT_EQ("start", LastUndo(f));
    EXPECT_TRUE(TakeRecordedCommands(f).empty());
    EXPECT_EQ(shown, Number(2414));

    Post(UM_NEW_RANDOM_PARAMETERS, f, 0);
    EXPECT_EQ("New random parameters", LastUndo(f));
    EXPECT_EQ(std::vector<int>{FTC_RECALCULATE}, TakeRecordedCommands(f));
    EXPECT_EQ(shown + 4.5, Number(2414)) << "the page shows the found values";
    EXPECT_EQ(0, f->task->attractorResume) << "the old orbit is not resumed";
    EXPECT_EQ(0, f->task->attractorProgramSaved);

    // A search that ends for a fractal in the background is committed too,
    // but leaves the page with the current fractal's values.
    Fractal* current = Make(FT_ATTRACTOR);
    ShowPage(g_AttractorPage, current, 1);
    const double currentObserver = Number(2414);
    a->Obs_x = currentObserver + 2;
    Post(UM_NEW_RANDOM_PARAMETERS, f, 0);
    EXPECT_EQ(std::vector<int>{FTC_RECALCULATE}, TakeRecordedCommands(f));
    EXPECT_EQ(currentObserver, Number(2414));
}

TEST_F(WorkerMessages, AttractorViewTabFollowsThePreview)
{
    Fractal* f = Make(FT_ATTRACTOR);
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    OpenToolWindow(WID_PARM_ATTRACTOR);
    ShowPage(g_AttractorPage, f, 1);
    ASSERT_NE(nullptr, FindToolControl(2410));
    a->Viewpoint_x = 3.25;
    a->top_y = -0.5;
    a->Obs_z = 7.75;
    Post(UM_ATTRACTOR_VIEW, f);
    EXPECT_EQ(3.25, Number(2410));
    EXPECT_EQ(-0.5, Number(2418));
    EXPECT_EQ(7.75, Number(2416));
}

TEST_F(WorkerMessages, QuaternionPageShowsAutoValuesAndFogRangeOnItsTab)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    OpenToolWindow(WID_PARM_QUATERNION);

    ShowPage(g_QuaternionPage, f, 1);
    ASSERT_NE(nullptr, FindToolControl(1380));
    q->DOFPlaneDistance = 2.5;
    q->DOFAperture = 0.125;
    q->DOFFocalLength = 1.25;
    Post(UM_QUATERNION_AUTO_VALUES, f);
    EXPECT_EQ(2.5, Number(1380));
    EXPECT_EQ(0.125, Number(1378));
    EXPECT_EQ(1.25, Number(1379));

    ShowPage(g_QuaternionPage, f, 2);
    ASSERT_NE(nullptr, FindToolControl(1385));
    q->FogFront = 0.75;
    q->FogBack = 3.5;
    q->FogDensity = 0.0625;
    Post(UM_QUATERNION_FOG_RANGE, f);
    EXPECT_EQ(0.75, Number(1385));
    EXPECT_EQ(3.5, Number(1386));
    EXPECT_EQ(0.0625, Number(1387));
}

TEST_F(WorkerMessages, FinishedCalculationExpandsTheShownComment)
{
    Fractal* f = Make(FT_ESCAPETIME);
    const char* words = "[xdots] by [ydots]";
    f->commentTemplate->Reset((int)strlen(words) + 1);
    memcpy(f->commentTemplate->GetData(), words, strlen(words) + 1);
    f->ExpandCommentTemplate();
    OpenToolWindow(WID_COMMENT);
    char text[64] = "";
    ASSERT_TRUE(ReadControlText(732, text, sizeof text));
    EXPECT_STREQ("16 by 12", text);

    f->header->Width = 40;
    Post(UM_CALCULATION_DONE, f);
    ASSERT_TRUE(ReadControlText(732, text, sizeof text));
    EXPECT_STREQ("40 by 12", text);
    EXPECT_STREQ("40 by 12", static_cast<const char*>(f->commentText->GetData()));
}

}  // namespace
