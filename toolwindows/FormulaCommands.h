// What the controls of a formula slot do: a parameter row stores its new
// value in the current fractal's slot (within the parameter's limits),
// records it under the parameter's caption and recalculates; the header
// rows of an attractor transformation change, move, remove, flag or fold
// the transformation.
#pragma once

#include <windows.h>

#include "foundation/Seam.h"

class Fractal;
class FormulaHolder;
struct FormulaSlotControls;

// Gives each control of a row just built its bound row: what it edits
// (the row and the control's part of it) and the binder's hook that edits
// it, so that the widgets the row makes later report to the binder.
void BindFormulaRow(FormulaSlotControls* row);
// The popup of a formula header row's button, whose window the toolkit
// reported (the request routing's entry for formula-parameter ids).
void HandleFormulaPopup(HWND button);

// What the slot commands need of other windows; the application binds them
// (unbound in tests and tools they do nothing).
#define FORMULA_SLOT_HOOKS_SLOTS(REQUIRED, OPTIONAL)                                                              \
    /* The formula's help pages (the formula's compiled help files); kind */                                      \
    /* is the library the formula comes from (formulas/FormulaKind.h). */                                         \
    REQUIRED(showFormulaHelp, void(FormulaHolder* holder, int kind, const char* entryName, const char* fileName))
SEAM_TABLE(FormulaSlotHooks, FORMULA_SLOT_HOOKS_SLOTS);
extern FormulaSlotHooks g_FormulaSlotHooks;
