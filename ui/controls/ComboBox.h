// PComboBox: a drop-down list with an optional label at its left (also used
// without an owner by the toolbar). An editable combo reports its text when
// Enter is typed and when its edit loses the focus; a drop-down list
// reports through its holder's selection handling.
#pragma once

#include "ui/Control.h"

class PLabel;

class PComboBox : public PControl {
public:
    // height: the drop-down height (400 from the control tables); style's
    // low bits choose CBS_DROPDOWN (editable) or CBS_DROPDOWNLIST.
    PComboBox(PFrameWindow* owner, HWND parent, const char* labelText, int id, int x, int y, int w,
              int dropHeight, DWORD style);
    // Without owner, label and child record (the toolbar's combos).
    PComboBox(HWND parent, int id, int x, int y, int w, int h, DWORD style);
    ~PComboBox() override;

    // The label follows the combo as it follows a number field.
    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;
    void SetToolTip(const char* text) override;

    int AddString(const char* text);
    // Every text of a null-terminated array, in order.
    void AddStrings(const char* const* items);
    void ResetContent();
    void SetCurSel(int index);
    int GetCurSel();

    PLabel* label;
    HWND editWindow;  // the edit child of an editable combo, else null
};

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
