// The formula-list windows: the L-system formula window (and the IFS one)
// shows a kind's formulas in a list box, the selected formula's name and
// its parts in fields; the kind's parameter page picks a formula in a
// combo box. One code serves both kinds; the formulas and their
// operations stay with the fractals.
#pragma once

class LSystemFormula;

// Selects the formula (null or not listed: the first) and shows it in the
// formula window: list selection, name, axiom, angle and rules.
void ShowLSystemFormula(LSystemFormula* formula);
// Refills the parameter page's combo box (its selection the current
// fractal's formula) and the formula window's list, where they are shown.
void RefreshLSystemFormulaLists();
// Renames the formula (see RenameLSystemFormula), refills the lists and
// shows it again when it is the shown one.
void RenameListedLSystemFormula(LSystemFormula* formula, const char* newName);
// Puts text into the rule editor, whatever its line breaks.
void WriteLSystemRuleText(const char* text);
