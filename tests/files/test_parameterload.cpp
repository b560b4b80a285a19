// Loading a parameter file as a folder: which entries become fractals and
// under which names, joined continuation lines, braces inside quoted values,
// the folder's name and place (also for entries carried by an image), files
// without entries, an entry without its closing brace, text that belongs to
// no entry, NUL bytes in an entry's compressed text and entries refused
// once opened (and Save Folder, which then never writes over the file, and
// writes unopened entries as they were read), reading on a worker without touching the library, the
// stop request and an abort that leaves the file read in part; and the three path functions.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "files/ParameterLoad.h"
#include "files/entry/EntryWriter.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "foundation/Progress.h"
#include "tests/files/EntryTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/MessageText.h"
#include "tests/support/ScriptedBoxes.h"

using formulatest::TempFolder;

namespace {

class ParameterLoadTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareDocumentEngine(); }
    void TearDown() override
    {
        for (FractalFolder* folder : made)
            DeleteFolder(folder, false, false);
    }

    // Writes the file and loads it by folder and name.
    FractalFolder* Load(const std::string& name, const std::string& text)
    {
        FILE* f = fopen((temp / name).c_str(), "w");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        LastLoadedFolder = reinterpret_cast<FractalFolder*>(1);
        LoadParameterFile(temp.Path().c_str(), name.c_str());
        if (LastLoadedFolder)
            made.push_back(LastLoadedFolder);
        return LastLoadedFolder;
    }

    static std::vector<std::string> Names(FractalFolder* folder)
    {
        std::vector<std::string> names;
        for (ListNode* n = folder->fractals.GetHead(); n; n = n->next)
            names.push_back(n->name);
        return names;
    }

    static Fractal* Find(FractalFolder* folder, const char* name)
    {
        for (ListNode* n = folder->fractals.GetHead(); n; n = n->next)
            if (strcmp(n->name, name) == 0)
                return static_cast<Fractal*>(n);
        return nullptr;
    }

    // File > Save Folder over the file the folder was read from is refused
    // in a box that says why, the file left as it was; into another file
    // the folder saves without a box.
    void ExpectSavedElsewhereOnly(FractalFolder* folder, const char* name)
    {
        const std::string file = temp / name, before = formulatest::ReadBytes(file);
        {
            ScriptedBoxes boxes;
            EXPECT_FALSE(SaveFolderAsParameterFile(folder, file.c_str()));
            ASSERT_EQ(1u, boxes.Count());
            EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("not written over")) << boxes.Shown()[0].text;
        }
        EXPECT_EQ(before, formulatest::ReadBytes(file));
        ScriptedBoxes none;
        EXPECT_TRUE(SaveFolderAsParameterFile(folder, (temp / "other.par").c_str())) << AllMessageText();
        EXPECT_EQ(0u, none.Count());
    }

    TempFolder temp;
    std::vector<FractalFolder*> made;
};

TEST_F(ParameterLoadTest, CommentAndColonEntriesAreSkippedAndTheFolderIsNamedAfterTheFile)
{
    FractalFolder* folder = Load("my_fractals.par",
                                 "A {\n  type=escapetime\n}\n"
                                 "Comment {\n  nothing here\n}\n"
                                 "x:y {\n  a layer\n}\n");
    ASSERT_TRUE(folder != nullptr);
    EXPECT_EQ(std::vector<std::string>{"A"}, Names(folder));
    EXPECT_EQ(temp.Path() + "\\My_Fractals.Par", folder->path);
    EXPECT_EQ(0, folder->int2) << "not modified after loading";
    Fractal* a = Find(folder, "A");
    ASSERT_TRUE(a != nullptr);
    EXPECT_STREQ("{\ntype=escapetime\n}", a->pendingEntryText) << "the body, leading blanks dropped";
    EXPECT_EQ(0, FractalModified(a)) << "a fractal just read is not modified either";
}

TEST_F(ParameterLoadTest, EntryNamesAndContinuationLines)
{
    FractalFolder* folder = Load("names.par",
                                 "Old Name {\n"
                                 "  formula=\"a\\\n"
                                 "b\"\n"
                                 "  ; a comment ending in \\\n"
                                 "  next=1\n"
                                 "}\n"
                                 "{\n}\n");
    ASSERT_TRUE(folder != nullptr);
    Fractal* old = Find(folder, "Old Name");
    ASSERT_TRUE(old != nullptr);
    EXPECT_STREQ("{\nformula=\"ab\"\n; a comment ending in \\\nnext=1\n}", old->pendingEntryText);
    EXPECT_TRUE(Find(folder, "No name") != nullptr) << "a brace without a name before it";
}

// A '}' inside a quoted value belongs to the value: it neither ends the
// entry nor turns the rest of the entry into entries of its own.
TEST_F(ParameterLoadTest, BracesInsideQuotesBelongToTheValue)
{
    FractalFolder* folder = Load("quoted.par",
                                 "Quoted {\n"
                                 "  comment1=\"a } b { c\"\n"
                                 "  type=plasma\n"
                                 "}\n"
                                 "Next {\n}\n");
    ASSERT_TRUE(folder != nullptr);
    EXPECT_EQ((std::vector<std::string>{"Next", "Quoted"}), Names(folder));
    EXPECT_STREQ("{\ncomment1=\"a } b { c\"\ntype=plasma\n}", Find(folder, "Quoted")->pendingEntryText);
}

TEST_F(ParameterLoadTest, FilesWithoutEntriesMakeNoFolder)
{
    EXPECT_EQ(nullptr, Load("plain.par", "just text\nno braces at all\n"));
    EXPECT_EQ(nullptr, Load("open.par", "Unclosed {\n type=plasma\n"));
    // An entry without its closing brace ends the walk; those before stay.
    FractalFolder* folder = Load("partial.par", "First {\n}\nSecond {\n type=plasma\n");
    ASSERT_TRUE(folder != nullptr);
    EXPECT_EQ(std::vector<std::string>{"First"}, Names(folder));
}

// Text after an entry's closing brace that begins no entry (a '}' as a
// value ended the entry early, and its layers follow) is said in the
// message window, and File > Save Folder never writes over the file the
// folder was read from, which would drop that text: it says why in its
// box and leaves the file as it was. Into another file the folder saves.
// Once, the text was passed by without a word and the save cut the file.
TEST_F(ParameterLoadTest, TextOutsideEntriesIsSaidAndTheFileIsNotSavedOver)
{
    DeleteAllMessages();
    FractalFolder* folder = Load("cut.par",
                                 "Cut {\n type=layered_fractal height=}\nlayer:\n caption=\"A\"\nlayerfractal:\n"
                                 " type=plasma\n}\nNext {\n type=plasma\n}\n");
    ASSERT_TRUE(folder != nullptr);
    EXPECT_EQ((std::vector<std::string>{"Cut", "Next"}), Names(folder));
    const std::string messages = AllMessageText();
    EXPECT_NE(std::string::npos, messages.find("cut.par holds text after the entry Cut that belongs to no entry "
                                               "(\"layer:\"): it is not read."))
        << messages;
    ExpectSavedElsewhereOnly(folder, "cut.par");
    DeleteAllMessages();
}

// An entry whose compressed text holds a NUL byte reads it as a blank once
// it is opened, and says so by the body's place; File > Save Folder then
// never writes over the file the folder was read from. Into another file
// the folder saves. Once, the text ended at the NUL, and the entry was
// read and saved without the layers after it.
TEST_F(ParameterLoadTest, NulBytesInCompressedTextKeepTheSaveOffTheFile)
{
    DeleteAllMessages();
    FractalFolder* folder = Load("stray.par", entrytest::EntriesWithNulInCompressedText());
    ASSERT_TRUE(folder != nullptr);
    Fractal* layered = Find(folder, "B");
    ASSERT_TRUE(layered != nullptr);
    ASSERT_TRUE(ParsePendingEntry(layered, false)) << AllMessageText();
    const Layer* second = static_cast<const Layer*>(LayersOf(layered)->layers.GetTail());
    ASSERT_TRUE(second != nullptr && second->fractal != nullptr);
    ASSERT_TRUE(LayersOf(second->fractal) != nullptr);
    EXPECT_EQ(2, LayersOf(second->fractal)->layers.Count());
    const std::string messages = AllMessageText();
    EXPECT_NE(std::string::npos, messages.find("The compressed layer 2 of entry B holds 1 NUL byte, read as blanks."))
        << messages;
    ExpectSavedElsewhereOnly(folder, "stray.par");
    DeleteAllMessages();
}

// An entry refused once it is opened (its compressed layer does not
// decode, its type is unknown) leaves the folder, not its file: the
// message names the file that still holds it, and File > Save Folder
// never writes over that file, which would lose it; into another file the
// folder saves. Once, the message said the fractal was "removed and
// deleted", and the save wrote the file without the entry and no box.
TEST_F(ParameterLoadTest, EntriesRefusedWhenOpenedKeepTheSaveOffTheFile)
{
    const struct {
        const char* file;
        const char* name;
        const char* text;
    } cases[] = {
        {"undecodable.par", "Layers",
         "Layers {\n Type=Layered_Fractal Width=64 Height=48\nlayer:\nlayerfractal:\n::ZZZZ\n}\n"
         "Good {\n type=plasma\n}\n"},
        {"unknown.par", "Broken", "Good {\n type=plasma\n}\nBroken {\n type=nosuchtype\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteAllMessages();
        FractalFolder* folder = Load(c.file, c.text);
        ASSERT_TRUE(folder != nullptr);
        Fractal* refused = Find(folder, c.name);
        ASSERT_TRUE(refused != nullptr);
        EXPECT_FALSE(ParsePendingEntry(refused, false));
        EXPECT_EQ(std::vector<std::string>{"Good"}, Names(folder));
        const std::string messages = AllMessageText();
        EXPECT_NE(std::string::npos, messages.find("Fractal " + std::string(c.name) +
                                                   " could not be read and has been removed from the folder; the "
                                                   "file " + temp / c.file + " still holds its entry."))
            << messages;
        EXPECT_EQ(std::string::npos, messages.find("deleted")) << messages;
        ExpectSavedElsewhereOnly(folder, c.file);
    }
    DeleteAllMessages();
}

// File > Save Folder writes the entries never opened as they were read.
// Once, the save of a folder just loaded wrote nothing: such a fractal has
// no type yet, and was refused as one "of type -1, which has no name to
// store in Type=".
TEST_F(ParameterLoadTest, SaveFolderWritesUnopenedEntriesAsTheyWereRead)
{
    FractalFolder* folder = Load("two.par", "First {\n type=plasma\n}\nSecond {\n type=ifs ; kept\n}\n");
    ASSERT_TRUE(folder != nullptr);
    const std::string file = temp / "saved.par";
    ScriptedBoxes boxes;
    ASSERT_TRUE(SaveFolderAsParameterFile(folder, file.c_str())) << AllMessageText();
    EXPECT_EQ(0u, boxes.Count());
    const std::string saved = formulatest::ReadBytes(file);
    for (const char* entry : {"First  {\r\ntype=plasma\r\n}", "Second  {\r\ntype=ifs ; kept\r\n}"})
        EXPECT_NE(std::string::npos, saved.find(entry)) << entry << "\n" << saved;
}

// A NUL byte anywhere is read as a blank and said, with the line of the
// first: read as the end of a line, it dropped the rest of that line
// unseen (a whole entry when it stood before the brace). Save Folder then
// does not write over the file: its NUL bytes would be lost.
TEST_F(ParameterLoadTest, NulBytesAreReadAsBlanksAndSaid)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        const char* line;
    } cases[] = {
        {"\0First {\n type=plasma\n}\nSecond {\n}\n"s, "line 1"},
        {"First {\n type=pla\0sma\n}\nSecond {\n}\n"s, "line 2"},
        {"Fir\0st {\n type=plasma\n}\nSecond {\n}\n"s, "line 1"},
        {"First {\n type=plasma\n}\n\0\0Second {\n}\n"s, "line 4"},
    };
    int n = 0;
    for (const auto& c : cases) {
        DeleteAllMessages();
        const std::string name = "nul" + std::to_string(++n) + ".par";
        FractalFolder* folder = Load(name, c.text);
        ASSERT_TRUE(folder != nullptr && folder != reinterpret_cast<FractalFolder*>(1)) << c.line;
        EXPECT_EQ(2u, Names(folder).size()) << c.line;
        EXPECT_TRUE(Find(folder, "Second") != nullptr) << c.line;
        const std::string messages = AllMessageText();
        EXPECT_NE(std::string::npos, messages.find(".par holds")) << messages;
        EXPECT_NE(std::string::npos, messages.find(c.line)) << messages;
        ExpectSavedElsewhereOnly(folder, name.c_str());
    }
    DeleteAllMessages();
}

// UTF-16 with its mark (either byte order) is read as the text it holds,
// and lone CR line ends as line ends: read as bytes, the first gave
// fractals of blank names, the second one line whose ';' comment hid the
// entries after it. Half a UTF-16 character is named and read not at all.
TEST_F(ParameterLoadTest, Utf16AndLoneCarriageReturnsAreRead)
{
    const std::string body = "; mine\r\nFirst {\r\n type=plasma\r\n}\r\nSecond {\r\n}\r\n";
    std::string mac = body;
    mac.erase(std::remove(mac.begin(), mac.end(), '\n'), mac.end());
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {{"little.par", formulatest::Utf16(body, false)},
                 {"big.par", formulatest::Utf16(body, true)},
                 {"mac.par", mac}};
    for (const auto& c : cases) {
        DeleteAllMessages();
        formulatest::WriteBytes(temp / c.file, c.bytes);
        LastLoadedFolder = nullptr;
        LoadParameterFile(temp.Path().c_str(), c.file);
        ASSERT_NE(nullptr, LastLoadedFolder) << c.file;
        made.push_back(LastLoadedFolder);
        EXPECT_EQ((std::vector<std::string>{"First", "Second"}), Names(LastLoadedFolder)) << c.file;
        EXPECT_EQ("", AllMessageText()) << c.file;
    }
    DeleteAllMessages();
    formulatest::WriteBytes(temp / "half.par", std::string("\xFF\xFE" "F\0{", 5));
    LastLoadedFolder = nullptr;
    LoadParameterFile(temp.Path().c_str(), "half.par");
    EXPECT_EQ(nullptr, LastLoadedFolder);
    EXPECT_NE(std::string::npos, AllMessageText().find("half.par ends in half a UTF-16 character: nothing is read"))
        << AllMessageText();
    DeleteAllMessages();
}

TEST_F(ParameterLoadTest, EmptyOrMissingFileLeavesTheLastFolderAlone)
{
    LastLoadedFolder = reinterpret_cast<FractalFolder*>(1);
    LoadParameterFile((temp / "missing.par").c_str(), nullptr);
    EXPECT_EQ(reinterpret_cast<FractalFolder*>(1), LastLoadedFolder) << "stopped before the length test passed";
    LastLoadedFolder = nullptr;
}

TEST_F(ParameterLoadTest, ImageEntriesBecomeAFolderNamedAfterTheImage)
{
    FILE* f = fopen(kImageEntryBackupFile, "w");
    fputs("Spiral {\n type=escapetime\n}\n", f);
    fclose(f);
    LoadParameterFile(kImageEntryBackupFile, "C:\\Pics\\Spiral.png");
    DeleteFileA(kImageEntryBackupFile);
    ASSERT_TRUE(LastLoadedFolder != nullptr);
    made.push_back(LastLoadedFolder);
    EXPECT_STREQ("C:\\Pics\\Spiral", LastLoadedFolder->path);
    EXPECT_EQ(std::vector<std::string>{"Spiral"}, Names(LastLoadedFolder));
}

// A worker reads without making a folder or listing anything; the main
// thread makes the folders of the queued files in the order they were read.
TEST_F(ParameterLoadTest, ReadingMakesNothingUntilTheQueueIsEmptied)
{
    for (const char* name : {"first.par", "second.par"}) {
        FILE* f = fopen((temp / name).c_str(), "w");
        fprintf(f, "%s {\n}\n", name);
        fclose(f);
    }
    int folders = FolderList.Count();
    for (const char* name : {"first.par", "second.par"}) {
        ParameterFileEntries* file = new ParameterFileEntries;
        ASSERT_TRUE(ReadParameterFile((temp / name).c_str(), nullptr, file));
        QueueReadParameterFile(file);
    }
    EXPECT_EQ(folders, FolderList.Count()) << "nothing listed from the worker";
    EXPECT_EQ(2, MakeQueuedParameterFolders());
    EXPECT_EQ(folders + 2, FolderList.Count());
    ASSERT_TRUE(LastLoadedFolder != nullptr);
    EXPECT_STREQ("Second.Par", LastLoadedFolder->name) << "the last one read";
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        if (strstr(static_cast<FractalFolder*>(n)->path, temp.Path().c_str()) == static_cast<FractalFolder*>(n)->path)
            made.push_back(static_cast<FractalFolder*>(n));
    EXPECT_EQ(0, MakeQueuedParameterFolders());
}

// The progress shows the file and the fraction read; a stop request ends
// the walk after the entry being read, keeping what was read.
TEST_F(ParameterLoadTest, ProgressAndStopRequest)
{
    static std::vector<std::string> actions;
    static std::vector<double> fractions;
    actions.clear();
    fractions.clear();
    ProgressHooks savedProgress = g_Progress;
    g_Progress.text = [](const char* text) { actions.push_back(text); };
    g_Progress.step = [](double f) { fractions.push_back(f); };
    FILE* f = fopen((temp / "three_parts.par").c_str(), "w");
    fputs("A {\n}\nB {\n}\nC {\n}\n", f);
    fclose(f);
    ParameterFileEntries file;
    ASSERT_TRUE(ReadParameterFile(temp.Path().c_str(), "three_parts.par", &file));
    EXPECT_EQ(std::vector<std::string>{"Loading file Three_Parts.Par"}, actions);
    ASSERT_EQ(3u, fractions.size());
    EXPECT_LT(fractions[0], fractions[1]);
    EXPECT_NEAR(1.0, fractions[2], 0.1) << "only the last line break is left";

    WorkerCancelState = 1;
    ASSERT_TRUE(ReadParameterFile(temp.Path().c_str(), "three_parts.par", &file));
    WorkerCancelState = 0;
    ASSERT_EQ(1u, file.entries.size());
    EXPECT_EQ("A", file.entries[0].name);
    g_Progress = savedProgress;
}

// An abort during a load keeps the entries read before it; the folder is
// then read in part: Messages says how far it got, and Save Folder never
// writes that part over the whole file. Once, such a folder was a clean
// copy of its file, and a save kept only the part. An abort that comes
// with the last entry cut nothing off.
TEST_F(ParameterLoadTest, ALoadAbortedAfterAnEntryKeepsTheSaveOffTheFile)
{
    const std::string text = "A {\n type=plasma\n}\nB {\n type=plasma\n}\nC {\n type=plasma\n}\n";
    const struct {
        int stopAtStep;
        std::vector<std::string> kept;
        const char* said;  // "" when nothing is
    } cases[] = {
        {1, {"A"}, "was aborted after its entry A (1 entry, 31% of its text): the rest is not read"},
        {2, {"A", "B"}, "was aborted after its entry B (2 entries, 64% of its text): the rest is not read"},
        {3, {"A", "B", "C"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAtStep);
        DeleteAllMessages();
        FractalFolder* folder = nullptr;
        {
            entrytest::AbortAtProgressStep abortAt(c.stopAtStep);
            folder = Load("aborted.par", text);
        }
        ASSERT_TRUE(folder != nullptr);
        EXPECT_EQ(c.kept, Names(folder));
        const std::string messages = AllMessageText();
        if (c.said[0] == 0) {
            EXPECT_EQ("", messages);
            EXPECT_EQ("", folder->partlyReadFile);
            continue;
        }
        EXPECT_EQ("Loading the file " + (temp / "aborted.par") + " " + c.said +
                      ", and the file is not written over with the part that was.\n",
                  messages);
        EXPECT_EQ(temp / "aborted.par", folder->partlyReadFile);
        ExpectSavedElsewhereOnly(folder, "aborted.par");
    }
    DeleteAllMessages();
}

TEST(PathFunctions, SplitAndFolderNames)
{
    struct Case {
        const char* path;
        const char* file;
        const char* folder;
    } cases[] = {
        {"C:\\Pics\\Spiral.png", "Spiral.png", "C:\\Pics"},
        {"C:Spiral.png", "Spiral.png", "C:"},
        {"D:\\a:b", "b", "D:\\a:"},  // a later ':' wins
        {"plain.par", "plain.par", ""},
    };
    for (const Case& c : cases) {
        char out[MAX_PATH];
        FileNameOfPath(c.path, out);
        EXPECT_STREQ(c.file, out) << c.path;
        FolderOfPath(c.path, out);
        EXPECT_STREQ(c.folder, out) << c.path;
    }
    struct Name {
        const char* in;
        const char* out;
    } names[] = {
        {"blue_sky.map", "Blue_Sky"},
        {"my-palette.second.map", "My-palette"},
        {"RED sunset", "Red Sunset"},
        {"3d_rocks.map", "3D_Rocks"},
    };
    for (const Name& n : names) {
        char text[100];
        strcpy(text, n.in);
        FolderNameFromFile(text);
        EXPECT_STREQ(n.out, text) << n.in;
    }
}

}  // namespace
