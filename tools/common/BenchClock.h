// The clocks of the tools' bench commands: wall-clock seconds since a start
// and the processor time of the calling thread. On a loaded machine, and
// most under QEMU, the wall-clock figures grow with the load while the
// processor time hardly does, so sizes are compared by the latter.
#pragma once

#include <windows.h>
#include <stdio.h>

#include <string>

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

// A time that prints as 0.000 s is below what the clocks tell apart from
// nothing: a ratio over it is any number at all.
inline bool TooShortToCompare(double seconds)
{
    return seconds < 0.0005;
}

// time / baseline as the benches print it ("%.2f"), or "too short to
// compare" when either time is too short for a ratio.
inline std::string BenchRatio(double time, double baseline)
{
    if (TooShortToCompare(time) || TooShortToCompare(baseline))
        return "too short to compare";
    char text[32];
    snprintf(text, sizeof text, "%.2f", time / baseline);
    return text;
}
