// The program's message boxes as the running program shows them: owned by
// the window the user works in (see OwnedMessageBox.cpp).
#pragma once

#include <windows.h>

// Shows the box over the active window of the main thread, or the main
// frame, and returns the button pressed; off the main thread (or before
// the frame exists) a box of no owner.
int ShowOwnedMessageBox(UINT style, const char* title, const char* text);
