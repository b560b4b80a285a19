// The Layer Properties window's contents, filled by its refresh in the
// real window built from its control table: the list of layer names with
// their records, the status line, the buttons and property controls that
// follow the selection; in a nested layered fractal, the list, its fields,
// the title and the edits are all of the current fractal's own layered
// fractal.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/ListRenames.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/NumberEdit.h"
#include "tests/toolwindows/ControlReading.h"

namespace {


class LayerWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartToolkitOnce();
        PrepareDocumentEngine();
        ASSERT_TRUE(BuildWindowLayouts());
        g_Toolkit.mainFrame = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
    }
    static void TearDownTestSuite()
    {
        delete g_Toolkit.mainFrame;
        g_Toolkit.mainFrame = nullptr;
    }
    void SetUp() override
    {
        savedOpenTask = g_OpenTask.Get();
        g_OpenTask = nullptr;
        FindToolWindowEntry(WID_LAYERPROP)->refresh = [](Fractal*) { RefreshLayerList(); };
        layered = new Fractal(FT_LAYERED, 0);
        layered->SetName("Layered");
        folder.AddFractal(layered, false);
        for (const char* name : {"A", "B", "C"}) {
            Fractal* layer = new Fractal(FT_ESCAPETIME, 0);
            layer->SetName(name);
            AddLayer(layered, layer, false, false);
            delete layer;
        }
        folder.currentFractal = layered;
        CurrentFolder = &folder;
    }
    void TearDown() override
    {
        CloseAllToolWindows();
        CurrentFolder = nullptr;
        folder.currentFractal = nullptr;
        UnlinkFromFolder(layered);
        delete layered;
        g_OpenTask = savedOpenTask;
    }

    static bool Enabled(int id)
    {
        PControl* c = FindToolControl(id);
        return c != nullptr && IsWindowEnabled(c->hwnd);
    }

    FractalFolder folder{"C:\\Test", "Layers.par", FOLDER_PARAMETERS, false, false};
    Fractal* layered = nullptr;
    int (*savedOpenTask)(Fractal*, int, int, int, int, int, int) = nullptr;
};

TEST_F(LayerWindow, ListsTheLayersWithTheirRecordsAndStatus)
{
    LayersOf(layered)->currentLayer = 1;
    OpenToolWindow(WID_LAYERPROP);
    PControl* list = FindToolControl(1152);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(3, (int)SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0));
    int row = 0;
    ForEachLayerRecord(layered, [&](Layer* layer) {
        char text[64] = "";
        SendMessageA(list->hwnd, LB_GETTEXT, row, (LPARAM)text);
        EXPECT_STREQ(layer->fractal->name, text) << row;
        EXPECT_EQ((LRESULT)layer, SendMessageA(list->hwnd, LB_GETITEMDATA, row, 0)) << "the switches' record";
        row++;
    });
    EXPECT_EQ(1, (int)SendMessageA(list->hwnd, LB_GETCURSEL, 0, 0));
    PControl* status = FindControlOfType(WID_LAYERPROP, CT_TEXTFIELD);
    ASSERT_NE(nullptr, status);
    char text[TEXT_BUFFER_SIZE];
    status->GetText(text);
    EXPECT_STREQ("Fractal not calculated...", text);

    // A layer fractal shows its layered fractal's list.
    Layer* second = static_cast<Layer*>(LayersOf(layered)->layers.GetAt(1));
    second->fractal->SetName("Renamed");
    folder.currentFractal = second->fractal;
    RefreshLayerList();
    folder.currentFractal = layered;
    SendMessageA(list->hwnd, LB_GETTEXT, 1, (LPARAM)text);
    EXPECT_STREQ("Renamed", text);
}

// The buttons and property controls follow the selection; a selection
// that no longer exists is dropped.
TEST_F(LayerWindow, ControlsFollowTheSelection)
{
    OpenToolWindow(WID_LAYERPROP);
    const struct {
        int selected;
        bool remove, up, down, properties;
        int selectedAfter;
    } cases[] = {
        {0, true, false, true, true, 0},
        {1, true, true, true, true, 1},
        {2, true, true, false, true, 2},
        {-1, false, false, false, false, -1},
        {5, false, false, false, false, -1},
    };
    for (const auto& c : cases) {
        LayersOf(layered)->currentLayer = c.selected;
        RefreshLayerList();
        EXPECT_EQ(c.selectedAfter, LayersOf(layered)->currentLayer) << c.selected;
        EXPECT_EQ(c.remove, Enabled(1154)) << c.selected;
        EXPECT_EQ(c.remove, Enabled(1168)) << c.selected;
        EXPECT_EQ(c.up, Enabled(1163)) << c.selected;
        EXPECT_EQ(c.down, Enabled(1164)) << c.selected;
        EXPECT_TRUE(Enabled(1153)) << "Add Layer always";
        for (int id : {1159, 1169, 1166, 1167})
            EXPECT_EQ(c.properties, Enabled(id)) << id << " on " << c.selected;
    }
}

TEST_F(LayerWindow, PropertiesShowTheSelectedLayer)
{
    Layer* layer = static_cast<Layer*>(LayersOf(layered)->layers.GetAt(2));
    layer->mergeMode = 4;
    layer->mask = 1;
    layer->opacity = 35;
    layer->leftOffset = -12;
    layer->bottomOffset = 7;
    layer->visible = 0;
    layer->autoZoom = 1;
    LayersOf(layered)->currentLayer = 2;
    OpenToolWindow(WID_LAYERPROP);
    EXPECT_EQ(4, ReadSelectionIn(FindToolControl(1159)));
    EXPECT_EQ(1, ReadCheckIn(FindToolControl(1169)));
    double value = 0;
    EXPECT_TRUE(ReadControlNumber(1156, &value));
    EXPECT_DOUBLE_EQ(35, value);
    EXPECT_TRUE(ReadControlNumber(1166, &value));
    EXPECT_DOUBLE_EQ(-12, value);
    EXPECT_TRUE(ReadControlNumber(1167, &value));
    EXPECT_DOUBLE_EQ(7, value);
}

// Layered[A, B, C, Mid[Beta, Gamma]], made as the program makes layers,
// each record with merge values of its own.
class NestedLayerWindow : public LayerWindow {
protected:
    void SetUp() override
    {
        LayerWindow::SetUp();
        mid = new Fractal(FT_LAYERED, 0);
        mid->SetName("Mid");
        ASSERT_NE(nullptr, AddLayer(layered, mid, true, false));
        for (const char* name : {"Beta", "Gamma"}) {
            Fractal* layer = new Fractal(FT_ESCAPETIME, 0);
            layer->SetName(name);
            ASSERT_NE(nullptr, AddLayer(mid, layer, true, false));
        }
        int n = 0;
        for (Fractal* f : {layered, mid})
            ForEachLayerRecord(f, [&](Layer* layer) {
                layer->opacity = 10 + 10 * n;
                layer->leftOffset = -(++n);
            });
        CloseAllToolWindows();
        // A selection refreshes the tool windows as the program binds it.
        savedUpdate = g_Listings.updateToolWindow;
        g_Listings.updateToolWindow = &UpdateToolWindow;
    }
    void TearDown() override
    {
        g_Listings.updateToolWindow = savedUpdate;
        LayerWindow::TearDown();
    }

    Fractal* Named(const char* name)
    {
        Fractal* found = nullptr;
        for (Fractal* f : {layered, mid})
            ForEachLayerFractal(f, [&](Fractal* layer) {
                if (strcmp(layer->name, name) == 0)
                    found = layer;
            });
        return found != nullptr ? found : strcmp(layered->name, name) == 0 ? layered : nullptr;
    }
    static std::string Title()
    {
        char text[200] = "";
        GetWindowTextA((*FindToolWindowEntry(WID_LAYERPROP)->definition->slot)->hwnd, text, sizeof text);
        return text;
    }
    // The list's rows, "|" between them.
    static std::string Rows()
    {
        HWND list = FindToolControl(LayersMainControls::layersId)->hwnd;
        std::string rows;
        for (int row = 0; row < (int)SendMessageA(list, LB_GETCOUNT, 0, 0); row++) {
            char text[64] = "";
            SendMessageA(list, LB_GETTEXT, row, (LPARAM)text);
            rows += (row > 0 ? "|" : "") + std::string(text);
        }
        return rows;
    }
    // Every record at every depth with what the edits change: its
    // opacity and its fractal's name.
    std::vector<std::pair<Layer*, std::string>> Records()
    {
        std::vector<std::pair<Layer*, std::string>> all;
        for (Fractal* f : {layered, mid})
            ForEachLayerRecord(f, [&](Layer* layer) {
                all.push_back({layer, std::to_string(layer->opacity) + " " + layer->fractal->name});
            });
        return all;
    }
    // Only the record changed has other values than before.
    void ExpectOnlyChanged(const std::vector<std::pair<Layer*, std::string>>& before, Layer* changed)
    {
        const auto after = Records();
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); i++)
            EXPECT_EQ(before[i].first == changed, before[i].second != after[i].second) << before[i].second;
    }
    // A choice in the list, as the list reports it.
    static void Pick(int row)
    {
        EntryValue chosen;
        chosen.source = REPORTED_CHOICE;
        chosen.number = row;
        ASSERT_TRUE(EditBoundControl(FindToolControl(LayersMainControls::layersId), chosen, 1, 0));
    }

    Fractal* mid = nullptr;
    decltype(g_Listings.updateToolWindow) savedUpdate = nullptr;
};

// The list, the selection, the title and the fields are of the layered
// fractal that holds the current fractal directly, and so are a typed
// Factor and a rename of the selected row. With a layer of Mid current
// the window once listed Mid's layers but showed Mid's own Factor and
// Left, a typed Factor changed Mid's opacity, and a pick in the list
// turned it to the outer list, whose row a rename then gave the picked
// layer's name.
TEST_F(NestedLayerWindow, ListsShowsAndEditsTheLayersOfTheCurrentFractalsOwnList)
{
    OpenToolWindow(WID_LAYERPROP);
    const struct {
        const char* current;  // made current as a user makes it
        bool pick;            // by a pick in the list (a layered layer, else
                              // as a click in the picture or the tree does)
        const char* owner;
        const char* rows;
        int selected;
    } cases[] = {
        {"Beta", false, "Mid", "Beta|Gamma", 0},
        {"Gamma", true, "Mid", "Beta|Gamma", 1},
        {"A", false, "Layered", "A|B|C|Mid", 0},
        {"Mid", true, "Layered", "A|B|C|Mid", 3},
        {"Layered", false, "Layered", "A|B|C|Mid", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        Fractal* current = Named(c.current);
        ASSERT_NE(nullptr, current);
        if (c.pick) {
            Pick(c.selected);
        } else if (current == layered) {
            // The outer fractal itself: its list keeps its selection.
            folder.currentFractal = layered;
            UpdateToolWindow(WID_LAYERPROP);
        } else {
            SelectFractal(current, true);
        }
        ASSERT_EQ(current, CurrentFractal());
        Fractal* owner = Named(c.owner);
        EXPECT_EQ(std::string("Layer Properties : ") + c.owner, Title());
        EXPECT_EQ(c.rows, Rows());
        HWND list = FindToolControl(LayersMainControls::layersId)->hwnd;
        EXPECT_EQ(c.selected, (int)SendMessageA(list, LB_GETCURSEL, 0, 0));
        Layer* selected = static_cast<Layer*>(LayersOf(owner)->layers.GetAt(c.selected));
        double value = 0;
        EXPECT_TRUE(ReadControlNumber(LayersMainControls::factorId, &value));
        EXPECT_DOUBLE_EQ(selected->opacity, value);
        EXPECT_TRUE(ReadControlNumber(LayersMainControls::leftId, &value));
        EXPECT_DOUBLE_EQ(selected->leftOffset, value);

        // A typed Factor and a rename change the selected row's record
        // and fractal, and nothing else.
        auto before = Records();
        const std::string factor = std::to_string(71 + (&c - cases));
        EntryValue typed;  // as the field reports what was typed
        typed.source = REPORTED_NUMBER;
        typed.number = atof(factor.c_str());
        typed.text = factor.c_str();
        ASSERT_TRUE(EditBoundControl(FindToolControl(LayersMainControls::factorId), typed, 1, 0));
        EXPECT_DOUBLE_EQ(typed.number, selected->opacity);
        ExpectOnlyChanged(before, selected);
        before = Records();
        const std::string name = selected->fractal->name;
        RenameListRow(LayersMainControls::layersId, c.selected, (name + "2").c_str());
        EXPECT_EQ(name + "2", selected->fractal->name);
        ExpectOnlyChanged(before, selected);
        selected->fractal->Rename(name.c_str(), false);
    }
}

// A rename shows in the list at once and stays there after another row is
// picked and after Layer Up, at either depth: typed into the list's own
// editor (the row's text taken on Enter), or given as the tree, the
// toolbar and Fractal > Rename give it, to a row that is not current too;
// the title follows a rename of the fractal whose layers it lists. The
// list once showed the names the entry was read with until it was read
// again. The renamed row stays the chosen one and current in the list the
// user was in: a layered layer renamed there once turned the window to its
// own list, with its first layer current.
// A pick in the list keeps the keys in the list, whatever windows the
// choice of the picked layer refreshes: each refresh once gave its window
// the focus, and the last of them, Fractal Size, kept it, so that the
// arrow keys then moved there. Opening a window still gives it the keys.
TEST_F(NestedLayerWindow, APickInTheListKeepsTheKeysThere)
{
    OpenToolWindow(WID_LAYERPROP);
    OpenToolWindow(WID_SIZE);
    PFrameWindow* size = *FindToolWindowEntry(WID_SIZE)->definition->slot;
    ASSERT_NE(nullptr, size);
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == size->hwnd || IsChild(size->hwnd, focus)) << "the window opened takes the keys";
    HWND list = FindToolControl(LayersMainControls::layersId)->hwnd;
    folder.currentFractal = layered;
    UpdateToolWindow(WID_LAYERPROP);
    for (int row : {3, 1}) {
        SetFocus(list);
        Pick(row);
        EXPECT_EQ(list, GetFocus()) << "row " << row;
    }
}

TEST_F(NestedLayerWindow, ARenameShowsInTheListAtEveryDepth)
{
    // Bound as the program binds them.
    const UiHandlers savedHandlers = g_UiHandlers;
    g_UiHandlers.RenameListItem = &RenameListRow;
    const auto savedRefresh = g_Listings.refreshLayerList;
    g_Listings.refreshLayerList = &RefreshLayerList;
    OpenToolWindow(WID_LAYERPROP);
    PListBox* list = static_cast<PListBox*>(FindToolControl(LayersMainControls::layersId));
    const struct {
        const char* current;  // the row renamed, made current
        int row;              // its row, when a pick in the list makes it
                              // current (-1: a selection as the tree makes)
        const char* title;    // the window's title then and after the rename
        const char* name;     // typed into the list's editor
        const char* renamed;  // the list after the rename
        int picked;           // the row picked then
        const char* moved;    // after Layer Up on it
        const char* other;    // a row that is not current, renamed "Far"
        const char* farRows;  // the list then
    } cases[] = {
        {"Beta", -1, "Mid", "Bx", "Bx|Gamma", 1, "Gamma|Bx", "Bx", "Gamma|Far"},
        {"B", -1, "Layered", "Bx", "A|Bx|C|Mid", 2, "A|C|Bx|Mid", "A", "Far|C|Bx|Mid"},
        {"Mid", 3, "Layered", "Mx", "Far|C|Bx|Mx", 1, "C|Far|Bx|Mx", "Bx", "C|Far|Far|Mx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        Fractal* renamed = Named(c.current);
        if (c.row >= 0) {
            // The outer fractal itself current: the pick is in its list.
            folder.currentFractal = layered;
            UpdateToolWindow(WID_LAYERPROP);
            Pick(c.row);
        } else {
            SelectFractal(renamed, true);
        }
        ASSERT_EQ(renamed, CurrentFractal());
        const int row = (int)SendMessageA(list->hwnd, LB_GETCURSEL, 0, 0);
        list->EditSelectedItem();
        ASSERT_NE(nullptr, list->inPlaceEditor);
        HWND editor = list->inPlaceEditor->hwnd;
        SetWindowTextA(editor, c.name);
        SendMessageA(editor, WM_CHAR, '\r', 1);
        ASSERT_EQ(nullptr, list->inPlaceEditor) << "Enter ends the editing";
        EXPECT_EQ(c.renamed, Rows());
        EXPECT_EQ(std::string("Layer Properties : ") + c.title, Title());
        EXPECT_EQ(renamed, CurrentFractal());
        EXPECT_EQ(row, (int)SendMessageA(list->hwnd, LB_GETCURSEL, 0, 0));
        Pick(c.picked);
        EXPECT_EQ(c.renamed, Rows()) << "another row picked";
        ASSERT_TRUE(HandleButtonRequest(LayersMainControls::layerUpId));
        EXPECT_EQ(c.moved, Rows()) << "after Layer Up";
        Named(c.other)->Rename("Far", false);
        EXPECT_EQ(c.farRows, Rows());
    }
    // Beta's list is Mid's, which is a layer itself.
    SelectFractal(Named("Gamma"), true);
    mid->Rename("Inner", false);
    EXPECT_EQ("Layer Properties : Inner", Title());
    g_Listings.refreshLayerList = savedRefresh;
    g_UiHandlers = savedHandlers;
}

}  // namespace
