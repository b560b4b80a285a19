// The request entry points: the failure report of each guard (entry point,
// control id, fractal), the formula-parameter range taken before any plain
// handler, the entry-change handlers of the fractal and of the settings,
// the faults of bound rows, and the tab-change table with its remembered
// tabs.
// The entry points call their handlers and pages directly: a handler's
// failure and its work are seen through the hooks the handlers themselves
// call, and the tab each page shows is read from the page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "files/settings/Settings.h"
#include "foundation/Buffers.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/TransformationWindow.h"
#include "document/DocumentHooks.h"
#include "document/FractalFolder.h"
#include "ui/Toolbar.h"

namespace {

const DWORD kFailure = 0xE0005A11;
// Ids no window's buttons take: the test's own button handler does.
const int kTestButtons[] = {26998, 999999, 4000001, 1000000, 4000000};

std::vector<std::string> g_calls;
std::vector<std::string> g_reports;
std::vector<DWORD> g_codes;
bool g_fail = false;

void Call(const std::string& what)
{
    g_calls.push_back(what);
    if (g_fail)
        RaiseException(kFailure, 0, 0, NULL);
}

int RecordReport(DWORD code, const char* location)
{
    g_codes.push_back(code);
    g_reports.push_back(location);
    return IDOK;
}

// The plain button handlers' last resort in this test: it takes the test's
// ids and records them (failing on request).
bool TestButton(int id)
{
    for (int own : kTestButtons)
        if (own == id) {
            Call("button " + std::to_string(id));
            return true;
        }
    return false;
}

class Routing : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        g_calls.clear();
        g_reports.clear();
        g_codes.clear();
        g_fail = false;
        savedReport = Services().reportFailure.Get();
        Services().reportFailure = &RecordReport;
        savedSetDword = g_SettingsRegistry.setDword.Get();
        savedTreeUpdate = g_Listings.treeUpdate.Get();
        savedMessages = g_NumberOfOutputMessages;
        AddButtonHandler(&TestButton);
    }
    void TearDown() override
    {
        g_RememberedTabs = RememberedTabs{};
        g_SettingsRegistry.setDword = savedSetDword;
        g_Listings.treeUpdate = savedTreeUpdate;
        g_NumberOfOutputMessages = savedMessages;
        Services().reportFailure = savedReport;
        EditingFixture::TearDown();
    }
    Fractal* MakeCurrent(const char* name)
    {
        Fractal* fractal = Make(FT_ESCAPETIME);
        fractal->SetName(name);
        return fractal;
    }

    int (*savedReport)(DWORD, const char*) = nullptr;
    int (*savedSetDword)(const char*, const char*, DWORD) = nullptr;
    void (*savedTreeUpdate)(ListNode*) = nullptr;
    int savedMessages = 0;
};

// Each guard reports the exception's code and its own text; the ones
// without a fractal argument name the fractal current at report time.
TEST_F(Routing, GuardsReportEntryPointIdAndFractal)
{
    const char* const entries[] = {"UR_ButtonClicked", "UR_HandlePopup", "UR_ListBoxSelected", "UR_ListBoxDblclk"};
    auto fail = [](void*) { RaiseException(kFailure, 0, 0, NULL); };
    for (const bool withFractal : {false, true}) {
        if (withFractal)
            MakeCurrent("Spiral");
        const std::string fractal = withFractal ? "Spiral" : "No fractal selected";
        for (const char* entry : entries) {
            g_reports.clear();
            RunGuardedRequest(entry, 212, fail, nullptr);
            ASSERT_EQ(1u, g_reports.size());
            EXPECT_EQ(std::string(entry) + " ID:212 Fractal:" + fractal, g_reports[0]);
        }
        // The entry points run their handlers under that guard.
        g_fail = true;
        g_reports.clear();
        UR_ButtonClicked(26998);
        ASSERT_EQ(1u, g_reports.size());
        EXPECT_EQ("UR_ButtonClicked ID:26998 Fractal:" + fractal, g_reports[0]);
        g_fail = false;
    }
    EXPECT_EQ(kFailure, g_codes.back());

    // The folder's rename has a guard of its own (it fails here as the
    // fractal tree takes the new name).
    g_Listings.treeUpdate = [](ListNode*) { RaiseException(kFailure, 0, 0, NULL); };
    const EntryValue renamed = TypedText("Renamed");
    g_reports.clear();
    HandleEntryChanged(FOLDER_COMBO_ID, 1, 0, &renamed);
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ("Rename folder", g_reports[0]);
}

// A fault in a bound row's edit is reported as the entry point the same
// event reaches unbound: a press or a check box's click as a button's, a
// list's choice as a selection, a pick list's double click as the list's,
// an entry as the fractal's entry change, or
// the settings' when the row's field needs no fractal or none is current
// (a row of the fractal's own field is refused before its hook then: the
// rows without a field stand for it).
int g_Setting = 0;
void FailingEdit(Fractal*, const ControlBinding&, const EntryValue&, int, int)
{
    RaiseException(kFailure, 0, 0, NULL);
}
const BindingHook kFailingEdit = {"Failing", &FailingEdit, nullptr};

TEST_F(Routing, BoundRowFaultsAreReportedAsTheirEntryPoints)
{
    ControlBinding ofFractal = {};
    ofFractal.value = BV_INT;
    ofFractal.field = [](Fractal* f) -> void* { return f != nullptr ? &f->header->Width : nullptr; };
    ofFractal.hook = &kFailingEdit;
    ControlBinding ofSettings = ofFractal;
    ofSettings.field = [](Fractal*) -> void* { return &g_Setting; };
    ControlBinding pick = ofFractal;
    pick.value = BV_PICK;
    ControlBinding hookOnly = ofFractal;
    hookOnly.field = nullptr;
    const struct {
        bool withFractal;
        int type;
        int source;
        const ControlBinding* binding;
        const char* report;
    } cases[] = {
        {false, CT_BUTTON, REPORTED_NUMBER, &hookOnly, "UR_ButtonClicked ID:2412 Fractal:No fractal selected"},
        {false, CT_NUMBEREDIT, REPORTED_NUMBER, &ofSettings, "UR_NoFractPic_EntryChanged ID:2412"},
        {false, CT_NUMBEREDIT, REPORTED_NUMBER, &hookOnly, "UR_NoFractPic_EntryChanged ID:2412"},
        {true, CT_CHECKBOX, REPORTED_NUMBER, &ofFractal, "UR_ButtonClicked ID:2412 Fractal:Spiral"},
        {true, CT_COMBOBOX, REPORTED_CHOICE, &ofFractal, "UR_ListBoxSelected ID:2412 Fractal:Spiral"},
        {true, CT_LISTBOX, REPORTED_DOUBLE_CLICK, &pick, "UR_ListBoxDblclk ID:2412 Fractal:Spiral"},
        {true, CT_NUMBEREDIT, REPORTED_NUMBER, &ofFractal, "UR_FractPic_EntryChanged ID:2412 Fractal:Spiral"},
        {true, CT_TEXTFIELD, REPORTED_TEXT, &ofSettings, "UR_NoFractPic_EntryChanged ID:2412"},
    };
    for (const auto& c : cases) {
        if (c.withFractal && CurrentFractal() == nullptr)
            MakeCurrent("Spiral");
        ControlDescriptor row = {};
        row.binding = c.binding;
        PControl control;
        control.typeId = c.type;
        control.controlId = 2412;
        control.row = &row;
        EntryValue value;
        value.source = c.source;
        g_reports.clear();
        EXPECT_TRUE(EditBoundControl(&control, value, 1, 0));
        ASSERT_EQ(1u, g_reports.size()) << c.report;
        EXPECT_EQ(c.report, g_reports[0]);
        control.row = nullptr;
    }
    EXPECT_EQ(kFailure, g_codes.back());
}

// A value committed in a row of the fractal's own field while no fractal
// is current (the windows still show the one they showed when File > New
// Folder made an empty folder current) is refused with an error line
// naming the folder, where it was dropped without a word; a slider's drag
// steps and an unchanged field add no line, and a setting's row needs no
// fractal.
TEST_F(Routing, AFractalRowWithNoFractalCurrentIsRefusedAloud)
{
    ControlBinding ofFractal = {};
    ofFractal.value = BV_DOUBLE;
    ofFractal.field = [](Fractal* f) -> void* { return f != nullptr ? &f->header->Width : nullptr; };
    ofFractal.label = "Width";
    ControlBinding ofSettings = ofFractal;
    ofSettings.value = BV_INT;
    ofSettings.field = [](Fractal*) -> void* { return &g_Setting; };
    ASSERT_EQ(nullptr, CurrentFractal());
    const struct {
        const ControlBinding* binding;
        int record;
        int recordOnly;
        bool refused;
    } cases[] = {
        {&ofFractal, 1, 0, true},    // typed and Enter
        {&ofFractal, 0, 0, false},   // a step of a drag
        {&ofFractal, 1, 1, false},   // left unchanged
        {&ofSettings, 1, 0, false},
    };
    g_Setting = 0;
    for (const auto& c : cases) {
        ControlDescriptor row = {};
        row.binding = c.binding;
        PNumberEdit* field = Field(2412, "10");
        field->row = &row;
        const int before = g_Messages.Count();
        EXPECT_TRUE(EditBoundControl(field, Typed("10"), c.record, c.recordOnly));
        ASSERT_EQ(before + (c.refused ? 1 : 0), g_Messages.Count()) << c.record << c.recordOnly;
        if (c.refused) {
            const MessageNode* line = static_cast<MessageNode*>(g_Messages.GetTail());
            EXPECT_EQ(MSG_ERROR, line->type);
            EXPECT_STREQ("Nothing is changed: no fractal is selected in the folder \"Editing.par\". Select a fractal "
                         "first.",
                         line->text);
        }
        field->row = nullptr;
    }
    EXPECT_EQ(10, g_Setting) << "a setting's row needs no fractal";
    EXPECT_TRUE(g_reports.empty());
}

// Formula-parameter ids go to the formula-slot code (only with a current
// fractal) and never to the plain handlers; the edges of the range count.
TEST_F(Routing, FormulaParameterIdsGoToTheFormulaSlotCodeFirst)
{
    struct Case {
        int id;
        bool plain;  // whether the plain button handlers see the click
    } cases[] = {
        {999999, true}, {1000000, false}, {4000000, false}, {4000001, true}, {26998, true},
    };
    for (const bool withFractal : {false, true}) {
        if (withFractal)
            MakeCurrent("F");
        for (const Case& c : cases) {
            g_calls.clear();
            UR_ButtonClicked(c.id);
            EXPECT_EQ(c.plain ? "button " + std::to_string(c.id) : "", g_calls.empty() ? "" : g_calls[0])
                << c.id << (withFractal ? " with a fractal" : "");
        }
    }
}

// The toolbar's folder box renames the current folder, with and without a
// current fractal, with the name the box reported, whatever the box holds
// by then.
TEST_F(Routing, TheFolderBoxRenamesWithTheTextItReported)
{
    Field(FOLDER_COMBO_ID, "Held");
    const EntryValue first = TypedText("First"), second = TypedText("Second");
    HandleEntryChanged(FOLDER_COMBO_ID, 1, 0, &first);
    EXPECT_STREQ("First", CurrentFolder->name);
    MakeCurrent("Spiral");
    HandleEntryChanged(FOLDER_COMBO_ID, 1, 0, &second);
    EXPECT_STREQ("Second", CurrentFolder->name);
    // Another control's text renames nothing.
    HandleEntryChanged(1601, 1, 0, &first);
    EXPECT_STREQ("Second", CurrentFolder->name);
}

// The tab each page shows, read from the pages themselves, as
// "page tab" joined by "|"; a page at -1 has shown nothing since Forget.
struct PageTabs {
    static void Forget()
    {
        g_TransformationPage.softwareTab = -1;
        g_PlasmaPage.currentTab = -1;
        g_EscapeTimePage.currentTab = -1;
        g_CommentTab = -1;
        g_OptionsTab = -1;
    }
    static std::string Shown()
    {
        std::string shown;
        auto add = [&](const char* page, int tab) {
            if (tab >= 0)
                shown += (shown.empty() ? "" : "|") + std::string(page) + " " + std::to_string(tab);
        };
        add("transformation", g_TransformationPage.softwareTab);
        add("plasma", g_PlasmaPage.currentTab);
        add("escapetime", g_EscapeTimePage.currentTab);
        add("comments", g_CommentTab);
        add("options", g_OptionsTab);
        return shown;
    }
    ~PageTabs()
    {
        g_TransformationPage = TransformationPage{};
        g_PlasmaPage.currentTab = g_EscapeTimePage.currentTab = 0;
        g_CommentTab = g_OptionsTab = 0;
    }
};

// Which tab controls reach which page, with and without a current fractal
// (pages that need one show nothing without it); the Fractal Formulas
// window's tabs are remembered, a function tab with its own sub-tab.
TEST_F(Routing, TabChangesFollowTheTable)
{
    PageTabs pages;
    struct Case {
        int id, index;
        const char* withoutFractal;  // "|"-joined pages shown
        const char* withFractal;
    } cases[] = {
        {414, 2, "transformation 2", "transformation 2"},
        {1462, 1, "transformation 1", "transformation 1"},
        {563, 3, "", "plasma 3"},
        {731, 1, "", "comments 1"},
        {1002, 1, "escapetime 1", "escapetime 1"},
        {2201, 4, "options 4", "options 4"},
        {1821, 1, "", ""},
        {1811, 1, "", ""},
        {999, 1, "", ""},    // not a tab control
    };
    auto run = [&](bool withFractal) {
        g_RememberedTabs = RememberedTabs{};
        for (const Case& c : cases) {
            PageTabs::Forget();
            HandleTabChanged(nullptr, c.id, c.index);
            EXPECT_EQ(withFractal ? c.withFractal : c.withoutFractal, PageTabs::Shown()) << c.id;
        }
        // Function tab 1 came back on the sub-tab it was left on.
        EXPECT_EQ(1, g_RememberedTabs.formulaMain);
        EXPECT_EQ(1, g_RememberedTabs.formulaSub[1]);
        EXPECT_EQ(4, g_RememberedTabs.options);
    };
    run(false);
    MakeCurrent("P");
    run(true);
}

// An unedited comment is not committed on a tab switch: no undo step (the
// commit of an edited one is the app tests'
// ToolWindowGlue.CommentsTabSwitchTakesTheEditedTemplate).
TEST_F(Routing, CommentsTabSwitchLeavesAnUneditedTextAlone)
{
    PageTabs pages;
    Fractal* fractal = MakeCurrent("Spiral");
    const int steps = fractal->undoSteps.Count();
    HandleTabChanged(nullptr, 731, 2);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(steps, fractal->undoSteps.Count());
    EXPECT_EQ(2, g_CommentTab);
}

// Added handlers are asked in their order until one takes the id; one
// added twice is asked once; an id nobody takes is reported as not taken.
TEST(ButtonHandlers, AreAskedInOrderUntilOneTakesTheId)
{
    static std::vector<std::string> asked;
    AddButtonHandler([](int id) {
        asked.push_back("first " + std::to_string(id));
        return id == 1488;
    });
    bool (*second)(int) = [](int id) {
        asked.push_back("second " + std::to_string(id));
        return id == 1537;
    };
    AddButtonHandler(second);
    AddButtonHandler(second);
    EXPECT_TRUE(HandleButtonRequest(1488));
    EXPECT_TRUE(HandleButtonRequest(1537));
    EXPECT_FALSE(HandleButtonRequest(99999));
    EXPECT_EQ((std::vector<std::string>{"first 1488", "first 1537", "second 1537", "first 99999", "second 99999"}),
              asked);
}

}  // namespace
