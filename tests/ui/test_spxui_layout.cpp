// spxui layout: a tool window of the program built by the panel builder,
// floating or docked in the container (its controls below the docked
// caption and one pixel in), resized as WM_SIZE resizes it, filled from a
// parameter file's entry with the values its controls show, and bad
// arguments refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/ToolRunner.h"

namespace {

TEST(SpxuiLayout, TheMessageWindowFloatingAndDocked) {
  const int caption = GetSystemMetrics(SM_CYSMCAPTION) + 4;
  struct Case {
    std::string arguments;
    std::string line;
  } cases[] = {
      {"Messages --size 300x200",
       "id=461 class=CT_LISTBOX x=2 y=2 w=296 h=196 text=\"\"\n"},
      {"460 --docked --size 330x150",
       "id=461 class=CT_LISTBOX x=3 y=" + std::to_string(2 + caption) +
           " w=324 h=" + std::to_string(150 - caption - 2 - 4) +
           " text=\"\"\n"},
  };
  for (const Case &c : cases) {
    ToolRun run = RunSibling("spxui.exe", "layout " + c.arguments);
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_EQ(c.line + "min w=100 h=80\n", run.output) << c.arguments;
  }
}

// The parameter window's pages: the "&Area" page at first, another page
// built in its place by --page; the table's class names, a panel's table
// after the panel, and a line break in a caption written as \n.
TEST(SpxuiLayout, PagesPanelsAndClassNames) {
  struct Case {
    const char *arguments;
    const char *shown;
    const char *absent;
  } cases[] = {
      {"1000", "id=1002 class=CT_TABCONTROL ", "id=1003 "},
      {"1000", "\nid=1054 class=CT_NUMBEREDIT x=", "id=1003 "},
      {"1000 --page 2", "\nid=1003 class=CT_NUMBERSLIDER ", "id=1054 "},
      {"1000 --page 2",
       "text=\"Click to get help about the formula\\nShortcut: Alt+H\"\n",
       "id=1050 "},
      {"1200 --page 1", "text=\"Observer\"\nid=1356 class=CT_COMBOBOX ",
       "id=1370 "},
      {"1200 --tab 1201=2", "id=1370 class=CT_PANEL ", "id=1373 "},
  };
  for (const Case &c : cases) {
    ToolRun run = RunSibling("spxui.exe", std::string("layout ") + c.arguments);
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.output.find(c.shown))
        << c.arguments << " " << c.shown;
    EXPECT_EQ(std::string::npos, run.output.find(c.absent))
        << c.arguments << " " << c.absent;
  }
}

// The program's refresh functions fill the window from the entry: the
// Fractal Size window checks the preset of the exact size, else "&Custom"
// (400 x 300), and its Work Area page has only its text for a type without
// work area; the Comments window shows the entry's template and its
// credits with their dates.
TEST(SpxuiLayout, EntriesFillTheWindowsWithTheirValues) {
  const std::string file = "spxui_layout_entries.par";
  ASSERT_TRUE(WriteWholeFile(
      file, "Wide {\r\n  Type=EscapeTime Width=400 Height=300 "
            "commentTemplate=\"made for the test\" "
            "credits=\"Anna;3/14/2010/9/5;Bob;0/0/0/0/0;Cleo;7/4/2012/0/0\"\r\n}\r\n"
            "Small {\r\n  Type=EscapeTime Width=640 Height=480\r\n}\r\n"));
  struct Case {
    std::string arguments;
    std::vector<std::string> lines;
    const char *absent;
  } cases[] = {
      {"\"Fractal Size\" --entry " + file + " Wide",
       {"text=\"&Custom\" value=\"1\"", "text=\"640 x &480\" value=\"0\"",
        "text=\"&Width\" value=\"400\"", "text=\"&Height\" value=\"300\"",
        "text=\"&Mode\" value=\"None\"", "class=CT_TABCONTROL"},
       "text=\"&Custom\" value=\"0\""},
      {"\"Fractal Size\" --entry " + file + " Small",
       {"text=\"&Custom\" value=\"0\"", "text=\"640 x &480\" value=\"1\"",
        "text=\"&Width\" value=\"640\""},
       "text=\"640 x &480\" value=\"0\""},
      {"\"Fractal Size\" --page 1 --entry " + file + " Small",
       {"value=\"This fractal type is a base type.\\nBase types don't have a "
        "work area."},
       "id=708 "},
      {"Comments --page 2 --entry " + file + " Wide",
       {"id=32766 class=CT_LISTVIEW", "value=\"Anna|March 14, 2010 at 09:05\\nBob|Unknown "
        "date\\nCleo|July 4, 2012\""},
       "id=733 "},
      {"Comments --page 1 --entry " + file + " Wide",
       {"id=733 class=CT_RICHEDIT", "value=\"made for the test\""},
       "id=732 "},
  };
  for (const Case &c : cases) {
    ToolRun run = RunSibling("spxui.exe", "layout " + c.arguments);
    EXPECT_EQ(0u, run.exitCode) << c.arguments << "\n" << run.errors;
    for (const std::string &line : c.lines)
      EXPECT_NE(std::string::npos, run.output.find(line))
          << c.arguments << ": " << line << "\n" << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(c.absent))
        << c.arguments << ": " << c.absent;
  }
  DeleteFileA(file.c_str());
}

TEST(SpxuiLayout, BadArguments) {
  struct Case {
    const char *arguments;
    DWORD exitCode;
  } cases[] = {{"Bogus", 2},
               {"Messages --size 3", 2},
               {"Messages --page 1", 2},
               {"1000 --page 9", 2},
               {"1000 --tab 5=0", 2},
               {"Comments --entry", 2},
               {"Comments --path C:\\ ", 2},
               {"Comments --entry missing.par Startup", 2}};
  for (const Case &c : cases)
    EXPECT_EQ(
        c.exitCode,
        RunSibling("spxui.exe", std::string("layout ") + c.arguments).exitCode)
        << c.arguments;
}

} // namespace
