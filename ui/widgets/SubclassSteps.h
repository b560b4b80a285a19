// The steps the subclass procedures of the common-control widgets (tab
// control, list view, date picker, tree view, rich edit) share: the
// control's hint in the status bar, the program's control keys and
// mnemonics, Escape back to the owner window, Tab and arrow focus cycling,
// and passing the rest to the class's own procedure.
#pragma once

#include <windows.h>

class PControl;

// The control object of a subclassed window (null while none).
PControl* SubclassedControl(HWND hwnd);
// WM_MOUSEMOVE: the control's hint.
void ShowHintOnMove(HWND hwnd, UINT message);
// WM_KEYDOWN and WM_SYSKEYDOWN to the control keys: true when used.
bool ControlKeysUsed(PControl* control, UINT message, WPARAM wParam);
// WM_CHAR Escape: the focus to the owner window (the character still goes on).
void EscapeToOwner(PControl* control, UINT message, WPARAM wParam);
// Tab (and, unless noArrows, the up and down arrows) cycle the owner's focus.
bool FocusKeysUsed(PControl* control, UINT message, WPARAM wParam, bool noArrows);
// The class's own procedure while the window exists, else 0.
LRESULT PassOn(WNDPROC classProcedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
