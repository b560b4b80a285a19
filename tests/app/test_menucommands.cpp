// The menu commands: the box commands start, cover and remove the
// selection box and zoom into it or out of it; every tool window with a
// menu item is reached through the command table; Exit asks the exit
// question; the 3D commands answer fractals they cannot serve with their
// notices; ids without a row (commands still to come) do nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/Application.h"
#include "app/FractalMouse.h"
#include "app/MenuCommands.h"
#include "foundation/MessageBox.h"
#include "tests/app/CurrentFractalFixture.h"
#include "calc/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"

namespace {

// The current fractal of the fixture and its view's width.
class MenuOnFractal : public CurrentFractalFixture {
protected:
    double ViewWidth()
    {
        BigNumber x[3], y[3];
        fractal->GetViewCorners(x, y);
        return (x[1] - x[0]).ToDouble();
    }
};

TEST_F(MenuOnFractal, BoxCommandsStartCoverAndRemoveTheBox)
{
    struct Case {
        int command;
        bool box;
        int x1, x2, y1, y2;  // the task's order; unchecked without a box
    } const cases[] = {
        {CMD_SELECT, true, 30, 89, 59, 20},  // the middle half
        {CMD_DESELECT, false, 0, 0, 0, 0},
        {CMD_SELECT_ALL, true, 0, 119, 79, 0},
        {CMD_DESELECT, false, 0, 0, 0, 0},
        {CMD_BOXZOOM_IN, true, 30, 89, 59, 20},  // without a box: one to define
    };
    for (const Case& c : cases) {
        HandleMenuCommand(c.command);
        ASSERT_EQ(c.box, HasBox(&task)) << c.command;
        if (!c.box)
            continue;
        EXPECT_EQ(1, task.selectionBoxShown) << c.command;
        EXPECT_EQ(BOX_IDLE, task.mouseMode) << c.command;
        const int* b = task.selectionBox;
        EXPECT_EQ(c.x1, b[0]) << c.command;
        EXPECT_EQ(c.x2, b[1]) << c.command;
        EXPECT_EQ(c.y1, b[2]) << c.command;
        EXPECT_EQ(c.y2, b[3]) << c.command;
    }
}

// With a box, Boxzoom in narrows the view to it and Boxzoom out widens it
// as much; the box goes either way.
TEST_F(MenuOnFractal, BoxZoomGoesIntoTheBoxAndOutOfIt)
{
    const double width = ViewWidth();
    HandleMenuCommand(CMD_SELECT);
    HandleMenuCommand(CMD_BOXZOOM_IN);
    EXPECT_FALSE(HasBox(&task));
    EXPECT_NEAR(width * 60 / 120, ViewWidth(), width * 0.03) << "into a box half as wide";
    HandleMenuCommand(CMD_SELECT);
    HandleMenuCommand(CMD_BOXZOOM_OUT);
    EXPECT_FALSE(HasBox(&task));
    EXPECT_NEAR(width, ViewWidth(), width * 0.06) << "out of a box half as wide";
}

TEST(MenuCommands, EveryToolWindowWithAMenuItemIsReached)
{
    for (ToolWindowEntry* row = ToolWindowTable(); row->windowId != 0; row++)
        if (row->menuCommand != 0)
            EXPECT_TRUE(IsMenuCommandKnown(row->menuCommand)) << "window " << row->windowId;
}

TEST(MenuCommands, ExitAsksNothingWithoutChangesAndQuits)
{
    PApplication app(GetModuleHandleA(NULL));
    PApplication* saved = g_App;
    g_App = &app;
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        ;
    HandleMenuCommand(29012);
    bool quit = false;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
    EXPECT_TRUE(app.IsQuitting());
    g_App = saved;
}

std::string g_boxTexts;

int RecordBox(UINT, const char* title, const char* text)
{
    g_boxTexts += std::string(title) + ": " + text + "\n";
    return IDOK;
}

// Export 3D Object before there is a height field to export says why and
// opens no file requester; 3D Transform leaves a type without a height
// field alone.
TEST_F(MenuOnFractal, ThreeDCommandsOnFractalsTheyCannotServe)
{
    MessageBoxAnswerer previous = SetMessageBoxAnswerer(&RecordBox);
    Fractal* ifs = new Fractal(FT_IFS, 0);
    struct Case {
        Fractal* current;
        int dims;
        const char* notice;
    } const cases[] = {
        {ifs, 0, "The fractal type is not a 3D fractal"},
        {fractal, 0, "you need\nto activate \"3D Transform\" first"},
        {fractal, 1, "you first need to render the fractal"},
    };
    for (const Case& c : cases) {
        g_boxTexts.clear();
        folder->currentFractal = c.current;
        c.current->header->Dims = c.dims;
        task.calculationState = CS_NONE;
        HandleMenuCommand(29252);
        EXPECT_NE(std::string::npos, g_boxTexts.find(c.notice)) << g_boxTexts;
        EXPECT_EQ(0u, g_boxTexts.find("Information: ")) << g_boxTexts;
    }
    folder->currentFractal = ifs;
    g_boxTexts.clear();
    HandleMenuCommand(29223);
    EXPECT_EQ(0, ifs->header->Dims);
    EXPECT_EQ("", g_boxTexts);
    folder->currentFractal = fractal;
    fractal->header->Dims = 0;
    delete ifs;
    SetMessageBoxAnswerer(previous);
}

// Commands still to come (print, page setup, about) and ids beyond the
// table change nothing, with or without a current fractal.
TEST_F(MenuOnFractal, CommandsWithoutARowDoNothing)
{
    for (int id : {29009, 29010, 29011, 29500, 31999}) {
        EXPECT_FALSE(IsMenuCommandKnown(id)) << id;
        HandleMenuCommand(id);
        EXPECT_FALSE(HasBox(&task)) << id;
    }
    CurrentFolder = nullptr;
    HandleMenuCommand(CMD_SELECT);
    HandleMenuCommand(29184);
    EXPECT_FALSE(HasBox(&task));
    CurrentFolder = folder;
}

}  // namespace
