// Formula files: entry names, titles and flags, loading the hand-written
// fixture files into entry nodes with their offsets, unloading, finding an
// entry's text, and the order and paths of tree nodes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "formulas/FormulaNode.h"
#include "tests/formulas/FormulaTestSupport.h"

using namespace formulatest;

namespace {

// One call of FindEntryName and what it must give: the offset of the name, or -1 when there is
// none, the name itself, and the offset of the opening brace, or -1 when the text has no brace.
struct NameCase {
    const char* text;
    int topLevel;
    int offset;        // expected result
    const char* name;  // expected name ("" when none)
    int brace;         // expected brace offset
};

TEST(FindEntryName, FindsTheNameBeforeTheBraceOrItsGroup)
{
    // The brace is reported even when no name stands before it: "(XAXIS) {" gives offset -1 but
    // brace 8. In "  Mandel  ( XAXIS )  {" the group and the spaces are passed over, so the name
    // starts at 2 and the brace is at 21. A ")" without its "(" belongs to the name, as in "end)".
    const NameCase cases[] = {
        {"Mandel(XAXIS) {", 0, 0, "Mandel", 14},
        {"  Mandel  ( XAXIS )  {", 0, 2, "Mandel", 21},
        {"q (QUATERNION){", 0, 0, "q", 14},
        {"x(XYAXIS_NOPARM){", 0, 0, "x", 16},
        {"two(foo bar) {", 0, 0, "two", 13},
        {"end)\n{", 0, 0, "end)", 5},
        {"(XAXIS) {", 0, -1, "", 8},
        {"{ body }", 0, -1, "", 0},
        {"no brace at all", 0, -1, "", -1},
        {"}\nnext {", 0, 2, "next", 7},
        {"a;b{", 0, 0, "a;b", 3},
        {"\xe4pfel {", 0, 0, "\xe4pfel", 6},
        // UltraFractal files: the first brace at depth 0 outside quotes and
        // ";" comments.
        {"; x {\nname {", 1, 6, "name", 11},
        {"; x {\nname {", 0, 2, "x", 4},
        {"t \"q{\" uf {", 1, 7, "uf", 10},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The name and the brace start with values that no case expects, so an output the function
        // failed to set shows up as a mismatch.
        char name[64] = "junk";
        int brace = -2;
        EXPECT_EQ(c.offset, FindEntryName(c.text, name, &brace, c.topLevel));
        // Without a name only the two offsets are checked; what the buffer then holds is left
        // open.
        if (c.offset >= 0) {
            EXPECT_STREQ(c.name, name);
        }
        EXPECT_EQ(c.brace, brace);
    }
}

TEST(FindEntryName, CutsLongNamesTo63Characters)
{
    // 80 characters go into a buffer of 64, which leaves room for 63 and the terminating zero. The
    // cut does not move the offset, which still points to the start of the full name.
    std::string longName(80, 'n');
    std::string text = longName + " {";
    char name[64];
    int brace;
    ASSERT_EQ(0, FindEntryName(text.c_str(), name, &brace, 0));
    EXPECT_EQ(std::string(63, 'n'), name);
}

TEST(ReadEntryTitle, TakesTheFirstCompleteAssignment)
{
    // An assignment counts when the quoted text is closed; the semicolon may be missing. A
    // comparison with "==" is passed over and the search goes on behind it, and the case of
    // "title" matters.
    struct Case {
        const char* text;
        const char* title;  // null: no title
    } cases[] = {
        {"this.title = \"Hello\";", "Hello"},
        {"this.title=\"X\"", "X"},
        {"this.title\t=\t\"Tabs\";", "Tabs"},
        {"this.title = \"open", nullptr},
        {"this.Title = \"X\";", nullptr},
        {"if (this.title == x) this.title = \"Second\";", "Second"},
        {"this.title = Name;", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char title[64] = "junk";
        int offset = ReadEntryTitle(c.text, title, sizeof title);
        if (c.title) {
            EXPECT_STREQ(c.title, title);
            // The returned offset points at the first character inside the quotes, so a caller can
            // replace the title in place.
            EXPECT_EQ(0, strncmp(c.text + offset, c.title, strlen(c.title)));
        } else {
            // A failed search also empties the buffer, so the "junk" put there before must be
            // gone.
            EXPECT_EQ(-1, offset);
            EXPECT_STREQ("", title);
        }
    }
    std::string longTitle = "this.title = \"" + std::string(100, 't') + "\";";
    char title[64];
    // The part before the title, from "this" through the opening quote, is 14 characters long. The
    // cut to 63 characters affects only the copy in the buffer.
    EXPECT_EQ(14, ReadEntryTitle(longTitle.c_str(), title, sizeof title));
    EXPECT_EQ(std::string(63, 't'), title);
}

TEST(FindClosingBrace, SkipsCommentsAndQuotedText)
{
    // The braces in the line comment, the block comment and the quotes do not count, while the
    // inner pair does, so the match is the very last character.
    const char* text = "{ // }\n /* } */ \"}\" { } }";
    EXPECT_EQ((int)strlen(text) - 1, FindClosingBrace(text, 0));
    EXPECT_EQ(-1, FindClosingBrace("{ { }", 0));
    // An unclosed comment swallows the rest of the text and the brace in it, so there is no match.
    EXPECT_EQ(-1, FindClosingBrace("{ /* }", 0));
}

// One expected entry node. The display text is the title, or the entry's name when it has none;
// start and end are offsets into the file text, with end on the closing brace itself.
struct EntryRow {
    const char* display;
    const char* name;
    int flag;
    int start;
    int end;
};

// Loads a fixture and compares its entries, in child order, with rows.
void ExpectEntries(FormulaNode* file, int nodeKind, const std::vector<EntryRow>& rows)
{
    // The count is checked first because the rows are used to index the children. A failed
    // assertion leaves only this helper, not the test that called it.
    ASSERT_EQ((int)rows.size(), file->children.Count());
    for (size_t i = 0; i < rows.size(); i++) {
        const EntryRow& r = rows[i];
        SCOPED_TRACE(r.name);
        FormulaNode* e = Child(file, (int)i);
        EXPECT_STREQ(r.display, e->name);
        EXPECT_STREQ(r.name, e->nameText);
        EXPECT_EQ(nodeKind, e->kind);
        EXPECT_EQ(r.flag, e->int1);
        EXPECT_EQ(r.start, e->startOffset);
        EXPECT_EQ(r.end, e->endOffset);
        EXPECT_EQ(file, e->parent);
        // The entry text is the file text from the name to the brace.
        ASSERT_NE(nullptr, e->entryText);
        // Holds for files in the program's own format. A converted foreign entry has a text that
        // differs from its span in the file.
        EXPECT_EQ(std::string(file->fileText + r.start, (size_t)(r.end - r.start + 1)), e->entryText);
    }
}

TEST(LoadEntries, ReadsTheEntriesOfAFileWithCrLfLineEnds)
{
    // The fixture is opened where it lies, without a copy, as loading does not write to it.
    LooseFile file(FK_ITERATION, FixturePath("mixed.sfm"));
    file->LoadEntries(nullptr);
    ASSERT_EQ(1, file->loaded);
    // Read in text mode: no CR is left and offsets count LF-ended lines.
    ASSERT_NE(nullptr, file->fileText);
    EXPECT_EQ(nullptr, strchr(file->fileText, '\r'));
    // All offsets below count characters in this text of 706 with bare LF ends, not bytes on disk,
    // where each line end takes two.
    EXPECT_EQ(706u, strlen(file->fileText));

    // The first COMMENT entry is the file's comment; the second is dropped.
    ASSERT_NE(nullptr, file->entryText);
    EXPECT_EQ(0, strncmp(file->entryText, "Comment {\n  Formulas for the loader tests.", 42));
    EXPECT_EQ(73, file->startOffset);
    EXPECT_EQ(163, file->endOffset);

    // Exactly 63 characters, the longest name a node's buffer of 64 takes. Only the name is cut;
    // the entry's span from 634 to 704 still covers the full name in the file.
    std::string longName = "ThisEntryNameIsMuchLongerThanSixtyThreeCharactersAndHasToBeCutD";
    // The rows follow the display names without regard to case, not the positions in the file:
    // lorenz comes first although it starts at 442, behind Mandel at 166.
    ExpectEntries(file.get(), FNK_FORMULA,
                  {
                      {"lorenz", "lorenz", ENTRY_ATTRACTOR, 442, 499},
                      {"Mandelbrot Set", "Mandel", ENTRY_PLANE, 166, 311},
                      {"Odd", "Odd", ENTRY_PLANE, 552, 631},
                      {"Quaternion Julia", "QJulia", ENTRY_QUATERNION, 356, 439},
                      {longName.c_str(), longName.c_str(), ENTRY_PLANE, 634, 704},
                  });
}

TEST(LoadEntries, ReadsAFileWithLfLineEndsAndTheKindOfItsTree)
{
    LooseFile file(FK_COLORING, FixturePath("lfonly.scl"));
    file->LoadEntries(nullptr);
    ASSERT_EQ(1, file->loaded);
    EXPECT_EQ(164u, strlen(file->fileText));
    // A file without a comment has no text on its file node, and the start offset is -1, so 0
    // remains a valid position for a comment at the very top.
    EXPECT_EQ(nullptr, file->entryText);
    EXPECT_EQ(-1, file->startOffset);
    // Banded is listed first by name although Smooth stands at the start of the file.
    ExpectEntries(file.get(), FNK_COLORING,
                  {
                      {"Banded", "Banded", ENTRY_PLANE, 118, 162},
                      {"Smooth Colors", "Smooth", ENTRY_PLANE, 0, 116},
                  });
}

// A Fractint file is read through the converters without any import having
// run first: its entries are listed with their converted texts.
TEST(LoadEntries, ConvertsTheEntriesOfAForeignFile)
{
    LooseFile file(FK_ITERATION, FixturePath("fractint.frm"));
    file->LoadEntries(nullptr);
    ASSERT_EQ(1, file->loaded);
    FormulaNode* mandel = nullptr;
    for (int i = 0; i < file->children.Count(); i++)
        if (strcmp(Child(file.get(), i)->nameText, "Mandel") == 0)
            mandel = Child(file.get(), i);
    ASSERT_NE(nullptr, mandel) << "the foreign entries were left out";
    ASSERT_NE(nullptr, mandel->entryText);
    // The offsets still refer to the raw text of the file, so this cuts out the entry as it was
    // before conversion, to be compared with the text the node holds.
    std::string raw(file->fileText + mandel->startOffset, (size_t)(mandel->endOffset - mandel->startOffset + 1));
    EXPECT_NE(raw, mandel->entryText) << "the entry kept its Fractint text";
}

TEST(LoadEntries, TakesAnEntryTitledCommentAsTheFileComment)
{
    TempFolder folder;
    std::string path = folder / "titled.sfm";
    // The entry is named "notes", so only its title can mark it as the file's comment. It then
    // moves to the file node and leaves "real" as the single child.
    ASSERT_TRUE(WriteBytes(path, Crlf("notes {\n this.title = \"Comment\";\n}\nreal {\n}\n")));
    LooseFile file(FK_ITERATION, path);
    file->LoadEntries(nullptr);
    ASSERT_NE(nullptr, file->entryText);
    EXPECT_STREQ("notes {\n this.title = \"Comment\";\n}", file->entryText);
    ASSERT_EQ(1, file->children.Count());
    EXPECT_STREQ("real", Child(file.get(), 0)->name);
}

TEST(LoadEntries, LeavesEmptyAndMissingFilesUnloaded)
{
    TempFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "empty.sfm", ""));
    LooseFile empty(FK_ITERATION, folder / "empty.sfm");
    empty->LoadEntries(nullptr);
    // An empty file is treated like a missing one: loaded stays 0, and looking for an entry in it
    // gives null.
    EXPECT_EQ(0, empty->loaded);
    EXPECT_EQ(nullptr, empty->FindEntryText("x", nullptr));

    LooseFile missing(FK_ITERATION, folder / "missing.sfm");
    missing->LoadEntries(nullptr);
    EXPECT_EQ(0, missing->loaded);
    EXPECT_EQ(0, missing->children.Count());
}

TEST(UnloadEntries, DropsTheEntriesAndTheTextsWithoutWriting)
{
    TempFolder folder;
    std::string path = folder.CopyFixture("mixed.sfm");
    std::string before = ReadBytes(path);
    LooseFile file(FK_ITERATION, path);
    file->LoadEntries(nullptr);
    ASSERT_EQ(5, file->children.Count());
    // Gives 1 when entries were dropped and 0 when the file was not loaded, so the second call
    // below does nothing.
    EXPECT_EQ(1, file->UnloadEntries(nullptr, 0));
    EXPECT_EQ(0, file->loaded);
    EXPECT_EQ(0, file->children.Count());
    EXPECT_EQ(nullptr, file->fileText);
    EXPECT_EQ(nullptr, file->entryText);
    EXPECT_EQ(0, file->UnloadEntries(nullptr, 0));
    EXPECT_EQ(before, ReadBytes(path));
    // Loading again gives the same entries.
    file->LoadEntries(nullptr);
    EXPECT_EQ(5, file->children.Count());
}

TEST(FindEntryText, GivesTheSameTextForLoadedAndUnloadedFiles)
{
    LooseFile file(FK_ITERATION, FixturePath("mixed.sfm"));
    char title[64];
    // At this point the file is not loaded, so the text has to be read from disk. The name is
    // matched without case, here in capitals and later in small letters.
    char* unloaded = file->FindEntryText("MANDEL", title);
    ASSERT_NE(nullptr, unloaded);
    EXPECT_STREQ("Mandelbrot Set", title);
    EXPECT_EQ(0, strncmp(unloaded, "Mandel (XAXIS) {\n", 17));
    EXPECT_EQ('}', unloaded[strlen(unloaded) - 1]);

    file->LoadEntries(nullptr);
    char* loaded = file->FindEntryText("mandel", title);
    ASSERT_NE(nullptr, loaded);
    // Both ways must give the same characters, which includes bare LF ends for the text read from
    // disk.
    EXPECT_STREQ(unloaded, loaded);
    EXPECT_STREQ("Mandelbrot Set", title);

    char* untitled = file->FindEntryText("lorenz", title);
    ASSERT_NE(nullptr, untitled);
    // The buffer still held "Mandelbrot Set" from the call before; an entry without a title has to
    // empty it.
    EXPECT_STREQ("", title);
    EXPECT_EQ(nullptr, file->FindEntryText("absent", title));
    // Each text found is a heap copy of its own, including the one from the loaded file, so the
    // caller frees all three.
    free(unloaded);
    free(loaded);
    free(untitled);
}

TEST(FormulaNodeTree, KeepsChildrenOrderedByKindAndNameWithoutCase)
{
    FormulaNode folder(FK_ITERATION, FNK_FOLDER);
    const struct {
        int kind;
        const char* name;
    } added[] = {{FNK_FILE, "beta.sfm"}, {FNK_FILE, "Alpha.sfm"}, {FNK_FOLDER, "zeta"}, {FNK_FILE, "gamma.sfm"},
                 {FNK_FOLDER, "Eta"}};
    for (const auto& a : added) {
        FormulaNode* n = new FormulaNode(FK_ITERATION, a.kind);
        // The name is set before InsertChild, because the insertion uses it to find the place
        // among the children.
        n->SetName(a.name);
        n->nameText = _strdup(a.name);
        folder.InsertChild(n);
        EXPECT_EQ(&folder, n->parent);
    }
    // Folders come before files, and within each kind the case is ignored: "Alpha.sfm" stands
    // before "beta.sfm" and "Eta" before "zeta".
    const char* expected[] = {"Eta", "zeta", "Alpha.sfm", "beta.sfm", "gamma.sfm"};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(expected[i], Child(&folder, i)->name);
    EXPECT_EQ(Child(&folder, 3), FormulaNode::FindChild(folder.children.GetHead(), "BETA.SFM"));
    // The whole name has to match; the start of a name is not enough.
    EXPECT_EQ(nullptr, FormulaNode::FindChild(folder.children.GetHead(), "beta"));
    // The folder itself is a local object, so only the children, which were made with new, are
    // deleted here.
    DeleteFormulaNodes(&folder.children);
}

TEST(FormulaNodeTree, BuildsPathsFromTheRootFolder)
{
    FormulaNode root(FK_LIBRARY, FNK_FOLDER);
    // The root's nameText is a full path and those below it are single names. SetName is not
    // called in this test, so the path can only come from nameText.
    root.nameText = _strdup("C:\\formulas");
    FormulaNode* sub = new FormulaNode(FK_LIBRARY, FNK_FOLDER);
    sub->nameText = _strdup("sub");
    root.InsertChild(sub);
    FormulaNode* file = new FormulaNode(FK_LIBRARY, FNK_FILE);
    file->nameText = _strdup("math.lib");
    sub->InsertChild(file);
    char path[FORMULA_PATH_SIZE];
    file->GetPath(path, sizeof path);
    EXPECT_STREQ("C:\\formulas\\sub\\math.lib", path);
    root.GetPath(path, sizeof path);
    EXPECT_STREQ("C:\\formulas", path);
    char small[8];
    file->GetPath(small, sizeof small);
    // A buffer of 8 takes 7 characters and the terminating zero, so a path that is too long is cut
    // instead of running past the end.
    EXPECT_STREQ("C:\\form", small);
    DeleteFormulaNodes(&root.children);
}

TEST(FormulaFileCode, ChoosesTheReadingByExtension)
{
    EXPECT_EQ(FFC_ITERATION, FormulaFileCode("a.SFM"));
    EXPECT_EQ(FFC_COLORING, FormulaFileCode("a.scl"));
    EXPECT_EQ(FFC_TRANSFORMATION, FormulaFileCode("a.str"));
    EXPECT_EQ(FFC_UF_FORMULA, FormulaFileCode("a.ufm"));
    EXPECT_EQ(FFC_UF_COLORING, FormulaFileCode("a.Ucl"));
    EXPECT_EQ(FFC_UF_TRANSFORM, FormulaFileCode("a.uxf"));
    EXPECT_EQ(FFC_FRACTINT, FormulaFileCode("a.frm"));
    // Only the last dot of the file name decides, so the one in "x.y" is ignored. In
    // "dir.lib\\noext" the dot belongs to the folder, so the file counts as having no extension
    // and gets the iteration reading, as unknown extensions do.
    EXPECT_EQ(FFC_LIBRARY, FormulaFileCode("x.y\\a.lib"));
    EXPECT_EQ(FFC_ITERATION, FormulaFileCode("a.txt"));
    EXPECT_EQ(FFC_ITERATION, FormulaFileCode("dir.lib\\noext"));
}

TEST(StrStrNoCase, FindsThePatternIgnoringCase)
{
    const char* text = "C:\\Formulas;D:\\More";
    // The result points into the searched text itself, here 12 characters on, just behind the
    // semicolon; without a match it is null.
    EXPECT_EQ(text + 12, StrStrNoCase(text, "d:\\more"));
    EXPECT_EQ(nullptr, StrStrNoCase(text, "e:\\"));
}

}  // namespace
