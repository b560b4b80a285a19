// The start-up loader's walk: each kind of file in its folders reaches its
// reader (the lists fill, a broken render job is deleted) in the loaders'
// order, the compiler search path loses the data folder's own formula
// folder, and the stop state: once set, no later folder or loader runs and
// the state is left for the main thread (the splash dialog is not touched);
// the compiler's four kinds of formula file, each with its own text, and
// the foreign kinds after them, counted for the conversion offer.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/StartupLoader.h"
#include "document/FractalFolder.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaLoader.h"
#include "formulas/FormulaNode.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "foundation/Services.h"

namespace {

// The scan progress the splash dialog shows, one text per file as its
// reader starts; a text ending in g_StopAt sets the stop state.
std::vector<std::string> g_Shown;
std::string g_StopAt;

void Show(const char* text)
{
    g_Shown.push_back(text);
    std::string shown = text;
    if (!g_StopAt.empty() && shown.size() >= g_StopAt.size() &&
        shown.compare(shown.size() - g_StopAt.size(), g_StopAt.size(), g_StopAt) == 0)
        WorkerCancelState = 1;
}

struct Fixture {
    const char* file;
    const char* text;
};

// One small readable file per kind; the render job is not one, so its
// reader deletes it.
const Fixture kFiles[] = {
    {"formulas\\a.ifs", "Leaf {\n0.5 0 0 0.5 0 0 1\n}\n"},
    {"formulas\\b.l", "Koch {\n  Angle 6\n  Axiom F\n  F=F+F--F+F\n}\n"},
    {"formulas\\c.flt", "Halve {\n  NAME=\"Halve\" SIZE=1 DIVISOR=2\n  values:\n  1\n}\n"},
    {"palettes\\d.map", "0 100 200\n30 100 180\n60 100 160\n90 100 140\n"},
    {"palettes\\e.ugr",
     "warm {\ngradient:\n  title=\"Warm\" index=0 color=255 index=200 color=65535 index=400 color=1\n}\n"},
    {"params\\f.par", "First {\n}\n"},
    {"params\\g.upr", "Second {\n}\n"},
    {"params2\\h.par", "Third {\n}\n"},
    {"data\\RenderJobs\\i.dat", "not a render job"},
    {"compiler\\j.str", "LoaderWalkJ {\n}\n"},
    {"compiler\\k.sfm", "LoaderWalkK {\n}\n"},
    {"compiler\\l.scl", "LoaderWalkL {\n}\n"},
    {"compiler\\m.lib", "LoaderWalkM {\n}\n"},
    {"compiler\\n.uxf", "LoaderWalkN {\n}\n"},
    {"compiler\\o.ufm", "LoaderWalkO {\n}\n"},
    {"compiler\\p.frm", "LoaderWalkP {\n}\n"},
    {"compiler\\q.ucl", "LoaderWalkQ {\n}\n"},
};

class LoaderWalk : public testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof(temp), temp);
        root_ = std::string(temp) + "spx-h1-loader";
        for (const char* sub : {"", "\\formulas", "\\palettes", "\\params", "\\params2", "\\data",
                                "\\data\\Formulas", "\\data\\RenderJobs", "\\compiler"})
            CreateDirectoryA((root_ + sub).c_str(), NULL);
        for (const Fixture& f : kFiles) {
            FILE* stream = fopen(Path(f.file).c_str(), "w");
            ASSERT_NE(nullptr, stream) << f.file;
            fputs(f.text, stream);
            fclose(stream);
        }
        savedServices_ = Services();
        Services().setSplashText = &Show;
        g_Shown.clear();
        g_StopAt.clear();
        snprintf(FormulaPath, sizeof(FormulaPath), "%s\\formulas", root_.c_str());
        snprintf(PalettePath, sizeof(PalettePath), "%s\\palettes", root_.c_str());
        snprintf(ProjectPath, sizeof(ProjectPath), "%s\\params;%s\\params2", root_.c_str(),
                 root_.c_str());
        // The compiler path names the data folder's own formula folder second.
        std::string compiler = root_ + "\\compiler;" + root_ + "\\DATA\\formulas";
        SetCompilerFormulaPath(compiler.c_str());
        savedApp_ = g_App;
        g_App = &app_;
        snprintf(app_.dataFolder, sizeof(app_.dataFolder), "%s\\data", root_.c_str());
        snprintf(app_.renderJobFolder, 512, "%s\\data\\RenderJobs", root_.c_str());
        WorkerCancelState = 0;
    }
    void TearDown() override
    {
        Services() = savedServices_;
        g_App = savedApp_;
        WorkerCancelState = 0;
        SetCompilerFormulaPath(NULL);
        for (NodeList* list : {&g_IfsFormulas, &g_LSystemFormulas, &g_ImageFilters, &g_Palettes})
            for (const char* name : {"Leaf", "Koch", "Halve", "D", "Warm"})
                if (ListNode* node = list->Find(name)) {
                    list->Remove(node);
                    delete node;
                }
        for (FractalFolder* folder : Folders())
            DeleteFolder(folder, false, false);
        // The compiler folder's root node in each formula tree.
        for (int kind : {FK_TRANSFORMATION, FK_ITERATION, FK_COLORING, FK_LIBRARY}) {
            NodeList* roots = FormulaRoot(kind);
            for (ListNode* n = roots->GetHead(); n != NULL;) {
                FormulaNode* node = static_cast<FormulaNode*>(n);
                n = n->next;
                if (node->nameText != NULL && _stricmp(node->nameText, Path("compiler").c_str()) == 0) {
                    roots->Remove(node);
                    DeleteFormulaNodes(&node->children);
                    delete node;
                }
            }
        }
        for (const Fixture& f : kFiles)
            DeleteFileA(Path(f.file).c_str());
    }
    std::string Path(const char* file) const { return root_ + "\\" + file; }
    // The fractal folders the parameter files of the fixture made.
    std::vector<FractalFolder*> Folders() const
    {
        std::vector<FractalFolder*> made;
        for (ListNode* n = FolderList.GetHead(); n; n = n->next) {
            FractalFolder* folder = static_cast<FractalFolder*>(n);
            if (_strnicmp(folder->path, root_.c_str(), root_.size()) == 0)
                made.push_back(folder);
        }
        return made;
    }
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (FractalFolder* folder : Folders())
            names.push_back(folder->name);
        return names;
    }
    // The shown texts that name a file of the fixture, in order.
    static std::vector<std::string> FilesShown()
    {
        std::vector<std::string> named;
        for (const std::string& text : g_Shown)
            for (const Fixture& f : kFiles) {
                std::string file = strrchr(f.file, '\\') + 1;
                if (text.size() > file.size() &&
                    text.compare(text.size() - file.size() - 1, std::string::npos, " " + file) == 0)
                    named.push_back(text);
            }
        return named;
    }

    std::string root_;
    ShellServices savedServices_;
    PApplication app_{GetModuleHandleA(NULL)};
    PApplication* savedApp_ = nullptr;
};

TEST_F(LoaderWalk, EachKindReachesItsReaderInOrderAndTheOwnFormulaFolderLeavesTheSearchPath)
{
    // A Fractint file whose converted twin is as new as it is not counted:
    // the twin of the same tree is scanned first.
    const std::string twin = Path("compiler\\sub"), frm = twin + "\\r.frm", sfm = twin + "\\r.frm.sfm";
    CreateDirectoryA(twin.c_str(), NULL);
    for (const std::string& file : {frm, sfm}) {
        FILE* stream = fopen(file.c_str(), "w");
        ASSERT_NE(nullptr, stream) << file;
        fputs("Twin {\n}\n", stream);
        fclose(stream);
        HANDLE h = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
        FILETIME time = {0x12345678, 0x01D00000};
        EXPECT_TRUE(SetFileTime(h, NULL, NULL, &time));
        CloseHandle(h);
    }
    FractintFileCount = UltraFractalFileCount = 7;

    LoadRenderJobsAndFormulas();
    LoadPaletteFolders();
    LoadParameterFolders();
    LoadImageFilterFolders();
    for (const std::string& file : {frm, sfm})
        DeleteFileA(file.c_str());
    RemoveDirectoryA(twin.c_str());
    EXPECT_EQ((std::vector<std::string>{
                  "Loading Render Jobs i.dat", "Loading IFS formula a.ifs", "Loading LSystem formula b.l",
                  "Loading Compiler Transformations j.str", "Loading Transformations n.uxf", "Loading Formulas k.sfm",
                  "Loading Formulas o.ufm", "Loading Formulas p.frm", "Loading Coloring l.scl",
                  "Loading Coloring q.ucl", "Loading Function Libraries m.lib", "Loading parameter file f.par",
                  "Loading parameter file g.upr", "Loading parameter file h.par", "Loading Image Filters c.flt"}),
              FilesShown());
    EXPECT_EQ(1, FractintFileCount) << "p.frm, not r.frm with its twin";
    EXPECT_EQ(3, UltraFractalFileCount);
    FractintFileCount = UltraFractalFileCount = 0;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(Path("data\\RenderJobs\\i.dat").c_str()))
        << "a file that is no render job is deleted";
    EXPECT_NE(nullptr, g_IfsFormulas.Find("Leaf"));
    EXPECT_NE(nullptr, g_LSystemFormulas.Find("Koch"));
    EXPECT_NE(nullptr, g_ImageFilters.Find("Halve"));
    EXPECT_NE(nullptr, g_Palettes.Find("D")) << "the map, named after its file";
    EXPECT_NE(nullptr, g_Palettes.Find("Warm")) << "the gradient, named by its title";
    EXPECT_EQ((std::vector<std::string>{"F.Par", "G.Upr", "H.Par"}), FolderNames())
        << "one folder per parameter file, both extensions";
    EXPECT_EQ(root_ + "\\compiler", std::string(CompilerFormulaPath));
}

TEST_F(LoaderWalk, StopLeavesLaterFoldersAndLoadersAloneAndTheStateSet)
{
    g_StopAt = " f.par";
    EXPECT_EQ(0u, StartupLoaderThread(NULL));
    // The first parameter file stops the walk once it is read: neither its
    // ".upr" sibling, nor the second parameter folder, nor the image
    // filters are read.
    ASSERT_FALSE(g_Shown.empty());
    EXPECT_EQ("Loading parameter file f.par", g_Shown.back());
    EXPECT_EQ((std::vector<std::string>{"F.Par"}), FolderNames());
    EXPECT_EQ(nullptr, g_ImageFilters.Find("Halve"));
    EXPECT_NE(nullptr, g_Palettes.Find("D")) << "the loaders before the stop ran";
    EXPECT_EQ(1, WorkerCancelState);
}

}  // namespace
