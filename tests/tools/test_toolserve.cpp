// The tools' serving of a test program's commands (TOOL --serve, used by
// RunSibling): a served command gives what the same command gives in a
// process of its own (output, errors, exit code), one after another in
// the same process, in the caller's working folder; a command that leaves
// something loaded does not change the next one's answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ToolRunner.h"

using formulatest::TempFolder;
using formulatest::WriteBytes;

namespace {

ToolRun Fresh(const std::string& program, const std::string& arguments)
{
    return RunSiblingDriven(program, arguments, nullptr);
}

}  // namespace

TEST(ToolServe, ServedCommandsAnswerAsFreshProcesses)
{
    struct Case {
        const char* program;
        const char* arguments;
    } cases[] = {
        { "spxbig.exe", "sqrt 2 40" },
        { "spxbig.exe", "div 1 0 5" },             // refused: a message and an exit code
        { "spxbig.exe", "add 1e5 \"2.5\"" },       // quoted arguments
        { "spxbig.exe", "no-such-operation 1 2" },
        { "spxcalc.exe", "colour model RGB HSV 255 0 0" },
        { "spxcalc.exe", "colour model XYZ RGB 1 2 3" },
        { "spxbig.exe", "sqrt 2 40" },             // the same again, after other commands
    };
    for (const Case& c : cases) {
        ToolRun served = RunSibling(c.program, c.arguments);
        ToolRun fresh = Fresh(c.program, c.arguments);
        ASSERT_TRUE(served.started && fresh.started) << c.arguments;
        EXPECT_EQ(served.exitCode, fresh.exitCode) << c.arguments;
        EXPECT_EQ(served.output, fresh.output) << c.arguments;
        EXPECT_EQ(served.errors, fresh.errors) << c.arguments;
    }
}

// A relative file name is read from the caller's working folder at the time
// of the call; palettes read by one command are gone for the next.
TEST(ToolServe, CommandsRunInTheCallersFolderAndForgetWhatTheyLoaded)
{
    TempFolder temp;
    const std::string first = temp.MakeFolder("a"), second = temp.MakeFolder("b");
    ASSERT_TRUE(WriteBytes(first + "\\one.map", "0 0 0\r\n255 0 0\r\n"));
    ASSERT_TRUE(WriteBytes(second + "\\two.map", "0 0 255\r\n0 255 0\r\n"));
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);

    SetCurrentDirectoryA(first.c_str());
    ToolRun inFirst = RunSibling("spxpal.exe", "read one.map");
    ToolRun freshFirst = Fresh("spxpal.exe", "read one.map");
    SetCurrentDirectoryA(second.c_str());
    ToolRun missing = RunSibling("spxpal.exe", "read one.map");
    ToolRun inSecond = RunSibling("spxpal.exe", "read two.map");
    ToolRun freshSecond = Fresh("spxpal.exe", "read two.map");
    SetCurrentDirectoryA(saved);

    EXPECT_EQ(inFirst.exitCode, freshFirst.exitCode);
    EXPECT_EQ(inFirst.output, freshFirst.output);
    EXPECT_NE(missing.exitCode, 0u) << missing.output;
    EXPECT_EQ(inSecond.exitCode, freshSecond.exitCode);
    EXPECT_EQ(inSecond.output, freshSecond.output);
    EXPECT_EQ(inSecond.output.find("one"), std::string::npos) << inSecond.output;
}
