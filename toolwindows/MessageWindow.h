// The Message Window (460): one list box showing the message list, a line
// per message, refilled whenever the list changes on the main thread or a
// worker's UM_NEW_MESSAGE arrives. The message list itself lives in the
// foundation; these are bound as its window services.
#pragma once

#include <windows.h>

#include "ui/PanelBuilder.h"

class Fractal;
class PControl;

enum { MESSAGE_LIST_ID = 461 };

// The window's list box (null while the window is closed).
extern HWND g_MessageListBox;

// Refills the list box, one line per message; with scrollToEnd the last line
// is shown. Returns 0 when the window is closed, 1 otherwise. Main thread.
int FillMessageListBox(bool scrollToEnd);

// Opens the window when it is closed, then refills it scrolled to the end.
// After an error line it is also brought into sight: unrolled, its dock
// container opened and scrolled to it, lifted above the other windows;
// warnings and information lines leave it as it is. The main frame's
// answer to a worker's UM_NEW_MESSAGE as well.
void ShowMessageWindow();

// Unrolls the open window, opens its dock container when collapsed and
// scrolls the container's pane to it (nothing when it is closed).
void BringMessageWindowIntoSight();

// Lifts the window (the top-level window of its list box) to the top of the
// z order without moving, sizing or activating it.
void LiftMessageWindow();

// The refresh function of the window's table row: takes the list box the
// table built and fills it scrolled to the end (the fractal is not used).
void RefreshMessageWindow(Fractal* fractal);

// A click on line row of the list (doubleClick: a double click): a
// compiler message with a place in a formula of the formula library shows
// that place in the Fractal Formulas window's editor, which a double click
// gives the keys. Every other line only stays selected.
void MessageLineClicked(int row, bool doubleClick);
