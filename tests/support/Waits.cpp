/*
 * Stretches test timeouts by an environment factor, and bounds a call by running it on a second
 * thread and waiting that long.
 */
#include "tests/support/Waits.h"
#include <stdlib.h>

DWORD ScaledTimeout(DWORD timeoutMs)
{
    char text[16];
    DWORD n = GetEnvironmentVariableA("SPIRALIX_TIMEOUT_FACTOR", text, sizeof text);
    // Unset, empty or longer than 15 characters counts as 1; "3" turns 1000 ms into 3000.
    int factor = n > 0 && n < sizeof text ? atoi(text) : 1;
    // Multiplied, INFINITE would wrap to a finite wait.
    return factor > 1 && timeoutMs != INFINITE ? timeoutMs * (DWORD)factor : timeoutMs;
}

namespace {

DWORD WINAPI CallOnce(void* data)
{
    (*static_cast<const std::function<void()>*>(data))();
    return 0;
}

}  // namespace

bool ReturnsWithin(const std::function<void()>& call, DWORD timeoutMs)
{
    // The thread borrows call by address, so it must not outlive this function.
    HANDLE thread = CreateThread(nullptr, 0, &CallOnce, const_cast<std::function<void()>*>(&call), 0, nullptr);
    if (!thread)
        return false;
    bool returned = WaitForSingleObject(thread, ScaledTimeout(timeoutMs)) == WAIT_OBJECT_0;
    if (!returned)
        TerminateThread(thread, ~0u);   // it would go on with what the test is about to free
    CloseHandle(thread);
    return returned;
}
