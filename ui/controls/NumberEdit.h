// PNumberEdit: the entry field of a numeric parameter, with an optional
// label at its left. It shows values in the field's format, lets only
// number characters be typed, commits on Enter and when the user leaves an
// edited field (clamped to its limits and written back before the request
// handlers hear of it), and changes the value by dragging a digit up or
// down with the mouse. As NK_TEXT it is the in-place editor that renames a
// row of the layer or preset list.
//
// Fields whose limits reach +-1e10 (the area corners) hold values with
// more digits than a double: their texts are compared, clamped and dragged
// as decimals, so every typed digit is kept.
#pragma once

#include <string>

#include "ui/Control.h"
#include "ui/controls/NumberText.h"

class PLabel;

// The lists whose rows the field renames in place.
enum { LAYER_LIST_ID = 1152, PRESET_LIST_ID = 2611 };

class PNumberEdit : public PControl {
public:
    PNumberEdit(PFrameWindow* owner, HWND parent, const char* labelText, int id, int noBorder,
                int x, int y, int w, int h, double minimum, double maximum, int kind, int decimals);
    ~PNumberEdit() override;

    // The label follows the field: it ends 2 pixels left of it, 4 lower.
    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;
    void SetToolTip(const char* text) override;

    // The text as a number: NOT_A_NUMBER_VALUE (NOT_A_NUMBER_INTEGER) when
    // it does not begin with one.
    double GetValue();
    int GetInteger();
    // Shows x in the field's format unless the text shows it already;
    // stores x (clamped to +-1e200) as the value.
    void SetValue(double x);
    // An integer field shows n unless it reads n already.
    int SetInteger(int n);

    // Whether values are kept as decimal texts (limits reaching +-1e10).
    bool IsExact() const;
    // Takes the text as the value the next focus loss compares with.
    void TakeTextAsValue();
    // Whether the field is a list's in-place rename editor.
    bool RenamesRow() const;

    PLabel* label;
    double minimum;
    double maximum;
    double value;
    std::string valueText;  // the text of value: what a bad text falls back to
    int kind;
    int decimals;
    int noBorder;
    bool armed;
    bool dragging;
    double pressValue;
    std::string pressText;
    double step;
    std::string stepText;
    int pressX, pressY;
    int digitIndex;
    PControl* companion;  // the number slider of an edit part, the list of a rename editor
};

// The commit of a number field: a number (blanks around it passed by and
// taken away) is clamped to the limits (the text rewritten) and reported
// with HandleEntryChanged; a text that is no number (for a whole-number
// field also one with a fraction, "3.5") gets the field's last value back,
// is refused in a message box and is not reported.
void OnNumberFieldCommitted(PNumberEdit* field, int source, int commit, int unchanged);

// The box that refuses a text given for a number ("Not a number"), with
// examples that fit the field: whole numbers for a whole-number one. The
// caller shows the value in use again first, so that the focus the box
// takes finds nothing left to commit.
void RefuseNumberText(const char* text, bool whole);

LRESULT CALLBACK NumberEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The field under a press at client x of the text: the drag's start. True
// when a digit was found (the field is then armed).
bool ArmNumberDrag(PNumberEdit* field, int x, int y);
// A move to client y during an armed press; true when the drag runs (the
// move then belongs to it).
bool ContinueNumberDrag(PNumberEdit* field, int x, int y);
