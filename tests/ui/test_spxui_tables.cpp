// spxui grid, field and progress: the real engine's placement of a table
// file (plain and docked), the lines and reasons of bad files, a number
// field driven by actions, and the progress estimate on a test clock.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

// The prefix ends in a slash, so a file name can be appended directly. Commands put the joined
// path in quotes, because a blank in the directory would otherwise split it into two arguments.
const std::string kData = std::string(SPIRALIX_TEST_DATA) + "/ui/";

// The whole output is compared with this text, so the order of the lines counts too: id=6 is
// printed before id=5. The numbers fit together: field 5 ends at x 0 + 10, where bar 6 starts, and
// both reach y 49 + 151 = 200, the height of the list.
const char* const kGridLines =
    "id=1 class=PButton x=10 y=5 w=97 h=24 text=\"One\"\n"
    "id=2 class=PNumberEdit x=107 y=5 w=193 h=24 text=\"\"\n"
    "id=3 class=PCheckBox x=10 y=25 w=290 h=24 text=\"Check\"\n"
    "id=4 class=PListBox x=0 y=0 w=300 h=200 text=\"\"\n"
    "id=6 class=PTrackBar x=10 y=49 w=290 h=151 text=\"\"\n"
    "id=5 class=PNumberEdit x=0 y=49 w=10 h=151 text=\"\"\n"
    "min w=10 h=49\n";

TEST(SpxuiGrid, PlacesEveryControlByTheEngine)
{
    ToolRun run = RunSibling("spxui.exe", "grid \"" + kData + "grid.tbl\"");
    // Exit code and output mean nothing unless the program ran, so the test stops here.
    ASSERT_TRUE(run.started);
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_EQ(kGridLines, run.output);
}

// Docked: the layout size shrinks by the caption bar and the border, the
// controls move down and right; a number slider's second cell does not.
TEST(SpxuiGrid, DockedWindowsLayOutUnderTheirCaption)
{
    const std::string path = SiblingProgram("docked-grid.tbl");
    // The extra line is appended as it is, so grid.tbl has to end in a line break; otherwise
    // "docked" would join its last line.
    ASSERT_TRUE(WriteWholeFile(path, ReadWholeFile(kData + "grid.tbl") + "docked\n"));
    ToolRun run = RunSibling("spxui.exe", "grid \"" + path + "\"");
    // Deleted before the checks, because a failing ASSERT below leaves the test at once.
    DeleteFileA(path.c_str());
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    int caption = 0;
    // x is the plain 10 plus one border pixel. The search text stops at "y=" because the caption's
    // height is not fixed; it is read from the output.
    const char* button = strstr(run.output.c_str(), "id=1 class=PButton x=11 y=");
    ASSERT_NE(nullptr, button) << run.output;
    ASSERT_EQ(1, sscanf(button, "id=1 class=PButton x=11 y=%d", &caption));
    // 5 is the button's y in the plain layout, so the rest is the caption's height: y=23 would
    // give 18.
    caption -= 5;
    EXPECT_GT(caption, 10);
    char list[100], field[100];
    // The border takes one pixel on each side, so 300 becomes 298. With a caption of 18 the height
    // is 200 - 18 - 2 = 180.
    snprintf(list, sizeof list, "id=4 class=PListBox x=1 y=%d w=298 h=%d", caption, 200 - caption - 2);
    // This cell keeps its plain x=0 and y=49; only the height shrinks, with a caption of 18 to 151
    // - 18 - 2 = 131.
    snprintf(field, sizeof field, "id=5 class=PNumberEdit x=0 y=49 w=10 h=%d", 151 - caption - 2);
    EXPECT_NE(std::string::npos, run.output.find(list)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(field)) << run.output;
}

TEST(SpxuiGrid, BadLinesGiveTheLineAndTheReason)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"size 10 10\ngrid g 1:x:0\n", ":2: bad grid line \"1:x:0\" (PIXELS:UNITS:WEIGHT)"},
        {"size 10 10\nPWidget 1 - 0x0 \"\"\n", ":2: unknown class \"PWidget\""},
        {"size 10 10\ngrid g 1:0:0\nPButton 1 h 0x0 \"\"\n", ":3: no grid named \"h\""},
        {"size 10 10\nPButton 1 - 9,9 \"\"\n", ":2: bad cell \"9,9\" (C,R,CS,RS or a cell word)"},
        {"size 10 10\nPButton 1 - 0x0 \"x\" colour=red\n", ":2: unknown key \"colour\""},
        {"size 10 10\nPNumberSlider 1 - 0x0 \"\"\n", ":2: a PNumberSlider needs id2= (its bar's id)"},
        {"PButton 1 - 0x0 \"open\n", ":1: a text without its closing quote"},
        {"grid g 1:0:0\n", ":1: no size line"},
    };
    // Each case overwrites the same file, so one delete after the loop is enough.
    const std::string path = SiblingProgram("bad-grid.tbl");
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, c.text));
        ToolRun run = RunSibling("spxui.exe", "grid \"" + path + "\"");
        EXPECT_EQ(2u, run.exitCode) << c.text;
        EXPECT_NE(std::string::npos, run.errors.find(c.error)) << run.errors;
        // A bad file must not leave a partly printed grid behind.
        EXPECT_EQ("", run.output);
    }
    DeleteFileA(path.c_str());
}

TEST(SpxuiField, CommitsClampsAndRestores)
{
    // The limits clamp: 500 becomes 100. Unfit characters are dropped, so "a1.5x" gives 1.5, and
    // "2.5" in the integer field ends at 10, as 25 clamped would. A lone "-" brings a message box
    // and the old 5 back. Escape commits like Enter, while set=, int= and leaving an untouched
    // field report no entry. The last case types two texts that differ only beyond a double's
    // precision; both still count as changes.
    struct Case {
        const char* arguments;
        const char* output;
    } cases[] = {
        {"real 0 100 -1 focus type=500 enter",
         "entry id=100 source=1 commit=1 unchanged=0 text=\"100\"\ntext=\"100\" value=100\n"},
        {"real 0 100 -1 set=5 focus leave", "text=\"5\" value=5\n"},
        {"real 0 100 -1 set=5 focus type=- leave", "box=\"Not a number\"\ntext=\"5\" value=5\n"},
        {"real 0 100 -1 focus type=a1.5x enter",
         "entry id=100 source=1 commit=1 unchanged=0 text=\"1.5\"\ntext=\"1.5\" value=1.5\n"},
        {"real 0 100 2 set=5 focus type=8 escape",
         "entry id=100 source=1 commit=1 unchanged=0 text=\"8\"\ntext=\"8\" value=8\n"},
        {"integer -10 10 0 set=5 int=-3", "text=\"-3\" value=-3\n"},
        {"integer 0 10 0 focus type=2.5 enter",
         "entry id=100 source=1 commit=1 unchanged=0 text=\"10\"\ntext=\"10\" value=10\n"},
        {"real -1e10 1e10 -1 focus type=0.12345678901234567891 leave focus type=0.12345678901234567892 leave",
         "entry id=100 source=1 commit=1 unchanged=0 text=\"0.12345678901234567891\"\n"
         "entry id=100 source=1 commit=1 unchanged=0 text=\"0.12345678901234567892\"\n"
         "text=\"0.12345678901234567892\" value=0.12345678901234568\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunSibling("spxui.exe", std::string("field ") + c.arguments);
        EXPECT_EQ(0u, run.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_EQ(c.output, run.output) << c.arguments;
    }
    // A limit that is no number and an unknown action both end with exit code 2, like a bad table.
    EXPECT_EQ(2u, RunSibling("spxui.exe", "field real 0 x -1").exitCode);
    EXPECT_EQ(2u, RunSibling("spxui.exe", "field real 0 1 -1 jump").exitCode);
}

TEST(SpxuiProgress, EstimatesOnATestClock)
{
    // Each argument is milliseconds:percent, and pos is ten times the percentage, truncated: 12.34
    // gives 123. The time left is elapsed * (100 - p) / p: 369 seconds at 5 percent leave 7011
    // seconds, shown as 116 minutes with the seconds dropped.
    struct Case {
        const char* arguments;
        const char* output;
    } cases[] = {
        // The clock starts with the bar, SetPercent (0) again; 61.5 minutes.
        {"30000:50 100000:0 130000:50 200000:60 200000:0.5",
         "pos=500 time=\"30 seconds\"\npos=0 time=\"Unknown\"\npos=500 time=\"30 seconds\"\n"
         "pos=600 time=\"30 seconds\"\npos=5 time=\"Unknown\"\n"},
        {"0:0 1845000:50", "pos=0 time=\"Unknown\"\npos=500 time=\"30 minutes, 45 seconds\"\n"},
        {"0:0 369000:5", "pos=0 time=\"Unknown\"\npos=50 time=\"116 minutes\"\n"},
        {"--no-time 1000:12.34", "pos=123 time=\"\"\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunSibling("spxui.exe", std::string("progress ") + c.arguments);
        EXPECT_EQ(0u, run.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_EQ(c.output, run.output) << c.arguments;
    }
    // A step without its colon is refused.
    EXPECT_EQ(2u, RunSibling("spxui.exe", "progress 10").exitCode);
}

}  // namespace
