// The L-system operations behind the formula window and the parameter
// window: showing a formula, refilling the formula lists, recalculating the
// fractals that use a formula and renaming one. The windows are reached
// through LSystemWindowLink, which the application binds at start-up;
// unbound (tests and tools) the operations touch only the lists and
// fractals.

#pragma once

#include "foundation/Seam.h"

class Fractal;
class LSystemFormula;

#define LSYSTEM_WINDOW_LINK_SLOTS(REQUIRED, OPTIONAL)                        \
    /* The L-system formula window: whether it is open, its list box, the */ \
    /* name, axiom and angle fields and the rule editor. */                  \
    REQUIRED(formulaWindowOpen, bool())                                      \
    REQUIRED(listReset, void())                                              \
    REQUIRED(listAdd, void(const char* name))                                \
    REQUIRED(listSelect, void(int index))                                    \
    REQUIRED(setNameField, void(const char* name))                           \
    REQUIRED(setAxiomField, void(const char* axiom))                         \
    REQUIRED(setAngleField, void(double divisor))                            \
    REQUIRED(setRuleText, void(const char* text))                            \
    /* The L-system parameter window's formula combo box. */                 \
    REQUIRED(parameterPageShown, bool())                                     \
    REQUIRED(comboReset, void())                                             \
    REQUIRED(comboAdd, void(const char* name))                               \
    /* -1 clears */                                                          \
    REQUIRED(comboSelect, void(int index))
SEAM_TABLE(LSystemWindowLink, LSYSTEM_WINDOW_LINK_SLOTS);
extern LSystemWindowLink g_LSystemWindow;

// The formula the formula window shows, null when none.
extern LSystemFormula* g_CurrentLSystemFormula;

// Shows the formula (null or not listed: the first) in the formula window.
void ShowLSystemFormula(LSystemFormula* formula);
void RefreshLSystemFormulaLists();
// Recalculates every open L-system fractal whose "Formula" names it.
void RecalculateLSystemFractals(LSystemFormula* formula);
// Gives the fractals that name the formula the new name, renames it (kept
// unique and in name order) and refreshes the formula window.
void RenameLSystemFormula(LSystemFormula* formula, const char* newName);
