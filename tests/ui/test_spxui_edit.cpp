// spxui edit refuses what it cannot do with exit 2 and a reason on
// standard error, before and after the window is open: arguments it does
// not know, a missing or doubled fractal, a window or control that is not
// there. It reaches controls on tab pages (a number slider's field too) and
// the formula browser a slot's button opens. Buttons: a check box set only
// when its state differs, the fixed commands of WINDOW "-" with the answers
// of their boxes and the file their requester is given.
#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ToolRunner.h"
#include "tests/ui/SpxuiEditRows.h"
#include "tests/support/TestData.h"

namespace {

TEST(SpxuiEdit, RefusesBadArgumentsWithExit2)
{
    const struct {
        const char* arguments;
        const char* reason;
    } cases[] = {
        {"Parameters 1003", "WINDOW, CONTROL and VALUE are needed"},
        {"Parameters 1003 500", "give either --type or --entry"},
        {"Parameters 1003 500 --type Escapetime --entry a.par Startup", "give either --type or --entry"},
        {"Parameters 1003 500 --type Nothing", "unknown type \"Nothing\""},
        {"Parameters 1003 500 --type Escapetime --drag 100,x", "bad drag values \"100,x\""},
        {"Parameters 1001 500 --type Escapetime --browse Mandelbrot", "--browse takes FILE\\ENTRY"},
        {"Parameters 1003 500 --type Escapetime --fast", "unknown argument \"--fast\""},
        {"Nowhere 1003 500 --type Escapetime", "no tool window \"Nowhere\""},
        {"Parameters 424242 500 --type Escapetime", "no control \"424242\""},
        {"Parameters 1003 500 --entry missing.par Startup", "cannot read missing.par"},
        {"Parameters 1003 500 --type Escapetime --answer maybe", "--answer takes yes, no, ok or cancel"},
        {"- 300 click --type Escapetime", "WINDOW - sends 206-220 or 740-744"},
        {"- 207 1 --type Escapetime", "WINDOW - sends 206-220 or 740-744"},
        {"\"Fractal Size\" Scroll&bars on --type Escapetime", "takes click, 1 or 0, not \"on\""},
    };
    // The cases run in one process (a case prints what a process of its own
    // prints: SpxuiEditBatch); the bare command in its own.
    ToolRun bare = RunSibling("spxui.exe", "edit");
    ASSERT_TRUE(bare.started);
    EXPECT_EQ(2u, bare.exitCode);
    EXPECT_NE(std::string::npos, bare.errors.find("WINDOW, CONTROL and VALUE are needed")) << bare.errors;
    EXPECT_EQ("", bare.output);
    const std::vector<CaseOutput> outputs = RunCaseArguments(cases);
    ASSERT_EQ(std::size(cases), outputs.size());
    for (size_t i = 0; i < outputs.size(); i++) {
        EXPECT_EQ(2u, outputs[i].exitCode) << cases[i].arguments;
        EXPECT_NE(std::string::npos, outputs[i].errors.find(cases[i].reason)) << cases[i].arguments << "\n"
                                                                                << outputs[i].errors;
        EXPECT_EQ("", outputs[i].output) << cases[i].arguments;
    }
}

// Rows on the parameter window's Formula tab: a number slider's field
// and the iteration formula's button, whose browser assigns the entry.
TEST(SpxuiEdit, EditsRowsOnTabPagesAndThroughTheBrowser)
{
    const std::string path = std::string(SPIRALIX_TEST_DATA) + "/../../Formulas";
    const struct {
        std::string arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {"Parameters 1003 500 --type Escapetime --path " + path,
         {"MaxIter: 150 -> 500", "undo=\"Max Iterations\"", "steps=1", "refresh=recalculate"}},
        // More than an int holds: the field stops at the largest int.
        {"Parameters 1003 99999999999 --type Escapetime --path " + path,
         {"MaxIter: 150 -> 2147483647", "undo=\"Max Iterations\""}},
        // The undo label names the entry, not the title the browser shows
        // ("Tierazon", "Julia and Mandelbrot (24 bit)"), with Shift or not.
        {"Parameters 1001 x --type Escapetime --path " + path + " --browse Spiralix.sfm\\SXTiera_Mandelbrot",
         {"iteration: Spiralix.sfm:Mandelbrot -> Spiralix.sfm:SXTiera_Mandelbrot",
          "undo=\"New formula: SXTiera_Mandelbrot\"", "steps=1", "refresh=recalculate"}},
        {"Parameters 1001 x --type Escapetime --path " + path + " --browse Spiralix.sfm\\SX_JulMand24 --shift",
         {"iteration: Spiralix.sfm:Mandelbrot -> Spiralix.sfm:SX_JulMand24", "undo=\"New formula: SX_JulMand24\"",
          "steps=1"}},
    };
    const std::vector<CaseOutput> outputs = RunCaseArguments(cases);
    ASSERT_EQ(std::size(cases), outputs.size());
    for (size_t i = 0; i < outputs.size(); i++) {
        EXPECT_EQ(0u, outputs[i].exitCode) << cases[i].arguments << "\n" << outputs[i].errors;
        for (const std::string& line : cases[i].lines)
            EXPECT_NE(std::string::npos, outputs[i].output.find(line)) << line << "\n" << outputs[i].output;
    }
}

TEST(SpxuiEdit, ButtonsAndFixedCommands)
{
    const WorkFolder folder;
    const std::string file = "spxui_edit_buttons.par";
    const std::string saved = "spxui_edit_saved.par";
    DeleteFileA(saved.c_str());
    ASSERT_TRUE(WriteWholeFile(file, "Wide {\r\n  Type=EscapeTime Width=400 Height=300 Corners=-1/1/-1/1\r\n}\r\n"));
    const struct {
        std::string arguments;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {"\"Fractal Size\" Scroll&bars 1 --entry " + file + " Wide", {"undo=\"Size changed\"\nsteps=1\n"}, {}},
        {"\"Fractal Size\" Scroll&bars 0 --entry " + file + " Wide", {"undo=none\nsteps=0\n"}, {}},
        {"\"Fractal Size\" \"640 x &480\" 1 --entry " + file + " Wide",
         {"undo=\"Size changed\"", "recalculate=yes"}, {}},
        {"- 207 click --type Escapetime --answer no",
         {"box=\"Delete operation\"\n", "undo=none\n", "current=\"Escapetime\""}, {"deleted=yes"}},
        {"- 207 click --type Escapetime --answer yes", {"box=\"Delete operation\"\n", "deleted=yes\n"}, {"undo="}},
        {"- 743 click --entry " + file + " Wide", {"undo=\"Default values\"\n", "recalculate=yes\n"}, {"box="}},
        {"- 214 click --entry " + file + " Wide --file " + saved, {"requester=\"Please select a parameter file to save the fractal in...\"\n"}, {"box="}},
    };
    const std::vector<CaseOutput> outputs = RunCaseArguments(cases);
    ASSERT_EQ(std::size(cases), outputs.size());
    for (size_t i = 0; i < outputs.size(); i++) {
        const std::string& arguments = cases[i].arguments;
        const std::string& output = outputs[i].output;
        EXPECT_EQ(0u, outputs[i].exitCode) << arguments << "\n" << outputs[i].errors;
        for (const std::string& text : cases[i].shown)
            EXPECT_NE(std::string::npos, output.find(text)) << arguments << ": " << text << "\n" << output;
        for (const std::string& text : cases[i].absent)
            EXPECT_EQ(std::string::npos, output.find(text)) << arguments << ": " << text << "\n" << output;
    }
    EXPECT_NE(std::string::npos, ReadWholeFile(saved).find("\r\nWide  {\r\n")) << "the fractal saved where --file said";
    DeleteFileA(saved.c_str());
    DeleteFileA(file.c_str());
}

// A corner pasted into the Area page (a number copied from other text
// carries blanks around it) moves the corner to that number; a text that
// is no number is refused in a box, nothing changes and the field shows
// the corner in use. The escape-time corners have a hook of their own; the
// other types' area pages store through the plain binding. Catches "-1 "
// stored as 0 and "-0,8" taken as -0, with no word but the library's on
// standard error.
TEST(SpxuiEdit, PastedCornersPassBlanksByAndRefuseWhatIsNoNumber)
{
    const struct {
        const char* arguments;
        const char* output;
    } cases[] = {
        {"Parameters 1050 \"-1 \" --type Escapetime --paste --refresh",
         "TopLeftR: -2.0 -> -1.0\nundo=\"Area: Top-Left Real\"\nsteps=1\nrecalculate=yes\nrefresh=recalculate\n"
         "shown=\"-1.0\"\n"},
        {"Parameters 1050 -0,8 --type Escapetime --paste --refresh",
         "box=\"Not a number\"\nundo=none\nsteps=0\nrecalculate=no\nrefresh=none\nshown=\"-2.0\"\n"},
        {"Parameters 1050 -0.5xyz --type Escapetime --paste --refresh",
         "box=\"Not a number\"\nundo=none\nsteps=0\nrecalculate=no\nrefresh=none\nshown=\"-2.0\"\n"},
        {"Parameters 628 \"  -7 \" --type Dynamic_System --paste --refresh",
         "TopLeftR: -25.0 -> -7.0\nundo=\"Area: Top-Left Real\"\nsteps=1\nrecalculate=yes\nrefresh=recalculate\n"
         "shown=\"-7.0\"\n"},
        {"Parameters 628 abc --type Dynamic_System --paste --refresh",
         "box=\"Not a number\"\nundo=none\nsteps=0\nrecalculate=no\nrefresh=none\nshown=\"-25.0\"\n"},
    };
    const std::vector<CaseOutput> outputs = RunCaseArguments(cases);
    ASSERT_EQ(std::size(cases), outputs.size());
    for (size_t i = 0; i < outputs.size(); i++) {
        EXPECT_EQ(0u, outputs[i].exitCode) << cases[i].arguments << "\n" << outputs[i].errors;
        EXPECT_EQ(cases[i].output, outputs[i].output) << cases[i].arguments;
        EXPECT_EQ(std::string::npos, outputs[i].errors.find("m_apm_set_string")) << outputs[i].errors;
    }
}

// One rule for every number a user gives: a real pasted into a whole-number
// field (a field of its own, a number slider's, a formula's int parameter,
// a setting's) and a text typed into an editable number box that is no
// number whole are refused in the number fields' box, and the control
// shows the value in use again. Catches "3.5" cut to MaxIter 3 while the
// field shows "3.5", and "0,5" committed as a density of 0.
TEST(SpxuiEdit, NumbersThatAreNoneTheControlTakesAreRefusedInABox)
{
    const std::string everyKind = FormulaRowsEntry("EveryKind") + " --path " + FormulaRowsFolder();
    const struct {
        std::string arguments;
        const char* shown;
    } cases[] = {
        // Whole-number fields, pasted.
        {"Parameters 1003 3.5 --type Escapetime --paste --refresh", "\"150\""},
        {"Parameters 1003 99.5 --type Escapetime --paste --refresh", "\"150\""},
        {"Parameters 1003 2500.7 --type Escapetime --paste --refresh", "\"150\""},
        {"\"Fractal Size\" 693 640.5 --type Escapetime --paste --refresh", "\"640\""},
        {"2200 2206 12.5 --type Escapetime --paste --refresh", "\"50\""},
        {"660 661 2.5 --type Escapetime --paste --refresh", "\"10\""},
        {"Parameters 1100004 1.5 " + everyKind + " --paste --refresh", "\"+0\""},
        // Editable number boxes, typed: every colouring's four, the render
        // job's sides (whole numbers).
        {"Parameters 1066 0,5 --type Escapetime --refresh", "\"1\""},
        {"Parameters 1067 1x --type Escapetime --refresh", "\"1\""},
        {"Parameters 1068 2,5 --type Escapetime --refresh", "\"0\""},
        {"Parameters 1069 -0,8 --type Escapetime --refresh", "\"0\""},
        {"Parameters 1073 0,5 --type Escapetime --refresh", "\"1\""},
        {"Parameters 1074 abc --type Escapetime --refresh", "\"1\""},
        {"Parameters 1075 2,5 --type Escapetime --refresh", "\"0\""},
        {"Parameters 1076 2e --type Escapetime --refresh", "\"0\""},
        {"Parameters 2427 0,5 --type Attractor --refresh", "\"1\""},
        {"Parameters 2428 0,5 --type Attractor --refresh", "\"1\""},
        {"Parameters 2429 2,5 --type Attractor --refresh", "\"0\""},
        {"Parameters 2430 3,5 --type Attractor --refresh", "\"0\""},
        {"Parameters 1284 0,5 --type Quaternion --refresh", "\"1\""},
        {"Parameters 1285 0,5 --type Quaternion --refresh", "\"1\""},
        {"Parameters 1286 2,5 --type Quaternion --refresh", "\"0\""},
        {"Parameters 1287 3,5 --type Quaternion --refresh", "\"0\""},
        {"2500 2511 640.5 --type Escapetime --refresh", "\"800\""},
        {"2500 2512 480,5 --type Escapetime --refresh", "\"600\""},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases)
        lines.push_back(c.arguments);
    const std::vector<CaseOutput> outputs = RunCaseLines(lines);
    ASSERT_EQ(std::size(cases), outputs.size());
    for (size_t i = 0; i < outputs.size(); i++) {
        const std::string expected = std::string("box=\"Not a number\"\nundo=none\nsteps=0\nrecalculate=no\n"
                                                 "refresh=none\nshown=") +
                                     cases[i].shown + "\n";
        EXPECT_EQ(0u, outputs[i].exitCode) << cases[i].arguments << "\n" << outputs[i].errors;
        EXPECT_EQ(expected, AfterMessageLines(outputs[i].output)) << cases[i].arguments;
    }
}

}  // namespace
