// The formula-list windows: the IFS and the L-system formula window show
// a kind's formulas in a list box, the selected formula's name and its
// parts in fields; the kind's parameter page picks a formula in a combo
// box. One code serves both kinds; the formulas and their operations stay
// with the fractals.
#pragma once

#include "toolwindows/FormulaPaletteLayouts.h"

class IfsFormula;
class IfsTransformation;
class LSystemFormula;

// The IFS window's thirteen coefficient cells in coefficient order (matrix
// row by row, the translation, the probability): their rows' variables.
extern PControl* IfsEditorMainControls::* const kIfsCoefficientCells[];

// Selects the formula and map (see SelectIfsFormula) and shows them in the
// formula window: list selection, name, the map's coefficients and the
// "Index" counter, which reaches one past the last map.
void ShowIfsFormula(IfsFormula* formula, int index);
// Refills the parameter page's combo box (its selection the current
// fractal's formula) and the formula window's list, where they are shown.
void RefreshIfsFormulaLists();
// Renames the formula (see RenameIfsFormula), refills the lists and shows
// it again when it is the shown one.
void RenameListedIfsFormula(IfsFormula* formula, const char* newName);

// Selects the formula (null or not listed: the first) and shows it in the
// formula window: list selection, name, axiom, angle and rules.
void ShowLSystemFormula(LSystemFormula* formula);
// The same as RefreshIfsFormulaLists for the L-system lists.
void RefreshLSystemFormulaLists();
// Renames the formula (see RenameLSystemFormula), refills the lists and
// shows it again when it is the shown one.
void RenameListedLSystemFormula(LSystemFormula* formula, const char* newName);
// Puts text into the rule editor, whatever its line breaks.
void WriteLSystemRuleText(const char* text);
