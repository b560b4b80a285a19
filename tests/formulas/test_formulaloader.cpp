// Loading formula folders into the four trees: the folder scan, reuse of
// nodes on a second load, the search path, foreign files, and the loader
// thread beside the progress dialog (run without a window).
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "app/ScanProgressDialog.h"
#include "formulas/FormulaLoader.h"
#include "formulas/FormulaNode.h"
#include "foundation/FileUtil.h"
#include "foundation/Services.h"
#include "tests/formulas/FormulaTestSupport.h"

using namespace formulatest;

namespace {

// Runs the folder and file scans over a small temporary tree and compares the nodes they put into
// the four formula trees, then runs a whole load with its worker thread. The trees, the compiler's
// search path, the progress runner and the foreign file counters are globals. The fixture clears
// the first three after its tests; tests without the fixture, and the one that counts foreign
// files, clean up after themselves. Load tests put a function into g_ScanProgressRunner so that no
// window opens. The last test shows the real dialog and closes it from a second thread.
class FormulaLoaderTest : public testing::Test {
protected:
    // The files lie at different depths, so each tree expects another set of names: three kinds
    // have a file in the root, the library is one level down, and a second .sfm is two levels
    // down. notes.txt has no formula extension and must not turn up in a tree.
    void SetUp() override
    {
        root = folder.MakeFolder("Formulas");
        folder.MakeFolder("Formulas\\sub\\deeper");
        folder.CopyFixture("mixed.sfm", "Formulas\\a.sfm");
        folder.CopyFixture("lfonly.scl", "Formulas\\b.scl");
        folder.CopyFixture("mathlib.lib", "Formulas\\sub\\m.lib");
        folder.CopyFixture("mixed.sfm", "Formulas\\sub\\deeper\\d.sfm");
        WriteBytes(folder / "Formulas\\t.str", Crlf("move {\n}\n"));
        WriteBytes(folder / "Formulas\\notes.txt", "not a formula file");
    }
    // These globals outlive the test. A runner left in place would also replace the dialog in
    // later loads.
    void TearDown() override
    {
        ClearFormulaTrees();
        SetCompilerFormulaPath(nullptr);
        g_ScanProgressRunner = nullptr;
    }

    // Gives the first root folder of a tree, or null while the tree is empty. After a second load
    // from another folder, the newer root has to be taken from the list itself.
    static FormulaNode* RootNode(int kind)
    {
        NodeList* list = FormulaRoot(kind);
        return list->Count() > 0 ? static_cast<FormulaNode*>(list->GetHead()) : nullptr;
    }

    // The display names of a node's children, joined with ",".
    static std::string Names(const FormulaNode* node)
    {
        std::string names;
        for (ListNode* n = node->children.GetHead(); n; n = n->next)
            names += (names.empty() ? "" : ",") + std::string(n->name);
        return names;
    }

    TempFolder folder;
    std::string root;
};

TEST_F(FormulaLoaderTest, AFolderScanFillsEveryTreeWithItsFolderAndFiles)
{
    ScanFormulaFolder(root.c_str(), root.c_str());
    // The row number is the formula kind, so the rows must keep the order of the FK_ values.
    // Folders stand in each tree, even where they hold no file of its kind, and come before files:
    // "sub" precedes "a.sfm".
    const char* expected[FORMULA_KIND_COUNT][3] = {
        // root, sub, deeper
        {"sub,t.str", "deeper", ""},
        {"sub,a.sfm", "deeper", "d.sfm"},
        {"sub,b.scl", "deeper", ""},
        {"sub", "deeper,m.lib", ""},
    };
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(1, FormulaRoot(kind)->Count());
        FormulaNode* top = RootNode(kind);
        EXPECT_STREQ("Formulas", top->name);
        // The short name is what the tree shows. A root folder's nameText holds the full path.
        EXPECT_STREQ(root.c_str(), top->nameText);
        EXPECT_EQ(FNK_FOLDER, top->kind);
        EXPECT_EQ(kind, top->formulaKind);
        EXPECT_EQ(expected[kind][0], Names(top));
        FormulaNode* sub = Child(top, 0);
        EXPECT_EQ(top, sub->parent);
        EXPECT_EQ(expected[kind][1], Names(sub));
        EXPECT_EQ(expected[kind][2], Names(Child(sub, 0)));
    }
    // Child 0 is the folder "sub", so the file a.sfm is child 1.
    FormulaNode* a = Child(RootNode(FK_ITERATION), 1);
    EXPECT_EQ(FNK_FILE, a->kind);
    EXPECT_EQ(0.0, a->key);
    EXPECT_EQ(ReadBytes(FixturePath("mixed.sfm")).size(), a->size);
    EXPECT_TRUE(SameTime(LastWriteTime(root + "\\a.sfm"), a->lastWriteTime));
    char path[FORMULA_PATH_SIZE];
    // Child 0 of the library root is "sub", and there "deeper" comes before m.lib, which is why
    // the file has index 1. GetPath must give the full path again for a node below a subfolder.
    Child(Child(RootNode(FK_LIBRARY), 0), 1)->GetPath(path, sizeof path);
    EXPECT_EQ(root + "\\sub\\m.lib", path);
    // A scan called directly, without the loader thread, must leave the cancel state at rest.
    EXPECT_EQ(0, WorkerCancelState);
}

// Directory links made for one test and removed before the folder is, so
// that the removal does not follow them.
struct FolderLinks {
    std::vector<std::string> paths;
    // Returns false when the system lacks the function or refuses the link. A link is recorded
    // after it was made, so the destructor removes just those that exist.
    bool Add(const std::string& link, const std::string& target)
    {
        // Looked up: the program is built for systems without links. Flags
        // 1 | 2: a directory link, made without elevation where allowed.
        typedef BOOLEAN(WINAPI * CreateLink)(LPCSTR, LPCSTR, DWORD);
        // GetProcAddress returns a generic function pointer. The step through void* avoids the
        // compiler's warning about casting between unlike function types.
        CreateLink create = reinterpret_cast<CreateLink>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
        if (!create || !create(link.c_str(), target.c_str(), 1 | 2))
            return false;
        paths.push_back(link);
        return true;
    }
    // RemoveDirectoryA on a directory link removes the link and leaves its target alone. The
    // object is local to the test body, so this runs before the fixture's TempFolder member is
    // destroyed.
    ~FolderLinks()
    {
        for (const std::string& p : paths)
            RemoveDirectoryA(p.c_str());
    }
};

TEST_F(FormulaLoaderTest, AFolderReachedAgainThroughALinkIsScannedOnce)
{
    // Two links from a subfolder back to the root would make the scan
    // branch for ever.
    FolderLinks links;
    // If the first link succeeds and the second fails, the test is skipped, but leaving the body
    // still destroys links and so removes the first.
    if (!links.Add(root + "\\sub\\back1", root) || !links.Add(root + "\\sub\\back2", root))
        GTEST_SKIP() << "no directory links here";
    ScanFormulaFolder(root.c_str(), root.c_str());
    FormulaNode* sub = Child(RootNode(FK_LIBRARY), 0);
    // The links get no nodes of their own: "back1" and "back2" are missing beside the real folder
    // and file.
    EXPECT_EQ("deeper,m.lib", Names(sub));
    EXPECT_EQ("sub,a.sfm", Names(RootNode(FK_ITERATION)));
}

TEST_F(FormulaLoaderTest, ASecondScanReusesEveryNode)
{
    // The node pointers of the first scan are kept and compared after the second. Equal names
    // would not show whether a node was reused or built anew.
    ScanFormulaFolder(root.c_str(), root.c_str());
    FormulaNode* top = RootNode(FK_ITERATION);
    FormulaNode* sub = Child(top, 0);
    FormulaNode* a = Child(top, 1);
    FormulaNode* d = Child(Child(sub, 0), 0);
    WriteBytes(folder / "Formulas\\sub\\new.sfm", "n {\n}\n");
    // The same folder in another letter case.
    std::string upper = root;
    // The cast to unsigned char matters, because toupper is undefined for negative char values,
    // which letters outside ASCII can have.
    for (char& c : upper)
        c = (char)toupper((unsigned char)c);
    // The path differs in letter case alone. Were the comparison case sensitive, a second root
    // would appear and the count below would be 2.
    ScanFormulaFolder(upper.c_str(), root.c_str());
    EXPECT_EQ(1, FormulaRoot(FK_ITERATION)->Count());
    EXPECT_EQ(top, RootNode(FK_ITERATION));
    EXPECT_EQ(2, top->children.Count());
    EXPECT_EQ(sub, Child(top, 0));
    EXPECT_EQ(a, Child(top, 1));
    // The file written between the scans gets a node below the existing "sub" node, so reuse does
    // not keep new files out.
    EXPECT_EQ("deeper,new.sfm", Names(sub));
    EXPECT_EQ(d, Child(Child(sub, 0), 0));
}

TEST_F(FormulaLoaderTest, AFileScanAddsTheFileBelowItsRootFolder)
{
    std::string file = root + "\\sub\\m.lib";
    // The root passed here is the subfolder, so the tree starts at "sub" and the file hangs
    // directly below it, without a node for "Formulas".
    FormulaNode* node = ScanFormulaFile(file.c_str(), (root + "\\sub").c_str());
    ASSERT_NE(nullptr, node);
    ASSERT_EQ(1, FormulaRoot(FK_LIBRARY)->Count());
    EXPECT_STREQ("sub", RootNode(FK_LIBRARY)->name);
    EXPECT_EQ(node, Child(RootNode(FK_LIBRARY), 0));
    EXPECT_EQ(0.0, node->key);
    // Scanning the same file again gives back its existing node.
    EXPECT_EQ(node, ScanFormulaFile(file.c_str(), (root + "\\sub").c_str()));
    EXPECT_EQ(nullptr, ScanFormulaFile((root + "\\notes.txt").c_str(), root.c_str()));
    // The refused notes.txt must not leave an empty root folder behind in this tree.
    EXPECT_EQ(0, FormulaRoot(FK_ITERATION)->Count());
}

TEST(FormulaRootFolder, ADriveRootShowsAsDrive)
{
    FormulaNode* drive = FindOrMakeRootFolder(FK_COLORING, "C:\\");
    ASSERT_NE(nullptr, drive);
    EXPECT_STREQ("Drive C:\\", drive->name);
    EXPECT_EQ(drive, FindOrMakeRootFolder(FK_COLORING, "c:\\"));
    EXPECT_EQ(1, g_ColoringFormulas.Count());
    // The drive is found although the path lacks the closing backslash. The same call with 1 as
    // its last argument finds nothing.
    EXPECT_EQ(drive, FindFolderNodeByPath(drive, "C:", 1, 0));
    EXPECT_EQ(nullptr, FindFolderNodeByPath(drive, "C:", 1, 1));
    ClearFormulaTrees();
}

TEST(FormulaSearchPath, AddsAFolderOnlyWhenItIsNotAnElement)
{
    // Elements are compared whole and without regard to case. "D:\\Tw" is the start of an element
    // and "One" the end of one, so neither counts. With "C:\\OneMore;C:\\One" the search must go
    // on after the longer element that begins alike.
    struct Case {
        const char* list;
        const char* folder;
        bool element;
    } cases[] = {
        {"C:\\One;D:\\Two", "d:\\two", true},
        {"C:\\One;D:\\Two", "c:\\ONE", true},
        {"C:\\One;D:\\Two", "D:\\Tw", false},
        {"C:\\One;D:\\Two", "One", false},
        {"C:\\One;D:\\Two;", "D:\\Two", true},
        {"C:\\OneMore;C:\\One", "C:\\One", true},
        {"", "C:\\One", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.folder);
        EXPECT_EQ(c.element, IsFormulaPathElement(c.list, c.folder));
    }
    SetCompilerFormulaPath("C:\\One");
    EXPECT_FALSE(AddToCompilerFormulaPath("c:\\one"));
    // "C:\\On" is a mere prefix of "C:\\One", so it is added, after a semicolon. The call before
    // it returned false and left the path alone.
    EXPECT_TRUE(AddToCompilerFormulaPath("C:\\On"));
    EXPECT_STREQ("C:\\One;C:\\On", CompilerFormulaPath);
    SetCompilerFormulaPath(nullptr);
    // With no path set, the new folder becomes the whole path, without a leading semicolon.
    EXPECT_TRUE(AddToCompilerFormulaPath("E:\\x"));
    EXPECT_STREQ("E:\\x", CompilerFormulaPath);
    SetCompilerFormulaPath(nullptr);
}

TEST_F(FormulaLoaderTest, ForeignFilesAreCountedUnlessTheirTwinIsCurrent)
{
    WriteBytes(folder / "Formulas\\frac.frm", "f { }");
    WriteBytes(folder / "Formulas\\uf.UCL", "u { }");
    WriteBytes(folder / "Formulas\\lone.ufm", "l { }");
    FormulaNode* top = FindOrMakeRootFolder(FK_ITERATION, root.c_str());
    // A twin is named after the foreign file with a native extension added: frac.frm belongs to
    // frac.frm.sfm. The second twin is spelled in another letter case than its file uf.UCL and
    // must still match.
    FormulaNode* twin = new FormulaNode(FK_ITERATION, FNK_FILE);
    twin->nameText = _strdup("frac.frm.sfm");
    twin->SetName("frac.frm.sfm");
    top->InsertChild(twin);
    FormulaNode* ufTwin = new FormulaNode(FK_ITERATION, FNK_FILE);
    ufTwin->nameText = _strdup("UF.ucl.scl");
    ufTwin->SetName("UF.ucl.scl");
    top->InsertChild(ufTwin);

    // The counters are globals that the fixture does not reset, so they are set to zero here and
    // again at the end.
    FractintFileCount = UltraFractalFileCount = 0;
    // A twin with the same last-write time as the foreign file is current, so neither file is
    // counted below.
    twin->lastWriteTime = LastWriteTime(folder / "Formulas\\frac.frm");
    ufTwin->lastWriteTime = LastWriteTime(folder / "Formulas\\uf.UCL");
    EXPECT_EQ(nullptr, AddFormulaFile(root.c_str(), "frac.frm", top));
    EXPECT_EQ(nullptr, AddFormulaFile(root.c_str(), "uf.UCL", top));
    EXPECT_EQ(0, FractintFileCount);
    EXPECT_EQ(0, UltraFractalFileCount);

    // An edited foreign file (another time) counts again; so do files
    // without a twin and files that cannot be opened.
    twin->lastWriteTime.dwLowDateTime ^= 1;
    EXPECT_EQ(nullptr, AddFormulaFile(root.c_str(), "frac.frm", top));
    EXPECT_EQ(nullptr, AddFormulaFile(root.c_str(), "lone.ufm", top));
    EXPECT_EQ(nullptr, AddFormulaFile(root.c_str(), "missing.uxf", top));
    // The edited frac.frm makes one. The files lone.ufm and missing.uxf make two, and uf.UCL, not
    // added again, stays out of the count.
    EXPECT_EQ(1, FractintFileCount);
    EXPECT_EQ(2, UltraFractalFileCount);
    // Foreign files are counted but get no nodes: the two twins are still the only children.
    EXPECT_EQ(2, top->children.Count());
    FractintFileCount = UltraFractalFileCount = 0;
}

// Takes the place of the dialog's window run through g_ScanProgressRunner and passes its result
// back to the load.
int RunUntilClosed(ScanProgressDialog* dialog)
{
    return dialog->RunHeadless(20000);
}

TEST_F(FormulaLoaderTest, LoadingAFolderRunsTheLoaderBesideTheDialog)
{
    g_ScanProgressRunner = &RunUntilClosed;
    SetCompilerFormulaPath("C:\\Elsewhere");
    LoadFormulaFolder(root.c_str(), 0);
    // The folder goes behind the existing elements, so folders already in the path keep their
    // precedence.
    EXPECT_EQ("C:\\Elsewhere;" + root, CompilerFormulaPath);
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++)
        EXPECT_EQ(1, FormulaRoot(kind)->Count());
    EXPECT_EQ("sub,a.sfm", Names(RootNode(FK_ITERATION)));
    char text[100];
    const char* names[] = {"Loading", "Directory", "File"};
    for (int line = 0; line < 3; line++) {
        g_ScanProgressDialog.GetName(line, text, sizeof text);
        EXPECT_STREQ(names[line], text);
    }
    EXPECT_EQ(0, WorkerCancelState);

    // A single file from a folder of the path: the path stays as it is.
    LoadFormulaFolder((root + "\\sub\\m.lib").c_str(), 1);
    // The folder "sub" is not an element itself, though its parent is, so this load appends it.
    // The next load differs in letter case alone and adds nothing.
    EXPECT_EQ("C:\\Elsewhere;" + root + ";" + root + "\\sub", CompilerFormulaPath);
    LoadFormulaFolder((root + "\\SUB\\m.lib").c_str(), 1);
    EXPECT_EQ("C:\\Elsewhere;" + root + ";" + root + "\\sub", CompilerFormulaPath);
    // The first load made the root "Formulas". The single file came with its own folder "sub" as a
    // second root, at the tail of the list.
    ASSERT_EQ(2, FormulaRoot(FK_LIBRARY)->Count());
    FormulaNode* single = static_cast<FormulaNode*>(FormulaRoot(FK_LIBRARY)->GetTail());
    EXPECT_EQ("m.lib", Names(single));
}

// Global, because the splash text service is a plain function and cannot carry an object of the
// test.
std::vector<std::string> g_ScanTexts;
void RecordScanText(const char* text)
{
    g_ScanTexts.push_back(text);
}

// A folder loaded from the formula windows names each kind in its own
// words, not in those of the start-up scan ("Loading Compiler
// Transformations" there).
TEST_F(FormulaLoaderTest, AFolderLoadNamesEachKindInItsOwnWords)
{
    // The whole service table is copied and put back after the load, since the fixture's TearDown
    // does not restore it.
    const ShellServices saved = Services();
    Services().setSplashText = &RecordScanText;
    g_ScanTexts.clear();
    g_ScanProgressRunner = &RunUntilClosed;
    LoadFormulaFolder(root.c_str(), 0);
    Services() = saved;
    std::vector<std::string> named;
    for (const std::string& text : g_ScanTexts)
        for (const char* file : {" t.str", " a.sfm", " b.scl", " m.lib"})
            if (text.size() > strlen(file) && text.compare(text.size() - strlen(file), std::string::npos, file) == 0)
                named.push_back(text);
    // The order counts too: t.str comes before a.sfm, so the files of a folder go kind by kind
    // rather than by name.
    EXPECT_EQ((std::vector<std::string>{"Loading Transformations t.str", "Loading Formulas a.sfm",
                                        "Loading Coloring b.scl", "Loading Function Libaries m.lib"}),
              named);
}

// Returns without running the dialog, and with 2 where a dialog ended by the worker gives 1. The
// load must take this as an abort.
int AbortAtOnce(ScanProgressDialog*)
{
    return 2;
}

TEST_F(FormulaLoaderTest, AnAbortedLoadEndsTheWorker)
{
    g_ScanProgressRunner = &AbortAtOnce;
    LoadFormulaFolder(root.c_str(), 0);
    EXPECT_EQ(0, WorkerCancelState);
    // After the abort not even the root folder may stand in a tree.
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++)
        EXPECT_EQ(0, FormulaRoot(kind)->Count());
}

// Shared by the test and its helper thread. The test reads the two texts after waiting for the
// thread, so they need no lock.
struct DialogProbe {
    HANDLE runEnded;
    std::string name;
    std::string message;
};

// Plays the loader thread: waits for the window, sets a message, reads both texts back from the
// controls and closes the dialog from outside its own thread.
DWORD WINAPI CloseWhenOpen(LPVOID argument)
{
    DialogProbe* probe = static_cast<DialogProbe*>(argument);
    // Waits at most 400 times 25 ms, that is 10 seconds, for the window to open.
    for (int i = 0; i < 400 && !g_ScanProgressDialog.IsOpen(); i++)
        Sleep(25);
    // The handle is kept because the dialog's own field is null once it has ended, and the
    // fallback below still needs a window to post to.
    HWND window = g_ScanProgressDialog.window;
    g_ScanProgressDialog.SetMessage("C:\\some\\folder", 1);
    char text[600] = "";
    GetDlgItemTextA(window, IDC_SCAN_PROGRESS_NAME + 1, text, sizeof text);
    probe->name = text;
    GetDlgItemTextA(window, IDC_SCAN_PROGRESS_MESSAGE + 1, text, sizeof text);
    probe->message = text;
    g_ScanProgressDialog.Close();
    // Should the dialog not end, it is closed as by its Abort button, so
    // that the test fails instead of waiting for ever.
    if (WaitForSingleObject(probe->runEnded, 5000) != WAIT_OBJECT_0 && window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

TEST(ScanProgressDialog, TheWorkerEndsTheDialogWindow)
{
    // A manual-reset event, not yet signalled.
    DialogProbe probe{CreateEventA(nullptr, TRUE, FALSE, nullptr), "", ""};
    // Set before the window exists, so the dialog has to keep the name and show it on opening.
    g_ScanProgressDialog.SetName("Directory", 1);
    HANDLE thread = CreateThread(nullptr, 0, &CloseWhenOpen, &probe, 0, nullptr);
    int result = g_ScanProgressDialog.Run(nullptr);
    // Tells the helper that the dialog has ended, so that it does not post WM_CLOSE.
    SetEvent(probe.runEnded);
    // The probe lives on this stack and the thread writes to it, so the thread has to finish
    // first. The limit of 10 seconds exceeds the helper's own wait of 5.
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(probe.runEnded);
    EXPECT_EQ(1, result);
    EXPECT_EQ("Directory", probe.name);
    EXPECT_EQ("C:\\some\\folder", probe.message);
    EXPECT_FALSE(g_ScanProgressDialog.IsOpen());
    EXPECT_EQ(nullptr, g_ScanProgressDialog.window);
}

}  // namespace
