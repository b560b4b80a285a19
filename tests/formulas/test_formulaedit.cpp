// Editing formula files: writing back by splicing entries at their offsets,
// new entries and copies, deleting entries and files, write-protected files,
// and the tree notifications that load and write files.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "formulas/FormulaEdit.h"
#include "formulas/FormulaNode.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "ui/TreeView.h"

using namespace formulatest;

namespace {

// Each test builds file nodes for real files in its own temporary folder, edits their entries in
// memory, writes them back, and compares bytes on disk, text in memory and offsets. The nodes hang
// in the program's global formula trees, so the tests share those trees, the message list and the
// name clock.
class FormulaEditTest : public testing::Test {
protected:
    // Runs before the folder member is destroyed, so the nodes are dropped while the folder object
    // still exists. A root left in a tree would be picked up by the test that reuses the first
    // root it finds, and leftover messages would upset its count of errors.
    void TearDown() override
    {
        ClearFormulaTrees();
        DeleteAllMessages();
        // One test installs a clock that stands still; without this reset the later tests would
        // draw their entry names from it.
        g_EntryNameClock = nullptr;
    }

    // A folder node holding a file node of the file at path (so that the
    // file's path is built as in the tree).
    FormulaNode* FileInFolder(int kind, const std::string& fileName)
    {
        // Each call appends a root of its own, so two files in one test have separate roots even
        // when both lie in the same folder on disk.
        FormulaNode* root = new FormulaNode(kind, FNK_FOLDER);
        // The root carries the whole path of the temporary folder while the file node carries only
        // its file name; joined from the root down they give the path on disk.
        root->nameText = _strdup(folder.Path().c_str());
        root->SetName("root");
        FormulaRoot(kind)->Append(root);
        FormulaNode* file = new FormulaNode(kind, FNK_FILE);
        file->nameText = _strdup(fileName.c_str());
        file->SetName(fileName.c_str());
        root->InsertChild(file);
        return file;
    }

    // Every entry's text stands in the file text at its offsets.
    static void ExpectConsistent(const FormulaNode* file)
    {
        // An entry's endOffset is the position of its closing brace, not one past it, hence the +
        // 1 in the length.
        for (ListNode* n = file->children.GetHead(); n; n = n->next) {
            const FormulaNode* e = static_cast<const FormulaNode*>(n);
            SCOPED_TRACE(e->nameText);
            // A negative offset would read before the text. The assertion leaves only this helper,
            // so the calling test goes on after a failure here.
            ASSERT_GE(e->startOffset, 0);
            EXPECT_EQ(std::string(e->entryText),
                      std::string(file->fileText + e->startOffset, (size_t)(e->endOffset - e->startOffset + 1)));
        }
        // The file node's own entryText and offsets belong to the file's comment, which is not
        // among the children; it is null when the file has none.
        if (file->entryText) {
            EXPECT_EQ(std::string(file->entryText),
                      std::string(file->fileText + file->startOffset,
                                  (size_t)(file->endOffset - file->startOffset + 1)));
        }
    }

    // Changes only the text. The offsets still describe the old span in fileText, which is what
    // WriteFile needs in order to know which part to replace, so ExpectConsistent holds again only
    // after a write.
    static void SetEntryText(FormulaNode* entry, const std::string& text)
    {
        free(entry->entryText);
        entry->entryText = _strdup(text.c_str());
    }

    // Looks by the name before the brace, not by the title shown in the tree, and minds the case:
    // "Mandel" is found although its node is displayed as "Mandelbrot Set".
    static FormulaNode* EntryNamed(const FormulaNode* file, const char* name)
    {
        for (ListNode* n = file->children.GetHead(); n; n = n->next) {
            FormulaNode* e = static_cast<FormulaNode*>(n);
            if (strcmp(e->nameText, name) == 0)
                return e;
        }
        return nullptr;
    }

    TempFolder folder;
};

TEST_F(FormulaEditTest, WritingUnchangedEntriesReproducesTheFile)
{
    std::string path = folder.CopyFixture("mixed.sfm");
    FormulaNode* file = FileInFolder(FK_ITERATION, "mixed.sfm");
    file->LoadEntries(nullptr);
    // A copy, because WriteFile may give the node a new text buffer.
    std::string before = file->fileText;
    EXPECT_TRUE(file->WriteFile());
    // The text in memory has bare LF line ends while the fixture has CR LF, so equal bytes also
    // show that the line ends are put back.
    EXPECT_EQ(ReadBytes(FixturePath("mixed.sfm")), ReadBytes(path));
    EXPECT_EQ(before, file->fileText);
    EXPECT_EQ(166, EntryNamed(file, "Mandel")->startOffset);
    ExpectConsistent(file);

    // The LF-only file comes back with CR LF line ends.
    std::string lf = folder.CopyFixture("lfonly.scl");
    FormulaNode* colouring = FileInFolder(FK_COLORING, "lfonly.scl");
    colouring->LoadEntries(nullptr);
    EXPECT_TRUE(colouring->WriteFile());
    EXPECT_EQ(Crlf(ReadBytes(FixturePath("lfonly.scl"))), ReadBytes(lf));

    // Nothing but the file is left in the folder (no temporary file).
    int files = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder / "*.*").c_str(), &data);
    // FindFirstFileA already delivers the first match, so it is counted before FindNextFileA is
    // asked. The pattern also matches "." and "..", which the directory test leaves out.
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files++;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    // The two are the copies of mixed.sfm and lfonly.scl made above.
    EXPECT_EQ(2, files);
}

TEST_F(FormulaEditTest, EditedEntriesMoveTheLaterPartsAndStayInPlace)
{
    std::string path = folder.CopyFixture("mixed.sfm");
    FormulaNode* file = FileInFolder(FK_ITERATION, "mixed.sfm");
    file->LoadEntries(nullptr);
    std::string original = file->fileText;

    // A longer comment and a longer Mandel: everything after them moves.
    std::string comment = "Comment {\n  A much longer comment than before,\n  over three lines.\n}";
    // The file's comment is replaced in the same way as an entry's text: the old buffer is freed
    // and a heap copy takes its place, with the offsets left alone.
    free(file->entryText);
    file->entryText = _strdup(comment.c_str());
    FormulaNode* mandel = EntryNamed(file, "Mandel");
    std::string mandelText = std::string(mandel->entryText);
    // The last character of an entry is its closing brace, so inserting at size() - 1 puts the new
    // line inside the body.
    mandelText.insert(mandelText.size() - 1, "\t// one more line\n");
    SetEntryText(mandel, mandelText);
    ASSERT_TRUE(file->WriteFile());

    // The expected text is spliced by hand from the old offsets: 0 to 72 before the comment, the
    // new comment, the two characters 164 and 165 between the parts, the new Mandel, and
    // everything after Mandel's old brace at 311.
    std::string expected = original.substr(0, 73) + comment + original.substr(164, 166 - 164) + mandelText +
                           original.substr(312);
    EXPECT_EQ(expected, file->fileText);
    EXPECT_EQ(Crlf(expected), ReadBytes(path));
    // The comment goes from 91 to 68 characters and Mandel from 146 to 164, so the shift is -23 +
    // 18 = -5 and QJulia starts at 351. The first difference is taken in an unsigned type and
    // wraps; the cast to int brings it back to -23.
    int shift = (int)(comment.size() - 91) + (int)(mandelText.size() - 146);
    EXPECT_EQ(356 + shift, EntryNamed(file, "QJulia")->startOffset);
    EXPECT_EQ(499 + shift, EntryNamed(file, "lorenz")->endOffset);
    ExpectConsistent(file);

    // A second edit after the first still puts every part in its place.
    FormulaNode* julia = EntryNamed(file, "QJulia");
    // Both entries shrink this time, QJulia from 84 to 22 characters and Mandel from 164 to 10.
    // The write can only cut the right spans if the first one stored the new offsets in the nodes.
    SetEntryText(julia, "QJulia(QUATERNION) { }");
    SetEntryText(mandel, "Mandel { }");
    ASSERT_TRUE(file->WriteFile());
    ExpectConsistent(file);

    // Loaded again from disk, the file holds the edited entries.
    file->UnloadEntries(nullptr, 0);
    file->LoadEntries(nullptr);
    EXPECT_STREQ("Mandel { }", EntryNamed(file, "Mandel")->entryText);
    EXPECT_STREQ("QJulia(QUATERNION) { }", EntryNamed(file, "QJulia")->entryText);
    EXPECT_EQ(comment, file->entryText);
    // The file's comment is kept on the file node and does not count as a child.
    EXPECT_EQ(5, file->children.Count());
}

TEST_F(FormulaEditTest, DeletingAnEntryBeforeTheCommentKeepsTheComment)
{
    std::string path = folder / "del.sfm";
    // The entry "first" covers offsets 0 to 8 and the comment starts at 10, so deleting the entry
    // has to move the comment's offsets as well as those of later entries.
    ASSERT_TRUE(WriteBytes(path, Crlf("first {\n}\nComment {\n notes\n}\nlast {\n}\n")));
    FormulaNode* file = FileInFolder(FK_ITERATION, "del.sfm");
    file->LoadEntries(nullptr);
    ASSERT_EQ(2, file->children.Count());

    {
        ScriptedBoxes boxes;
        // The answer is set before the call because the question is put from inside DeleteFormula.
        boxes.Answer(IDNO);
        EXPECT_FALSE(DeleteFormula(EntryNamed(file, "first")));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ(0x2023u, boxes.Shown()[0].style);
        EXPECT_EQ("Deleting Formula", boxes.Shown()[0].title);
        EXPECT_EQ("Are you sure you want to delete that formula? This operation cannot be undone.",
                  boxes.Shown()[0].text);
        // A refused question leaves the node in the tree, so the same entry can be deleted in the
        // next block.
        EXPECT_EQ(2, file->children.Count());
    }
    {
        ScriptedBoxes boxes(IDYES);
        EXPECT_TRUE(DeleteFormula(EntryNamed(file, "first")));
    }
    // Only the span from the name to the closing brace goes. The line end behind it stays, which
    // is why the file now begins with an empty line.
    EXPECT_EQ(Crlf("\nComment {\n notes\n}\nlast {\n}\n"), ReadBytes(path));
    // Nine characters were removed, so the comment moves from 10 to 1.
    EXPECT_EQ(1, file->startOffset);
    EXPECT_STREQ("Comment {\n notes\n}", file->entryText);
    ExpectConsistent(file);

    // Without the confirmation option no question comes.
    g_ConfirmDeleteFormula = 0;
    EXPECT_TRUE(DeleteFormula(EntryNamed(file, "last")));
    // TearDown does not restore this option, so it is set back here for the tests that expect the
    // question.
    g_ConfirmDeleteFormula = 1;
    EXPECT_EQ(Crlf("\nComment {\n notes\n}\n\n"), ReadBytes(path));
    EXPECT_EQ(0, file->children.Count());
}

// A clock for g_EntryNameClock that stands still: two entries made one after the other see the
// same time, so a name drawn from the time alone would come out twice.
unsigned FixedClock()
{
    return 4242;
}

TEST_F(FormulaEditTest, CopiesGetFreeTitlesAndNames)
{
    std::string path = folder / "copy.sfm";
    ASSERT_TRUE(WriteBytes(path, Crlf("Mandel(XAXIS) {\n\tvoid description(void)\n\t{\n"
                                      "\t\tthis.title = \"Mandel\";\n\t}\n}\n")));
    FormulaNode* file = FileInFolder(FK_ITERATION, "copy.sfm");
    file->LoadEntries(nullptr);
    // Kept in a string of its own, so the text handed to AddNewEntry does not depend on the node's
    // buffer while the call changes the file and its nodes.
    std::string source = EntryNamed(file, "Mandel")->entryText;
    // Two entries in the same millisecond still get names of their own.
    g_EntryNameClock = &FixedClock;
    // Without a given title, the title is made from the one in the source text. The first call
    // finds "Copy of Mandel" free; the second finds it taken and numbers its copy.
    EXPECT_EQ(0, file->AddNewEntry(0, nullptr, source.c_str()));
    EXPECT_EQ(0, file->AddNewEntry(0, nullptr, source.c_str()));
    ASSERT_EQ(3, file->children.Count());

    // Children are ordered by title, not by age: "(" sorts before "o", so "Copy (2) of Mandel"
    // stands before "Copy of Mandel" although it was added later.
    FormulaNode* first = Child(file, 0);
    FormulaNode* second = Child(file, 1);
    EXPECT_STREQ("Copy (2) of Mandel", first->name);
    EXPECT_STREQ("Copy of Mandel", second->name);
    EXPECT_STREQ("Mandel", Child(file, 2)->name);
    EXPECT_STRNE(first->nameText, second->nameText);
    EXPECT_EQ(0, strncmp(second->nameText, "sx_", 3));
    // A copy changes in two places, the name in front of the group and the quoted title. The
    // "(XAXIS)" group and the body are carried over, and the text ends at the closing brace.
    EXPECT_EQ(std::string(second->nameText) + "(XAXIS) {\n\tvoid description(void)\n\t{\n"
                                               "\t\tthis.title = \"Copy of Mandel\";\n\t}\n}",
              second->entryText);
    ExpectConsistent(file);

    // Both copies are in the file and are read back with their titles.
    file->UnloadEntries(nullptr, 0);
    file->LoadEntries(nullptr);
    ASSERT_EQ(3, file->children.Count());
    EXPECT_STREQ("Copy (2) of Mandel", Child(file, 0)->name);
    EXPECT_STREQ("Copy of Mandel", Child(file, 1)->name);
}

TEST_F(FormulaEditTest, NewEntriesComeFromTheTemplateOfTheKind)
{
    folder.CopyFixture("lfonly.scl");
    FormulaNode* file = FileInFolder(FK_COLORING, "lfonly.scl");
    file->LoadEntries(nullptr);
    EXPECT_EQ(0, file->AddNewEntry(0, "Fresh Colors", nullptr));
    // By title the order is Banded, Fresh Colors, Smooth Colors, so the new entry is in the middle
    // of the tree although it stands last in the file.
    FormulaNode* fresh = Child(file, 1);
    EXPECT_STREQ("Fresh Colors", fresh->name);
    EXPECT_EQ(FNK_COLORING, fresh->kind);
    char expected[2000];
    // The template is a printf format that takes the generated name first and the title second.
    snprintf(expected, sizeof expected, NewEntryTemplate(FK_COLORING), fresh->nameText, "Fresh Colors");
    EXPECT_STREQ(expected, fresh->entryText);
    // The old text is 164 characters long, and the new entry starts two characters beyond its end.
    EXPECT_EQ(164 + 2, fresh->startOffset);
    ExpectConsistent(file);
    char title[64];
    // The text is a heap copy that the caller frees, and the title is written into the caller's
    // buffer.
    char* text = file->FindEntryText(fresh->nameText, title);
    ASSERT_NE(nullptr, text);
    free(text);
    EXPECT_STREQ("Fresh Colors", title);

    // A file that is not loaded gets the entry appended and stays unloaded.
    std::string unloadedPath = folder / "plain.sfm";
    // No line end follows the last brace, so the append has to bring the separating line ends
    // itself.
    ASSERT_TRUE(WriteBytes(unloadedPath, Crlf("old {\n}")));
    FormulaNode* plain = FileInFolder(FK_ITERATION, "plain.sfm");
    EXPECT_EQ(0, plain->AddNewEntry(0, "Appended", nullptr));
    EXPECT_EQ(0, plain->loaded);
    std::string bytes = ReadBytes(unloadedPath);
    // The old bytes must stand untouched at the start, followed by an empty line and a generated
    // name, which begins with "sx_".
    ASSERT_EQ(0u, bytes.find(Crlf("old {\n}\n\nsx_")));
    plain->LoadEntries(nullptr);
    ASSERT_EQ(2, plain->children.Count());
    // Names are compared without case, so "Appended" comes before "old".
    EXPECT_STREQ("Appended", Child(plain, 0)->name);
}

TEST_F(FormulaEditTest, AWriteProtectedFileIsWrittenOnlyWhenTheUserAgrees)
{
    std::string path = folder.CopyFixture("lfonly.scl", "locked.scl");
    // Protected before loading: reading needs no write access, so the question comes only with
    // WriteFile.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    FormulaNode* file = FileInFolder(FK_COLORING, "locked.scl");
    file->LoadEntries(nullptr);
    SetEntryText(EntryNamed(file, "Banded"), "Banded { }");
    {
        ScriptedBoxes boxes(IDNO);
        EXPECT_FALSE(file->WriteFile());
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ(0x2023u, boxes.Shown()[0].style);
        EXPECT_EQ("File Access Error", boxes.Shown()[0].title);
        EXPECT_EQ("Unable to write to file " + path +
                      ":\nThe file is write protected.\n\nShould the write protection be removed?",
                  boxes.Shown()[0].text);
    }
    // A refusal must leave the disk as it was and also the old offsets, 118 to 162. Were they
    // already set for the new text, the second WriteFile below would replace the wrong span.
    EXPECT_EQ(ReadBytes(FixturePath("lfonly.scl")), ReadBytes(path));
    EXPECT_EQ(118, EntryNamed(file, "Banded")->startOffset);
    EXPECT_EQ(162, EntryNamed(file, "Banded")->endOffset);
    {
        ScriptedBoxes boxes(IDYES);
        EXPECT_TRUE(file->WriteFile());
    }
    EXPECT_EQ(0u, GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(std::string::npos, ReadBytes(path).find("Banded { }\r\n"));
    // "Banded { }" has 10 characters, so starting at 118 it ends at 127.
    EXPECT_EQ(127, EntryNamed(file, "Banded")->endOffset);
}

// Writing back every loaded file of the trees (the formula window's close,
// the program's end): each loaded file, folders deep, is written with its
// edits and unloaded. A file that cannot be written keeps its entries with
// the edit, and the message list names the file and the reason: the write
// protection the user kept, a folder that has gone.
TEST_F(FormulaEditTest, WritingBackTheTreesKeepsWhatCannotBeWritten)
{
    // One row for each outcome: two files that can be written, one of them in a subfolder, one
    // that is protected, and one whose folder is removed. The order matters, as the end of the
    // test reaches the protected file by its index.
    const struct {
        const char* folder;  // below the root folder ("": the root)
        const char* name;
        int kind;
        bool locked, folderGone;
    } kFiles[] = {
        {"", "plain.scl", FK_COLORING, false, false},
        {"deep", "deep.sfm", FK_ITERATION, false, false},
        {"", "locked.scl", FK_COLORING, true, false},
        {"gone", "gone.scl", FK_COLORING, false, true},
    };
    std::vector<FormulaNode*> files;
    std::vector<std::string> paths;
    for (const auto& f : kFiles) {
        // The first file of a kind finds the tree empty and makes the root; later files of that
        // kind share it, so one call for each tree reaches them all.
        FormulaNode* parent = static_cast<FormulaNode*>(FormulaRoot(f.kind)->GetHead());
        if (parent == nullptr) {
            parent = new FormulaNode(f.kind, FNK_FOLDER);
            parent->nameText = _strdup(folder.Path().c_str());
            parent->SetName("root");
            FormulaRoot(f.kind)->Append(parent);
        }
        std::string dir = folder.Path();
        // The subfolder is made twice, as a node in the tree and as a real folder on disk, with
        // the same name so that the node's path leads to the file.
        if (f.folder[0] != 0) {
            FormulaNode* sub = new FormulaNode(f.kind, FNK_FOLDER);
            sub->nameText = _strdup(f.folder);
            sub->SetName(f.folder);
            parent->InsertChild(sub);
            parent = sub;
            dir = folder.MakeFolder(f.folder);
        }
        std::string path = dir + "\\" + f.name;
        CopyFileA(FixturePath("lfonly.scl").c_str(), path.c_str(), FALSE);
        // CopyFileA carries the attributes over from the fixture; clearing them makes sure that
        // only the row marked as locked is protected.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        FormulaNode* file = new FormulaNode(f.kind, FNK_FILE);
        file->nameText = _strdup(f.name);
        file->SetName(f.name);
        parent->InsertChild(file);
        // Loading and editing come before the file is locked or removed, because the entries have
        // to be read from disk first.
        file->LoadEntries(nullptr);
        SetEntryText(EntryNamed(file, "Banded"), std::string("Banded { edited in ") + f.name + " }");
        if (f.locked)
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        if (f.folderGone) {
            // The file goes first, since RemoveDirectoryA removes only an empty folder.
            DeleteFileA(path.c_str());
            RemoveDirectoryA(dir.c_str());
        }
        files.push_back(file);
        paths.push_back(path);
    }

    {
        ScriptedBoxes boxes(IDNO);  // the write protection stays
        for (NodeList* root : {FormulaRoot(FK_ITERATION), FormulaRoot(FK_COLORING)})
            UnloadFormulaTree(static_cast<FormulaNode*>(root->GetHead()));
    }
    std::vector<std::string> errors;
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        if (static_cast<MessageNode*>(n)->type == MSG_ERROR)
            errors.push_back(static_cast<MessageNode*>(n)->text);
    for (size_t i = 0; i < files.size(); i++) {
        const auto& f = kFiles[i];
        SCOPED_TRACE(f.name);
        std::string edit = std::string("Banded { edited in ") + f.name + " }";
        std::string prefix = "Could not save " + paths[i] + ": ";
        // Compares just the first prefix.size() characters, so it finds the message that begins
        // with this path whatever reason follows.
        auto said = std::find_if(errors.begin(), errors.end(),
                                 [&](const std::string& e) { return e.compare(0, prefix.size(), prefix) == 0; });
        if (!f.locked && !f.folderGone) {
            EXPECT_EQ(0, files[i]->loaded);
            EXPECT_NE(std::string::npos, ReadBytes(paths[i]).find(edit + "\r\n"));
            // A file that was saved must not be named in an error at all.
            EXPECT_EQ(errors.end(), said);
            continue;
        }
        // The node has to stay loaded, since after a failed write the edit exists only in its
        // entries.
        EXPECT_EQ(1, files[i]->loaded) << "the edit went with the entries";
        ASSERT_NE(nullptr, EntryNamed(files[i], "Banded"));
        EXPECT_EQ(edit, EntryNamed(files[i], "Banded")->entryText);
        ASSERT_NE(errors.end(), said) << "no message names the file";
        std::string reason = said->substr(prefix.size());
        if (f.locked)
            EXPECT_EQ("The file is write protected; the file on disk is unchanged", reason);
        else
            EXPECT_GT(reason.size(), 3u) << "no reason";
    }
    // One error for each file that failed and none besides.
    EXPECT_EQ(2u, errors.size());
    // Index 2 is locked.scl. Windows does not delete a read-only file, so the protection is taken
    // off before the temporary folder is cleaned up.
    SetFileAttributesA(paths[2].c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(MakeFileWritable, RemovesTheWriteProtectionOnlyAsAsked)
{
    TempFolder folder;
    std::string path = folder / "ro.txt";
    ASSERT_TRUE(WriteBytes(path, "x"));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // With 0 the protection stays and the call reports failure; with 2 it is removed and the call
    // succeeds.
    EXPECT_FALSE(MakeFileWritable(path.c_str(), 0));
    EXPECT_TRUE(MakeFileWritable(path.c_str(), 2));
    // Opening for append tests the result in practice: it would fail on a file that is still
    // read-only, and it keeps the "x" already there.
    FILE* f = fopen(path.c_str(), "a");
    ASSERT_NE(nullptr, f);
    fputs("y", f);
    fclose(f);
    EXPECT_EQ("xy", ReadBytes(path));
    EXPECT_TRUE(MakeFileWritable((folder / "new.txt").c_str(), 0)) << "a file still to be made";
}

TEST_F(FormulaEditTest, WritingALibraryBackRebuildsItsIndex)
{
    std::string library = folder.CopyFixture("mathlib.lib");
    std::string index = folder / "mathlib.slb";
    // Moves the library's time back, so that a write made moments later gets a time that clearly
    // differs from the one noted in old.
    ShiftLastWriteTime(library, -1000);
    FormulaNode* file = FileInFolder(FK_LIBRARY, "mathlib.lib");
    // The index has to exist before the collapse; otherwise the test would show only that one is
    // made, not that an outdated one is replaced.
    ASSERT_EQ(0, file->WriteIndexFile());
    FILETIME old = LastWriteTime(library);

    // Collapsing the file in the library window writes it even unchanged;
    // the write changes its time, so the index is made again.
    PTreeView tree;
    // The handlers are given this tree and it is also entered as the library window's tree. It is
    // a local object, so the global pointer is cleared after the collapse.
    g_FormulaTrees[FK_LIBRARY] = &tree;
    OnFormulaTreeExpand(&tree, file, 2);
    EXPECT_EQ(1, file->loaded);
    OnFormulaTreeCollapse(&tree, file, 1);
    g_FormulaTrees[FK_LIBRARY] = nullptr;
    EXPECT_EQ(0, file->loaded);
    EXPECT_FALSE(SameTime(old, LastWriteTime(library)));
    // The index carries the same time as its library, so equal times mark the index as up to date.
    EXPECT_TRUE(SameTime(LastWriteTime(library), LastWriteTime(index)));
    EXPECT_EQ(ReadBytes(FixturePath("mathlib.slb.expected")), ReadBytes(index));

    // A new library entry is in the index at once.
    file->LoadEntries(nullptr);
    ASSERT_EQ(0, file->AddNewEntry(0, nullptr, nullptr));
    // Read straight after AddNewEntry, with no collapse or explicit index call between, so adding
    // the entry must itself have renewed the index.
    std::string text = ReadBytes(index);
    EXPECT_NE(std::string::npos, text.find("I:sx_"));
    EXPECT_NE(std::string::npos, text.find("##complex func1(complex a,complex b);\r\n"));
}

TEST_F(FormulaEditTest, ExpandingAFileShownInTheEditorShowsItsComment)
{
    folder.CopyFixture("mixed.sfm");
    FormulaNode* file = FileInFolder(FK_ITERATION, "mixed.sfm");
    // Static so that the lambda can reach it without a capture. It is set to "none" afterwards,
    // which tells a call with empty text apart from no call at all.
    static std::string shown;
    shown = "none";
    g_FormulaEditorSetText = [](int kind, const char* text) { shown = std::to_string(kind) + ":" + text; };
    // Marks this file as the one the iteration editor shows; the handlers pass its comment to the
    // editor's text function.
    g_FormulaEditorFiles[FK_ITERATION] = file;
    PTreeView tree;
    g_FormulaTrees[FK_ITERATION] = &tree;
    OnFormulaTreeExpand(&tree, file, 2);
    EXPECT_EQ(0u, shown.find("1:Comment {"));
    OnFormulaTreeCollapse(&tree, file, 1);
    // Collapsing sends an empty text, so only the kind and the colon are left.
    EXPECT_EQ("1:", shown);
    // TearDown does not touch these three globals. The tree pointer would otherwise outlive the
    // local tree, and the other two would carry over into later tests.
    g_FormulaTrees[FK_ITERATION] = nullptr;
    g_FormulaEditorFiles[FK_ITERATION] = nullptr;
    g_FormulaEditorSetText = nullptr;
}

TEST_F(FormulaEditTest, DeletingAFileAsksAndRemovesItWithItsIndex)
{
    std::string library = folder.CopyFixture("mathlib.lib");
    FormulaNode* file = FileInFolder(FK_LIBRARY, "mathlib.lib");
    // Fetched now, because the file node must not be used after it has been deleted.
    FormulaNode* parent = file->parent;
    ASSERT_EQ(0, file->WriteIndexFile());
    {
        // Cancel counts as a refusal just as No does: the call fails and the library stays on
        // disk.
        ScriptedBoxes boxes(IDCANCEL);
        EXPECT_FALSE(DeleteFormula(file));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Delete Formula Folder", boxes.Shown()[0].title);
        EXPECT_EQ("You are about to delete a compiler formula file.\nAre you sure you want to delete this "
                  "file and all formulas contained in it?",
                  boxes.Shown()[0].text);
    }
    EXPECT_TRUE(FileExists(library));
    {
        ScriptedBoxes boxes(IDYES);
        EXPECT_TRUE(DeleteFormula(file));
    }
    EXPECT_FALSE(FileExists(library));
    // The index beside the library goes with it, so no index is left for a library that no longer
    // exists.
    EXPECT_FALSE(FileExists(folder / "mathlib.slb"));
    EXPECT_EQ(0, parent->children.Count());
    // Folders need nothing.
    EXPECT_TRUE(DeleteFormula(parent));
}

}  // namespace
