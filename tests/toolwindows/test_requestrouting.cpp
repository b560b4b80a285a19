// The request entry points: the failure report of each guard (entry point,
// control id, fractal), the formula-parameter range taken before any plain
// handler, the order of the two entry-change handlers, and the tab-change
// table with its remembered tabs.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/Services.h"
#include "tests/document/FolderTestSupport.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/TransformationWindow.h"

namespace {

const DWORD kFailure = 0xE0005A11;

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

class Routing : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        g_calls.clear();
        g_reports.clear();
        g_codes.clear();
        g_fail = false;
        savedReport = Services().reportFailure.Get();
        Services().reportFailure = &RecordReport;
        g_RequestHandlers.buttonClicked = [](int id) { Call("button " + std::to_string(id)); };
        g_RequestHandlers.handlePopup = [](int id) { Call("popup " + std::to_string(id)); };
        g_RequestHandlers.listBoxSelected = [](int id) { Call("list " + std::to_string(id)); };
        g_RequestHandlers.listBoxDblclk = [](int id) { Call("dblclk " + std::to_string(id)); };
        g_RequestHandlers.fractPicEntryChanged = [](Fractal* f, int id, int record, int recordOnly, const EntryValue*) {
            Call("fractal " + std::string(f->name) + " " + std::to_string(id) + " " + std::to_string(record) +
                 std::to_string(recordOnly));
        };
        g_RequestHandlers.noFractPicEntryChanged = [](int id, int record, int recordOnly) {
            Call("settings " + std::to_string(id) + " " + std::to_string(record) + std::to_string(recordOnly));
        };
        g_RequestHandlers.formulaControl = [](int event, Fractal* f, int id, int, int) {
            Call("formula " + std::to_string(event) + " " + f->name + " " + std::to_string(id));
        };
    }
    void TearDown() override
    {
        g_RequestHandlers = RequestHandlers{};
        g_RememberedTabs = RememberedTabs{};
        Services().reportFailure = savedReport;
        FolderFixture::TearDown();
    }
    Fractal* MakeCurrent(const char* name)
    {
        FractalFolder* folder = NewFolder("routing.par");
        Fractal* fractal = Named(name);
        folder->AddFractal(fractal, false);
        CurrentFolder = folder;
        folder->currentFractal = fractal;
        return fractal;
    }

    int (*savedReport)(DWORD, const char*) = nullptr;
};

// Each guard reports the exception's code and its own text; the ones
// without a fractal argument name the fractal current at report time.
TEST_F(Routing, GuardsReportEntryPointIdAndFractal)
{
    g_fail = true;
    struct Case {
        void (*call)();
        const char* withoutFractal;
        const char* withFractal;
    } cases[] = {
        {[] { UR_ButtonClicked(212); }, "UR_ButtonClicked ID:212 Fractal:No fractal selected",
         "UR_ButtonClicked ID:212 Fractal:Spiral"},
        {[] { UR_HandlePopup(300); }, "UR_HandlePopup ID:300 Fractal:No fractal selected",
         "UR_HandlePopup ID:300 Fractal:Spiral"},
        {[] { UR_ListBoxSelected(301); }, "UR_ListBoxSelected ID:301 Fractal:No fractal selected",
         "UR_ListBoxSelected ID:301 Fractal:Spiral"},
        {[] { UR_ListBoxDblclk(302); }, "UR_ListBoxDblclk ID:302 Fractal:No fractal selected",
         "UR_ListBoxDblclk ID:302 Fractal:Spiral"},
        {[] { UR_NoFractPic_EntryChanged(303, 1, 0); }, "UR_NoFractPic_EntryChanged ID:303",
         "UR_NoFractPic_EntryChanged ID:303"},
    };
    for (const Case& c : cases) {
        g_reports.clear();
        c.call();
        ASSERT_EQ(1u, g_reports.size());
        EXPECT_EQ(c.withoutFractal, g_reports[0]);
    }
    MakeCurrent("Spiral");
    for (const Case& c : cases) {
        g_reports.clear();
        c.call();
        ASSERT_EQ(1u, g_reports.size());
        EXPECT_EQ(c.withFractal, g_reports[0]);
    }
    EXPECT_EQ(kFailure, g_codes.back());

    // The fractal handed in is the one named, even when another is current.
    Fractal other;
    other.SetName("Other");
    g_reports.clear();
    UR_FractPic_EntryChanged(&other, 733, 1, 0);
    ASSERT_EQ(1u, g_reports.size());
    EXPECT_EQ("UR_FractPic_EntryChanged ID:733 Fractal:Other", g_reports[0]);
}

// Formula-parameter ids go to the formula-slot code (only with a current
// fractal) and never to the plain handlers; the edges of the range count.
TEST_F(Routing, FormulaParameterIdsGoToTheFormulaSlotCodeFirst)
{
    struct Case {
        int id;
        const char* withoutFractal;  // what the click reaches
        const char* withFractal;
    } cases[] = {
        {999999, "button 999999", "button 999999"},
        {1000000, "", "formula 0 F 1000000"},
        {4000000, "", "formula 0 F 4000000"},
        {4000001, "button 4000001", "button 4000001"},
        {212, "button 212", "button 212"},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        UR_ButtonClicked(c.id);
        EXPECT_EQ(c.withoutFractal, g_calls.empty() ? "" : g_calls[0]) << c.id;
    }
    Fractal* f = MakeCurrent("F");
    for (const Case& c : cases) {
        g_calls.clear();
        UR_ButtonClicked(c.id);
        EXPECT_EQ(c.withFractal, g_calls.empty() ? "" : g_calls[0]) << c.id;
    }
    g_calls.clear();
    UR_FractPic_EntryChanged(f, 2000000, 0, 0);
    UR_NoFractPic_EntryChanged(2000000, 1, 0);
    EXPECT_EQ(std::vector<std::string>{"formula 4 F 2000000"}, g_calls) << "settings never see formula ids";
}

// Without a current fractal only the settings handler runs; with one the
// fractal's handler runs first, both with the flags as given.
TEST_F(Routing, EntryChangesReachTheFractalFirstThenTheSettings)
{
    HandleEntryChanged(nullptr, 450, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"settings 450 00"}, g_calls);
    MakeCurrent("Spiral");
    g_calls.clear();
    HandleEntryChanged(nullptr, 450, 1, 1);
    EXPECT_EQ((std::vector<std::string>{"fractal Spiral 450 11", "settings 450 11"}), g_calls);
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

// An unedited comment is not committed on a tab switch (the commit of an
// edited one is the app tests' ToolWindowGlue.CommentsTabSwitchTakesTheEditedTemplate).
TEST_F(Routing, CommentsTabSwitchLeavesAnUneditedTextAlone)
{
    PageTabs pages;
    MakeCurrent("Spiral");
    HandleTabChanged(nullptr, 731, 2);
    EXPECT_TRUE(g_calls.empty());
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
