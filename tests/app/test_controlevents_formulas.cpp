// The formula trees of the Fractal Formulas window and the formula browser,
// driven as the user does: an item selected in the real tree shows its text
// in the Formula Editor, is test-compiled with the result on the status line
// and the Status page, and hands the edited text back when the selection
// moves on; Enter on an entry assigns it to the current fractal (the
// iteration formula, the colouring of the slot the parameter window shows,
// a new transformation) compiled from the editor's text, Shift keeping the
// stored values. The information figures themselves are checked against the
// compiler's own symbol and function lists.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/ControlEvents.h"
#include "app/Shutdown.h"
#include "app/FormulaTreeEvents.h"
#include "app/HandlerBindings.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "document/DocumentHooks.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaInstance.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaNode.h"
#include "foundation/Messages.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/MessageText.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/ControlReading.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"
#include "ui/PopupHolders.h"
#include "ui/Toolkit.h"
#include "ui/TreeView.h"
#include "ui/UiHandlers.h"
#include "ui/controls/Label.h"
#include "ui/controls/TextField.h"

namespace {

using namespace formulatest;

const char* kGood =
    "Good {\n"
    "\tparameter real bailout;\n"
    "\tparameter real unused;\n"
    "\tcomplex c;\n"
    "\tvoid init(void)\n\t{\n\t\tc = pixel * (2.0 * 3.0);\n\t\tz = 0;\n\t}\n"
    "\tvoid loop(void)\n\t{\n\t\tz = z * z + c;\n\t}\n"
    "\tbool bailout(void)\n\t{\n\t\treturn(|z| < bailout);\n\t}\n"
    "}\n";
// Good with another loop: what the user typed over it in the editor.
const char* kGoodEdited =
    "Good {\n"
    "\tparameter real bailout;\n"
    "\tcomplex c;\n"
    "\tvoid init(void)\n\t{\n\t\tc = pixel;\n\t\tz = 0;\n\t}\n"
    "\tvoid loop(void)\n\t{\n\t\tz = z * z * z + c;\n\t}\n"
    "\tbool bailout(void)\n\t{\n\t\treturn(|z| < bailout);\n\t}\n"
    "}";
const std::string kIterationFile = std::string("comment {\n  The test formulas.\n}\n") + kGood +
                                   "Bad {\n\tvoid init(void)\n\t{\n\t\tz = ;\n\t}\n}\n"
                                   "Quat(QUATERNION) {\n\tvoid loop(void)\n\t{\n\t\tz = z * z;\n\t}\n}\n"
                                   "Broken {\n\tvoid loop(void)\n\t{\n\t\tz = z * ;\n\t}\n}\n";
const char* kColouringFile =
    "One {\n void final(void) {\n index = numiter;\n }\n}\n"
    "Two {\n void final(void) {\n index = numiter * 2;\n }\n}\n"
    "Three {\n void final(void) {\n index = numiter * 3;\n }\n}\n";
const char* kTransformationFile =
    "Shift {\n parameter complex offset;\n complex p;\n"
    " void transform(void) { p = flip(flip(pixel)); pixel = p + offset; }\n}\n"
    "Quat(QUATERNION) {\n void transform(void) { pixel = pixel * 2; }\n}\n"
    "Broken {\n void transform(void) { pixel = ; }\n}\n";
const char* kShiftEdited = "Shift {\n void transform(void) { pixel = pixel * 3; }\n}";

// What the shown page of the window holds: each visible text field by its
// label (the status line has an empty one) and the first column of the
// visible list (the Status page's symbols).
struct Shown {
    std::map<std::string, std::string> fields;
    std::vector<std::string> rows;
};

BOOL CALLBACK LookAtChild(HWND child, LPARAM parameter)
{
    Shown* shown = reinterpret_cast<Shown*>(parameter);
    if (!IsWindowVisible(child))
        return TRUE;
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (strcmp(name, "SysListView32") == 0) {
        int count = (int)SendMessageA(child, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; i++) {
            char text[64] = "";
            ListView_GetItemText(child, i, 0, text, sizeof text);
            shown->rows.push_back(text);
        }
        return TRUE;
    }
    PTypedObject* object = WindowObject(child);
    if (object == nullptr || object->typeId != CT_TEXTFIELD || static_cast<PTextField*>(object)->hwnd != child)
        return TRUE;
    PTextField* field = static_cast<PTextField*>(object);
    char label[64] = "", text[128] = "";
    if (field->label != nullptr && field->label->hwnd != nullptr)
        GetWindowTextA(field->label->hwnd, label, sizeof label);
    GetWindowTextA(child, text, sizeof text);
    shown->fields.emplace(label, text);
    return TRUE;
}

Shown LookAtWindow()
{
    Shown shown;
    if (CompilerWindow() != nullptr)
        EnumChildWindows(CompilerWindow()->hwnd, &LookAtChild, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

std::string StatusLine()
{
    return LookAtWindow().fields[""];
}

// The Status page of the shown tab, then the editor page again.
Shown StatusPage()
{
    SelectCompilerSubTab(1);
    Shown shown = LookAtWindow();
    SelectCompilerSubTab(0);
    return shown;
}

std::string EditorText(int kind)
{
    char* text = CompilerEditorText(kind);
    std::string copy = text != nullptr ? text : "<no editor>";
    free(text);
    return copy;
}

// Shift held down for the thread while it lives.
class ShiftHeld {
public:
    ShiftHeld() { SetShift(0x80); }
    ~ShiftHeld() { SetShift(0); }

private:
    static void SetShift(BYTE state)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = state;
        SetKeyboardState(keys);
    }
};

class FormulaTreeWindow : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        if (g_Toolkit.mainFrame == nullptr)
            g_Toolkit.mainFrame =
                new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
        savedUi = g_UiHandlers;
        savedListings = g_Listings;
        savedHooks = g_CompilerWindowHooks;
        savedTab = g_EscapeTimePage.currentTab;
        savedKind = g_RememberedTabs.formulaMain;
        // The toolkit's reports reach the program's handlers; the window's
        // editors show what the formula files hold.
        BindToolWindowHandlers();
        BindWidgetCallbacks();
        g_FormulaEditorSetText = &SetCompilerEditorText;
        g_CompilerWindowHooks.compile = &CompileFormulaTreeEntry;
        g_CompilerWindowHooks.forget = &ForgetFormulaTreeEntry;

        WriteBytes(folder / "Test.sfm", Crlf(kIterationFile));
        WriteBytes(folder / "Other.sfm", Crlf("Other {\n\tvoid loop(void)\n\t{\n\t\tz = z * z;\n\t}\n}\n"));
        WriteBytes(folder / "Test.scl", Crlf(kColouringFile));
        WriteBytes(folder / "T.str", Crlf(kTransformationFile));
        folder.CopyFixture("mathlib.lib");
        const struct {
            int kind;
            std::vector<const char*> files;
        } kLibrary[] = {{FK_ITERATION, {"Test.sfm", "Other.sfm"}},
                        {FK_COLORING, {"Test.scl"}},
                        {FK_TRANSFORMATION, {"T.str"}},
                        {FK_LIBRARY, {"mathlib.lib"}}};
        for (const auto& l : kLibrary) {
            FormulaNode* root = new FormulaNode(l.kind, FNK_FOLDER);
            root->nameText = _strdup(folder.Path().c_str());
            root->SetName("Fixtures");
            FormulaRoot(l.kind)->Append(root);
            for (const char* name : l.files) {
                FormulaNode* file = new FormulaNode(l.kind, FNK_FILE);
                file->nameText = _strdup(name);
                file->SetName(name);
                root->InsertChild(file);
            }
            // Each tree reselects only its folder when it is filled.
            RememberCompilerSelection(CompilerTreeId(l.kind), root);
        }
        ASSERT_EQ(2, OpenToolWindow(WID_COMPILER));
        ASSERT_NE(nullptr, CompilerWindow());
    }
    void TearDown() override
    {
        g_FormulaBrowser.Close();
        for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++)
            ForgetFormulaTreeEntry(RememberedFormulaEntry(CompilerTreeId(kind)));
        ReleaseCompilerWindowTrees();
        CloseToolWindow(WID_COMPILER, true);
        ClearFormulaTrees();
        for (FormulaNode*& file : g_FormulaEditorFiles)
            file = nullptr;
        ClearCompilerMessages();
        g_FormulaEditorSetText = nullptr;
        g_CompilerWindowHooks = savedHooks;
        g_Listings = savedListings;
        g_UiHandlers = savedUi;
        g_EscapeTimePage.currentTab = savedTab;
        g_RememberedTabs.formulaMain = savedKind;
        EditingFixture::TearDown();
    }

    // The tab of the kind shown, and the node at path below the folder
    // selected in its tree (its file loaded on the way) as a click does.
    static FormulaNode* Select(int kind, const std::string& path)
    {
        if (CompilerShownKind() != kind || g_FormulaTrees[kind] == nullptr)
            SelectCompilerTab(kind);
        return SelectFormulaByPath(g_FormulaTrees[kind], FormulaRoot(kind), ("Fixtures\\" + path).c_str());
    }
    static FormulaNode* File(int kind, const char* name)
    {
        FormulaNode* root = static_cast<FormulaNode*>(FormulaRoot(kind)->GetHead());
        return FormulaNode::FindChild(root->children.GetHead(), name);
    }
    // Enter in the tree with this id.
    static void Activate(int treeId)
    {
        PControl* tree = FindToolControl(treeId);
        ASSERT_NE(nullptr, tree) << treeId;
        SendMessageA(tree->hwnd, WM_KEYDOWN, VK_RETURN, 0);
    }

    TempFolder folder;
    UiHandlers savedUi;
    ListingHooks savedListings;
    CompilerWindowHooks savedHooks;
    int savedTab = 0, savedKind = 0;
};

// The page counts only parameters the formula reads, sums the code of the
// compiled functions, and never lists the compiler's own symbols.
TEST(FormulaInfo, PageOfACompiledFormula)
{
    FormulaHolder holder(FK_ITERATION);
    holder.SetSource(kGood);
    holder.word = holder.compiler->compile(holder.text, 0, -128, nullptr, nullptr, nullptr, "Good", SK_PLANE,
                                           nullptr, false, false);
    ASSERT_TRUE(holder.word);
    FormulaInfo info;
    info.rows.push_back({"stale", "", "", ""});
    ShowFormulaInfo(&holder, &info);

    int all = 0, variables = 0, constants = 0, hidden = 0, bytes = 0, functions = 0;
    for (ListNode* n = holder.compiler->symbols.GetHead(); n; n = n->next) {
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(n);
        all++;
        variables += s->symbolClass == SYM_VARIABLE;
        constants += s->symbolClass == SYM_CONSTANT;
        hidden += strncmp(s->name, "INFO:", 5) == 0 || strncmp(s->name, "__O_", 4) == 0 ||
                  strncmp(s->name, "__I_", 4) == 0 || s->dataType == DT_SEPARATOR;
    }
    for (ListNode* n = holder.compiler->functions.GetHead(); n; n = n->next)
        if (static_cast<FormulaFunction*>(n)->codeLength != FUNCTION_NOT_COMPILED) {
            functions++;
            bytes += static_cast<FormulaFunction*>(n)->codeLength;
        }
    holder.compiler->freeResults();

    EXPECT_GT(hidden, 0) << "the fixture must make the compiler add symbols of its own";
    EXPECT_EQ("1", info.parameters);  // "unused" is never read
    EXPECT_EQ(std::to_string(all) + " / " + std::to_string(variables) + " / " + std::to_string(constants),
              info.symbols);
    EXPECT_GT(bytes, 0);
    EXPECT_EQ(std::to_string(functions), info.functions);
    EXPECT_EQ(std::to_string(bytes) + " Bytes", info.codeSize);
    EXPECT_EQ((size_t)(all - hidden), info.rows.size());
    bool sawBailout = false;
    for (const FormulaInfoRow& row : info.rows) {
        EXPECT_NE(0, strncmp(row.name.c_str(), "INFO:", 5)) << row.name;
        EXPECT_NE("stale", row.name);
        if (row.name == "bailout") {
            sawBailout = true;
            EXPECT_EQ("real", row.type);
            EXPECT_NE("0", row.firstCounter);
        }
    }
    EXPECT_TRUE(sawBailout);

    // An uncompiled holder leaves the page empty.
    FormulaHolder uncompiled(FK_ITERATION);
    ShowFormulaInfo(&uncompiled, &info);
    EXPECT_TRUE(info.rows.empty());
    EXPECT_EQ("", info.parameters);
}

TEST(FormulaInfoTypeNames, ByDataType)
{
    const struct {
        int type;
        const char* name;
    } kCases[] = {{0, "complex"},        {1, "real"},         {2, "int"},    {3, "bool"},  {4, "quaternion"},
                  {5, "Unknown"},        {6, "dynamic array"}, {7, "static array"}, {8, "color"},
                  {9, "Unknown"},        {10, "Unknown"},     {11, "vector"}, {-1, "Unknown"}};
    for (const auto& c : kCases)
        EXPECT_STREQ(c.name, FormulaInfoTypeName(c.type)) << c.type;
}

// Selecting an entry shows it in the editor and test-compiles it: the
// status line and the Status page tell the result. The next selection
// first hands the edited text back to it; a failing entry empties the page.
TEST_F(FormulaTreeWindow, SelectionCompilesAndTakesTheEditorTextBack)
{
    FormulaNode* good = Select(FK_ITERATION, "Test.sfm\\Good");
    ASSERT_NE(nullptr, good);
    ASSERT_NE(nullptr, good->entryText);
    EXPECT_EQ(good->entryText, EditorText(FK_ITERATION));
    EXPECT_EQ("Formula has been successfully compiled", StatusLine());
    Shown page = StatusPage();
    EXPECT_EQ("1", page.fields["Parameters:"]);
    EXPECT_NE(std::string::npos, page.fields["Size:"].find(" Bytes"));
    EXPECT_NE(page.rows.end(), std::find(page.rows.begin(), page.rows.end(), "bailout"));
    EXPECT_EQ(good, RememberedFormulaEntry(FORMULA_TREE_ITERATION));
    EXPECT_EQ(nullptr, RememberedFormulaEntry(FORMULA_TREE_COLORING));

    SetCompilerEditorText(FK_ITERATION, "Good { changed }");
    FormulaNode* bad = Select(FK_ITERATION, "Test.sfm\\Bad");
    ASSERT_NE(nullptr, bad);
    EXPECT_STREQ("Good { changed }", good->entryText);
    EXPECT_EQ(1, good->int2) << "an entry that took new text is marked modified";
    EXPECT_EQ("Formula contains errors.", StatusLine());
    page = StatusPage();
    EXPECT_TRUE(page.rows.empty());
    EXPECT_EQ("", page.fields["Size:"]);

    // Leaving an entry whose text stayed as it was is no change; an entry
    // without text shows an empty editor and compiles nothing.
    FormulaNode* file = File(FK_ITERATION, "Test.sfm");
    FormulaNode* empty = new FormulaNode(FK_ITERATION, FNK_FORMULA);
    empty->nameText = _strdup("Empty");
    empty->SetName("Empty");
    file->InsertChild(empty);
    g_FormulaTrees[FK_ITERATION]->InsertItem(empty, file, empty->prev, TREE_CHILD, empty->kind, -1);
    ShowCompilerStatus("-");
    ASSERT_EQ(empty, Select(FK_ITERATION, "Test.sfm\\Empty"));
    EXPECT_EQ(0, bad->int2);
    EXPECT_EQ("", EditorText(FK_ITERATION));
    EXPECT_EQ("-", StatusLine());

    // A file shows its comment and becomes the editor's file; leaving it
    // hands the edited comment back.
    ASSERT_EQ(file, Select(FK_ITERATION, "Test.sfm"));
    ASSERT_NE(nullptr, file->entryText);
    EXPECT_NE(std::string::npos, std::string(file->entryText).find("The test formulas."));
    EXPECT_EQ(file->entryText, EditorText(FK_ITERATION));
    EXPECT_EQ(file, g_FormulaEditorFiles[FK_ITERATION]);
    SetCompilerEditorText(FK_ITERATION, "comment { new }");
    Select(FK_ITERATION, "Test.sfm\\Good");
    EXPECT_STREQ("comment { new }", file->entryText);
    EXPECT_EQ(nullptr, g_FormulaEditorFiles[FK_ITERATION]);
}

// Compile takes the edited text into the entry shown (marked modified) and
// reports on it; the errors go to the message list. Without an entry
// shown, Compile does nothing.
TEST_F(FormulaTreeWindow, CompileTakesTheEditorTextAndReports)
{
    Select(FK_ITERATION, "");
    ShowCompilerStatus("-");
    ASSERT_TRUE(HandleButtonRequest(1809));
    EXPECT_EQ("-", StatusLine()) << "the tree shows no entry";

    FormulaNode* good = Select(FK_ITERATION, "Test.sfm\\Good");
    ASSERT_NE(nullptr, good);
    // Only what the compiles say is counted: lines an earlier test left
    // (a fractal made where no formula file is loaded names its formula)
    // are no part of it.
    DeleteAllMessages();
    const struct {
        const char* editorText;
        const char* status;
        bool errors;
    } kCases[] = {
        {"Good {\n\tvoid init(void)\n\t{\n\t\tz = ;\n\t}\n}\n", "Formula contains errors.", true},
        {kGood, "Formula has been successfully compiled", false},
    };
    for (const auto& c : kCases) {
        SetCompilerEditorText(FK_ITERATION, c.editorText);
        good->int2 = 0;
        ShowCompilerStatus("-");
        ASSERT_TRUE(HandleButtonRequest(1809));
        EXPECT_EQ(c.status, StatusLine());
        EXPECT_STREQ(c.editorText, good->entryText);
        EXPECT_EQ(1, good->int2) << "the entry took new text";
        EXPECT_EQ(c.errors, g_Messages.Count() > 0) << c.status << "\n" << AllMessageText();
        ClearCompilerMessages();
    }
    EXPECT_FALSE(StatusPage().rows.empty()) << "a compiled formula fills the Status page";
    good->int2 = 0;
    HandleButtonRequest(1809);
    EXPECT_EQ(0, good->int2) << "the same text again is no change";
}

// Compile hands the entry's new text to every open fractal whose slot names
// it, also when it does not compile, and recalculates those fractals; a
// fractal that uses another entry of the file is left alone.
TEST_F(FormulaTreeWindow, CompileReachesTheFractalsThatUseTheEntry)
{
    Fractal* user = Make(FT_ESCAPETIME);
    Fractal* bystander = Make(FT_ESCAPETIME);
    FormulaSlot& used = TypeParameters<EscapetimeParameters>(user)->iteration;
    FormulaSlot& other = TypeParameters<EscapetimeParameters>(bystander)->iteration;
    used.SetNames("Test.sfm", "Good", nullptr);
    other.SetNames("Test.sfm", "Bad", nullptr);
    other.holder->SetSource("Bad { }");
    // The fractals are open in the program: their folder is listed.
    struct Listed {
        FractalFolder* folder;
        ~Listed() { FolderList.Remove(folder); }
    } listed{EditingFixture::folder};
    FolderList.Append(listed.folder);
    ASSERT_NE(nullptr, Select(FK_ITERATION, "Test.sfm\\Good"));
    const struct {
        const char* text;
        int compiled;
    } kCases[] = {
        {kGoodEdited, 1},
        {"Good {\n\tvoid loop(void)\n\t{\n\t\tz = ;\n\t}\n}", 0},
    };
    for (const auto& c : kCases) {
        SetCompilerEditorText(FK_ITERATION, c.text);
        ASSERT_TRUE(HandleButtonRequest(1809));
        EXPECT_STREQ(c.text, used.holder->GetSource()) << c.compiled;
        EXPECT_EQ(c.compiled, used.holder->word);
        EXPECT_TRUE(Sent(user, FTC_RECALCULATE)) << c.compiled;
        EXPECT_STREQ("Bad { }", other.holder->GetSource());
        EXPECT_FALSE(Sent(bystander, FTC_RECALCULATE)) << c.compiled;
        ClearCompilerMessages();
    }
}

// Closing the window writes back the files it loaded with what the user
// typed: the edit still in the editor and an entry of another tab that
// took its editor's text. The entries go with the files, so nothing
// remembers them; opened again, the window shows the files' new text.
TEST_F(FormulaTreeWindow, ClosingTheWindowWritesTheEditsBack)
{
    ASSERT_NE(nullptr, Select(FK_TRANSFORMATION, "T.str\\Shift"));
    SetCompilerEditorText(FK_TRANSFORMATION, kShiftEdited);
    TakeFormulaEditorText(FORMULA_TREE_TRANSFORMATION);  // as the editor's focus loss does
    ASSERT_NE(nullptr, Select(FK_ITERATION, "Test.sfm\\Good"));
    SetCompilerEditorText(FK_ITERATION, kGoodEdited);

    CloseToolWindow(WID_COMPILER, true);
    ASSERT_EQ(nullptr, CompilerWindow());
    EXPECT_NE(std::string::npos, ReadBytes(folder / "Test.sfm").find(Crlf(kGoodEdited)));
    EXPECT_NE(std::string::npos, ReadBytes(folder / "T.str").find(Crlf(kShiftEdited)));
    for (const char* name : {"Test.sfm", "Other.sfm"})
        EXPECT_EQ(0, File(FK_ITERATION, name)->loaded) << name;
    EXPECT_EQ(0, File(FK_TRANSFORMATION, "T.str")->loaded);
    EXPECT_EQ(nullptr, RememberedFormulaEntry(FORMULA_TREE_ITERATION));
    EXPECT_EQ(nullptr, RememberedFormulaEntry(FORMULA_TREE_TRANSFORMATION));

    ASSERT_EQ(2, OpenToolWindow(WID_COMPILER));
    ASSERT_NE(nullptr, Select(FK_ITERATION, "Test.sfm\\Good"));
    EXPECT_EQ(kGoodEdited, EditorText(FK_ITERATION));
}

// The editor's text goes back only into the entry it shows: an iteration
// entry takes it while the Formula tab is shown, and is left alone while
// the Coloring tab (whose editor the trees read then) is.
TEST_F(FormulaTreeWindow, EditorTextGoesOnlyIntoTheEntryItShows)
{
    FormulaNode* good = Select(FK_ITERATION, "Test.sfm\\Good");
    ASSERT_NE(nullptr, good);
    SetCompilerEditorText(FK_ITERATION, "Good { edited }");
    TakeFormulaEditorText(FORMULA_TREE_ITERATION);
    EXPECT_STREQ("Good { edited }", good->entryText);

    SelectCompilerTab(FK_COLORING);
    SetCompilerEditorText(FK_COLORING, "Other { }");
    TakeFormulaEditorText(FORMULA_TREE_ITERATION);
    EXPECT_STREQ("Good { edited }", good->entryText);
}

// Collapsing a file unloads its entries: the shown one first takes the
// editor's text, which the file keeps, and is forgotten, so no later
// selection writes into it; the entries the tree selects one after the
// other while it deletes them are neither remembered nor compiled.
// Another file's collapse keeps the shown entry.
TEST_F(FormulaTreeWindow, CollapsedFileReleasesItsShownEntry)
{
    FormulaNode* good = Select(FK_ITERATION, "Test.sfm\\Good");
    ASSERT_NE(nullptr, good);
    PControl* tree = FindToolControl(FORMULA_TREE_ITERATION);
    ASSERT_NE(nullptr, tree);
    SetCompilerEditorText(FK_ITERATION, kGoodEdited);
    FormulaNode* file = File(FK_ITERATION, "Test.sfm");
    ShowCompilerStatus("-");
    g_UiHandlers.TreeItemExpanded(tree, file, TVE_COLLAPSE, false);
    FormulaNode* left = RememberedFormulaEntry(FORMULA_TREE_ITERATION);
    EXPECT_TRUE(left == nullptr || left == file) << "the tree's selection ends on the file";
    EXPECT_EQ("-", StatusLine()) << "no entry was compiled while the tree moved its selection over them";
    EXPECT_EQ(0, file->children.Count());
    EXPECT_NE(std::string::npos, ReadBytes(folder / "Test.sfm").find("z = z * z * z + c;"));

    FormulaNode* bad = Select(FK_ITERATION, "Test.sfm\\Bad");
    ASSERT_NE(nullptr, bad);
    g_UiHandlers.TreeItemExpanded(tree, File(FK_ITERATION, "Other.sfm"), TVE_COLLAPSE, false);
    EXPECT_EQ(bad, RememberedFormulaEntry(FORMULA_TREE_ITERATION));
}

// A file's comment shown in the editor is the file's while the file is
// open: an edit is kept when the file is collapsed, and the empty editor
// the collapse leaves is not taken for the comment when another item is
// chosen; opened again, the file shows its comment and takes edits again.
TEST_F(FormulaTreeWindow, CollapsedFileKeepsItsComment)
{
    ASSERT_NE(nullptr, Select(FK_ITERATION, "Test.sfm\\Good"));
    FormulaNode* file = Select(FK_ITERATION, "Test.sfm");
    ASSERT_NE(nullptr, file);
    ASSERT_NE(nullptr, file->entryText);
    EXPECT_NE(std::string::npos, EditorText(FK_ITERATION).find("The test formulas."));
    const std::string edited = "comment {\n  The edited comment.\n}";
    SetCompilerEditorText(FK_ITERATION, edited.c_str());
    PControl* tree = FindToolControl(FORMULA_TREE_ITERATION);
    ASSERT_NE(nullptr, tree);
    g_UiHandlers.TreeItemExpanded(tree, file, TVE_COLLAPSE, false);
    EXPECT_NE(std::string::npos, ReadBytes(folder / "Test.sfm").find("The edited comment.")) << "the edit was lost";
    EXPECT_EQ("", EditorText(FK_ITERATION));

    ASSERT_NE(nullptr, Select(FK_ITERATION, "Other.sfm"));
    EXPECT_EQ(nullptr, file->entryText) << "the emptied editor became the comment";

    ASSERT_NE(nullptr, Select(FK_ITERATION, "Test.sfm\\Good"));
    ASSERT_NE(nullptr, Select(FK_ITERATION, "Test.sfm"));
    EXPECT_NE(std::string::npos, EditorText(FK_ITERATION).find("The edited comment."));
    SetCompilerEditorText(FK_ITERATION, "comment {\n  Third.\n}");
    ASSERT_NE(nullptr, Select(FK_ITERATION, "Other.sfm"));
    EXPECT_STREQ("comment {\n  Third.\n}", file->entryText);
}

// Leaving a library entry writes its file back with the edited text and
// builds the library's index again (other formulas compile against it).
TEST_F(FormulaTreeWindow, LibraryEntryIsWrittenBackWithItsIndex)
{
    ASSERT_NE(nullptr, Select(FK_LIBRARY, "mathlib.lib\\realmath"));
    SetCompilerEditorText(FK_LIBRARY, "realmath\n{\n\treal half(real v)\n\t{\n\t\treturn(v/4);\n\t}\n}");
    ASSERT_NE(nullptr, Select(FK_LIBRARY, "mathlib.lib\\complexmath"));
    std::string written = ReadBytes(folder / "mathlib.lib");
    EXPECT_NE(std::string::npos, written.find("return(v/4);")) << written;
    EXPECT_NE(std::string::npos, written.find("return(a*2);"));
    EXPECT_NE(std::string::npos, ReadBytes(folder / "mathlib.slb").find("half"));
}

// Enter on an iteration entry compiles the editor's text into the current
// fractal's iteration slot and records it; without Shift the formula's
// defaults give MaxIter, with Shift it is kept. A formula that compiles
// for quaternions only, or not at all, is refused and changes nothing.
TEST_F(FormulaTreeWindow, IterationEntryBecomesTheFormula)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(f);
    block->MaxIter = 999;
    FormulaNode* good = Select(FK_ITERATION, "Test.sfm\\Good");
    ASSERT_NE(nullptr, good);
    Activate(FORMULA_TREE_ITERATION);
    EXPECT_STREQ("Good", block->iteration.entryName);
    EXPECT_STREQ("Test.sfm", block->iteration.fileName);
    EXPECT_STREQ(good->entryText, block->iteration.holder->GetSource());
    EXPECT_EQ("New formula: Good", LastUndo(f));
    EXPECT_EQ(150, block->MaxIter) << "the formula's defaults";
    EXPECT_NE(nullptr, block->iteration.parameters.Find("bailout")) << "the new formula's parameters are stored";

    block->MaxIter = 999;
    SetCompilerEditorText(FK_ITERATION, kGoodEdited);
    {
        ShiftHeld shift;
        Activate(FORMULA_TREE_ITERATION);
    }
    EXPECT_STREQ(kGoodEdited, block->iteration.holder->GetSource()) << "the editor's text, not the file's";
    EXPECT_EQ(999, block->MaxIter) << "Shift keeps MaxIter";

    const struct {
        const char* entry;
        const char* title;
        const char* text;
    } kRefused[] = {
        {"Quat", "Wrong Formula",
         "This formula has not been written for fractal type \"Escapetime\".\nIt cannot be compiled for "
         "Escapetime and thus cannot\nbe assigned to an Escapetime fractal."},
        // Written for escape-time fractals, but it does not compile.
        {"Broken", "Formula contains an error", "The formula contains an error and cannot be compiled."},
    };
    int steps = f->undoSteps.Count();
    for (const auto& c : kRefused) {
        ASSERT_NE(nullptr, Select(FK_ITERATION, std::string("Test.sfm\\") + c.entry)) << c.entry;
        ScriptedBoxes boxes;
        Activate(FORMULA_TREE_ITERATION);
        ASSERT_EQ(1u, boxes.Shown().size()) << c.entry;
        EXPECT_EQ(c.title, boxes.Shown()[0].title);
        EXPECT_EQ(c.text, boxes.Shown()[0].text);
    }
    EXPECT_STREQ("Good", block->iteration.entryName);
    EXPECT_STREQ(kGoodEdited, block->iteration.holder->GetSource());
    EXPECT_EQ(1, block->iteration.holder->word) << "the slot's compiler still holds the good formula";
    EXPECT_EQ(steps, f->undoSteps.Count());
}

// Enter on a colouring fills the slot of the page the escape-time window
// shows: the Inside page takes it into the inside slot, any other page
// into the outside one; the other slot keeps its own.
TEST_F(FormulaTreeWindow, ColouringGoesToTheShownSlot)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(f);
    const struct {
        int tab;
        const char* entry;
        FormulaSlot* filled;
        FormulaSlot* kept;
        const char* undo;
    } kCases[] = {
        {3, "One", &block->inside, &block->outside, "Inside: One"},
        {4, "Two", &block->outside, &block->inside, "Outside: Two"},
        {2, "Three", &block->outside, &block->inside, "Outside: Three"},
    };
    for (const auto& c : kCases) {
        g_EscapeTimePage.currentTab = c.tab;
        FormulaNode* entry = Select(FK_COLORING, std::string("Test.scl\\") + c.entry);
        ASSERT_NE(nullptr, entry) << c.entry;
        const std::string kept = c.kept->entryName;
        Activate(FORMULA_TREE_COLORING);
        EXPECT_STREQ(c.entry, c.filled->entryName) << c.tab;
        EXPECT_STREQ("Test.scl", c.filled->fileName) << c.tab;
        EXPECT_STREQ(entry->entryText, c.filled->holder->GetSource()) << c.tab;
        EXPECT_EQ(kept, c.kept->entryName) << c.tab;
        EXPECT_EQ(c.undo, LastUndo(f));
    }
}

// The transformation tree refuses other fractal types and entries written
// for another kind of fractal, each with its own box, and an entry that
// does not compile; nothing is added.
TEST_F(FormulaTreeWindow, TransformationRefusals)
{
    const struct {
        int type;
        const char* entry;
        const char* title;
        const char* text;
    } kCases[] = {
        {FT_PLASMA, "Shift", "Not implemented", "Compiling formulas for this type not implemented."},
        {FT_ESCAPETIME, "Quat", "Error",
         "This formula has not been written for fractal type \"Quaternion\".\nIt cannot be compiled for "
         "Escapetime and thus cannot\nbe assigned to an Escapetime fractal."},
        {FT_QUATERNION, "Shift", "Error",
         "This formula has not been written for fractal type \"Escapetime\".\nIt cannot be compiled for "
         "Quaternions and thus cannot\nbe assigned to a Quaternion."},
        {FT_ESCAPETIME, "Broken", "Formula contains an error",
         "The formula contains an error and cannot be compiled."},
    };
    for (const auto& c : kCases) {
        Fractal* f = Make(c.type);
        ASSERT_NE(nullptr, Select(FK_TRANSFORMATION, std::string("T.str\\") + c.entry)) << c.entry;
        ScriptedBoxes boxes;
        Activate(FORMULA_TREE_TRANSFORMATION);
        ASSERT_EQ(1u, boxes.Shown().size()) << c.entry;
        EXPECT_EQ(c.title, boxes.Shown()[0].title) << c.entry;
        EXPECT_EQ(c.text, boxes.Shown()[0].text) << c.entry;
        if (c.type == FT_ESCAPETIME) {
            EXPECT_EQ(0, TypeParameters<EscapetimeParameters>(f)->transformations.Count()) << c.entry;
        } else if (c.type == FT_QUATERNION) {
            EXPECT_EQ(0, TypeParameters<QuaternionParameters>(f)->transformations.Count()) << c.entry;
        }
    }
}

// A fitting transformation, compiled from the editor's text, is inserted
// behind the selected transformation and becomes the selected one.
TEST_F(FormulaTreeWindow, TransformationInsertedBehindTheSelectedOne)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(f);
    FormulaInstance* first = new FormulaInstance(f, "A", "T.str");
    FormulaInstance* last = new FormulaInstance(f, "C", "T.str");
    block->transformations.Append(first);
    block->transformations.Append(last);
    block->selectedTransformation = first;

    ASSERT_NE(nullptr, Select(FK_TRANSFORMATION, "T.str\\Shift"));
    SetCompilerEditorText(FK_TRANSFORMATION, kShiftEdited);
    Activate(FORMULA_TREE_TRANSFORMATION);
    ASSERT_EQ(3, block->transformations.Count());
    FormulaInstance* added = static_cast<FormulaInstance*>(block->transformations.GetAt(1));
    EXPECT_STREQ("Shift", added->entryName);
    EXPECT_STREQ("T.str", added->fileName);
    EXPECT_STREQ(kShiftEdited, added->holder->GetSource()) << "the editor's text, not the file's";
    EXPECT_EQ(added, block->selectedTransformation);
    EXPECT_EQ("New transformation", LastUndo(f));
}

// The formula browser assigns entries only, never folders or files, and
// closes; Shift keeps the stored values.
TEST_F(FormulaTreeWindow, BrowserAssignsEntriesOnly)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(f);
    block->iteration.SetNames("Test.sfm", "Good", nullptr);
    const int kIterationSlot = 2;
    auto open = [&]() -> HWND {
        EXPECT_TRUE(OpenBrowserOnSlot(f, kIterationSlot, 0, nullptr));
        PControl* tree = FindToolControl(FORMULA_BROWSER_TREE);
        return tree != nullptr ? tree->hwnd : nullptr;
    };
    HWND tree = open();
    ASSERT_NE(nullptr, tree);
    FormulaNode* entry = g_FormulaBrowser.FindEntry("Test.sfm", "Good");
    ASSERT_NE(nullptr, entry);
    ASSERT_NE(nullptr, entry->parent);
    TreeView_SelectItem(tree, (HTREEITEM)entry->parent->data);
    int steps = f->undoSteps.Count();
    SendMessageA(tree, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(steps, f->undoSteps.Count()) << "a file is no formula";
    EXPECT_TRUE(g_FormulaBrowser.IsOpen());

    const struct {
        bool shift;
        int maxIter;
    } kCases[] = {{true, 999}, {false, 150}};
    for (const auto& c : kCases) {
        block->MaxIter = 999;
        if (!g_FormulaBrowser.IsOpen())
            tree = open();
        entry = g_FormulaBrowser.FindEntry("Test.sfm", "Good");
        ASSERT_NE(nullptr, entry);
        TreeView_SelectItem(tree, (HTREEITEM)entry->data);
        if (c.shift) {
            ShiftHeld shift;
            SendMessageA(tree, WM_KEYDOWN, VK_RETURN, 0);
        } else {
            SendMessageA(tree, WM_KEYDOWN, VK_RETURN, 0);
        }
        EXPECT_EQ("New formula: Good", LastUndo(f)) << c.shift;
        EXPECT_EQ(c.maxIter, block->MaxIter) << c.shift;
        EXPECT_FALSE(g_FormulaBrowser.IsOpen()) << c.shift;
    }
}

// The browser's close box closes it as its holder does: the window and
// the tree's copy go, and the next open starts afresh.
TEST_F(FormulaTreeWindow, BrowserClosedByItsCloseBox)
{
    Fractal* f = Make(FT_ESCAPETIME);
    TypeParameters<EscapetimeParameters>(f)->iteration.SetNames("Test.sfm", "Good", nullptr);
    for (int round = 0; round < 2; round++) {
        ASSERT_TRUE(OpenBrowserOnSlot(f, 2, 0, nullptr)) << round;
        ASSERT_TRUE(g_FormulaBrowser.IsOpen()) << round;
        HWND window = g_FormulaBrowser.window->hwnd;
        ConfirmWindowClose(g_FormulaBrowser.window);
        EXPECT_FALSE(g_FormulaBrowser.IsOpen()) << round;
        EXPECT_FALSE(IsWindow(window)) << round;
        EXPECT_TRUE(g_FormulaBrowser.tree.IsEmpty()) << round;
    }
}

}  // namespace
