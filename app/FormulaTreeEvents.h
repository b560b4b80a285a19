// The formula trees of the "Fractal Formulas" window and the formula
// browser popup: selection (the editor's text goes back into the entry that
// was shown, the newly selected entry is compiled as a check) and the
// formula-information page. The editor, the status line and the
// information page are the Fractal Formulas window's; Shift held keeps the
// stored values of an assignment. Main thread only.
#pragma once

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
// errors go to the message list. Then every open fractal whose formula
// slots name the entry gets its text and is recalculated, also when it
// does not compile (a library entry is written back to its file instead).
void CompileFormulaTreeEntry(int controlId);
// The editor's text goes back into the entry the tree shows (the editor is
// about to go: it lost the focus, its page may be switched away).
void TakeFormulaEditorText(int controlId);

// The entry a formula tree showed last (null: none); every deletion of a
// node must clear it through ForgetFormulaTreeEntry.
FormulaNode* RememberedFormulaEntry(int controlId);
void ForgetFormulaTreeEntry(FormulaNode* node);
// Before a file's entries are unloaded (its tree item collapsed): a shown
// entry of it takes the editor's text back and is forgotten. Until
// FinishFormulaFileRelease no entry of the file is remembered: the tree
// moves its selection from each deleted entry to the next one, and each
// such move is reported as a selection.
void ReleaseFormulaFileEntries(FormulaNode* file);
void FinishFormulaFileRelease();
