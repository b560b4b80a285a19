// The program's report of an exception caught by a guard.
#pragma once

#include <windows.h>

// Room for any text of PApplication::GetExceptionText.
enum { EXCEPTION_TEXT_SIZE = 400 };

// The program's report of a caught exception: the error box titled
// "Exception" naming the exception and the guarded routine (the
// application's failure-report service). Returns the button pressed.
int ReportSoftwareFailure(DWORD code, const char* location);

// The box of a failure report made on a thread other than the main one is
// not shown there: its text goes to the main window (UM_FAILURE_REPORT),
// which shows the box in front of itself, and the thread goes on. Held in
// a box of its own, without an owner and behind the main window, a
// calculation thread answered no command, and the program could not end.
// False when nothing takes the text (no main window, or the main thread
// itself): the caller shows the box then.
bool PostFailureBox(const char* text);
// The main window's answer to UM_FAILURE_REPORT: the "Exception" box with
// the posted text, which it frees.
void ShowPostedFailureBox(LPARAM text);
