// Saves onto a disk that refuses to take the data: every writer of the
// program leaves the file it was to replace as it was, leaves no new file
// beside it, answers failure and says in the message window which file and
// why. A small file fits the C runtime's buffer, so its only failing write
// is the last flush; a buffer of 0 bytes fails the first write instead.
#include <gtest/gtest.h>

#include <windows.h>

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
};

const Writer kWriters[] = {
    {"PNG image", "image.png", SavePng},
    {"parameter entry appended", "entries.par", SaveEntry},
    {"all L-systems", "all.l", SaveAllLSystems},
    {"one L-system", "one.l", SaveOneLSystem},
    {"animation data", "zoom.anm", SaveAnimation},
    {"gradient text", "gradient.map", SaveGradient},
    {"presets", "Presets.par", SavePresets},
    {"settings", "Spiralix.cfg", SaveSettingsFile},
    {"unpacked archive entry", "julia.ufm", SaveUnpacked},
    {"imported formula twin", "one.frm.sfm", SaveImportedTwin},
    {"tool output", "new.par", SaveToolOutput},
    {"rendered image", "rendered.png", SaveRenderedImage},
    {"animation video", "video.avi", SaveAnimationVideo},
};

std::string FileText(const std::string& path)
{
    std::string text;
    ReadWholeFile(path.c_str(), text);
    return text;
}

}  // namespace

TEST(FailedSaves, EveryWriterKeepsTheOldFileAndSaysWhy)
{
    formulatest::TempFolder folder;
    for (int buffered : {1 << 16, 0}) {
        for (const Writer& writer : kWriters) {
            SCOPED_TRACE(std::string(writer.kind) + ", buffer " + std::to_string(buffered));
            std::string path = folder / writer.fileName;
            ASSERT_TRUE(WriteWholeFile(path, kOldText));
            DeleteAllMessages();
            g_RefusedSaveBuffer = buffered;
            bool saved = writer.save(path);
            g_RefusedSaveBuffer = -1;
            EXPECT_FALSE(saved);
            EXPECT_EQ(kOldText, FileText(path));
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((path + ".~new").c_str()));
            std::string messages = AllMessageText();
            EXPECT_NE(std::string::npos, messages.find("Could not save " + path + ": ")) << messages;
        }
    }
    DeleteAllMessages();
}
