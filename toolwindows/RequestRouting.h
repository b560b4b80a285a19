// The request entry points through which every control of the tool windows,
// parameter pages and main window reaches the program's logic. Each calls
// the handler of its event kind under a guard: a failure is reported with
// the entry point's name, the control id and the fractal, and the program
// goes on. The ids of formula-parameter controls (1000000 to 4000000)
// reach no plain handler: only a header button's popup comes by id. The handlers live in the
// same layer and are called directly (ButtonRequests.h, ListRequests.h,
// EntryChanged.h, FormulaCommands.h).
#pragma once

#include "foundation/Seam.h"
#include "ui/UiHandlers.h"

class Fractal;

enum { FORMULA_CONTROL_FIRST = 1000000, FORMULA_CONTROL_LAST = 4000000 };
inline bool IsFormulaControlId(int id)
{
    return id >= FORMULA_CONTROL_FIRST && id <= FORMULA_CONTROL_LAST;
}

// The event kinds the formula-slot code receives.
enum FormulaControlEvent { FCE_BUTTON, FCE_POPUP };

// Runs handler(context) under the guard of a request entry point: a
// failure is reported as "<entry> ID:<id> Fractal:<name>", the name being
// that of the fractal current by then ("No fractal selected" without one).
void RunGuardedRequest(const char* entry, int id, void (*handler)(void* context), void* context);

// The guarded entry points. The report names the fractal current when it
// is made ("No fractal selected" without one).
void UR_ButtonClicked(int id);
void UR_HandlePopup(int id, HWND button);
void UR_ListBoxSelected(int id, int index);

// The edit of a control no row binds: the toolbar's folder box renames the
// current folder with the text it reported (value: what the control
// reported; null reports nothing). Every other control's edit goes through
// its bound row, a formula parameter's included.
void HandleEntryChanged(int id, int record, int recordOnly, const EntryValue* value = nullptr);

// The pages a tab control shows, by the table in RequestRouting.cpp, which
// also names the function of each page that shows a tab. A parameter
// window's tab control reaches its page through the window's row
// (ParameterPages.h).
enum TabPage {
    TAB_PAGE_TRANSFORMATION,  // 3D parameter window, 2D and OpenGL tabs
    TAB_PAGE_ANIMATION,
    TAB_PAGE_SIZE,
    TAB_PAGE_COMMENTS,
    TAB_PAGE_FORMULA_MAIN,    // Fractal Formulas window, its function tabs
    TAB_PAGE_FORMULA_SUB,     // the sub-tabs of the shown function tab
    TAB_PAGE_OPTIONS,
    TAB_PAGE_COUNT
};

// The tabs the Fractal Formulas and Options windows remember.
struct RememberedTabs {
    int formulaMain;
    int formulaSub[4];  // per function tab (the Compiler's formulaTab0 to formulaTab3)
    int options;
};
extern RememberedTabs g_RememberedTabs;

// A tab control showed page index: dispatched by the tab control's id;
// ids without a page do nothing.
void HandleTabChanged(void* tabControl, int id, int index);
