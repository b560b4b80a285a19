// The steps every control's window procedure shares: the status-bar hint of
// the control under the mouse, the program's control keys and mnemonics,
// Escape giving the focus back to the owner window, and passing a message
// on to the class's own procedure while the window still exists. Also the
// small window operations of the toolkit's panes and lists.
#pragma once

#include <windows.h>

class PControl;

// The control bound to a window (GWL_USERDATA), null while there is none.
PControl* ControlOfWindow(HWND hwnd);

// WM_MOUSEMOVE: the hint of the window's control id in the status bar.
void ShowHintOnMove(HWND hwnd, UINT message);
// WM_KEYDOWN and WM_SYSKEYDOWN go to the application's control keys; true
// when it used the key (the procedure then answers 0).
bool UseControlKey(PControl* control, UINT message, WPARAM key);
// WM_CHAR Escape gives the focus to the owner window; true when it was
// Escape (the character still goes on unless the procedure says otherwise).
bool EscapeToOwnerWindow(PControl* control, UINT message, WPARAM key);
// The class procedure's answer, 0 once the window is gone.
LRESULT PassOn(WNDPROC kept, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The whole procedure of a subclassed common control that adds nothing of
// its own (tab control, list view): Tab and, unless noArrows, the up and
// down arrows cycle the owner's focus, then the control keys and Escape as
// above, the rest to kept.
LRESULT CommonControlProc(WNDPROC kept, bool noArrows, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Moves every child of pane by (dx, dy) in one deferred batch, each to be
// painted anew where it lands.
void MoveChildWindows(HWND pane, int dx, int dy);

// The list-view column sort: columns 2 and 3 compare as integers, the
// larger first; the others byte by byte; equal rows by column 0.
int CompareListViewRows(const char* const* row1, const char* const* row2, int column);

// The indentation the rich edit gives a new line: the blanks and tabs
// leading the line before the caret in text (the last 100 characters
// before it), a blank 1 and a tab 3 wide, rebuilt as tabs of 3 and blanks.
// Writes it into out (size bytes) and answers its length.
int RichEditIndentation(const char* text, char* out, int size);
// The width of a line's indentation in the formula editor: blanks 1, tabs
// tabWidth, control characters 0, ended by the first printable character.
int IndentationWidth(const char* line, int tabWidth);
// That width rebuilt as tabs while a whole tab fits, then blanks.
int BuildIndentation(int width, int tabWidth, char* out, int size);
// The width a "}" typed at the start of a line gets under a line of
// previousWidth: one tab stop less.
int OutdentedWidth(int previousWidth, int tabWidth);
