// spxui edit refuses what it cannot do with exit 2 and a reason on
// standard error, before and after the window is open: arguments it does
// not know, a missing or doubled fractal, a window or control that is not
// there.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
