// List, popup and settings requests: the colouring lists recolour unless the
// task computes that colouring while it calculates (new Thread( of the
// recording task answers the commands), a mapping chosen again does
// nothing, the attractor's search menu and its modes, and the settings
// fields (the animation width rounded up to 4, names cut at 63 characters,
// a folder renamed only when its name changed), and the tool windows'
// lists that act on the row picked.
#include <functional>
#include <string>

#include "animation/CurrentAnimation.h"
#include "document/FractalTask.h"
#include "compiler/FormulaSymbol.h"
#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/AttractorFormula.h"
#include "document/TypeParameters.h"
#include "document/FormulaInstance.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/Thread.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/RenderJobWindows.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/RequestRouting.h"

namespace {

class ListRequests : public EditingFixture {
protected:
    void TearDown() override
    {
        g_ListWindowHooks = ListWindowHooks{};
        EditingFixture::TearDown();
    }
};

// Recolour-or-recalculate: the outside colouring computed during the
// calculation needs a new calculation, otherwise a recolour does.
TEST_F(ListRequests, ColouringListsRecolourUnlessTheCalculationColours)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    EditBound(1073, Chosen(3, "0.5"));
    EXPECT_DOUBLE_EQ(0.5, e->outsideColouring.Density);
    EXPECT_EQ("Density (outside)", LastUndo(f));
    EXPECT_EQ(std::vector<int>{FTC_RECOLOUR}, TakeRecordedCommands(f));

    f->task->outsideColouringMark = 1;
    EditBound(1073, Chosen(4, "1"));
    EXPECT_DOUBLE_EQ(1, e->outsideColouring.Density);
    EXPECT_EQ(std::vector<int>{FTC_RECALCULATE}, TakeRecordedCommands(f));

    // Nothing chosen changes nothing.
    double density = e->insideColouring.Density;
    EditBound(1066, Chosen(-1, ""));
    EXPECT_DOUBLE_EQ(density, e->insideColouring.Density);
    EXPECT_TRUE(TakeRecordedCommands(f).empty());
}

TEST_F(ListRequests, MappingChosenAgainDoesNothingButLeavingNoneRecalculates)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    q->Transfer = 2;
    AddUndoStep(f, "set");
    TakeRecordedCommands(f);
    int steps = f->undoSteps.Count();
    EditBound(1288, Chosen(2, "Sqr"));
    EXPECT_EQ(steps, f->undoSteps.Count());
    EXPECT_TRUE(TakeRecordedCommands(f).empty());

    // None chosen again is no change either.
    q->Transfer = 0;
    AddUndoStep(f, "none");
    TakeRecordedCommands(f);
    steps = f->undoSteps.Count();
    EditBound(1288, Chosen(0, "None"));
    EXPECT_EQ(steps, f->undoSteps.Count());
    EXPECT_TRUE(TakeRecordedCommands(f).empty());

    EditBound(1288, Chosen(1, "Linear"));
    EXPECT_EQ(1, q->Transfer);
    EXPECT_EQ("Mapping", LastUndo(f));
    EXPECT_EQ(std::vector<int>{FTC_RECALCULATE}, TakeRecordedCommands(f));
}

// The search menu offers the variable counts only where the formulas have
// variable parameters; the chosen item sets the task's search mode.
TEST_F(ListRequests, AttractorSearchMenuSetsTheSearchMode)
{
    const int modes[][2] = {{101, 2},     {102, 0x502},  {103, 0xA02}, {104, 0xFF02}, {201, 0},
                            {202, 0x500}, {203, 0xA00},  {204, 0xFF00}, {105, -1},    {0, -1}};
    for (const auto& m : modes)
        EXPECT_EQ(m[1], AttractorSearchMode(m[0])) << m[0];

    Fractal* f = Make(FT_ATTRACTOR);
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    static std::vector<std::string> shown;
    static int answer;
    g_ListWindowHooks.trackMenu = [](const MenuItem* items, int count, int, int) {
        shown.clear();
        for (int i = 0; i < count; i++)
            shown.push_back(std::to_string(items[i].id) + (items[i].text ? std::string(" ") + items[i].text : ""));
        return answer;
    };
    answer = 104;
    ShowAttractorVariablesMenu(f, nullptr);
    EXPECT_EQ((std::vector<std::string>{"104 Current Formula", "0", "204 All Formulas"}), shown);
    EXPECT_EQ(0xFF02, f->task->commandArgument);
    EXPECT_EQ((std::vector<int>{FTC_STOP, FTC_SEARCH}), TakeRecordedCommands(f));

    // A variable parameter in the current formula brings the counts.
    AttractorTransformation* t =
        static_cast<AttractorTransformation*>(a->currentFormula->transformations.GetHead());
    FormulaSymbol* variable = new FormulaSymbol();
    variable->SetName("v");
    variable->randomizable = 1;
    t->parameters.Append(variable);
    answer = 0;
    ShowAttractorVariablesMenu(f, nullptr);
    EXPECT_EQ((std::vector<std::string>{"0 Current Formula", "102   5 Vars", "103   10 Vars", "101   All Vars",
                                        "104   Keep", "0", "0 All Formulas", "202   5 Vars", "203   10 Vars",
                                        "201   All Vars", "204   Keep"}),
              shown);
    EXPECT_TRUE(TakeRecordedCommands(f).empty()) << "a dismissed menu starts nothing";
}

TEST_F(ListRequests, AnimationSettingsAndNames)
{
    // The settings edit the animation the Animation window shows, whatever
    // folder is current.
    FractalFolder* animation = new FractalFolder("C:\\Test", "Anim", FOLDER_ANIMATION, false, false);
    CurrentAnimationFolder = animation;
    Fractal* key = new Fractal(FT_ESCAPETIME, 0);
    animation->AddFractal(key, false);
    animation->currentKey = key;

    // Frames are as wide as a multiple of 4.
    EditBound(520, Typed("321"));
    EXPECT_EQ(324, animation->Width);

    // Names go into 64-byte records: at most 63 characters are kept.
    const std::string longName(100, 'k');
    EditBound(506, TypedText(longName.c_str()));
    EditBound(524, TypedText(longName.c_str()));
    EXPECT_EQ(std::string(63, 'k'), key->name);
    EXPECT_EQ(std::string(63, 'k'), animation->AnimName);

    // The frame rate and the choices are taken with or without a current
    // fractal.
    EditBound(532, Typed("25"));
    EXPECT_EQ(25, animation->FPS);
    Make(FT_ESCAPETIME);
    EditBound(527, Chosen(1, "Spline"));
    EditBound(530, Chosen(1, "AVI file"));
    EditBound(525, Checked(true));
    EXPECT_EQ(1, animation->Interpolation);
    EXPECT_EQ(1, animation->Savemode);
    EXPECT_EQ(1, animation->Dimension);

    // Without an animation nothing is stored anywhere.
    CurrentAnimationFolder = nullptr;
    EditBound(520, Typed("640"));
    EXPECT_EQ(324, animation->Width);

    UnlinkFromFolder(key);
    delete key;
    CurrentAnimationFolder = nullptr;
    delete animation;
}

// The name the folder box reported renames the current folder: cut to 63
// characters, made unique among the folders, the same name kept as it is.
TEST_F(ListRequests, FolderRenamedOnlyWhenTheNameChanged)
{
    FractalFolder* a = new FractalFolder("C:\\Test", "Alpha", FOLDER_PARAMETERS, true, false);
    FractalFolder* b = new FractalFolder("C:\\Test", "Beta", FOLDER_PARAMETERS, true, false);
    CurrentFolder = b;
    const EntryValue same = TypedText("Beta"), taken = TypedText("Alpha");
    HandleEntryChanged(205, 1, 0, &same);
    EXPECT_STREQ("Beta", b->name);
    HandleEntryChanged(205, 1, 0, &taken);
    EXPECT_STRNE("Alpha", b->name) << "made unique among the folders";
    EXPECT_EQ(0, strncmp("Alpha", b->name, 5));
    EXPECT_STREQ("Alpha", a->name);
    const std::string longName(80, 'x');
    RenameCurrentFolder(longName.c_str());
    EXPECT_EQ(longName.substr(0, 63), b->name);
    CurrentFolder = folder;
    DeleteFolder(a, false, false);
    DeleteFolder(b, false, false);
}

// Each tool window's list acts on the row its binding is given: the layer
// becomes current, the job is selected, the editors show the formula, the
// page the transformation, the palette goes to the fractal. A list without
// its binding fails here.
TEST_F(ListRequests, ToolListsActOnTheRowPicked)
{
    int appliedPalette = -1;
    static int* applied = &appliedPalette;
    g_ListWindowHooks.applyPresetPalette = [](int index) { *applied = index; };
    const struct {
        int list;
        // Makes two rows to pick from; answers what the second one is.
        std::function<const void*()> arrange;
        // What the list's window shows as picked.
        std::function<const void*()> picked;
    } cases[] = {
        {1152,
         [&] {
             Fractal* layered = Make(FT_LAYERED);
             for (const char* name : {"A", "B"}) {
                 Fractal layer(FT_ESCAPETIME, 0);
                 layer.SetName(name);
                 AddLayer(layered, &layer, false, false);
             }
             return static_cast<Layer*>(LayersOf(layered)->layers.GetAt(1))->fractal;
         },
         [] { return CurrentFractal(); }},
        {2701,
         [] {
             for (int i = 0; i < 2; i++)
                 g_RenderJobs.Append(new RenderJob());
             return g_RenderJobs.GetAt(1);
         },
         [] { return SelectedRenderJob(); }},
        {927,
         [] {
             g_IfsFormulas.InsertSorted(new IfsFormula("Fern"), false);
             g_IfsFormulas.InsertSorted(new IfsFormula("Tree"), false);
             return g_IfsFormulas.GetAt(1);
         },
         [] { return g_CurrentIfsFormula; }},
        {1707,
         [] {
             for (const char* name : {"Koch", "Snow"}) {
                 LSystemFormula* formula = new LSystemFormula(name);
                 formula->SetAxiom("F");
                 g_LSystemFormulas.InsertSorted(formula, false);
             }
             return g_LSystemFormulas.GetAt(1);
         },
         [] { return g_CurrentLSystemFormula; }},
        {1259,
         [&] {
             Fractal* f = Make(FT_QUATERNION);
             QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
             while (q->transformations.Count() < 2)
                 q->transformations.Append(new FormulaInstance(f, "Turn", "Test.ufm"));
             return q->transformations.GetAt(1);
         },
         [] { return SelectedQuaternionTransformation(CurrentFractal()); }},
        {1911, [] { return static_cast<const void*>(applied); },
         [] { return *applied == 1 ? static_cast<const void*>(applied) : nullptr; }},
    };
    for (const auto& c : cases) {
        const void* second = c.arrange();
        ASSERT_NE(nullptr, second) << c.list;
        EditBound(c.list, Chosen(1, ""));
        EXPECT_EQ(second, c.picked()) << c.list;
    }
    g_RenderJobs.DeleteAllNodes();
    g_IfsFormulas.DeleteAllNodes();
    g_LSystemFormulas.DeleteAllNodes();
    g_CurrentIfsFormula = nullptr;
    g_CurrentLSystemFormula = nullptr;
}

}  // namespace
