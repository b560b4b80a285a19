// The keyboard and mouse conventions of the widgets that paint themselves
// (curve editor, timeline, colour chooser): a key goes to the widget as a
// KeyCode and then to the program's control keys; TAB moves the focus,
// Escape gives it to the owner window; mouse messages give the focus on a
// press and reach the widget as MouseAction codes at signed client pixels,
// with the modifier keys of the message in g_Toolkit.mouse.
#pragma once

#include <windows.h>

class PControl;

class WidgetInput {
public:
    virtual ~WidgetInput() {}
    virtual void OnKey(int code) = 0;
    virtual void OnMouse(int x, int y, int action) = 0;
};

// True when the message was one of the above; *result is its answer.
bool HandleWidgetInput(PControl* control, WidgetInput* input, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result);

// Shift or Ctrl held: from the last mouse message while a mouse message is
// handled, else from the keyboard state.
bool WidgetShiftDown();
bool WidgetControlDown();

// Passes a message to the default procedure while the window still exists.
LRESULT DefaultWidgetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
