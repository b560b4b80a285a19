// The Layer Properties window's contents, filled by its refresh in the
// real window built from its control table: the list of layer names with
// their records, the status line, the buttons and property controls that
// follow the selection.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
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
        FindToolWindowEntry(WID_LAYERPROP)->refresh = &RefreshLayerList;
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
        EXPECT_STREQ(layer->name, text) << row;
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
    second->SetName("Renamed");
    RefreshLayerList(second->fractal);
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
        RefreshLayerList(layered);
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

}  // namespace
