// The settings file: values read case-free and clamped, quoted and bare
// font faces, path lists with their first folder, the comment block, keys
// the file does not know, over-long lines; the written file (key order,
// CR LF, the main-window line, the colours, the registry values, the
// result of a save) and that a saved file reads back to the same file.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "document/ParameterTables.h"
#include "files/settings/Settings.h"
#include "foundation/Buffers.h"
#include "files/entry/ParameterFile.h"
#include "files/image/ImageRead.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "formulas/FormulaLoader.h"
#include "formulas/convert/FormulaDownload.h"
#include "tests/formulas/FormulaTestSupport.h"

using formulatest::TempFolder;

namespace {

// Stands in for the registry, so no test touches the real one. Entries are keyed by key and name
// joined with a slash, as in "Properties/SizeApplyToAll". It is global because the plain function
// pointers below cannot carry state.
std::map<std::string, DWORD> g_Registry;
// Value names in the order they were written, without their key. A name written twice appears
// twice, which the map above would hide.
std::vector<std::string> g_Writes;

// Returns 0 when the value exists. A missing one gives 1 and leaves the caller's variable
// untouched, so a stored 0 and an absent value stay distinguishable.
int GetDword(const char* key, const char* name, DWORD* value)
{
    auto it = g_Registry.find(std::string(key) + "/" + name);
    if (it == g_Registry.end())
        return 1;
    *value = it->second;
    return 0;
}

int SetDword(const char* key, const char* name, DWORD value)
{
    g_Registry[std::string(key) + "/" + name] = value;
    g_Writes.push_back(name);
    return 0;
}

// What a settings test changes beyond the values ResetSettings gives their
// defaults: the texts, the comment, the values kept in the registry and
// the seams, put back as they were for the tests after it (a user name
// left behind became the creator of every fractal made later).
class SettingsState {
public:
    SettingsState()
    {
        for (const Text& t : kTexts)
            texts.push_back(t.text);
        // A std::string cannot be built from a null pointer, so a path that was never set is kept
        // as empty text.
        compilerPath = CompilerFormulaPath != NULL ? CompilerFormulaPath : "";
        // Kept apart from the text so that the destructor can tell an absent comment from an empty
        // one.
        hadComment = g_DefaultComment != NULL;
        if (hadComment)
            comment = static_cast<const char*>(g_DefaultComment->GetData());
    }
    ~SettingsState()
    {
        // The saved text goes through "%s", so a percent sign in a path is copied as it stands,
        // and each write is bounded by its own array's size.
        for (size_t i = 0; i < texts.size(); i++)
            snprintf(kTexts[i].text, kTexts[i].size, "%s", texts[i].c_str());
        SetCompilerFormulaPath(compilerPath.c_str());
        if (hadComment) {
            SetDefaultComment(comment.c_str());
        } else {
            // The pointer is cleared along with the object, or later tests would read a deleted
            // comment.
            delete g_DefaultComment;
            g_DefaultComment = NULL;
        }
        g_NumberOfOutputMessages = messages;
        g_ProduceCompilerWarnings = warnings;
        g_ProduceCompilerHints = hints;
        UseIconsIfThemed = icons;
        SizeApplyToAll = applyToAll;
        g_SettingsRegistry = registry;
        g_ReadMainWindowSetting = readMainWindow;
    }

private:
    struct Text {
        char* text;
        size_t size;
    };
    // Entries must be real character arrays, since sizeof on a pointer would give the wrong bound.
    // CompilerFormulaPath is a pointer and is therefore saved separately.
    static constexpr Text kTexts[] = {
        {ProjectPath, sizeof ProjectPath},   {ProjectFolder, sizeof ProjectFolder}, {PalettePath, sizeof PalettePath},
        {PaletteFolder, sizeof PaletteFolder}, {FormulaPath, sizeof FormulaPath}, {FormulaFolder, sizeof FormulaFolder},
        {CompilerFormulaFolder, sizeof CompilerFormulaFolder}, {g_AuthorName, sizeof g_AuthorName},
        {AnimPath, sizeof AnimPath},         {PicturePath, sizeof PicturePath},     {ExportPath, sizeof ExportPath},
        {g_TexturePath, sizeof g_TexturePath}, {g_SettingsFolder, sizeof g_SettingsFolder},
    };
    // Parallel to kTexts: the text at index i belongs to the entry at index i, so both loops must
    // run in the same order.
    std::vector<std::string> texts;
    std::string compilerPath, comment;
    bool hadComment;
    // These initialisers, and those below, take their copies while the object is constructed. A
    // new global that tests change needs a copy here and a line in the destructor.
    int messages = g_NumberOfOutputMessages, warnings = g_ProduceCompilerWarnings, hints = g_ProduceCompilerHints;
    int icons = UseIconsIfThemed, applyToAll = SizeApplyToAll;
    SettingsRegistry registry = g_SettingsRegistry;
    decltype(g_ReadMainWindowSetting) readMainWindow = g_ReadMainWindowSetting;
};

class SettingsTest : public ::testing::Test {
protected:
    // Gives every test the same start: default settings, an empty comment, an empty fake registry
    // and the temporary folder as the settings folder. The texts in kTexts, apart from that
    // folder, are not cleared here.
    void SetUp() override
    {
        ResetSettings();
        SetDefaultComment("");
        g_Registry.clear();
        g_Writes.clear();
        g_SettingsRegistry = {&GetDword, &SetDword};
        g_ReadMainWindowSetting = nullptr;
        snprintf(g_SettingsFolder, sizeof g_SettingsFolder, "%s", folder.Path().c_str());
    }
    // Runs before the fixture's members are destroyed, so the texts and registry functions that
    // SettingsState puts back afterwards are not reset again.
    void TearDown() override { ResetSettings(); }

    // Writes the file in text mode (LF becomes CR LF) and loads it.
    void Load(const std::string& text)
    {
        FILE* f = fopen((folder / "Spiralix.cfg").c_str(), "w");
        fputs(text.c_str(), f);
        fclose(f);
        LoadSettings("Spiralix.cfg");
    }

    std::string Saved()
    {
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a string.
        EXPECT_NE(0, SaveSettings("Spiralix.cfg"));
        std::string bytes;
        ReadWholeFile((folder / "Spiralix.cfg").c_str(), bytes);
        return bytes;
    }

    SettingsState saved;  // made before SetUp changes anything, put back after TearDown
    TempFolder folder;
};

// An absent comment and an empty one both read as "", so tests can compare the text without
// checking the pointer.
std::string CommentText()
{
    return g_DefaultComment ? static_cast<const char*>(g_DefaultComment->GetData()) : "";
}

// Clamps and switch values: each line read alone from the defaults.
TEST_F(SettingsTest, IntegerValuesAreClampedAsTheirKeySays)
{
    struct Case {
        const char* line;
        // A function rather than a value, because the setting must be read after each load and not
        // when the table is built. The lambdas capture nothing, so they convert to plain function
        // pointers.
        int (*value)();
        int expected;
    } cases[] = {
        {"drawingspeed 1", [] { return DrawingSpeed; }, 2},  // lower-case key, clamped up
        {"DrawingSpeed 20000", [] { return DrawingSpeed; }, 10000},
        {"DisplayDepth 16", [] { return g_DisplayDepthSetting; }, 24},
        {"DisplayDepth 10", [] { return g_DisplayDepthSetting; }, 8},
        {"ZoomSpeed 0", [] { return (int)g_ZoomSpeed; }, 0},
        {"ZoomSpeed 200000", [] { return (int)g_ZoomSpeed; }, 100000},
        {"REDRAWONRESIZE 0", [] { return RedrawOnResize; }, 0},
        {"SoundOnFinish 7", [] { return (int)SoundOnFinish; }, 1},  // switches read as 0/1
        {"keyboardZoomRect 4 9 9", [] { return keyboardZoomRect; }, 4},  // the first integer
        {"CNF_End 0", [] { return FractalTypeFlags[CNF_End]; }, 0},
        {"Undosteps 0", [] { return g_UndoSteps; }, 0},
    };
    for (const Case& c : cases) {
        // Without this reset, a line that was ignored could pass on a value left by the case
        // before it.
        ResetSettings();
        Load(std::string(c.line) + "\n");
        EXPECT_EQ(c.expected, c.value()) << c.line;
    }
}

TEST_F(SettingsTest, FontFacesQuotedKeepBlanksBareAreOneWord)
{
    Load("GUIFont \"MS Sans Serif\" 10 1\nSmallFont Arial 7 0\n");
    EXPECT_STREQ("MS Sans Serif", GUIFont.face);
    EXPECT_EQ(10, GUIFont.points);
    EXPECT_EQ(1, GUIFont.bold);
    EXPECT_STREQ("Arial", SmallFont.face);
    EXPECT_EQ(7, SmallFont.points);

    // A single double quote reads nothing.
    Load("GUIFont \"Broken 12 1\n");
    // Nothing is reset between the two loads, so the first load's face and size still being there
    // shows that the broken line changed neither. Had its size been read, points would be 12.
    EXPECT_STREQ("MS Sans Serif", GUIFont.face);
    EXPECT_EQ(10, GUIFont.points);
}

TEST_F(SettingsTest, PathListsKeepTheWholeListAndTheirFirstFolder)
{
    Load("FormulaPath C:\\One Folder;D:\\Two\nCompilerFormulaPath C:\\Comp;C:\\UF\n"
         "PicturePath    C:\\Pictures  x\n");
    // The folder ends at the first semicolon and not at a blank: "C:\One Folder;D:\Two" gives
    // "C:\One Folder".
    EXPECT_STREQ("C:\\One Folder;D:\\Two", FormulaPath);
    EXPECT_STREQ("C:\\One Folder", FormulaFolder);
    ASSERT_TRUE(CompilerFormulaPath != nullptr);
    EXPECT_STREQ("C:\\Comp;C:\\UF", CompilerFormulaPath);
    EXPECT_STREQ("C:\\Comp", CompilerFormulaFolder);
    // Single folders skip the leading blanks and keep inner ones.
    EXPECT_STREQ("C:\\Pictures  x", PicturePath);
}

TEST_F(SettingsTest, CommentBlockReadsBackWithoutItsFinalLineBreak)
{
    Load("DefaultComment\nFirst line\nSecond line\n$$$EndComment$$$\nTipnum 5\n");
    // Load writes CR LF line ends, yet the comment is expected with a bare LF between its lines
    // and none after the last.
    EXPECT_EQ("First line\nSecond line", CommentText());
    EXPECT_EQ(5, Tipnum) << "the line after the block is read again";
}

TEST_F(SettingsTest, OverlongCommentBlockEndsEarly)
{
    std::string block = "DefaultComment\n";
    // The block holds 30 * 100 = 3000 characters counting one for each line end. The lower bound
    // of 1800 below shows that the start of the block is kept rather than the whole comment
    // dropped.
    for (int i = 0; i < 30; i++)
        block += std::string(99, 'a' + i % 26) + "\n";  // 30 lines of 100 characters
    block += "$$$EndComment$$$\n";
    Load(block);
    size_t length = CommentText().size();
    EXPECT_LE(length, (size_t)SETTINGS_COMMENT_SIZE);
    EXPECT_GE(length, (size_t)1800);
}

TEST_F(SettingsTest, UnknownKeysAndOverlongLinesChangeNothingElse)
{
    std::string longKey(5000, 'k');
    // The two zoom factors stand behind the bad lines on purpose: ZoomFactor1 shows that reading
    // resumes after the 5000-character key, ZoomFactor2 that blank lines do not end it.
    Load("NoSuchKey 99\n" + longKey + " 3\nZoomFactor1 7\n\n   \nZoomFactor2 9\n");
    EXPECT_EQ(7, ZoomFactor1);
    EXPECT_EQ(9, ZoomFactor2);
    EXPECT_EQ(10, DrawingSpeed);
}

TEST_F(SettingsTest, MissingFileKeepsSettingsButRegistryIsRead)
{
    g_Registry["Properties/NumberOfOutputMessages"] = 7;
    g_Registry["Properties/SizeApplyToAll"] = 0;
    // Set by hand to a value that a load falling back to defaults would overwrite.
    ZoomFactor1 = 33;
    LoadSettings("NoSuch.cfg");
    EXPECT_EQ(33, ZoomFactor1);
    EXPECT_EQ(7, g_NumberOfOutputMessages);
    EXPECT_EQ(0, SizeApplyToAll) << "a stored 0 is kept";
    EXPECT_EQ(1, g_ProduceCompilerWarnings);
    EXPECT_EQ(1, UseIconsIfThemed);

    // With the registry emptied, the second load must return to the defaults 100 and 1 instead of
    // keeping the 7 and 0 read before.
    g_Registry.clear();
    LoadSettings("NoSuch.cfg");
    EXPECT_EQ(100, g_NumberOfOutputMessages) << "missing value";
    EXPECT_EQ(1, SizeApplyToAll);
}

TEST_F(SettingsTest, SavedFileHasKeysInOrderWithCrLfAndTheRegistryValues)
{
    g_NumberOfOutputMessages = 42;
    g_ProduceCompilerHints = 0;
    // Supplies fixed window values, so the window line checked below does not depend on a real
    // window.
    g_ReadMainWindowSetting = [](MainWindowSetting* s) { *s = {10, 20, 800, 600, 1}; };
    CustomColors[0] = 0xFF00FF;
    CustomColors[15] = 0x123;
    SetDefaultComment("Line A\nLine B");
    std::string bytes = Saved();

    // Comparing the whole list also shows that a save writes no other registry value:
    // SizeApplyToAll and UseIconsIfThemed are read at load but not written here.
    EXPECT_EQ((std::vector<std::string>{"NumberOfOutputMessages", "ProduceCompilerWarnings", "ProduceCompilerHints"}),
              g_Writes);
    EXPECT_EQ(42u, g_Registry["Properties/NumberOfOutputMessages"]);
    EXPECT_EQ(0u, g_Registry["Properties/ProduceCompilerHints"]);

    EXPECT_EQ(0u, bytes.find("keyboardMouseMove 0\r\nkeyboardMouseWheel 0\r\nkeyboardZoomRect 1\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("\r\nZoomSpeed 50\r\nGUIFont \"Tahoma\" 8 0\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("\r\nSpiralix 10 20 800 600 1\r\nCNF_CvtFormula 1\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("\r\nUndosteps 50\r\nDefaultComment\r\nLine A\r\nLine B\r\n"
                                            "$$$EndComment$$$\r\nCUSTOMCOLORS ff00ff 0 0 0 0 0 0 0 0 0 0 0 0 0 0 123\r\n"));
    // The first line end after the colours' key must be the file's last two bytes, hence size
    // minus 2.
    EXPECT_EQ(bytes.size() - 2, bytes.find("\r\n", bytes.find("CUSTOMCOLORS"))) << "the colours end the file";
    size_t bareLf = 0;
    for (size_t i = 0; i < bytes.size(); i++)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            bareLf++;
    EXPECT_EQ(0u, bareLf);
    // Key order of the whole table.
    const char* order[] = {"RedrawOnResize", "AnimatedZoom", "Tipnum",     "DrawingSpeed", "Taskpriority",
                           "SmallFont",      "CNF_End",      "ProjectPath", "Username",     "CompilerFormulaPath",
                           "ExportPath",     "AutoSave"};
    size_t last = 0;
    for (const char* key : order) {
        // The line feed in front and the blank behind match whole keys only; otherwise
        // "ProjectPath" could be found inside a longer name. A key on the file's first line would
        // not be found this way.
        size_t at = bytes.find(std::string("\n") + key + " ");
        ASSERT_NE(std::string::npos, at) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST_F(SettingsTest, EmptyCommentWritesNoBlockAndFailedCreateWritesNothing)
{
    std::string bytes = Saved();
    EXPECT_EQ(std::string::npos, bytes.find("DefaultComment"));

    // Forgets the names recorded by the successful save above, so the check below sees only the
    // failing one.
    g_Writes.clear();
    // The parent folder is missing as well, so the file cannot be created.
    snprintf(g_SettingsFolder, sizeof g_SettingsFolder, "%s\\missing\\folder", folder.Path().c_str());
    EXPECT_EQ(0, SaveSettings("Spiralix.cfg"));
    EXPECT_TRUE(g_Writes.empty()) << "no registry value without the file";
}

TEST_F(SettingsTest, SaveLoadSaveGivesTheSameFile)
{
    keyboardMouseWheel = 2;
    RedrawOnMouseWheel = 0;
    DrawingSpeed = 300;
    g_DisplayDepthSetting = 24;
    g_ZoomSpeed = 75;
    snprintf(GUIFont.face, sizeof GUIFont.face, "%s", "Courier New");
    // SetUp left no function that reads the window, so the values are placed in the setting
    // directly.
    g_MainWindowSetting = {5, 6, 700, 500, 3};
    FractalTypeFlags[CNF_DelPal] = 0;
    snprintf(ProjectPath, sizeof ProjectPath, "%s", "C:\\Fractals;C:\\More Fractals");
    snprintf(g_AuthorName, sizeof g_AuthorName, "%s", "Ann Author");
    SetCompilerFormulaPath("C:\\F\\Compiler;C:\\F\\UF");
    snprintf(AnimPath, sizeof AnimPath, "%s", "C:\\Anims");
    FormulaServerAddress = "http://127.0.0.1:8080";
    SetDefaultComment("Made by $author$\nOn $date$");
    CustomColors[3] = 0xABCDEF;
    std::string first = Saved();

    ResetSettings();
    SetDefaultComment("");
    // ResetSettings leaves these texts and the comment alone, so they are emptied by hand.
    // Anything still set here would reach the second file without having been loaded.
    ProjectPath[0] = g_AuthorName[0] = AnimPath[0] = 0;
    SetCompilerFormulaPath("");
    EXPECT_EQ("", FormulaServerAddress);
    LoadSettings("Spiralix.cfg");
    EXPECT_STREQ("C:\\Fractals", ProjectFolder);
    EXPECT_EQ("http://127.0.0.1:8080", FormulaServerAddress) << "the formula server survives a restart";
    // Comparing whole files covers each value set above at once: one that was not written and read
    // back would leave its default or empty text in the second file.
    EXPECT_EQ(first, Saved());
}

}  // namespace
