// A layered fractal whose layer is layered itself, put into a folder by
// each path that puts one there: every layer fractal, at every depth,
// follows it in the folder with a tree item, and the window of each leads
// back to it (the thread priorities walk the same folders). Revert,
// Duplicate, Duplicate Folder, a move to another folder and a paste placed
// the direct layers only: the layers of the inner layered fractal stood in
// no folder, and their windows belonged to no fractal. A layered fractal
// pasted as a layer came without its layers, and dragging an inner layer
// took its layered fractal out of the outer one. With the inner layer
// current, the whole fractal's state (undo steps, size) is the outermost
// one's, and the layer commands change the inner layer list.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "app/ControlEvents.h"
#include "app/MenuCommands.h"
#include "app/MenuStates.h"
#include "app/StatusTimer.h"
#include "document/DocumentSettings.h"
#include "document/FractalTask.h"
#include "document/FractalThreads.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "foundation/Thread.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryWriter.h"
#include "tests/document/FolderTestSupport.h"
#include "toolwindows/SizeButtons.h"
#include "ui/FrameWindow.h"

namespace {

class NestedPlacement : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        hooks.tree = true;
        savedWidth = g_DefaultImageWidth;
        savedHeight = g_DefaultImageHeight;
        g_DefaultImageWidth = 16;
        g_DefaultImageHeight = 12;
    }
    void TearDown() override
    {
        FolderFixture::TearDown();
        g_DefaultImageWidth = savedWidth;
        g_DefaultImageHeight = savedHeight;
    }

    // Base[A, Mid[B]] in its folder, made as the program makes layers;
    // Base is current with its layer A, so the menu commands act on Base.
    Fractal* Build(FractalFolder* folder)
    {
        Fractal* base = Named("Base", FT_LAYERED);
        folder->AddFractal(base, false);
        EXPECT_NE(nullptr, AddLayer(base, Named("A"), true, false));
        Fractal* mid = Named("Mid", FT_LAYERED);
        EXPECT_NE(nullptr, AddLayer(base, mid, true, false));
        EXPECT_NE(nullptr, AddLayer(mid, Named("B"), true, false));
        LayersOf(base)->currentLayer = 0;
        SelectFractal(base, true);
        return base;
    }

    int savedWidth = 0, savedHeight = 0;
};

// Every layer fractal below f stands in f's folder with a tree item,
// FindFractalByWindow finds it by its window (a window lent for the
// question when it has no calculation), and a new task priority reaches its
// calculation thread when it has one.
void ExpectPlacedAtEveryDepth(Fractal* f)
{
    ForEachLayerFractal(f, [&](Fractal* layer) {
        SCOPED_TRACE(layer->name);
        EXPECT_EQ(f->folder, layer->folder);
        EXPECT_LE(0, f->folder->fractals.IndexOf(layer)) << "stands in the folder";
        EXPECT_NE(nullptr, layer->data) << "has a tree item";
        FractalTask* own = layer->task;
        FractalTask lent;
        PFrameWindow window;
        if (own == nullptr || own->window == nullptr) {
            lent.window = &window;
            layer->task = &lent;
        }
        EXPECT_EQ(layer, FindFractalByWindow(layer->task->window));
        layer->task = own;
        lent.window = nullptr;
        if (own != nullptr && own->thread != nullptr) {
            const int saved = g_TaskPriority;
            SetTaskPriority(0);
            EXPECT_EQ(THREAD_PRIORITY_LOWEST, GetThreadPriority(own->thread->handle)) << "the priority reached it";
            SetTaskPriority(saved);
        }
        ExpectPlacedAtEveryDepth(layer);
    });
}

// The fractal of the layer at index of a layered fractal, null when none.
Fractal* LayerFractal(Fractal* layered, int index)
{
    LayeredParameters* block = LayersOf(layered);
    Layer* layer = block != nullptr ? static_cast<Layer*>(block->layers.GetAt(index)) : nullptr;
    return layer != nullptr ? layer->fractal : nullptr;
}

// The fractal's entry as it is saved, with room behind it for the reader.
std::string EntryText(Fractal* fractal)
{
    char* text = MakeParameterText(fractal, true, -1, true);
    std::string entry = text != nullptr ? text : "";
    free(text);
    entry.append(20, '\0');
    return entry;
}

// The fractal of that name in the folder, null when none.
Fractal* InFolder(FractalFolder* folder, const char* name)
{
    for (ListNode* n = folder->fractals.GetHead(); n; n = n->next)
        if (strcmp(n->name, name) == 0)
            return static_cast<Fractal*>(n);
    return nullptr;
}

}  // namespace

TEST_F(NestedPlacement, EveryPathPlacesTheLayersAtEveryDepth)
{
    struct Case {
        const char* path;
        // What it does to Base of the folder; the fractal it leaves.
        std::function<Fractal*(Fractal* base, FractalFolder* folder, FractalFolder* other)> act;
        const char* folderOrder;  // the folder Base was built in, afterwards
        const char* resultOrder;  // the result's folder
    };
    const char* twice = "Base|A|Mid|B|Base.1|A|Mid|B";
    const Case cases[] = {
        {"read from an entry",
         [](Fractal* base, FractalFolder*, FractalFolder* other) {
             std::string text = EntryText(base);
             Fractal* read = new Fractal();
             read->SetName("Base");
             other->AddFractal(read, false);
             EXPECT_EQ(read, ReadParameterEntry(read, &text[0], nullptr, false, -1, 0));
             return read;
         },
         "Base|A|Mid|B", "Base|A|Mid|B"},
        {"Revert all Changes",
         [](Fractal* base, FractalFolder* folder, FractalFolder*) {
             base->keptEntryText = MakeParameterText(base, true, -1, true);
             HandleMenuCommand(CMD_REVERT_ALL);
             return InFolder(folder, "Base");
         },
         "Base|A|Mid|B", "Base|A|Mid|B"},
        {"Duplicate",
         [](Fractal*, FractalFolder* folder, FractalFolder*) {
             HandleMenuCommand(CMD_DUPLICATE_FRACTAL);
             return InFolder(folder, "Base.1");
         },
         twice, twice},
        // The inner layer B current: the commands on the whole fractal act
        // on the window's fractal Base, not on Mid, the layered fractal
        // that holds B (Mid has no entry of its own to revert to, and a
        // duplicate of it stood in the folder as a fractal of its own).
        {"Revert all Changes from the inner layer",
         [](Fractal* base, FractalFolder* folder, FractalFolder*) {
             base->keptEntryText = MakeParameterText(base, true, -1, true);
             SelectFractal(LayerFractal(LayerFractal(base, 1), 0), true);
             HandleMenuCommand(CMD_REVERT_ALL);
             Fractal* fresh = InFolder(folder, "Base");
             EXPECT_NE(base, fresh) << "a fractal read from the kept entry took its place";
             return fresh != base ? fresh : nullptr;
         },
         "Base|A|Mid|B", "Base|A|Mid|B"},
        {"Duplicate from the inner layer",
         [](Fractal* base, FractalFolder* folder, FractalFolder*) {
             SelectFractal(LayerFractal(LayerFractal(base, 1), 0), true);
             HandleMenuCommand(CMD_DUPLICATE_FRACTAL);
             return InFolder(folder, "Base.1");
         },
         twice, twice},
        {"Duplicate Folder",
         [](Fractal*, FractalFolder*, FractalFolder*) {
             HandleMenuCommand(CMD_DUPLICATE_FOLDER);
             return CurrentFolder != nullptr ? InFolder(CurrentFolder, "Base") : nullptr;
         },
         "Base|A|Mid|B", "Base|A|Mid|B"},
        {"moved to another folder",
         [](Fractal* base, FractalFolder*, FractalFolder* other) {
             HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, other, false, base);
             return base;
         },
         "", "Base|A|Mid|B"},
        {"moved by dragging the inner layer",
         [](Fractal* base, FractalFolder*, FractalFolder* other) {
             HandleFractalTreeDrop(FRACTAL_TREE_CONTROL, other, false, LayerFractal(LayerFractal(base, 1), 0));
             return base;
         },
         "", "Base|A|Mid|B"},
        {"pasted as a new fractal",
         [this](Fractal* base, FractalFolder* folder, FractalFolder*) {
             hooks.clipboard = EntryText(base);
             hooks.clipboardSet = true;
             HandleMenuCommand(CMD_PASTE_FRACTAL);
             hooks.clipboardSet = false;
             return InFolder(folder, "Base.1");
         },
         twice, twice},
        {"pasted into it as a layer",
         [this](Fractal* base, FractalFolder*, FractalFolder*) {
             hooks.clipboard = EntryText(LayerFractal(base, 1));
             hooks.clipboardSet = true;
             HandleMenuCommand(CMD_PASTE_LAYER);
             hooks.clipboardSet = false;
             return base;
         },
         "Base|A|Mid|B|Mid|B", "Base|A|Mid|B|Mid|B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FractalFolder* folder = NewFolder("nested.par");
        FractalFolder* other = NewFolder("other.par");
        Fractal* base = Build(folder);
        ASSERT_EQ("Base|A|Mid|B", FolderOrder(folder));
        Fractal* result = c.act(base, folder, other);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(c.folderOrder, FolderOrder(folder));
        EXPECT_EQ(c.resultOrder, FolderOrder(result->folder));
        EXPECT_NE(nullptr, result->data) << "has a tree item";
        ExpectPlacedAtEveryDepth(result);
        while (ListNode* head = FolderList.GetHead())
            DeleteFolder(static_cast<FractalFolder*>(head), false, false);
        CurrentFolder = nullptr;
    }
}

// Base[A, Mid[B, C]] with C current, two levels down. The start once
// opened Mid, Undo and Fractal Size acted on it and its own undo steps
// held the starting point and C's changes: Mid has no window and no entry
// of its own. What belongs to the whole fractal is Base's; the layer list
// the layer commands change is Mid's, which holds C.
TEST_F(NestedPlacement, AnInnerLayerBelongsToTheOutermostItsListToItsOwn)
{
    const int savedSteps = g_UndoSteps, savedAll = g_SizeApplyToAll;
    const TypedSizes savedTyped = g_TypedSize;
    g_UndoSteps = 50;
    FractalFolder* folder = NewFolder("nested.par");
    Fractal* base = Build(folder);
    Fractal* mid = LayerFractal(base, 1);
    ASSERT_NE(nullptr, AddLayer(mid, Named("C"), true, false));
    Fractal* c = LayerFractal(mid, 1);
    SelectFractal(c, true);
    ASSERT_EQ(c, CurrentFractal());
    EXPECT_TRUE(mid->undoSteps.IsEmpty()) << "the starting point went to the layered layer";
    ASSERT_FALSE(base->undoSteps.IsEmpty());
    EXPECT_EQ(1, AddUndoStep(c, "Layer added"));

    const BigNumber before = c->typeParameters->TopLeftR;
    c->typeParameters->TopLeftR = BigNumber(-3);
    EXPECT_EQ(1, AddUndoStep(c, "Zoomed in"));
    EXPECT_TRUE(mid->undoSteps.IsEmpty());
    ASSERT_NE(nullptr, base->undoCursor);
    EXPECT_STREQ("Zoomed in", base->undoCursor->name);
    EXPECT_EQ(1, FractalModified(base)) << "the entry saved is Base's";
    EXPECT_EQ("Undo: Zoomed in\tCtrl+Z", std::string(UndoState(0).text));

    // Undo reads Base's snapshot, which makes its layers anew: C, the
    // second layer of the second layer, is current again, as it was.
    HandleMenuCommand(CMD_UNDO);
    Fractal* undone = CurrentFractal();
    ASSERT_NE(nullptr, undone);
    EXPECT_STREQ("C", undone->name);
    EXPECT_EQ(base, GetBaseFractal(undone));
    EXPECT_TRUE(undone->typeParameters->TopLeftR == before) << "the change was not undone";
    mid = LayerFractal(base, 1);
    ASSERT_NE(nullptr, mid);
    EXPECT_EQ(mid, undone->baseFractal);

    // Fractal Size with the layers: Base and every layer take the size.
    g_SizeApplyToAll = 1;
    g_TypedSize = {160, 120, 0, 0};
    ApplyTypedSize(false);
    EXPECT_EQ(160, base->header->Width);
    EXPECT_EQ(120, base->header->Height);
    ForEachLayerFractalInOrder(base, [](Fractal* layer, const std::string& place) {
        EXPECT_EQ(160, layer->header->Width) << place;
        EXPECT_EQ(120, layer->header->Height) << place;
    });
    ASSERT_NE(nullptr, base->undoCursor);
    EXPECT_STREQ("Size changed", base->undoCursor->name);
    EXPECT_TRUE(mid->undoSteps.IsEmpty());

    // A new layer goes into the list that holds the current layer.
    HandleMenuCommand(CMD_NEW_PLASMA_LAYER);
    EXPECT_EQ(3, LayersOf(mid)->layers.Count());
    EXPECT_EQ(2, LayersOf(base)->layers.Count());

    g_UndoSteps = savedSteps;
    g_SizeApplyToAll = savedAll;
    g_TypedSize = savedTyped;
}

// Colour cycling moves the colours of every plain layer at every depth,
// whichever layer is current: it cycled the first level of the current
// layer's own layered fractal only, so Mid's layers or Base's other layer
// kept their colours.
TEST_F(NestedPlacement, ColourCyclingMovesEveryLayerAtEveryDepth)
{
    const ColourCycling savedCycling = g_ColourCycling;
    FractalFolder* folder = NewFolder("nested.par");
    Fractal* base = Build(folder);
    Fractal* a = LayerFractal(base, 0);
    Fractal* b = LayerFractal(LayerFractal(base, 1), 0);
    ASSERT_NE(nullptr, b);
    for (Fractal* current : {a, b}) {
        SCOPED_TRACE(current->name);
        SelectFractal(current, true);
        ASSERT_EQ(current, CurrentFractal());
        a->palette.offset = b->palette.offset = 0;
        g_ColourCycling = {1, 1, 50.0, GetTickCount() - 200};
        UpdateStatusOnTimer(TIMER_COLOUR_CYCLING);
        EXPECT_GE(a->palette.offset, 10.0);
        EXPECT_GE(b->palette.offset, 10.0);
        EXPECT_DOUBLE_EQ(a->palette.offset, b->palette.offset) << "the layers cycle together";
    }
    g_ColourCycling = savedCycling;
}
