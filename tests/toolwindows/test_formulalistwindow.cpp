// The IFS and L-system formula windows opened for real: showing a formula
// (null or unlisted: the first) puts its name and parts into the fields,
// the lists are refilled, and renaming carries the fractals that use the
// formula along; what the editors' fields report goes through the binder
// into the formula shown. What the windows show is read back from their
// controls, reached through their rows' variables.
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
#include "foundation/Thread.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "calc/task/RecordingTask.h"
#include "compiler/CompileHost.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "app/HandlerBindings.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"

namespace {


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

std::string Text(PControl* control)
{
    char text[1000] = "";
    EXPECT_NE(nullptr, control);
    if (control != nullptr)
        GetWindowTextA(control->typeId == CT_NUMBERSLIDER ? static_cast<PNumberSlider*>(control)->edit->hwnd
                                                          : control->hwnd,
                       text, sizeof text);
    return text;
}

std::vector<std::string> ListItems(PControl* list)
{
    std::vector<std::string> items;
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

// What an editor's field reports: a number field its number and text, a
// text field its text.
EntryValue Reported(const char* text, bool number)
{
    EntryValue value;
    value.source = number ? REPORTED_NUMBER : REPORTED_TEXT;
    value.number = atof(text);
    value.text = text;
    return value;
}

// Whether the fractal's task was told to recalculate since the last look.
bool Recalculated(Fractal* f)
{
    bool recalculated = false;
    for (int c : TakeRecordedCommands(f))
        recalculated = recalculated || c == FTC_RECALCULATE;
    return recalculated;
}

// The edit a field of an open editor reports, through the binder.
void Edit(PControl* control, const char* text, bool number = false)
{
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(EditBoundControl(control, Reported(text, number), 1, 0));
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
    std::string shown = "select " + std::to_string(ReadSelectionIn(g_IfsEditorMain.formulas)) + "\nname " +
                        Text(g_IfsEditorMain.name) + "\n";
    for (int i = 0; i < IFS_COEFFICIENTS; i++) {
        std::string field = Text(g_IfsEditorMain.*kIfsCoefficientCells[i]);
        if (!field.empty())
            shown += "field " + std::to_string(i) + " " + field + "\n";
    }
    PControl* slider = g_IfsEditorMain.index;
    int maximum = slider && slider->typeId == CT_NUMBERSLIDER ? (int)static_cast<PNumberSlider*>(slider)->edit->maximum : -1;
    return shown + "counter " + std::to_string(maximum) + " " + Text(slider) + "\n";
}

// A coefficient cell takes its text into its own coefficient of the map
// shown (the stream only when it parses), a cell of the place past the
// last map adds one, "Index" shows another map, and a typed name renames
// the formula, cut to 63 characters. No fractal is touched.
TEST_F(FormulaListWindow, IfsEditorFieldsEditTheFormulaShown)
{
    ASSERT_EQ(2, OpenToolWindow(WID_FORMULA_IFS));
    IfsFormula* fern = MakeIfsFormula("Fern", 1);
    MakeIfsFormula("Leaf", 1);
    RefreshIfsFormulaLists();
    ShowIfsFormula(fern, 0);
    auto* map = static_cast<IfsTransformation*>(fern->transformations.GetHead());

    Edit(g_IfsEditorMain.cell24, "p1*2");
    EXPECT_STREQ("p1*2", map->Text(IFS_T2));
    EXPECT_NE(nullptr, map->Stream(IFS_T2));
    uint32_t* edited = map->Stream(IFS_T2);
    {
        ScriptedBoxes boxes;
        Edit(g_IfsEditorMain.cell24, "p1*");
        EXPECT_STREQ("p1*", map->Text(IFS_T2));
        EXPECT_EQ(edited, map->Stream(IFS_T2)) << "a text that does not parse keeps the stream";
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Parsing:\nOffending line: p1*\n          Number of operands doesn't match the number of operators",
                  boxes.Shown()[0].text);
    }
    // Each cell reaches its own coefficient.
    for (int i = 0; i < IFS_COEFFICIENTS; i++) {
        const std::string text = std::to_string(10 + i);
        Edit(g_IfsEditorMain.*kIfsCoefficientCells[i], text.c_str());
        EXPECT_STREQ(text.c_str(), map->Text(i)) << i;
    }

    // Past the last map: empty cells, and a typed one adds the map.
    Edit(g_IfsEditorMain.index, "2", true);
    EXPECT_EQ(1, g_CurrentIfsTransformation);
    EXPECT_EQ("", Text(g_IfsEditorMain.cell11));
    Edit(g_IfsEditorMain.cell11, "0.5");
    ASSERT_EQ(2, fern->transformations.Count());
    EXPECT_STREQ("0.5", static_cast<IfsTransformation*>(fern->transformations.GetAt(1))->Text(IFS_M11));
    EXPECT_EQ("0.5", Text(g_IfsEditorMain.cell11));
    Edit(g_IfsEditorMain.index, "1", true);
    EXPECT_EQ("10", Text(g_IfsEditorMain.cell11));

    // A name longer than the files hold is refused whole, never cut.
    const std::string kept = fern->name;
    const std::string longName = "Zz" + std::string(70, 'x');
    Edit(g_IfsEditorMain.name, longName.c_str());
    EXPECT_EQ(kept, fern->name);
    EXPECT_EQ(kept, Text(g_IfsEditorMain.name));
    const std::string longest = "Zz" + std::string(61, 'x');
    Edit(g_IfsEditorMain.name, longest.c_str());
    EXPECT_EQ(longest, fern->name);
    EXPECT_EQ(fern, g_IfsFormulas.GetTail()) << "kept in name order";
    Edit(g_IfsEditorMain.name, "leaf");
    EXPECT_STREQ("leaf.1", fern->name) << "made unique";
}

// The L-system editor's axiom and angle go into the formula shown, under
// the formulas' lock, and recalculate the fractals drawn with it; its name
// renames it.
TEST_F(FormulaListWindow, LSystemEditorFieldsEditTheFormulaShown)
{
    ASSERT_EQ(2, OpenToolWindow(WID_FORMULA_LSYSTEM));
    LSystemFormula* curve = new LSystemFormula("Curve");
    curve->SetAxiom("F");
    curve->angleDivisor = 6;
    g_LSystemFormulas.InsertSorted(curve, false);
    Fractal* user = AddFractal(FT_LSYSTEM, "Curve");
    ASSERT_TRUE(AttachRecordingTask(user));
    RefreshLSystemFormulaLists();
    ShowLSystemFormula(curve);

    TakeRecordedCommands(user);
    Edit(g_LSystemEditorMain.axiom, "F+F-F");
    EXPECT_STREQ("F+F-F", curve->axiom);
    EXPECT_TRUE(Recalculated(user));
    Edit(g_LSystemEditorMain.angle, "8", true);
    EXPECT_EQ(8, curve->angleDivisor);
    EXPECT_TRUE(Recalculated(user));
    EXPECT_TRUE(g_LSystemFormulasLock.TryLock()) << "the lock is left free";
    g_LSystemFormulasLock.Unlock();

    Edit(g_LSystemEditorMain.name, "Bend");
    EXPECT_STREQ("Bend", curve->name);
    EXPECT_STREQ("Bend", FormulaOf(user));
    FreeRecordingTask(user);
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
    EXPECT_EQ(std::vector<std::string>({"Leaf", "Tree", "Zeta"}), ListItems(g_IfsEditorMain.formulas));
    EXPECT_EQ(g_CurrentIfsFormula, nullptr) << "a formula not shown stays unshown";

    RenameListedIfsFormula(fern, "leaf");
    EXPECT_STREQ(fern->name, "leaf.1");
    EXPECT_EQ(g_IfsFormulas.IndexOf(fern), 1);
}

// The L-system window's fields as the calls that filled them.
std::vector<std::string> LSystemShown()
{
    std::string lines;
    for (char c : Text(g_LSystemEditorMain.rules))
        if (c != '\r')
            lines += c;
    return {"select " + std::to_string(ReadSelectionIn(g_LSystemEditorMain.formulas)),
            "name " + Text(g_LSystemEditorMain.name), "axiom " + Text(g_LSystemEditorMain.axiom),
            "angle " + std::to_string((int)atof(Text(g_LSystemEditorMain.angle).c_str())), "rules " + lines};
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
    EXPECT_EQ(std::vector<std::string>({"Alpha", "TestCurve"}), ListItems(g_LSystemEditorMain.formulas));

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
    EXPECT_EQ(std::vector<std::string>({"Aardvark", "Alpha"}), ListItems(g_LSystemEditorMain.formulas));
    // A name another formula has is made unique.
    RenameListedLSystemFormula(formula, "alpha");
    EXPECT_STRCASENE("alpha", formula->name);
}

}  // namespace
