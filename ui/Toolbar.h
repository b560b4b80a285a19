// The toolbar strip at the top of the main frame: a rebar with one band
// holding a flat toolbar of command buttons and, right of the buttons, the
// owner-drawn folder list (205) and fractal list (204). The toolbar is made
// the child of a hidden window of the frame's class that has no object, so
// its commands, notifications and the lists' drawing requests reach the
// frame procedure; the answers for them are here.
#pragma once

#include <windows.h>

class PComboBox;
class PFrameWindow;

extern HWND g_RebarWindow;
extern HWND g_ToolbarWindow;
extern PComboBox* g_FolderCombo;   // 205
extern PComboBox* g_FractalCombo;  // 204

// Control ids of the two lists.
enum { FRACTAL_COMBO_ID = 204, FOLDER_COMBO_ID = 205 };

enum {
    TOOLBAR_ROW_COUNT = 17,       // rows of the button table
    TOOLBAR_PLACED_COUNT = 14,    // entries on the bar, separators included
    TOOLBAR_NOTIFY_WINDOW_ID = 9876,
    TOOLBAR_ID = 200,
    REBAR_ID = 999,
};

// One row of the button table.
struct ToolbarButton {
    const char* name;
    int command;
    int image;        // standard image index, or OWN_IMAGE(k)
    const char* tooltip;
    int stringIndex;  // as the toolbar returned it for the name
};
#define OWN_IMAGE(k) (100 + (k))
ToolbarButton* ToolbarButtons();

// The bar's entries left to right: row numbers, -1 a separator.
extern const int kToolbarLayout[TOOLBAR_PLACED_COUNT];

// The rebar (null when it cannot be made: then nothing else is made), the
// toolbar with its notification window, and the two lists.
HWND CreateRebar(HWND mainFrameWindow);
HWND CreateToolbar(HWND parentWindow);
// The folder list 15 pixels, the fractal list 167 pixels right of the
// buttons.
void PositionToolbarCombos();

// WM_NOTIFY in a frame-class window: the tooltip texts of the buttons and,
// in a window with an object, the toolbar's customisation answers. False
// when the code is none of them.
bool AnswerToolbarNotify(PFrameWindow* object, LPARAM lParam, LRESULT* result);
// The text a tooltip request for a command id shows.
const char* ToolbarTooltipText(UINT_PTR command);
// WM_DRAWITEM of the two lists; false when the item belongs to no
// toolbar list (the frame's default answers it).
bool DrawToolbarListEntry(const DRAWITEMSTRUCT* item, LRESULT* result);
