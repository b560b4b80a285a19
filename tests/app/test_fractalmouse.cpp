// Mouse and keys of fractal windows: the modifier rule, the handle under the
// mouse, corner drags that keep the box's aspect and edge drags that move
// one side, the box ordered after the release, the 5-pixel threshold
// before a press becomes a move (and its undo step), the arrow steps, the
// keys' zoom about the centre a scrolled window shows, a Control drag of a
// nested layer (one undo step), the observer drags of 3D views and the
// attractor's view menu.
#include <gtest/gtest.h>

#include <windows.h>

#include <math.h>

#include <string>
#include <vector>

#include "app/ControlKeys.h"
#include "app/FractalMouse.h"
#include "app/FractalMouseParts.h"
#include "app/MenuCommands.h"
#include "app/HandlerBindings.h"
#include "calc/task/BareTask.h"
#include "tests/app/CurrentFractalFixture.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "files/settings/Settings.h"
#include "tests/toolwindows/ControlReading.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "ui/FrameWindow.h"
#include "ui/MouseWheel.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "view3d/CameraWidget.h"
#include "document/Parameters3D.h"

TEST(FractalMouse, ModifierSettingMatchesTheKeysHeld)
{
    struct Case {
        int setting;
        ModifierKeys keys;
        bool matches;
    } const cases[] = {
        {0, {false, false, false}, true},  {0, {true, false, false}, false},
        {0, {false, false, true}, false},  {1, {true, false, false}, true},
        {1, {false, true, false}, false},  {2, {false, true, false}, true},
        {2, {true, true, false}, true},    // Control held is enough, Shift too does not hurt
        {4, {false, false, true}, true},   {4, {false, false, false}, false},
        {3, {true, true, false}, false},   // no combined values
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, ModifierMatches(c.setting, c.keys))
            << "setting " << c.setting << " shift " << c.keys.shift << " control " << c.keys.control
            << " alt " << c.keys.alt;
}

TEST(FractalMouse, PressOnABoxPicksTheHandleWithinFourPixels)
{
    const SelectionBox box = {20, 60, 50, 10};   // x1, x2, y1, y2 (y1 below)
    struct Case {
        int x, y, mode;
    } const cases[] = {
        {20, 50, BOX_CORNER_X1Y1}, {24, 46, BOX_CORNER_X1Y1}, {16, 10, BOX_CORNER_X1Y2},
        {60, 54, BOX_CORNER_X2Y1}, {63, 7, BOX_CORNER_X2Y2},  {40, 50, BOX_EDGE_Y1},
        {40, 10, BOX_EDGE_Y2},     {60, 30, BOX_EDGE_X2},     {20, 30, BOX_EDGE_X1},
        {30, 20, BOX_MOVING},      {25, 30, BOX_MOVING},      // 5 pixels from the edge: inside
        {15, 30, BOX_IDLE},        {70, 70, BOX_IDLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mode, BoxModeAt(box, c.x, c.y)) << "at " << c.x << ", " << c.y;
}

TEST(FractalMouse, CornerDragsKeepTheAspectAndEdgeDragsMoveOneSide)
{
    // A 40 x 20 box (aspect 2) with corners (10, 30) and (50, 10).
    const SelectionBox box = {10, 50, 30, 10};
    struct Case {
        int mode, x, y;
        SelectionBox want;
        const char* what;
    } const cases[] = {
        // (x2, y2) fixed; wide mouse offset: the width rules.
        {BOX_CORNER_X1Y1, -30, 20, {-30, 50, 50, 10}, "x1y1 wide"},
        // Tall offset: the height rules, the width follows.
        {BOX_CORNER_X1Y1, 45, 40, {-10, 50, 40, 10}, "x1y1 tall: 30 high gives 60 wide"},
        {BOX_CORNER_X2Y2, 71, 0, {10, 71, 30, 0}, "x2y2: 61 wide gives 30.5 high, truncated"},
        {BOX_CORNER_X2Y1, 90, 35, {10, 90, 50, 10}, "x2y1 from (10, 10): 80 wide, 40 high"},
        {BOX_CORNER_X1Y2, 20, 30, {10, 50, 30, 10}, "level with the fixed corner's y: unchanged"},
        {BOX_EDGE_X1, 3, 99, {3, 50, 30, 10}, "left edge"},
        {BOX_EDGE_Y1, 99, 44, {10, 50, 44, 10}, "lower edge"},
        {BOX_EDGE_X2, 77, -5, {10, 77, 30, 10}, "right edge"},
        {BOX_EDGE_Y2, -5, 2, {10, 50, 30, 2}, "upper edge"},
        {BOX_IDLE, 0, 0, {10, 50, 30, 10}, "idle box stays"},
    };
    for (const Case& c : cases) {
        SelectionBox got = DragSelectionBox(box, box, c.mode, 2.0, 0, 0, c.x, c.y);
        EXPECT_EQ(c.want.x1, got.x1) << c.what;
        EXPECT_EQ(c.want.x2, got.x2) << c.what;
        EXPECT_EQ(c.want.y1, got.y1) << c.what;
        EXPECT_EQ(c.want.y2, got.y2) << c.what;
        if (c.mode >= BOX_CORNER_X1Y1 && c.mode <= BOX_CORNER_X1Y2 && got.y1 != got.y2) {
            EXPECT_NEAR(2.0, fabs((double)(got.x2 - got.x1) / (got.y1 - got.y2)), 0.1) << c.what;
        }
    }
    // Moving shifts the box saved at the press by the mouse's way.
    const SelectionBox saved = {0, 10, 10, 0};
    SelectionBox moved = DragSelectionBox(box, saved, BOX_MOVING, 2.0, 5, 5, 8, 1);
    EXPECT_EQ(3, moved.x1);
    EXPECT_EQ(13, moved.x2);
    EXPECT_EQ(6, moved.y1);
    EXPECT_EQ(-4, moved.y2);
}

TEST(FractalMouse, ArrowKeysStepOnePixelOrTenWithShift)
{
    struct Case {
        int key;
        bool shift;
        int dx, dy;
    } const cases[] = {
        {VK_LEFT, false, 1, 0}, {VK_UP, false, 0, 1},   {VK_RIGHT, false, -1, 0},
        {VK_DOWN, false, 0, -1}, {VK_LEFT, true, 10, 0}, {VK_DOWN, true, 0, -10},
    };
    for (const Case& c : cases) {
        int dx = 99, dy = 99;
        ASSERT_TRUE(ArrowKeyMove(c.key, c.shift, &dx, &dy));
        EXPECT_EQ(c.dx, dx) << c.key << " shift " << c.shift;
        EXPECT_EQ(c.dy, dy) << c.key << " shift " << c.shift;
    }
    int dx, dy;
    EXPECT_FALSE(ArrowKeyMove(VK_RETURN, false, &dx, &dy));
}

namespace {

// The current fractal of the fixture, with the box and zoom modifier
// settings and the menu command's binding kept.
class MouseOnFractal : public CurrentFractalFixture {
protected:
    void SetUp() override
    {
        CurrentFractalFixture::SetUp();
        savedZoomRect = keyboardZoomRect;
        savedZoomIn = keyboardZoomIn;
        savedZoomOut = keyboardZoomOut;
        savedMenuCommand = g_UiHandlers.HandleMenuCommand;
        savedLeft = g_Toolkit.mouse.left;
    }
    void TearDown() override
    {
        keyboardZoomRect = savedZoomRect;
        keyboardZoomIn = savedZoomIn;
        keyboardZoomOut = savedZoomOut;
        g_UiHandlers.HandleMenuCommand = savedMenuCommand;
        g_Toolkit.mouse.left = savedLeft;
        CurrentFractalFixture::TearDown();
    }

    int savedZoomRect = 0, savedZoomIn = 0, savedZoomOut = 0;
    decltype(g_UiHandlers.HandleMenuCommand) savedMenuCommand;
    bool savedLeft = false;
};

}  // namespace

// The box drawn from the press point: whatever way it is dragged, after
// the release x1 <= x2 and y1 >= y2 and the box is idle.
TEST_F(MouseOnFractal, ADrawnBoxIsOrderedAfterTheRelease)
{
    keyboardZoomRect = 0;   // no modifier: a plain drag draws the box
    MouseClicked(&window, 80, 20, ME_LEFT_DOWN);
    ASSERT_EQ(BOX_CORNER_X1Y1, task.mouseMode);
    MouseMoved(&window, 20, 60);   // up-left of the press, past the threshold
    MouseClicked(&window, 20, 60, ME_LEFT_UP);
    EXPECT_EQ(BOX_IDLE, task.mouseMode);
    const int* b = task.selectionBox;   // x1, x2, y1, y2
    EXPECT_LE(b[0], b[1]);
    EXPECT_GE(b[2], b[3]);
    EXPECT_EQ(80, b[1]) << "the press point stays a corner";
    EXPECT_EQ(20, b[3]);
    EXPECT_NEAR(120.0 / 80.0, (double)(b[1] - b[0]) / (b[2] - b[3]), 0.05) << "the image's aspect";

    // A press inside the box then moves it; the box stays ordered.
    MouseClicked(&window, 60, 40, ME_LEFT_DOWN);
    EXPECT_EQ(BOX_MOVING, task.mouseMode);
    MouseMoved(&window, 50, 45);
    MouseClicked(&window, 50, 45, ME_LEFT_UP);
    EXPECT_EQ(80 - 10, b[1]);
    EXPECT_EQ(20 + 5, b[3]);
}

// A press that moves 5 pixels or less (|dx| + |dy|) is a click: the drag
// ends at the next move with the button up and records nothing; past 5
// pixels the move is recorded as "Moving fractal".
TEST_F(MouseOnFractal, OnlyADragPastFivePixelsRecordsAMove)
{
    keyboardZoomRect = 4;   // Alt, not held: no box
    ASSERT_EQ(0, fractal->undoSteps.Count());
    // The button is up in the test, so the first move ends each press.
    MouseClicked(&window, 50, 50, ME_LEFT_DOWN);
    EXPECT_EQ(BOX_NONE, task.mouseMode);
    MouseMoved(&window, 53, 48);
    EXPECT_EQ(1, task.dragValue) << "not yet a drag";
    EXPECT_EQ(NOT_SET, task.dragX);
    EXPECT_EQ(0, fractal->undoSteps.Count());

    MouseClicked(&window, 50, 50, ME_LEFT_DOWN);
    MouseMoved(&window, 54, 48);
    EXPECT_EQ(0, task.dragValue);
    EXPECT_EQ(NOT_SET, task.dragX);
    ASSERT_EQ(1, fractal->undoSteps.Count());
    EXPECT_STREQ("Moving fractal", fractal->undoSteps.GetHead()->name);
}

TEST_F(MouseOnFractal, EscapeRemovesTheBox)
{
    keyboardZoomRect = 0;
    MouseClicked(&window, 10, 10, ME_LEFT_DOWN);
    MouseMoved(&window, 40, 40);
    MouseClicked(&window, 40, 40, ME_LEFT_UP);
    ASSERT_NE(NOT_SET, task.selectionBox[0]);
    EXPECT_TRUE(HandleControlKey(&window, VK_ESCAPE));
    EXPECT_EQ(BOX_NONE, task.mouseMode);
    EXPECT_EQ(NOT_SET, task.selectionBox[0]);
}

// The press of a double click with the box modifier leaves a box of one
// pixel; the double click removes it and zooms 2x at the point instead of
// zooming into the box.
TEST_F(MouseOnFractal, DoubleClickDropsADegenerateBoxAndZoomsAtThePoint)
{
    keyboardZoomRect = 0;
    keyboardZoomIn = 0;
    BigNumber x0[3], y0[3];
    fractal->GetViewCorners(x0, y0);
    const double width0 = (x0[1] - x0[0]).ToDouble();
    MouseClicked(&window, 90, 20, ME_LEFT_DOWN);
    MouseClicked(&window, 90, 20, ME_LEFT_UP);
    ASSERT_EQ(BOX_IDLE, task.mouseMode) << "the press left a box";
    MouseClicked(&window, 90, 20, ME_LEFT_DOUBLE);
    EXPECT_EQ(BOX_NONE, task.mouseMode);
    EXPECT_EQ(NOT_SET, task.selectionBox[0]);
    BigNumber x1[3], y1[3];
    fractal->GetViewCorners(x1, y1);
    EXPECT_NEAR(width0 / ZoomFactor1, (x1[1] - x1[0]).ToDouble(), 1e-9 * width0);
    // Pixel (90, 20) of the old view is the new view's centre.
    const double oldX = x0[0].ToDouble() + (x0[1] - x0[0]).ToDouble() * 90 / 120;
    EXPECT_NEAR(oldX, ((x1[0] + x1[2]) / BigNumber(2.0)).ToDouble(), 1e-9 * width0);
}

// Enter and Space zoom about the centre of what the window shows, the point
// a double click there keeps. In scroll-bar mode the keys once handed the
// zoom the picture's centre, which it moved by the scroll positions again:
// a window scrolled to the far corner zoomed into the grey beyond it.
TEST_F(MouseOnFractal, KeysZoomAboutTheCentreTheWindowShows)
{
    const ZoomDisplay savedDisplay = g_ZoomDisplay;
    BindZoomDisplay();
    keyboardZoomIn = 0;
    const struct {
        const char* what;
        bool scrollbars;
        int h, v, hPage, vPage;   // the window's scroll state
        int x, y;                 // the centre of what it shows, window pixels
    } windows[] = {
        {"scrolled to the far corner", true, 60, 40, 60, 40, 30, 20},
        {"scrolled part of the way", true, 20, 10, 50, 30, 25, 15},
        {"larger than the picture", true, 0, 0, 200, 150, 60, 40},
        {"no scroll bars: old positions do not count", false, 60, 40, 60, 40, 60, 40},
    };
    const struct {
        const char* what;
        void (*zoom)(PFrameWindow* window, int x, int y);
    } ways[] = {
        {"double click", [](PFrameWindow* w, int x, int y) { MouseClicked(w, x, y, ME_LEFT_DOUBLE); }},
        {"Enter", [](PFrameWindow* w, int, int) { HandleControlKey(w, VK_RETURN); }},
        {"Space", [](PFrameWindow* w, int, int) { HandleControlKey(w, VK_SPACE); }},
    };
    for (const auto& c : windows) {
        fractal->header->Scrollbar = c.scrollbars;
        window.hScrollPos = c.h, window.vScrollPos = c.v;
        window.hScrollPage = c.hPage, window.vScrollPage = c.vPage;
        const int column = c.x + (c.scrollbars ? c.h : 0), row = c.y + (c.scrollbars ? c.v : 0);
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.what);
            // A pixel is 1/30 of the plane across and 3/80 down.
            fractal->typeParameters->SetCorners(-2, 1.5, 2, -1.5);
            way.zoom(&window, c.x, c.y);
            BigNumber x[3], y[3];
            fractal->GetViewCorners(x, y);
            EXPECT_NEAR(4.0 / ZoomFactor1, (x[1] - x[0]).ToDouble(), 1e-9) << "zoomed in";
            EXPECT_NEAR(-2 + column / 30.0, ((x[0] + x[2]) / BigNumber(2.0)).ToDouble(), 1e-9);
            EXPECT_NEAR(1.5 - row * 3 / 80.0, ((y[0] + y[2]) / BigNumber(2.0)).ToDouble(), 1e-9);
        }
    }
    fractal->header->Scrollbar = 0;
    g_ZoomDisplay = savedDisplay;
}

// Every way into the box ends the box with its mode, and a drag after it
// moves the view again and records the move: a double click inside the box
// once left the mode idle without a box, and every later drag did nothing
// until Edit > Deselect.
TEST_F(MouseOnFractal, AZoomIntoTheBoxLeavesADragThatMovesTheView)
{
    keyboardZoomRect = 4;   // Alt, not held: a plain drag moves the view
    keyboardZoomIn = keyboardZoomOut = 0;
    g_UiHandlers.HandleMenuCommand = &HandleMenuCommand;   // Enter goes through the menu's command
    const struct {
        const char* what;
        void (*zoom)(PFrameWindow* window);
    } cases[] = {
        {"double click inside the box",
         [](PFrameWindow* w) {
             MouseClicked(w, 60, 40, ME_LEFT_DOWN);
             MouseClicked(w, 60, 40, ME_LEFT_UP);
             MouseClicked(w, 60, 40, ME_LEFT_DOUBLE);
         }},
        {"right double click inside the box",
         [](PFrameWindow* w) {
             MouseClicked(w, 60, 40, ME_RIGHT_DOWN);
             MouseClicked(w, 60, 40, ME_RIGHT_UP);
             MouseClicked(w, 60, 40, ME_RIGHT_DOUBLE);
         }},
        {"Enter", [](PFrameWindow* w) { HandleControlKey(w, VK_RETURN); }},
        {"Calculation > Boxzoom in", [](PFrameWindow*) { HandleMenuCommand(CMD_BOXZOOM_IN); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowBox(fractal, {30, 89, 59, 20});
        const int steps = fractal->undoSteps.Count();
        c.zoom(&window);
        EXPECT_EQ(steps + 1, fractal->undoSteps.Count()) << "the zoom is one step";
        EXPECT_FALSE(HasBox(&task));
        EXPECT_EQ(BOX_NONE, task.mouseMode);

        BigNumber x0[3], y0[3];
        fractal->GetViewCorners(x0, y0);
        MouseClicked(&window, 50, 40, ME_LEFT_DOWN);
        g_Toolkit.mouse.left = true;   // held through the move
        MouseMoved(&window, 70, 40);
        g_Toolkit.mouse.left = false;
        MouseClicked(&window, 70, 40, ME_LEFT_UP);
        BigNumber x1[3], y1[3];
        fractal->GetViewCorners(x1, y1);
        const double pixel = (x0[1] - x0[0]).ToDouble() / fractal->header->Width;
        EXPECT_NEAR(-20 * pixel, (x1[0] - x0[0]).ToDouble(), 1e-6 * pixel) << "the content moved 20 pixels right";
        EXPECT_EQ(steps + 2, fractal->undoSteps.Count());
        EXPECT_STREQ("Moving fractal", fractal->undoSteps.GetTail()->name);
    }
}

namespace {

// Layered[A, Mid[Beta, Gamma]] in the fixture's window, made as the
// program makes layers, with the Layer Properties window's layouts.
class LayerDragOnFractal : public MouseOnFractal {
protected:
    static void SetUpTestSuite() { StartToolWindowEnvironment(); }
    static void TearDownTestSuite() { EndToolWindowEnvironment(); }
    void SetUp() override
    {
        MouseOnFractal::SetUp();
        savedOpenTask = g_OpenTask.Get();
        g_OpenTask = nullptr;  // the layers calculate nothing here
        // The selections refresh the window as the program binds it.
        savedUpdate = g_Listings.updateToolWindow;
        g_Listings.updateToolWindow = &UpdateToolWindow;
        pane = FindToolWindowEntry(WID_LAYERPROP);
        savedRefresh = pane->refresh;
        pane->refresh = [](Fractal*) { RefreshLayerList(); };
        GetKeyboardState(savedKeys);
        layered = LendTaskTo(FT_LAYERED);
        AddNamedLayer(layered, "A", FT_ESCAPETIME);
        Fractal* mid = AddNamedLayer(layered, "Mid", FT_LAYERED);
        AddNamedLayer(mid, "Beta", FT_ESCAPETIME);
        AddNamedLayer(mid, "Gamma", FT_ESCAPETIME);
    }
    void TearDown() override
    {
        CloseAllToolWindows();
        SetKeyboardState(savedKeys);
        GiveTaskBack(layered);
        pane->refresh = savedRefresh;
        g_Listings.updateToolWindow = savedUpdate;
        g_OpenTask = savedOpenTask;
        MouseOnFractal::TearDown();
    }
    static Fractal* AddNamedLayer(Fractal* to, const char* name, int type)
    {
        Fractal* f = new Fractal(type, 0);
        f->SetName(name);
        EXPECT_NE(nullptr, AddLayer(to, f, true, false));
        return f;
    }
    // Control held, no box modifier, Layer Properties open: a drag moves
    // the layer the window shows.
    void StartLayerDrags()
    {
        keyboardZoomRect = 4;  // Alt, not held: no box
        BYTE keys[256];
        memcpy(keys, savedKeys, sizeof keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        OpenToolWindow(WID_LAYERPROP);
    }
    // The layer's fractal of that name at any depth (undo makes them anew).
    Fractal* LayerNamed(const char* name)
    {
        Fractal* named = nullptr;
        ForEachLayerFractalInOrder(layered, [&](Fractal* f, const std::string&) {
            if (strcmp(f->name, name) == 0)
                named = f;
        });
        return named;
    }

    Fractal* layered = nullptr;
    ToolWindowEntry* pane = nullptr;
    decltype(ToolWindowEntry::refresh) savedRefresh;
    decltype(g_Listings.updateToolWindow) savedUpdate;
    int (*savedOpenTask)(Fractal*, int, int, int, int, int, int) = nullptr;
    BYTE savedKeys[256];
};

}  // namespace

// A Control drag in the window of a nested layered fractal moves the layer
// whose offsets Layer Properties shows, and no other: at depth 1 a layer
// of the window's own list, at depth 2 one of Mid's, whose list the window
// shows then; its Left and Bottom read the moved offsets afterwards. At
// depth 2 the drag once moved Mid, the outermost fractal's chosen layer,
// while the window went on showing Beta's offsets.
TEST_F(LayerDragOnFractal, AControlDragMovesTheLayerLayerPropertiesShows)
{
    StartLayerDrags();
    for (const char* name : {"A", "Beta"}) {
        SCOPED_TRACE(name);
        Fractal* chosen = LayerNamed(name);
        ASSERT_NE(nullptr, chosen);
        SelectFractal(chosen, true);
        std::vector<std::pair<double, double>> before;
        ForEachLayerFractalInOrder(layered, [&](Fractal* f, const std::string&) {
            before.push_back({f->layer->leftOffset, f->layer->bottomOffset});
        });

        MouseClicked(&window, 50, 40, ME_LEFT_DOWN);
        g_Toolkit.mouse.left = true;  // held through the move
        MouseMoved(&window, 60, 33);
        g_Toolkit.mouse.left = false;
        MouseClicked(&window, 60, 33, ME_LEFT_UP);

        ASSERT_EQ(chosen, CurrentFractal()) << "the press keeps the chosen layer";
        size_t i = 0;
        ForEachLayerFractalInOrder(layered, [&](Fractal* f, const std::string&) {
            const bool moved = f == chosen;
            EXPECT_DOUBLE_EQ(before[i].first + (moved ? 10 : 0), f->layer->leftOffset) << f->name;
            EXPECT_DOUBLE_EQ(before[i].second + (moved ? 7 : 0), f->layer->bottomOffset) << f->name;
            i++;
        });
        double value = 0;
        EXPECT_TRUE(ReadControlNumber(LayersMainControls::leftId, &value));
        EXPECT_DOUBLE_EQ(chosen->layer->leftOffset, value);
        EXPECT_TRUE(ReadControlNumber(LayersMainControls::bottomId, &value));
        EXPECT_DOUBLE_EQ(chosen->layer->bottomOffset, value);
    }
}

// However many moves a Control drag takes, it is one undo step, and one
// undo puts the layer back where the drag found it; the step before it
// stays. Each move past the threshold once recorded its own "Drag Layer":
// 80 moves pushed the older steps out of the history, and an undo moved
// the layer back by one move only.
TEST_F(LayerDragOnFractal, AControlDragIsOneUndoStepThatPutsTheLayerBack)
{
    StartLayerDrags();
    auto offsets = [&](const char* name) -> std::pair<double, double> {
        Fractal* f = LayerNamed(name);
        if (f == nullptr)
            return {NAN, NAN};
        return {f->layer->leftOffset, f->layer->bottomOffset};
    };
    AddUndoStep(layered, "Layers made");
    for (const char* name : {"A", "Beta"}) {
        SCOPED_TRACE(name);
        Fractal* chosen = LayerNamed(name);
        ASSERT_NE(nullptr, chosen);
        SelectFractal(chosen, true);
        const std::pair<double, double> first = offsets(name);
        chosen->layer->leftOffset += 3;
        AddUndoStep(layered, "Left");
        const std::pair<double, double> start = offsets(name);
        const int steps = layered->undoSteps.Count();

        MouseClicked(&window, 50, 40, ME_LEFT_DOWN);
        g_Toolkit.mouse.left = true;  // held through the moves
        for (int i = 1; i <= 80; i++)
            MouseMoved(&window, 50 + i, 40 - i / 2);
        g_Toolkit.mouse.left = false;
        MouseClicked(&window, 130, 0, ME_LEFT_UP);

        EXPECT_EQ(std::make_pair(start.first + 80, start.second + 40), offsets(name));
        ASSERT_EQ(steps + 1, layered->undoSteps.Count()) << "the drag is one step";
        EXPECT_STREQ("Drag Layer", layered->undoSteps.GetTail()->name);
        DoUndo(layered, 0);
        EXPECT_EQ(start, offsets(name)) << "one undo puts the layer back";
        DoUndo(layered, 0);
        EXPECT_EQ(first, offsets(name)) << "the step before the drag is undone next";
        DoUndo(layered, 1);
        DoUndo(layered, 1);
        EXPECT_EQ(std::make_pair(start.first + 80, start.second + 40), offsets(name)) << "redo";
    }
}

namespace {

void ExpectPoint(const double* want, const double* got, const char* what)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(want[i], got[i], 1e-6) << what << " [" << i << "]";
}

// An observer 10 in front of the origin, looking at it, y up.
const ViewCamera kFront = {{0, 0, 10}, {0, 1, 0}, {0, 0, 0}};

}  // namespace

// The orbit turns the observer about the viewpoint (first around -top,
// then toward the top vector, which follows the tilt); the viewpoint turn
// keeps the observer and swings the viewpoint about it.
TEST(FractalMouse, ObserverDragsTurnTheCameraOfThePress)
{
    struct Case {
        bool orbit;
        double pan, tilt;
        ViewCamera want;
        const char* what;
    } const cases[] = {
        {true, 90, 0, {{-10, 0, 0}, {0, 1, 0}, {0, 0, 0}}, "orbit around -top"},
        {true, 0, 90, {{0, -10, 0}, {0, 0, 1}, {0, 0, 0}}, "orbit tilt: the top follows"},
        {false, 90, 0, {{0, 0, 10}, {0, 1, 0}, {-10, 0, 10}}, "viewpoint pans about the observer"},
        {false, 0, 90, {{0, 0, 10}, {0, 1, 0}, {0, -10, 10}}, "viewpoint tilts"},
    };
    for (const Case& c : cases) {
        const ViewCamera got = c.orbit ? OrbitObserver(kFront, c.pan, c.tilt) : TurnViewpoint(kFront, c.pan, c.tilt);
        ExpectPoint(c.want.observer, got.observer, c.what);
        ExpectPoint(c.want.top, got.top, c.what);
        ExpectPoint(c.want.viewpoint, got.viewpoint, c.what);
    }
    // Both angles at once: the distance stays and the top stays upright to
    // the line of sight.
    const ViewCamera both = OrbitObserver(kFront, 30, -20);
    const double d[3] = {both.observer[0], both.observer[1], both.observer[2]};
    EXPECT_NEAR(10.0, sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1e-9);
    EXPECT_NEAR(0.0, d[0] * both.top[0] + d[1] * both.top[1] + d[2] * both.top[2], 1e-9);

    struct Distance {
        bool openGL;
        int dy;
        double percent;
    } const distances[] = {
        {true, 0, 100}, {true, 4, 120}, {true, -9, 70}, {true, 1, 110},
        {false, 5, 110}, {false, -10, 80}, {false, 0, 100},
    };
    for (const Distance& c : distances)
        EXPECT_DOUBLE_EQ(c.percent, c.openGL ? OpenGLDistancePercent(c.dy) : AttractorDistancePercent(c.dy))
            << (c.openGL ? "OpenGL " : "attractor ") << c.dy;
}

// Each move of an OpenGL view's drag starts again from the camera saved at
// the press (the moves do not add up); a right drag moves the observer
// along its line to the viewpoint.
TEST_F(MouseOnFractal, OpenGLDragsTurnAndDistanceTheObserverFromThePress)
{
    Parameters3D* p = fractal->params3D;
    ASSERT_NE(nullptr, p);
    fractal->header->Dims = 1;
    p->Mode3D = 1;
    p->GLObsX = 0, p->GLObsY = 0, p->GLObsZ = 40;
    p->GLObsTopX = 0, p->GLObsTopY = 1, p->GLObsTopZ = 0;
    p->ViewpointX = p->ViewpointY = p->ViewpointZ = 0;
    const PMouse savedMouse = g_Toolkit.mouse;

    MouseClicked(&window, 60, 40, ME_LEFT_DOWN);
    g_Toolkit.mouse.left = true;
    MouseMoved(&window, 40, 40);   // 20 of 120 columns: 30 degrees
    MouseMoved(&window, 30, 40);   // 45 degrees from the press, not 75
    const double r = 40 * sqrt(0.5);
    EXPECT_NEAR(r, p->GLObsX, 1e-6);
    EXPECT_NEAR(0, p->GLObsY, 1e-6);
    EXPECT_NEAR(r, p->GLObsZ, 1e-6);
    EXPECT_NEAR(40, p->SpareObserver3, 1e-9) << "the press's observer is kept";
    g_Toolkit.mouse.left = false;
    MouseClicked(&window, 30, 40, ME_LEFT_UP);
    EXPECT_EQ(NOT_SET, task.dragX);

    MouseClicked(&window, 60, 40, ME_RIGHT_DOWN);
    g_Toolkit.mouse.right = true;
    MouseMoved(&window, 60, 44);   // 100 + 10 x sqrt(4) = 120%
    EXPECT_NEAR(1.2 * r, p->GLObsX, 1e-6);
    EXPECT_NEAR(1.2 * r, p->GLObsZ, 1e-6);
    g_Toolkit.mouse = savedMouse;
    MouseClicked(&window, 60, 44, ME_RIGHT_UP);
    EXPECT_EQ(NOT_SET, task.dragX);
}

// An attractor's drags move the camera of its block: without the block
// neither the press nor a move starts one (they read the missing block).
TEST_F(MouseOnFractal, NoObserverDragWithoutTheAttractorBlock)
{
    Fractal* attractor = LendTaskTo(FT_ATTRACTOR);
    ViewParameters* block = attractor->typeParameters;
    attractor->typeParameters = nullptr;
    const PMouse savedMouse = g_Toolkit.mouse;
    g_Toolkit.mouse.left = true;
    task.dragX = task.dragY = 10;
    EXPECT_FALSE(StartObserverDrag(attractor, &task, &window, 10, 10));
    EXPECT_FALSE(DragObserver(attractor, &task, 40, 10));
    g_Toolkit.mouse = savedMouse;
    task.dragX = task.dragY = NOT_SET;
    attractor->typeParameters = block;
    GiveTaskBack(attractor);
}

// A plain press on a quaternion window's shown camera widget picks the
// camera handle (saving the camera for the drag), the top handle, or the
// sphere's radius, each within its reach; the release ends the handle drag
// and, the view not having moved, records nothing.
TEST_F(MouseOnFractal, APressOnTheCameraWidgetPicksWhatTheDragMoves)
{
    Fractal* quaternion = LendTaskTo(FT_QUATERNION);
    CameraWidget widget(quaternion);
    ASSERT_TRUE(widget.AllocateOverlay(10));
    task.cameraWidget = &widget;
    task.markerX[0] = 60, task.markerY[0] = 40;   // the sphere's centre
    widget.cameraHandle[0] = 60, widget.cameraHandle[1] = 30;
    widget.topHandle[0] = 70, widget.topHandle[1] = 30;
    widget.camera[0] = 1, widget.camera[1] = 2, widget.camera[2] = 3;

    MouseClicked(&window, 0, 0, ME_LEFT_DOWN);   // selects the fractal first
    MouseClicked(&window, 0, 0, ME_LEFT_UP);
    const int steps = quaternion->undoSteps.Count();
    struct Case {
        int x, y, mode;
        const char* what;
    } const cases[] = {
        {62, 28, 1, "camera handle, 2 pixels off"},
        {68, 32, 2, "top handle, 2 pixels off"},
        {55, 45, 3, "inside the sphere"},
        {63, 33, 3, "3 pixels from the camera handle: the sphere"},
        {90, 70, 0, "outside the sphere"},
    };
    for (const Case& c : cases) {
        MouseClicked(&window, c.x, c.y, ME_LEFT_DOWN);
        EXPECT_EQ(c.mode, widget.dragMode) << c.what;
        EXPECT_EQ(c.x, task.dragX) << c.what;
        if (c.mode == 1) {
            EXPECT_EQ(3, widget.savedCamera[2]) << c.what;
        }
        MouseClicked(&window, c.x, c.y, ME_LEFT_UP);
        EXPECT_EQ(0, widget.dragMode) << c.what;
        EXPECT_EQ(NOT_SET, task.dragX) << c.what;
    }
    EXPECT_EQ(steps, quaternion->undoSteps.Count());
    task.cameraWidget = nullptr;
    GiveTaskBack(quaternion);
}

namespace {

// Depths under every pixel of a quaternion's task, each pixel its own, so
// that the surface under one pixel is no other's.
void FillDepths(Fractal* f)
{
    Array2D* depths = f->task->plane0;
    if (!depths->IsAllocated()) {
        ASSERT_TRUE(depths->Allocate(f->GetBufferWidth(), f->header->Height, sizeof(float)));
    }
    float* d = static_cast<float*>(depths->data);
    for (int row = 0; row < f->header->Height; ++row)
        for (int col = 0; col < f->GetBufferWidth(); ++col)
            d[row * f->GetBufferWidth() + col] = 0.3f + 0.004f * row + 0.001f * col;
}

void ExpectSameCamera(const QuaternionParameters* a, const QuaternionParameters* b)
{
    const double as[] = {a->Obs_x, a->Obs_y, a->Obs_z, a->Viewpoint_x, a->Viewpoint_y, a->Viewpoint_z,
                         a->top_x, a->top_y, a->top_z, a->backClippingPlane};
    const double bs[] = {b->Obs_x, b->Obs_y, b->Obs_z, b->Viewpoint_x, b->Viewpoint_y, b->Viewpoint_z,
                         b->top_x, b->top_y, b->top_z, b->backClippingPlane};
    for (size_t i = 0; i < sizeof as / sizeof as[0]; ++i)
        EXPECT_EQ(as[i], bs[i]) << "camera value " << i;
}

}  // namespace

// A forward wheel turn over a quaternion aims its camera at the surface
// under the pointer: the camera a double click on that pixel gives, in its
// own window and as a layer at offsets under a layered fractal's pointer.
// The wheel counted the row from the bottom: a turn at row 30 of 100 went
// for the surface under row 69.
TEST_F(MouseOnFractal, AWheelTurnOverAQuaternionAimsWhereADoubleClickDoes)
{
    const struct {
        const char* what;
        bool layer;
        int x, y;   // the pointer on the wheel's picture
    } cases[] = {
        {"its own window", false, 130, 30},
        // A 200 x 100 quaternion 40 right of a layered fractal's 240 x 150
        // picture's left edge and 25 above its bottom: its row 30 is the
        // picture's row 55.
        {"a layer", true, 170, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fractal* clicked = LendTaskTo(FT_QUATERNION);
        clicked->header->Width = 200;
        clicked->header->Height = 100;
        FillDepths(clicked);
        MouseClicked(&window, 130, 30, ME_LEFT_DOUBLE);

        Fractal* turned = new Fractal(FT_QUATERNION, 0);
        turned->header->Width = 200;
        turned->header->Height = 100;
        ASSERT_NE(AttachBareTask(turned), nullptr);
        FillDepths(turned);
        Fractal* layered = nullptr;
        Layer* layer = nullptr;
        if (c.layer) {
            layered = new Fractal(FT_LAYERED, 0);
            layered->header->Width = 240;
            layered->header->Height = 150;
            ASSERT_NE(AttachBareTask(layered), nullptr);
            layer = new Layer();
            layer->fractal = turned;
            layer->leftOffset = 40;
            layer->bottomOffset = 25;
            turned->layer = layer;
            turned->baseFractal = layered;
            TypeParameters<LayeredParameters>(layered)->layers.Append(layer);
        }
        WheelZoomAt(c.layer ? layered : turned, c.x, c.y, true);
        ExpectSameCamera(TypeParameters<QuaternionParameters>(clicked), TypeParameters<QuaternionParameters>(turned));

        if (layered != nullptr) {
            TypeParameters<LayeredParameters>(layered)->layers.Remove(layer);
            layer->fractal = nullptr;
            delete layer;
            turned->layer = nullptr;
            turned->baseFractal = nullptr;
            FreeBareTask(layered);
            delete layered;
        }
        FreeBareTask(turned);
        delete turned;
        task.plane0->Free();
        GiveTaskBack(clicked);
    }
}

namespace {

std::vector<std::string> g_MenuShown;

int RecordMenu(const MenuItem* items, int count, int, int)
{
    for (int i = 0; i < count; i++)
        g_MenuShown.push_back(items[i].flags & MF_SEPARATOR ? "---" : items[i].text);
    return 0;
}

}  // namespace

// Control with the right button opens an attractor's view menu; the right
// button alone starts the observer drag.
TEST(FractalMouse, ControlRightPressOpensTheAttractorViewMenu)
{
    FractalFolder* saved = CurrentFolder;
    FractalFolder* folder = new FractalFolder("C:\\Test", "Attractor.par", FOLDER_PARAMETERS, true, false);
    Fractal* attractor = new Fractal(FT_ATTRACTOR, 0);
    folder->AddFractal(attractor, false);
    folder->currentFractal = attractor;
    CurrentFolder = folder;
    PFrameWindow window;
    window.windowId = WID_FRACTAL;
    FractalTask task;
    task.window = &window;
    task.fractal = attractor;
    attractor->task = &task;
    g_ListWindowHooks.trackMenu = &RecordMenu;
    BYTE keys[256];
    GetKeyboardState(keys);

    const struct {
        bool control;
        std::vector<std::string> menu;
        bool dragging;
    } cases[] = {
        {true, {"Show Attractor", "Show Constructors", "---", "1. geometry"}, false},
        {false, {}, true},
    };
    for (const auto& c : cases) {
        keys[VK_CONTROL] = c.control ? 0x80 : 0;
        SetKeyboardState(keys);
        g_MenuShown.clear();
        task.dragX = task.dragY = NOT_SET;
        MouseClicked(&window, 10, 20, ME_RIGHT_DOWN);
        EXPECT_EQ(c.menu, g_MenuShown) << c.control;
        EXPECT_EQ(c.dragging, task.dragX != NOT_SET) << c.control;
        MouseClicked(&window, 10, 20, ME_RIGHT_UP);
    }
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    g_ListWindowHooks.trackMenu = nullptr;
    attractor->task = nullptr;
    task.window = nullptr;
    DeleteFolder(folder, false, false);
    CurrentFolder = saved;
}
