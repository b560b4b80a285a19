// The Layer Properties window's buttons, pressed through the one button
// dispatcher: each moves, deletes or clones the selected layer of the
// layered fractal, keeps the layer fractals in the folder in the list's
// order, and records one undo step before the fractal merges its layers
// again; a move past either end changes nothing and records nothing.
#include <string>
#include <vector>

#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/EscapetimeParameters.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/ToolWindows.h"

namespace {

class LayerButtons : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        savedOpenTask = g_OpenTask.Get();
        g_OpenTask = nullptr;  // the layers calculate nothing here
    }
    void TearDown() override
    {
        EditingFixture::TearDown();
        g_OpenTask = savedOpenTask;
    }

    // A layered fractal with the layers A, B and C, selected is current.
    Fractal* Layered(int selected)
    {
        Fractal* base = Make(FT_LAYERED);
        for (const char* name : {"A", "B", "C"}) {
            Fractal* layer = new Fractal(FT_ESCAPETIME, 0);
            layer->SetName(name);
            AddLayer(base, layer, true, false);
        }
        LayersOf(base)->currentLayer = selected;
        folder->currentFractal = base;
        TakeRecordedCommands(base);
        return base;
    }

    // The layers' names in list order, then " / " and the layer fractals'
    // names in folder order.
    static std::string Order(Fractal* base)
    {
        std::string names;
        ForEachLayerRecord(base, [&](Layer* layer) { names += layer->name; });
        names += " / ";
        for (ListNode* n = base->next; n != nullptr && static_cast<Fractal*>(n)->baseFractal == base; n = n->next)
            names += n->name;
        return names;
    }

    static std::vector<int> WithoutStops(const std::vector<int>& commands)
    {
        std::vector<int> kept;
        for (int c : commands)
            if (c != FTC_STOP && c != FTC_STOPPED)
                kept.push_back(c);
        return kept;
    }

    int (*savedOpenTask)(Fractal*, int, int, int, int, int, int) = nullptr;
};

TEST_F(LayerButtons, MoveDeleteAndCloneTheSelectedLayer)
{
    const struct {
        int id, selected;
        const char* order;
        int selectedAfter;
        const char* undo;  // "start": nothing recorded
    } cases[] = {
        {1163, 1, "BAC / BAC", 0, "Move Layer Up"},
        {1163, 0, "ABC / ABC", 0, "start"},  // the first layer stays first
        {1164, 0, "BAC / BAC", 1, "Move Layer Down"},
        {1164, 2, "ABC / ABC", 2, "start"},  // the last layer stays last
        {1154, 1, "AC / AC", 1, "Delete Layer"},
        {1154, 2, "AB / AB", 1, "Delete Layer"},
        {1168, 0, "AABC / AABC", 1, "Layer cloned"},
    };
    for (const auto& c : cases) {
        Fractal* base = Layered(c.selected);
        EXPECT_TRUE(HandleButtonRequest(c.id)) << c.id;
        EXPECT_EQ(c.order, Order(base)) << c.id << " on " << c.selected;
        EXPECT_EQ(c.selectedAfter, LayersOf(base)->currentLayer) << c.id << " on " << c.selected;
        EXPECT_EQ(c.undo, LastUndo(base)) << c.id << " on " << c.selected;
        const std::vector<int> expected =
            std::string(c.undo) == "start" ? std::vector<int>{} : std::vector<int>{FTC_RECALCULATE};
        EXPECT_EQ(expected, WithoutStops(TakeRecordedCommands(base))) << c.id << " on " << c.selected;
    }
}

// The clone copies the layer's settings with its fractal; the original
// keeps its own fractal.
TEST_F(LayerButtons, CloneCopiesTheLayersSettings)
{
    Fractal* base = Layered(0);
    Layer* original = static_cast<Layer*>(LayersOf(base)->layers.GetHead());
    original->opacity = 40;
    original->mergeMode = 3;
    HandleButtonRequest(1168);
    Layer* clone = static_cast<Layer*>(original->next);
    ASSERT_NE(nullptr, clone->fractal);
    EXPECT_NE(original->fractal, clone->fractal);
    EXPECT_EQ(base, clone->fractal->baseFractal);
    EXPECT_DOUBLE_EQ(40, clone->opacity);
    EXPECT_EQ(3, clone->mergeMode);
}

// Without a selected layer, and without a layered fractal, the buttons do
// nothing; the Mask box records a step only when its state changes.
TEST_F(LayerButtons, NothingWithoutASelectedLayerAndMaskOnlyOnAChange)
{
    Fractal* base = Layered(-1);
    for (int id : {1154, 1163, 1164, 1168})
        EXPECT_TRUE(HandleButtonRequest(id)) << id;
    EXPECT_EQ("ABC / ABC", Order(base));
    EXPECT_EQ("start", LastUndo(base));

    LayersOf(base)->currentLayer = 1;
    EditBound(1169, Checked(true));
    EXPECT_EQ(1, static_cast<Layer*>(LayersOf(base)->layers.GetAt(1))->mask);
    EXPECT_EQ("Change mask state", LastUndo(base));
    const int steps = base->undoSteps.Count();
    TakeRecordedCommands(base);
    EditBound(1169, Checked(true));
    EXPECT_EQ(steps, base->undoSteps.Count()) << "unchanged state, no step";
    EXPECT_TRUE(WithoutStops(TakeRecordedCommands(base)).empty());

    Fractal* plain = Make(FT_ESCAPETIME);
    EXPECT_TRUE(HandleButtonRequest(1163));
    EXPECT_EQ("start", LastUndo(plain));
    EXPECT_FALSE(HandleButtonRequest(1170)) << "not a layer button";
}

int g_Offers = 0;

// Add Layer offers the new-layer commands, and only for a layered fractal.
TEST_F(LayerButtons, AddLayerOffersTheNewLayerCommands)
{
    const ToolWindowHooks saved = g_ToolWindowHooks;
    g_ToolWindowHooks.offerNewLayers = [](int, int) { g_Offers++; };
    g_Offers = 0;
    Make(FT_ESCAPETIME);
    EXPECT_TRUE(HandleButtonRequest(1153));
    EXPECT_EQ(0, g_Offers);
    Layered(0);
    EXPECT_TRUE(HandleButtonRequest(1153));
    EXPECT_EQ(1, g_Offers);
    g_ToolWindowHooks = saved;
}

}  // namespace
