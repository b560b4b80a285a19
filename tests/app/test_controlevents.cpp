// The Fractal Tree's callbacks on the document model: the drop test between
// plain folders and animations, moving a fractal (its layers along, never a
// layer alone, nothing when it stays in its folder), dropping as a layer
// (refused past the most layers), selection of folders and window-less
// layers, renaming, the timeline's key, what window activation selects,
// raises or closes, and the File menu's new folders, which hold nothing to
// save and carry no modified mark.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/CurrentAnimation.h"
#include "app/ControlEvents.h"
#include "app/MenuCommands.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "tests/toolwindows/ControlReading.h"

namespace {

std::vector<std::string> g_windowCalls;

// True when window a lies above b in the z-order.
bool IsAbove(HWND a, HWND b)
{
    for (HWND w = GetWindow(b, GW_HWNDPREV); w != nullptr; w = GetWindow(w, GW_HWNDPREV))
        if (w == a)
            return true;
    return false;
}

// The window layouts and a shown main frame, made once: the real tool
// windows open over them.
bool PrepareToolWindows()
{
    static bool s_Built = BuildWindowLayouts();
    if (g_Toolkit.mainFrame == nullptr)
        g_Toolkit.mainFrame = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
    return s_Built;
}

class ControlEvents : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        g_windowCalls.clear();
        StartToolkitOnce();
        ASSERT_TRUE(PrepareToolWindows());
        savedUi = g_UiHandlers;
        // The close a popup is asked for reaches the window as WM_CLOSE.
        g_UiHandlers.ConfirmWindowClose = [](PFrameWindow* w) {
            g_windowCalls.push_back("close " + std::to_string(w->windowId));
            return 0;
        };
        plain1 = NewFolder("Plain1");
        plain2 = NewFolder("Plain2");
        anim1 = NewFolder("Anim1", FOLDER_ANIMATION);
        anim2 = NewFolder("Anim2", FOLDER_ANIMATION);
        p1 = Add(plain1, "p1");
        p2 = Add(plain2, "p2");
        a1 = Add(anim1, "a1");
        a1b = Add(anim1, "a1b");
        a2 = Add(anim2, "a2");
    }
    void TearDown() override
    {
        g_UiHandlers = savedUi;
        FolderFixture::TearDown();
    }
    Fractal* Add(FractalFolder* folder, const char* name, int type = FT_PLASMA)
    {
        Fractal* f = Named(name, type);
        folder->AddFractal(f, false);
        return f;
    }

    UiHandlers savedUi;
    FractalFolder *plain1, *plain2, *anim1, *anim2;
    Fractal *p1, *p2, *a1, *a1b, *a2;
};

// Plain folders and animations never exchange fractals; inside an
// animation only its own fractals are targets.
TEST_F(ControlEvents, DropTestKeepsAnimationsApart)
{
    struct Case {
        ListNode* dragged;
        ListNode* target;
        ListNode* receiver;
    } cases[] = {
        {p1, plain2, plain2},
        {p1, p2, plain2},   // a fractal target gives its folder
        {p1, anim1, nullptr},
        {p1, a1, nullptr},
        {a1, anim1, anim1},
        {a1, anim2, nullptr},
        {a1, plain1, nullptr},
        {a1, a1b, a1b},
        {a1, a2, nullptr},  // another animation's fractal
        {plain1, plain2, nullptr},  // folders are never dragged
        {p1, nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.receiver, CanDropOnFractalTree(FRACTAL_TREE_CONTROL, c.dragged, c.target))
            << c.dragged->name << " onto " << (c.target ? c.target->name : "-");
    EXPECT_EQ(nullptr, CanDropOnFractalTree(1801, p1, plain2)) << "other controls";
}

// A layered fractal arrives with its layer fractals behind it; dragging a
// layer moves its layered fractal; the source's current fractal moves on.
TEST_F(ControlEvents, MovedLayeredFractalsTakeTheirLayersAlong)
{
    Fractal* layered = Add(plain1, "Base", FT_LAYERED);
    Fractal* layerA = Named("LA");
    Fractal* layerB = Named("LB");
    AddLayer(layered, layerA, true, false);
    AddLayer(layered, layerB, true, false);
    plain1->currentFractal = layered;
    plain1->int2 = 0;
    ASSERT_EQ("Base|LA|LB|p1", FolderOrder(plain1));

    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, plain2, false, layerB);
    EXPECT_EQ("Base|LA|LB|p2", FolderOrder(plain2));
    EXPECT_EQ("p1", FolderOrder(plain1));
    EXPECT_EQ(p1, plain1->currentFractal) << "the next fractal became current";
    EXPECT_EQ(1, plain1->int2) << "the source is modified";
    EXPECT_EQ(plain2, CurrentFolder);
    EXPECT_EQ(layerB, CurrentFractal()) << "the layered fractal's current layer";
}

// Onto its own folder (or a fractal of it) nothing moves and nothing is
// marked; inside an animation the fractal goes behind the target.
TEST_F(ControlEvents, DropsInsideTheSameFolder)
{
    Add(plain1, "q1");
    plain1->int2 = 0;
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, plain1, false, p1);
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, plain1->fractals.GetTail(), false, p1);
    EXPECT_EQ("p1|q1", FolderOrder(plain1));
    EXPECT_EQ(0, plain1->int2);

    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, a1b, false, a1);
    EXPECT_EQ("a1b|a1", FolderOrder(anim1));
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, anim1, false, a1);
    EXPECT_EQ("a1|a1b", FolderOrder(anim1)) << "onto the animation: at its start";
}

// Without a target the layer flag adds a copy of the dragged fractal as a
// layer of the current layered fractal, never a layered fractal itself.
TEST_F(ControlEvents, DropWithoutTargetAddsALayer)
{
    Fractal* layered = Add(plain1, "Base", FT_LAYERED);
    Fractal* other = Add(plain1, "Other", FT_LAYERED);
    SelectFractal(layered, true);
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, nullptr, true, other);
    EXPECT_EQ(0, LayersOf(layered)->layers.Count());
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, nullptr, false, p2);
    EXPECT_EQ(0, LayersOf(layered)->layers.Count()) << "no layer flag";
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, nullptr, true, p2);
    ASSERT_EQ(1, LayersOf(layered)->layers.Count());
    EXPECT_EQ("p2", FolderOrder(plain2)) << "a copy became the layer";
    EXPECT_EQ(layered, CurrentFractal()->baseFractal);
    // The current layer stands for its layered fractal.
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, nullptr, true, p1);
    EXPECT_EQ(2, LayersOf(layered)->layers.Count());
    // At the most layers an entry may hold the drop is refused with a box,
    // and no undo step records it.
    while (LayersOf(layered)->layers.Count() < MAX_LAYERS)
        LayersOf(layered)->layers.Append(new Layer());
    const int steps = layered->undoSteps.Count();
    ScriptedBoxes boxes;
    HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, nullptr, true, p2);
    EXPECT_EQ(MAX_LAYERS, LayersOf(layered)->layers.Count());
    EXPECT_EQ(steps, layered->undoSteps.Count());
    EXPECT_EQ(1u, boxes.Count());
}

// A folder becomes current with no fractal, and the tool windows turn to
// none (they stayed on the fractal current before, which took what was
// typed there no more); a layer without a window is shown through its
// layered fractal with the layer selected there.
TEST_F(ControlEvents, TreeSelection)
{
    const HWND foreground = GetForegroundWindow();
    Fractal* layered = Add(plain1, "Base", FT_LAYERED);
    Fractal* layerA = Named("LA");
    Fractal* layerB = Named("LB");
    AddLayer(layered, layerA, true, false);
    AddLayer(layered, layerB, true, false);
    SelectFractal(p1, true);
    hooks.toolWindows.clear();
    TreeSelectionChanged(FRACTAL_TREE_CONTROL, plain2, true);
    EXPECT_EQ(plain2, CurrentFolder);
    EXPECT_EQ(nullptr, CurrentFractal());
    EXPECT_EQ((std::vector<int>{2000, 2030, 400, 730, 680, 1150, 198}), hooks.toolWindows)
        << "the windows were brought to none once, not first to p2";

    LayersOf(layered)->currentLayer = 1;
    TreeSelectionChanged(FRACTAL_TREE_CONTROL, layerA, true);
    EXPECT_EQ(plain1, CurrentFolder);
    EXPECT_EQ(0, LayersOf(layered)->currentLayer);
    EXPECT_EQ(layerA, CurrentFractal()) << "shown through its layered fractal";

    TreeSelectionChanged(FRACTAL_TREE_CONTROL, p2, false);
    EXPECT_EQ(plain1, CurrentFolder) << "a selection not made by the user changes nothing";
    EXPECT_TRUE(g_windowCalls.empty()) << "no fractal has a window";
    EXPECT_EQ(foreground, GetForegroundWindow()) << "no fractal has a window";
}

// The expanded notices of the fractal tree mark folders and layered
// fractals, so that a refilled tree shows them so; the notices before the
// change and those of other trees mark nothing.
TEST_F(ControlEvents, TreeExpansionIsKept)
{
    Fractal* layered = Add(plain1, "Base", FT_LAYERED);
    struct {
        ListNode* item;
        bool expanding;
        int action;
        int expected;
    } const cases[] = {
        {plain2, false, TVE_EXPAND, 1}, {plain2, true, TVE_COLLAPSE, 1}, {plain2, false, TVE_COLLAPSE, 0},
        {layered, false, TVE_EXPAND, 1}, {layered, false, TVE_COLLAPSE, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(FractalTreeItemExpanded(FRACTAL_TREE_CONTROL, c.item, c.expanding, c.action));
        const int state = c.item == plain2 ? plain2->treeExpanded : layered->treeExpanded;
        EXPECT_EQ(c.expected, state) << c.action << " " << c.expanding;
    }
    EXPECT_FALSE(FractalTreeItemExpanded(1801, plain2, false, TVE_EXPAND));
    EXPECT_EQ(0, plain2->treeExpanded);
}

// Folder names are cut to 63 characters and made unique among the folders;
// fractals are renamed in their folder.
TEST_F(ControlEvents, RenamingFoldersAndFractals)
{
    plain2->int2 = 0;
    TreeItemRenamed(nullptr, plain2, "plain1");
    EXPECT_STREQ("plain", plain2->name) << "the list's unique form of a taken name";
    EXPECT_EQ(1, plain2->int2);
    TreeItemRenamed(nullptr, plain2, "PLAIN");
    EXPECT_STREQ("PLAIN", plain2->name) << "its own name is free to it";
    TreeItemRenamed(nullptr, plain2, std::string(80, 'n').c_str());
    EXPECT_EQ(63u, strlen(plain2->name));
    TreeItemRenamed(nullptr, p1, "Renamed");
    EXPECT_STREQ("Renamed", p1->name);
}

// Deactivation closes the four popups; activating a fractal window selects
// its fractal, any other window raises the main frame.
TEST_F(ControlEvents, WindowActivation)
{
    // Made in the reverse of the order they are closed in, so that only
    // the glue's order makes the list come out so; window 400 is no popup.
    const int ids[] = {WID_FORMULA_BROWSER_POPUP, WID_COLOUR_CHOOSER_POPUP, WID_PRESET_DEFINITIONS_POPUP,
                       WID_PRESET_PALETTES_POPUP, 400};
    std::vector<std::unique_ptr<PFrameWindow>> popups;
    for (int id : ids)
        popups.emplace_back(new PFrameWindow("popup", id, WT_TOOL, true, false, 0, 0, 100, 80, false, false));
    HandleWindowActivation(WID_COLOUR_CHOOSER_POPUP, nullptr, false);
    PumpUntil([] { return g_windowCalls.size() >= 4; });
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ((std::vector<std::string>{"close 1910", "close 2610", "close 1600", "close 1900"}), g_windowCalls);
    g_windowCalls.clear();

    // The main frame under another window comes to the top, the other
    // window keeping the activation.
    HWND main = g_Toolkit.mainFrame->hwnd;
    ShowWindow(main, SW_SHOWNA);
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr,
                                 nullptr);
    SetActiveWindow(other);
    ASSERT_TRUE(IsAbove(other, main));
    HandleWindowActivation(WID_FRACTAL_WINDOW, p2, true);
    EXPECT_EQ(plain2, CurrentFolder);
    EXPECT_EQ(p2, CurrentFractal());
    EXPECT_TRUE(IsAbove(other, main)) << "a fractal window raises nothing";
    HandleWindowActivation(400, nullptr, true);
    EXPECT_TRUE(IsAbove(main, other)) << "the main frame raised";
    EXPECT_EQ(other, GetActiveWindow());
    EXPECT_TRUE(g_windowCalls.empty());
    DestroyWindow(other);
}

// The selected key becomes the animation's current key and its name is
// shown; no key clears both.
TEST_F(ControlEvents, TimelineKeySelection)
{
    ASSERT_NE(0, OpenToolWindow(WID_ANIM));
    auto shown = [] {
        char text[64] = "?";
        ReadControlText(506, text, sizeof text);  // the key-name field
        return std::string(text);
    };
    TimelineKeySelected(ANIMATION_TIMELINE_CONTROL, anim1, a1b);
    EXPECT_EQ(a1b, anim1->currentKey);
    EXPECT_EQ("a1b", shown());
    TimelineKeySelected(ANIMATION_TIMELINE_CONTROL, anim1, nullptr);
    EXPECT_EQ(nullptr, anim1->currentKey);
    EXPECT_EQ("", shown());
    TimelineKeySelected(FRACTAL_TREE_CONTROL, anim1, a1);
    EXPECT_EQ(nullptr, anim1->currentKey) << "other controls";
    EXPECT_EQ("", shown());
    CloseToolWindow(WID_ANIM, true);
}

// File > New Folder and File > New Animation make an empty folder, current
// (the animation shown in the Animation window): nothing in it differs from
// a file yet, so the tree shows no "*" and the exit asks nothing about it.
// What is put into it marks it.
TEST_F(ControlEvents, NewFoldersCarryNoModifiedMark)
{
    const struct {
        int command;
        int kind;
    } cases[] = {{CMD_NEW_PROJECT, FOLDER_PARAMETERS}, {CMD_NEW_ANIMATION, FOLDER_ANIMATION}};
    // The new animation goes with the fixture's folders: the tests after
    // this one find the animation the window edited before.
    FractalFolder* savedAnimation = CurrentAnimationFolder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        FractalFolder* before = CurrentFolder;
        HandleMenuCommand(c.command);
        FractalFolder* made = CurrentFolder;
        ASSERT_NE(before, made);
        EXPECT_EQ(c.kind, made->Kind());
        EXPECT_EQ(0, made->int2) << made->name << " is marked changed";
        if (c.kind == FOLDER_ANIMATION) {
            EXPECT_EQ(made, CurrentAnimationFolder) << "the Animation window shows another animation";
        }
        made->AddFractal(Named("added"), false);
        EXPECT_NE(0, made->int2) << "a fractal put in marks it";
    }
    CloseToolWindow(WID_ANIM, true);
    CurrentAnimationFolder = savedAnimation;
}

// Activating a tree item opens the current fractal through button 206,
// between bringing the main frame and the tree's window forward.
TEST_F(ControlEvents, TreeActivationRunsTheOpenButton)
{
    static std::vector<int> clicked;
    clicked.clear();
    static HWND foregroundAtClick;
    foregroundAtClick = nullptr;
    g_UiHandlers.ButtonClicked = [](int id) {
        clicked.push_back(id);
        foregroundAtClick = GetForegroundWindow();
    };
    ShowWindow(g_Toolkit.mainFrame->hwnd, SW_SHOWNA);
    ASSERT_NE(0, OpenToolWindow(WID_FRACTALTREE));
    PControl* tree = FindToolControl(FRACTAL_TREE_CONTROL);
    ASSERT_NE(nullptr, tree);
    HandleItemActivated(FRACTAL_TREE_CONTROL);
    EXPECT_TRUE(clicked.empty()) << "no current fractal";
    SelectFractal(p1, true);
    SetFocus(nullptr);
    EXPECT_EQ(0, HandleItemActivated(FRACTAL_TREE_CONTROL));
    EXPECT_EQ(std::vector<int>{FRACTAL_TREE_OPEN_BUTTON}, clicked);
    EXPECT_EQ(g_Toolkit.mainFrame->hwnd, foregroundAtClick) << "the main frame in front for the open";
    EXPECT_EQ(GetAncestor(tree->hwnd, GA_ROOT), GetForegroundWindow()) << "then the tree's window";
    EXPECT_EQ(tree->hwnd, GetFocus());
    CloseToolWindow(WID_FRACTALTREE, true);
}

}  // namespace
