// Every editable row of every tool window (a bound row that is no push
// button) has a case in the edit tables: spxui rows lists the binder's rows
// as start-up linked them, and each must be edited by a case of a table
// listed with LIST_EDIT_CASES. A row added to a window without a case, or a
// case table nobody lists, shows here by window and control. The rows a
// formula slot makes count too: spxui rows lists one per kind of control
// (parameter type and part of its row) from a formula with every kind.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/SpxuiEditRows.h"

namespace {

// A line of spxui rows.
struct BoundRowLine {
    std::string window;  // as spxui edit takes it
    int windowId = 0;
    int control = 0;
    std::string conversion;
    std::vector<std::string> types;  // empty: no parameter window
    std::string title;
    std::string formula;  // a formula row's kind, part and class; empty for the table rows
    std::string controlClass;
};

// Controls of formula rows that hold no value of their own: a text that
// only shows, a press (a browser, a requester, a move or a pick), a fold.
const char* const kFormulaClassesWithoutValue[] = {"CT_TEXTFIELD", "CT_IMAGEBUTTON", "CT_BITMAPBUTTON",
                                                   "CT_SECTIONHEADER"};

// What spxui rows prints with the formula rows of the fixture's fractals;
// one run for the tests here.
const ToolRun& RowsRun()
{
    static const ToolRun run =
        RunSibling("spxui.exe", "rows " + FormulaRowsEntry("EveryKind") + " " + FormulaRowsEntry("OneStep") +
                                    " --path " + FormulaRowsFolder());
    return run;
}

// Picture buttons that choose a value show no checked state after a
// refresh: their cases check the stored field only.
const struct {
    int windowId;
    int control;
} kShowsNoValue[] = {
    {1200, 1381}, {1200, 1382}, {1200, 1392}, {1200, 1393},
};

// Rows spxui edit cannot give a value to, or whose edit a table case cannot
// state, with the reason (and the test that edits them).
const struct {
    int windowId;
    int control;
    const char* reason;
} kNotEditable[] = {
    {2200, 2219, "the comment template is a rich edit: spxui types into edit fields and combo boxes only"},
    {2500, 2502, "lists the open projects: the fractal spxui edits is in none"},
    {2500, 2503, "shown for a file source only, which lists the file: toolwindows_test_jobwindows"},
    // Edited in their own tests.
    {730, 733, "the expanded comment is checked in parts: SpxuiEditOtherWindows.CommentTemplateIsTakenAndExpanded"},
    {1600, 1601, "the chooser's fields edit the colour of the swatch it is open for: app_test_colourchooser"},
    {1600, 1602, "the chooser's fields edit the colour of the swatch it is open for: app_test_colourchooser"},
    {1600, 1603, "the chooser's fields edit the colour of the swatch it is open for: app_test_colourchooser"},
    {1600, 1604, "the chooser's fields edit the colour of the swatch it is open for: app_test_colourchooser"},
    {1600, 1605, "the chooser's fields edit the colour of the swatch it is open for: app_test_colourchooser"},
    {1600, 1606, "the chooser's fields edit the colour of the swatch it is open for: app_test_colourchooser"},
    {470, 471, "moves the camera widget of a shown 3D window, which spxui has not: app_test_toolwindowglue"},
    {470, 473, "moves the camera widget of a shown 3D window, which spxui has not: app_test_toolwindowglue"},
    {470, 475, "moves the camera widget of a shown 3D window, which spxui has not: app_test_toolwindowglue"},
    {470, 477, "moves the camera widget of a shown 3D window, which spxui has not: app_test_toolwindowglue"},
};

std::vector<BoundRowLine> ReadRows(const std::string& text)
{
    std::vector<BoundRowLine> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        BoundRowLine row;
        std::string types;
        if (!(words >> row.window >> row.windowId >> row.control >> row.conversion >> types))
            continue;
        std::getline(words, row.title);
        const size_t open = row.title.find('"'), close = row.title.rfind('"');
        const std::string tail = open != close ? row.title.substr(close + 1) : "";
        row.title = open != close ? row.title.substr(open + 1, close - open - 1) : "";
        const size_t formula = tail.find("formula="), cls = tail.find("class=");
        if (formula != std::string::npos && cls != std::string::npos) {
            row.formula = tail.substr(formula, tail.find_last_not_of(' ') + 1 - formula);
            row.controlClass = tail.substr(cls + 6, tail.find(' ', cls) - cls - 6);
        }
        if (types != "-")
            for (std::istringstream list(types); std::getline(list, types, ',');)
                row.types.push_back(types);
        rows.push_back(row);
    }
    return rows;
}

bool Same(const std::string& a, const std::string& b)
{
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

// Whether the case edits the row: its window (an id, a name or title, or
// "Parameters" with a type whose window holds the row; a case on an entry
// names the entry, whose type the table does not give) and its control.
bool Edits(const EditCase& c, const BoundRowLine& row, const std::vector<std::string>& allTypes)
{
    if (c.control != row.control)
        return false;
    std::string window = c.window;
    if (window.size() >= 2 && window.front() == '"' && window.back() == '"')
        window = window.substr(1, window.size() - 2);
    char* end = nullptr;
    const long id = strtol(window.c_str(), &end, 10);
    if (!window.empty() && *end == '\0')
        return id == row.windowId;
    if (Same(window, "Parameters")) {
        if (row.types.empty())
            return false;
        bool known = false;
        for (const std::string& t : allTypes)
            known = known || Same(t, c.type);
        if (!known)
            return true;
        for (const std::string& t : row.types)
            if (Same(t, c.type))
                return true;
        return false;
    }
    return Same(window, row.window) || Same(window, row.title);
}

TEST(SpxuiEditCoverage, RowsListsTheBinderRowsWithTheirWindows)
{
    const ToolRun& run = RowsRun();
    ASSERT_TRUE(run.started);
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    const std::vector<BoundRowLine> rows = ReadRows(run.output);
    // Rows of the three kinds of window: a parameter window's, with the
    // types it serves; a settings window's; a fractal window of its own.
    auto find = [&](const char* window, int control) -> const BoundRowLine* {
        for (const BoundRowLine& r : rows)
            if (r.window == window && r.control == control)
                return &r;
        return nullptr;
    };
    const BoundRowLine* iterations = find("Parameters", 1003);
    ASSERT_NE(nullptr, iterations) << run.output;
    EXPECT_EQ("BV_INT", iterations->conversion);
    ASSERT_EQ(1u, iterations->types.size());
    EXPECT_EQ("Escapetime", iterations->types[0]);
    const BoundRowLine* option = nullptr;
    for (const BoundRowLine& r : rows)
        if (r.windowId == 2200 && r.control == 2206)
            option = &r;
    ASSERT_NE(nullptr, option) << run.output;
    EXPECT_TRUE(option->types.empty());
    // Every line names a window that holds it.
    for (const BoundRowLine& r : rows)
        EXPECT_NE(0, r.windowId) << "control " << r.control << " is in no tool window";
    // The formula rows: each part of a complex parameter's row, the two
    // controls an integer may have, and an attractor transformation's
    // header rows, in the parameter windows of their types.
    std::vector<std::string> formulaKinds;
    for (const BoundRowLine& r : rows)
        if (!r.formula.empty()) {
            formulaKinds.push_back(std::to_string(r.windowId) + " " + r.formula);
            EXPECT_EQ("BV_FORMULA", r.conversion) << r.formula;
            EXPECT_EQ("Parameters", r.window) << r.formula;
        }
    for (const char* kind : {"1000 formula=complex part=0 class=CT_NUMBEREDIT",
                             "1000 formula=complex part=1 class=CT_NUMBEREDIT",
                             "1000 formula=complex part=2 class=CT_BITMAPBUTTON",
                             "1000 formula=int part=0 class=CT_NUMBEREDIT", "1000 formula=int part=0 class=CT_COMBOBOX",
                             "1000 formula=merge-function part=0 class=CT_COMBOBOX",
                             "2400 formula=header-pair part=4 class=CT_CHECKBOX"})
        EXPECT_NE(formulaKinds.end(), std::find(formulaKinds.begin(), formulaKinds.end(), kind)) << kind;
}

TEST(SpxuiEditCoverage, EveryEditableRowHasACase)
{
    const ToolRun& run = RowsRun();
    ASSERT_TRUE(run.started);
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    const std::vector<BoundRowLine> rows = ReadRows(run.output);
    ASSERT_LT(100u, rows.size()) << run.output;
    std::vector<std::string> allTypes;
    for (const BoundRowLine& r : rows)
        allTypes.insert(allTypes.end(), r.types.begin(), r.types.end());

    // Each editable row needs a case; and one that checks what the control
    // shows after the refresh, unless its control shows no value (a picture
    // button has no checked state to show).
    std::map<std::string, std::string> missingByWindow, unshownByWindow;
    int missing = 0, unshown = 0;
    for (const BoundRowLine& row : rows) {
        if (row.conversion == "BV_PRESS" || row.conversion == "BV_PICK")
            continue;
        bool holdsNoValue = false;
        for (const char* c : kFormulaClassesWithoutValue)
            holdsNoValue = holdsNoValue || (!row.formula.empty() && row.controlClass == c);
        if (holdsNoValue)
            continue;
        bool skipped = false;
        for (const auto& n : kNotEditable)
            skipped = skipped || (n.windowId == row.windowId && n.control == row.control);
        bool covered = false, shown = false;
        for (const EditCaseTable& table : EditCaseTables())
            for (size_t i = 0; i < table.count; i++)
                if (Edits(table.cases[i], row, allTypes)) {
                    covered = true;
                    shown = shown || table.cases[i].shown != nullptr;
                }
        if (skipped)
            continue;
        bool showsNoValue = false;
        for (const auto& n : kShowsNoValue)
            showsNoValue = showsNoValue || (n.windowId == row.windowId && n.control == row.control);
        const std::string window = row.window + " (" + std::to_string(row.windowId) + ", \"" + row.title + "\")";
        const std::string control = " " + std::to_string(row.control) + ":" + row.conversion.substr(3) +
                                    (row.formula.empty() ? "" : " (" + row.formula + ")");
        if (!covered) {
            missing++;
            missingByWindow[window] += control;
        } else if (!shown && !showsNoValue) {
            unshown++;
            unshownByWindow[window] += control;
        }
    }
    auto report = [](const std::map<std::string, std::string>& byWindow) {
        std::string text;
        for (const auto& w : byWindow)
            text += "  " + w.first + ":" + w.second + "\n";
        return text;
    };
    EXPECT_EQ(0, missing) << "editable rows without a case in the edit tables (window: control:conversion):\n"
                          << report(missingByWindow);
    EXPECT_EQ(0, unshown) << "editable rows whose cases check no refresh (window: control:conversion):\n"
                          << report(unshownByWindow);
}

}  // namespace
