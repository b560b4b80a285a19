// The drop-down list widget: a Win32 COMBOBOX in a PControl. This is the
// form the toolbar uses, without owner window, label or child record; the
// tool windows' labelled form joins it with the basic controls.
#pragma once

#include "ui/Control.h"

enum { CT_COMBOBOX = 1010 };

class PComboBox : public PControl {
public:
    // A combo in parent at (x, y), width wide, its list height pixels high,
    // with the extra style bits (CBS_OWNERDRAWFIXED for the toolbar's).
    PComboBox(HWND parent, int id, int x, int y, int width, int height, DWORD style);

    int AddString(const char* text);
    // Adds every text of a null-terminated array.
    void AddStrings(const char* const* items);
    void ResetContent();
    void SetCurSel(int index);
    int GetCurSel() const;
};
