// spxui edit refuses what it cannot do with exit 2 and a reason on
// standard error, before and after the window is open: arguments it does
// not know, a missing or doubled fractal, a window or control that is not
// there. It reaches controls on tab pages (a number slider's field too) and
// the formula browser a slot's button opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ToolRunner.h"

namespace {

TEST(SpxuiEdit, RefusesBadArgumentsWithExit2)
{
    const struct {
        const char* arguments;
        const char* reason;
    } cases[] = {
        {"edit", "WINDOW, CONTROL and VALUE are needed"},
        {"edit Parameters 1003", "WINDOW, CONTROL and VALUE are needed"},
        {"edit Parameters 1003 500", "give either --type or --entry"},
        {"edit Parameters 1003 500 --type Escapetime --entry a.par Startup", "give either --type or --entry"},
        {"edit Parameters 1003 500 --type Nothing", "unknown type \"Nothing\""},
        {"edit Parameters 1003 500 --type Escapetime --drag 100,x", "bad drag values \"100,x\""},
        {"edit Parameters 1001 500 --type Escapetime --browse Mandelbrot", "--browse takes FILE\\ENTRY"},
        {"edit Parameters 1003 500 --type Escapetime --fast", "unknown argument \"--fast\""},
        {"edit Nowhere 1003 500 --type Escapetime", "no tool window \"Nowhere\""},
        {"edit Parameters 424242 500 --type Escapetime", "no control \"424242\""},
        {"edit Parameters 1003 500 --entry missing.par Startup", "cannot read missing.par"},
    };
    for (const auto& c : cases) {
        ToolRun run = RunSibling("spxui.exe", c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(2u, run.exitCode) << c.arguments;
        EXPECT_NE(std::string::npos, run.errors.find(c.reason)) << c.arguments << "\n" << run.errors;
        EXPECT_EQ("", run.output) << c.arguments;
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
        {"edit Parameters 1003 500 --type Escapetime --path " + path,
         {"MaxIter: 150 -> 500", "undo=\"Max Iterations\"", "steps=1", "refresh=recalculate"}},
        {"edit Parameters 1001 x --type Escapetime --path " + path + " --browse Spiralix.sfm\\SXTiera_Mandelbrot",
         {"iteration: Spiralix.sfm:Mandelbrot -> Spiralix.sfm:SXTiera_Mandelbrot",
          "undo=\"New formula: SXTiera_Mandelbrot\"", "steps=1", "refresh=recalculate"}},
    };
    for (const auto& c : cases) {
        ToolRun run = RunSibling("spxui.exe", c.arguments.c_str());
        ASSERT_TRUE(run.started);
        EXPECT_EQ(0u, run.exitCode) << c.arguments << "\n" << run.errors;
        for (const std::string& line : c.lines)
            EXPECT_NE(std::string::npos, run.output.find(line)) << line << "\n" << run.output;
    }
}

}  // namespace
