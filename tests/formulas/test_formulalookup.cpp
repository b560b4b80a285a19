// Formula lookup: by file and name, by name only through the "orgform"
// folders and the known-formula table, the built-in defaults with their
// messages, and that every default compiles.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "foundation/Messages.h"
#include "compiler/FormulaCompiler.h"
#include "document/Fractal.h"
#include "formulas/FormulaLoader.h"
#include "formulas/FormulaLookup.h"
#include "formulas/FormulaNode.h"
#include "tests/formulas/FormulaTestSupport.h"

using namespace formulatest;

namespace {

// Scans two small root folders and looks formulas up in them, checking the source, the names and
// the messages that come back. The fixture's Lookup passes each request to LookupFormula with a
// fresh FormulaHolder and keeps the results in members. The table of known formulas belongs to the
// application object, which is new for each fixture test, so within one test a later lookup can
// depend on an earlier one. The message list is global and has to be emptied before messages are
// counted again. The last test needs no files and compiles the built-in defaults.
std::vector<std::string> MessageTexts()
{
    std::vector<std::string> texts;
    LockMessageList();
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        texts.push_back(static_cast<MessageNode*>(n)->text);
    UnlockMessageList();
    return texts;
}

// An empty list gives -1 instead of reading through a null pointer.
int FirstMessageType()
{
    ListNode* n = g_Messages.GetHead();
    return n ? static_cast<MessageNode*>(n)->type : -1;
}

class FormulaLookupTest : public testing::Test {
protected:
    // "Twin" stands in both "orgform" folders, for the warning about several files. "Hidden" lies
    // outside them. There are two files dup.sfm, and only the later one holds "Wanted". The order
    // of the two scans matters, because lookA must come first in the tree.
    void SetUp() override
    {
        previousApp = g_App;
        g_App = &app;
        std::string a = folder.MakeFolder("lookA");
        folder.MakeFolder("lookA\\orgform");
        folder.MakeFolder("lookA\\other");
        std::string b = folder.MakeFolder("lookB");
        folder.MakeFolder("lookB\\orgform");
        folder.MakeFolder("lookB\\sub");
        WriteBytes(folder / "lookA\\orgform\\basic.sfm",
                   Crlf("Mandel(XAXIS) {\n this.title = \"Mandel Title\";\n}\nTwin {\n}\nPlain {\n}\n"));
        WriteBytes(folder / "lookA\\orgform\\dup.sfm", Crlf("Other {\n}\n"));
        WriteBytes(folder / "lookA\\other\\hidden.sfm", Crlf("Hidden {\n}\n"));
        WriteBytes(folder / "lookB\\orgform\\more.sfm", Crlf("Twin {\n}\n"));
        WriteBytes(folder / "lookB\\sub\\dup.sfm", Crlf("Wanted {\n this.title = \"Found Twice\";\n}\n"));
        ScanFormulaFolder(a.c_str(), a.c_str());
        ScanFormulaFolder(b.c_str(), b.c_str());
        // Drops what the scans may have reported, so that a test sees the messages of its lookups
        // alone.
        DeleteAllMessages();
    }
    void TearDown() override
    {
        ClearFormulaTrees();
        DeleteAllMessages();
        // The application object is a member of the fixture and dies with it, so the global
        // pointer must not keep pointing to it.
        g_App = previousApp;
    }

    // Looks a formula up as a plane iteration formula (or the given sub
    // kind and kind) and keeps what it gave.
    void Lookup(const char* file, const char* formula, int subKind = SK_PLANE, int kind = FK_ITERATION,
                Fractal* fractal = nullptr)
    {
        FormulaHolder holder(kind);
        // The 7 and the "junk" below are values no lookup should leave, so the tests can tell that
        // both results were really set.
        holder.word = 7;
        // The buffer goes both ways: it holds the file asked for and receives the name of the file
        // where the formula was found.
        snprintf(fileName, sizeof fileName, "%s", file);
        strcpy(foundName, "junk");
        LookupFormula(fractal, subKind, fileName, sizeof fileName, formula, foundName, &holder);
        // A std::string must not be built from null. The marker also keeps a missing source apart
        // from an empty one, which some tests expect.
        source = holder.GetSource() ? holder.GetSource() : "<null>";
        word = holder.word;
    }

    // Made anew for each test, so the table of known formulas starts empty and the first formula
    // found gets index 0.
    PApplication app{GetModuleHandleA(nullptr)};
    PApplication* previousApp = nullptr;
    TempFolder folder;
    char fileName[100];
    char foundName[64];
    std::string source;
    int word = -1;
};

TEST_F(FormulaLookupTest, FindsAFormulaByFileAndName)
{
    Lookup("basic.sfm", "Mandel(XAXIS)");
    // Comparing the position with 0 checks how the source begins. The file was written with CRLF
    // line ends, while the source has plain line feeds.
    EXPECT_EQ(0u, source.find("Mandel(XAXIS) {\n this.title"));
    EXPECT_STREQ("Mandel Title", foundName);
    EXPECT_STREQ("basic.sfm", fileName);
    EXPECT_EQ(0, word);
    EXPECT_TRUE(MessageTexts().empty());

    // With or without the extension, in any case; no title: the name.
    Lookup("BASIC", "plain");
    // The source ends with the closing brace of the entry; the line end after it is not part of
    // it.
    EXPECT_EQ("Plain {\n}", source);
    // Without a title the name comes back as the caller spelled it, not as "Plain" in the file.
    EXPECT_STREQ("plain", foundName);

    // A file name that stands twice in the tree is tried in tree order.
    Lookup("dup", "Wanted");
    // The first dup.sfm holds only "Other", so the lookup must go on to the second file of that
    // name.
    EXPECT_EQ(0u, source.find("Wanted {"));
    EXPECT_STREQ("Found Twice", foundName);
}

TEST_F(FormulaLookupTest, FindsFilesByNameDepthFirstAcrossTheTree)
{
    // The third argument picks the match, counted from 0, and the counter adds up the matches
    // passed on the way. It has to start at 0 for each call.
    int counter = 0;
    FormulaNode* first = FindFormulaInFile(&g_IterationFormulas, "DUP.SFM", 0, &counter);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("orgform", first->parent->name);
    counter = 0;
    FormulaNode* second = FindFormulaInFile(&g_IterationFormulas, "dup", 1, &counter);
    ASSERT_NE(nullptr, second);
    EXPECT_STREQ("sub", second->parent->name);
    counter = 0;
    EXPECT_EQ(nullptr, FindFormulaInFile(&g_IterationFormulas, "dup", 2, &counter));
    // Both files named dup were passed, so the counter shows how many there are.
    EXPECT_EQ(2, counter);
    counter = 0;
    EXPECT_EQ(nullptr, FindFormulaInFile(&g_IterationFormulas, "", 5, &counter));
    // An empty name matches each file. The fixture has five .sfm files with indexes 0 to 4, so
    // index 5 finds nothing and the counter ends at 5.
    EXPECT_EQ(5, counter);
}

TEST_F(FormulaLookupTest, WithoutAFileNameSearchesTheOrgformFoldersOnce)
{
    // The name is given without "(XAXIS)" and still finds the entry whose head has it.
    Lookup("", "Mandel");
    EXPECT_STREQ("basic.sfm", fileName);
    EXPECT_STREQ("Mandel Title", foundName);
    EXPECT_EQ(0u, source.find("Mandel(XAXIS) {"));
    int known = app.FindKnownFormula("Mandel");
    ASSERT_EQ(0, known);
    EXPECT_STREQ("basic.sfm", app.KnownFormulaFile(known));
    EXPECT_EQ(1, app.KnownFormulaCount(known));

    // The second lookup goes through the table.
    Lookup("", "Mandel");
    EXPECT_EQ(0u, source.find("Mandel(XAXIS) {"));
    // Still index 0: the second lookup used the entry and did not add another.
    EXPECT_EQ(0, app.FindKnownFormula("Mandel"));
    // The table distinguishes letter case, unlike the search for an entry within a file.
    EXPECT_EQ(-1, app.FindKnownFormula("mandel"));
    EXPECT_TRUE(MessageTexts().empty());

    // The table is believed: a remembered file without the entry gives the
    // default, although a search would have found the formula.
    app.AddKnownFormula("Plain", "dup.sfm", 1);
    Lookup("", "Plain");
    EXPECT_EQ(0u, source.find("qz_001\n{"));
    EXPECT_STREQ("Not Found: Plain", foundName);
}

TEST_F(FormulaLookupTest, WarnsWhenAFormulaIsInSeveralOrgformFiles)
{
    Fractal layered;
    layered.SetName("Layered");
    Fractal layer;
    layer.SetName("Layer 2");
    layer.baseFractal = &layered;
    Fractal plain;
    plain.SetName("Single");
    // A layer is named together with the fractal it belongs to, which is found through
    // baseFractal. A fractal without a base is named alone, and without a fractal the text stays
    // general.
    struct Case {
        Fractal* fractal;
        const char* second;
    } cases[] = {
        {nullptr, "Fractal might not be correct."},
        {&plain, "Fractal \"Single\" might not be correct."},
        {&layer, "Layer \"Layer 2\" in fractal \"Layered\" might not be correct."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        DeleteAllMessages();
        // The first round searches the folders. The later rounds find "Twin" in the table, and the
        // warning must come again because the table keeps the number of files.
        Lookup("", "Twin", SK_PLANE, FK_ITERATION, c.fractal);
        EXPECT_EQ("Twin {\n}", source);
        std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ("Warning: Formula Twin has been found in more than one file. Using first file.", texts[0]);
        EXPECT_EQ(c.second, texts[1]);
        EXPECT_EQ(MSG_WARNING, FirstMessageType());
    }
    EXPECT_EQ(2, app.KnownFormulaCount(app.FindKnownFormula("Twin")));
}

TEST_F(FormulaLookupTest, MissingFormulasGetTheDefaultAndAnError)
{
    // Outside the "orgform" folders a formula is not found without a file.
    Lookup("", "Hidden");
    EXPECT_EQ(0u, source.find("qz_001\n{"));
    // With no file name the formula's name is missing here, though the message below has it. When
    // a file is known, the name follows, as in "Not Found: NoSuch".
    EXPECT_STREQ("Not Found: ", foundName);
    EXPECT_STREQ("", fileName);
    // A failed search is not remembered, so a later lookup searches again.
    EXPECT_EQ(-1, app.FindKnownFormula("Hidden"));
    std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("Error: Unable to find formula Hidden (in )", texts[0]);
    EXPECT_EQ("Fractal cannot be calculated. Using default formula instead", texts[1]);
    EXPECT_EQ(MSG_ERROR, FirstMessageType());

    // A quaternion formula its file does not hold.
    DeleteAllMessages();
    Fractal q;
    q.SetName("Quat");
    // The part in parentheses is left out of both the shown name and the message. The sub kind
    // selects the quaternion default.
    Lookup("basic.sfm", "NoSuch(QUATERNION)", SK_QUATERNION, FK_ITERATION, &q);
    EXPECT_EQ(0u, source.find("qz_004(QUATERNION)\n{parameter real Bailout;"));
    EXPECT_STREQ("Not Found: NoSuch", foundName);
    texts = MessageTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("Error: Unable to find formula NoSuch (in basic.sfm)", texts[0]);
    EXPECT_EQ("Fractal \"Quat\" cannot be calculated. Using default formula instead", texts[1]);

    // No formula name: the default without a message; a pair without a
    // default: an empty source.
    DeleteAllMessages();
    Lookup("", "", SK_ATTRACTOR, FK_COLORING);
    EXPECT_EQ(0u, source.find("Attractor_Default(ATTRACTOR)"));
    EXPECT_STREQ("Not Found: ", foundName);
    EXPECT_TRUE(MessageTexts().empty());
    Lookup("", "", SK_ATTRACTOR, FK_TRANSFORMATION);
    EXPECT_EQ("", source);
    // The file does hold "Mandel", but the sub kind SK_NONE gives an empty source all the same.
    Lookup("basic.sfm", "Mandel", SK_NONE, FK_ITERATION);
    EXPECT_EQ("", source);
    EXPECT_EQ(0, word);
}

TEST(DefaultFormulas, EveryDefaultCompiles)
{
    // Six pairs for plane and quaternion formulas and two for attractors. An attractor
    // transformation has no default and is checked at the end.
    struct Case {
        int kind;
        int subKind;
        const char* name;
    } cases[] = {
        {FK_ITERATION, SK_PLANE, "qz_001"},
        {FK_COLORING, SK_PLANE, "qz_002"},
        {FK_TRANSFORMATION, SK_PLANE, "qz_003"},
        {FK_ITERATION, SK_QUATERNION, "qz_004"},
        {FK_COLORING, SK_QUATERNION, "qz_005"},
        {FK_TRANSFORMATION, SK_QUATERNION, "qz_006"},
        {FK_ITERATION, SK_ATTRACTOR, "unitcube"},
        {FK_COLORING, SK_ATTRACTOR, "Attractor_Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* text = DefaultFormulaText(c.subKind, c.kind);
        ASSERT_NE(nullptr, text);
        // The default must begin with the expected name, which is also the name handed to the
        // compiler.
        EXPECT_EQ(0, strncmp(text, c.name, strlen(c.name)));
        FormulaHolder holder(c.kind);
        DeleteAllMessages();
        EXPECT_TRUE(holder.compiler->compile(text, 0, -128, nullptr, nullptr, nullptr, c.name, c.subKind, nullptr,
                                             false, false));
        // Warnings are let through; a message of type error fails the test even if compile
        // returned true.
        for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
            EXPECT_NE(MSG_ERROR, static_cast<MessageNode*>(n)->type) << static_cast<MessageNode*>(n)->text;
        // Each round frees its compile results before its holder is destroyed.
        holder.compiler->freeResults();
    }
    DeleteAllMessages();
    // Pairs without a default give null, and for these the lookup tests above expect an empty
    // source.
    EXPECT_EQ(nullptr, DefaultFormulaText(SK_ATTRACTOR, FK_TRANSFORMATION));
    EXPECT_EQ(nullptr, DefaultFormulaText(SK_NONE, FK_ITERATION));
}

}  // namespace
