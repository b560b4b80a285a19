// The Fractal Formulas window's buttons pressed through HandleButtonRequest
// on a formula file of a temporary folder (Compile reaches the tree glue,
// a new entry and a copy land in the file, a deletion only when confirmed
// and then forgotten), the remembered paths its trees reselect, the trees
// let go of when the window closes, and the Status page that shows the
// last compilation's figures whenever it opens.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <scintilla/Scintilla.h>

#include "formulas/FormulaNode.h"
#include "foundation/Messages.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/MessageWindow.h"
#include "toolwindows/ToolWindows.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "ui/FormulaEditor.h"

namespace {

using namespace formulatest;

struct Recorder {
    std::vector<int> compiled;
    std::vector<FormulaNode*> forgotten;
    FormulaNode* selected = nullptr;
};
Recorder* g_rec;

const char* kFile =
    "Plain {\n\tvoid transform(void)\n\t{\n\t\tpixel = pixel * 2;\n\t}\n"
    "\tvoid description(void)\n\t{\n\t\tthis.title = \"Plain one\";\n\t}\n}\n";

class CompilerButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_rec = &rec;
        g_CompilerWindowHooks.compile = [](int treeId) { g_rec->compiled.push_back(treeId); };
        g_CompilerWindowHooks.forget = [](FormulaNode* node) { g_rec->forgotten.push_back(node); };
        g_CompilerWindowHooks.selected = [] { return g_rec->selected; };
        WriteBytes(folder / "T.str", Crlf(kFile));
        root = new FormulaNode(FK_TRANSFORMATION, FNK_FOLDER);
        root->nameText = _strdup(folder.Path().c_str());
        root->SetName("Compiler");
        roots.Append(root);
        file = new FormulaNode(FK_TRANSFORMATION, FNK_FILE);
        file->nameText = _strdup("T.str");
        file->SetName("T.str");
        root->InsertChild(file);
        file->LoadEntries(nullptr);
    }
    void TearDown() override
    {
        g_CompilerWindowHooks = CompilerWindowHooks{};
        DeleteFormulaNodes(&roots);
    }
    FormulaNode* Entry(int index) { return Child(file, index); }

    TempFolder folder;
    NodeList roots;
    FormulaNode *root = nullptr, *file = nullptr;
    Recorder rec;
};

// Each tab's Compile reaches the tree glue with its own tree; ids of no
// window's button are left to others.
TEST_F(CompilerButtons, CompileOfEachTabCompilesItsTree)
{
    const struct {
        int button, tree;
    } kCases[] = {{1808, 1803}, {1809, 1801}, {1807, 1802}, {1818, 1816}};
    for (const auto& c : kCases) {
        ASSERT_TRUE(HandleButtonRequest(c.button)) << c.button;
        EXPECT_EQ(c.tree, rec.compiled.back()) << c.button;
    }
    EXPECT_EQ(4u, rec.compiled.size());
    EXPECT_FALSE(HandleButtonRequest(1810));
    EXPECT_FALSE(HandleButtonRequest(1820));
}

// New entry (on the file or one of its entries), a copy of an entry, and
// nothing for a folder or without a selection.
TEST_F(CompilerButtons, NewAndDuplicatedEntriesLandInTheFile)
{
    ASSERT_EQ(1, file->children.Count());
    const struct {
        int button;
        bool onEntry;
        const char* title;
    } kCases[] = {{1813, false, "New_Transformation"}, {1813, true, "New_Transformation"},
                  {1814, true, "Copy of Plain one"}};
    int count = 1;
    for (const auto& c : kCases) {
        rec.selected = c.onEntry ? FormulaNode::FindChild(file->children.GetHead(), "Plain") : file;
        ASSERT_TRUE(HandleButtonRequest(c.button));
        ASSERT_EQ(++count, file->children.Count()) << c.title;
        EXPECT_NE(std::string::npos, ReadBytes(folder / "T.str").find(c.title)) << c.title;
    }
    for (FormulaNode* none : {root, static_cast<FormulaNode*>(nullptr)}) {
        rec.selected = none;
        ASSERT_TRUE(HandleButtonRequest(1813));
        ASSERT_TRUE(HandleButtonRequest(1814));
    }
    EXPECT_EQ(count, file->children.Count());
}

// Delete asks first: No keeps the entry, Yes removes it from the file and
// from everything that remembered it.
TEST_F(CompilerButtons, DeleteOnlyWhenConfirmed)
{
    FormulaNode* entry = Entry(0);
    rec.selected = entry;
    {
        ScriptedBoxes boxes;
        boxes.Answer(IDNO);
        ASSERT_TRUE(HandleButtonRequest(1819));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Deleting Formula", boxes.Shown()[0].title);
    }
    EXPECT_EQ(1, file->children.Count());
    EXPECT_TRUE(rec.forgotten.empty());
    {
        ScriptedBoxes boxes;
        boxes.Answer(IDYES);
        ASSERT_TRUE(HandleButtonRequest(1819));
    }
    EXPECT_EQ(0, file->children.Count());
    EXPECT_EQ(std::string::npos, ReadBytes(folder / "T.str").find("Plain"));
    ASSERT_EQ(1u, rec.forgotten.size());
    EXPECT_EQ(entry, rec.forgotten[0]);
}

// A tree reselects by the names on the way down, each matched as a part of
// a name without case; a path that stops matching selects the deepest node
// it reached.
TEST_F(CompilerButtons, RememberedPathsFindTheirNodes)
{
    FormulaNode* entry = Entry(0);
    EXPECT_EQ("Compiler\\T.str\\Plain one", FormulaNodePath(entry));
    const struct {
        const char* path;
        FormulaNode* found;
    } kCases[] = {{"Compiler\\T.str\\Plain one", entry},
                  {"compiler\\t.s\\PLAIN", entry},
                  {"Compiler\\T.str\\Missing", file},
                  {"Compiler\\Nothing\\Plain", root},
                  {"Elsewhere", nullptr},
                  {"", nullptr}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.found, SelectFormulaByPath(nullptr, &roots, c.path)) << c.path;

    RememberCompilerSelection(1801, entry);
    EXPECT_STREQ("Compiler\\T.str\\Plain one", RememberedCompilerPath(1));
    EXPECT_STREQ("", RememberedCompilerPath(3));
}

// The iteration formula file T.sfm holding kFile, written into folder and
// loaded under a folder node of the iteration tree (*folderNode), as a
// scan finds it.
FormulaNode* LoadedIterationFile(TempFolder& folder, FormulaNode** folderNode = nullptr)
{
    WriteBytes(folder / "T.sfm", Crlf(kFile));
    FormulaNode* root = new FormulaNode(FK_ITERATION, FNK_FOLDER);
    root->nameText = _strdup(folder.Path().c_str());
    root->SetName("Compiler");
    FormulaRoot(FK_ITERATION)->Append(root);
    FormulaNode* file = new FormulaNode(FK_ITERATION, FNK_FILE);
    file->nameText = _strdup("T.sfm");
    file->SetName("T.sfm");
    root->InsertChild(file);
    file->LoadEntries(nullptr);
    if (folderNode != nullptr)
        *folderNode = root;
    return file;
}

// A click on a line of the Messages shows the place of a compiler message
// in its formula: the formula's kind is shown (another was), the entry
// selected in its tree and the place selected in the editor, its last
// character with it unless that is the line's break. Every line of the
// message does it. A line of another source, one without a place, and one
// of a formula gone from the library leave the editor as it is.
TEST(CompilerWindowOpen, MessageLineSelectsItsPlace)
{
    StartToolWindowEnvironment();
    const UiHandlers saved = g_UiHandlers;
    // The tree's selection shows its entry in the editor, as the program's
    // handler does.
    g_UiHandlers.TreeSelectionChanged = [](int treeId, ListNode* item, bool) {
        if (item != NULL)
            SetCompilerEditorText(CompilerKindOfTree(treeId), static_cast<FormulaNode*>(item)->entryText);
    };
    TempFolder folder;
    FormulaNode* file = LoadedIterationFile(folder);
    const intptr_t entry = (intptr_t)Child(file, 0);
    ASSERT_NE(0, entry);

    ASSERT_EQ(2, OpenToolWindow(WID_COMPILER));
    SelectCompilerTab(FK_TRANSFORMATION);
    HWND list = CreateWindowA("LISTBOX", "", WS_POPUP | LBS_HASSTRINGS, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    g_MessageListBox = list;
    // Line 4 of the entry, "\t\tpixel = pixel * 2;", begins at 33 in the
    // editor; its "pixel" takes 35 to 39 and its line break is at 53.
    int gone = 0;
    const struct {
        int source, start, end;
        intptr_t formula;
        int selectedFrom, selectedTo;
    } kCases[] = {
        {WID_COMPILER, 35, 39, entry, 35, 40},
        {WID_COMPILER, 35, 53, entry, 35, 53},
        {0, 35, 39, entry, 0, 0},
        {WID_COMPILER, 0, 39, entry, 0, 0},
        {WID_COMPILER, 35, 39, (intptr_t)&gone, 0, 0},
    };
    const char* lines[] = {"Error - formula Plain, line 4 at char 2:", "the second line", NULL};
    DeleteAllMessages();
    for (const auto& c : kCases)
        AddMessage(lines, MSG_ERROR, c.source, 0, 4, c.start, c.end, c.formula, false);
    FillMessageListBox(false);
    for (int row = 0; row < 2 * (int)(sizeof kCases / sizeof kCases[0]); row++) {
        const auto& c = kCases[row / 2];
        if (PControl* editor = FindControlIn(CompilerWindow(), 1804))
            static_cast<PFormulaEditor*>(editor)->SelectRange(0, 0, false);
        MessageLineClicked(row, false);
        EXPECT_EQ(FK_ITERATION, CompilerShownKind()) << row;
        PControl* shown = FindControlIn(CompilerWindow(), 1804);
        ASSERT_NE(nullptr, shown) << row;
        HWND editor = shown->hwnd;
        EXPECT_EQ(c.selectedFrom, (int)SendMessageA(editor, SCI_GETSELECTIONSTART, 0, 0)) << row;
        EXPECT_EQ(c.selectedTo, (int)SendMessageA(editor, SCI_GETSELECTIONEND, 0, 0)) << row;
        EXPECT_EQ(entry, (intptr_t)CompilerSelectedNode(1801)) << row;
    }
    g_MessageListBox = NULL;
    DestroyWindow(list);
    DeleteAllMessages();
    // The window goes whole: a later test opens it anew.
    CloseToolWindow(WID_COMPILER, true);
    ClearFormulaTrees();
    g_UiHandlers = saved;
    EndToolWindowEnvironment();
}

// What the shown Status page holds: its list's rows, and whether a field
// shows the size figure.
struct StatusPageShown {
    int rows = -1;
    bool figures = false;
};

BOOL CALLBACK LookAtStatusPage(HWND child, LPARAM parameter)
{
    StatusPageShown* shown = reinterpret_cast<StatusPageShown*>(parameter);
    char name[32] = "", text[64] = "";
    GetClassNameA(child, name, sizeof name);
    GetWindowTextA(child, text, sizeof text);
    if (!IsWindowVisible(child))
        return TRUE;
    if (strcmp(name, "SysListView32") == 0)
        shown->rows = (int)SendMessageA(child, LVM_GETITEMCOUNT, 0, 0);
    if (strcmp(text, "48 Bytes") == 0)
        shown->figures = true;
    return TRUE;
}

// The Status page is built when it opens: it shows the figures and rows
// the last compilation of the shown kind left. Closing the window
// remembers what the tree has selected and takes the tree's items from the
// formula nodes, which outlive the tree.
TEST(CompilerWindowOpen, ShowsTheKeptInformationAndReleasesTheTreeOnClose)
{
    StartToolWindowEnvironment();
    TempFolder folder;
    FormulaNode* root = nullptr;
    FormulaNode* file = LoadedIterationFile(folder, &root);
    FormulaNode* entry = Child(file, 0);
    ASSERT_NE(nullptr, entry);

    ASSERT_EQ(2, OpenToolWindow(WID_COMPILER));
    SelectCompilerTab(FK_ITERATION);
    SelectCompilerSubTab(0);
    ShowCompilerInfo("3 / 1 / 0", "1", "2", "48 Bytes", {{"z", "complex", "2", "1"}, {"c", "real", "1", "0"}});
    SelectCompilerSubTab(1);
    StatusPageShown found;
    EnumChildWindows(CompilerWindow()->hwnd, &LookAtStatusPage, reinterpret_cast<LPARAM>(&found));
    EXPECT_EQ(2, found.rows);
    EXPECT_TRUE(found.figures);

    TreeItemView* tree = g_FormulaTrees[FK_ITERATION];
    ASSERT_NE(nullptr, tree);
    ASSERT_EQ(entry, SelectFormulaByPath(tree, FormulaRoot(FK_ITERATION), "Compiler\\T.sfm\\Plain"));
    ASSERT_NE(nullptr, entry->data) << "the entry has its item";
    RememberCompilerSelection(CompilerTreeId(FK_ITERATION), root);
    CloseToolWindow(WID_COMPILER, false);
    EXPECT_STREQ("Compiler\\T.sfm\\Plain one", RememberedCompilerPath(FK_ITERATION));
    EXPECT_EQ(nullptr, g_FormulaTrees[FK_ITERATION]);
    for (const FormulaNode* node : {root, file, entry})
        EXPECT_EQ(nullptr, node->data) << node->name;
    ClearFormulaTrees();
    EndToolWindowEnvironment();
}

}  // namespace
