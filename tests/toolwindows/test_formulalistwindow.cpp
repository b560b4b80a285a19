// The IFS and L-system formula windows opened for real: showing a formula
// (null or unlisted: the first) puts its name and parts into the fields,
// the lists are refilled, and renaming carries the fractals that use the
// formula along. What the windows show is read back from their controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "fractals/lsystem/LSystemFormula.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"

namespace {

enum { LSYSTEM_LIST = 1707, LSYSTEM_NAME = 1708, LSYSTEM_ANGLE = 1709, LSYSTEM_AXIOM = 1710, LSYSTEM_RULES = 1711 };

// The window of the kind open with its operations bound; closed again
// with the formulas and fractals the test listed.
class FormulaWindow {
public:
    explicit FormulaWindow(int id) : id(id)
    {
        StartToolWindowEnvironment();
        BindFormulaEditorWindows();
        EXPECT_EQ(2, OpenToolWindow(id));
        FolderList.Append(&folder);
    }
    ~FormulaWindow()
    {
        for (ListNode* n; (n = folder.fractals.GetHead()) != nullptr;) {
            folder.fractals.Remove(n);
            delete n;
        }
        FolderList.Remove(&folder);
        CloseToolWindow(id, false);
        EndToolWindowEnvironment();
        g_LSystemFormulas.DeleteAllNodes();
        g_CurrentLSystemFormula = nullptr;
    }
    Fractal* AddFractal(int type, const char* formula)
    {
        Fractal* f = new Fractal(type, 0);
        snprintf(static_cast<LSystemParameters*>(f->typeParameters)->Formula, 64, "%s", formula);
        folder.fractals.Append(f);
        return f;
    }

    const int id;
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

TEST(LSystemFormulaWindow, ShowRefreshAndRename)
{
    FormulaWindow window(WID_FORMULA_LSYSTEM);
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
    Fractal* user = window.AddFractal(FT_LSYSTEM, "testcurve");
    RenameListedLSystemFormula(formula, "Aardvark");
    EXPECT_STREQ("Aardvark", static_cast<LSystemParameters*>(user->typeParameters)->Formula);
    EXPECT_EQ(formula, g_LSystemFormulas.GetHead());
    EXPECT_EQ(std::vector<std::string>({"Aardvark", "Alpha"}), ListItems(LSYSTEM_LIST));
    // A name another formula has is made unique.
    RenameListedLSystemFormula(formula, "alpha");
    EXPECT_STRCASENE("alpha", formula->name);
}

}  // namespace
