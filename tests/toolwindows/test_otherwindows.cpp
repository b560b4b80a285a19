// The Tip of the Day window's choice of tip and the Options window's
// buttons, through the one button dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "document/ParameterTables.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaEdit.h"
#include "foundation/Messages.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/TipWindow.h"

namespace {

TEST(TipWindow, StepsRoundTheTableAndShowsNothingWithoutTips)
{
    const TipEntry tips[3] = {{"a", "first"}, {"b", "second"}, {"c", "third"}};
    struct Case {
        int index, shown;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}, {7, 0}, {-1, 2}};
    for (const Case& c : cases) {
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

TEST(TipWindow, NextAndPreviousStepTheRememberedTip)
{
    int count = 0;
    TipTable(&count);
    Tipnum = count - 1;
    EXPECT_TRUE(HandleButtonRequest(1442));
    EXPECT_EQ(count, Tipnum) << "wrapped when the window shows it";
    Tipnum = 0;
    EXPECT_TRUE(HandleButtonRequest(1443));
    EXPECT_EQ(-1, Tipnum);
    Tipnum = 0;
}

struct RegistryWrite {
    std::string name;
    DWORD value;
};
std::vector<RegistryWrite> g_Writes;

class OptionsButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Writes.clear();
        saved = g_SettingsRegistry;
        g_SettingsRegistry.setDword = [](const char* subKey, const char* name, DWORD value) {
            g_Writes.push_back({std::string(subKey) + "\\" + name, value});
            return 0;
        };
    }
    void TearDown() override
    {
        g_SettingsRegistry = saved;
        ResetSettings();
    }
    SettingsRegistry saved;
};

TEST_F(OptionsButtons, SelectAllAndNoneSetTheEightConfirmations)
{
    const int flags[] = {CNF_DelProj, CNF_DelTask, CNF_DelPic, CNF_End, CNF_DelPal, CNF_DelAnm, CNF_DelFrm, CNF_CvtFormula};
    EXPECT_TRUE(HandleButtonRequest(2218));
    for (int flag : flags)
        EXPECT_EQ(0, FractalTypeFlags[flag]) << flag;
    EXPECT_EQ(0, g_ConfirmDeleteFormula);
    EXPECT_TRUE(HandleButtonRequest(2217));
    for (int flag : flags)
        EXPECT_EQ(1, FractalTypeFlags[flag]) << flag;
    EXPECT_EQ(1, g_ConfirmDeleteFormula);
    EXPECT_TRUE(g_Writes.empty());
}

TEST_F(OptionsButtons, SwitchesToggleTheirSettingAndCompilerOnesAreStored)
{
    struct Case {
        int id;
        int (*value)();
    } cases[] = {
        {2211, [] { return FractalTypeFlags[CNF_DelProj]; }},
        {2216, [] { return FractalTypeFlags[CNF_End]; }},
        {2237, [] { return AutoSave; }},
        {2242, [] { return RedrawOnResize; }},
        {2268, [] { return static_cast<int>(SoundOnFinish); }},
        {2240, [] { return g_ProduceCompilerWarnings; }},
    };
    for (const Case& c : cases) {
        const int before = c.value();
        EXPECT_TRUE(HandleButtonRequest(c.id)) << c.id;
        EXPECT_EQ(!before, c.value() != 0) << c.id;
    }
    ASSERT_EQ(1u, g_Writes.size());
    EXPECT_EQ("Properties\\ProduceCompilerWarnings", g_Writes[0].name);
    EXPECT_EQ(static_cast<DWORD>(g_ProduceCompilerWarnings), g_Writes[0].value);
    g_ProduceCompilerWarnings = 1;
}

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
        EXPECT_TRUE(HandleButtonRequest(c.id)) << c.id;
        EXPECT_EQ(c.value, *c.setting) << c.id;
    }
    EXPECT_FALSE(HandleButtonRequest(2269));
}

}  // namespace
