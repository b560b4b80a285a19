// One row of a formula slot's parameter list on a parameter page: the
// parameter (or function parameter, or a header row of an attractor
// transformation) with the widgets that show it. The grid engine reads the
// first part (shown flag, data type, row kind, the first five controls, the
// next row) and the caption of a transformation's formula row to stack the
// rows under a page's fixed controls; the formula slot code of the tool
// windows builds, fills and reads the rest. Widgets are made only when a
// row is first shown (CreateControls).
#pragma once

#include <windows.h>

#include <memory>

class PControl;
struct ControlDescriptor;
class PFrameWindow;
class FormulaHolder;
class FormulaSymbol;
class FormulaFuncParameter;
class AttractorTransformation;

// Kinds of rows besides the formula data types: the header rows of an
// attractor transformation (data type 0x8000, row kind 32000-32002).
enum { FORMULA_ROW_LIST = 0x8000 };
enum { FORMULA_ROW_NAME = 32000, FORMULA_ROW_BUTTONS = 32001, FORMULA_ROW_PAIR = 32002 };
// Data types of the rows of selectable functions.
enum { FORMULA_ROW_FUNCTION = -2, FORMULA_ROW_MERGE_FUNCTION = -3 };
enum { FORMULA_ROW_CONTROLS = 8 };

struct FormulaSlotControls {
    // ----- What the grid engine reads.
    bool active;        // the row's controls are shown
    int kind;           // data type: DT_COMPLEX ... DT_VECTOR, -2, -3 or FORMULA_ROW_LIST
    int rowId;          // control kind: CT_NUMBEREDIT ... or 32000-32002 for header rows
    PControl* controls[FORMULA_ROW_CONTROLS];  // null until created
    FormulaSlotControls* next;

    // ----- What the formula slot keeps of the row.
    char name[64] = "";       // the parameter's name
    int firstId = -1;
    FormulaHolder* holder = nullptr;      // whose property expressions decide the row
    AttractorTransformation* transformation = nullptr;
    FormulaSymbol* symbol = nullptr;      // the stored parameter, or null
    FormulaFuncParameter* function = nullptr;
    char* hint = nullptr;                 // owned
    char* listText = nullptr;             // owned: enumerator list or image name
    int listTextSize = 0;
    double minimum = 0, maximum = 0;
    double values[4] = {0, 0, 0, 0};      // shown when the controls are made
    PFrameWindow* owner = nullptr;
    HWND parent = nullptr;                // the slot's page
    char caption[128] = "";
    // One bound row per control, made with the row by the formula slot
    // code: each widget carries its own as its row, so that its edit
    // reaches the binder with the value it reports (null: the row's
    // widgets edit nothing).
    std::shared_ptr<const ControlDescriptor> boundRows;

    // Makes the row's widgets, hidden above the page, with their tooltips,
    // values and bound rows.
    void CreateControls();
    // Keeps a heap copy of the hint (null clears it).
    void SetHint(const char* text);
    // How many control ids the row takes.
    int IdCount() const;
    // The number of lines the row takes on the page (complex 2, quaternion
    // 4, vector 3, the others 1).
    int LineCount() const;
};

// Deletes a row with its widgets, hint and list text.
void DeleteFormulaRow(FormulaSlotControls* row);
// Deletes every row of a list and empties it.
void DeleteFormulaRows(FormulaSlotControls** first);

// Shows a colour (red, green, blue 0..1) on a colour row's swatch.
void ShowFormulaColour(PControl* swatch, const double rgb[3]);

// The default tooltips of the rows.
extern const char* const kPickButtonTip;
