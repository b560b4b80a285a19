// The clocks of the tools' bench commands: wall-clock seconds since a start
// and the processor time of the calling thread. On a loaded machine, and
// most under QEMU, the wall-clock figures grow with the load while the
// processor time hardly does, so sizes are compared by the latter.
#pragma once

#include <windows.h>

inline LARGE_INTEGER BenchStart()
{
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    return start;
}

inline double Seconds(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (double)(now.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// The processor time of this thread (user and kernel) in seconds.
inline double ThreadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    auto ticks = [](const FILETIME& t) { return (double)t.dwLowDateTime + (double)t.dwHighDateTime * 4294967296.0; };
    return (ticks(kernel) + ticks(user)) / 1e7;
}
