// The one-page print job: paper sizes by code (landscape swapped, unknown
// codes A4), the target rectangle inside the margins at the printer's
// resolution less its physical offset, and a device that refuses the
// document ends the job with its box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "files/print/PrintPage.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

TEST(PrintPage, PaperSizesByCode)
{
    struct Case {
        int code;
        bool landscape;
        long width, height;
    } cases[] = {
        {9, false, 210, 297}, {9, true, 297, 210},  {1, false, 216, 279},  {35, false, 176, 125},
        {66, false, 420, 594}, {68, true, 445, 322}, {0, false, 210, 297}, {69, false, 210, 297},
        {-3, true, 297, 210},
    };
    for (const Case& c : cases) {
        SIZE size = PaperSizeMillimetres(c.code, c.landscape);
        EXPECT_EQ(c.width, size.cx) << c.code << " " << c.landscape;
        EXPECT_EQ(c.height, size.cy) << c.code << " " << c.landscape;
    }
}

TEST(PrintPage, TargetInsideTheMarginsLessTheOffset)
{
    struct Case {
        SIZE paper;
        RECT margins;
        int dpiX, dpiY;
        POINT offset;
        RECT target;
    } cases[] = {
        {{210, 297}, {0, 0, 0, 0}, 600, 600, {0, 0}, {0, 0, 4960, 7015}},
        {{297, 210}, {0, 0, 0, 0}, 300, 300, {0, 0}, {0, 0, 3507, 2480}},
        // 10 mm and 20 mm margins at 300 dpi: 118.1 and 236.2 pixels, cut.
        {{210, 297}, {1000, 2000, 1000, 2000}, 300, 300, {0, 0}, {118, 236, 2362, 3271}},
        // The device starts at the printable corner: the offset moves it all.
        {{210, 297}, {1000, 1000, 1000, 1000}, 300, 600, {50, 100}, {68, 136, 2312, 6679}},
    };
    for (const Case& c : cases) {
        RECT r = PrintTargetRect(c.paper, c.margins, c.dpiX, c.dpiY, c.offset);
        EXPECT_EQ(c.target.left, r.left);
        EXPECT_EQ(c.target.top, r.top);
        EXPECT_EQ(c.target.right, r.right);
        EXPECT_EQ(c.target.bottom, r.bottom);
    }
}

// A memory context is no printer: StartDoc fails, the box says so, and the
// page reports what it laid out (no settings: A4 portrait).
TEST(PrintPage, ADeviceThatRefusesTheDocumentEndsWithItsBox)
{
    TestTask picture(8, 6, 24, 24, FT_PLASMA);
    HDC dc = CreateCompatibleDC(NULL);
    ScriptedBoxes boxes;
    PrintedPage page;
    EXPECT_FALSE(PrintFractalPage(picture.fractal, dc, nullptr, RECT{0, 0, 0, 0}, &page));
    DeleteDC(dc);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Printing image", boxes.Shown()[0].title);
    EXPECT_EQ("Unable to allocate print job.\nPrinting not possible...", boxes.Shown()[0].text);
    EXPECT_EQ(210, page.paperMm.cx);
    EXPECT_EQ(297, page.paperMm.cy);
    EXPECT_GT(page.dpiX, 0);
}

// spxcalc print runs the same job on the default printer: without one it
// says so and exits 1; with one the line holds the laid-out page.
TEST(PrintPage, SpxcalcPrintReportsThePageOrTheMissingPrinter)
{
    std::string data = SPIRALIX_TEST_DATA;
    ToolRun run = RunSibling("spxcalc.exe", "print \"" + data + "/calc/escapetime.par\" --entry Default --size 40x30");
    ASSERT_TRUE(run.started);
    if (run.exitCode == 1) {
        EXPECT_NE(std::string::npos, run.errors.find("no printer")) << run.errors;
    } else {
        EXPECT_EQ(0u, run.exitCode) << run.errors;
        EXPECT_EQ(0u, run.output.find("paper=")) << run.output;
    }
    EXPECT_EQ(2u, RunSibling("spxcalc.exe", "print \"" + data + "/calc/escapetime.par\" --margins 1,2").exitCode);
}
