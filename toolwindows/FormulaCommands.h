// What the controls of a formula slot do: a parameter row stores its new
// value in the current fractal's slot (within the parameter's limits),
// records it under the parameter's caption and recalculates; the header
// rows of an attractor transformation change, move, remove, flag or fold
// the transformation.
#pragma once

#include "foundation/Seam.h"

class Fractal;
class FormulaHolder;
struct FormulaSlotControls;

// Modes of a command: a click, a list selection, a value entered.
enum { SLOT_CLICK = 1, SLOT_SELECTION = 2, SLOT_ENTRY = 3 };

// The command of one control of a row.
void FormulaSlotCommand(FormulaSlotControls* row, int controlId, int mode);
// The request routing's entry for formula-parameter ids (every event kind).
void HandleFormulaControl(int event, Fractal* fractal, int id, int record, int recordOnly);

// What the slot commands need of other windows; the application binds them
// (unbound in tests and tools they do nothing).
#define FORMULA_SLOT_HOOKS_SLOTS(REQUIRED, OPTIONAL)                                                              \
    /* The formula's help pages (the formula's compiled help files); kind */                                      \
    /* is the library the formula comes from (formulas/FormulaKind.h). */                                         \
    REQUIRED(showFormulaHelp, void(FormulaHolder* holder, int kind, const char* entryName, const char* fileName))
SEAM_TABLE(FormulaSlotHooks, FORMULA_SLOT_HOOKS_SLOTS);
extern FormulaSlotHooks g_FormulaSlotHooks;
