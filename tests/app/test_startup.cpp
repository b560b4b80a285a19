// The start-up pieces of the program that can be checked without running
// it: row strides, the noise tables (against an independent model of the
// runtime library's rand), the file-type registration on a fresh key and
// beside a foreign owner, the run-state record, the data folders, the
// conversion question, the compiler search path, the keys typed into a
// text field and the idle power-off decision.
#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/support/Waits.h"
#include "app/Application.h"
#include "app/LoadCommands.h"
#include "app/MainInit.h"
#include "app/SplashDialog.h"
#include "app/StartupLoader.h"
#include "compiler/NoiseTables.h"
#include "files/formulafiles/FormulaFiles.h"
#include "files/settings/Settings.h"
#include "foundation/FileUtil.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/Object.h"

namespace {

// ------------------------------------------------------------ row stride

TEST(RowStride, AddsFourAndClearsTheTopBits)
{
    struct Case {
        uint32_t bytes, stride;
    };
    // 8 -> 12 is the point: a row already aligned still gets four bytes.
    const Case cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 8}, {5, 8}, {8, 12}, {1023, 1024},
                          {0xFFFFFFF0u, 0x0FFFFFF4u}};
    for (const Case& c : cases)
        EXPECT_EQ(c.stride, GetRowStride(c.bytes)) << c.bytes;
}

// ------------------------------------------------------------ noise tables

// The runtime library's generator, written out: state * 214013 + 2531011,
// answering bits 16..30.
struct CrtRand {
    uint32_t state;
    int Next()
    {
        state = state * 214013u + 2531011u;
        return (int)((state >> 16) & 0x7FFF);
    }
};

TEST(NoiseTables, FollowTheSeededGeneratorAndRepeatInEveryRun)
{
    InitNoiseTables();
    CrtRand reference{18237};
    for (int i = 0; i < 256; ++i) {
        int expected = reference.Next() % 255;
        ASSERT_EQ(expected, NoiseHash[i]) << i;
        ASSERT_EQ(expected, NoiseHash[i + 256]) << i;
        float ramp = (float)expected / 255.0f * 2.0f - 1.0f;
        EXPECT_FLOAT_EQ(ramp * 0.70710677f, NoiseGradient1[i]);
        EXPECT_EQ(NoiseGradient1[i], NoiseGradient1[i + 256]);
    }
    // Three draws per gradient, then the shuffle's draws.
    for (int i = 0; i < 256; ++i) {
        float v[3];
        for (float& c : v)
            c = (float)(reference.Next() % 512 - 256) / 256.0f;
        float length = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(length > 0 ? v[k] / length : 0.0f, NoiseGradient3[i][k], 1e-6f) << i;
    }
    std::vector<int> permutation(256);
    for (int i = 0; i < 256; ++i)
        permutation[i] = i;
    for (int i = 255; i > 0; --i)
        std::swap(permutation[i], permutation[reference.Next() % 256]);
    for (int i = 0; i < 514; ++i)
        ASSERT_EQ(permutation[i % 256], NoisePermutation[i]) << i;

    // Unit gradients (or zero ones), fourth component 0, copies behind.
    for (int i = 0; i < 514; ++i) {
        const float* g = NoiseGradient3[i];
        float length = sqrtf(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        EXPECT_TRUE(fabsf(length - 1.0f) < 1e-5f || length == 0.0f) << i;
        EXPECT_EQ(0.0f, g[3]);
        EXPECT_EQ(0, memcmp(NoiseGradient3[i % 256], g, sizeof(float) * 4)) << i;
    }

    // The program's start asks for them after the engine's binding built
    // them: a second call rebuilds nothing and leaves the program's
    // generator where it was.
    std::vector<int> hash(NoiseHash, NoiseHash + 512);
    const unsigned seed = GetTickCount();
    srand(seed);
    InitNoiseTables();
    CrtRand program{seed};
    EXPECT_EQ(program.Next(), rand());
    EXPECT_EQ(hash, std::vector<int>(NoiseHash, NoiseHash + 512));
}

// ------------------------------------------------------------ file types

std::string DefaultValue(const std::string& key)
{
    char text[1000] = "";
    LONG size = sizeof(text);
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), text, &size) != ERROR_SUCCESS)
        return "<missing>";
    return text;
}

void SetDefault(const std::string& key, const char* text)
{
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, text, strlen(text)));
}

std::string ModuleIcon(const char* index)
{
    char module[MAX_PATH];
    GetModuleFileNameA(NULL, module, sizeof(module));
    return std::string(module) + "," + index;
}

// Keys of the test's own extension; removed before and after.
class FileTypes : public testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        SHDeleteKeyA(HKEY_CLASSES_ROOT, ".spxh1");
        SHDeleteKeyA(HKEY_CLASSES_ROOT, "SX_H1_FILE");
    }
};

TEST_F(FileTypes, FreshExtensionGetsTypeDescriptionAndModuleIcon)
{
    RegisterFileType(".spxh1", "SX_H1_FILE", "Spiralix Test Files", "-162");
    EXPECT_EQ("SX_H1_FILE", DefaultValue(".spxh1"));
    EXPECT_EQ("Spiralix Test Files", DefaultValue("SX_H1_FILE"));
    EXPECT_EQ(ModuleIcon("-162"), DefaultValue("SX_H1_FILE\\DefaultIcon"));
    // No open command is written.
    EXPECT_EQ("<missing>", DefaultValue("SX_H1_FILE\\shell\\open\\command"));
    // Registering again (the program's own association) changes nothing.
    RegisterFileType(".spxh1", "SX_H1_FILE", "Spiralix Test Files", "-162");
    EXPECT_EQ("SX_H1_FILE", DefaultValue(".spxh1"));
}

TEST_F(FileTypes, ForeignOwnerKeepsTheExtension)
{
    SetDefault(".spxh1", "Other.Program");
    RegisterFileType(".spxh1", "SX_H1_FILE", "Spiralix Test Files", "-162");
    EXPECT_EQ("Other.Program", DefaultValue(".spxh1"));
    EXPECT_EQ("<missing>", DefaultValue("SX_H1_FILE"));
}

// The program's seven types, with ".par" owned by another program: that
// one stays, the others are the program's.
TEST(FileTypesOfTheProgram, ForeignParStaysOthersAreRegistered)
{
    std::string savedPar = DefaultValue(".par");
    SetDefault(".par", "Foreign.Parameters");
    RegisterFileTypes();
    EXPECT_EQ("Foreign.Parameters", DefaultValue(".par"));
    struct Case {
        const char *extension, *progId, *icon;
    };
    const Case cases[] = {{".scl", "SX_SCL_FILE", "-160"}, {".sfm", "SX_SFM_FILE", "-161"},
                          {".str", "SX_STR_FILE", "-159"}, {".map", "SX_MAP_FILE", "-163"},
                          {".ifs", "SX_IFS_FILE", "-164"}, {".l", "SX_LSYST_FILE", "-165"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.progId, DefaultValue(c.extension));
        EXPECT_EQ(ModuleIcon(c.icon), DefaultValue(std::string(c.progId) + "\\DefaultIcon"));
    }
    if (savedPar == "<missing>")
        SHDeleteKeyA(HKEY_CLASSES_ROOT, ".par");
    else
        SetDefault(".par", savedPar.c_str());
}

// ------------------------------------------------------------ run state

TEST(RunState, ReadsTheWholeRecordAndMarksTheRun)
{
    PApplication app(GetModuleHandleA(NULL));
    PApplication* saved = g_App;
    g_App = &app;
    char previous[100];
    struct Case {
        const char* stored;
        bool unclean;
    };
    // "Successfully terminated" is 24 bytes: a 20-byte read would lose it
    // and take the clean end for an unclean one.
    const Case cases[] = {{"Running", true}, {"Successfully terminated", false}, {"", false}};
    for (const Case& c : cases) {
        app.SetRegistryString("Properties", "RunState", c.stored);
        EXPECT_EQ(c.unclean, MarkRunStarted(previous)) << c.stored;
        EXPECT_STREQ(c.stored, previous);
        char now[100];
        ASSERT_EQ(0, app.GetRegistryString("Properties", "RunState", now));
        EXPECT_STREQ("Running", now);
    }
    app.SetRegistryString("Properties", "RunState", "Successfully terminated");
    g_App = saved;
}

// ------------------------------------------------------------ folders

std::string TempFolder(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    return std::string(temp) + name;
}

bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(DataFolders, FreshMachineGetsTheFolderAndItsSubFolders)
{
    std::string root = TempFolder("spx-h1-data");
    SHFILEOPSTRUCTA op = {};
    std::string from = root + '\0';
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
    ASSERT_FALSE(IsFolder(root));
    CreateDataFolders(root.c_str());
    for (const char* sub : {"", "\\Fractals", "\\Palettes", "\\Formulas\\Compiler", "\\Presets",
                            "\\Anims", "\\Pictures", "\\Textures"})
        EXPECT_TRUE(IsFolder(root + sub)) << sub;

    // DeleteFolderFiles empties a folder of files and leaves sub-folders.
    std::string file = root + "\\Fractals\\job.dat";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    DeleteFolderFiles((root + "\\Fractals").c_str());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));
    DeleteFolderFiles(root.c_str());
    EXPECT_TRUE(IsFolder(root + "\\Fractals"));
    SHFileOperationA(&op);
}

// ------------------------------------------------------------ loader paths

TEST(CompilerSearchPath, DataFoldersOwnFormulaFolderIsDropped)
{
    struct Case {
        const char *path, *expected;
    };
    const Case cases[] = {
        {"C:\\a;C:\\Data\\Formulas;C:\\b", "C:\\a;C:\\b"},
        {"c:\\data\\FORMULAS;C:\\a;", "C:\\a"},           // case-free, trailing ';' goes
        {"C:\\Data\\Formulas\\Compiler", "C:\\Data\\Formulas\\Compiler"},  // sub-folders stay
        {"C:\\Data\\Formulas", ""},
    };
    for (const Case& c : cases) {
        char list[200];
        strcpy(list, c.path);
        DropOwnFormulaFolder(list, "C:\\Data");
        EXPECT_STREQ(c.expected, list) << c.path;
    }
}

std::vector<std::string> g_Visited;

TEST(CompilerSearchPath, FolderWalkSkipsEmptyPartsAndStopsWhenCancelled)
{
    g_Visited.clear();
    ForEachFolder("C:\\a;;C:\\b;C:\\c", [](const char* folder) {
        g_Visited.push_back(folder);
        if (g_Visited.size() == 2)
            WorkerCancelState = 1;
    });
    WorkerCancelState = 0;
    EXPECT_EQ((std::vector<std::string>{"C:\\a", "C:\\b"}), g_Visited);
}

TEST(ConversionQuestion, NamesTheKindsFoundInAllThreePlaces)
{
    struct Case {
        int fractint, ultraFractal;
        const char* kinds;
    };
    const Case cases[] = {{2, 3, "UltraFractal and FractInt"}, {0, 1, "UltraFractal"}, {4, 0, "FractInt"}};
    for (const Case& c : cases) {
        char text[2000];
        FormatConversionQuestion(c.fractint, c.ultraFractal, text, sizeof(text));
        std::string s = text;
        std::string first = std::string("Spiralix has found ") + c.kinds + " formulas in the compiler";
        EXPECT_EQ(0u, s.find(first)) << s;
        EXPECT_NE(std::string::npos, s.find(std::string("for each ") + c.kinds + " file"));
        EXPECT_NE(std::string::npos, s.find(std::string("add further ") + c.kinds + " formulas"));
        EXPECT_NE(std::string::npos, s.find("choose \"Import formulas\" from the menu"));
    }
}

// ------------------------------------------------------------ message loop

// A key typed into a text field is the field's, though a plain letter is
// an accelerator elsewhere: "I" (Calculation > Boxzoom in) took every
// lower-case i typed into a tool window's field and zoomed the fractal
// into its box. Function keys, Escape and Ctrl or Alt combinations, and
// every key outside a field, stay accelerators.
TEST(MessageLoop, KeysTypedIntoATextFieldStayText)
{
    // The libraries of the rich edit and of the formula editor's own
    // class, held for this test only: a stand-in class of the editor's
    // name would stay and keep the real one from registering.
    HMODULE richEdit = LoadLibraryA("riched20.dll");
    HMODULE sciLexer = LoadLibraryA("SciLexer.DLL");
    ASSERT_NE((HMODULE)NULL, sciLexer) << GetLastError();
    HWND combo = CreateWindowA("COMBOBOX", "", CBS_DROPDOWN, 0, 0, 80, 80, NULL, NULL, NULL, NULL);
    ASSERT_NE((HWND)NULL, combo) << GetLastError();
    const struct {
        const char* name;
        HWND window;
        bool field;
    } windows[] = {
        {"edit", CreateWindowA("EDIT", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL), true},
        {"combo box's edit", GetWindow(combo, GW_CHILD), true},
        {"rich edit", CreateWindowA("RichEdit20A", "", ES_MULTILINE, 0, 0, 10, 10, NULL, NULL, NULL, NULL), true},
        {"formula editor", CreateWindowA("Scintilla", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL), true},
        {"combo box", combo, false},
        {"button", CreateWindowA("BUTTON", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL), false},
    };
    struct Key {
        UINT message;
        WPARAM key;
        bool text;
    };
    const Key keys[] = {
        {WM_KEYDOWN, 'I', true},          {WM_KEYDOWN, '7', true},        {WM_KEYDOWN, VK_SPACE, true},
        {WM_KEYDOWN, VK_OEM_PERIOD, true}, {WM_KEYDOWN, VK_DELETE, true}, {WM_KEYDOWN, VK_LEFT, true},
        {WM_CHAR, 'i', true},             {WM_KEYDOWN, VK_F5, false},     {WM_KEYDOWN, VK_ESCAPE, false},
        {WM_KEYDOWN, VK_F2, false},       {WM_KEYUP, 'I', false},         {WM_SYSKEYDOWN, 'I', false},
        {WM_CHAR, 27, false},
    };
    for (const auto& w : windows) {
        ASSERT_NE((HWND)NULL, w.window) << w.name << " " << GetLastError();
        for (const Key& k : keys) {
            MSG msg = {w.window, k.message, k.key, 0, 0, {0, 0}};
            EXPECT_EQ(w.field && k.text, IsTypedIntoTextField(msg)) << w.name << ", key " << k.key;
        }
    }
    // With Ctrl or Alt held a letter stays an accelerator in a field too
    // (Ctrl+O loads from wherever the focus is).
    BYTE state[256];
    GetKeyboardState(state);
    for (int modifier : {VK_CONTROL, VK_MENU}) {
        BYTE held[256];
        memcpy(held, state, sizeof held);
        held[modifier] = 0x80;
        SetKeyboardState(held);
        MSG msg = {windows[0].window, WM_KEYDOWN, 'O', 0, 0, {0, 0}};
        EXPECT_FALSE(IsTypedIntoTextField(msg)) << "modifier " << modifier;
    }
    SetKeyboardState(state);
    for (const auto& w : windows)
        if (w.window != combo && GetParent(w.window) != combo)
            DestroyWindow(w.window);
    DestroyWindow(combo);
    FreeLibrary(sciLexer);
    FreeLibrary(richEdit);
}

// Escape in an editor opened over a tree's or a list's row is the
// editor's, which ends the rename with the old name kept: as Calculation >
// Stop's accelerator it never reached the editor, which stayed open with
// the typed text until the next click renamed the row. Elsewhere, in a
// plain field among them, Escape stays the accelerator.
TEST(MessageLoop, EscapeInAnEditorOverARowIsTheEditors)
{
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    HWND frame = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, NULL, NULL, NULL, NULL);
    HWND tree = CreateWindowA(WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, 0, 0, 200, 200, frame, NULL,
                              NULL, NULL);
    ASSERT_NE((HWND)NULL, tree) << GetLastError();
    char name[] = "Startup";
    TVINSERTSTRUCTA insert = {};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = name;
    HTREEITEM item = (HTREEITEM)SendMessageA(tree, TVM_INSERTITEMA, 0, (LPARAM)&insert);
    SetFocus(tree);
    HWND labelEditor = (HWND)SendMessageA(tree, TVM_EDITLABELA, 0, (LPARAM)item);
    ASSERT_NE((HWND)NULL, labelEditor);
    HWND field = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 10, 10, frame, NULL, NULL, NULL);
    const struct {
        const char* what;
        MSG msg;
        bool editors;
    } cases[] = {
        {"Escape in the tree's label editor", {labelEditor, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}}, true},
        {"its release", {labelEditor, WM_KEYUP, VK_ESCAPE, 0, 0, {0, 0}}, false},
        {"Enter there", {labelEditor, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}}, false},
        {"Escape in the tree", {tree, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}}, false},
        {"Escape in a plain field", {field, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.editors, IsEscapeOfInPlaceEditor(c.msg)) << c.what;
    SendMessageA(tree, TVM_ENDEDITLABELNOW, TRUE, 0);
    DestroyWindow(frame);
}

// ------------------------------------------------------------ file requesters

// Every requester gets its title, its starting folder and its mode at
// start; the commands that show the parameter files', the formula files'
// and the render job's requesters show them with those titles.
TEST(FileRequesters, StartUpTitlesFoldersAndModesReachTheCommands)
{
    const std::string saved[] = {ProjectFolder, PaletteFolder, FormulaFolder, PicturePath, ExportPath, AnimPath};
    strcpy(ProjectFolder, "C:\\Fractals");
    strcpy(PaletteFolder, "C:\\Palettes");
    strcpy(FormulaFolder, "C:\\Formulas");
    strcpy(PicturePath, "C:\\Pictures");
    strcpy(ExportPath, "C:\\Export");
    strcpy(AnimPath, "C:\\Anims");
    CreateFileRequesters();
    const struct {
        int kind;
        const char *title, *folder;
        int mode;
    } cases[] = {
        {FR_PARAMETERS, "Loading fractal data structures", "C:\\Fractals", FD_OPEN_MULTIPLE},
        {FR_GENERAL_LOAD, "Loading...", "C:\\Fractals", FD_OPEN_MULTIPLE},
        {FR_SAVE_PARAMETERS, "Saving fractal data structures", "C:\\Fractals", FD_SAVE},
        {FR_PALETTES, "Loading palettes", "C:\\Palettes", FD_OPEN_MULTIPLE},
        {FR_SAVE_PALETTE, "Saving palette...", "C:\\Palettes", FD_SAVE},
        {FR_FORMULA_FILES, "Loading formulas", "C:\\Formulas", FD_OPEN_MULTIPLE},
        {FR_SAVE_FORMULAS, "Saving formulas...", "C:\\Formulas", FD_SAVE},
        {FR_IMAGE_FRACTALS, "Loading fractal image...", "C:\\Pictures", FD_OPEN},
        {FR_SAVE_IMAGES, "Saving fractal image...", "C:\\Pictures", FD_SAVE},
        {FR_EXPORT_3D, "Exporting fractal object...", "C:\\Export", FD_SAVE},
        {FR_ANIMATION_OUTPUT, "Saving animation. Choose path and base name...", "C:\\Anims", FD_SAVE},
        {FR_RENDER_JOB_FILE, "Render Jobs - choose a parameter file...", "C:\\Fractals", FD_OPEN},
        {FR_RENDER_JOB_DESTINATION, "Render Jobs - choose a destination path...", "C:\\Fractals", FD_OPEN},
        {FR_ANIMATION_DATA, "Loading animation. Choose path...", "C:\\Anims", FD_OPEN},
    };
    for (const auto& c : cases) {
        const FileDialog& requester = g_FileRequesters[c.kind];
        EXPECT_STREQ(c.title, requester.title) << c.kind;
        EXPECT_STREQ(c.folder, requester.initialDir) << c.kind;
        EXPECT_EQ(c.mode, requester.mode) << c.kind;
    }

    static std::vector<std::string> shown;
    shown.clear();
    FileRequesterRunner previous = g_FileRequesterRunner.Get();
    g_FileRequesterRunner = [](OPENFILENAMEA* request, bool) -> BOOL {
        shown.push_back(request->lpstrTitle != nullptr ? request->lpstrTitle : "");
        return FALSE;
    };
    LoadParameterFiles();
    std::vector<std::string> paths;
    ChooseFormulaFilesToOpen(FORMULA_KIND_IFS, &paths);
    ChooseFormulaFilesToOpen(FORMULA_KIND_LSYSTEM, &paths);
    HandleButtonRequest(2504);  // the Render Job window's Browse...
    g_FileRequesterRunner = previous;
    EXPECT_EQ((std::vector<std::string>{"Loading fractal data structures", "Loading formulas", "Loading formulas",
                                        "Render Jobs - choose a parameter file..."}),
              shown);
    EXPECT_EQ(FD_OPEN_MULTIPLE, g_FileRequesters[FR_PARAMETERS].mode)
        << "the render job's choice of one file leaves the parameter files' requester as it was";

    char* const folders[] = {ProjectFolder, PaletteFolder, FormulaFolder, PicturePath, ExportPath, AnimPath};
    for (int i = 0; i < 6; ++i)
        strcpy(folders[i], saved[i].c_str());
}

// ------------------------------------------------------------ splash

TEST(Splash, TrueColourDisplaysGetDialog110OthersDialog111)
{
    const int cases[][2] = {{24, 110}, {16, 111}, {32, 111}, {8, 111}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], SplashDialog::ResourceForDepth(c[0])) << c[0];
}

// A dialog that has already ended (closed by the user while the loader
// finished) is not waited for.
TEST(Splash, FinishAfterTheDialogEndedReturnsAtOnce)
{
    SplashDialog splash;
    splash.window = NULL;
    splash.MarkEnded();
    // Waiting for it would never end: the timeout only catches that hang.
    EXPECT_TRUE(ReturnsWithin([&] { splash.Finish(); }, 60000));
    EXPECT_EQ((HWND)NULL, splash.window);
}

// ------------------------------------------------------------ power-off

struct PowerOffRecord {
    DWORD idle = 0;
    bool privilege = true;
    int calls = 0;
    UINT flags = 0;
} g_Power;

TEST(PowerOff, OnlyAfterAMinuteWithoutInputAndWithThePrivilege)
{
    ComputerShutdown saved = g_ComputerShutdown;
    g_ComputerShutdown.millisecondsSinceInput = [] { return g_Power.idle; };
    g_ComputerShutdown.enableShutdownPrivilege = [] { return g_Power.privilege; };
    g_ComputerShutdown.exitWindows = [](UINT flags, DWORD) -> BOOL {
        g_Power.calls++;
        g_Power.flags = flags;
        return TRUE;
    };
    PApplication app(GetModuleHandleA(NULL));
    struct Case {
        DWORD idle;
        bool privilege, result;
    };
    const Case cases[] = {{59999, true, false}, {60000, false, false}, {60000, true, true}};
    for (const Case& c : cases) {
        g_Power.idle = c.idle;
        g_Power.privilege = c.privilege;
        int before = g_Power.calls;
        EXPECT_EQ(c.result, app.ShutdownComputerIfIdle()) << c.idle;
        EXPECT_EQ(c.result ? 1 : 0, g_Power.calls - before);
    }
    EXPECT_EQ((UINT)(EWX_POWEROFF | EWX_FORCEIFHUNG), g_Power.flags);
    g_ComputerShutdown = saved;
}

}  // namespace
