// The menu commands: the box commands start, cover and remove the
// selection box and zoom into it or out of it; Add Layer offers the
// new-layer commands; Exit asks the exit question; the 3D commands answer
// fractals they cannot serve with their notices; the context menus'
// commands reach their windows' buttons, the alpha channel and the formula
// requester; Scrollbars is an undo step whose undo and redo take the
// window along, and under the bars every zoom scrolls to keep its point in
// place, undo and redo with it; the edit keys act on a focused text field's text and the
// items named for the fractal on the fractal; ids without a row do
// nothing; the resource's menus and accelerators and the command rows
// name the same commands.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <string.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ControlEvents.h"
#include "app/FractalMouse.h"
#include "app/FractalClipboard.h"
#include "app/FractalWindowOps.h"
#include "app/MainInit.h"
#include "app/MenuCommands.h"
#include "app/ControlKeys.h"
#include "app/HandlerBindings.h"
#include "app/ZoomDisplay.h"
#include "ui/MouseWheel.h"
#include "foundation/MessageBox.h"
#include "tests/app/CurrentFractalFixture.h"
#include "tests/app/ProgramResources.h"
#include "tests/app/SettledCalculation.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/Layer.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ToolWindows.h"
#include "document/Layers.h"
#include "files/entry/EntryWriter.h"
#include "foundation/List.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include <scintilla/Scintilla.h>
#include "ui/MessageBox.h"
#include "ui/TextInputDialog.h"
#include "document/colour/AlphaChannel.h"
#include "document/Undo.h"
#include "document/ImageSnapshot.h"
#include "files/settings/Settings.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/WindowMenus.h"
#include "ui/TextFields.h"
#include "ui/Toolkit.h"
#include "ui/widgets/PopupMenu.h"

namespace {

// The text the scripted text input answers with.
std::string g_TypedName;

INT_PTR TypeName(int, HWND, DLGPROC, LPARAM param)
{
    PTextInputDialog* input = reinterpret_cast<PTextInputDialog*>(param);
    free(input->result);
    input->result = _strdup(g_TypedName.c_str());
    return 0;
}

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

std::vector<int> g_Offered;
std::vector<std::string> g_OfferedTexts;

// The layer window's Add Layer offers the seven new-layer commands of the
// Layers menu, under the labels the program's context menus give them.
TEST(MenuCommands, AddLayerOffersTheNewLayerCommands)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE(nullptr, program) << "Spiralix.exe beside the test";
    const HMENU savedMenu = g_Toolkit.contextMenu;
    g_Toolkit.contextMenu = LoadMenuA(program, MAKEINTRESOURCEA(CONTEXT_MENU_RESOURCE));
    ASSERT_NE(nullptr, g_Toolkit.contextMenu);
    const ListWindowHooks saved = g_ListWindowHooks;
    g_ListWindowHooks.trackMenu = [](const MenuItem* items, int count, int, int) {
        for (int i = 0; i < count; i++) {
            g_Offered.push_back(items[i].id);
            g_OfferedTexts.push_back(items[i].text);
        }
        return 0;
    };
    g_Offered.clear();
    g_OfferedTexts.clear();
    OfferNewLayers(0, 0);
    EXPECT_EQ((std::vector<int>{CMD_NEW_ESCAPETIME_LAYER, CMD_NEW_DYNSYS_LAYER, CMD_NEW_PLASMA_LAYER,
                                CMD_NEW_IFS_LAYER, CMD_NEW_LSYSTEM_LAYER, CMD_NEW_QUATERNION_LAYER,
                                CMD_NEW_ATTRACTOR_LAYER}),
              g_Offered);
    EXPECT_EQ((std::vector<std::string>{"New &Escapetime Layer", "New &Dynamic System Layer", "New &Plasma Layer",
                                        "New &IFS Layer", "New &LSystem Layer", "New &Quaternion Layer",
                                        "New A&ttractor Layer"}),
              g_OfferedTexts);
    g_ListWindowHooks = saved;
    DestroyMenu(g_Toolkit.contextMenu);
    g_Toolkit.contextMenu = savedMenu;
    FreeLibrary(program);
}

TEST(MenuCommands, ExitAsksNothingWithoutChangesAndQuits)
{
    PApplication app(GetModuleHandleA(NULL));
    PApplication* saved = g_App;
    g_App = &app;
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        ;
    HandleMenuCommand(CMD_EXIT);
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
    MessageBoxAnswerer previous = g_MessageBoxAnswerer.Get();
    g_MessageBoxAnswerer = &RecordBox;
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
        HandleMenuCommand(CMD_EXPORT_3D);
        EXPECT_NE(std::string::npos, g_boxTexts.find(c.notice)) << g_boxTexts;
        EXPECT_EQ(0u, g_boxTexts.find("Information: ")) << g_boxTexts;
    }
    folder->currentFractal = ifs;
    g_boxTexts.clear();
    HandleMenuCommand(CMD_3D_TRANSFORM);
    EXPECT_EQ(0, ifs->header->Dims);
    EXPECT_EQ("", g_boxTexts);
    folder->currentFractal = fractal;
    fractal->header->Dims = 0;
    delete ifs;
    g_MessageBoxAnswerer = previous;
}

// Print and Page Setup reach their printer dialogs (cancelled here).
TEST_F(MenuOnFractal, PrintAndPageSetupAskThroughThePrinterDialogs)
{
    static std::vector<bool> asked;   // true: the print dialog
    asked.clear();
    PrinterDialogRunner previous = g_PrinterDialogRunner.Get();
    g_PrinterDialogRunner = [](PRINTDLGA* print, PAGESETUPDLGA*, DWORD*) {
        asked.push_back(print != nullptr);
        return FALSE;
    };
    HandleMenuCommand(CMD_PRINT);
    HandleMenuCommand(CMD_PAGE_SETUP);
    g_PrinterDialogRunner = previous;
    EXPECT_EQ((std::vector<bool>{true, false}), asked);
    EXPECT_FALSE(HasBox(&task));
}

// Ids beyond the table change nothing, with or without a current fractal.
TEST_F(MenuOnFractal, CommandsWithoutARowDoNothing)
{
    for (int id : {29500, 31999}) {
        EXPECT_FALSE(IsMenuCommandKnown(id)) << id;
        HandleMenuCommand(id);
        EXPECT_FALSE(HasBox(&task)) << id;
    }
    CurrentFolder = nullptr;
    HandleMenuCommand(CMD_SELECT);
    HandleMenuCommand(CMD_RECALCULATE);
    EXPECT_FALSE(HasBox(&task));
    CurrentFolder = folder;
}

// Each new-fractal id adds a fractal of its type to the current folder and
// makes it current; the new-layer ids add nothing without a layered base.
TEST_F(MenuOnFractal, NewFractalIdsMakeTheirTypes)
{
    struct Case {
        int id;
        int type;
    } const cases[] = {
        {CMD_NEW_PLASMA, FT_PLASMA},      {CMD_NEW_DYNSYS, FT_DYNAMICSYSTEM}, {CMD_NEW_IFS, FT_IFS},       {CMD_NEW_LSYSTEM, FT_LSYSTEM},
        {CMD_NEW_ESCAPETIME, FT_ESCAPETIME},  {CMD_NEW_LAYERED, FT_LAYERED},       {CMD_NEW_QUATERNION, FT_QUATERNION}, {CMD_NEW_ATTRACTOR, FT_ATTRACTOR},
    };
    // Without the shipped IFS definitions the new IFS fractal reports that
    // it cannot be calculated, as in a program without them.
    ScriptedBoxes boxes;
    for (const Case& c : cases) {
        const int before = folder->fractals.Count();
        HandleMenuCommand(c.id);
        ASSERT_EQ(before + 1, folder->fractals.Count()) << c.id;
        Fractal* made = CurrentFractal();
        ASSERT_NE(fractal, made) << c.id;
        EXPECT_EQ(c.type, made->header->Type) << c.id;
        EXPECT_EQ(folder, made->folder) << c.id;
    }
    SelectFractal(fractal, true);
    const int count = folder->fractals.Count();
    for (int id : {CMD_NEW_ESCAPETIME_LAYER, CMD_NEW_DYNSYS_LAYER, CMD_NEW_PLASMA_LAYER, CMD_NEW_IFS_LAYER, CMD_NEW_LSYSTEM_LAYER, CMD_NEW_QUATERNION_LAYER, CMD_NEW_ATTRACTOR_LAYER})
        HandleMenuCommand(id);
    EXPECT_EQ(count, folder->fractals.Count()) << "no layer without a layered fractal";
}

TEST_F(MenuOnFractal, NewLayerIdsAddLayersToTheLayeredFractal)
{
    HandleMenuCommand(CMD_NEW_LAYERED);
    Fractal* layered = CurrentFractal();
    ASSERT_NE(nullptr, LayersOf(layered));
    const int before = LayersOf(layered)->layers.Count();
    HandleMenuCommand(CMD_NEW_DYNSYS_LAYER);
    HandleMenuCommand(CMD_NEW_ATTRACTOR_LAYER);
    ASSERT_EQ(before + 2, LayersOf(layered)->layers.Count());
    int types[2] = {-1, -1}, n = 0;
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        if (layer->header->Type != FT_ESCAPETIME && n < 2)
            types[n++] = layer->header->Type;
    });
    EXPECT_TRUE((types[0] == FT_DYNAMICSYSTEM && types[1] == FT_ATTRACTOR) ||
                (types[0] == FT_ATTRACTOR && types[1] == FT_DYNAMICSYSTEM));
}

// A layered fractal at the most layers its entry may hold takes no new
// layer from the menu nor from a paste: each says so in a box, and the
// layers, the folder and the undo history stay as they were.
TEST_F(MenuOnFractal, NewLayerAndPasteAsLayerStopAtTheLayerLimit)
{
    char* text = MakeParameterText(fractal, false, -1, true);
    HandleMenuCommand(CMD_NEW_LAYERED);
    Fractal* layered = CurrentFractal();
    ASSERT_NE(nullptr, LayersOf(layered));
    NodeList& layers = LayersOf(layered)->layers;
    while (layers.Count() < MAX_LAYERS)
        layers.Append(new Layer());
    const int fractals = layered->folder->fractals.Count();
    const int steps = layered->undoSteps.Count();
    ScriptedBoxes boxes;
    HandleMenuCommand(CMD_NEW_ESCAPETIME_LAYER);
    EXPECT_EQ(nullptr, PasteFractalText(text, layered));
    free(text);
    EXPECT_EQ(MAX_LAYERS, layers.Count());
    EXPECT_EQ(fractals, layered->folder->fractals.Count());
    EXPECT_EQ(steps, layered->undoSteps.Count());
    ASSERT_EQ(2u, boxes.Count());
    for (const ShownBox& box : boxes.Shown())
        EXPECT_NE(std::string::npos, box.text.find("holds more than 1000 layers: the layer is not added.")) << box.text;
}

// Paste Layer with a plain fractal current has no layered fractal to add
// the layer to: it says so in a box, and no fractal is added anywhere (it
// once did nothing and said nothing).
TEST_F(MenuOnFractal, PasteLayerWithoutALayeredFractalSaysSo)
{
    ASSERT_EQ(nullptr, LayersOf(fractal));
    ASSERT_TRUE(CopyFractalToClipboard(fractal));
    ASSERT_FALSE(MenuCommandState(CMD_PASTE_LAYER).grayed);
    const int fractals = fractal->folder->fractals.Count();
    ScriptedBoxes boxes;
    HandleMenuCommand(CMD_PASTE_LAYER);
    EXPECT_EQ(fractals, fractal->folder->fractals.Count());
    EXPECT_EQ(fractal, CurrentFractal());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Paste Layer", boxes.Shown()[0].title);
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("Paste Layer adds the fractal in the clipboard as a layer"));
}

// The Layers menu's delete, clone, up and down reach the layer window's
// buttons: the selected layer moves, is cloned or goes, in the running
// program's layered fractal with its calculating layers.
TEST_F(MenuOnFractal, LayerCommandsPressTheLayerButtons)
{
    void (*saved)(int) = g_UiHandlers.ButtonClicked.Get();
    g_UiHandlers.ButtonClicked = &UR_ButtonClicked;  // the buttons answer as in the program
    HandleMenuCommand(CMD_NEW_LAYERED);
    Fractal* layered = CurrentFractal();
    ASSERT_NE(nullptr, LayersOf(layered));
    ASSERT_EQ(0, LayersOf(layered)->layers.Count());
    HandleMenuCommand(CMD_NEW_ESCAPETIME_LAYER);
    HandleMenuCommand(CMD_NEW_DYNSYS_LAYER);
    LayeredParameters* block = LayersOf(layered);
    ASSERT_EQ(2, block->layers.Count());
    auto types = [&] {
        std::vector<int> found;
        ForEachLayerFractal(layered, [&](Fractal* layer) { found.push_back(layer->header->Type); });
        return found;
    };
    ASSERT_EQ((std::vector<int>{FT_ESCAPETIME, FT_DYNAMICSYSTEM}), types());
    ASSERT_EQ(1, block->currentLayer);
    const struct {
        int command;
        std::vector<int> types;
        int selected;
        const char* undo;
    } steps[] = {
        {CMD_LAYER_UP, {FT_DYNAMICSYSTEM, FT_ESCAPETIME}, 0, "Move Layer Up"},
        {CMD_LAYER_UP, {FT_DYNAMICSYSTEM, FT_ESCAPETIME}, 0, "Move Layer Up"},  // already first: no step
        {CMD_LAYER_DOWN, {FT_ESCAPETIME, FT_DYNAMICSYSTEM}, 1, "Move Layer Down"},
        {CMD_LAYER_CLONE, {FT_ESCAPETIME, FT_DYNAMICSYSTEM, FT_DYNAMICSYSTEM}, 2, "Layer cloned"},
        {CMD_LAYER_DELETE, {FT_ESCAPETIME, FT_DYNAMICSYSTEM}, 1, "Delete Layer"},
    };
    for (const auto& step : steps) {
        const int undoSteps = layered->undoSteps.Count();
        HandleMenuCommand(step.command);
        EXPECT_EQ(step.types, types()) << step.command;
        EXPECT_EQ(step.selected, block->currentLayer) << step.command;
        ASSERT_NE(nullptr, layered->undoSteps.GetTail());
        EXPECT_STREQ(step.undo, layered->undoSteps.GetTail()->name) << step.command;
        if (&step == &steps[1]) {
            EXPECT_EQ(undoSteps, layered->undoSteps.Count()) << "a refused move records nothing";
        }
    }
    ForEachLayerFractal(layered, [&](Fractal* layer) { EXPECT_NE(nullptr, layer->task) << "the layer calculates"; });
    g_UiHandlers.ButtonClicked = saved;
}

// Adding, cloning, deleting or moving a layer leaves the other layers'
// pictures as they are: none of them starts afresh (each start counts in
// its task), only a new layer calculates, and the layered fractal merges
// again, showing the new layer where the old ones are hidden.
TEST_F(MenuOnFractal, LayerEditsCalculateOnlyTheNewLayer)
{
    void (*saved)(int) = g_UiHandlers.ButtonClicked.Get();
    g_UiHandlers.ButtonClicked = &UR_ButtonClicked;
    const int savedWidth = g_DefaultImageWidth, savedHeight = g_DefaultImageHeight;
    g_DefaultImageWidth = 40;
    g_DefaultImageHeight = 30;
    HandleMenuCommand(CMD_NEW_LAYERED);
    Fractal* layered = CurrentFractal();
    ASSERT_NE(nullptr, LayersOf(layered));
    ASSERT_NE(nullptr, layered->task);
    for (int i = 0; i < 3; i++)
        HandleMenuCommand(CMD_NEW_ESCAPETIME_LAYER);
    ASSERT_EQ(3, LayersOf(layered)->layers.Count());
    ASSERT_TRUE(Settles(layered));
    // The old layers hidden, the merge shows none of them.
    ForEachLayerRecord(layered, [](Layer* layer) { layer->visible = 0; });
    layered->Recalculate();
    ASSERT_TRUE(Settles(layered));
    const size_t imageBytes =
        (size_t)layered->GetImageStride() * layered->header->Height * (layered->header->DisplayDepth == 24 ? 3 : 1);
    const std::vector<unsigned char> withoutLayers(layered->task->imageBits, layered->task->imageBits + imageBytes);

    // The fixture's fractal, pasted and dropped from the tree as a layer.
    char* pasted = MakeParameterText(fractal, false, -1, true);
    const struct {
        const char* edit;
        std::function<void()> make;
        int layers;     // afterwards
        bool newLayer;  // one more layer calculates
    } steps[] = {
        {"new layer", [] { HandleMenuCommand(CMD_NEW_ESCAPETIME_LAYER); }, 4, true},
        {"clone", [] { HandleMenuCommand(CMD_LAYER_CLONE); }, 5, true},
        {"paste", [&] { PasteFractalText(pasted, layered); }, 6, true},
        {"drop", [&] { HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, nullptr, true, fractal); }, 7, true},
        {"move up", [] { HandleMenuCommand(CMD_LAYER_UP); }, 7, false},
        {"delete", [] { HandleMenuCommand(CMD_LAYER_DELETE); }, 6, false},
    };
    for (const auto& step : steps) {
        std::map<Fractal*, LONG> starts;
        ForEachLayerFractal(layered, [&](Fractal* layer) { starts[layer] = layer->task ? layer->task->restarts : -1; });
        const LONG merges = layered->task->restarts;
        step.make();
        ASSERT_EQ(step.layers, LayersOf(layered)->layers.Count()) << step.edit;
        ASSERT_TRUE(Settles(layered)) << step.edit;
        EXPECT_GT(layered->task->restarts, merges) << step.edit << ": the layered fractal merges again";
        int added = 0;
        ForEachLayerFractal(layered, [&](Fractal* layer) {
            ASSERT_NE(nullptr, layer->task) << step.edit;
            auto old = starts.find(layer);
            if (old == starts.end()) {
                added++;
                EXPECT_GE(layer->task->calculationState, CS_IMAGE_DONE) << step.edit << ": the new layer calculated";
            } else {
                EXPECT_EQ(old->second, layer->task->restarts) << step.edit << ": layer " << layer->name << " started afresh";
            }
        });
        EXPECT_EQ(step.newLayer ? 1 : 0, added) << step.edit;
        if (&step == &steps[0]) {
            EXPECT_NE(withoutLayers, std::vector<unsigned char>(layered->task->imageBits, layered->task->imageBits + imageBytes))
                << "the merge shows the new layer";
        }
    }
    free(pasted);
    g_DefaultImageWidth = savedWidth;
    g_DefaultImageHeight = savedHeight;
    g_UiHandlers.ButtonClicked = saved;
}

// Reset gives the fractal its type's defaults back; Scrollbars switches the
// fixed-size mode back and forth.
TEST_F(MenuOnFractal, ResetAndScrollbars)
{
    BigNumber x[3], y[3], dx[3], dy[3];
    Fractal defaults(FT_ESCAPETIME, 0);
    defaults.GetViewCorners(dx, dy);
    HandleMenuCommand(CMD_SELECT);
    HandleMenuCommand(CMD_BOXZOOM_IN);
    fractal->GetViewCorners(x, y);
    ASSERT_NE(dx[0].ToDouble(), x[0].ToDouble());
    HandleMenuCommand(CMD_RESET_FRACTAL);
    fractal->GetViewCorners(x, y);
    EXPECT_EQ(dx[0].ToDouble(), x[0].ToDouble());
    EXPECT_EQ(dx[1].ToDouble(), x[1].ToDouble());

    const int mode = fractal->header->Scrollbar;
    HandleMenuCommand(CMD_SCROLLBARS);
    EXPECT_NE(mode, fractal->header->Scrollbar);
    HandleMenuCommand(CMD_SCROLLBARS);
    EXPECT_EQ(mode, fractal->header->Scrollbar);
}

// Calculation > Scrollbars is a step of its own: Undo of a zoom made under
// the bars keeps them, scrolled where they were, and the steps back past
// the switch and forward again take the window along, so that the window,
// the check mark and the entry never disagree about the mode. The switch
// once recorded nothing: the undo of the zoom read the mode off into a
// window that kept its bars.
TEST_F(MenuOnFractal, UndoAndRedoKeepTheWindowInTheFractalsScrollBarMode)
{
    StartToolkitOnce();
    const ZoomDisplay savedDisplay = g_ZoomDisplay;
    BindZoomDisplay();
    auto savedRestore = g_RestoreUndoSnapshot.Get();
    g_RestoreUndoSnapshot = &RestoreUndoSnapshotWithWindow;
    const unsigned char savedAnimated = g_AnimatedZoom;
    g_AnimatedZoom = 0;
    // Under its bars the window shows less than the 120 x 80 picture.
    PFrameWindow shown("fractal", WID_FRACTAL, WT_TOOL, true, false, 0, 0, 110, 90, true, false);
    ASSERT_NE((HWND)NULL, shown.hwnd);
    task.window = &shown;
    AddUndoStep(fractal, "###Starting point");
    const double unzoomed = ViewWidth();

    HandleMenuCommand(CMD_SCROLLBARS);
    shown.hScrollPos = shown.SetScrollPosition(true, 15);
    shown.vScrollPos = shown.SetScrollPosition(false, 20);
    ASSERT_EQ(15, shown.hScrollPos);
    ASSERT_EQ(20, shown.vScrollPos);
    HandleControlKey(&shown, VK_RETURN);
    ASSERT_NEAR(unzoomed / 2, ViewWidth(), unzoomed * 1e-9) << "Enter zoomed";
    // The centre of what the window showed came to the picture's centre,
    // and the window scrolled along to keep it in the middle.
    int shownWidth = 0, shownHeight = 0;
    shown.GetSize(&shownWidth, &shownHeight, true);
    auto along = [](int position, int last) { return position < 0 ? 0 : position > last ? last : position; };
    const int zoomedAt[2] = {along(60 - shownWidth / 2, 120 - shownWidth), along(40 - shownHeight / 2, 80 - shownHeight)};
    ASSERT_EQ(zoomedAt[0], shown.hScrollPos);
    ASSERT_EQ(zoomedAt[1], shown.vScrollPos);

    auto windowBars = [&] {
        return (GetWindowLongA(shown.hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == (WS_HSCROLL | WS_VSCROLL);
    };
    auto entrySays = [&] {
        char* text = fractal->GetParameterText();
        const bool on = text != nullptr && strstr(text, "Scrollbar=1") != nullptr;
        free(text);
        return on;
    };
    const struct {
        const char* what;
        int command;
        bool bars, zoomed;
    } steps[] = {
        {"Undo of the zoom", CMD_UNDO, true, false},
        {"Undo of the switch", CMD_UNDO, false, false},
        {"Redo of the switch", CMD_REDO, true, false},
        {"Redo of the zoom", CMD_REDO, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        HandleMenuCommand(step.command);
        EXPECT_NEAR(step.zoomed ? unzoomed / 2 : unzoomed, ViewWidth(), unzoomed * 1e-9);
        EXPECT_EQ(step.bars, fractal->header->Scrollbar != 0);
        EXPECT_EQ(step.bars, windowBars());
        EXPECT_EQ(step.bars, MenuCommandState(CMD_SCROLLBARS).checked);
        EXPECT_EQ(step.bars, entrySays());
        if (step.command == CMD_UNDO && step.bars) {
            EXPECT_EQ(15, shown.hScrollPos) << "the window is scrolled where it was before the zoom";
            EXPECT_EQ(20, shown.vScrollPos);
            EXPECT_EQ(15, shown.GetScrollPosition(true));
        }
        if (step.zoomed) {
            EXPECT_EQ(zoomedAt[0], shown.hScrollPos) << "the redo scrolls where the zoom did";
            EXPECT_EQ(zoomedAt[1], shown.vScrollPos);
            EXPECT_EQ(zoomedAt[1], shown.GetScrollPosition(false));
        }
        if (!step.bars) {
            int width = 0, height = 0;
            shown.GetSize(&width, &height, true);
            EXPECT_EQ(120, width) << "the client area takes the picture's size again";
            EXPECT_EQ(80, height);
        }
    }
    task.window = &window;
    g_AnimatedZoom = savedAnimated;
    g_RestoreUndoSnapshot = savedRestore;
    g_ZoomDisplay = savedDisplay;
}

// Under scroll bars every zoom scrolls the window so that the point zoomed
// about stays under the place it was, as far as the bars allow: the zooms
// once kept the scroll positions, and a point zoomed at the far corner
// landed in the middle of the picture, out of the window, which showed the
// outside colour. The plane point under the window pixel is found again
// in the zoomed view.
TEST_F(MenuOnFractal, ZoomsUnderScrollBarsKeepTheirPointInPlace)
{
    StartToolkitOnce();
    const ZoomDisplay savedDisplay = g_ZoomDisplay;
    BindZoomDisplay();
    const unsigned char savedAnimated = g_AnimatedZoom;
    g_AnimatedZoom = 0;
    const int savedZoomIn = keyboardZoomIn, savedZoomOut = keyboardZoomOut;
    keyboardZoomIn = keyboardZoomOut = 0;
    PFrameWindow shown("fractal", WID_FRACTAL, WT_TOOL, true, false, 0, 0, 110, 90, true, false);
    ASSERT_NE((HWND)NULL, shown.hwnd);
    task.window = &shown;
    HandleMenuCommand(CMD_SCROLLBARS);
    int width = 0, height = 0;
    shown.GetSize(&width, &height, true);
    const int last[2] = {120 - width, 80 - height};
    ASSERT_GT(last[0], 10);
    ASSERT_GT(last[1], 10);

    using Zoom = void (*)(PFrameWindow* window, Fractal* f, int x, int y);
    const struct {
        const char* what;
        Zoom zoom;
        bool atCentre;   // zooms about the centre of what the window shows
    } ways[] = {
        {"double click", [](PFrameWindow* w, Fractal*, int x, int y) { MouseClicked(w, x, y, ME_LEFT_DOUBLE); }},
        {"right double click", [](PFrameWindow* w, Fractal*, int x, int y) { MouseClicked(w, x, y, ME_RIGHT_DOUBLE); }},
        {"Enter", [](PFrameWindow* w, Fractal*, int, int) { HandleControlKey(w, VK_RETURN); }, true},
        {"wheel forward",
         [](PFrameWindow* w, Fractal* f, int x, int y) { WheelZoomAt(f, x + w->hScrollPos, y + w->vScrollPos, true); }},
        {"wheel backward",
         [](PFrameWindow* w, Fractal* f, int x, int y) { WheelZoomAt(f, x + w->hScrollPos, y + w->vScrollPos, false); }},
        {"box zoom in",
         [](PFrameWindow*, Fractal* f, int x, int y) {
             HandleMenuCommand(CMD_SELECT);
             f->SetSelectionBox(x - 8, y - 6, x + 8, y + 6);
             HandleMenuCommand(CMD_BOXZOOM_IN);
         }},
        {"box zoom out",
         [](PFrameWindow*, Fractal* f, int x, int y) {
             HandleMenuCommand(CMD_SELECT);
             f->SetSelectionBox(x - 8, y - 6, x + 8, y + 6);
             HandleMenuCommand(CMD_BOXZOOM_OUT);
         }},
    };
    const struct {
        const char* what;
        int h, v;   // scrolled to
        int x, y;   // the window pixel zoomed about
    } places[] = {
        {"near the middle", last[0] / 2, last[1] / 2, width / 2 + 5, height / 2 - 4},
        {"at the far corner", last[0], last[1], width - 3, height - 3},
        {"at the near corner", 0, 0, 3, 3},
    };
    for (const auto& place : places) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(place.what) + ", " + way.what);
            // A pixel is 1/30 of the plane across and 3/80 down.
            fractal->typeParameters->SetCorners(-2, 1.5, 2, -1.5);
            ScrollFractalWindow(&shown, place.h, place.v);
            ASSERT_EQ(place.h, shown.hScrollPos);
            ASSERT_EQ(place.v, shown.vScrollPos);
            const int x = way.atCentre ? width / 2 : place.x, y = way.atCentre ? height / 2 : place.y;
            const double planeX = -2 + (place.h + x) / 30.0, planeY = 1.5 - (place.v + y) * 3 / 80.0;
            way.zoom(&shown, fractal, x, y);
            delete task.snapshot;
            task.snapshot = nullptr;
            BigNumber cx[3], cy[3];
            fractal->GetViewCorners(cx, cy);
            ASSERT_NE(4.0, (cx[2] - cx[0]).ToDouble()) << "no zoom";
            const double column = (planeX - cx[0].ToDouble()) / (cx[2] - cx[0]).ToDouble() * 120;
            const double row = (planeY - cy[0].ToDouble()) / (cy[2] - cy[0]).ToDouble() * 80;
            const int scroll[2] = {shown.hScrollPos, shown.vScrollPos};
            EXPECT_EQ(scroll[0], shown.GetScrollPosition(true)) << "the bar shows the position";
            EXPECT_EQ(scroll[1], shown.GetScrollPosition(false));
            const double now[2] = {column - scroll[0], row - scroll[1]}, was[2] = {(double)x, (double)y};
            for (int axis = 0; axis < 2; axis++) {
                // Off its place only where the bar stops at an end.
                const bool kept = fabs(now[axis] - was[axis]) <= 1;
                const bool stopped = (scroll[axis] == 0 && now[axis] < was[axis]) ||
                                     (scroll[axis] == last[axis] && now[axis] > was[axis]);
                EXPECT_TRUE(kept || stopped) << (axis ? "row " : "column ") << now[axis] << " in the window, was "
                                             << was[axis] << ", scrolled to " << scroll[axis];
            }
        }
    }
    task.window = &window;
    keyboardZoomIn = savedZoomIn;
    keyboardZoomOut = savedZoomOut;
    g_AnimatedZoom = savedAnimated;
    g_ZoomDisplay = savedDisplay;
}

// Renamed and copied names keep within a name's 63 characters; a new
// folder is "Change me" and becomes current.
TEST_F(MenuOnFractal, FolderAndFractalNamesStayWithinTheirSize)
{
    DialogRunner saved = g_DialogRunner.Get();
    g_DialogRunner = &TypeName;
    g_TypedName = std::string(80, 'n');
    HandleMenuCommand(CMD_RENAME_FRACTAL);
    EXPECT_EQ(std::string(63, 'n'), fractal->name);
    g_TypedName = std::string(70, 'f');
    HandleMenuCommand(CMD_RENAME_FOLDER);
    EXPECT_EQ(std::string(63, 'f'), folder->name);
    g_DialogRunner = saved;

    HandleMenuCommand(CMD_DUPLICATE_FOLDER);
    FractalFolder* copy = CurrentFolder;
    ASSERT_NE(folder, copy);
    EXPECT_EQ("Copy of " + std::string(55, 'f'), copy->name);
    EXPECT_EQ(1, copy->fractals.Count());
    EXPECT_NE(fractal, copy->fractals.GetHead());
    DeleteFolder(copy, false, false);

    HandleMenuCommand(CMD_NEW_PROJECT);
    FractalFolder* made = CurrentFolder;
    ASSERT_NE(folder, made);
    EXPECT_STREQ("Change me", made->name);
    DeleteFolder(made, false, false);
    CurrentFolder = folder;
}

TEST_F(MenuOnFractal, AboutNamesTheVersion)
{
    ScriptedBoxes boxes;
    HandleMenuCommand(CMD_ABOUT);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("About Spiralix...", boxes.Shown()[0].title);
    EXPECT_EQ(0u, boxes.Shown()[0].text.find("Spiralix V4.0 Revision 246 - compiled on Feb 20 2011\n"));
}

// The layer switches act on the layer selected in the layered fractal,
// whose switches their check marks show.
TEST_F(MenuOnFractal, LayerSwitchesToggleTheSelectedLayer)
{
    HandleMenuCommand(CMD_NEW_LAYERED);
    Fractal* layered = CurrentFractal();
    HandleMenuCommand(CMD_NEW_PLASMA_LAYER);
    LayeredParameters* block = LayersOf(layered);
    ASSERT_NE(nullptr, block);
    ASSERT_GE(block->currentLayer, 0);
    ListNode* node = block->layers.GetHead();
    for (int i = 0; i < block->currentLayer; i++)
        node = node->next;
    Layer* layer = static_cast<Layer*>(node);
    ASSERT_EQ(FT_PLASMA, layer->fractal->header->Type);
    struct Case {
        int id;
        int32_t Layer::*field;
    } const cases[] = {
        {CMD_LAYER_VISIBLE, &Layer::visible},    {CMD_LAYER_MASK, &Layer::mask},     {CMD_LAYER_SHOW_WINDOW, &Layer::windowShown},
        {CMD_LAYER_AUTO_UPDATE, &Layer::autoUpdate}, {CMD_LAYER_AUTO_ZOOM, &Layer::autoZoom}, {CMD_LAYER_ALPHA, &Layer::usesAlpha},
    };
    for (const Case& c : cases) {
        const int32_t before = layer->*c.field;
        HandleMenuCommand(c.id);
        EXPECT_EQ(!before, layer->*c.field) << c.id;
        EXPECT_EQ(!before, MenuCommandState(c.id).checked) << c.id;
        HandleMenuCommand(c.id);
        EXPECT_EQ(before, layer->*c.field) << c.id;
        EXPECT_EQ(before != 0, MenuCommandState(c.id).checked) << c.id;
    }
    // Without a selected layer the switches and Delete and Clone are greyed.
    block->currentLayer = -1;
    for (int id : {CMD_LAYER_VISIBLE, CMD_LAYER_MASK, CMD_LAYER_ALPHA, CMD_LAYER_DELETE, CMD_LAYER_CLONE})
        EXPECT_TRUE(MenuCommandState(id).grayed) << id;
}

// Revert All brings back the fractal as it was loaded, in its place.
TEST_F(MenuOnFractal, RevertAllReadsTheFractalAsItWasStored)
{
    fractal->SetName("Kept");
    fractal->keptEntryText = MakeParameterText(fractal, false, -1, true);
    BigNumber x[3], y[3], kx[3], ky[3];
    fractal->GetViewCorners(kx, ky);
    HandleMenuCommand(CMD_SELECT);
    HandleMenuCommand(CMD_BOXZOOM_IN);
    fractal->task = nullptr;  // the fixture's task is no real one
    const int count = folder->fractals.Count();
    HandleMenuCommand(CMD_REVERT_ALL);
    Fractal* reverted = CurrentFractal();
    ASSERT_NE(nullptr, reverted);
    EXPECT_STREQ("Kept", reverted->name);
    EXPECT_EQ(count, folder->fractals.Count());
    reverted->GetViewCorners(x, y);
    EXPECT_EQ(kx[0].ToDouble(), x[0].ToDouble());
    EXPECT_EQ(kx[1].ToDouble(), x[1].ToDouble());
    fractal = reverted;  // the fixture tears the one in the folder down
    fractal->task = &task;
}

// Without a current fractal the commands that act on one do nothing, and
// ask nothing; a new fractal then makes the folder "Unnamed".
TEST_F(MenuOnFractal, WithoutAFractalOnlyNewFractalsAct)
{
    ScriptedBoxes boxes;
    CurrentFolder = nullptr;
    for (int id : {CMD_RESET_LAYER, CMD_UNDO, CMD_REDO, CMD_PROPORTIONAL, CMD_SCROLLBARS, CMD_SELECT, CMD_DESELECT, CMD_BOXZOOM_IN, CMD_BOXZOOM_OUT, CMD_SELECT_ALL, CMD_COPY_FRACTAL, CMD_SAVE_FRACTAL, CMD_SAVE_FOLDER,
                   CMD_DELETE_FOLDER, CMD_DELETE_FRACTAL, CMD_RENAME_FOLDER, CMD_DUPLICATE_FOLDER, CMD_RENAME_FRACTAL, CMD_DUPLICATE_FRACTAL, CMD_STOP, CMD_RESUME, CMD_PALETTE_256, CMD_PALETTE_INTERPOLATED, CMD_RECALCULATE, CMD_REDRAW, CMD_EXPORT_3D,
                   CMD_LAYER_VISIBLE, CMD_LAYER_MASK, CMD_LAYER_SHOW_WINDOW, CMD_LAYER_AUTO_UPDATE, CMD_LAYER_AUTO_ZOOM, CMD_LAYER_ALPHA, CMD_RESET_FRACTAL, CMD_REVERT_ALL, CMD_COPY_LAYER, CMD_PASTE_LAYER, CMD_POSITION_VIEW_REDRAW, CMD_POSITION_VIEW_CLOSE,
                   CMD_ALPHA_SIMPLIFY_SMALL, CMD_ALPHA_SIMPLIFY_MEDIUM, CMD_ALPHA_SIMPLIFY_LARGE, CMD_ALPHA_SELECT_ALL, CMD_ALPHA_INVERT_SELECTION, CMD_ALPHA_MOVE_KNOTS, CMD_CONTAINER_ATTACH, CMD_CONTAINER_DETACH, CMD_TREE_SELECT_ALL, CMD_TREE_SELECT_NONE, CMD_TREE_INVERT_SELECTION}) {
        HandleMenuCommand(id);
        EXPECT_EQ(nullptr, CurrentFolder) << id;
    }
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_FALSE(HasBox(&task));

    FractalFolder* savedNew = g_NewFractalFolder;
    g_NewFractalFolder = nullptr;
    HandleMenuCommand(CMD_NEW_ESCAPETIME);
    FractalFolder* made = CurrentFolder;
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ("Unnamed", made->name);
    ASSERT_EQ(1, made->fractals.Count());
    EXPECT_EQ(FT_ESCAPETIME, static_cast<Fractal*>(made->fractals.GetHead())->header->Type);
    DeleteFolder(made, false, false);
    g_NewFractalFolder = savedNew;
    CurrentFolder = folder;
}

// The formula editor's view settings follow their menu items, in the
// editors of the open Fractal Formulas window at once: each folding item
// defines its own markers (Arrow arrows, Box Tree boxes).
TEST(MenuCommands, EditorSettingsChangeTheOpenEditors)
{
    StartToolkitOnce();
    const int lines = ShowLineNumbers, folding = FoldingStyle, zoom = CompilerFontZoom;
    ToolWindowEntry* entry = FindToolWindowEntry(WID_COMPILER);
    ASSERT_NE(nullptr, entry);
    const ToolWindowEntry savedEntry = *entry;
    PFrameWindow* window =
        new PFrameWindow("Fractal Formulas", WID_COMPILER, WT_TOOL, true, false, 0, 0, 500, 400, true, false);
    WindowDefinition definition = {&window, WID_COMPILER, "Fractal Formulas", "", nullptr};
    entry->definition = &definition;
    std::vector<PFormulaEditor*> editors;
    for (int id : {1804, 1817})
        editors.push_back(new PFormulaEditor(window, window->hwnd, "", id, 0, 0, 460, 340, 0, false));
    auto sci = [](PFormulaEditor* editor, UINT message, WPARAM w) { return SendMessageA(editor->hwnd, message, w, 0); };

    HandleMenuCommand(CMD_LINE_NUMBERS);
    EXPECT_EQ(!lines, ShowLineNumbers);
    for (PFormulaEditor* editor : editors)
        EXPECT_EQ(lines ? 0 : 30, sci(editor, SCI_GETMARGINWIDTHN, 0));
    HandleMenuCommand(CMD_LINE_NUMBERS);
    EXPECT_EQ(lines, ShowLineNumbers);
    struct {
        int id, style, folder, folderTail;
    } const cases[] = {
        {CMD_FOLDING_ARROW, 1, SC_MARK_ARROW, SC_MARK_EMPTY},
        {CMD_FOLDING_PLUS_MINUS, 2, SC_MARK_PLUS, SC_MARK_EMPTY},
        {CMD_FOLDING_CIRCLE_TREE, 3, SC_MARK_CIRCLEPLUS, SC_MARK_LCORNERCURVE},
        {CMD_FOLDING_BOX_TREE, 4, SC_MARK_BOXPLUS, SC_MARK_LCORNER},
    };
    for (const auto& c : cases) {
        HandleMenuCommand(c.id);
        EXPECT_EQ(c.style, FoldingStyle) << c.id;
        for (PFormulaEditor* editor : editors) {
            EXPECT_EQ(c.folder, sci(editor, SCI_MARKERSYMBOLDEFINED, SC_MARKNUM_FOLDER)) << c.id;
            EXPECT_EQ(c.folderTail, sci(editor, SCI_MARKERSYMBOLDEFINED, SC_MARKNUM_FOLDERTAIL)) << c.id;
        }
    }
    HandleMenuCommand(CMD_EDITOR_ZOOM_IN);
    HandleMenuCommand(CMD_EDITOR_ZOOM_IN);
    HandleMenuCommand(CMD_EDITOR_ZOOM_OUT);
    EXPECT_EQ(zoom + 1, CompilerFontZoom);
    for (PFormulaEditor* editor : editors)
        EXPECT_EQ(zoom + 1, sci(editor, SCI_GETZOOM, 0));

    for (PFormulaEditor* editor : editors)
        delete editor;
    delete window;
    *entry = savedEntry;
    FoldingStyle = folding;
    CompilerFontZoom = zoom;
}

// Find and Find Next of the editor's menu act on the editor with the focus:
// Find Next with the text last asked for, Find asking first.
TEST(MenuCommands, FindActsOnTheFocusedEditor)
{
    StartToolkitOnce();
    PFrameWindow* window =
        new PFrameWindow("Fractal Formulas", WID_COMPILER, WT_TOOL, true, false, 0, 0, 500, 400, true, false);
    PFormulaEditor* editor = new PFormulaEditor(window, window->hwnd, "", 1804, 0, 0, 460, 340, 0, false);
    ShowWindow(window->hwnd, SW_SHOW);
    editor->SetText("a = b;\nb = a;\n");
    SetFocus(editor->hwnd);
    ASSERT_EQ(editor->hwnd, GetFocus());
    auto selection = [&] {
        return std::make_pair((int)SendMessageA(editor->hwnd, SCI_GETSELECTIONSTART, 0, 0),
                              (int)SendMessageA(editor->hwnd, SCI_GETSELECTIONEND, 0, 0));
    };
    snprintf(FormulaFindText, sizeof FormulaFindText, "b");
    HandleMenuCommand(29302);
    EXPECT_EQ(std::make_pair(4, 5), selection());
    HandleMenuCommand(29302);
    EXPECT_EQ(std::make_pair(7, 8), selection());
    DialogRunner saved = g_DialogRunner.Get();
    g_DialogRunner = &TypeName;
    g_TypedName = "A";
    HandleMenuCommand(29301);
    g_DialogRunner = saved;
    EXPECT_STREQ("A", FormulaFindText);
    EXPECT_EQ(std::make_pair(11, 12), selection());
    FormulaFindText[0] = 0;
    delete editor;
    delete window;
}

// The text on the clipboard, "" for none.
std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(NULL))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::string WindowText(HWND window)
{
    char text[400] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<int> g_Restored;

void PutTextOnClipboard(const char* text)
{
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    strcpy(static_cast<char*>(GlobalLock(memory)), text);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

// A field's whole text, with no step to undo; typed text put in at the
// caret. Scintilla, a window of wide characters, takes its text through
// its own messages.
void SetFieldText(HWND field, const char* text)
{
    const bool scintilla = TextFieldOf(field) == TEXT_FIELD_FORMULA_EDITOR;
    SendMessageA(field, scintilla ? SCI_SETTEXT : WM_SETTEXT, 0, (LPARAM)text);
    SendMessageA(field, scintilla ? SCI_EMPTYUNDOBUFFER : EM_EMPTYUNDOBUFFER, 0, 0);
}

void TypeIntoField(HWND field, const char* text)
{
    const bool scintilla = TextFieldOf(field) == TEXT_FIELD_FORMULA_EDITOR;
    SendMessageA(field, scintilla ? SCI_REPLACESEL : EM_REPLACESEL, TRUE, (LPARAM)text);
}

// The command the program's accelerator table gives Ctrl with the letter.
int KeyCommand(char letter)
{
    HMODULE program = LoadProgramResources();
    int command = 0;
    for (const ACCEL& entry : ProgramAccelerators(program))
        if ((entry.fVirt & FCONTROL) != 0 && entry.key == letter)
            command = entry.cmd;
    if (program != NULL)
        FreeLibrary(program);
    return command;
}

// The keys Ctrl+C, Ctrl+V, Ctrl+Z and Ctrl+Y (the commands the program's
// accelerator table gives them) act on a focused text field of each kind,
// the formula editor's Ctrl+Y too (Scintilla knows no EM_REDO), and never
// on the fractal. The Edit menu agrees with them: Undo and Redo name no
// step of the fractal and are greyed as the field has no step to take;
// the items Copy Fractal, Paste Fractal, Paste Layer and the layer list's
// paste act on the fractal whatever has the focus (once they copied the
// field's text and pasted an entry into it), under the fractal's states:
// Paste Fractal and Paste Layer are greyed for a text that is no fractal.
// Outside a field Ctrl+Z is the fractal's undo again.
TEST_F(MenuOnFractal, EditKeysActOnAFocusedTextFieldAndTheItemsOnTheFractal)
{
    StartToolkitOnce();
    LoadLibraryA("riched20.dll");
    HWND parent = CreateWindowA("STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL, NULL,
                                NULL);
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 200, 80,
                               parent, NULL, NULL, NULL);
    PFrameWindow* formulas =
        new PFrameWindow("Fractal Formulas", WID_COMPILER, WT_TOOL, true, false, 0, 0, 500, 400, true, false);
    PFormulaEditor* editor = new PFormulaEditor(formulas, formulas->hwnd, "", 1804, 0, 0, 460, 340, 0, false);
    ShowWindow(formulas->hwnd, SW_SHOW);
    const struct {
        const char* name;
        HWND field;
        bool redoes;
    } fields[] = {
        {"edit", CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 100, 200, 20, parent, NULL,
                               NULL, NULL),
         false},
        {"combo box's edit", GetWindow(combo, GW_CHILD), false},
        {"rich edit", CreateWindowA("RichEdit20A", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 130, 200, 40, parent,
                                    NULL, NULL, NULL),
         true},
        {"formula editor", editor->hwnd, true},
    };
    const int copyKey = KeyCommand('C'), pasteKey = KeyCommand('V'), undoKey = KeyCommand('Z'),
              redoKey = KeyCommand('Y');
    ASSERT_TRUE(copyKey != 0 && pasteKey != 0 && undoKey != 0 && redoKey != 0);
    auto saved = g_RestoreUndoSnapshot.Get();
    g_RestoreUndoSnapshot = [](Fractal*, int redo) { g_Restored.push_back(redo); };
    g_Restored.clear();
    HandleMenuCommand(CMD_NEW_LAYERED);
    Fractal* layered = CurrentFractal();
    ASSERT_NE(nullptr, LayersOf(layered));
    HandleMenuCommand(CMD_NEW_ESCAPETIME_LAYER);
    auto grayed = [](int id) { return MenuCommandState(id).grayed; };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_NE((HWND)NULL, f.field);
        SelectFractal(layered, true);
        SetFieldText(f.field, "abc def");
        SetFocus(f.field);
        ASSERT_EQ(f.field, GetFocus());
        EXPECT_EQ("Undo\tCtrl+Z", MenuCommandState(CMD_UNDO).text);
        EXPECT_EQ("Redo\tCtrl+Y", MenuCommandState(CMD_REDO).text);
        EXPECT_TRUE(grayed(CMD_UNDO) && grayed(CMD_REDO)) << "the field has no step to take";

        SendMessageA(f.field, EM_SETSEL, 4, 7);
        HandleMenuCommand(copyKey);
        EXPECT_EQ("def", ClipboardText());
        EXPECT_FALSE(grayed(CMD_COPY_FRACTAL));
        HandleMenuCommand(CMD_COPY_FRACTAL);
        EXPECT_EQ(0u, ClipboardText().find(CurrentFractal()->name)) << ClipboardText();

        SendMessageA(f.field, EM_SETSEL, 7, 7);
        TypeIntoField(f.field, "!");
        EXPECT_FALSE(grayed(CMD_UNDO));
        HandleMenuCommand(undoKey);
        EXPECT_EQ("abc def", WindowText(f.field));
        EXPECT_EQ(!f.redoes, grayed(CMD_REDO));
        HandleMenuCommand(redoKey);
        EXPECT_EQ(f.redoes ? "abc def!" : "abc def", WindowText(f.field));

        PutTextOnClipboard("xyz");
        EXPECT_TRUE(grayed(CMD_PASTE_FRACTAL) && grayed(CMD_PASTE_LAYER)) << "no fractal on the clipboard";
        SetFieldText(f.field, "");
        HandleMenuCommand(pasteKey);
        EXPECT_EQ("xyz", WindowText(f.field));

        ASSERT_TRUE(CopyFractalToClipboard(fractal));
        EXPECT_FALSE(grayed(CMD_PASTE_FRACTAL) || grayed(CMD_PASTE_LAYER));
        const int layers = LayersOf(layered)->layers.Count();
        HandleMenuCommand(CMD_PASTE_LAYER);
        HandleMenuCommand(CMD_LAYER_LIST_PASTE);
        EXPECT_EQ(layers + 2, LayersOf(layered)->layers.Count());
        HandleMenuCommand(CMD_PASTE_FRACTAL);
        Fractal* pasted = CurrentFractal();
        EXPECT_TRUE(pasted != layered && pasted != fractal && pasted->baseFractal == nullptr) << "no fractal was pasted";
        EXPECT_EQ("xyz", WindowText(f.field)) << "an entry was pasted into the field";
    }
    EXPECT_TRUE(g_Restored.empty()) << "the fractal's steps were undone or redone " << g_Restored.size() << " times";
    SelectFractal(layered, true);
    SetFocus(parent);
    EXPECT_EQ(0u, MenuCommandState(CMD_UNDO).text.find("Undo: "));
    HandleMenuCommand(undoKey);
    EXPECT_EQ(std::vector<int>{0}, g_Restored);
    g_RestoreUndoSnapshot = saved;
    DestroyWindow(parent);
    delete editor;
    delete formulas;
}

// The layer list's and the formula browser's commands press the buttons of
// their windows that do the same.
TEST_F(MenuOnFractal, CommandsPressTheirWindowsButtons)
{
    static std::vector<int> pressed;
    pressed.clear();
    void (*saved)(int) = g_UiHandlers.ButtonClicked.Get();
    g_UiHandlers.ButtonClicked = [](int id) { pressed.push_back(id); };
    for (int id : {CMD_LAYER_DELETE, CMD_LAYER_CLONE, CMD_LAYER_UP, CMD_LAYER_DOWN, CMD_BROWSER_DELETE_FORMULA, CMD_BROWSER_CLONE_FORMULA, CMD_BROWSER_NEW_FORMULA})
        HandleMenuCommand(id);
    g_UiHandlers.ButtonClicked = saved;
    EXPECT_EQ((std::vector<int>{1154, 1168, 1163, 1164, 1819, 1814, 1813}), pressed);
}

// The alpha channel's commands work on the current fractal's channel
// without its window: simplify records its undo step, the selection
// commands mark the points, Move Knots toggles the local mode.
TEST_F(MenuOnFractal, AlphaChannelCommandsEditTheChannel)
{
    AlphaChannel& channel = fractal->alphaChannel;
    channel.Clear();
    for (int x : {0, 80, 160, 240, 320, 399})
        channel.InsertPoint(x, 200);
    HandleMenuCommand(CMD_ALPHA_SIMPLIFY_MEDIUM);
    EXPECT_LT(channel.points.Count(), 6) << "points on a straight line go";
    ASSERT_NE(nullptr, fractal->undoSteps.GetTail());
    EXPECT_STREQ("Alpha Channel changed", fractal->undoSteps.GetTail()->name);

    auto selected = [&] {
        int n = 0;
        for (ListNode* p = channel.points.GetHead(); p; p = p->next)
            n += AsKnot(p)->selected ? 1 : 0;
        return n;
    };
    HandleMenuCommand(CMD_ALPHA_SELECT_ALL);
    EXPECT_EQ(channel.points.Count(), selected());
    HandleMenuCommand(CMD_ALPHA_INVERT_SELECTION);
    EXPECT_EQ(0, selected());

    const int mode = channel.dragknotmode;
    HandleMenuCommand(CMD_ALPHA_MOVE_KNOTS);
    EXPECT_EQ(mode == 1 ? 0 : 1, channel.dragknotmode);
    HandleMenuCommand(CMD_ALPHA_MOVE_KNOTS);
    EXPECT_EQ(mode, channel.dragknotmode);
}

// Import Formulas, from the File menu and the formula browser, asks with
// the import requester.
TEST(MenuCommands, ImportFormulasAsksForFilesToImport)
{
    static std::vector<std::string> titles;
    titles.clear();
    FileRequesterRunner saved = g_FileRequesterRunner.Get();
    g_FileRequesterRunner = [](OPENFILENAMEA* request, bool) -> BOOL {
        titles.push_back(request->lpstrTitle != nullptr ? request->lpstrTitle : "");
        return FALSE;
    };
    HandleMenuCommand(CMD_IMPORT_FORMULAS);
    HandleMenuCommand(CMD_BROWSER_IMPORT_FORMULAS);
    g_FileRequesterRunner = saved;
    EXPECT_EQ((std::vector<std::string>(2, "Select a file or directory to import...")), titles);
}

// Each window's right click shows the submenu of its kind: the submenu at
// the named position holds that kind's commands (the layer list once showed
// the formula editor's menu, the messages list none at all).
TEST(MenuCommands, ContextSubmenusHoldTheirKindsCommands)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE((HMODULE)NULL, program);
    HMENU menu = LoadMenuA(program, MAKEINTRESOURCEA(CONTEXT_MENU_RESOURCE));
    ASSERT_NE((HMENU)NULL, menu);
    const struct {
        int submenu, command;
    } cases[] = {
        {CONTEXT_FRACTAL_WINDOW, CMD_COPY_FRACTAL}, {CONTEXT_PALETTE_EDITOR, CMD_GRADIENT_RGB}, {CONTEXT_ALPHA_CHANNEL, CMD_ALPHA_MOVE_KNOTS},
        {CONTEXT_LAYERS, CMD_LAYER_DELETE},         {CONTEXT_FRACTAL_TREE, CMD_TREE_SELECT_ALL},   {CONTEXT_LAYER_LIST, CMD_LAYER_LIST_COPY},
        {CONTEXT_MESSAGES, CMD_CLEAR_MESSAGES},       {CONTEXT_RENDER_JOBS, CMD_WIN_RENDER_JOBS},    {CONTEXT_FORMULA_BROWSER, CMD_BROWSER_DELETE_FORMULA},
        {CONTEXT_ANIMATIONS, CMD_NEW_ANIMATION},     {CONTEXT_POSITION_VIEW, CMD_POSITION_VIEW_REDRAW},  {CONTEXT_CONTAINER, CMD_CONTAINER_ATTACH},
        {CONTEXT_FORMULA_EDITOR, CMD_LINE_NUMBERS},
    };
    for (const auto& c : cases) {
        HMENU submenu = GetSubMenu(menu, c.submenu);
        ASSERT_NE((HMENU)NULL, submenu) << c.submenu;
        EXPECT_NE((UINT)-1, GetMenuState(submenu, c.command, MF_BYCOMMAND)) << c.submenu << " " << c.command;
    }
    DestroyMenu(menu);
    FreeLibrary(program);
}

// The palette editor and the alpha channel window show menus of their own,
// each one popup: every item as "popup/.../text id", separators as "-".
void FlattenMenu(HMENU menu, const std::string& path, std::vector<std::string>* items)
{
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        char text[100] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i))
            FlattenMenu(sub, path + text + "/", items);
        else if (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)
            items->push_back("-");
        else
            items->push_back(path + text + " " + std::to_string(GetMenuItemID(menu, i)));
    }
}

TEST(MenuCommands, ToolWindowMenusAreTheirOwnResources)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE((HMODULE)NULL, program);
    const struct {
        int windowId, resource;
        std::vector<std::string> items;
    } cases[] = {
        {WID_PALEDIT, 29501, {"Gradient/&Colormodel/&RGB 29226", "Gradient/&Colormodel/&CMY 29227",
                              "Gradient/&Colormodel/&HSV 29228", "Gradient/&Colormodel/HS&L 29229",
                              "Gradient/&Reorganize/&Small 29232", "Gradient/&Reorganize/&Medium 29233",
                              "Gradient/&Reorganize/&Large 29234", "-", "Gradient/Choose &Preset 29235",
                              "Gradient/&Load Presets 29236", "Gradient/Create Pre&set 29237", "-",
                              "Gradient/Select &All 29241", "Gradient/&Invert Selection 29242", "-",
                              "Gradient/&Control Point per Component 29239", "Gradient/&Move Control Points 29240"}},
        {WID_ALPHAWIN, 29502, {"Alpha/Reorganize/Small 29244", "Alpha/Reorganize/Medium 29245",
                               "Alpha/Reorganize/Large 29246", "-", "Alpha/Select &All 29247",
                               "Alpha/&Invert Selection 29248", "-", "Alpha/Move Control Pointss 29250"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.resource, ToolWindowMenuResource(c.windowId)) << c.windowId;
        HMENU menu = LoadMenuA(program, MAKEINTRESOURCEA(c.resource));
        ASSERT_NE((HMENU)NULL, menu) << c.resource;
        std::vector<std::string> items;
        FlattenMenu(menu, "", &items);
        EXPECT_EQ(c.items, items) << c.resource;
        DestroyMenu(menu);
    }
    EXPECT_EQ(0, ToolWindowMenuResource(WID_FRACTALTREE));
    FreeLibrary(program);
}

// Every id in the menus of the resource, adding those of its popups
// (children first), or -1 for a popup's own entry: kept out.
void CollectMenuIds(HMENU menu, std::set<int>* ids)
{
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        if (HMENU sub = GetSubMenu(menu, i))
            CollectMenuIds(sub, ids);
        else if (!(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR))
            ids->insert((int)GetMenuItemID(menu, i));
    }
}

// A command is written twice, as its row and as its items and keys in the
// resource: an item without a row does nothing when chosen, a row that no
// menu and no key reaches is a command the user cannot give. Only these
// rows stand outside the resource: hints the status bar keeps for the
// recent-file and import items, Full Size, and the edit commands of the
// compiler window's second formula editor.
TEST(MenuCommands, ResourceMenusAndCommandRowsNameTheSameCommands)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE((HMODULE)NULL, program);
    std::set<int> reached;
    for (int resource : {100, (int)CONTEXT_MENU_RESOURCE, 29501, 29502}) {
        HMENU menu = LoadMenuA(program, MAKEINTRESOURCEA(resource));
        ASSERT_NE((HMENU)NULL, menu) << resource;
        CollectMenuIds(menu, &reached);
        DestroyMenu(menu);
    }
    const std::vector<ACCEL> entries = ProgramAccelerators(program);
    ASSERT_FALSE(entries.empty());
    for (const ACCEL& entry : entries)
        reached.insert(entry.cmd);
    FreeLibrary(program);

    const std::set<int> rows = {
#define MENU_COMMAND(name, id, routine, parameter, state, hint) id,
#define MENU_ITEM(name, id, hint) id,
#define MENU_KEY(name, id, routine, parameter, item) id,
#include "app/MenuCommandList.h"
#undef MENU_COMMAND
#undef MENU_ITEM
#undef MENU_KEY
    };
    const std::set<int> outsideTheMenus = {29005, 29006, 29122, 29135, 29136, 29137, 29138,
                                           29210, 29211, 29212, 29213, 29214};
    for (int id : reached)
        EXPECT_TRUE(rows.count(id)) << "the resource's item or key " << id << " has no command row";
    for (int id : rows) {
        if (outsideTheMenus.count(id))
            EXPECT_FALSE(reached.count(id)) << id << " is in a menu now: take it out of the list of rows outside";
        else
            EXPECT_TRUE(reached.count(id)) << "no menu item or key gives the command row " << id;
    }
}

}  // namespace
