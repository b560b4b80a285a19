// Importing foreign formula files: twins are made beside the destination's
// formula files with their sources' times, a second import converts
// nothing, a changed source is converted again after the question, and
// the answers of the question are kept; a folder of damaged files names
// each file in Messages, after the lines about single entries and within
// the list's limit, and shows the window once. Also the naming of imported
// folders and the spxconv command line: entries after a note-only entry
// or a comment holding a brace, conversions running at once, and unzip
// saying what failed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "formulas/convert/ForeignImport.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ToolRunner.h"

using namespace formulatest;

namespace {

std::vector<std::string> g_Questions;
int g_Answer = 3;

int Answer(const OverwriteQuestion& question)
{
    g_Questions.push_back(std::string(question.sourceName) + "->" + question.targetName);
    return g_Answer;
}

class ForeignImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearFormulaTrees();
        g_Questions.clear();
        g_Answer = 3;
        g_OverwriteAnswerer = &Answer;
        SetImportDataFolder(work.Path().c_str());
        source = work.MakeFolder("source");
        work.MakeFolder("source\\sub");
        destination = work.MakeFolder("dest");
        work.CopyFixture("fractint.frm", "source\\fractint.frm");
        work.CopyFixture("julia.ufm", "source\\sub\\julia.ufm");
        work.CopyFixture("banded.ucl", "source\\banded.ucl");
    }
    void TearDown() override
    {
        g_OverwriteAnswerer = nullptr;
        ClearFormulaTrees();
    }
    long Import()
    {
        ImportedFileCount = 0;
        ImportForeignFolder(source.c_str(), destination.c_str());
        return ImportedFileCount;
    }

    TempFolder work;
    std::string source;
    std::string destination;
};

TEST_F(ForeignImport, SecondImportConvertsNothingAndChangedSourcesAsk)
{
    EXPECT_EQ(3, Import());
    const char* const pairs[][2] = {{"fractint.frm", "fractint.frm.sfm"},
                                    {"sub\\julia.ufm", "sub\\julia.ufm.sfm"},
                                    {"banded.ucl", "banded.ucl.scl"}};
    for (const auto& pair : pairs) {
        std::string twin = destination + "\\" + pair[1];
        ASSERT_TRUE(FileExists(twin)) << twin;
        EXPECT_TRUE(SameTime(LastWriteTime(source + "\\" + pair[0]), LastWriteTime(twin))) << twin;
    }
    EXPECT_NE(std::string::npos, ReadBytes(destination + "\\sub\\julia.ufm.sfm").find("JuliaUF {"));

    // Current twins: nothing is converted, nothing asked, and the subfolder
    // keeps its one node.
    EXPECT_EQ(0, Import());
    EXPECT_TRUE(g_Questions.empty());
    FormulaNode* root = FindOrMakeRootFolder(FK_ITERATION, destination.c_str());
    int subfolders = 0;
    for (ListNode* n = root->children.GetHead(); n; n = n->next)
        subfolders += static_cast<FormulaNode*>(n)->kind == FNK_FOLDER;
    EXPECT_EQ(1, subfolders);

    // A changed source asks first; "no" keeps the old twin.
    ShiftLastWriteTime(source + "\\fractint.frm", 60);
    g_Answer = 5;
    EXPECT_EQ(0, Import());
    ASSERT_EQ(1u, g_Questions.size());
    EXPECT_EQ("fractint.frm->fractint.frm.sfm", g_Questions[0]);
    EXPECT_FALSE(SameTime(LastWriteTime(source + "\\fractint.frm"), LastWriteTime(destination + "\\fractint.frm.sfm")));

    // "Yes to all" replaces it and asks no more.
    ShiftLastWriteTime(source + "\\banded.ucl", 60);
    g_Answer = 4;
    g_Questions.clear();
    EXPECT_EQ(2, Import());
    EXPECT_EQ(1u, g_Questions.size());
    EXPECT_TRUE(SameTime(LastWriteTime(source + "\\fractint.frm"), LastWriteTime(destination + "\\fractint.frm.sfm")));
    EXPECT_TRUE(SameTime(LastWriteTime(source + "\\banded.ucl"), LastWriteTime(destination + "\\banded.ucl.scl")));
}

// A formula file named in a parameter entry ("..\\fractint.frm") had its
// twin written beside the destination folder instead of inside it.
TEST_F(ForeignImport, NamesFromEntriesStayInTheirFolder)
{
    FormulaNode* root = FindOrMakeRootFolder(FK_ITERATION, destination.c_str());
    EXPECT_EQ(nullptr, ImportFormulaFile((source + "\\sub").c_str(), "..\\fractint.frm", root));
    EXPECT_FALSE(FileExists(work / "fractint.frm.sfm"));
    EXPECT_FALSE(FileExists(destination + "\\..\\fractint.frm.sfm"));
    DeleteAllMessages();
}

TEST_F(ForeignImport, AbortStopsTheImport)
{
    EXPECT_EQ(3, Import());
    ShiftLastWriteTime(source + "\\fractint.frm", 60);
    ShiftLastWriteTime(source + "\\banded.ucl", 60);
    g_Answer = 2;
    EXPECT_EQ(1, ImportForeignFolder(source.c_str(), destination.c_str()));
    EXPECT_EQ(1u, g_Questions.size());
    WorkerCancelState = 0;
}

int g_Shown = 0;

TEST_F(ForeignImport, DamagedFilesAreEachNamedAndTheWindowShownOnce)
{
    // Four files, each with more entries than the list keeps lines (which
    // the Fractint converter refuses), the last entry cut short.
    std::string bad;
    for (int i = 0; i < 8; i++)
        bad += "Bad" + std::to_string(i) + " {\n  z = ((( pixel ^^ ## :\n}\n";
    std::vector<std::string> files;
    for (const char* name : {"a.frm", "b.ufm", "c.ucl", "d.frm"}) {
        files.push_back(source + "\\" + name);
        FILE* f = fopen(files.back().c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fputs(bad.c_str(), f);
        fputs("Cut {\n  z = pixel:\n", f);
        fclose(f);
    }
    ShellServices saved = Services();
    const int savedLimit = g_NumberOfOutputMessages;
    Services().isMainThread = [] { return true; };
    Services().showMessageWindow = [] { g_Shown++; };
    g_Shown = 0;
    g_NumberOfOutputMessages = 10;
    DeleteAllMessages();
    Import();
    std::vector<std::string> texts;
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        texts.push_back(static_cast<MessageNode*>(n)->text);
    Services() = saved;
    g_NumberOfOutputMessages = savedLimit;
    DeleteAllMessages();
    EXPECT_EQ(1, g_Shown) << "the window is shown once, not per line";
    for (const std::string& file : files) {
        bool named = false;
        for (const std::string& text : texts)
            named = named || (text.find(file) != std::string::npos && text.find("The file ") == 0);
        EXPECT_TRUE(named) << file << " is not named among the " << texts.size() << " lines kept";
    }
}

std::string g_DataFolderShown;

// A start-up conversion whose lines would not fit in the Messages list
// ends with a line saying how many files did not convert and where all of
// them are named (the conversion's log, beside the program's); a run that
// fits names its files in the list and writes no log.
TEST_F(ForeignImport, AConversionBeyondTheListSaysWhereItsFilesAreNamed)
{
    struct Case {
        int files, limit;
        bool overflows;
    } cases[] = {{12, 5, true}, {3, 50, false}};
    ShellServices saved = Services();
    const int savedLimit = g_NumberOfOutputMessages;
    g_DataFolderShown = work.Path();
    Services().dataFolder = [] { return g_DataFolderShown.c_str(); };
    const std::string log = work.Path() + "\\Conversion.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        std::string folder = work.MakeFolder(("damaged" + std::to_string(c.files)).c_str());
        std::vector<std::string> files;
        for (int i = 0; i < c.files; i++) {
            files.push_back(folder + "\\cut" + std::to_string(i) + ".frm");
            FILE* f = fopen(files.back().c_str(), "wb");
            ASSERT_NE(nullptr, f);
            fputs("Cut {\n  z = pixel:\n", f);
            fclose(f);
        }
        DeleteFileA(log.c_str());
        g_NumberOfOutputMessages = c.limit;
        DeleteAllMessages();
        LoadForeignFormulaPaths(folder.c_str());
        std::vector<std::string> texts;
        for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
            texts.push_back(static_cast<MessageNode*>(n)->text);
        DeleteAllMessages();
        g_NumberOfOutputMessages = savedLimit;
        ASSERT_FALSE(texts.empty());
        EXPECT_LE(texts.size(), (size_t)c.limit);
        EXPECT_EQ(c.overflows, GetFileAttributesA(log.c_str()) != INVALID_FILE_ATTRIBUTES);
        std::string logged = c.overflows ? ReadBytes(log) : std::string();
        if (c.overflows) {
            EXPECT_EQ("The conversion said more than the Messages list keeps (5 lines): of the 12 files that did not "
                      "convert, or not whole, 2 are named above; all of them and every formula that did not convert "
                      "are named in " + log + ".",
                      texts.back());
        }
        for (const std::string& file : files) {
            bool named = false;
            for (const std::string& text : texts)
                named = named || text.find(file) != std::string::npos;
            if (c.overflows)
                EXPECT_NE(std::string::npos, logged.find(file)) << file << " is not in the log:\n" << logged;
            else
                EXPECT_TRUE(named) << file << " is not named among the " << texts.size() << " lines kept";
        }
    }
    Services() = saved;
    DeleteFileA(log.c_str());
}

TEST(ForeignImportNames, FolderNames)
{
    const char* const cases[][3] = {
        // path, single file, name
        {"C:\\Users\\me\\Fractals", "0", "Fractals"},
        {"C:\\Stuff\\formulas\\Public", "0", "Stuff"},
        {"C:\\formulas\\Public", "0", "Imported Formulas"},
        {"C:\\Formula", "0", "Imported Formulas"},
        {"D:\\Ultra Fractal 5\\Formulas", "0", "Ultra Fractal"},
        {"C:\\x", "0", "Imported Formulas"},
        {"C:\\Mine\\julia.ufm", "1", "Mine"},
    };
    for (const auto& c : cases) {
        char name[MAX_PATH];
        ImportFolderName(c[0], c[1][0] == '1', name, sizeof name);
        EXPECT_STREQ(c[2], name) << c[0];
    }
}

TEST(Spxconv, ConvertsEntriesAndImports)
{
    TempFolder work;
    std::string frm = work.CopyFixture("fractint.frm");
    ToolRun run = RunSibling("spxconv.exe", "frm \"" + frm + "\" --entry Broken");
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_NE(std::string::npos, run.errors.find("message Formula Broken in ")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("does not convert: \"z = frob(z)\": the function \"frob\""))
        << run.errors;

    work.MakeFolder("in");
    work.MakeFolder("out");
    work.CopyFixture("julia.ufm", "in\\julia.ufm");
    run = RunSibling("spxconv.exe", "import \"" + work / "in" + "\" \"" + work / "out" + "\"");
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ("converted=1\n", AfterMessageLines(run.output));
    EXPECT_TRUE(FileExists(work / "out\\julia.ufm.sfm"));
}

// unzip of an entry named like a device wrote nothing and exited 0; every
// failure exited 1 without a word; an entry of 2 MB that packs into a few
// kB (a small archive asking for hundreds of MB) was unpacked.
TEST(Spxconv, UnzipSaysWhatFailed)
{
    TempFolder work;
    std::string out = work.MakeFolder("out");
    ASSERT_TRUE(MakeZip(work / "good.zip", {{"sub/a.frm", "A { z = 0: z = z*z + pixel, |z| < 4 }"}}));
    ToolRun run = RunSibling("spxconv.exe", "unzip \"" + work / "good.zip" + "\" \"" + out + "\"");
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_TRUE(FileExists(out + "\\sub\\a.frm"));

    struct Case {
        const char* entry;
        std::string text;
        const char* said;
    } cases[] = {{"NUL.frm", "x", "Refusing the entry NUL.frm"},
                 {"sub/com1.txt", "x", "Refusing the entry sub/com1.txt"},
                 {"../evil.frm", "x", "Refusing the entry ../evil.frm"},
                 {"bomb.frm", std::string(2 << 20, ' '), "Refusing the entry bomb.frm: it unpacks to far more"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(MakeZip(work / "bad.zip", {{c.entry, c.text}}));
        run = RunSibling("spxconv.exe", "unzip \"" + work / "bad.zip" + "\" \"" + out + "\"");
        EXPECT_EQ(1u, run.exitCode) << c.entry;
        EXPECT_NE(std::string::npos, run.errors.find(c.said)) << c.entry << ": " << run.errors;
    }
    EXPECT_FALSE(FileExists(out + "\\bomb.frm"));
    WriteBytes(work / "not.zip", "no archive");
    run = RunSibling("spxconv.exe", "unzip \"" + work / "not.zip" + "\" \"" + out + "\"");
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_NE(std::string::npos, run.errors.find("as a zip archive")) << run.errors;
}

// An entry that is only a note, a comment holding a brace and a "}" inside
// a comment: every entry after them is still found.
TEST(Spxconv, LaterEntriesAreFound)
{
    TempFolder work;
    std::string frm = work / "notes.frm";
    WriteBytes(frm, "!_Press_F2_! { ; a note }\n"
                    "Braced { ; a { in a comment\n  z = 0: z = z*z + pixel, |z| < 4 }\n"
                    "comment { text with { and } \n}\n"
                    "After { z = 0: z = z*z + pixel, |z| < 4 }\n");
    for (const char* entry : {"Braced", "After"}) {
        ToolRun run = RunSibling("spxconv.exe", "frm \"" + frm + "\" --entry " + entry);
        EXPECT_EQ(0u, run.exitCode) << entry << ": " << run.errors;
        EXPECT_EQ(0u, run.output.find(std::string(entry) + " {")) << run.output;
    }
    ToolRun run = RunSibling("spxconv.exe", "frm \"" + frm + "\"");
    EXPECT_NE(std::string::npos, run.errors.find("message Formula !_Press_F2_! in ")) << run.errors;
}

// A file that converts nothing exits 1 and says why; UTF-16 (with its
// mark) and lone CR line ends are read as the text they hold. The rows
// without a closing brace, with lone CR line ends and in UTF-16 each
// converted nothing, exiting 0 without a word. An UltraFractal entry whose
// converted text does not compile is left out and named, as a Fractint one
// is; it was written out as converted.
TEST(Spxconv, WhatDoesNotConvertIsSaid)
{
    const std::string formula = " z = 0:\r z = z*z + pixel, |z| < 4\r}\r";
    const char* const uncompiled = "does not convert: its converted text does not compile.";
    struct Case {
        const char* what;
        const char* type;
        std::string text;
        unsigned exitCode;
        const char* output;
        const char* error;
    } cases[] = {
        {"no formula", "frm", "just words\n", 1, "", "holds no formula that converts"},
        {"no closing brace", "frm", "Open { z = 0: z = z*z + pixel, |z| < 4\n", 1, "",
         "has an entry without its closing brace: it and what follows do not convert"},
        {"lone CR line ends", "frm", "Mac {\r" + formula, 0, "Mac {", ""},
        {"UTF-16", "frm", formulatest::Utf16("Wide {\r\n z = 0:\r\n z = z*z + pixel, |z| < 4\r\n}\r\n"), 0, "Wide {",
         ""},
        {"a damaged entry beside a good one", "ufm",
         "Good {\ninit:\n  z = pixel\nloop:\n  z = z*z + pixel\nbailout:\n  |z| < 4\n}\n"
         "Bad0 { z = ((( pixel ^^ ## : }\n",
         0, "Good {", uncompiled},
        {"a damaged colouring alone", "ucl", "Bad1 {\nfinal:\n  #index = (((\n}\n", 1, "", uncompiled},
    };
    TempFolder work;
    for (const Case& c : cases) {
        std::string file = work / (std::string("case.") + c.type);
        WriteBytes(file, c.text);
        ToolRun run = RunSibling("spxconv.exe", std::string(c.type) + " \"" + file + "\"");
        EXPECT_EQ(c.exitCode, run.exitCode) << c.what << "\n" << run.errors;
        EXPECT_NE(std::string::npos, run.output.find(c.output)) << c.what << "\n" << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Bad")) << c.what << "\n" << run.output;
        if (*c.error) {
            EXPECT_EQ(0u, run.errors.find("message ")) << c.what << "\n" << run.errors;
            EXPECT_NE(std::string::npos, run.errors.find(file + " " + c.error)) << c.what << "\n" << run.errors;
        }
    }
}

// Braces quoted in the text between two Fractint entries were taken for
// an entry: the text became two comment entries around a failed one.
TEST(ForeignConvert, QuotedBracesBetweenFractintEntriesStayInOneComment)
{
    TempFolder work;
    SetImportDataFolder(work.Path().c_str());
    std::string frm = work / "quoted.frm";
    WriteBytes(frm, "First { z = 0: z = z*z + pixel, |z| < 4 }\n"
                    "Between the two \"{ braces }\" here\n"
                    "Second { z = pixel: z = z^3 + pixel, |z| < 9 }\n");
    char* converted = ConvertForeignFile(frm.c_str());
    ASSERT_NE(nullptr, converted);
    std::string text = TakeConvertedText(converted);
    size_t comment = text.find("comment\n{\nBetween the two '[ braces ]' here");
    EXPECT_NE(std::string::npos, comment) << text;
    EXPECT_EQ(comment, text.rfind("comment\n")) << text;
    EXPECT_NE(std::string::npos, text.find("First {")) << text;
    EXPECT_NE(std::string::npos, text.find("Second {")) << text;
}

// Every conversion writes a temporary file of its own: two at once never
// read each other's text.
TEST(Spxconv, ConversionsAtOnceKeepApart)
{
    TempFolder work;
    SetImportDataFolder(work.Path().c_str());
    std::string a = work / "a.frm", b = work / "b.frm";
    std::string textA, textB;
    for (int i = 0; i < 300; i++) {
        textA += "A" + std::to_string(i) + " { z = 0: z = z*z + pixel, |z| < 4 }\n";
        textB += "B" + std::to_string(i) + " { z = pixel: z = z^3 + pixel, |z| < 9 }\n";
    }
    WriteBytes(a, textA);
    WriteBytes(b, textB);
    char* first = ConvertForeignFile(a.c_str());
    char* second = ConvertForeignFile(b.c_str());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_STRNE(first, second);
    EXPECT_NE(std::string::npos, ReadBytes(first).find("A299 {"));
    DeleteFileA(first);
    DeleteFileA(second);
    free(first);
    free(second);

    ToolRun aloneA = RunSibling("spxconv.exe", "frm \"" + a + "\"");
    ToolRun aloneB = RunSibling("spxconv.exe", "frm \"" + b + "\"");
    ToolRun together;
    ToolRun runA = RunSiblingDriven("spxconv.exe", "frm \"" + a + "\"", [&](const PROCESS_INFORMATION&) {
        together = RunSibling("spxconv.exe", "frm \"" + b + "\"");
    });
    EXPECT_EQ(aloneA.output, runA.output);
    EXPECT_EQ(aloneB.output, together.output);
}

}  // namespace
