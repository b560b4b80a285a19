// spxui layout: a tool window of the program built by the panel builder,
// floating or docked in the container (its controls below the docked
// caption and one pixel in), resized as WM_SIZE resizes it, and bad
// arguments refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/ToolRunner.h"

namespace {

TEST(SpxuiLayout, TheMessageWindowFloatingAndDocked)
{
    const int caption = GetSystemMetrics(SM_CYSMCAPTION) + 4;
    struct Case {
        std::string arguments;
        std::string line;
    } cases[] = {
        {"Messages --size 300x200", "id=461 class=PListBox x=2 y=2 w=296 h=196 text=\"\"\n"},
        {"460 --docked --size 330x150", "id=461 class=PListBox x=3 y=" + std::to_string(2 + caption) +
                                            " w=324 h=" + std::to_string(150 - caption - 2 - 4) + " text=\"\"\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunSibling("spxui.exe", "layout " + c.arguments);
        EXPECT_EQ(0u, run.exitCode) << run.errors;
        EXPECT_EQ(c.line + "min w=100 h=80\n", run.output) << c.arguments;
    }
}

TEST(SpxuiLayout, BadArguments)
{
    struct Case {
        const char* arguments;
        DWORD exitCode;
    } cases[] = {{"Bogus", 2}, {"Messages --size 3", 2}, {"Messages --page 1", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.exitCode, RunSibling("spxui.exe", std::string("layout ") + c.arguments).exitCode)
            << c.arguments;
}

}  // namespace
