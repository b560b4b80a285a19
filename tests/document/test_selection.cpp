// Selection and deletion: successors of deleted fractals, the turn from a
// layered fractal to its layer, pick mode, the cheap reselection, parsing
// on first selection and delete questions.
#include <string.h>
#include "document/FractalTask.h"
#include "document/EscapetimeParameters.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "files/entry/EntryWriter.h"
#include "foundation/Messages.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/support/ScriptedBoxes.h"

namespace {

class Selecting : public FolderFixture {
protected:
    // apple, Julia (layered, layers L1 and L2), zeta in folder a.par.
    void SetUp() override
    {
        FolderFixture::SetUp();
        folder = NewFolder("a.par");
        folder->MakeCurrent(true);
        apple = Named("apple");
        zeta = Named("zeta");
        julia = Named("Julia", FT_LAYERED);
        folder->AddFractal(apple, false);
        folder->AddFractal(zeta, false);
        folder->AddFractal(julia, false);
        AddLayer(julia, Named("L1"), true, false);
        AddLayer(julia, Named("L2"), true, false);
        l1 = static_cast<Fractal*>(julia->next);
        l2 = static_cast<Fractal*>(l1->next);
    }
    LayeredParameters* Block() { return TypeParameters<LayeredParameters>(julia); }

    FractalFolder* folder;
    Fractal *apple, *julia, *l1, *l2, *zeta;
};

// The folder's next current fractal after a deletion.
TEST_F(Selecting, DeletionSuccessors)
{
    ASSERT_EQ("apple|Julia|L1|L2|zeta", FolderOrder(folder));
    SelectFractal(julia, true);
    EXPECT_EQ(l2, CurrentFractal());   // the current layer (the last one added)
    DeleteFractal(julia, false, true);   // the base of the current layer
    EXPECT_EQ(zeta, CurrentFractal());
    EXPECT_EQ("apple|zeta", FolderOrder(folder));
    DeleteFractal(zeta, false, true);
    EXPECT_EQ(apple, CurrentFractal());
    DeleteFractal(apple, false, true);
    EXPECT_EQ(nullptr, CurrentFractal());
    EXPECT_EQ("", FolderOrder(folder));
}

// A layered layer's own current layer is current when its outer layered
// fractal is selected: deleting the layered layer, or the outer fractal,
// takes that layer too, and the folder's next fractal becomes current.
// Once the deleted layer stayed current and was selected after it was
// freed (an animation's abort read its palette).
TEST_F(Selecting, DeletingANestedLayeredFractalLeavesNoneOfItsLayersCurrent)
{
    for (bool outer : {false, true}) {
        SCOPED_TRACE(outer ? "the outer layered fractal" : "the layered layer");
        Fractal* mid = Named("Mid", FT_LAYERED);
        ASSERT_NE(nullptr, AddLayer(julia, mid, true, false));
        Fractal* inner = Named("B");
        ASSERT_NE(nullptr, AddLayer(mid, inner, true, false));
        ASSERT_EQ("apple|Julia|L1|L2|Mid|B|zeta", FolderOrder(folder));
        SelectFractal(julia, true);
        ASSERT_EQ(inner, CurrentFractal());
        DeleteFractal(outer ? julia : mid, false, true);
        EXPECT_EQ(zeta, CurrentFractal());
        EXPECT_EQ(outer ? "apple|zeta" : "apple|Julia|L1|L2|zeta", FolderOrder(folder));
    }
}

// Deleting the current layer makes the next layer current, the last one
// the layer before it; the record goes with the fractal.
TEST_F(Selecting, DeletingALayerSelectsItsNeighbour)
{
    SelectFractal(l1, true);
    EXPECT_EQ(0, Block()->currentLayer);
    DeleteFractal(l1, false, true);
    EXPECT_EQ(l2, CurrentFractal());
    EXPECT_EQ(1, Block()->layers.Count());
    EXPECT_EQ(0, Block()->currentLayer);
    EXPECT_EQ(nullptr, julia->FindLayer(l1));
    DeleteFractal(l2, false, true);
    EXPECT_EQ(zeta, CurrentFractal());   // the list neighbour before it is Julia, after it zeta
    EXPECT_EQ(-1, Block()->currentLayer);
    EXPECT_EQ("apple|Julia|zeta", FolderOrder(folder));
}

// A layered fractal turns to its current layer (an index out of range
// becomes 0); one without layers stays itself; a layer sets the index.
TEST_F(Selecting, LayeredFractalTurnsToItsLayer)
{
    Block()->currentLayer = 5;
    SelectFractal(julia, true);
    EXPECT_EQ(l1, CurrentFractal());
    EXPECT_EQ(0, Block()->currentLayer);
    SelectFractal(l2, true);
    EXPECT_EQ(1, Block()->currentLayer);

    Fractal* empty = Named("Empty", FT_LAYERED);
    folder->AddFractal(empty, false);
    SelectFractal(empty, true);
    EXPECT_EQ(empty, CurrentFractal());
}

// Pick mode keeps the picked fractal current; selecting the current one
// again without force refreshes no tool window; the first selection
// records the starting point on the base.
TEST_F(Selecting, PickModeAndCheapReselection)
{
    SelectFractal(apple, true);
    ParameterPickActive = 1;
    ParameterPickFractal = apple;
    EXPECT_TRUE(SelectFractal(zeta, true));
    EXPECT_EQ(apple, CurrentFractal());
    ParameterPickFractal = zeta;
    EXPECT_TRUE(SelectFractal(zeta, true));
    EXPECT_EQ(zeta, CurrentFractal());
    ParameterPickActive = 0;

    hooks.toolWindows.clear();
    SelectFractal(zeta, false);
    EXPECT_TRUE(hooks.toolWindows.empty());
    SelectFractal(zeta, true);
    EXPECT_FALSE(hooks.toolWindows.empty());

    ASSERT_FALSE(zeta->undoSteps.IsEmpty());
    EXPECT_STREQ("###Starting point", zeta->undoSteps.GetHead()->name);
    EXPECT_TRUE(l1->undoSteps.IsEmpty());
    EXPECT_FALSE(julia->undoSteps.IsEmpty());
}

// A fractal read from a file is parsed on its first selection; one that
// does not parse is deleted and its neighbour selected.
TEST_F(Selecting, FirstSelectionParsesOrDeletes)
{
    Fractal* source = Named("Read");
    source->header->Width = 123;
    char* text = MakeParameterText(source, false, -1, true);
    delete source;
    Fractal* read = new Fractal();
    read->SetName("Read");
    read->pendingEntryText = text;
    folder->AddFractal(read, false);
    EXPECT_TRUE(SelectFractal(read, true));
    EXPECT_EQ(nullptr, read->pendingEntryText);
    EXPECT_EQ(text, read->keptEntryText);
    EXPECT_EQ(FT_PLASMA, read->header->Type);
    EXPECT_EQ(123, read->header->Width);

    Fractal* broken = new Fractal();
    broken->SetName("Reb");
    broken->pendingEntryText = _strdup("no entry here");
    folder->AddFractal(broken, false);
    int messages = g_Messages.Count();
    EXPECT_FALSE(SelectFractal(broken, true));
    EXPECT_FALSE(IsLiveFractal(broken));
    EXPECT_EQ(messages + 1, g_Messages.Count());
    EXPECT_EQ(zeta, CurrentFractal());   // the fractal after it
    EXPECT_EQ("apple|Julia|L1|L2|Read|zeta", FolderOrder(folder));
}

// The questions of a deletion; a declined one changes nothing.
TEST_F(Selecting, DeleteQuestions)
{
    ScriptedBoxes boxes(IDCANCEL);
    EXPECT_EQ(IDCANCEL, DeleteFractal(l1, true, true));
    EXPECT_EQ(IDCANCEL, DeleteFractal(zeta, true, true));
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("is a layer of another fractal"));
    EXPECT_NE(std::string::npos, boxes.Shown()[1].text.find("delete a fractal data structure"));
    EXPECT_EQ("apple|Julia|L1|L2|zeta", FolderOrder(folder));
    boxes.Answer(IDYES);
    DeleteFractal(zeta, true, true);
    EXPECT_EQ("apple|Julia|L1|L2", FolderOrder(folder));
}

// The tool windows show the current fractal whichever way it became
// current. A folder made current before its fractal was selected (the
// toolbar's folder box) left them on the other folder's fractal: the
// selection found the fractal current already. A folder made current
// alone (a new folder, a copy) left them on a fractal no longer current.
TEST_F(Selecting, ToolWindowsFollowTheCurrentFractalAcrossFolders)
{
    SelectFractal(apple, true);
    FractalFolder* other = NewFolder("b.par");
    Fractal* bee = Named("bee");
    other->AddFractal(bee, false);
    SelectFractal(bee, true);
    ASSERT_EQ(other, CurrentFolder);

    hooks.toolWindows.clear();
    SetCurrentFolder(folder);
    SelectFractal(apple, false);
    EXPECT_EQ(apple, CurrentFractal());
    EXPECT_FALSE(hooks.toolWindows.empty()) << "the windows stayed on bee";
    hooks.toolWindows.clear();
    SelectFractal(apple, false);
    EXPECT_TRUE(hooks.toolWindows.empty()) << "apple is shown already";

    // A new, empty folder leaves them on apple, which is still there.
    hooks.toolWindows.clear();
    SetCurrentFolder(NewFolder("c.par"));
    EXPECT_EQ(nullptr, CurrentFractal());
    EXPECT_TRUE(hooks.toolWindows.empty()) << "the windows left apple for an empty folder";
    SetCurrentFolder(other);
    EXPECT_EQ(bee, CurrentFractal());
    EXPECT_FALSE(hooks.toolWindows.empty()) << "the windows stayed on apple";
}

// A folder the user chooses alone (a click on it in the Fractal Tree)
// turns the windows to none at once, not first to the fractal it had; the
// fractal they showed, selected again, brings them back to it. They stayed
// on it, with no fractal current to take what was typed there.
TEST_F(Selecting, AFolderChosenAloneTurnsTheToolWindowsToNone)
{
    FractalFolder* other = NewFolder("b.par");
    Fractal* bee = Named("bee");
    other->AddFractal(bee, false);
    SelectFractal(bee, true);
    SelectFractal(apple, true);
    ASSERT_EQ(bee, other->currentFractal);

    const std::vector<int> toNone = {2000, 2030, 400, 730, 680, 1150, 198};
    for (FractalFolder* chosen : {other, folder}) {
        SCOPED_TRACE(chosen->name);
        SelectFractal(apple, false);
        hooks.toolWindows.clear();
        SelectFolderAlone(chosen);
        EXPECT_EQ(chosen, CurrentFolder);
        EXPECT_EQ(nullptr, CurrentFractal());
        EXPECT_EQ(toNone, hooks.toolWindows);
        EXPECT_EQ(-1, hooks.comboSelection[0]) << "the fractal box kept a fractal";
    }
    hooks.toolWindows.clear();
    SelectFractal(apple, false);
    EXPECT_EQ(apple, CurrentFractal());
    EXPECT_FALSE(hooks.toolWindows.empty()) << "the windows stayed on none";
}

}  // namespace
