// Saves onto a disk that refuses to take the data: every writer of the
// program leaves the file it was to replace as it was, leaves no new file
// beside it, answers failure and says once which file and why: in the
// message window, or, for the menu's saves of a fractal and a folder, in
// their error box alone (a save of a fractal once said it twice, the line
// and the box; then only in the line, which a rolled-up message window
// kept out of sight). A small file fits the C runtime's buffer, so its
// only failing write is the last flush; a buffer of 0 bytes fails the
// first write instead.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <functional>
#include <string>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/colour/Palette.h"
#include "document/lsystem/LSystemFormula.h"
#include "files/AnimationData.h"
#include "files/PaletteFile.h"
#include "files/PresetLibrary.h"
#include "files/entry/EntryWriter.h"
#include "files/entry/ParameterFile.h"
#include "files/formulafiles/FormulaFiles.h"
#include "files/formulafiles/LSystemFile.h"
#include "files/image/ImageWrite.h"
#include "files/settings/Settings.h"
#include "formulas/convert/ForeignImport.h"
#include "formulas/convert/FormulaDownload.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/MessageText.h"
#include "tests/support/TestData.h"
#include "tests/support/ToolRunner.h"

namespace {

const char kOldText[] = "the file as it was before the save\r\n";

bool SavePng(const std::string& path)
{
    unsigned char pixels[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    unsigned char* rows[2] = {pixels, pixels + 6};
    return WritePngFile(rows, 2, 2, 3, path.c_str(), nullptr, "entry", false);
}

bool SaveEntry(const std::string& path)
{
    Fractal fractal(FT_ESCAPETIME, 0);
    fractal.SetName("Kept");
    WriteParameterEntry(nullptr, &fractal, nullptr, path.c_str(), true, true, -1, 0, true);
    return false;  // the writer answers nothing: the file tells
}

// File > Save Fractal into the file chosen: the entry is added to it (the
// file of the test reads as no parameter file; the question whether to
// add to it all the same is answered Yes).
bool SaveFractalIntoFile(const std::string& path)
{
    Fractal fractal(FT_ESCAPETIME, 0);
    fractal.SetName("Kept");
    return SaveFractalToParameterFile(&fractal, path.c_str());
}

// File > Save Folder: a new file of the folder's fractals; and the same
// file written for a tool (spxanim convert), which says it in Messages.
bool SaveFolderFileWith(bool (*save)(FractalFolder*, const char*), const std::string& path)
{
    FractalFolder folder;
    Fractal fractal(FT_ESCAPETIME, 0);
    fractal.SetName("Kept");
    fractal.folder = &folder;
    folder.fractals.Append(&fractal);
    return save(&folder, path.c_str());
}

bool SaveFolderFile(const std::string& path)
{
    return SaveFolderFileWith(SaveFolderAsParameterFile, path);
}

bool WriteFolderFile(const std::string& path)
{
    return SaveFolderFileWith(WriteFolderToParameterFile, path);
}

bool SaveAllLSystems(const std::string& path)
{
    LSystemFormula* weed = new LSystemFormula("Weed");
    weed->SetAxiom("F");
    weed->SetRules("F=F[+F]F");
    g_LSystemFormulas.Append(weed);
    bool saved = SaveAllFormulasToFile(FORMULA_KIND_LSYSTEM, path.c_str());
    g_LSystemFormulas.Remove(weed);
    delete weed;
    return saved;
}

bool SaveOneLSystem(const std::string& path)
{
    LSystemFormula weed("Weed");
    WriteLSystemFormula(&weed, nullptr, path.c_str(), nullptr);
    return false;  // the writer answers nothing: the file tells
}

bool SaveAnimation(const std::string& path)
{
    FractalFolder animation("", "Zoom", FOLDER_ANIMATION, false, false);
    Fractal* key = new Fractal(FT_ESCAPETIME, 0);
    key->SetName("Start");
    key->folder = &animation;
    animation.keys.Append(key);
    return SaveAnimationDataFile(&animation, path.c_str());
}

bool SaveGradient(const std::string& path)
{
    Palette gradient(static_cast<const Palette*>(nullptr));
    return SavePaletteFile(&gradient, path.c_str(), nullptr);
}

bool SavePresets(const std::string& path)
{
    PresetLibrary library;
    library.Load((std::string(SPIRALIX_TEST_DATA) + "/files/presets/Presets.par").c_str());
    return library.Save(path.c_str());
}

// An archive entry unpacked over the file of its name.
bool SaveUnpacked(const std::string& path)
{
    std::string folder = path.substr(0, path.find_last_of('\\'));
    std::string archive = folder + "\\update.zip";
    if (!formulatest::MakeZip(archive, {{"julia.ufm", "JuliaUF {\r\n}\r\n"}}))
        return false;
    bool unpacked = ExtractZip(archive.c_str(), folder.c_str()) == 0;
    DeleteFileA(archive.c_str());
    return unpacked;
}

// A foreign formula file converted over its twin.
bool SaveImportedTwin(const std::string& path)
{
    std::string folder = path.substr(0, path.find_last_of('\\'));
    std::string source = folder + "\\source";
    CreateDirectoryA(source.c_str(), nullptr);
    WriteWholeFile(source + "\\one.frm", "One { z = 0: z = z*z + pixel, |z| < 4 }\r\n");
    SetImportDataFolder(folder.c_str());
    formulatest::ClearFormulaTrees();
    FormulaNode* root = FindOrMakeRootFolder(FK_ITERATION, folder.c_str());
    bool imported = ImportFormulaFile(source.c_str(), "one.frm", root) != nullptr;
    formulatest::ClearFormulaTrees();
    return imported;
}

// A tool's output file, saved by the tool under the same test hook; the
// tool says on stderr what the message window would.
bool ToolSaves(const char* program, const std::string& arguments)
{
    std::string refused = std::to_string(g_RefusedSaveBuffer);
    SetEnvironmentVariableA("SPIRALIX_REFUSED_SAVE_BUFFER", refused.c_str());
    ToolRun run = RunSibling(program, arguments);
    SetEnvironmentVariableA("SPIRALIX_REFUSED_SAVE_BUFFER", nullptr);
    AddErrorMessage(run.errors.c_str());
    return run.exitCode == 0;
}

bool SaveToolOutput(const std::string& path)
{
    return ToolSaves("spxpar.exe", "new --type escapetime \"" + path + "\"");
}

// The image a tool renders: once, the tool deleted the old image first.
bool SaveRenderedImage(const std::string& path)
{
    std::string entry = path.substr(0, path.find_last_of('\\')) + "\\clouds.par";
    WriteWholeFile(entry, "Clouds {\r\n Type=Plasma DisplayDepth=8\r\n}\r\n");
    return ToolSaves("spxcalc.exe", "render \"" + entry + "\" --entry Clouds --size 8x6 --save png \"" + path + "\"");
}

// The AVI file of an animation a tool runs: once, written straight into
// the old file and left cut short on a full disk, reported as done.
bool SaveAnimationVideo(const std::string& path)
{
    std::string animation = path.substr(0, path.find_last_of('\\')) + "\\two.anim";
    WriteWholeFile(animation, "AnimDataSpecification {\r\n  Width=8 Height=6 AnimName=two\r\n}\r\n"
                              "$1$A {\r\n  Type=Plasma NumFrames=1\r\n}\r\n$2$B {\r\n  Type=Plasma NumFrames=1\r\n}\r\n");
    return ToolSaves("spxanim.exe", "run \"" + animation + "\" --avi \"" + path + "\"");
}

int NoRegistryValue(const char*, const char*, DWORD*) { return 1; }
int DropRegistryValue(const char*, const char*, DWORD) { return 0; }

bool SaveSettingsFile(const std::string& path)
{
    std::string folder = path.substr(0, path.find_last_of('\\'));
    snprintf(g_SettingsFolder, sizeof g_SettingsFolder, "%s", folder.c_str());
    g_SettingsRegistry = {&NoRegistryValue, &DropRegistryValue};
    g_ReadMainWindowSetting = nullptr;
    bool saved = SaveSettings(path.substr(folder.size() + 1).c_str()) != 0;
    g_SettingsRegistry = {nullptr, nullptr};
    g_SettingsFolder[0] = 0;
    return saved;
}

struct Writer {
    const char* kind;
    const char* fileName;
    std::function<bool(const std::string&)> save;
    bool tool = false;  // a tool has no one to ask: it refuses
    bool box = false;   // told in the error box, not in the message window
};

const Writer kWriters[] = {
    {"PNG image", "image.png", SavePng},
    {"parameter entry appended", "entries.par", SaveEntry},
    {"fractal saved into a file", "saved.par", SaveFractalIntoFile, false, true},
    {"folder saved", "folder.par", SaveFolderFile, false, true},
    {"folder written for a tool", "written.par", WriteFolderFile},
    {"all L-systems", "all.l", SaveAllLSystems},
    {"one L-system", "one.l", SaveOneLSystem},
    {"animation data", "zoom.anm", SaveAnimation},
    {"gradient text", "gradient.map", SaveGradient},
    {"presets", "Presets.par", SavePresets},
    {"settings", "Spiralix.cfg", SaveSettingsFile},
    {"unpacked archive entry", "julia.ufm", SaveUnpacked},
    {"imported formula twin", "one.frm.sfm", SaveImportedTwin},
    {"tool output", "new.par", SaveToolOutput, true},
    {"rendered image", "rendered.png", SaveRenderedImage, true},
    {"animation video", "video.avi", SaveAnimationVideo, true},
};

std::string FileText(const std::string& path)
{
    std::string text;
    ReadWholeFile(path.c_str(), text);
    return text;
}

// Answers the write-protection question as the test says, counting it,
// counts the error boxes, and answers every other question (the importer's
// "replace the converted file?", the fractal save's "add to this file?")
// with Yes.
int g_ProtectionAnswer = IDNO;
int g_ProtectionQuestions = 0;
int g_ErrorBoxes = 0;
std::string g_ErrorBoxSaid;  // the last error box: "TITLE: TEXT"

int AnswerBoxes(UINT style, const char* title, const char* text)
{
    if (style == MB_STYLE_ERROR) {
        g_ErrorBoxes++;
        g_ErrorBoxSaid = std::string(title) + ": " + text;
        return IDOK;
    }
    if (strstr(text, "The file is write protected.\n\nShould the write protection be removed?") == nullptr)
        return IDYES;
    g_ProtectionQuestions++;
    return g_ProtectionAnswer;
}

// The reports of a failed save of path: its lines in the message window
// and the error boxes shown.
int Reports(const std::string& messages, const std::string& path)
{
    int count = g_ErrorBoxes;
    const std::string line = "Could not save " + path + ": ";
    for (size_t at = messages.find(line); at != std::string::npos; at = messages.find(line, at + 1))
        count++;
    return count;
}

// The one report of a failed save of path: the menu saves' error box, or
// the writer's line in the message window.
void ExpectToldOnce(const Writer& writer, const std::string& path, const std::string& reason)
{
    std::string messages = AllMessageText();
    EXPECT_EQ(1, Reports(messages, path)) << messages;
    if (writer.box) {
        EXPECT_EQ("Error: Error while writing to file " + path +
                      ".\nEither it is write protected or another application is blocking it\n",
                  g_ErrorBoxSaid);
        EXPECT_EQ(std::string::npos, messages.find("Could not save")) << messages;
    } else {
        EXPECT_NE(std::string::npos, messages.find("Could not save " + path + ": " + reason)) << messages;
    }
}

}  // namespace

TEST(FailedSaves, EveryWriterKeepsTheOldFileAndSaysWhy)
{
    formulatest::TempFolder folder;
    auto previous = g_MessageBoxAnswerer.Get();
    g_MessageBoxAnswerer = &AnswerBoxes;
    for (int buffered : {1 << 16, 0}) {
        for (const Writer& writer : kWriters) {
            SCOPED_TRACE(std::string(writer.kind) + ", buffer " + std::to_string(buffered));
            std::string path = folder / writer.fileName;
            ASSERT_TRUE(WriteWholeFile(path, kOldText));
            DeleteAllMessages();
            g_ErrorBoxes = 0;
            g_ErrorBoxSaid.clear();
            g_RefusedSaveBuffer = buffered;
            bool saved = writer.save(path);
            g_RefusedSaveBuffer = -1;
            EXPECT_FALSE(saved);
            EXPECT_EQ(kOldText, FileText(path));
            EXPECT_TRUE(NewFilesBeside(path).empty());
            ExpectToldOnce(writer, path, "");
        }
    }
    g_MessageBoxAnswerer = previous;
    DeleteAllMessages();
}

namespace {

bool ReadOnly(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace

// A write-protected file where a save goes: several writers replaced it
// without a word (the rename replaces a read-only file under Wine). Every
// writer asks; No keeps the file and its protection and says why, Yes
// removes the protection and saves. A tool cannot be asked: it refuses,
// says why and fails.
TEST(FailedSaves, EveryWriterAsksBeforeReplacingAWriteProtectedFile)
{
    formulatest::TempFolder folder;
    auto previous = g_MessageBoxAnswerer.Get();
    g_MessageBoxAnswerer = &AnswerBoxes;
    for (int answer : {IDNO, IDYES}) {
        for (const Writer& writer : kWriters) {
            if (writer.tool && answer == IDYES)
                continue;
            SCOPED_TRACE(std::string(writer.kind) + (answer == IDYES ? ", Yes" : ", No"));
            std::string path = folder / writer.fileName;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ASSERT_TRUE(WriteWholeFile(path, kOldText));
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
            DeleteAllMessages();
            g_ProtectionAnswer = answer;
            g_ProtectionQuestions = 0;
            g_ErrorBoxes = 0;
            g_ErrorBoxSaid.clear();
            bool saved = writer.save(path);
            if (answer == IDYES) {
                EXPECT_NE(kOldText, FileText(path));
                EXPECT_FALSE(ReadOnly(path));
                EXPECT_EQ(1, g_ProtectionQuestions);
            } else {
                EXPECT_FALSE(saved);
                EXPECT_EQ(kOldText, FileText(path));
                EXPECT_TRUE(ReadOnly(path));
                EXPECT_EQ(writer.tool ? 0 : 1, g_ProtectionQuestions);
                ExpectToldOnce(writer, path, "The file is write protected");
            }
            EXPECT_TRUE(NewFilesBeside(path).empty());
        }
    }
    g_MessageBoxAnswerer = previous;
    for (const Writer& writer : kWriters)
        SetFileAttributesA((folder / writer.fileName).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteAllMessages();
}

namespace {

// A tool command that saves OUT (its place in arguments) from inputs the
// test makes in the folder beforehand.
struct ToolSave {
    const char* program;
    const char* arguments;  // {in}: the input folder, {out}: the file, {formulas}: the formula path
    const char* out;        // the file's name in the folder
};

const ToolSave kToolSaves[] = {
    {"spxcalc.exe", "load \"{in}\\linked.png\" --entry-out \"{out}\"", "linked.par"},
    {"spxcalc.exe", "formulas \"{in}\\weed.l\" --save-all lsystem \"{out}\"", "all.l"},
    {"spxpar.exe", "rewrite \"{in}\\clouds.par\" \"{out}\"", "rewritten.par"},
    {"spxanim.exe", "rewrite \"{in}\\two.anim\" \"{out}\"", "rewritten.anim"},
    {"spxanim.exe", "convert \"{in}\\two.anim\" \"{out}\"", "frames.par"},
    {"spxpal.exe", "write \"{in}\\warm.map\" \"{out}\"", "saved.map"},
    {"spxfc.exe", "index \"{in}\\mathlib.lib\"", "mathlib.slb"},
    {"spxconv.exe", "unzip \"{in}\\update.zip\" \"{in}\"", "julia.ufm"},
    {"spx3d.exe", "export \"{in}\\view3d.par\" --entry Smooth --path \"{formulas}\" --pov \"{out}\"", "scene.pov"},
};

std::string Filled(std::string text, const char* name, const std::string& value)
{
    for (size_t at = 0; (at = text.find(name, at)) != std::string::npos; at += value.size())
        text.replace(at, strlen(name), value);
    return text;
}

}  // namespace

// The tools' other savers (the table of writers above holds three) with
// their output write-protected: most once replaced it and exited 0. A tool has no one to ask, so it refuses, says why and
// exits non-zero, and the file keeps its text and its protection.
TEST(FailedSaves, EveryToolRefusesAWriteProtectedFile)
{
    formulatest::TempFolder folder;
    const std::string in = folder.Path();
    const std::string data = SPIRALIX_TEST_DATA;
    unsigned char pixels[2 * 2 * 3] = {};
    unsigned char* rows[2] = {pixels, pixels + 6};
    ASSERT_TRUE(WritePngFile(rows, 2, 2, 3, (in + "\\linked.png").c_str(), nullptr,
                             "Clouds {\r\n Type=Plasma DisplayDepth=8\r\n}\r\n", false));
    ASSERT_TRUE(WriteWholeFile(in + "\\weed.l", "Weed {\r\n Axiom F\r\n F=F[+F]F\r\n}\r\n"));
    ASSERT_TRUE(WriteWholeFile(in + "\\clouds.par", "Clouds {\r\n Type=Plasma DisplayDepth=8\r\n}\r\n"));
    ASSERT_TRUE(WriteWholeFile(in + "\\two.anim",
                               "AnimDataSpecification {\r\n  Width=8 Height=6 AnimName=two\r\n}\r\n"
                               "$1$A {\r\n  Type=Plasma NumFrames=1\r\n}\r\n$2$B {\r\n  Type=Plasma NumFrames=1\r\n}\r\n"));
    ASSERT_TRUE(WriteWholeFile(in + "\\warm.map", "255 0 0\r\n0 0 255\r\n"));
    ASSERT_TRUE(WriteWholeFile(in + "\\mathlib.lib", ReadWholeFile(data + "/formulas/mathlib.lib")));
    ASSERT_TRUE(formulatest::MakeZip(in + "\\update.zip", {{"julia.ufm", "JuliaUF {\r\n}\r\n"}}));
    ASSERT_TRUE(WriteWholeFile(in + "\\view3d.par", ReadWholeFile(data + "/view3d/view3d.par")));
    for (const ToolSave& save : kToolSaves) {
        std::string out = in + "\\" + save.out;
        std::string arguments = Filled(Filled(Filled(save.arguments, "{out}", out), "{in}", in), "{formulas}",
                                       data + "/view3d;" + data.substr(0, data.size() - strlen("/tests/data")) +
                                           "/Formulas");
        SCOPED_TRACE(std::string(save.program) + " " + arguments);
        ASSERT_TRUE(WriteWholeFile(out, kOldText));
        SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_READONLY);
        ToolRun run = RunSibling(save.program, arguments);
        SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_NE(0u, run.exitCode) << run.output << run.errors;
        EXPECT_NE(~0u, run.exitCode) << "did not end";
        EXPECT_EQ(kOldText, FileText(out));
        // The reason: the question the tool answered No, or the failed save.
        EXPECT_NE(std::string::npos, (run.output + run.errors).find("write protected")) << run.output << run.errors;
        EXPECT_TRUE(NewFilesBeside(out).empty());
    }
}
