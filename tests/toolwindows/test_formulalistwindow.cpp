// The IFS and L-system formula windows opened for real: showing a formula
// (null or unlisted: the first) puts its name and parts into the fields,
// the lists are refilled, and renaming carries the fractals that use the
// formula along. What the windows show is read back from their controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>
#include <string>
#include <vector>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ControlValues.h"
#include "app/HandlerBindings.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"

namespace {

enum { IFS_LIST = 927, IFS_NAME = 928, IFS_INDEX = 944 };
enum { LSYSTEM_LIST = 1707, LSYSTEM_NAME = 1708, LSYSTEM_ANGLE = 1709, LSYSTEM_AXIOM = 1710, LSYSTEM_RULES = 1711 };

// The formula windows' operations bound once; each test opens its window
// and leaves with the windows closed and the formulas and fractals it
// listed gone.
class FormulaListWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartToolWindowEnvironment();
        BindFormulaEditorWindows();
    }
    static void TearDownTestSuite() { EndToolWindowEnvironment(); }
    void SetUp() override { FolderList.Append(&folder); }
    void TearDown() override
    {
        for (ListNode* n; (n = folder.fractals.GetHead()) != nullptr;) {
            folder.fractals.Remove(n);
            delete n;
        }
        FolderList.Remove(&folder);
        CloseAllToolWindows();
        g_IfsFormulas.DeleteAllNodes();
        g_LSystemFormulas.DeleteAllNodes();
        g_CurrentIfsFormula = nullptr;
        g_CurrentLSystemFormula = nullptr;
    }
    // A fractal of the kind in a listed folder, using the formula named.
    Fractal* AddFractal(int type, const char* formula)
    {
        Fractal* f = new Fractal(type, 0);
        snprintf(FormulaOf(f), 64, "%s", formula);
        folder.fractals.Append(f);
        return f;
    }
    static char* FormulaOf(Fractal* f)
    {
        if (f->header->Type == FT_IFS)
            return TypeParameters<IFSParameters>(f)->Formula;
        return TypeParameters<LSystemParameters>(f)->Formula;
    }

    FractalFolder folder;
};

std::string Text(int id)
{
    char text[1000] = "";
    EXPECT_TRUE(ReadControlText(id, text, sizeof text)) << id;
    return text;
}

std::vector<std::string> ListItems(int id)
{
    std::vector<std::string> items;
    PControl* list = FindToolControl(id);
    if (list == nullptr)
        return items;
    int count = (int)SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char item[100] = "";
        SendMessageA(list->hwnd, LB_GETTEXT, i, (LPARAM)item);
        items.push_back(item);
    }
    return items;
}

// A listed IFS formula whose map m has m + 1 as m11 and 1 as probability.
IfsFormula* MakeIfsFormula(const char* name, int maps)
{
    auto* f = new IfsFormula(name);
    for (int m = 0; m < maps; m++) {
        auto* t = new IfsTransformation();
        t->SetText(IFS_M11, std::to_string(m + 1).c_str());
        t->SetText(IFS_PROBABILITY, "1");
        CompileIfsTransformation(t, name, 1);
        f->transformations.Append(t);
    }
    g_IfsFormulas.InsertSorted(f, true);
    return f;
}

// The IFS window's list selection, name, filled coefficient fields and
// "Index" counter (its maximum and value), a line each.
std::string IfsShown()
{
    std::string shown = "select " + std::to_string(ReadControlSelection(IFS_LIST)) + "\nname " + Text(IFS_NAME) + "\n";
    for (int i = 0; i < IFS_COEFFICIENTS; i++) {
        std::string field = Text(IFS_CONTROL_FIRST + i);
        if (!field.empty())
            shown += "field " + std::to_string(i) + " " + field + "\n";
    }
    double value = 0;
    EXPECT_TRUE(ReadControlNumber(IFS_INDEX, &value));
    PControl* field = FindToolControl(IFS_INDEX);
    int maximum = field && field->typeId == CT_NUMBERSLIDER_EDIT ? (int)static_cast<PNumberEdit*>(field)->maximum : -1;
    return shown + "counter " + std::to_string(maximum) + " " + std::to_string((int)value) + "\n";
}

// An edited coefficient takes the text in any case, and the new stream only
// when it parses; other controls change nothing.
TEST_F(FormulaListWindow, UpdateIfsExpressionFromControl)
{
    ASSERT_EQ(2, OpenToolWindow(WID_FORMULA_IFS));
    IfsTransformation t;
    t.SetText(IFS_T2, "1.6");
    CompileIfsTransformation(&t, "Fern", 1);
    uint32_t* before = t.Stream(IFS_T2);
    ASSERT_NE(before, nullptr);

    ASSERT_TRUE(WriteControlText(940, "p1*2"));
    UpdateIfsExpressionFromControl(&t, 940);
    EXPECT_STREQ(t.Text(IFS_T2), "p1*2");
    EXPECT_EQ(t.TextSize(IFS_T2), 14);
    EXPECT_NE(t.Stream(IFS_T2), nullptr);
    uint32_t* edited = t.Stream(IFS_T2);

    {
        ScriptedBoxes boxes;
        ASSERT_TRUE(WriteControlText(940, "p1*"));
        UpdateIfsExpressionFromControl(&t, 940);
        EXPECT_STREQ(t.Text(IFS_T2), "p1*");
        EXPECT_EQ(t.Stream(IFS_T2), edited);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Parsing:\nOffending line: p1*\n          Number of operands doesn't match the number of operators");
    }
    for (int id = IFS_CONTROL_FIRST; id <= IFS_CONTROL_LAST; id++)
        ASSERT_TRUE(WriteControlText(id, "9"));
    ASSERT_TRUE(WriteControlText(IFS_NAME, "9"));
    for (int id : {(int)IFS_NAME, 929, 943}) {
        UpdateIfsExpressionFromControl(&t, id);
        for (int i = 0; i < IFS_COEFFICIENTS; i++)
            EXPECT_TRUE(!t.Text(i) || strcmp(t.Text(i), "9") != 0);
    }
    UpdateIfsExpressionFromControl(&t, 930);
    EXPECT_STREQ(t.Text(IFS_M11), "9");
}

TEST_F(FormulaListWindow, ShowIfsFormula)
{
    ASSERT_EQ(2, OpenToolWindow(WID_FORMULA_IFS));
    std::string before = IfsShown();
    ShowIfsFormula(nullptr, 0);
    EXPECT_EQ(g_CurrentIfsFormula, nullptr);
    EXPECT_EQ(IfsShown(), before);

    IfsFormula* a = MakeIfsFormula("A", 2);
    IfsFormula* b = MakeIfsFormula("B", 3);
    IfsFormula unlisted("Unlisted");
    RefreshIfsFormulaLists();
    struct Case {
        IfsFormula* formula;
        int index;
        const char* shown;
    } cases[] = {
        {b, 1, "select 1\nname B\nfield 0 2\nfield 12 1\ncounter 4 2\n"},
        {b, 9, "select 1\nname B\nfield 0 3\nfield 12 1\ncounter 4 3\n"},     // clamped to the last
        {b, -4, "select 1\nname B\nfield 0 1\nfield 12 1\ncounter 4 1\n"},
        {b, 3, "select 1\nname B\ncounter 4 4\n"},                            // a new map: empty fields
        {nullptr, 1, "select 0\nname A\nfield 0 2\nfield 12 1\ncounter 3 2\n"},  // null: the first formula
        {&unlisted, 1, "select 0\nname A\nfield 0 1\nfield 12 1\ncounter 3 1\n"},  // unknown: the first, map 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ShowIfsFormula(c.formula, c.index);
        EXPECT_EQ(IfsShown(), c.shown);
    }
    EXPECT_EQ(g_CurrentIfsFormula, a);
}

// Renaming carries the fractals that use the formula along and keeps the
// list in name order with unique names; the lists are refilled.
TEST_F(FormulaListWindow, RenameIfsFormulaAndRefresh)
{
    ASSERT_EQ(2, OpenToolWindow(WID_FORMULA_IFS));
    IfsFormula* fern = MakeIfsFormula("Fern", 1);
    MakeIfsFormula("Leaf", 1);
    MakeIfsFormula("Zeta", 1);
    Fractal* user = AddFractal(FT_IFS, "Fern");
    Fractal* stranger = AddFractal(FT_IFS, "Zeta");

    RenameListedIfsFormula(fern, "Tree");
    EXPECT_STREQ(fern->name, "Tree");
    EXPECT_STREQ(FormulaOf(user), "Tree");
    EXPECT_STREQ(FormulaOf(stranger), "Zeta");
    EXPECT_EQ(std::vector<std::string>({"Leaf", "Tree", "Zeta"}), ListItems(IFS_LIST));
    EXPECT_EQ(g_CurrentIfsFormula, nullptr) << "a formula not shown stays unshown";

    RenameListedIfsFormula(fern, "leaf");
    EXPECT_STREQ(fern->name, "leaf.1");
    EXPECT_EQ(g_IfsFormulas.IndexOf(fern), 1);
}

// The L-system window's fields as the calls that filled them.
std::vector<std::string> LSystemShown()
{
    double angle = 0;
    EXPECT_TRUE(ReadControlNumber(LSYSTEM_ANGLE, &angle));
    char rules[1000] = "";
    if (PControl* editor = FindToolControl(LSYSTEM_RULES))
        GetWindowTextA(editor->hwnd, rules, sizeof rules);
    std::string lines;
    for (const char* c = rules; *c; c++)
        if (*c != '\r')
            lines += *c;
    return {"select " + std::to_string(ReadControlSelection(LSYSTEM_LIST)), "name " + Text(LSYSTEM_NAME),
            "axiom " + Text(LSYSTEM_AXIOM), "angle " + std::to_string((int)angle), "rules " + lines};
}

TEST_F(FormulaListWindow, ShowRefreshAndRenameLSystemFormula)
{
    ASSERT_EQ(2, OpenToolWindow(WID_FORMULA_LSYSTEM));
    LSystemFormula* formula = new LSystemFormula("TestCurve");
    formula->SetAxiom("F+X");
    formula->SetRules("F=FF X=[F]");
    formula->angleDivisor = 6;
    g_LSystemFormulas.InsertSorted(formula, false);
    LSystemFormula* other = new LSystemFormula("Alpha");
    g_LSystemFormulas.InsertSorted(other, false);
    RefreshLSystemFormulaLists();
    EXPECT_EQ(std::vector<std::string>({"Alpha", "TestCurve"}), ListItems(LSYSTEM_LIST));

    // A null formula, or one not in the list, shows the first formula.
    LSystemFormula stray("Stray");
    ShowLSystemFormula(&stray);
    EXPECT_EQ(other, g_CurrentLSystemFormula);
    ShowLSystemFormula(formula);
    const std::vector<std::string> shown = {"select 1", "name TestCurve", "axiom F+X", "angle 6",
                                            "rules F=FF\nX=[F]\n"};
    EXPECT_EQ(shown, LSystemShown());

    // Renaming gives the fractals that name the formula the new name and
    // keeps the list in name order.
    Fractal* user = AddFractal(FT_LSYSTEM, "testcurve");
    RenameListedLSystemFormula(formula, "Aardvark");
    EXPECT_STREQ("Aardvark", FormulaOf(user));
    EXPECT_EQ(formula, g_LSystemFormulas.GetHead());
    EXPECT_EQ(std::vector<std::string>({"Aardvark", "Alpha"}), ListItems(LSYSTEM_LIST));
    // A name another formula has is made unique.
    RenameListedLSystemFormula(formula, "alpha");
    EXPECT_STRCASENE("alpha", formula->name);
}

}  // namespace
