// The formula slots of the parameter pages: the rows of controls that show
// a formula's parameters, with their control ids, and what they read and
// write of the fractal. A slot is one formula of the current fractal (a
// transformation, the iteration formula, a colouring) with the stored
// values of its parameters; its rows are rebuilt whenever the slot's page
// is shown or its formula changes, and their widgets are made when a row
// is first shown.
#pragma once

#include "foundation/Seam.h"

#include <stdint.h>

#include "ui/FormulaSlotControls.h"

class Fractal;
class FormulaHolder;
class FormulaInstance;
class FormulaSymbol;
class FormulaFuncParameter;
class NodeList;
class PScrollPane;

// Control ids: page base (1000000 escape-time, 2000000 quaternion,
// 3000000 attractor) + 100000 x slot, counted upward row by row.
enum { FORMULA_SLOT_ID_SPAN = 100000 };

// The first id of a slot; -1 for a slot the type has not got.
int FormulaSlotFirstId(int fractalType, int slot);
// The type and slot an id belongs to; false outside every slot's range.
bool FormulaSlotOfId(int controlId, int* fractalType, int* slot);
// The row list of a slot (the variable holding its first row), null for a
// slot the type has not got.
FormulaSlotControls** FormulaSlotList(int fractalType, int slot);

// What a slot of a fractal holds: the stored parameter values, the chosen
// functions and the compiled formula. False when the fractal has no such
// slot (escape-time and quaternion slot 0 without a selected
// transformation, attractor slot 1: its rows carry their transformations).
struct SlotContents {
    NodeList* symbols;
    NodeList* functions;
    FormulaHolder* holder;
};
bool GetSlotContents(Fractal* fractal, int slot, SlotContents* contents);
// The escape-time fractal's selected transformation: null when none, when
// it is no longer in the fractal's list, or for a fractal of another type.
FormulaInstance* SelectedEscapeTimeTransformation(Fractal* fractal);
// The quaternion page's selected transformation (the block keeps none):
// null when none or when it is not in the fractal's list.
FormulaInstance* SelectedQuaternionTransformation(Fractal* fractal);
void SelectQuaternionTransformation(FormulaInstance* transformation);

// Builds the rows of one formula (with the three header rows of an
// attractor transformation when transformation is given) at the end of
// rows, from firstId on; answers the next free id. A null holder builds
// nothing. Rows get no widgets yet.
int BuildFormulaSlotControls(bool withHeader, FormulaHolder* holder, NodeList* symbols, NodeList* functions,
                             HWND parent, FormulaSlotControls** rows, int firstId,
                             AttractorTransformation* transformation);

// Deletes every row of the slot (escape-time, quaternion and attractor
// slots only) and ends a complex-value pick.
void ClearFormulaSlotControls(int fractalType, int slot);
// The slot's rows built again for the fractal and laid out.
void RebuildFormulaSlot(Fractal* fractal, FormulaHolder* holder, int slot);
// The vertical pass: which rows show (their formula's visible and enabled
// expressions, the separators' and transformation headers' sections), the
// widgets of newly shown rows, then the page laid out again. Answers the
// height the shown rows take (their lines at 1.5 x the font height + 5).
int LayoutFormulaSlot(Fractal* fractal, FormulaHolder* holder, int slot, int relayout);
// LayoutFormulaSlot, then the stored values written into the rows'
// widgets.
void RefreshFormulaSlotValues(Fractal* fractal, FormulaHolder* holder, int slot, int relayout);
// After the calculation wrote parameter values back: the slot of the
// page's current tab shows them.
void RefreshWrittenBackParameters(Fractal* fractal);

// The stored parameter (function parameter) of the row's name in the
// current fractal's slot; an attractor transformation's row answers its
// own.
FormulaSymbol* FindSlotSymbol(FormulaSlotControls* row);
FormulaFuncParameter* FindSlotFuncParameter(FormulaSlotControls* row);

// Whether an element stream reads the symbol (codes 268 and 271-273 carry
// a symbol pointer as their operand), and whether any visible or enabled
// expression of the compiled lists reads it.
bool SymbolReadByElements(const int32_t* elements, const FormulaSymbol* symbol);
bool IsReadByProperties(const NodeList* symbolList, const NodeList* funcList, const FormulaSymbol* symbol);

// The requesters a row's button opens: an image row's texture requester
// (false when none was chosen; textOut gets the path relative to the
// texture folder, and the row's name field shows it), and a colour row's
// colour chooser on the stored colour (0..255), reporting to the row's
// swatch.
bool ChooseFormulaTexture(FormulaSlotControls* row, const FormulaSymbol* symbol, char* textOut);
void OpenFormulaColourChooser(FormulaSlotControls* row, const FormulaSymbol* symbol);

// The slot page of a parameter window (tab page slot + 1 on the
// escape-time page, + 3 quaternion, + 2 attractor), null while not built.
PScrollPane* FindSlotPane(int fractalType, int slot);
