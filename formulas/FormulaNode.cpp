// The nodes of the four formula trees and the small helpers the formula
// library shares: paths, file codes, whole-file reads, tree notifications.
#include "formulas/FormulaNode.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "foundation/FileUtil.h"
#include "foundation/Services.h"

// Keeps folders, formula files and entries of the four trees as linked nodes and supplies the
// lookup, path, text and cleanup helpers around them. Expanding a file's item loads its entries as
// child nodes and collapsing it drops them again; a library tree saves the file first, the browser
// popup does not. Tree views and the files shown in the editors sit in global arrays indexed by
// formula kind, so a node's kind is range-checked before it is used as an index.
TreeItemView* g_FormulaTrees[FORMULA_KIND_COUNT];
HWND g_FormulaLibraryWindow = NULL;
FormulaNode* g_FormulaEditorFiles[FORMULA_KIND_COUNT];
SEAM_SLOT(g_FormulaEditorSetText);
volatile int g_ScanAddsTreeItems;

FormulaNode::FormulaNode(int formulaKind, int nodeKind)
    : nameText(NULL), entryText(NULL), fileText(NULL), size(0), loaded(0), cutShort(0),
      startOffset(-1), endOffset(-1), formulaKind(formulaKind), parent(NULL)
{
    kind = nodeKind;
    key = 0.0;
    memset(&creationTime, 0, sizeof(creationTime));
    memset(&lastWriteTime, 0, sizeof(lastWriteTime));
}

FormulaNode::~FormulaNode()
{
    // free ignores null, so texts that were never set need no test.
    free(nameText);
    free(entryText);
    free(fileText);
}

void FormulaNode::InsertChild(FormulaNode* child)
{
    child->parent = this;
    for (ListNode* n = children.GetHead(); n != NULL; n = n->next) {
        // Folders (6) come before files (7) whatever their names. Only a strictly greater name
        // stops the search, so a child with an equal name lands behind the one already there.
        if (n->kind > child->kind || (n->kind == child->kind && _stricmp(n->name, child->name) > 0)) {
            children.InsertBefore(child, n);
            return;
        }
    }
    children.Append(child);
}

FormulaNode* FormulaNode::FindChild(ListNode* first, const char* name)
{
    if (name == NULL)
        return NULL;
    for (ListNode* n = first; n != NULL; n = n->next) {
        FormulaNode* node = static_cast<FormulaNode*>(n);
        // Matches nameText, not the display name that orders the children; nodes without a name
        // text are passed over.
        if (node->nameText != NULL && _stricmp(node->nameText, name) == 0)
            return node;
    }
    return NULL;
}

void FormulaNode::GetPath(char* out, size_t outSize) const
{
    if (out == NULL || outSize == 0)
        return;
    std::vector<const FormulaNode*> chain;
    for (const FormulaNode* n = this; n != NULL; n = n->parent)
        chain.push_back(n);
    std::string path;
    // The chain runs from the node up to its root, so it is read backwards: root "C:\F" and file
    // "a.sfm" give "C:\F\a.sfm". The root, at the last index, gets no backslash in front.
    for (size_t i = chain.size(); i-- > 0;) {
        if (i + 1 < chain.size())
            path += '\\';
        path += chain[i]->nameText != NULL ? chain[i]->nameText : "";
    }
    CopyCut(out, outSize, path.c_str());
}

NodeList* FormulaRoot(int formulaKind)
{
    switch (formulaKind) {
    case FK_TRANSFORMATION: return &g_Transformations;
    case FK_ITERATION: return &g_IterationFormulas;
    case FK_COLORING: return &g_ColoringFormulas;
    case FK_LIBRARY: return &g_FunctionLibraries;
    default: return NULL;
    }
}

int FormulaFileCode(const char* fileName)
{
    static const struct {
        const char* extension;
        int code;
    } codes[] = {
        {".sfm", FFC_ITERATION},      {".scl", FFC_COLORING}, {".str", FFC_TRANSFORMATION},
        {".ufm", FFC_UF_FORMULA},     {".ucl", FFC_UF_COLORING}, {".uxf", FFC_UF_TRANSFORM},
        {".frm", FFC_FRACTINT},       {".lib", FFC_LIBRARY},
    };
    const char* dot = fileName != NULL ? strrchr(fileName, '.') : NULL;
    // A last dot with a backslash behind it belongs to a folder name: "C:\a.b\file" counts as
    // having no extension.
    if (dot == NULL || strchr(dot, '\\') != NULL)
        return FFC_ITERATION;
    for (const auto& c : codes) {
        if (_stricmp(dot, c.extension) == 0)
            return c.code;
    }
    return FFC_ITERATION;
}

namespace {

// The own extension a foreign one converts into, or null.
const char* TwinExtension(const char* extension)
{
    static const char* const kPairs[][2] = {
        {".frm", ".sfm"}, {".ufm", ".sfm"}, {".ucl", ".scl"}, {".uxf", ".str"}};
    for (const auto& pair : kPairs)
        if (_stricmp(extension, pair[0]) == 0)
            return pair[1];
    return NULL;
}

const char* LastExtension(const char* name)
{
    const char* dot = strrchr(name, '.');
    return dot != NULL && strpbrk(dot, "\\/") == NULL ? dot : "";
}

}  // namespace

std::string TwinFileName(const char* fileName)
{
    const char* twin = TwinExtension(LastExtension(fileName));
    return twin != NULL ? std::string(fileName) + twin : std::string(fileName);
}

std::string LegacyTwinName(const char* twinName)
{
    std::string name = twinName;
    const char* last = LastExtension(twinName);
    // Peels off two extensions: "fractint.frm.sfm" gives last ".sfm", base "fractint.frm" and
    // middle ".frm". Since ".frm" converts into ".sfm", the result is "fractint" plus ".sfm". A
    // plain "a.sfm" has no middle extension and gives "".
    std::string base = name.substr(0, name.size() - strlen(last));
    const char* middle = LastExtension(base.c_str());
    const char* twin = TwinExtension(middle);
    if (twin == NULL || _stricmp(twin, last) != 0)
        return "";
    return base.substr(0, base.size() - strlen(middle)) + last;
}

char* ReadFormulaTextFile(const char* path, int extra, int* length, std::string* problem)
{
    if (length != NULL)
        *length = 0;
    std::string text;
    if (!ReadTextFile(path, text, problem))
        return NULL;
    // The upper limit keeps the size within an int, which *length needs, and leaves room for
    // adding extra.
    if (text.empty() || text.size() > 0x3FFFFFFF) {
        if (problem != NULL)
            *problem = text.empty() ? "is empty" : "is too large";
        return NULL;
    }
    // The additional byte stays zero behind the text and ends the string even when extra is 0 or
    // negative.
    char* copy = static_cast<char*>(calloc(text.size() + (size_t)(extra > 0 ? extra : 0) + 1, 1));
    if (copy == NULL) {
        if (problem != NULL)
            *problem = "does not fit into memory";
        return NULL;
    }
    memcpy(copy, text.data(), text.size());
    if (length != NULL)
        *length = (int)text.size();
    return copy;
}

void CopyCut(char* out, size_t outSize, const char* text)
{
    if (out == NULL || outSize == 0)
        return;
    if (text == NULL)
        text = "";
    size_t n = strlen(text);
    // Leaves one byte for the terminator: with outSize 4, "abcdef" becomes "abc".
    if (n >= outSize)
        n = outSize - 1;
    memcpy(out, text, n);
    out[n] = 0;
}

const char* StrStrNoCase(const char* text, const char* pattern)
{
    if (text == NULL || pattern == NULL)
        return NULL;
    size_t n = strlen(pattern);
    if (n == 0)
        return text;
    for (const char* p = text; *p != 0; p++) {
        // _strnicmp stops at the end of the text, so a pattern longer than what is left cannot
        // read past it.
        if (_strnicmp(p, pattern, n) == 0)
            return p;
    }
    return NULL;
}

void DeleteFormulaNodes(NodeList* list)
{
    if (list == NULL)
        return;
    while (ListNode* n = list->GetHead()) {
        // The node leaves the list before it is deleted, so the list never points at freed memory
        // and the loop can take the new head each round.
        list->Remove(n);
        FormulaNode* node = static_cast<FormulaNode*>(n);
        // The node's destructor frees its texts but not its children, so they have to go first.
        DeleteFormulaNodes(&node->children);
        delete node;
    }
}

int UnloadFormulaTree(FormulaNode* node)
{
    int unwritten = 0;
    for (; node != NULL; node = static_cast<FormulaNode*>(node->next)) {
        if (node->kind == FNK_FILE && node->loaded) {
            TreeItemView* tree = node->formulaKind >= 0 && node->formulaKind < FORMULA_KIND_COUNT
                                  ? g_FormulaTrees[node->formulaKind]
                                  : NULL;
            // The loaded test above rules out the case of nothing to do, so a 0 here counts as a
            // file that could not be written. The tree may be null while the library window is
            // closed.
            if (!node->UnloadEntries(tree, 1))
                unwritten++;
        }
        // The children are fetched after the unload, because an unloaded file has dropped its
        // entry nodes by then.
        unwritten += UnloadFormulaTree(static_cast<FormulaNode*>(node->children.GetHead()));
    }
    return unwritten;
}

namespace {

bool IsBrowserTree(TreeItemView* tree)
{
    // The popup's tree is recognised by its control id, a library tree by its pointer in
    // g_FormulaTrees.
    return tree != NULL && tree->TreeWindow() != NULL &&
           GetDlgCtrlID(tree->TreeWindow()) == IDC_FORMULA_BROWSER_TREE;
}

bool IsLibraryTree(TreeItemView* tree, int formulaKind)
{
    return tree != NULL && formulaKind >= 0 && formulaKind < FORMULA_KIND_COUNT &&
           tree == g_FormulaTrees[formulaKind];
}

}  // namespace

void OnFormulaTreeExpand(TreeItemView* tree, FormulaNode* node, int action)
{
    if (node == NULL || node->kind != FNK_FILE || action != 2)
        return;
    if (IsBrowserTree(tree)) {
        // The popup only needs the entries in its own tree; the formula editors are left as they
        // are.
        node->LoadEntries(tree);
        return;
    }
    if (!IsLibraryTree(tree, node->formulaKind))
        return;
    node->LoadEntries(g_FormulaTrees[node->formulaKind]);
    // Loading may have filled entryText with the file's comment. The editor is refreshed only if
    // it shows this very file and there is a comment.
    if (g_FormulaEditorFiles[node->formulaKind] == node && node->entryText != NULL)
        g_FormulaEditorSetText(node->formulaKind, node->entryText);
}

void OnFormulaTreeCollapse(TreeItemView* tree, FormulaNode* node, int action)
{
    if (node == NULL || node->kind != FNK_FILE || action != 1)
        return;
    if (IsBrowserTree(tree)) {
        // Browsing drops the entries without writing the file.
        node->UnloadEntries(tree, 0);
        return;
    }
    if (!IsLibraryTree(tree, node->formulaKind))
        return;
    // A file that could not be written keeps its entries and the comment
    // its editor shows.
    if (!node->UnloadEntries(g_FormulaTrees[node->formulaKind], 1))
        return;
    for (int k = 0; k < FORMULA_KIND_COUNT; k++) {
        if (g_FormulaEditorFiles[k] == node)
            g_FormulaEditorSetText(k, "");
    }
}
