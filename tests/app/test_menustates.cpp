// The states the menu items take when a menu opens: the undo and redo
// texts from the base fractal's steps, the items greyed without a current
// fractal, the paste items that follow the clipboard's entry type, the
// window items that follow the fractal's type, the palette editor's marks,
// and an opening menu whose items take all of it.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>

#include "app/MenuCommands.h"
#include "document/colour/ColorModels.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "files/entry/EntryWriter.h"
#include "tests/app/CurrentFractalFixture.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/ToolWindows.h"

namespace {

std::string g_Clipboard;
bool g_ClipboardSet = false;

// Puts a hook in the clipboard's place, so the paste items can be tested without reading or
// changing the real one.
class MenuStates : public CurrentFractalFixture {
protected:
    void SetUp() override
    {
        CurrentFractalFixture::SetUp();
        // The hook returns a heap copy, which a caller can free without touching g_Clipboard. It
        // reads both globals at the time of the call, so a test changes the clipboard by assigning
        // to them.
        g_ClipboardText = []() -> char* { return g_ClipboardSet ? _strdup(g_Clipboard.c_str()) : nullptr; };
        // The globals outlive a test; without this a text set by an earlier test would still be
        // there.
        g_ClipboardSet = false;
    }
    void TearDown() override
    {
        g_ClipboardText = nullptr;
        CurrentFractalFixture::TearDown();
    }

    // Appends the steps in the order given, with nothing but a name in them, enough for the menu
    // texts. The cursor is left alone: the caller points it at a step.
    void AddSteps(Fractal* f, std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            UndoStep* step = new UndoStep();
            step->SetName(name);
            f->undoSteps.Append(step);
        }
    }
};

// Undo names the step under the cursor, Redo the one after it. With the cursor at 1, Undo says
// "Zoomed in" and Redo "Moved". At 0 there is only the starting point, so Undo is grey and
// nameless; at 2 no step follows, so Redo is.
TEST_F(MenuStates, UndoAndRedoNameTheStepsAroundTheCursor)
{
    AddSteps(fractal, {"###Starting point", "Zoomed in", "Moved"});
    struct Case {
        int cursor;  // position of the cursor step
        const char* undo;
        bool undoGrey;
        const char* redo;
        bool redoGrey;
    } const cases[] = {
        {1, "Undo: Zoomed in\tCtrl+Z", false, "Redo: Moved\tCtrl+Y", false},
        {0, "Undo\tCtrl+Z", true, "Redo: Zoomed in\tCtrl+Y", false},
        {2, "Undo: Moved\tCtrl+Z", false, "Redo\tCtrl+Y", true},
    };
    for (const Case& c : cases) {
        // The positions in the cases count from the starting point, so they hold only if the list
        // was empty before AddSteps.
        fractal->undoCursor = static_cast<UndoStep*>(fractal->undoSteps.GetAt(c.cursor));
        const MenuItemState undo = MenuCommandState(CMD_UNDO), redo = MenuCommandState(CMD_REDO);
        EXPECT_EQ(c.undo, undo.text) << c.cursor;
        EXPECT_EQ(c.undoGrey, undo.grayed) << c.cursor;
        EXPECT_EQ(c.redo, redo.text) << c.cursor;
        EXPECT_EQ(c.redoGrey, redo.grayed) << c.cursor;
    }
    fractal->undoCursor = nullptr;
}

// A layer shows the history of its layered fractal; Copy Layer is for
// layers only.
TEST_F(MenuStates, ALayerShowsItsBasesHistory)
{
    // Order matters: the new layered fractal becomes current, is remembered, and then takes the
    // plasma layer because it is the current one.
    HandleMenuCommand(CMD_NEW_LAYERED);
    Fractal* layered = CurrentFractal();
    HandleMenuCommand(CMD_NEW_PLASMA_LAYER);
    AddSteps(layered, {"Layer moved"});
    // The tail is the step just appended, even if the two commands have left steps of their own in
    // front of it.
    layered->undoCursor = static_cast<UndoStep*>(layered->undoSteps.GetTail());
    SetCurrentFractal(layered, true);
    EXPECT_TRUE(MenuCommandState(CMD_COPY_LAYER).grayed);
    Layer* layer = static_cast<Layer*>(LayersOf(layered)->layers.GetHead());
    ASSERT_NE(nullptr, layer);
    // The step was added to the layered fractal alone, so its name can appear here only if the
    // state is looked up through the layer's base.
    SetCurrentFractal(layer->fractal, true);
    EXPECT_EQ("Undo: Layer moved\tCtrl+Z", MenuCommandState(CMD_UNDO).text);
    EXPECT_FALSE(MenuCommandState(CMD_COPY_LAYER).grayed);
    SetCurrentFractal(fractal, true);
}

TEST_F(MenuStates, WithoutAFractalWhatActsOnOneIsGreyed)
{
    // Only the current fractal is taken away; the folder itself stays.
    folder->currentFractal = nullptr;
    for (int id : {CMD_UNDO, CMD_REDO, CMD_RESET_LAYER, CMD_RESET_FRACTAL, CMD_COPY_FRACTAL, CMD_COPY_LAYER,
                   CMD_PASTE_FRACTAL, CMD_PASTE_LAYER, CMD_SELECT, CMD_SELECT_ALL, CMD_DESELECT, CMD_BOXZOOM_IN,
                   CMD_BOXZOOM_OUT, CMD_PALETTE_256, CMD_PALETTE_INTERPOLATED, CMD_PROPORTIONAL, CMD_SCROLLBARS,
                   CMD_3D_TRANSFORM, CMD_WIN_PARAMETERS, CMD_WIN_LAYER_PROPERTIES, CMD_WIN_3D_PARAMETERS,
                   CMD_WIN_PALETTE_EDITOR, CMD_WIN_COMMENTS, CMD_WIN_ALPHA_CHANNEL, CMD_WIN_SIZE})
        EXPECT_TRUE(MenuCommandState(id).grayed) << id;
    EXPECT_EQ("Undo\tCtrl+Z", MenuCommandState(CMD_UNDO).text);
    // The counterpart: loading, creating and these two windows need no fractal. Without this
    // check, greying everything would pass.
    for (int id : {CMD_LOAD, CMD_NEW_ESCAPETIME, CMD_WIN_FRACTAL_TREE, CMD_WIN_MESSAGES})
        EXPECT_FALSE(MenuCommandState(id).grayed) << id;
    folder->currentFractal = fractal;
}

TEST_F(MenuStates, PasteFollowsTheClipboardsEntryType)
{
    // Serves only as the source of a layered entry's text and is never put into the folder.
    Fractal layered(FT_LAYERED, 0);
    char* layeredText = MakeParameterText(&layered, false, -1, true);
    char* plainText = MakeParameterText(fractal, false, -1, true);
    // Text that is no entry greys both items; it is long so that its content, not its length,
    // decides. A plain entry enables both items, a layered one only Paste Fractal.
    struct Case {
        bool set;
        std::string text;
        bool fractalGrey, layerGrey;
    } const cases[] = {
        {false, "", true, true},
        {true, "just some text that is long enough to pass the length", true, true},
        {true, plainText, false, false},
        {true, layeredText, false, true},
    };
    for (const Case& c : cases) {
        g_ClipboardSet = c.set;
        g_Clipboard = c.text;
        EXPECT_EQ(c.fractalGrey, MenuCommandState(CMD_PASTE_FRACTAL).grayed) << c.text;
        EXPECT_EQ(c.layerGrey, MenuCommandState(CMD_PASTE_LAYER).grayed) << c.text;
    }
    // The cases hold std::string copies, so the two buffers can be released here.
    free(layeredText);
    free(plainText);
}

// The window items follow the current fractal's type.
TEST_F(MenuStates, WindowItemsFollowTheFractalsType)
{
    // Parameters and layer properties exclude each other: a layered fractal has the second, the
    // plain types the first. Of these three types only escape-time has an alpha channel window.
    struct Case {
        int type;
        bool parametersGrey, layerGrey, alphaGrey;
    } const cases[] = {
        {FT_ESCAPETIME, false, true, false},
        {FT_PLASMA, false, true, true},
        {FT_LAYERED, true, false, true},
    };
    for (const Case& c : cases) {
        Fractal f(c.type, 0);
        folder->currentFractal = &f;
        EXPECT_EQ(c.parametersGrey, MenuCommandState(CMD_WIN_PARAMETERS).grayed) << c.type;
        EXPECT_EQ(c.layerGrey, MenuCommandState(CMD_WIN_LAYER_PROPERTIES).grayed) << c.type;
        EXPECT_EQ(c.alphaGrey, MenuCommandState(CMD_WIN_ALPHA_CHANNEL).grayed) << c.type;
        EXPECT_FALSE(MenuCommandState(CMD_WIN_PARAMETERS).checked) << "no window is open";
    }
    // The last f went out of scope with the loop, so the folder must point at a living fractal
    // again before anything reads it.
    folder->currentFractal = fractal;
}

// The colour model's bullet, "Control Point per Component" and "Move
// Control Points" show the current palette.
TEST_F(MenuStates, GradientMarksShowThePalette)
{
    SetPaletteColorModel(nullptr, CM_HSV, false);
    fractal->palette.dragknotmode = 1;
    for (int id : {CMD_GRADIENT_RGB, CMD_GRADIENT_HSV, CMD_GRADIENT_YUV}) {
        const MenuItemState state = MenuCommandState(id);
        // The bullet style belongs to all three items; only the check mark moves with the colour
        // model.
        EXPECT_TRUE(state.radio) << id;
        EXPECT_EQ(id == CMD_GRADIENT_HSV, state.checked) << id;
    }
    // The test does not set knotmode, so the expected mark is worked out from the palette's
    // present value.
    EXPECT_EQ(fractal->palette.knotmode == KNOTMODE_EACH, MenuCommandState(CMD_GRADIENT_KNOT_PER_COMPONENT).checked);
    EXPECT_TRUE(MenuCommandState(CMD_GRADIENT_MOVE_KNOTS).checked);
    fractal->palette.dragknotmode = 0;
    EXPECT_FALSE(MenuCommandState(CMD_GRADIENT_MOVE_KNOTS).checked);
}

// An opening menu: each item with a command takes its state, the others
// stay as they are.
TEST_F(MenuStates, AnOpeningMenuTakesTheStates)
{
    AddSteps(fractal, {"###Starting point", "Zoomed in"});
    // With the cursor on the last step there is something to undo and nothing to redo.
    fractal->undoCursor = static_cast<UndoStep*>(fractal->undoSteps.GetTail());
    fractal->header->Scrollbar = 1;
    // A depth of 24 puts the bullet on "Interpolated Colors" and leaves "256 Colors" unmarked.
    fractal->header->DisplayDepth = 24;
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, CMD_UNDO, "Undo");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, CMD_REDO, "Redo");
    AppendMenuA(menu, MF_STRING, CMD_SCROLLBARS, "Scrollbars");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, CMD_PALETTE_256, "256 Colors");
    AppendMenuA(menu, MF_STRING, CMD_PALETTE_INTERPOLATED, "Interpolated Colors");
    // No command has this id. It starts greyed, so enabling unknown items by mistake would show.
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 31000, "Other");
    ApplyMenuStates(menu);

    char text[80] = "";
    GetMenuStringA(menu, CMD_UNDO, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("Undo: Zoomed in\tCtrl+Z", text);
    EXPECT_EQ(0u, GetMenuState(menu, CMD_UNDO, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ((UINT)MF_GRAYED, GetMenuState(menu, CMD_REDO, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ((UINT)MF_CHECKED, GetMenuState(menu, CMD_SCROLLBARS, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(0u, GetMenuState(menu, CMD_PALETTE_256, MF_BYCOMMAND) & MF_CHECKED);
    // The bullet is part of the item's type, so the full item info is read. cbSize must be set
    // before the call, and fMask names the fields to fill.
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoA(menu, CMD_PALETTE_INTERPOLATED, FALSE, &info));
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(info.fState & MFS_GRAYED) << "escape-time fractals are always interpolated";
    EXPECT_EQ((UINT)MF_GRAYED, GetMenuState(menu, 31000, MF_BYCOMMAND) & MF_GRAYED);

    // A second pass over the same menu must also take a check mark away, not only set one.
    fractal->header->Scrollbar = 0;
    ApplyMenuStates(menu);
    EXPECT_EQ(0u, GetMenuState(menu, CMD_SCROLLBARS, MF_BYCOMMAND) & MF_CHECKED);
    // The menu belongs to no window, so nothing else would destroy it.
    DestroyMenu(menu);
    fractal->undoCursor = nullptr;
}

}  // namespace
