// What the formula browser popup (its holder: ui/PopupHolders.h) is opened
// on, and the assignment of a library entry to a formula slot: activating
// an entry compiles it on trial in a fresh compiler and, when it fits the
// slot, makes it the slot's formula (Shift keeps the values of parameters
// that keep their names).
#pragma once

#include <windows.h>

#include "foundation/List.h"
#include "ui/PopupHolders.h"

class Fractal;
class FormulaNode;
class AttractorTransformation;

// A formula-slot button of the parameter pages (toolwindows/
// FormulaSlotButtonList.h): its page's fractal type, the slot's kind mask
// and mode; null for every other id.
struct SlotButton {
    int id, type, mask, mode;
};
const SlotButton* FindSlotButton(int id);

// What the browser opens on for a slot: the slot's formula library, its
// current file and entry, the colouring side, and for attractors what a
// choice does (mode 1 a new map, 2 a transformation after row, 3 row
// replaced).
struct BrowserSlot {
    const char* fileName = "";
    const char* entryName = "";
    int colouringSide = 0;
    int formulaKind = 0;
    int action = 0;
    NodeList* targetList = nullptr;
    AttractorTransformation* target = nullptr;
};
// The browser's slot for the fractal, kind mask (1 transformation, 2
// iteration formula, 4 inside or only colouring, 8 outside colouring) and
// mode; false when the type and mask name no slot.
bool FindBrowserSlot(Fractal* fractal, int mask, int mode, AttractorTransformation* row, BrowserSlot* browse);
// Opens the browser on that slot; false (nothing opened) when there is none.
bool OpenBrowserOnSlot(Fractal* fractal, int mask, int mode, AttractorTransformation* row);

// Makes the entry the formula of the browser's slot after a trial
// compilation (resetParameters: Shift was not held); refuses with "Wrong Formula" or
// "Formula contains an error" and changes nothing when it does not fit.
// True when the formula was assigned.
bool AssignFormulaToSlot(PFormulaBrowserPopup* browser, int resetParameters, FormulaNode* node);

// The acceptance rule of every assignment: the compilation succeeded and
// gave the expected sub kind. A refusal says why: a formula written for
// the slot's kind that does not compile "contains an error"; anything else
// is the "Wrong Formula" for this type. refusalTitle and refusalText are
// null when accepted.
struct AssignmentVerdict {
    bool accepted;
    const char* title;
    const char* text;
};
AssignmentVerdict JudgeAssignment(bool compiled, int compiledSubKind, int expectedSubKind, int entryFlag,
                                  int expectedFlag, const char* wrongFormulaText);

extern const char* const kWrongFormulaTitle;
extern const char* const kFormulaErrorTitle;
extern const char* const kFormulaErrorText;
extern const char* const kWrongFormulaText;
