// The application's failure report, bound as the failure-report service.
#pragma once

#include "foundation/FailureReport.h"

#include <string>

// The place of the fault, from the last exception a guard of this thread
// caught, when its code is the one reported: "Exception c0000005 at
// 0x0041a2b3 (Spiralix.exe+0x1a2b3), writing 0x00000010, in Location".
std::string DescribeFaultPlace(DWORD code, const char* location);

// The error box titled "Exception" with the exception described in words
// (PApplication::GetExceptionText) and the guarded routine; the place of
// the fault goes to the log and to standard error. Returns the
// button pressed; a report of another thread posts its box to the main
// window (PostFailureBox) and answers IDOK at once.
int ShowFailureReport(DWORD code, const char* location);
