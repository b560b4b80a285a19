// The preset button of a formula slot as the parameter window reaches it:
// the popup request shows the library's menu for that slot and the chosen
// preset changes only the slot's part of the current fractal; "Browse..."
// opens the formula browser on the slot the button belongs to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/PresetMenu.h"
#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "files/PresetLibrary.h"
#include "document/AttractorFormula.h"
#include "tests/app/CurrentFractalFixture.h"
#include "tests/app/ProgramResources.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/ListRequests.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "tests/support/TestData.h"

namespace {

const std::string kData = SPIRALIX_TEST_DATA;
std::vector<std::string> g_shown;
std::vector<HBITMAP> g_pictures;  // beside each line of g_shown
int g_answer = 0;

int RecordMenu(const MenuItem* items, int count, int, int)
{
    g_shown.clear();
    g_pictures.clear();
    for (int i = 0; i < count; i++) {
        g_shown.push_back(items[i].flags & MF_SEPARATOR ? "---" : items[i].text);
        g_pictures.push_back(items[i].picture);
    }
    return g_answer;
}

class PresetMenu : public CurrentFractalFixture {
protected:
    void SetUp() override
    {
        CurrentFractalFixture::SetUp();
        g_PresetLibrary.GetList().DeleteAllNodes();
        g_PresetLibrary.Load((kData + "/files/presets/Presets.par").c_str());
        BindPresetMenus();
        g_ListWindowHooks.trackMenu = &RecordMenu;
    }
    void TearDown() override
    {
        g_ListWindowHooks.trackMenu = nullptr;
        g_PresetLibrary.GetList().DeleteAllNodes();
        CurrentFractalFixture::TearDown();
    }
};

// The inside-colouring button (1102) of an escape-time fractal: its menu,
// and the chosen preset sets the inside slot while the iteration formula
// stays; a dismissed menu changes nothing.
TEST_F(PresetMenu, SlotButtonShowsAndAppliesItsPresets)
{
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(fractal);
    const std::string iteration = e->iteration.entryName;
    g_answer = 0;
    HandlePopup(1102, NULL);
    EXPECT_EQ((std::vector<std::string>{"Browse...", "---", "Select Deep inside", "---", "Select Julia", "---",
                                        "Define..."}),
              g_shown);
    EXPECT_STRNE("UF_None", e->inside.entryName);

    g_answer = 1001;
    HandlePopup(1102, NULL);
    EXPECT_STREQ("UF_None", e->inside.entryName);
    EXPECT_STREQ("Spiralix.scl", e->inside.fileName);
    EXPECT_EQ(iteration, e->iteration.entryName);
    EXPECT_EQ(120, fractal->header->Width);

    // A quaternion's button on an escape-time fractal shows nothing.
    g_shown.clear();
    HandlePopup(1299, NULL);
    EXPECT_TRUE(g_shown.empty());
}

// A full preset (kind 65535) shows the program's full-preset picture beside
// its text, so that it is told from a preset of one part; no other line
// has a picture.
TEST_F(PresetMenu, FullPresetShowsTheProgramsPicture)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE((HMODULE)NULL, program);
    PApplication app(program);
    PApplication* savedApp = g_App;
    const ToolkitState savedToolkit = g_Toolkit;
    g_App = &app;
    app.LoadBitmaps();
    const HBITMAP full = app.InterfaceBitmap(FULL_PRESET_PICTURE);
    ASSERT_NE((HBITMAP)NULL, full);
    g_PresetLibrary.GetList().DeleteAllNodes();
    g_PresetLibrary.Load((kData + "/files/presets/Full.par").c_str());
    g_answer = 0;
    HandlePopup(1001, NULL);
    EXPECT_EQ((std::vector<std::string>{"Browse...", "---", "Select Full Test", "Select Iter Only", "---",
                                        "Define..."}),
              g_shown);
    EXPECT_EQ((std::vector<HBITMAP>{NULL, NULL, full, NULL, NULL, NULL}), g_pictures);
    g_App = savedApp;
    g_Toolkit = savedToolkit;
    app.DeleteMemoryDC();
    FreeLibrary(program);
}

// "Browse..." names the slot of the button: its library, side and current
// entry; masks a type has no slot for open nothing.
TEST_F(PresetMenu, BrowseNamesTheButtonsSlot)
{
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(fractal);
    e->iteration.SetNames("Iter.sfm", "Cubic", nullptr);
    e->inside.SetNames("In.scl", "Rings", nullptr);
    e->outside.SetNames("Out.scl", "Bands", nullptr);
    struct Case {
        int mask;
        bool opens;
        int kind, side;
        const char* file;
        const char* entry;
    } cases[] = {
        {PRESET_FORMULA, true, BROWSE_ITERATION, 0, "Iter.sfm", "Cubic"},
        {PRESET_INSIDE, true, BROWSE_COLOURING, 0, "In.scl", "Rings"},
        {PRESET_OUTSIDE, true, BROWSE_COLOURING, 1, "Out.scl", "Bands"},
        {PRESET_TRANSFORMATIONS, true, BROWSE_TRANSFORMATION, 0, "", ""},
        {PRESET_FULL, false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        BrowserSlot browse;
        ASSERT_EQ(c.opens, FindBrowserSlot(fractal, c.mask, 0, nullptr, &browse)) << c.mask;
        if (!c.opens)
            continue;
        EXPECT_EQ(c.kind, browse.formulaKind) << c.mask;
        EXPECT_EQ(c.side, browse.colouringSide) << c.mask;
        EXPECT_STREQ(c.file, browse.fileName) << c.mask;
        EXPECT_STREQ(c.entry, browse.entryName) << c.mask;
    }
}

// A click on a slot button opens the browser on that button's slot (the
// preset menu stays for the arrow); a button of another type's page is
// taken and opens nothing.
TEST_F(PresetMenu, SlotButtonsOpenTheBrowserOnTheirSlot)
{
    // The manager's side: a bare popup window (it has no tree).
    StartToolkitOnce();
    static PFrameWindow* popup = nullptr;
    UiHandlers saved = g_UiHandlers;
    g_UiHandlers.CreateToolWindowById = [](int id) {
        popup = new PFrameWindow("", id, WT_TOOL, true, false, 0, 0, 100, 100, false, false);
        return popup;
    };
    g_UiHandlers.IsToolWindowOpen = [](int) { return popup != nullptr; };
    g_UiHandlers.DestroyToolWindowById = [](int) {
        delete popup;
        popup = nullptr;
    };
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(fractal);
    e->outside.SetNames("Out.scl", "Bands", nullptr);
    const struct {
        int id;
        bool opens;
        int kind, side;
    } cases[] = {
        {1001, true, BROWSE_ITERATION, 0},   {1045, true, BROWSE_TRANSFORMATION, 0},
        {1102, true, BROWSE_COLOURING, 0},   {1103, true, BROWSE_COLOURING, 1},
        {1260, false, 0, 0},                 {2485, false, 0, 0},
    };
    for (const auto& c : cases) {
        g_FormulaBrowser.Close();
        g_shown.clear();
        EXPECT_TRUE(HandleButtonRequest(c.id)) << c.id;
        EXPECT_TRUE(g_shown.empty()) << c.id;
        ASSERT_EQ(c.opens ? fractal : nullptr, g_FormulaBrowser.fractal) << c.id;
        if (!c.opens)
            continue;
        EXPECT_EQ(c.kind, g_FormulaBrowser.formulaKind) << c.id;
        EXPECT_EQ(c.side, g_FormulaBrowser.colouringSide) << c.id;
    }
    g_FormulaBrowser.Close();
    EXPECT_EQ(nullptr, popup);
    EXPECT_FALSE(HandleButtonRequest(1002));
    g_UiHandlers = saved;
}

// An attractor's map rows: mode 2 inserts after the row, mode 3 replaces
// it, both in the row's map; without a row neither opens.
TEST(PresetMenuAttractor, RowModesTargetTheRow)
{
    Fractal fractal(FT_ATTRACTOR, 0);
    AttractorFormula map;
    AttractorTransformation* row = new AttractorTransformation(&map);
    strcpy(row->fileName, "Maps.sfm");
    strcpy(row->entryName, "Swirl");
    map.transformations.Append(row);
    const struct {
        int mode, action;
    } cases[] = {{2, BROWSE_INSERT_AFTER}, {3, BROWSE_REPLACE}, {1, BROWSE_NEW_FORMULA}};
    for (const auto& c : cases) {
        BrowserSlot browse;
        ASSERT_TRUE(FindBrowserSlot(&fractal, PRESET_FORMULA, c.mode, row, &browse)) << c.mode;
        EXPECT_EQ(c.action, browse.action) << c.mode;
        EXPECT_EQ(row, browse.target);
        EXPECT_EQ(&map.transformations, browse.targetList);
        EXPECT_STREQ("Swirl", browse.entryName);
        EXPECT_FALSE(c.mode != 1 && FindBrowserSlot(&fractal, PRESET_FORMULA, c.mode, nullptr, &browse));
    }
}

}  // namespace
