// spxui editor: the formula editor of the program in a tool process, fed a
// file with CR LF line ends; its report is the interface the command
// documents (README), so each line is checked as a whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/ToolRunner.h"

namespace {

std::string TempFile(const char* name, const std::string& text)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::string path = std::string(folder) + name;
    WriteWholeFile(path, text);
    return path;
}

TEST(SpxuiEditor, ReportsTextWordMarkersMarginsStylesAndFolds)
{
    const std::string path = TempFile("spxui_editor.sfm", "x = abc_1;\r\nf {\r\n\t// c\r\n}\r\nz");
    struct Case {
        std::string options;
        std::string expected;
    } cases[] = {
        {"--caret 5 --fold-style 3 --line-numbers 1 --fold 1",
         "length=24 lines=5 undo=0\n"
         "word=\"abc_1\"\n"
         "markers=18,20,19,17,21,9,16\n"
         "margins=30,20\n"
         "styles=16,0,10,0,11,11,11,11,11,10\n"
         "styles=11,0,10\n"
         "styles=0,2,2,2,2\n"
         "styles=10\n"
         "styles=16\n"
         "visible=0,1,4\n"},
        {"--select 4,7 --fold-style 5",
         "length=24 lines=5 undo=0\n"
         "word=\"abc\"\n"
         "markers=0,0,0,0,0,0,0\n"
         "margins=0,20\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunSibling("spxui.exe", "editor \"" + path + "\" " + c.options);
        EXPECT_EQ(0u, run.exitCode) << run.errors;
        EXPECT_EQ(0u, run.output.find(c.expected)) << c.options << "\n" << run.output;
    }
    ToolRun missing = RunSibling("spxui.exe", "editor \"" + path + ".none\"");
    EXPECT_EQ(1u, missing.exitCode);
    ToolRun bad = RunSibling("spxui.exe", "editor \"" + path + "\" --select 4");
    EXPECT_EQ(2u, bad.exitCode);
    DeleteFileA(path.c_str());
}

}  // namespace
