// Control tables, the grids they are placed on and the builder that turns a
// table into widgets. A tool window is static data: one ControlDescriptor
// per control, each naming a cell of a GridLayout; BuildControls creates the
// widgets and stores them in the variables the rows name, LayoutControls
// places them again when the window's size changes.
#pragma once

#include <windows.h>

#include "ui/Control.h"
#include "ui/GridLayout.h"

class PControl;
class PFrameWindow;
class WindowDescriptor;
// What a row's control edits (toolwindows/ControlBinding.h); the toolkit
// only carries it from the row to the edit report.
struct ControlBinding;

// One row of a control table; a row of type 0 ends the table.
struct ControlDescriptor {
    int type;                 // ControlType; 0 ends the table
    int parameter;            // per-type word (window style bits for lists)
    int id;                   // control id
    int secondId;
    const char* caption;
    unsigned cell;            // GridCell word
    unsigned size;
    double minimum, maximum;
    PControl** variable;      // receives the control object while it exists
    // List and combo items: a null-terminated text array; a number field:
    // a pointer to its int decimals (none: -1, automatic); a number slider:
    // its NumberSliderRecord; an image button: its ImageButtonRecord; a
    // panel (1044): its own control table; a tab control (1026): its
    // TabPageEntry list; a list view: its ListViewColumns.
    const void* extra;
    PControl** tabVariable;   // owning tab control's variable, null when none
    int pageIndex;
    const char* helpText;
    const char* mnemonic;
    GridLayout* grid;         // stored at start-up by the layout definitions
    // The field the control edits, stored at start-up by the binding lists;
    // null for controls that edit no field (buttons, lists, frames).
    const ControlBinding* binding;
};

// The extra data of a number slider's row, handed to the PNumberSlider:
// the trackbar style, whether it shows three value labels (non-null), its
// mode (NumberSliderMode), the value change across the bar in the relative
// modes, the field's decimals and the logarithmic mapping.
struct NumberSliderRecord {
    int sliderStyle;
    const void* withLabels;
    int mode;
    double span;
    int decimals;
    int logScale;
    double logCurvature;
    // The field moves the view from where it is by the value typed and
    // then shows its rest value again: its tooltip (the row's help) says so.
    int movesFromPresent;
};

// The extra data of an image button's row.
struct ImageButtonRecord {
    int style;
    int flags;
};

// Whether a number slider's size word is a second cell word that places
// its number field (bit 31 and some of bits 16-30 set) rather than the
// field's width.
inline bool HasSecondCell(const ControlDescriptor* row)
{
    return row->type == CT_NUMBERSLIDER && (row->size & 0x80000000u) != 0 && (row->size & 0x7FFF0000u) != 0;
}

// One tool window's static description (it follows its control table in the
// data): the variable holding the window while it exists, the window id,
// the caption, the context-help topic and the remembered placement.
struct WindowDefinition {
    PFrameWindow** slot;
    int windowId;
    const char* title;
    const char* helpTopic;
    WindowDescriptor* descriptor;  // stored at start-up by the layout definitions
};

// Creates the control of every row of the table, in row order, in window
// (parentWindow: an explicit parent handle, or null for the window's own),
// at the rectangle of its cell for the current container size, and stores
// each object in its row's variable. A table whose first row's variable
// already holds an object is left alone. Types this builder does not know
// create nothing.
void BuildControls(const ControlDescriptor* table, PFrameWindow* window, HWND parentWindow);

// Deletes the control objects of a table, last row first, and clears their
// variables.
void DestroyControlTable(const ControlDescriptor* table);
