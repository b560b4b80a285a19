// A control described once. Each window family's table file lists, beside
// its layout rows, a BIND line per control that edits something: the row it
// binds (table and row name), how the value converts, the field, the undo
// label and the commit, and the named hook of a row that needs more than a
// plain store. One binder serves every bound row both ways: the edit a
// control reports with its value is stored, recorded and committed, and a
// refresh shows each field in its control again. No id is looked up.
#pragma once

#include "toolwindows/EntryChanged.h"
#include "ui/UiHandlers.h"

class Fractal;
class PControl;
struct ControlDescriptor;

// How a control's value reaches its field and comes back.
enum BoundValue {
    BV_INT,           // int32: the number truncated, clamped to 32 bits
    BV_DOUBLE,        // double: the number as it is
    BV_DECIMAL,       // BigNumber: the exact decimal the field's text holds
    BV_CHECK,         // int32: a check box, 1 or 0
    BV_BYTE_CHECK,    // uint8: a check box, 1 or 0
    BV_CHOICE,        // int32: the index chosen in a selection box
    BV_CHOICE_FROM_1, // int32: the index chosen, counted from 1
    BV_TYPED_NUMBER,  // double: a number typed or chosen in a combo box's text
    BV_NAME,          // char[64]: the text, at most 63 characters
    BV_SWATCH,        // three bytes shown on a colour selector; the colour
                      // chooser reports them (a live one is shown only)
    BV_PRESS,         // a push button: its press is the edit, its hook acts
    BV_RADIO,         // int32: a radio button stores its choice when pressed
                      // and is checked while the field holds it
    BV_LISTED_INT,    // int32: the number a combo box's chosen item reads ("2x" reads 2), or the one typed
    BV_FORMULA,       // a formula parameter's control, made with its slot's rows: the row's hook
                      // stores the value in the current fractal's slot
    BV_PICK,          // a list whose choice shows or makes current what was chosen; nothing is
                      // stored, its hook acts (also on a double click) and the list shows itself
};

struct ControlBinding;

// The part of a row that a plain store cannot do. Either function may be
// null: the plain store and commit, or the plain show, serve instead.
struct BindingHook {
    const char* name;
    void (*edit)(Fractal* fractal, const ControlBinding& binding, const EntryValue& value, int record,
                 int recordOnly);
    void (*show)(Fractal* fractal, const ControlBinding& binding, PControl* control);
};

struct ControlBinding {
    int value;                      // BoundValue
    // The field for the current fractal (null: none, or no fractal); a
    // setting's or a window's own field ignores the fractal.
    void* (*field)(Fractal* fractal);
    const char* label;              // the undo label; null records nothing
    int commit;                     // EntryCommit
    int flags;                      // EntryFlags
    const BindingHook* hook;        // null: plain
    // A setting is remembered in the registry ("Properties") under this
    // name; null for everything else.
    const char* setting;
    // The undo label of a value chosen from the box's list where it is not
    // that of a typed one (null: the same).
    const char* choiceLabel;
    // The value a radio button stands for.
    int choice;
    // What a row made at run time edits (a formula row's control, see
    // FormulaCommands.h), for its hook; null for the table rows.
    const void* context;
};

// One BIND line resolved: the table and the row's variable name it, so the
// row is found by name at start-up.
struct BoundRow {
    ControlDescriptor* table;
    PControl** variable;
    ControlBinding binding;
};
struct BindingList {
    const BoundRow* rows;
    int count;
};

// The families moved onto the binder (their *Bindings.cpp); each parameter
// window's list comes with its row (ParameterPages.h).
extern const BindingList g_SizeBindings;
extern const BindingList g_View3DBindings;
extern const BindingList g_OptionsBindings;
extern const BindingList g_AnimationBindings;
extern const BindingList g_RenderJobBindings;
extern const BindingList g_TipBindings;
extern const BindingList g_ZoomBindings;
extern const BindingList g_OtherWindowBindings;

// Every family's list, in the order LinkControlBindings links them (the
// parameter windows' last, in the order of the tool-window list); the
// count in *count.
const BindingList* const* AllBindingLists(int* count);

// Stores each list's binding in its row; answers the lines whose row was
// not found (0 in a sound build). Runs once the layout links have run.
int LinkControlBindings();

// The edit a control reported: true when its row is bound (the edit was
// stored and committed for the current fractal, under the guard that
// reports a failure), false for a control the binder does not serve.
bool EditBoundControl(PControl* control, const EntryValue& value, int record, int recordOnly);
// The edit of one binding for a fractal (null for settings and window
// fields): stored, recorded under its label, committed.
void EditBinding(Fractal* fractal, const ControlBinding& binding, const EntryValue& value, int record,
                 int recordOnly);
// Shows every bound field of a table (its panels and tab pages included)
// in its control, where the control exists.
void ShowBoundRows(Fractal* fractal, const ControlDescriptor* table);
// Shows one bound field in its control.
void ShowBinding(Fractal* fractal, const ControlBinding& binding, PControl* control);
// The number a control reported (a choice: its index); a text it reported
// instead is read as a number. False when there is none.
bool ReportedNumber(const EntryValue& value, double* number);
// The row a list reported chosen: false for none and for a double click.
bool PickedRow(const EntryValue& value, int* row);
// The undo label of an edit: a choice from the list may have its own.
const char* EditLabel(const ControlBinding& binding, const EntryValue& value);
// Shows a slider with the value of its field (as the row's conversion
// shows it, the row's own hook aside) and the scale low, middle, high
// under its bar.
void ShowSliderWithScale(Fractal* fractal, const ControlBinding& binding, PControl* control, const char* low,
                         const char* middle, const char* high);
// An angle's slider: the scale runs from -range to +range.
void ShowAngleSlider(Fractal* fractal, const ControlBinding& binding, PControl* control, int range);
