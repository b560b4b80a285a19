// The Tip of the Day window's choice of tip, and the Options window's
// buttons, switches, radios and lists through the binder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "document/ParameterTables.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaEdit.h"
#include "foundation/Messages.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/TipWindow.h"
#include "ui/UiHandlers.h"

namespace {

// The binding of the table's row with this id.
const ControlBinding& RowOf(const ControlDescriptor* table, int id)
{
    // The table ends at the row whose type is 0. A row with the id but no binding is passed over,
    // so a later row with the same id can still match.
    for (const ControlDescriptor* row = table; row->type != 0; row++)
        if (row->id == id && row->binding != nullptr)
            return *row->binding;
    // ADD_FAILURE marks the test failed but does not leave the function, so a binding must still
    // be returned. The static one stays valid after the return, as the reference requires.
    ADD_FAILURE() << "no bound row " << id;
    static const ControlBinding none = {};
    return none;
}

// Stands in for what a control reports. The source is a plain number by default; the list test
// changes it to a choice before handing it on.
EntryValue Reported(double number, const char* text = nullptr)
{
    EntryValue v;
    v.source = REPORTED_NUMBER;
    v.number = number;
    v.text = text;
    return v;
}

const ControlBinding& OptionsRow(int id)
{
    return RowOf(OptionsMainTable, id);
}

// An index past the end goes back to 0 rather than being taken modulo the count: with three tips 7
// gives 0, not 1. One before the start gives the last tip, so -1 gives 2.
TEST(TipWindow, StepsRoundTheTableAndShowsNothingWithoutTips)
{
    const TipEntry tips[3] = {{"a", "first"}, {"b", "second"}, {"c", "third"}};
    struct Case {
        int index, shown;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}, {7, 0}, {-1, 2}};
    for (const Case& c : cases) {
        // TipToShow corrects the index through the pointer, so a copy is passed and the case keeps
        // its starting value for the failure message.
        int index = c.index;
        const TipEntry* tip = TipToShow(tips, 3, &index);
        ASSERT_NE(nullptr, tip);
        EXPECT_EQ(c.shown, index) << c.index;
        EXPECT_EQ(&tips[c.shown], tip) << c.index;
    }
    int index = 0;
    EXPECT_EQ(nullptr, TipToShow(nullptr, 0, &index)) << "an empty table has no entry 0";
    EXPECT_EQ(0, index);

    int count = 0;
    ASSERT_NE(nullptr, TipTable(&count));
    EXPECT_GT(count, 0);
}

// The buttons only add or subtract one and leave Tipnum outside the table at either end: count
// after the last tip, -1 before the first. TipToShow brings such a value back into range.
TEST(TipWindow, NextAndPreviousStepTheRememberedTip)
{
    StartToolkitOnce();
    ASSERT_TRUE(BuildWindowLayouts());
    int count = 0;
    TipTable(&count);
    Tipnum = count - 1;
    EditBinding(nullptr, RowOf(TipMainTable, 1442), Reported(1), 1, 0);
    EXPECT_EQ(count, Tipnum) << "wrapped when the window shows it";
    Tipnum = 0;
    EditBinding(nullptr, RowOf(TipMainTable, 1443), Reported(1), 1, 0);
    EXPECT_EQ(-1, Tipnum);
    Tipnum = 0;
}

struct RegistryWrite {
    std::string name;
    DWORD value;
};
// Remember is static and has no fixture object to write to, so the writes are collected here and
// SetUp empties the list before each test.
std::vector<RegistryWrite> g_Writes;

class OptionsButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        ASSERT_TRUE(BuildWindowLayouts());
        g_Writes.clear();
        saved = g_SettingsRegistry;
        savedSetDword = g_UiHandlers.SetRegistryDword;
        // Both hooks lead to the same recorder, so a write made through either of them is counted.
        g_SettingsRegistry.setDword = &Remember;
        g_UiHandlers.SetRegistryDword = &Remember;
        savedLines = g_NumberOfOutputMessages;
        savedPriority = g_TaskPriority;
        savedUndo = g_UndoSteps;
    }
    void TearDown() override
    {
        g_SettingsRegistry = saved;
        g_UiHandlers.SetRegistryDword = savedSetDword;
        // The reset comes before the three saved numbers are put back, so they end as they were
        // before the test whatever the reset does to them.
        ResetSettings();
        g_NumberOfOutputMessages = savedLines;
        g_TaskPriority = savedPriority;
        g_UndoSteps = savedUndo;
    }
    static int Remember(const char* subKey, const char* name, DWORD value)
    {
        g_Writes.push_back({std::string(subKey) + "\\" + name, value});
        return 0;
    }
    SettingsRegistry saved;
    decltype(g_UiHandlers.SetRegistryDword) savedSetDword;
    int savedLines = 0, savedPriority = 0, savedUndo = 0;
};

TEST_F(OptionsButtons, SelectAllAndNoneSetTheEightConfirmations)
{
    const int flags[] = {CNF_DelProj, CNF_DelTask, CNF_DelPic, CNF_End, CNF_DelPal, CNF_DelAnm, CNF_DelFrm, CNF_CvtFormula};
    // None is pressed before All, so the second press has to turn every flag from 0 to 1 and
    // cannot pass on values that were already set.
    EditBinding(nullptr, OptionsRow(2218), Reported(1), 1, 0);
    for (int flag : flags)
        EXPECT_EQ(0, FractalTypeFlags[flag]) << flag;
    EXPECT_EQ(0, g_ConfirmDeleteFormula);
    EditBinding(nullptr, OptionsRow(2217), Reported(1), 1, 0);
    for (int flag : flags)
        EXPECT_EQ(1, FractalTypeFlags[flag]) << flag;
    EXPECT_EQ(1, g_ConfirmDeleteFormula);
    EXPECT_TRUE(g_Writes.empty());
}

TEST_F(OptionsButtons, SwitchesStoreTheirSettingAndCompilerOnesAreRemembered)
{
    struct Case {
        int id;
        int (*value)();
    } cases[] = {
        {2211, [] { return FractalTypeFlags[CNF_DelProj]; }},
        {2216, [] { return FractalTypeFlags[CNF_End]; }},
        {2214, [] { return FractalTypeFlags[CNF_DelFrm] + 2 * g_ConfirmDeleteFormula; }},
        {2237, [] { return AutoSave; }},
        {2242, [] { return RedrawOnResize; }},
        {2268, [] { return static_cast<int>(SoundOnFinish); }},
        {2226, [] { return static_cast<int>(g_AnimatedZoom); }},
        {2240, [] { return g_ProduceCompilerWarnings; }},
    };
    // Each switch is turned to the opposite of its present state, so the test does not depend on
    // the defaults. Row 2214 drives two settings, read as first plus twice the second: both on
    // give 3, while 1 or 2 would mean that only one followed.
    for (const Case& c : cases) {
        const bool before = c.value() != 0;
        EditBinding(nullptr, OptionsRow(c.id), Reported(before ? 0 : 1), 1, 0);
        EXPECT_EQ(before ? 0 : c.id == 2214 ? 3 : 1, c.value()) << c.id;
    }
    // Of all the rows pressed, only 2240 may write to the registry, and only once.
    ASSERT_EQ(1u, g_Writes.size());
    EXPECT_EQ("Properties\\ProduceCompilerWarnings", g_Writes[0].name);
    EXPECT_EQ(static_cast<DWORD>(g_ProduceCompilerWarnings), g_Writes[0].value);
    // The fixture does not save this setting itself, so it is set back by hand.
    g_ProduceCompilerWarnings = 1;
}

// The setting starts at -1, which no case expects, so a radio going off that stored anything would
// show, even for the rows whose own value is 0.
TEST_F(OptionsButtons, RadiosChooseDepthAndModifiers)
{
    struct Case {
        int id;
        int* setting;
        int value;
    } cases[] = {
        {2205, &g_DisplayDepthSetting, 24}, {2204, &g_DisplayDepthSetting, 8},
        {2246, &keyboardMouseMove, 4},      {2249, &keyboardMouseWheel, 2},
        {2252, &keyboardZoomRect, 1},       {2255, &keyboardZoomIn, 0},
        {2263, &keyboardContext, 0},        {2261, &keyboardZoomOut, 2},
    };
    for (const Case& c : cases) {
        *c.setting = -1;
        // A radio that goes off leaves the setting to the one that went on.
        EditBinding(nullptr, OptionsRow(c.id), Reported(0), 1, 0);
        EXPECT_EQ(-1, *c.setting) << c.id;
        EditBinding(nullptr, OptionsRow(c.id), Reported(1), 1, 0);
        EXPECT_EQ(c.value, *c.setting) << c.id;
    }
}

// Most rows store the number at the start of the item's text, not its position: index 2 with "4x"
// gives 4. "Below Normal" has no number, and there the index 1 is stored.
TEST_F(OptionsButtons, ListsStoreTheNumberOfTheChosenItem)
{
    struct Case {
        int id;
        int index;
        const char* item;
        int* setting;
        int value;
    } cases[] = {
        {2203, 3, "200", &DrawingSpeed, 200},
        {2227, 2, "4x", &ZoomFactor1, 4},
        {2228, 0, "2x", &ZoomFactor2, 2},
        {2229, 1, "10", &g_UndoSteps, 10},
        {2238, 1, "Below Normal", &g_TaskPriority, 1},
        {2239, 4, "500", &g_NumberOfOutputMessages, 500},
    };
    for (const Case& c : cases) {
        EntryValue chosen = Reported(c.index, c.item);
        chosen.source = REPORTED_CHOICE;
        EditBinding(nullptr, OptionsRow(c.id), chosen, 1, 0);
        EXPECT_EQ(c.value, *c.setting) << c.id;
    }
    ASSERT_EQ(1u, g_Writes.size());
    EXPECT_EQ("Properties\\NumberOfOutputMessages", g_Writes[0].name);
    EXPECT_EQ(500u, g_Writes[0].value);
}

}  // namespace
