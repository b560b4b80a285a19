// The program's window side of the tasks and the listings, bound as at
// start-up and driven through the program's own calls in real tool
// windows: the palette editor's offset slider on selection and while
// colours cycle, the layer window's status line for the layered fractal it
// shows, a layer's own window shown again, the animation timeline
// repainted when a key changes, and the settings file's main window line
// and registry values taken from the live program.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/HandlerBindings.h"
#include "app/StatusTimer.h"
#include "document/FractalTask.h"
#include "calc/task/TaskHooks.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "files/settings/Settings.h"
#include "foundation/Messages.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ControlValues.h"
#include "ui/Control.h"
#include "tests/toolwindows/ControlReading.h"

using formulatest::TempFolder;

namespace {

class TaskListingWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartToolWindowEnvironment();
        // Every new escape-time fractal looks up its iteration formula: were
        // it missing, the lookup's error would raise the message window
        // (seconds each time under the emulator, once a suite before has
        // bound it).
        LoadShippedFormulas();
        g_App = new PApplication(GetModuleHandleA(nullptr));
        g_App->mainFrame = g_Toolkit.mainFrame;
    }
    static void TearDownTestSuite()
    {
        g_App->mainFrame = nullptr;
        delete g_App;
        g_App = nullptr;
        EndToolWindowEnvironment();
    }
    void SetUp() override
    {
        savedTaskHooks = g_TaskHooks;
        savedListings = g_Listings;
        BindTaskAndListingWindows();
        fractal = Add(new Fractal(FT_ESCAPETIME, 0), "Shown");
        folder.currentFractal = fractal;
        CurrentFolder = &folder;
    }
    void TearDown() override
    {
        CloseAllToolWindows();
        CurrentFolder = nullptr;
        folder.currentFractal = nullptr;
        while (ListNode* n = folder.fractals.GetHead())
            DeleteFractal(static_cast<Fractal*>(n), false, false);
        g_TaskHooks = savedTaskHooks;
        g_Listings = savedListings;
    }
    Fractal* Add(Fractal* f, const char* name)
    {
        f->SetName(name);
        folder.AddFractal(f, false);
        return f;
    }
    static double FieldValue(int id)
    {
        double value = -1;
        EXPECT_TRUE(ReadControlNumber(id, &value)) << id;
        return value;
    }
    static std::string FieldText(PControl* control)
    {
        char text[200] = "";
        GetWindowTextA(control->hwnd, text, sizeof text);
        return text;
    }

    FractalFolder folder;
    Fractal* fractal = nullptr;
    TaskHooks savedTaskHooks;
    ListingHooks savedListings;
};

// Selecting a fractal shows its colour-cycling offset in the open palette
// editor's slider.
TEST_F(TaskListingWindows, SelectionShowsTheColourCyclingOffset)
{
    ASSERT_EQ(2, OpenToolWindow(WID_PALEDIT));
    fractal->palette.offset = 37;
    SelectFractal(fractal, true);
    EXPECT_EQ(FieldValue(2005), 37);
}

// While colours cycle, the slider moves with the offset they reach.
TEST_F(TaskListingWindows, CyclingColoursMoveTheOffsetSlider)
{
    ASSERT_EQ(2, OpenToolWindow(WID_PALEDIT));
    const ColourCycling saved = g_ColourCycling;
    g_ColourCycling = {1, 1, 50.0, GetTickCount() - 200};
    UpdateStatusOnTimer(TIMER_COLOUR_CYCLING);
    g_ColourCycling = saved;
    EXPECT_GT(fractal->palette.offset, 0);
    EXPECT_EQ(FieldValue(2005), fractal->palette.offset);
}

// The status line speaks of the layered fractal the window shows (the
// current one), whichever layered fractal's task opened.
TEST_F(TaskListingWindows, LayerStatusFollowsTheShownLayeredFractal)
{
    Fractal* shown = Add(new Fractal(FT_LAYERED, 0), "Layered");
    Fractal* elsewhere = Add(new Fractal(FT_LAYERED, 0), "Elsewhere");
    for (Fractal* layered : {shown, elsewhere}) {
        Fractal* layer = new Fractal(FT_ESCAPETIME, 0);
        layer->SetName("Layer");
        AddLayer(layered, layer, false, false);
        delete layer;
    }
    folder.currentFractal = shown;
    ASSERT_EQ(2, OpenToolWindow(WID_LAYERPROP));
    PControl* status = FindControlOfType(WID_LAYERPROP, CT_TEXTFIELD);
    ASSERT_NE(status, nullptr);
    status->SetText("");
    FractalTask task;
    task.fractal = shown;

    struct Case {
        Fractal* fractal;
        const char* status;
    } cases[] = {{elsewhere, ""}, {shown, "Some layers are calculating"}};
    for (const Case& c : cases) {
        c.fractal->task = &task;
        g_TaskHooks.showLayerCalcStatus(c.fractal);
        c.fractal->task = nullptr;
        EXPECT_EQ(FieldText(status), c.status) << c.fractal->name;
    }
}

// A layer whose own window the user showed gets it shown again when the
// layered fractal opens its layers.
TEST_F(TaskListingWindows, OpeningLayersShowsTheWindowsTheUserShowed)
{
    Fractal* layered = Add(new Fractal(FT_LAYERED, 0), "Layered");
    Fractal* layer = new Fractal(FT_ESCAPETIME, 0);
    layer->SetName("Own window");
    Layer* record = AddLayer(layered, layer, false, false);
    delete layer;
    ASSERT_NE(record, nullptr);
    record->windowShown = 1;
    static FractalTask s_task;
    PFrameWindow window("Own window", WID_FRACTAL, WT_POPUP, true, false, 10, 10, 200, 100, false, false);
    s_task.window = &window;
    auto savedOpen = g_OpenTask.Get();
    g_OpenTask = [](Fractal* f, int, int, int, int, int, int) {
        f->task = &s_task;
        return 0;
    };
    ASSERT_FALSE(IsWindowVisible(window.hwnd));

    OpenLayerWindows(layered, false);

    EXPECT_TRUE(IsWindowVisible(window.hwnd));
    record->fractal->task = nullptr;
    s_task.window = nullptr;
    g_OpenTask = savedOpen;
}

// A key renamed (or otherwise changed) repaints the animation timeline.
TEST_F(TaskListingWindows, ListingsRepaintTheAnimationTimeline)
{
    ASSERT_EQ(2, OpenToolWindow(WID_ANIM));
    PControl* timeline = FindToolControl(503);
    ASSERT_NE(timeline, nullptr);
    ASSERT_EQ(timeline->typeId, CT_TIMELINE);
    ValidateRect(timeline->hwnd, nullptr);
    ASSERT_FALSE(GetUpdateRect(timeline->hwnd, nullptr, FALSE));
    fractal->UpdateListings();
    EXPECT_TRUE(GetUpdateRect(timeline->hwnd, nullptr, FALSE));
}

// Saving the settings writes where the main window stands now and keeps
// the registry values the program reads back at the next start.
TEST_F(TaskListingWindows, SettingsTakeTheLiveWindowAndTheRegistry)
{
    TempFolder temp;
    snprintf(g_SettingsFolder, sizeof g_SettingsFolder, "%s", temp.Path().c_str());
    PFrameWindow* frame = g_App->mainFrame;
    ShowWindow(frame->hwnd, SW_SHOWNORMAL);
    frame->Move(30, 40);
    frame->Resize(700, 500);
    int savedCount = g_NumberOfOutputMessages;
    g_NumberOfOutputMessages = 321;

    ASSERT_NE(0, SaveSettings("Spiralix.cfg"));
    g_NumberOfOutputMessages = 5;
    LoadSettings("Spiralix.cfg");

    EXPECT_EQ(g_NumberOfOutputMessages, 321);
    std::ifstream file(temp / "Spiralix.cfg");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\nSpiralix 30 40 700 500 1\n"), std::string::npos) << text.str();
    g_NumberOfOutputMessages = savedCount;
    g_SettingsFolder[0] = 0;
}

}  // namespace
