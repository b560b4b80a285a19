// The formula browser popup (window 1900, tree 1901) and the assignment of
// a library entry to a formula slot. The popup shows a copy of one formula
// library tree with the slot's current entry in the middle; activating an
// entry compiles it on trial in a fresh compiler and, when it fits the
// slot, makes it the slot's formula (Shift keeps the values of parameters
// that keep their names).
#pragma once

#include <windows.h>

#include "foundation/List.h"

class Fractal;
class FormulaNode;
class AttractorTransformation;

enum { FORMULA_BROWSER_WINDOW = 1900, FORMULA_BROWSER_TREE_ID = 1901 };
// What the popup chooses: a transformation, an iteration formula or a
// colouring.
enum BrowserFormulaKind { BROWSE_TRANSFORMATION = 0, BROWSE_ITERATION = 1, BROWSE_COLOURING = 2 };
// What an attractor's choice does.
enum BrowserAction { BROWSE_NO_ACTION = 0, BROWSE_NEW_FORMULA = 1, BROWSE_INSERT_AFTER = 2, BROWSE_REPLACE = 3 };

class PFormulaBrowserPopup {
public:
    // Shows the popup for a slot: the library of kind (or, for any other
    // kind value, that list itself as root), the entry file\entry selected.
    void Open(Fractal* fractal, const char* fileName, const char* entryName, int colouringSide, int formulaKind,
              int action, NodeList* targetList, AttractorTransformation* target);
    // Destroys the popup window and the tree copy.
    void Close();
    bool IsOpen() const;
    // The copied node of the tree whose file and entry names match (file
    // compared without extension and case, entry by title ignoring case);
    // null when none.
    FormulaNode* FindEntry(const char* fileName, const char* entryName);

    NodeList tree;                   // the copied nodes (FormulaNode), children below their parents
    Fractal* fractal = nullptr;
    int colouringSide = 0;           // escape-time colourings: 0 inside, 1 outside
    NodeList* targetList = nullptr;  // attractor: the list a new transformation joins
    AttractorTransformation* target = nullptr;
    int action = BROWSE_NO_ACTION;
    int formulaKind = BROWSE_ITERATION;
    NodeList* root = nullptr;        // the library tree the copy was made of
};
extern PFormulaBrowserPopup g_FormulaBrowser;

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
// compilation (keepValues: Shift was held); refuses with "Wrong Formula" or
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

// Fills the popup's tree view with the copied tree, shows the entry (null:
// none) in the middle of the view, selected, and places the popup beside
// the Parameters window (FormulaBrowserWindow.cpp).
void ShowBrowserTree(PFormulaBrowserPopup* browser, FormulaNode* current);
// Where the popup goes beside the Parameters window's rectangle (screen):
// right of it, or left when it would pass the screen's right edge; a third
// of its height above the window's top + 40, kept on the screen.
POINT PlaceBrowser(const RECT& parameters, int popupWidth, int popupHeight, int screenWidth, int screenHeight);
