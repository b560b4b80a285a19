// The formula trees of the "Fractal Formulas" window and the formula
// browser popup: selection (the editor's text goes back into the entry that
// was shown, the newly selected entry is compiled as a check) and the
// formula-information page. The windows that own the editor, the status
// line and the information list bind FormulaTreeWindows; tests bind
// recorders. Main thread only.
#pragma once

#include "foundation/Seam.h"

#include <string>
#include <vector>

class Fractal;
class FormulaHolder;
class FormulaNode;
class ListNode;

enum {
    FORMULA_TREE_ITERATION = 1801,
    FORMULA_TREE_COLORING = 1802,
    FORMULA_TREE_TRANSFORMATION = 1803,
    FORMULA_TREE_LIBRARY = 1816,
    FORMULA_BROWSER_TREE = 1901,
};

// What the formula-information page lists of a compiled formula.
struct FormulaInfoRow {
    std::string name, type, firstCounter, secondCounter;
};
struct FormulaInfo {
    std::string parameters;  // "%d" parameters that are read
    std::string symbols;     // "%d / %d / %d": all, variables, constants
    std::string functions;   // "%d" compiled functions
    std::string codeSize;    // "%d Bytes" of their code
    std::vector<FormulaInfoRow> rows;
};

// The name the information page shows for a symbol's data type.
const char* FormulaInfoTypeName(int dataType);
// Clears info, then fills it from a compiled holder (holder->word set);
// an uncompiled or null holder leaves it empty. The compiler's functions
// must not have been freed yet.
void ShowFormulaInfo(FormulaHolder* holder, FormulaInfo* info);

// Without the compiler window (tests, tools) the entry the tree showed
// last counts as the one open in the editor.
inline bool ShownEntryIsEdited(FormulaNode*) { return true; }

// What the tree glue asks of the windows; the application binds them
// (unbound in tests and tools they do nothing and answer null, 0, false).
#define FORMULA_TREE_WINDOWS_SLOTS(REQUIRED, OPTIONAL)                           \
    /* The formula editor's text (null: no editor). */                           \
    REQUIRED(editorText, const char*())                                          \
    /* True while the entry's text is the one open in the editor (unbound: */    \
    /* the entry the tree showed last is). A file is open while it is the */     \
    /* editor's file (g_FormulaEditorFiles). The editor's text is set through */ \
    /* g_FormulaEditorSetText. */                                                \
    REQUIRED(isEdited, bool(FormulaNode* entry), &ShownEntryIsEdited)            \
    /* The compiler window's status line. */                                     \
    REQUIRED(showStatus, void(const char* text))                                 \
    /* The information page of the current tab takes these figures and rows. */  \
    REQUIRED(showInfo, void(const FormulaInfo& info))                            \
    /* The browser popup's item was activated: the item goes into the */         \
    /* browser's formula slot (keeping the stored values when keepValues: */     \
    /* Shift held) and the popup closes. */                                      \
    REQUIRED(assignFromBrowser, void(FormulaNode* item, bool keepValues))        \
    /* True while Shift is held. */                                              \
    REQUIRED(shiftDown, bool())                                                  \
    /* The item selected in the tree with this control id (null: none). */       \
    REQUIRED(selectedItem, FormulaNode*(int controlId))                          \
    /* The colouring slot the window edits: 3 inside, else outside. */           \
    REQUIRED(coloringSlot, int())                                                \
    /* The escape-time, quaternion or attractor page shows the fractal's */      \
    /* formulas again. */                                                        \
    REQUIRED(refreshTypePage, void(Fractal* fractal))
SEAM_TABLE(FormulaTreeWindows, FORMULA_TREE_WINDOWS_SLOTS);
extern FormulaTreeWindows g_FormulaTreeWindows;

// Selection and activation of the formula trees and the browser tree;
// TreeSelectionChanged and HandleItemActivated pass their ids on here.
// False for ids that are no formula tree.
bool FormulaTreeSelectionChanged(int controlId, ListNode* item);
bool FormulaTreeActivated(int controlId);
// The iteration (colouring) tree's selected entry, compiled from the
// editor's text, becomes the fractal's iteration formula (its inside or
// outside colouring by slot, 3 inside). An entry written for another kind
// of fractal is refused ("Wrong Formula"). keepValues (Shift held) keeps
// the stored values of parameters the new formula still has, and for the
// iteration formula MaxIter and the view; without it the formula's
// defaults apply. Nothing without an open editor, a fitting fractal type
// or a selected entry.
void AssignFormula(Fractal* fractal, bool keepValues);
void AssignColoringFormula(Fractal* fractal, bool keepValues, int slot);

// Compile in the compiler window: the editor's text goes back into the
// entry the tree shows (marked modified), which is then compiled as on
// selection: the status line and information page show the result, the
// errors go to the message list. No fractal changes.
void CompileFormulaTreeEntry(int controlId);
// The editor's text goes back into the entry the tree shows (the editor is
// about to go: it lost the focus, its page may be switched away).
void TakeFormulaEditorText(int controlId);

// The entry a formula tree showed last (null: none); every deletion of a
// node must clear it through ForgetFormulaTreeEntry.
FormulaNode* RememberedFormulaEntry(int controlId);
void ForgetFormulaTreeEntry(FormulaNode* node);
// Before a file's entries are unloaded (its tree item collapsed): a shown
// entry of it takes the editor's text back and is forgotten.
void ReleaseFormulaFileEntries(FormulaNode* file);
