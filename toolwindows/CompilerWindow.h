// The Fractal Formulas window's contents: its four trees filled from the
// formula library, each reselecting the node the user had selected there
// last (remembered as a path of node names), the main and inner tabs it
// had, its editors, its status line and its information page.
#pragma once

#include "foundation/Seam.h"

#include <stdint.h>

#include <string>
#include <vector>

class Fractal;
class FormulaNode;
class NodeList;
class PFrameWindow;
class TreeItemView;

enum { COMPILER_PATH_SIZE = 1024 };

// The window, null while it is closed.
PFrameWindow* CompilerWindow();

// The tree and the editor of a formula kind (FormulaKind, also the main
// tab's index); 0 for another kind.
int CompilerTreeId(int formulaKind);
int CompilerEditorId(int formulaKind);
// The formula kind of a tree id, -1 for another id.
int CompilerKindOfTree(int treeId);
// The formula kind of the main tab shown now.
int CompilerShownKind();

// The node selected in the tree (null: none, or the tree is not shown).
FormulaNode* CompilerSelectedNode(int treeId);
// A heap copy (free()) of the editor text of the kind, null without editor.
char* CompilerEditorText(int formulaKind);
void SetCompilerEditorText(int formulaKind, const char* text);
// The formula editors' view settings (zoom, fold markers, line numbers)
// given to every editor of the open window.
void ApplyFormulaEditorSettings();
// The status line under the shown tree.
void ShowCompilerStatus(const char* text);
// The Status page: the four figures and the symbol rows (name, type, reads,
// writes), kept for the shown kind and shown whenever its page is shown.
void ShowCompilerInfo(const char* variables, const char* parameters, const char* functions, const char* size,
                      const std::vector<std::vector<std::string>>& rows);

// The path of node names from the tree's root down to node, joined by "\",
// cut to size - 1 characters.
std::string FormulaNodePath(const FormulaNode* node);
// Items for every node of root (folders, files and the entries of loaded
// files) in tree, in list order.
void FillFormulaTreeView(TreeItemView* tree, NodeList* root);
// Walks path from root: each component picks the first node whose name
// contains it (ignoring case); files on the way are loaded and every parent
// is expanded. Selects and answers the deepest node found (null: none).
FormulaNode* SelectFormulaByPath(TreeItemView* tree, NodeList* root, const char* path);

// The path each tree reselects (remembered on every selection in it).
const char* RememberedCompilerPath(int formulaKind);
void RememberCompilerSelection(int treeId, const FormulaNode* node);

// Fills the shown tree and selects the remembered tabs; nothing while the
// window is closed.
void RefreshCompilerWindow(Fractal* fractal);
// Before the window closes: remembers each tree's selection, then empties
// the trees so no node keeps an item of a tree that is gone.
void ReleaseCompilerWindowTrees();
// The window has gone (its trees released) or the program ends: every
// loaded formula file is written back and unloaded, as a collapse does,
// the entries the editors showed forgotten first. A file that cannot be
// written stays loaded with the user's edits, and the message list names
// it and the reason. Returns the number of such files.
int WriteBackFormulaFiles();
// Shows main tab n (its tree filled) with its remembered inner tab, and
// inner tab n of the shown main tab.
void SelectCompilerTab(int n);
void SelectCompilerSubTab(int n);

// The place [start, end] of a compiler message in its formula (the
// address of the formula's node): the formula's kind and entry are shown
// and the place selected in the editor, which with focus takes the keys.
// Nothing while the window is closed or no formula tree holds the node.
void ShowFormulaPlace(intptr_t formula, int start, int end, bool focus);

// The selection of the tree the window shows: the node the buttons act on
// while selected is not bound (the program leaves it so; tests set their own).
FormulaNode* ShownTreeSelection();

// What the buttons need of the formula-tree code above this layer; the
// application binds compile and forget (unbound in tests and tools they do
// nothing).
#define COMPILER_WINDOW_HOOKS_SLOTS(REQUIRED, OPTIONAL)                        \
    /* Takes the editor's text into the entry the tree shows and compiles */   \
    /* it, with the result in the status line and the information page; */     \
    /* the fractals that use the entry get the new text. */                    \
    REQUIRED(compile, void(int treeId))                                        \
    /* A node was deleted, or is about to be: nothing may remember it. */      \
    REQUIRED(forget, void(FormulaNode* node))                                  \
    /* The node the buttons act on (unbound: the shown tree's selection). */   \
    OPTIONAL(selected, FormulaNode*(), &ShownTreeSelection)
SEAM_TABLE(CompilerWindowHooks, COMPILER_WINDOW_HOOKS_SLOTS);
extern CompilerWindowHooks g_CompilerWindowHooks;

// The window's buttons (Compile of each tab, new, duplicate, load, delete);
// false for every other id.
bool HandleCompilerButton(int id);
