// The fractal tree's commands and the single commands 740-744 pressed
// through HandleButtonRequest: deletion with its question (No keeps the
// fractal), the new layered fractal with its first layer and where it
// goes, "Default values" with its undo step and the undo and redo
// commands over it, the hooks the program binds; then the Comments
// window's two buttons.
#include <string.h>

#include <algorithm>

#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/TreeButtons.h"

namespace {

// The replaced functions below are lambdas without captures, so they can reach a test only through
// globals like these two. The list holds plain pointers and frees nothing.
std::vector<Fractal*> g_Opened;
std::vector<std::string> g_Hooks;

// SetUp saves three program-wide values (the open function, the command hooks and the default
// folder) and TearDown puts them back, so a test may overwrite them freely.
class TreeButtons : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        savedOpen = g_OpenTask.Get();
        savedHooks = g_TreeCommandHooks;
        savedDefault = DefaultParameterFolder;
        // Without a default folder a new fractal goes to the current folder; a test that wants the
        // other case sets its own.
        DefaultParameterFolder = nullptr;
        g_Opened.clear();
        g_Hooks.clear();
        // Records the fractal and returns 0 without starting a task, so a test can look at what a
        // command made and delete it itself.
        g_OpenTask = [](Fractal* f, int, int, int, int, int, int) {
            g_Opened.push_back(f);
            return 0;
        };
    }
    void TearDown() override
    {
        g_OpenTask = savedOpen;
        g_TreeCommandHooks = savedHooks;
        DefaultParameterFolder = savedDefault;
        EditingFixture::TearDown();
    }
    // A fractal without task, current in the folder.
    Fractal* Plain()
    {
        Fractal* f = new Fractal(FT_ESCAPETIME, 0);
        folder->AddFractal(f, false);
        folder->currentFractal = f;
        return f;
    }
    // Compares addresses and never reads through f, so the test can still ask about a fractal that
    // has just been deleted.
    static bool InFolder(FractalFolder* folder, Fractal* f)
    {
        for (ListNode* n = folder->fractals.GetHead(); n != nullptr; n = n->next)
            if (n == f)
                return true;
        return false;
    }
    int (*savedOpen)(Fractal*, int, int, int, int, int, int) = nullptr;
    TreeCommandHooks savedHooks = {};
    FractalFolder* savedDefault = nullptr;
};

TEST_F(TreeButtons, TakeOnlyTheirIdsAndDoNothingWithoutAFractal)
{
    // These ids lie just outside the two ranges, 206 to 220 and 740 to 744. False means the id was
    // not taken.
    for (int id : {205, 221, 739, 745})
        EXPECT_FALSE(HandleButtonRequest(id)) << id;
    folder->currentFractal = nullptr;
    // True says that the id was taken, not that anything was done: with no current fractal the
    // press is used up and nothing is opened.
    for (int id : {206, 207, 210, 214, 220, 740, 743}) {
        EXPECT_TRUE(HandleButtonRequest(id)) << id;
        EXPECT_TRUE(g_Opened.empty()) << id;
    }
}

TEST_F(TreeButtons, DeleteAsksAndNoKeepsTheFractal)
{
    ScriptedBoxes boxes;
    Fractal* f = Plain();
    // Counted after Plain has added its fractal, so No must leave this number and Yes one less.
    const int count = folder->fractals.Count();
    boxes.Answer(IDNO);
    ASSERT_TRUE(HandleButtonRequest(207));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Delete operation", boxes.Shown()[0].title);
    EXPECT_TRUE(InFolder(folder, f));
    // After No the fractal is still there and current, so the second press asks about the same
    // one.
    boxes.Answer(IDYES);
    ASSERT_TRUE(HandleButtonRequest(207));
    EXPECT_EQ(count - 1, folder->fractals.Count());
    EXPECT_FALSE(InFolder(folder, f));
}

TEST_F(TreeButtons, NewLayeredFractalHasOneEscapeTimeLayerInItsWindow)
{
    FractalFolder* other = new FractalFolder("C:\\Test", "Default.par", FOLDER_PARAMETERS, false, false);
    struct {
        FractalFolder* defaultFolder;
        FractalFolder* expected;
    } const cases[] = {{nullptr, folder}, {other, other}};
    for (const auto& c : cases) {
        DefaultParameterFolder = c.defaultFolder;
        // The command makes the receiving folder current, so each round has to start from the same
        // folder again.
        CurrentFolder = folder;
        g_Opened.clear();
        ASSERT_TRUE(HandleButtonRequest(212));
        ASSERT_EQ(1u, g_Opened.size());
        Fractal* layered = g_Opened[0];
        EXPECT_EQ(FT_LAYERED, layered->header->Type);
        EXPECT_EQ(c.expected, layered->folder);
        EXPECT_EQ(c.expected, CurrentFolder);
        // Selecting a layered fractal makes its current layer current.
        ASSERT_NE(nullptr, CurrentFractal());
        // The current fractal is the layer here, not the layered fractal, so the comparison goes
        // through the base.
        EXPECT_EQ(layered, GetBaseFractal(CurrentFractal()));
        LayeredParameters* layers = LayersOf(layered);
        ASSERT_NE(nullptr, layers);
        ASSERT_EQ(1, layers->layers.Count());
        Fractal* first = static_cast<Layer*>(layers->layers.GetHead())->fractal;
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(FT_ESCAPETIME, first->header->Type);
        EXPECT_EQ(layered->header->Width, first->header->Width) << "fitted to the size";
        DeleteFractal(layered, false, false);
    }
    // The second round left the other folder current; it must not stay so when that folder is
    // deleted.
    CurrentFolder = folder;
    delete other;
}

TEST_F(TreeButtons, DefaultValuesRecalculateUnderTheirStepAndUndoRedoMoveOverIt)
{
    Fractal* f = Make(FT_ESCAPETIME);
    const int defaultIterations = TypeParameters<EscapetimeParameters>(f)->MaxIter;
    // Any value other than the default would do; the step added next records it as the state that
    // undo goes back to.
    TypeParameters<EscapetimeParameters>(f)->MaxIter = defaultIterations + 77;
    AddUndoStep(f, "More iterations");
    ASSERT_TRUE(HandleButtonRequest(743));
    EXPECT_EQ(defaultIterations, TypeParameters<EscapetimeParameters>(f)->MaxIter);
    EXPECT_EQ("Default values", LastUndo(f));
    std::vector<int> commands = TakeRecordedCommands(f);
    // Searches the whole list, so further commands sent by the same press do not matter.
    EXPECT_NE(commands.end(), std::find(commands.begin(), commands.end(), (int)FTC_RECALCULATE));

    // The cursor stands on "Default values"; undo moves it back to "More iterations" and redo
    // forward again.
    ASSERT_TRUE(HandleButtonRequest(210));
    ASSERT_NE(nullptr, f->undoCursor);
    EXPECT_STREQ("More iterations", f->undoCursor->name);
    ASSERT_TRUE(HandleButtonRequest(211));
    EXPECT_STREQ("Default values", f->undoCursor->name);
}

TEST_F(TreeButtons, FileCommandsGoToTheProgramsHooksWithTheBaseFractal)
{
    g_TreeCommandHooks.saveFractal = [](Fractal* f) { g_Hooks.push_back(std::string("save ") + f->name); };
    g_TreeCommandHooks.printFractal = [](Fractal* f) { g_Hooks.push_back(std::string("print ") + f->name); };
    g_TreeCommandHooks.duplicate = [](Fractal* f) { g_Hooks.push_back(std::string("duplicate ") + f->name); };
    g_TreeCommandHooks.saveFolder = [](FractalFolder* d) { g_Hooks.push_back(std::string("folder ") + d->name); };
    g_TreeCommandHooks.loadFile = [] {
        g_Hooks.push_back("load");
        return 1;
    };
    g_TreeCommandHooks.openPresetPalettes = [] { g_Hooks.push_back("presets"); };
    Fractal* f = Make(FT_ESCAPETIME);
    f->SetName("Tree");
    // The order of the ids gives the order of the expected log: 214 saves, 215 prints, 740
    // duplicates, 218 saves the folder, 213 loads and 744 opens the presets.
    for (int id : {214, 215, 740, 218, 213, 744})
        ASSERT_TRUE(HandleButtonRequest(id)) << id;
    const std::string folderName = std::string("folder ") + folder->name;
    EXPECT_EQ((std::vector<std::string>{"save Tree", "print Tree", "duplicate Tree", folderName, "load", "presets"}),
              g_Hooks);
}

TEST_F(TreeButtons, CommentButtonsPutTheDefaultTemplateAndStartTheCreditsAnew)
{
    Fractal* f = Make(FT_ESCAPETIME);
    // Six bytes are the five letters of "plain" and the closing null, which the copy brings along.
    f->commentTemplate->Reset(6);
    memcpy(f->commentTemplate->GetData(), "plain", 6);
    ASSERT_TRUE(HandleButtonRequest(735));
    // The expected text follows the same choice as the button: the default comment if there is
    // one, otherwise the built-in template.
    const char* expected =
        g_DefaultComment != nullptr ? static_cast<const char*>(g_DefaultComment->GetData()) : kBuiltinCommentTemplate;
    EXPECT_STREQ(expected, static_cast<const char*>(f->commentTemplate->GetData()));

    f->credits.Append(new CreditEntry("Someone", 2001, 2, 3, 4, 5));
    char saved[256];
    strcpy(saved, g_AuthorName);
    strcpy(g_AuthorName, "Resetter");
    ASSERT_TRUE(HandleButtonRequest(737));
    // Put back before the credits are checked, because a failed ASSERT_EQ leaves the test at once.
    strcpy(g_AuthorName, saved);
    ASSERT_EQ(1, f->credits.Count());
    const CreditEntry* credit = static_cast<const CreditEntry*>(f->credits.GetHead());
    EXPECT_STREQ("Resetter", credit->author);
    // Wants the full year: one counted from 1900, such as 124, would fail.
    EXPECT_GT(credit->year, 2000);
}

}  // namespace
