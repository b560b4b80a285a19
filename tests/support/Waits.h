#pragma once
#include <windows.h>
#include <functional>

// timeoutMs times SPIRALIX_TIMEOUT_FACTOR where the test script sets it
// (under an emulator, where every process start is slow). A timeout is the
// last-resort failure of a test that hangs, never the property it checks.
DWORD ScaledTimeout(DWORD timeoutMs);

// Runs call on a thread of its own and waits for it to return, at most the
// scaled timeout; a call that has not returned by then is ended and false
// returned. For calls whose fault is that they never return.
bool ReturnsWithin(const std::function<void()>& call, DWORD timeoutMs);
