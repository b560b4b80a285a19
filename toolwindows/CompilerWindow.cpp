// The Fractal Formulas window: only the shown main tab's controls exist (a
// tab page is built while shown), so each tab's tree is filled when its
// page appears and forgotten when it goes; the nodes of a tree that is gone
// must lose their item handles, or a later insert or delete would hand a
// dead item to the live tree.
#include "toolwindows/CompilerWindow.h"

#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <commctrl.h>

#include "formulas/FormulaKind.h"
#include "formulas/FormulaNode.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/TreeView.h"
#include "ui/controls/Label.h"
#include "ui/controls/TextField.h"
#include "ui/widgets/ListView.h"
#include "ui/widgets/TabControl.h"

SEAM_GLOBAL(CompilerWindowHooks, g_CompilerWindowHooks);

namespace {

// By formula kind (= main tab index).
const int kTreeIds[FORMULA_KIND_COUNT] = {1803, 1801, 1802, 1816};
const int kEditorIds[FORMULA_KIND_COUNT] = {1806, 1804, 1805, 1817};

char s_Paths[FORMULA_KIND_COUNT][COMPILER_PATH_SIZE];
// The tree window each kind was filled into last: a page built again has a
// new one and is filled again; the same one is left as the user has it.
HWND s_Filled[FORMULA_KIND_COUNT];

bool ValidKind(int kind)
{
    return kind >= 0 && kind < FORMULA_KIND_COUNT;
}

PTreeView* TreeOf(int kind)
{
    PControl* control = ValidKind(kind) ? FindControlIn(CompilerWindow(), kTreeIds[kind]) : NULL;
    return control != NULL && control->typeId == CT_TREEVIEW ? static_cast<PTreeView*>(control) : NULL;
}

PFormulaEditor* EditorOf(int kind)
{
    PControl* control = ValidKind(kind) ? FindControlIn(CompilerWindow(), kEditorIds[kind]) : NULL;
    return control != NULL && control->typeId == CT_FORMULAEDITOR ? static_cast<PFormulaEditor*>(control) : NULL;
}

PTabControl* TabOf(int id)
{
    PControl* control = FindControlIn(CompilerWindow(), id);
    return control != NULL && control->typeId == CT_TABCONTROL ? static_cast<PTabControl*>(control) : NULL;
}

void ClearItems(NodeList* list)
{
    for (ListNode* n = list != NULL ? list->GetHead() : NULL; n != NULL; n = n->next) {
        n->data = NULL;
        ClearItems(&static_cast<FormulaNode*>(n)->children);
    }
}

// A kind whose tree went with its page: no global pointer to it, no node
// with one of its items.
void ForgetTree(int kind)
{
    g_FormulaTrees[kind] = NULL;
    s_Filled[kind] = NULL;
    ClearItems(FormulaRoot(kind));
}

// The entries of loaded files are about to go: whatever remembers one
// (the entry an editor showed) lets go of it.
void ForgetLoadedEntries(NodeList* list)
{
    for (ListNode* n = list->GetHead(); n != NULL; n = n->next) {
        FormulaNode* node = static_cast<FormulaNode*>(n);
        if (node->kind == FNK_FILE && node->loaded)
            for (ListNode* entry = node->children.GetHead(); entry != NULL; entry = entry->next)
                g_CompilerWindowHooks.forget(static_cast<FormulaNode*>(entry));
        ForgetLoadedEntries(&node->children);
    }
}

void InsertChildren(TreeItemView* tree, FormulaNode* parent)
{
    for (ListNode* n = parent->children.GetHead(); n != NULL; n = n->next) {
        FormulaNode* node = static_cast<FormulaNode*>(n);
        tree->InsertItem(node, parent, node->prev, TREE_CHILD, node->kind, -1);
        InsertChildren(tree, node);
    }
}

// The text fields carry no id: they are known by their labels (the status
// line has an empty one). Hidden pages may keep theirs: only a shown field
// counts.
struct LabelSearch {
    const char* label;
    PTextField* found;
};

BOOL CALLBACK MatchLabel(HWND child, LPARAM parameter)
{
    LabelSearch* search = reinterpret_cast<LabelSearch*>(parameter);
    PTypedObject* object = WindowObject(child);
    if (object == NULL || object->typeId != CT_TEXTFIELD)
        return TRUE;
    PTextField* field = static_cast<PTextField*>(object);
    char text[64] = "";
    if (field->hwnd != child || !IsWindowVisible(child))
        return TRUE;
    if (field->label != NULL && field->label->hwnd != NULL)
        GetWindowTextA(field->label->hwnd, text, sizeof text);
    if (strcmp(text, search->label) != 0)
        return TRUE;
    search->found = field;
    return FALSE;
}

PTextField* FieldLabelled(const char* label)
{
    PFrameWindow* window = CompilerWindow();
    LabelSearch search = {label, NULL};
    if (window != NULL && window->hwnd != NULL)
        EnumChildWindows(window->hwnd, &MatchLabel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK MatchListView(HWND child, LPARAM parameter)
{
    PTypedObject* object = WindowObject(child);
    if (object == NULL || object->typeId != CT_LISTVIEW || static_cast<PControl*>(object)->hwnd != child ||
        !IsWindowVisible(child))
        return TRUE;
    *reinterpret_cast<PListView**>(parameter) = static_cast<PListView*>(object);
    return FALSE;
}

PListView* ShownListView()
{
    PFrameWindow* window = CompilerWindow();
    PListView* found = NULL;
    if (window != NULL && window->hwnd != NULL)
        EnumChildWindows(window->hwnd, &MatchListView, reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the last compilation of each kind's entry gave the Status page: it
// shows again whenever the page is built.
struct CompilerInfo {
    std::string figures[4];
    std::vector<std::vector<std::string>> rows;
};
CompilerInfo s_Info[FORMULA_KIND_COUNT];

// The kept information of a kind on the Status page, when it is shown.
void ShowKeptInfo(int kind)
{
    if (!ValidKind(kind))
        return;
    const CompilerInfo& info = s_Info[kind];
    const char* const labels[] = {"Variables:", "Parameters:", "Functions:", "Size:"};
    for (int i = 0; i < 4; i++)
        if (PTextField* field = FieldLabelled(labels[i]))
            field->SetText(info.figures[i].c_str());
    PListView* list = ShownListView();
    if (list == NULL)
        return;
    list->DeleteAllRows();
    for (const std::vector<std::string>& row : info.rows) {
        const char* texts[5] = {};
        for (size_t i = 0; i < row.size() && i < 4; i++)
            texts[i] = row[i].c_str();
        list->AddRow(texts);
    }
}

// Whether list or a list below it holds the node at address formula,
// found by address alone: a formula deleted since is never touched.
bool Holds(NodeList* list, intptr_t formula)
{
    for (ListNode* n = list != NULL ? list->GetHead() : NULL; n != NULL; n = n->next)
        if ((intptr_t)n == formula || Holds(&static_cast<FormulaNode*>(n)->children, formula))
            return true;
    return false;
}

// The end of the selection that shows a place whose last character is at
// end: a place that ends at its line's break (or at the end of the text)
// ends before it.
int PlaceEnd(PFormulaEditor* editor, int end)
{
    char* text = editor->GetText();
    if (text == NULL)
        return end;
    const int length = (int)strlen(text);
    const bool lineEnd = end >= length || text[end] == '\n' || text[end] == '\r';
    free(text);
    return lineEnd ? end : end + 1;
}

}  // namespace

PFrameWindow* CompilerWindow()
{
    ToolWindowEntry* row = FindToolWindowEntry(WID_COMPILER);
    return row != NULL ? *row->definition->slot : NULL;
}

int CompilerTreeId(int formulaKind)
{
    return ValidKind(formulaKind) ? kTreeIds[formulaKind] : 0;
}

int CompilerEditorId(int formulaKind)
{
    return ValidKind(formulaKind) ? kEditorIds[formulaKind] : 0;
}

int CompilerKindOfTree(int treeId)
{
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++)
        if (kTreeIds[kind] == treeId)
            return kind;
    return -1;
}

int CompilerShownKind()
{
    return ValidKind(g_RememberedTabs.formulaMain) ? g_RememberedTabs.formulaMain : 0;
}

FormulaNode* CompilerSelectedNode(int treeId)
{
    PTreeView* tree = TreeOf(CompilerKindOfTree(treeId));
    return tree != NULL ? static_cast<FormulaNode*>(SelectedTreeViewNode(tree->hwnd)) : NULL;
}

char* CompilerEditorText(int formulaKind)
{
    PFormulaEditor* editor = EditorOf(formulaKind);
    return editor != NULL ? editor->GetText() : NULL;
}

void SetCompilerEditorText(int formulaKind, const char* text)
{
    if (PFormulaEditor* editor = EditorOf(formulaKind))
        editor->SetText(text != NULL ? text : "");
}

void ApplyFormulaEditorSettings()
{
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++) {
        if (PFormulaEditor* editor = EditorOf(kind)) {
            editor->SetZoom(CompilerFontZoom);
            editor->SetFoldStyle(FoldingStyle);
            editor->ShowLineNumbers(ShowLineNumbers != 0);
        }
    }
}

void ShowCompilerStatus(const char* text)
{
    // The status line is the shown text field without a label.
    if (PTextField* line = FieldLabelled(""))
        line->SetText(text);
}

void ShowCompilerInfo(const char* variables, const char* parameters, const char* functions, const char* size,
                      const std::vector<std::vector<std::string>>& rows)
{
    const int kind = CompilerShownKind();
    if (ValidKind(kind))
        s_Info[kind] = {{variables, parameters, functions, size}, rows};
    ShowKeptInfo(kind);
}

std::string FormulaNodePath(const FormulaNode* node)
{
    std::string path;
    for (; node != NULL; node = node->parent)
        path = path.empty() ? std::string(node->name) : std::string(node->name) + "\\" + path;
    if (path.size() >= COMPILER_PATH_SIZE)
        path.resize(COMPILER_PATH_SIZE - 1);
    return path;
}

void FillFormulaTreeView(TreeItemView* tree, NodeList* root)
{
    if (tree == NULL || root == NULL)
        return;
    ClearItems(root);
    for (ListNode* n = root->GetHead(); n != NULL; n = n->next) {
        FormulaNode* folder = static_cast<FormulaNode*>(n);
        tree->InsertItem(folder, NULL, folder->prev, TREE_FOLDER, FNK_FOLDER, -1);
        InsertChildren(tree, folder);
        if (tree->TreeWindow() != NULL && folder->data != NULL)
            TreeView_Expand(tree->TreeWindow(), (HTREEITEM)folder->data, TVE_EXPAND);
    }
}

FormulaNode* SelectFormulaByPath(TreeItemView* tree, NodeList* root, const char* path)
{
    if (root == NULL || path == NULL)
        return NULL;
    FormulaNode* found = NULL;
    ListNode* level = root->GetHead();
    const char* at = path;
    while (*at != '\0') {
        const char* end = strchr(at, '\\');
        std::string component = end != NULL ? std::string(at, end) : std::string(at);
        at = end != NULL ? end + 1 : at + strlen(at);
        if (component.empty())
            continue;
        FormulaNode* match = NULL;
        for (ListNode* n = level; n != NULL && match == NULL; n = n->next)
            if (StrStrNoCase(n->name, component.c_str()) != NULL)
                match = static_cast<FormulaNode*>(n);
        if (match == NULL)
            break;
        if (match->kind == FNK_FILE && !match->loaded && *at != '\0')
            match->LoadEntries(tree);
        if (found != NULL && found->data != NULL && tree != NULL && tree->TreeWindow() != NULL)
            TreeView_Expand(tree->TreeWindow(), (HTREEITEM)found->data, TVE_EXPAND);
        found = match;
        level = match->children.GetHead();
    }
    if (found != NULL && found->data != NULL && tree != NULL && tree->TreeWindow() != NULL) {
        TreeView_SelectItem(tree->TreeWindow(), (HTREEITEM)found->data);
        TreeView_EnsureVisible(tree->TreeWindow(), (HTREEITEM)found->data);
    }
    return found;
}

const char* RememberedCompilerPath(int formulaKind)
{
    return ValidKind(formulaKind) ? s_Paths[formulaKind] : "";
}

void RememberCompilerSelection(int treeId, const FormulaNode* node)
{
    int kind = CompilerKindOfTree(treeId);
    if (kind < 0 || node == NULL)
        return;
    CopyCut(s_Paths[kind], sizeof s_Paths[kind], FormulaNodePath(node).c_str());
}

void SelectCompilerSubTab(int n)
{
    int kind = CompilerShownKind();
    if (n < 0 || n > 1)
        n = 0;
    g_RememberedTabs.formulaSub[kind] = n;
    if (PTabControl* tab = TabOf(CompilerMainControls::formulaTab0Id + kind))
        tab->SelectPage(n);
    if (n == 1)
        ShowKeptInfo(kind);
    PFormulaEditor* editor = EditorOf(kind);
    if (editor == NULL || editor->hwnd == NULL)
        return;
    SendMessageA(editor->hwnd, WM_SETFONT, (WPARAM)GetStockObject(ANSI_FIXED_FONT), TRUE);
    // An editor built again shows what the tree has selected.
    FormulaNode* node = CompilerSelectedNode(kTreeIds[kind]);
    if (node != NULL && (node->kind == FNK_FILE || IsFormulaEntry(node)))
        editor->SetText(node->entryText != NULL ? node->entryText : "");
}

void SelectCompilerTab(int n)
{
    if (!ValidKind(n))
        n = 0;
    g_RememberedTabs.formulaMain = n;
    if (PTabControl* tab = TabOf(CompilerMainControls::functionTabId))
        tab->SelectPage(n);
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++)
        if (kind != n)
            ForgetTree(kind);
    PTreeView* tree = TreeOf(n);
    if (tree != NULL && tree->hwnd != NULL && s_Filled[n] != tree->hwnd) {
        g_FormulaTrees[n] = tree;
        s_Filled[n] = tree->hwnd;
        SendMessageA(tree->hwnd, WM_SETREDRAW, FALSE, 0);
        FillFormulaTreeView(tree, FormulaRoot(n));
        SendMessageA(tree->hwnd, WM_SETREDRAW, TRUE, 0);
        SelectCompilerSubTab(g_RememberedTabs.formulaSub[n]);
        SelectFormulaByPath(tree, FormulaRoot(n), s_Paths[n]);
        return;
    }
    SelectCompilerSubTab(g_RememberedTabs.formulaSub[n]);
}

void RefreshCompilerWindow(Fractal*)
{
    if (CompilerWindow() == NULL)
        return;
    SelectCompilerTab(g_RememberedTabs.formulaMain);
}

void ReleaseCompilerWindowTrees()
{
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++) {
        PTreeView* tree = TreeOf(kind);
        if (tree != NULL && tree->hwnd != NULL) {
            RememberCompilerSelection(kTreeIds[kind], CompilerSelectedNode(kTreeIds[kind]));
            TreeView_SelectItem(tree->hwnd, NULL);
            tree->DeleteAll();
        }
        ForgetTree(kind);
    }
}

int WriteBackFormulaFiles()
{
    int unwritten = 0;
    for (int kind = 0; kind < FORMULA_KIND_COUNT; kind++) {
        NodeList* root = FormulaRoot(kind);
        ForgetLoadedEntries(root);
        unwritten += UnloadFormulaTree(static_cast<FormulaNode*>(root->GetHead()));
    }
    return unwritten;
}

void ShowFormulaPlace(intptr_t formula, int start, int end, bool focus)
{
    if (CompilerWindow() == NULL || formula == 0)
        return;
    int kind = 0;
    while (ValidKind(kind) && !Holds(FormulaRoot(kind), formula))
        kind++;
    if (!ValidKind(kind))
        return;
    // The kind's page, with its editor and not its Status page.
    if (CompilerShownKind() != kind || TreeOf(kind) == NULL)
        SelectCompilerTab(kind);
    if (g_RememberedTabs.formulaSub[kind] != 0)
        SelectCompilerSubTab(0);
    // The editor shows the formula the tree selects: the message's formula
    // is selected unless it is already.
    FormulaNode* node = reinterpret_cast<FormulaNode*>(formula);
    PTreeView* tree = TreeOf(kind);
    if (tree != NULL && tree->hwnd != NULL && node->data != NULL && CompilerSelectedNode(kTreeIds[kind]) != node) {
        TreeView_SelectItem(tree->hwnd, (HTREEITEM)node->data);
        TreeView_EnsureVisible(tree->hwnd, (HTREEITEM)node->data);
    }
    if (CompilerSelectedNode(kTreeIds[kind]) != node)
        return;
    if (PFormulaEditor* editor = EditorOf(kind))
        editor->SelectRange(start, PlaceEnd(editor, end), focus);
}
