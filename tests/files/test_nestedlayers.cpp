// A layered fractal that is a layer of another keeps its own layers through
// every producer of entry text: the folder save read back as a load reads
// it, the entry text the clipboard carries, and undo snapshots. Once, the
// inner fractal's layers were written plainly and read back as the outer
// fractal's own, one level flatter on every save.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/FractalKinds.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "files/ParameterLoad.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryWriter.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/files/EntryTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/MessageText.h"

using formulatest::TempFolder;

namespace {

// The tree of layers as names and types, "Base:15[A:5,Mid:15[B:5]]"; a
// layer fractal whose links do not lead back to its record and layered
// fractal is marked "!".
std::string Tree(const Fractal* f)
{
    std::string text = std::string(f->name) + ":" + std::to_string(f->header->Type);
    const LayeredParameters* block = LayersOf(const_cast<Fractal*>(f));
    if (!block)
        return text;
    text += "[";
    for (ListNode* n = block->layers.GetHead(); n; n = n->next) {
        const Layer* layer = static_cast<const Layer*>(n);
        text += n == block->layers.GetHead() ? "" : ",";
        if (!layer->fractal) {
            text += "?";
            continue;
        }
        if (layer->fractal->baseFractal != f || layer->fractal->layer != layer)
            text += "!";
        text += Tree(layer->fractal);
    }
    return text + "]";
}

class NestedLayers : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        folder = NewFolder("nested.par");
        folder->MakeCurrent(true);
    }

    // Base[A, Mid[B]] at depth 2; Base[A, Mid[B, Inner[C]]] at depth 3,
    // made as the program makes layers.
    Fractal* Build(int depth)
    {
        Fractal* base = Named("Base", FT_LAYERED);
        folder->AddFractal(base, false);
        EXPECT_NE(nullptr, AddLayer(base, Named("A"), true, false));
        Fractal* mid = Named("Mid", FT_LAYERED);
        EXPECT_NE(nullptr, AddLayer(base, mid, true, false));
        EXPECT_NE(nullptr, AddLayer(mid, Named("B", FT_IFS), true, false));
        if (depth >= 3) {
            Fractal* inner = Named("Inner", FT_LAYERED);
            EXPECT_NE(nullptr, AddLayer(mid, inner, true, false));
            EXPECT_NE(nullptr, AddLayer(inner, Named("C", FT_ESCAPETIME), true, false));
        }
        return base;
    }

    // The entry text read into a new fractal of another folder; a load
    // names the fractal after its entry, whose text starts at the brace.
    // Every layer fractal follows its layered fractal in the folder, as
    // adding the layers one by one places them.
    Fractal* ReadBack(const std::string& text, const std::string& name = "Base")
    {
        FractalFolder* other = NewFolder("back.par");
        Fractal* f = new Fractal();
        f->SetName(name.c_str());
        other->AddFractal(f, false);
        std::string buffer = text;
        EXPECT_EQ(f, ReadParameterEntry(f, &buffer[0], nullptr, false, -1, 0)) << text;
        EXPECT_EQ(FolderOrder(folder), FolderOrder(other));
        return f;
    }

    FractalFolder* folder;
};

TEST_F(NestedLayers, TheTreeSurvivesEveryEntryText)
{
    const char* trees[] = {"Base:15[A:6,Mid:15[B:10]]", "Base:15[A:6,Mid:15[B:10,Inner:15[C:14]]]"};
    const char* orders[] = {"Base|A|Mid|B", "Base|A|Mid|B|Inner|C"};
    for (int depth : {2, 3}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const std::string tree = trees[depth - 2];
        Fractal* base = Build(depth);
        ASSERT_EQ(tree, Tree(base));
        ASSERT_EQ(orders[depth - 2], FolderOrder(folder));

        // The folder save, the file read as a load reads it.
        TempFolder temp;
        std::string path = temp / "nested.par";
        ASSERT_TRUE(SaveFolderAsParameterFile(folder, path.c_str()));
        ParameterFileEntries file;
        ASSERT_TRUE(ReadParameterFile(path.c_str(), nullptr, &file));
        ASSERT_EQ(1u, file.entries.size()) << "the layers stand inside their layered fractal";
        EXPECT_EQ(tree, Tree(ReadBack(file.entries[0].text, file.entries[0].name)));

        // The clipboard's text, and again from what was read: a nested
        // fractal read back writes the same tree.
        char* text = MakeParameterText(base, true, -1, true);
        ASSERT_NE(nullptr, text);
        Fractal* pasted = ReadBack(text);
        free(text);
        EXPECT_EQ(tree, Tree(pasted));
        text = MakeParameterText(pasted, true, -1, true);
        EXPECT_EQ(tree, Tree(ReadBack(text)));
        free(text);

        // Undo back to the nested state.
        ASSERT_EQ(1, AddUndoStep(base, "Nested"));
        ASSERT_NE(nullptr, AddLayer(base, Named("D"), true, false));
        ASSERT_EQ(1, AddUndoStep(base, "Added"));
        RestoreUndoSnapshot(base, 0);
        EXPECT_EQ(tree, Tree(base));
        EXPECT_EQ(orders[depth - 2], FolderOrder(folder));

        while (ListNode* head = FolderList.GetHead())
            DeleteFolder(static_cast<FractalFolder*>(head), false, false);
        folder = NewFolder("nested.par");
        folder->MakeCurrent(true);
    }
}

// The Fractal Tree lists each layer under its own layered fractal, at
// every depth, whether the layers were added or read; a layer read from an
// entry keeps its window hidden, at every depth, until the user asks.
TEST_F(NestedLayers, EachLayerStandsUnderItsLayeredFractalInTheTree)
{
    hooks.tree = true;
    Fractal* base = Build(3);
    char* text = MakeParameterText(base, true, -1, true);
    ASSERT_NE(nullptr, text);
    const std::string entry = text;
    free(text);
    auto parents = [&] {
        std::map<std::string, std::string> parent;   // the last insertion of each item
        for (const std::string& insert : hooks.treeInserts)
            parent[insert.substr(0, insert.find('<'))] = insert.substr(insert.find('<') + 1);
        hooks.treeInserts.clear();
        return parent;
    };
    const std::map<std::string, std::string> expected = {{"A", "Base"},   {"Mid", "Base"},  {"B", "Mid"},
                                                         {"Inner", "Mid"}, {"C", "Inner"}};
    std::map<std::string, std::string> added = parents();
    for (const auto& item : expected)
        EXPECT_EQ(item.second, added[item.first]) << item.first << " added";
    Fractal* read = ReadBack(entry);
    std::map<std::string, std::string> readParents = parents();
    for (const auto& item : expected)
        EXPECT_EQ(item.second, readParents[item.first]) << item.first << " read";
    std::function<void(Fractal*)> hidden = [&](Fractal* layered) {
        ForEachLayerRecord(layered, [&](Layer* layer) {
            EXPECT_EQ(0, layer->windowShown) << layer->name;
            hidden(layer->fractal);
        });
    };
    hidden(read);
}

// A layered fractal's entry holds each layer's text as the layer alone
// writes it: the defaults its values are compared with are those of its
// own type, however many layers of other types were written before it.
TEST_F(NestedLayers, EachLayerIsWrittenAsItIsAlone)
{
    Fractal* base = Named("Base", FT_LAYERED);
    folder->AddFractal(base, false);
    const int types[] = {FT_ESCAPETIME, FT_QUATERNION, FT_ESCAPETIME, FT_ATTRACTOR, FT_IFS, FT_QUATERNION};
    std::vector<Fractal*> layers;
    for (int type : types) {
        Fractal* layer = Named(("L" + std::to_string(layers.size())).c_str(), type);
        layer->palette.offset = 0.25 * layers.size();
        ASSERT_NE(nullptr, AddLayer(base, layer, true, false));
        layers.push_back(layer);
    }
    char* text = MakeParameterText(base, false, -1, true);
    ASSERT_NE(nullptr, text);
    const std::string entry = text;
    free(text);
    for (Fractal* layer : layers) {
        char* alone = MakeParameterText(layer, false, -1, false);
        ASSERT_NE(nullptr, alone);
        EXPECT_NE(std::string::npos, entry.find(alone)) << layer->name << " alone:\n" << alone << "\nin:\n" << entry;
        free(alone);
    }
}

// The reader's limits count the layers of nested layered fractals: an
// entry is refused when its layers at every depth together pass the most
// an entry may hold, as AddLayer refuses such a layer.
TEST_F(NestedLayers, TheLayerLimitCountsEveryDepth)
{
    Fractal* base = Build(3);
    char* text = MakeParameterText(base, false, -1, true);
    ASSERT_NE(nullptr, text);
    std::string entry = text;
    free(text);
    EXPECT_EQ(6, FractalsOfEntry(&std::string(entry)[0]));

    // Bare layers beside the nested ones: one past the limit only with the
    // nested ones counted (the outer entry itself holds fewer than it).
    auto withBare = [&entry](int count) {
        std::string bare;
        for (int i = 0; i < count; ++i)
            bare += "layer:\nlayerfractal:\n Type=Plasma\n";
        return entry.substr(0, entry.rfind('}')) + bare + "}";
    };
    EXPECT_EQ(1 + MAX_LAYERS, FractalsOfEntry(&withBare(MAX_LAYERS - 5)[0]));
    std::string many = withBare(MAX_LAYERS - 4);
    EXPECT_EQ(1 + MAX_LAYERS + 1, FractalsOfEntry(&std::string(many)[0]));
    Fractal* f = new Fractal();
    EXPECT_EQ(nullptr, ReadParameterEntry(f, &many[0], nullptr, false, -1, 0));
    delete f;
}

// Layered fractals nested to the limit read; one level past it the entry
// is refused whole with a warning, before any layer fractal is made or put
// in the folder. Once, the deepest was made, refused on its own and left
// in the folder as a fractal of no type.
TEST_F(NestedLayers, NestingPastTheLimitRefusesTheEntryWhole)
{
    for (int depth : {MAX_ENTRY_NESTING - 1, (int)MAX_ENTRY_NESTING}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        std::string entry = "Deep  {\r\n" + entrytest::NestedLayeredBody(depth) + "}\r\n";
        FractalFolder* other = NewFolder("deep.par");
        Fractal* f = Named("Deep", FT_IFS);
        other->AddFractal(f, false);
        DeleteAllMessages();
        Fractal* read = ReadParameterEntry(f, &entry[0], nullptr, false, -1, 0);
        std::string tree = Tree(f);
        if (depth < MAX_ENTRY_NESTING) {
            EXPECT_EQ(f, read);
            EXPECT_EQ(std::string::npos, tree.find(":-1")) << tree;
            EXPECT_EQ(depth, LayerNestingBelow(f));
            EXPECT_EQ(depth + 1, other->fractals.Count()) << FolderOrder(other);
        } else {
            EXPECT_EQ(nullptr, read);
            EXPECT_EQ("Deep:10", tree);
            EXPECT_EQ("Deep", FolderOrder(other));
            EXPECT_NE(std::string::npos,
                      AllMessageText().find("Entry Deep nests layered fractals more than 8 deep  (Fractal not loaded)"))
                << AllMessageText();
        }
    }
}

}  // namespace
