// The print commands with scripted printer dialogs: a fractal without task
// gives "Nothing to print." and no dialog, a cancel is quiet, a failing
// dialog is reported (it used to pass for a cancel), the printer's context
// is deleted after the job, and page setup asks for margins only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include <cderr.h>

#include "app/Printing.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "ui/MessageBox.h"

namespace {

// The first fields scripted by a test are answer, error and giveContext; calls, flags and
// handedOut are written back by Answer for the test to check.
struct Script {
    int calls = 0;
    BOOL answer = FALSE;
    DWORD error = 0;
    bool giveContext = false;
    DWORD flags = 0;
    HDC handedOut = NULL;
} g_script;

// Stands in for both dialogs: print is null when page setup is asked for, so the flags are then
// read from setup.
BOOL Answer(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error)
{
    g_script.calls++;
    g_script.flags = print != nullptr ? print->Flags : setup->Flags;
    // A memory context is a valid HDC with no printer behind it, so the job that follows cannot
    // start.
    if (print != nullptr && g_script.answer && g_script.giveContext)
        print->hDC = g_script.handedOut = CreateCompatibleDC(NULL);
    *error = g_script.error;
    return g_script.answer;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script is a global, so counts and handles of an earlier test would otherwise carry
        // over.
        g_script = Script{};
        previous = g_PrinterDialogRunner.Get();
        g_PrinterDialogRunner = &Answer;
    }
    void TearDown() override { g_PrinterDialogRunner = previous; }
    PrinterDialogRunner previous;
};

}  // namespace

TEST_F(Printing, NothingToPrintWithoutTask)
{
    Fractal fractal(FT_PLASMA, 0);
    ScriptedBoxes boxes;
    PrintFractal(&fractal);
    PrintFractal(nullptr);
    EXPECT_EQ(0, g_script.calls);
    // One box for the fractal without a task, one for the null pointer.
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ("Printing", boxes.Shown()[0].title);
    EXPECT_EQ("Nothing to print.\n\nSelected fractal is not calculated...", boxes.Shown()[0].text);
    EXPECT_EQ((UINT)MB_STYLE_INFO, boxes.Shown()[0].style);
}

TEST_F(Printing, DialogOutcomes)
{
    TestTask picture(8, 6, 24, 24, FT_PLASMA);
    // FALSE alone is ambiguous; the error code tells a cancel (0) from a failure, as with
    // PDERR_NODEFAULTPRN, shown as 0x1008.
    struct Case {
        BOOL answer;
        DWORD error;
        bool context;
        std::string box;   // empty: no box
    } cases[] = {
        {FALSE, 0, false, ""},                                              // cancel
        {FALSE, PDERR_NODEFAULTPRN, false, "The printer dialog failed (error 0x1008).\nPrinting not possible..."},
        {TRUE, 0, true, "Unable to allocate print job.\nPrinting not possible..."},   // no printer behind the DC
    };
    for (const Case& c : cases) {
        // Sets calls back to 0 and handedOut to NULL, so each case expects exactly one call and
        // checks only its own context.
        g_script = Script{};
        g_script.answer = c.answer;
        g_script.error = c.error;
        g_script.giveContext = c.context;
        ScriptedBoxes boxes;
        PrintFractal(picture.fractal);
        EXPECT_EQ(1, g_script.calls);
        EXPECT_EQ((DWORD)(PD_PRINTSETUP | PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE), g_script.flags);
        if (c.box.empty()) {
            EXPECT_EQ(0u, boxes.Count());
        } else {
            ASSERT_EQ(1u, boxes.Count()) << c.box;
            EXPECT_EQ("Printing image", boxes.Shown()[0].title);
            EXPECT_EQ(c.box, boxes.Shown()[0].text);
        }
        if (g_script.handedOut != NULL) {
            // GetObjectType returns 0 for a handle that is no longer a GDI object, which shows
            // that the context was deleted although the job failed.
            EXPECT_EQ(0u, GetObjectType(g_script.handedOut)) << "the printer context is deleted";
        }
    }
}

TEST_F(Printing, PageSetupAsksForMarginsOnly)
{
    // ShowPageSetup passes on the dialog's success, so the script must accept.
    g_script.answer = TRUE;
    ScriptedBoxes boxes;
    EXPECT_TRUE(ShowPageSetup());
    EXPECT_EQ(0x30Bu, g_script.flags);
    EXPECT_EQ(0u, boxes.Count());
}
