// PListBox: the plain and owner-drawn lists of the tool windows (layers,
// formula slots, render jobs, presets, palettes, messages ...). Its window
// procedure carries the mouse behaviour of the individual lists, chosen by
// their control ids: the switch columns of the formula-slot and layer
// lists, the painting of the check list, the delayed in-place rename of
// the layer and preset lists, and their context menus. What an owner-drawn
// row shows lies in its item data (ui/controls/OwnerDraw.h).
#pragma once

#include "ui/Control.h"

class PNumberEdit;

class PListBox : public PControl {
public:
    // Creates the list at (x, y, w, h) in parent (the owner's window when
    // null) with the extra style bits (LBS_HASSTRINGS is added unless the
    // list is LBS_OWNERDRAWVARIABLE).
    PListBox(PFrameWindow* owner, HWND parent, const char* caption, int id, int x, int y, int w, int h,
             DWORD style);
    ~PListBox() override;

    // Adds every text of a null-terminated array, in order.
    void AddStrings(const char* const* items);
    int AddString(const char* text);
    void ResetContent();
    int GetCount() const;
    // -1 clears the selection.
    void SetCurSel(int index);
    int GetCurSel() const;
    // Scrolls so that the item is the first one shown.
    void SetTopIndex(int index);

    // Opens the in-place editor over the selected row of the layer or
    // preset list (made once, reused while it lives); the rename happens
    // when the editor loses the focus.
    void EditSelectedItem();

    PNumberEdit* inPlaceEditor;
};

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The row of a list under client y (index = top index + y / item height);
// -1 for y of 2000 or more (also a negative y read as unsigned) and past
// the last row.
int ListRowAt(HWND list, int y);

// The status timer's part of the delayed rename: once more than the
// double-click time has passed since the click the timer table holds, the
// clicked list's rename editor opens and the click is forgotten.
void OpenPendingListRename();
