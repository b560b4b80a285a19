// What opening and closing a fractal's task does to the rest of the
// program: an entry that turns out unreadable when its task opens removes
// the fractal from its folder, the undo menu follows the current
// fractal's task, closing an escape-time task gives its textures back,
// a task whose thread cannot start is refused, an opening past the memory
// budget or out of memory ends with one box and nothing open, a layered
// fractal's task takes every layer's along, and a new colour depth selects
// the current fractal again.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

#include "calc/Textures.h"
#include "document/FractalTask.h"
#include "calc/task/TaskHooks.h"
#include "calc/task/TaskLifecycle.h"
#include "document/EscapetimeParameters.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "files/ParameterLoad.h"
#include "foundation/List.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/FullAddressSpace.h"
#include "tests/support/ImageParameters.h"
#include "tests/support/MessageText.h"
#include "tests/support/OpenBudget.h"
#include "tests/support/ScriptedBoxes.h"

using formulatest::TempFolder;

namespace {

class TaskLifecycle : public FolderFixture {
protected:
    Fractal* FindIn(FractalFolder* folder, const char* name)
    {
        for (ListNode* n = folder->fractals.GetHead(); n; n = n->next)
            if (std::string(n->name) == name)
                return static_cast<Fractal*>(n);
        return nullptr;
    }

    TempFolder temp;
};

int LayersWithTask(const Fractal* layered)
{
    int count = 0;
    ForEachLayerFractal(layered, [&](Fractal* layer) { count += layer->task != nullptr; });
    return count;
}

// The folder keeps an entry unparsed until it is used; the one that turns
// out unreadable when its window opens goes from the folder (its next
// neighbour in the folder's sorted list becomes current) and says so in
// the messages. A layered fractal with a layer that cannot be read goes
// whole: once, it opened with that layer left in the folder as a fractal
// of no type; and so does one with a layer that has no fractal, which
// once opened without that layer, and one with a layer fractal that has
// no layer, which once opened with it read into the layer before it.
TEST_F(TaskLifecycle, AnUnreadableEntryIsRemovedWhenItsTaskOpens)
{
    FILE* file = fopen((temp / "broken.par").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("Good {\n type=plasma\n}\nBroken {\n type=nosuchtype\n}\n"
          "Layers {\n Type=Layered_Fractal Width=64 Height=48\nlayer:\nlayerfractal:\n::ZZZZ\n}\n"
          "Third {\n type=plasma\n}\n"
          "Ball {\n Type=Layered_Fractal Width=16 Height=12\nlayer:\n caption=\"Ball\"\n Type=Quaternion\n}\n"
          "Merged {\n Type=Layered_Fractal Width=16 Height=12\nlayer:\n caption=\"A\"\nlayerfractal:\n Type=Escapetime\n"
          " caption=\"B\"\nlayerfractal:\n Type=Quaternion\n}\n",
          file);
    fclose(file);
    LoadParameterFile(temp.Path().c_str(), "broken.par");
    FractalFolder* folder = LastLoadedFolder;
    ASSERT_NE(folder, nullptr);
    CurrentFolder = folder;
    const struct {
        const char* name;
        const char* neighbour;
    } removals[] = {{"Broken", "Good"}, {"Merged", "Third"}, {"Layers", "Third"}, {"Ball", "Good"}};
    for (const auto& removal : removals) {
        const char* name = removal.name;
        SCOPED_TRACE(name);
        Fractal* broken = FindIn(folder, name);
        ASSERT_NE(broken, nullptr);
        ASSERT_NE(broken->pendingEntryText, nullptr);
        folder->currentFractal = broken;

        EXPECT_EQ(PictureToTask(broken, 1, 0, 0, 0, 0, 0), 3);

        EXPECT_EQ(FindIn(folder, name), nullptr);
        ASSERT_NE(folder->currentFractal, nullptr);
        EXPECT_STREQ(folder->currentFractal->name, removal.neighbour);
        EXPECT_NE(AllMessageText().find("Fractal " + std::string(name) +
                                        " could not be read and has been removed from the folder; the file "),
                  std::string::npos);
    }
    EXPECT_EQ(FolderOrder(folder), "Good|Third");
    for (const char* message : {"The compressed layer 1 of entry Layers cannot be decoded",
                                "The layer 1 of entry Ball has no layerfractal: section",
                                "The layer fractal 2 of entry Merged has no layer: section"})
        EXPECT_NE(AllMessageText().find(message), std::string::npos) << message << "\n" << AllMessageText();
}

// An entry read when its task opens, before anyone selected it, keeps its
// text for Revert All as one read at selection does.
TEST_F(TaskLifecycle, AnEntryReadWhenItsTaskOpensKeepsItsTextForRevert)
{
    FILE* file = fopen((temp / "kept.par").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("Kept {\n type=plasma\n}\n", file);
    fclose(file);
    LoadParameterFile(temp.Path().c_str(), "kept.par");
    ASSERT_NE(LastLoadedFolder, nullptr);
    Fractal* kept = FindIn(LastLoadedFolder, "Kept");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->pendingEntryText, nullptr);
    std::string text = kept->pendingEntryText;

    EXPECT_EQ(PictureToTask(kept, 1, 0, 0, 0, 0, 0), 0);

    EXPECT_EQ(kept->pendingEntryText, nullptr);
    ASSERT_NE(kept->keptEntryText, nullptr);
    EXPECT_EQ(std::string(kept->keptEntryText), text);
    DeleteFractalTask(kept, 1, 0, 1);
}

// Closing a task drops the texture uses of its fractal's formulas, whatever
// the type, and deletes what nobody else uses; another fractal's texture
// stays. Before, only an escape-time task gave its textures back.
TEST_F(TaskLifecycle, ClosingATaskGivesItsTexturesBack)
{
    const struct {
        int type;
        const char* name;
    } kinds[] = {{FT_ESCAPETIME, "escape-time"}, {FT_QUATERNION, "quaternion"}, {FT_ATTRACTOR, "attractor"}};
    for (const auto& kind : kinds) {
        Fractal* fractal = Named("Textured", kind.type);
        Fractal* other = Named("Other", kind.type);
        fractal->header->Width = 8;
        fractal->header->Height = 4;
        ASSERT_EQ(PictureToTask(fractal, 1, 0, 0, 0, 0, 0), 0) << kind.name;
        // Uses in three slots, each keyed by a formula of the fractal.
        const int keys[3] = {};
        for (int slot = 1; slot <= 3; ++slot)
            AcquireTexture("", fractal, slot, &keys[slot - 1]);
        AcquireTexture("", other, 1, nullptr);
        int before = g_Textures.Count();
        ASSERT_EQ(TextureUsesOf(fractal), 3) << kind.name;

        DeleteFractalTask(fractal, 1, 0, 1);

        EXPECT_EQ(TextureUsesOf(fractal), 0) << kind.name;
        EXPECT_EQ(g_Textures.Count(), before - 3) << kind.name;
        EXPECT_EQ(TextureUsesOf(other), 1) << kind.name;
        ReleaseTextureUser(other, 1, nullptr);
        PurgeUnusedTextures();
        delete fractal;
        delete other;
    }
}

// Once the layers of a big layered fractal took the address space, a new
// calculation thread cannot be made. Its task is refused with the one
// memory box, as one whose buffers do not fit; before, the task stayed
// without a thread and every command to it waited for the deadlock box.
TEST_F(TaskLifecycle, ATaskWhoseThreadCannotStartIsRefusedWithOneBox)
{
    Fractal* fractal = Named("No room", FT_PLASMA);
    fractal->header->Width = 8;
    fractal->header->Height = 4;
    ScriptedBoxes boxes;
    int result = -1;
    {
        FullAddressSpace full;
        ASSERT_FALSE(FullAddressSpace::ThreadCanStart()) << "the address space was not filled";
        ASSERT_TRUE(FullAddressSpace::SmallAllocationsServed(FullAddressSpace::kHeapRoom / 2))
            << "the filling left the heap no room";
        result = PictureToTask(fractal, 1, 1, 0, 0, 0, 1);
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(fractal->task, nullptr);
    std::vector<ShownBox> shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Creating subtask");
    fractal->Recalculate();   // no task: nothing to wait for
    EXPECT_EQ(boxes.Count(), 1u);
    delete fractal;
}

// The tasks of the layers without a window of their own go before the
// layered fractal's own, all of them:
// once, only the first 64 went, and the others calculated on and reported
// to a fractal whose task was gone.
TEST_F(TaskLifecycle, ClosingALayeredTaskClosesEveryLayersTask)
{
    Fractal* layered = Named("Layers", FT_LAYERED);
    layered->header->Width = 8;
    layered->header->Height = 4;
    for (int i = 0; i < 65; ++i) {
        Fractal* layer = new Fractal(FT_PLASMA, 0);
        Layer* record = AddLayer(layered, layer, true, true);
        ASSERT_NE(record, nullptr);
        record->windowShown = 0;   // used by the layered fractal alone
    }
    ASSERT_EQ(PictureToTask(layered, 1, 0, 0, 0, 0, 0), 0);
    ForEachLayerFractal(layered, [](Fractal* layer) { EXPECT_EQ(PictureToTask(layer, 1, 0, 0, 0, 0, 0), 0); });

    auto counted = g_TaskHooks.countLayerReferences.Get();
    g_TaskHooks.countLayerReferences = [](Fractal*, int) { return 1; };   // no other fractal uses them
    DeleteFractalTask(layered, 1, 0, 1);
    g_TaskHooks.countLayerReferences = counted;

    int withTask = 0;
    ForEachLayerFractal(layered, [&](Fractal* layer) { withTask += layer->task != nullptr; });
    EXPECT_EQ(withTask, 0);
    delete layered;
}

namespace {

// Watches a layer's task go and notes whether the layered fractal's
// thread was still alive then (1) or had ended (0).
struct LayerWatch {
    Fractal* layer;
    HANDLE layeredThread;
    volatile LONG outlived = -1;
};

DWORD WINAPI WatchLayer(LPVOID p)
{
    LayerWatch* w = static_cast<LayerWatch*>(p);
    while (w->layer->task)
        Sleep(1);
    w->outlived = WaitForSingleObject(w->layeredThread, 0) == WAIT_TIMEOUT;
    return 0;
}

}  // namespace

// A layered fractal's thread merges its layers' rows and sends them
// commands. Once it did not take the stop of the closing ("Deadlock
// assumed"), its layers' tasks were freed while it ran on for seconds, and
// what it read or wrote then was freed; it is now ended first, and the
// closing shows that one box only.
TEST_F(TaskLifecycle, ALayeredThreadThatDoesNotStopEndsBeforeItsLayersGo)
{
    Fractal* layered = Named("Layers", FT_LAYERED);
    layered->header->Width = 8;
    layered->header->Height = 4;
    Layer* record = AddLayer(layered, new Fractal(FT_PLASMA, 0), true, true);
    ASSERT_NE(record, nullptr);
    record->windowShown = 0;
    ASSERT_EQ(PictureToTask(layered, 1, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(PictureToTask(record->fractal, 1, 0, 0, 0, 0, 0), 0);

    LayerWatch watch{record->fractal, nullptr};
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), layered->task->thread->handle, GetCurrentProcess(),
                                &watch.layeredThread, SYNCHRONIZE, FALSE, 0));
    HANDLE watcher = CreateThread(nullptr, 0, &WatchLayer, &watch, 0, nullptr);
    layered->task->thread->Suspend();   // a thread that answers no command
    auto counted = g_TaskHooks.countLayerReferences.Get();
    g_TaskHooks.countLayerReferences = [](Fractal*, int) { return 1; };
    {
        ScriptedBoxes boxes;
        DeleteFractalTask(layered, 1, 0, 1);
        EXPECT_EQ(boxes.Count(), 1u);
        if (boxes.Count() > 0) {
            EXPECT_EQ(boxes.Shown()[0].text.find("Deadlock assumed."), 0u);
        }
    }
    g_TaskHooks.countLayerReferences = counted;
    EXPECT_EQ(WaitForSingleObject(watcher, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(watch.outlived, 0) << "the layered fractal's thread outlived its layer's task";
    CloseHandle(watcher);
    CloseHandle(watch.layeredThread);
    delete layered;
}

// A new colour depth shows at once where the current fractal is listed;
// a fractal that is not current stays unselected.
TEST_F(TaskLifecycle, ANewColourDepthSelectsTheCurrentFractalAgain)
{
    FractalFolder* folder = NewFolder("Depth.par");
    Fractal* current = Named("Current");
    Fractal* other = Named("Other");
    folder->AddFractal(current, false);
    folder->AddFractal(other, false);
    CurrentFolder = folder;
    folder->currentFractal = current;
    for (Fractal* f : {current, other}) {
        hooks.comboSelection[1] = -2;
        f->SetColorDepth(24);
        EXPECT_EQ(f->header->DisplayDepth, 24);
        EXPECT_EQ(hooks.comboSelection[1] != -2, f == current) << f->name;
        EXPECT_EQ(folder->currentFractal, current);
    }
}

// A layered entry whose opening would pass the budget is refused before
// anything is made, with one box that says why; at the budget it opens.
// Before, the layers opened until the address space ran out.
TEST_F(TaskLifecycle, AnOpeningPastTheBudgetIsRefusedWithOneBox)
{
    FILE* file = fopen((temp / "layers.par").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("Layers {\n Type=Layered_Fractal Width=8 Height=6\n"
          "layer:\n caption=\"A\"\nlayerfractal:\n Type=Plasma Width=8 Height=6\n"
          "layer:\n caption=\"B\"\nlayerfractal:\n Type=Plasma Width=8 Height=6\n}\n",
          file);
    fclose(file);
    LoadParameterFile(temp.Path().c_str(), "layers.par");
    ASSERT_NE(LastLoadedFolder, nullptr);
    Fractal* layered = FindIn(LastLoadedFolder, "Layers");
    ASSERT_NE(layered, nullptr);
    ASSERT_TRUE(ParsePendingEntry(layered, false));
    const uint64_t cost = OpenBytes(layered);

    for (bool fits : {false, true}) {
        Budget budget(fits ? cost : cost - 1);
        ScriptedBoxes boxes;
        const int result = PictureToTask(layered, 0, 0, 0, 0, 0, 1);
        if (fits) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(boxes.Count(), 0u);
            EXPECT_NE(layered->task, nullptr);
            EXPECT_EQ(LayersWithTask(layered), 2);
            // Layers read from an entry show their own windows: they stay
            // open with the layered fractal's closing.
            DeleteFractalTask(layered, 1, 0, 0);
            ForEachLayerFractal(layered, [](Fractal* layer) { DeleteFractalTask(layer, 1, 0, 1); });
            continue;
        }
        EXPECT_EQ(result, 2);
        EXPECT_EQ(layered->task, nullptr);
        EXPECT_EQ(LayersWithTask(layered), 0);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Creating subtask");
        const std::string text = boxes.Shown()[0].text;
        EXPECT_NE(text.find("The fractal Layers with its 2 layers needs about"), std::string::npos) << text;
        EXPECT_NE(text.find("it is not opened."), std::string::npos) << text;
    }
}

// A layer whose buffers cannot be had (a size no 32-bit process holds)
// ends the whole opening with one box: the layers opened before it are
// closed again and none after it is tried. Before, each such layer showed
// its box and the layered fractal opened without them.
TEST_F(TaskLifecycle, ALayerOutOfMemoryEndsTheOpeningWithOneBox)
{
    Budget unlimited(~0ull);
    FractalFolder* folder = NewFolder("Big.par");
    Fractal* layered = Named("Base", FT_LAYERED);
    folder->AddFractal(layered, false);
    layered->header->Width = 8;
    layered->header->Height = 6;
    const char* names[] = {"Small", "Huge1", "Huge2", "Huge3"};
    for (const char* name : names) {
        Fractal* layer = Named(name);
        const bool huge = name[0] == 'H';
        layer->header->Width = huge ? 30000 : 8;
        layer->header->Height = huge ? 30000 : 6;
        ASSERT_NE(AddLayer(layered, layer, true, false), nullptr);
    }

    ScriptedBoxes boxes;
    EXPECT_EQ(PictureToTask(layered, 0, 0, 0, 0, 0, 1), 2);

    EXPECT_EQ(layered->task, nullptr);
    EXPECT_EQ(LayersWithTask(layered), 0);
    std::string shown;
    for (const ShownBox& box : boxes.Shown())
        shown += box.title + ": " + box.text.substr(0, 60) + "\n";
    ASSERT_EQ(boxes.Count(), 1u) << shown;
    EXPECT_EQ(boxes.Shown()[0].title, "Creating subtask");
    EXPECT_EQ(boxes.Shown()[0].text, NoMemoryText);
}

}  // namespace
