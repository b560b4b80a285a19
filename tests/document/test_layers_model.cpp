// Layers of layered fractals: where AddLayer puts the record and the
// fractal, copies and take-overs, the clone of a never-parsed layer,
// reinsertion, the layer refused past the entry reader's limits or the
// memory budget, name sync, opening the layers' windows and the layered
// fractals told about a changed layer.
#include <string.h>
#include <vector>
#include "document/FractalTask.h"
#include "document/EscapetimeParameters.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "files/entry/EntryWriter.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/document/FolderTestSupport.h"

namespace {

class Layers : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        folder = NewFolder("a.par");
        folder->MakeCurrent(true);
        layered = Named("Base", FT_LAYERED);
        folder->AddFractal(layered, false);
        folder->AddFractal(Named("zeta"), false);
    }
    LayeredParameters* Block(Fractal* f) { return TypeParameters<LayeredParameters>(f); }
    std::string RecordNames(Fractal* f)
    {
        std::string names;
        for (ListNode* n = Block(f)->layers.GetHead(); n; n = n->next)
            names += (names.empty() ? "" : "|") + std::string(n->name);
        return names;
    }

    FractalFolder* folder;
    Fractal* layered;
};

// The new layer goes behind the current one (record and fractal) and
// becomes current; without a current layer it goes to the head, right
// behind the layered fractal.
TEST_F(Layers, PlacementFollowsTheCurrentLayer)
{
    struct Case {
        const char* name;
        int currentBefore;   // -2: keep what the previous step left
        const char* records;
        const char* order;
        int currentAfter;
    } cases[] = {
        {"A", -2, "A", "Base|A|zeta", 0},
        {"B", -2, "A|B", "Base|A|B|zeta", 1},
        {"C", -2, "A|B|C", "Base|A|B|C|zeta", 2},
        {"D", 1, "A|B|D|C", "Base|A|B|D|C|zeta", 2},
        {"E", -1, "E|A|B|D|C", "Base|E|A|B|D|C|zeta", 0},
    };
    for (const Case& c : cases) {
        if (c.currentBefore != -2)
            Block(layered)->currentLayer = c.currentBefore;
        Fractal* fractal = Named(c.name);
        Layer* record = AddLayer(layered, fractal, true, false);
        ASSERT_NE(nullptr, record) << c.name;
        EXPECT_EQ(c.records, RecordNames(layered)) << c.name;
        EXPECT_EQ(c.order, FolderOrder(folder)) << c.name;
        EXPECT_EQ(c.currentAfter, Block(layered)->currentLayer) << c.name;
        EXPECT_EQ(0, record->windowShown);
        EXPECT_EQ(layered, fractal->baseFractal);
        EXPECT_EQ(record, fractal->layer);
        EXPECT_EQ(NODE_KIND_LAYER, fractal->kind);
        EXPECT_EQ(fractal, CurrentFractal());   // taken over: selected
    }
}

// Without take-over a copy is the layer (fitted to the layered size) and
// the source stays a plain fractal of the folder; a never-parsed source
// is parsed before it is copied.
TEST_F(Layers, CloneOfANeverParsedFractal)
{
    layered->header->Width = 200;
    layered->header->Height = 100;
    Fractal* model = Named("Source");
    model->header->Width = 77;
    char* text = MakeParameterText(model, false, -1, true);
    delete model;
    Fractal* source = new Fractal();
    source->SetName("Source");
    source->pendingEntryText = text;
    folder->AddFractal(source, false);

    Layer* record = AddLayer(layered, source, false, false);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(nullptr, source->pendingEntryText);
    EXPECT_NE(source, record->fractal);
    EXPECT_EQ(FT_PLASMA, record->fractal->header->Type);
    EXPECT_EQ(77, record->fractal->header->Width);
    EXPECT_EQ(0, source->kind);
    EXPECT_EQ(nullptr, source->baseFractal);

    Layer* fitted = AddLayer(layered, source, false, true);
    EXPECT_EQ(200, fitted->fractal->header->Width);
    EXPECT_EQ(100, fitted->fractal->header->Height);
    EXPECT_EQ(77, source->header->Width);
    EXPECT_EQ("Base|Source|Source|Source|zeta", FolderOrder(folder));
    EXPECT_EQ(record->fractal, layered->next);
    EXPECT_EQ(fitted->fractal, layered->next->next);
    EXPECT_EQ(source, layered->next->next->next);
}

// The entry reader refuses an entry of more than MAX_LAYERS layers (its
// layers' own layers counted) or layer fractals nested MAX_ENTRY_NESTING
// deep; AddLayer refuses the layer that would make such an entry of the
// outermost layered fractal, says so in a box and changes nothing: the
// fractal taken over stays out of the folder, the caller's to free. Bare
// records stand in for the layers already there, as cheap as a "layer:"
// header is to the reader.
TEST_F(Layers, AddRefusesALayerPastTheReadersLimits)
{
    auto withRecords = [](Fractal* f, int count) {
        for (int i = 0; i < count; i++)
            TypeParameters<LayeredParameters>(f)->layers.Append(new Layer());
        return f;
    };
    auto nested = [&](int depth) {   // layered fractals nested depth deep in layered
        Fractal* inner = layered;
        for (int i = 0; i < depth; i++) {
            Fractal* next = Named("Inner", FT_LAYERED);
            EXPECT_NE(nullptr, AddLayer(inner, next, true, false));
            inner = next;
        }
        return inner;
    };
    const std::string layers = "With the layer New the layered fractal Base holds more than 1000 layers: the layer is "
                               "not added.";
    const std::string deep = "With the layer New the layered fractal Base nests layered fractals more than 8 deep: "
                             "the layer is not added.";
    struct Case {
        const char* what;
        int inBase;         // bare records of the layered fractal
        int depth;          // the layer goes into a layered fractal this deep in it
        int inTarget;       // bare records of that one
        int inNew;          // bare records of the new layer (layered when above 0)
        const std::string* refusal;
    } cases[] = {
        {"to the limit", 999, 0, 0, 0, nullptr},
        {"past the limit", 1000, 0, 0, 0, &layers},
        {"its own layers count", 999, 0, 0, 1, &layers},
        {"layers below count for the outermost", 500, 1, 499, 0, &layers},
        {"deepest the reader takes", 0, 6, 0, 0, nullptr},
        {"one deeper", 0, 7, 0, 0, &deep},
        {"its own depth counts", 0, 6, 0, 1, &deep},
    };
    for (const Case& c : cases) {
        Block(layered)->RemoveAllLayers();
        withRecords(layered, c.inBase);
        Fractal* target = withRecords(nested(c.depth), c.inTarget);
        Fractal* added = c.inNew > 0 ? withRecords(Named("New", FT_LAYERED), c.inNew) : Named("New");
        const int before = Block(target)->layers.Count();
        const std::string order = FolderOrder(folder);
        ScriptedBoxes boxes;
        Layer* record = AddLayer(target, added, true, false);
        if (c.refusal == nullptr) {
            EXPECT_NE(nullptr, record) << c.what;
            EXPECT_EQ(0u, boxes.Count()) << c.what;
            continue;
        }
        EXPECT_EQ(nullptr, record) << c.what;
        EXPECT_EQ(before, Block(target)->layers.Count()) << c.what;
        EXPECT_EQ(order, FolderOrder(folder)) << c.what;
        EXPECT_EQ(nullptr, added->baseFractal) << c.what;
        EXPECT_EQ(nullptr, added->folder) << c.what;
        ASSERT_EQ(1u, boxes.Count()) << c.what;
        EXPECT_EQ(*c.refusal, boxes.Shown()[0].text) << c.what;
        delete added;
    }
}

// AddLayer also refuses the layer whose opening, with the layered fractal
// and its other layers, would pass the budget of one opening; at the
// budget the layer is added. The layer counts at the size it gets.
TEST_F(Layers, AddRefusesALayerPastTheMemoryBudget)
{
    layered->header->Width = 40;
    layered->header->Height = 30;
    ASSERT_NE(nullptr, AddLayer(layered, Named("First"), true, true));
    Fractal* probe = Named("Probe");
    const uint64_t withNew = OpenBytes(layered) + TaskBytes(probe, 40, 30);
    delete probe;
    uint64_t (*previous)() = g_OpenBudget.Get();
    for (bool fits : {false, true}) {
        static uint64_t budget;
        budget = fits ? withNew : withNew - 1;
        g_OpenBudget = [] { return budget; };
        Fractal* added = Named("New");
        added->header->Width = 4000;   // fitted to 40 x 30 before it counts
        added->header->Height = 3000;
        ScriptedBoxes boxes;
        Layer* record = AddLayer(layered, added, true, true);
        g_OpenBudget = previous;
        if (fits) {
            EXPECT_NE(nullptr, record);
            EXPECT_EQ(0u, boxes.Count());
            continue;
        }
        EXPECT_EQ(nullptr, record);
        EXPECT_EQ("First", RecordNames(layered));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Adding layer", boxes.Shown()[0].title);
        EXPECT_EQ(0u, boxes.Shown()[0].text.find("With the layer New the layered fractal Base needs about "))
            << boxes.Shown()[0].text;
        EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("the layer is not added."));
        delete added;
    }
}

// A record taken from another layered fractal joins this one with its
// fractal, which follows the new base in the folder.
TEST_F(Layers, ReinsertMovesARecordBetweenLayeredFractals)
{
    Fractal* other = Named("Other", FT_LAYERED);
    folder->AddFractal(other, false);
    AddLayer(other, Named("Moving"), true, false);
    AddLayer(layered, Named("Staying"), true, false);
    EXPECT_EQ("Base|Staying|Other|Moving|zeta", FolderOrder(folder));

    Layer* record = static_cast<Layer*>(Block(other)->layers.GetHead());
    Block(other)->layers.Remove(record);
    Block(other)->currentLayer = -1;
    ReinsertLayer(layered, record);
    EXPECT_EQ("Staying|Moving", RecordNames(layered));
    EXPECT_EQ("Base|Staying|Moving|Other|zeta", FolderOrder(folder));
    EXPECT_EQ(layered, record->fractal->baseFractal);
    EXPECT_EQ(record->fractal, CurrentFractal());
    EXPECT_EQ(record, layered->FindLayer(record->fractal));
    EXPECT_EQ(nullptr, other->FindLayer(record->fractal));
}

// A layer's name is its fractal's, whatever renamed the fractal; a record
// without a fractal keeps the name it was given. FindLayer finds nothing
// on other types.
TEST_F(Layers, NamesFollowTheFractalAndFindLayer)
{
    Fractal* fractal = Named("Clouds");
    Layer* record = AddLayer(layered, fractal, true, false);
    fractal->SetName("Sky");
    EXPECT_STREQ("Sky", record->Name());
    Layer alone;
    alone.SetName("Caption read");
    EXPECT_STREQ("Caption read", alone.Name());

    Fractal plain(FT_PLASMA, 0);
    plain.SetName("plain");
    EXPECT_EQ(nullptr, plain.FindLayer(fractal));
    EXPECT_EQ(record, layered->FindLayer(fractal));
    EXPECT_EQ(nullptr, layered->FindLayer(&plain));
}

// A windowless task whose value buffer shows whether a recalculation
// cleared it.
struct ValueTask {
    explicit ValueTask(Fractal* f) : fractal(f), values(f->GetBufferWidth() * f->header->Height, 1.0f)
    {
        task.values = values.data();
        task.fractal = f;
        f->task = &task;
    }
    ~ValueTask() { fractal->task = nullptr; }
    bool Cleared() const { return values[0] == 0.0f; }

    Fractal* fractal;
    std::vector<float> values;
    FractalTask task;
};

// Action 1 recalculates exactly the layered fractals that hold the fractal.
TEST_F(Layers, UpdateLayeredParentsRecalculatesOnlyHolders)
{
    Fractal* shared = Named("Shared");
    AddLayer(layered, shared, true, false);
    Fractal* other = Named("Other", FT_LAYERED);
    folder->AddFractal(other, false);
    AddLayer(other, Named("Own"), true, false);
    for (Fractal* f : {layered, other}) {
        f->header->Width = 4;
        f->header->Height = 3;
    }
    ValueTask holder(layered), bystander(other);
    UpdateLayeredParents(shared, 0);
    EXPECT_FALSE(holder.Cleared());
    UpdateLayeredParents(shared, 1);
    EXPECT_TRUE(holder.Cleared());
    EXPECT_FALSE(bystander.Cleared());
}

// Every layer's calculation is opened with its window hidden (the
// layered fractal's window flag passed on); only records that show their
// window get it shown.
TEST_F(Layers, OpenLayerWindowsShowsMarkedWindows)
{
    Fractal* a = Named("A");
    Fractal* b = Named("B");
    AddLayer(layered, a, true, false);
    AddLayer(layered, b, true, false);
    b->layer->windowShown = 1;
    FractalTask taskA, taskB;
    taskA.window = reinterpret_cast<PFrameWindow*>(&taskA);
    taskB.window = reinterpret_cast<PFrameWindow*>(&taskB);
    a->task = &taskA;
    b->task = &taskB;

    static std::vector<std::string> opened;
    static std::vector<PFrameWindow*> shown;
    opened.clear();
    shown.clear();
    auto openTask = g_OpenTask;
    g_OpenTask = [](Fractal* f, int, int, int show, int, int withWindow, int) {
        opened.push_back(std::string(f->name) + (show ? "+" : "-") + (withWindow ? "w" : ""));
        return 1;
    };
    g_Listings.showWindow = [](PFrameWindow* w, bool) { shown.push_back(w); };
    OpenLayerWindows(layered, true);
    OpenLayerWindows(a, true);   // not layered: nothing
    g_OpenTask = openTask;
    a->task = b->task = nullptr;
    EXPECT_EQ((std::vector<std::string>{"A-w", "B-w"}), opened);
    EXPECT_EQ(std::vector<PFrameWindow*>{taskB.window}, shown);
}

}  // namespace
