// Numbers on the tools' command lines. A value must be the whole argument
// and lie in its range; one beyond it (even beyond 32 bits) is refused, so
// that the tool stops with its usage error instead of running with a
// silently clamped value.
#pragma once

#include <errno.h>
#include <stdlib.h>

// A decimal integer from low to high.
inline bool ParseWholeInt(const char* text, long long low, long long high, int* out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = strtoll(text, &end, 10);
    if (end == text || *end || errno == ERANGE || v < low || v > high)
        return false;
    *out = (int)v;
    return true;
}

// "WxH", each side from 1 to maxSide.
inline bool ParseWholeSize(const char* text, int maxSide, int* width, int* height)
{
    if (!text)
        return false;
    char* end = nullptr;
    errno = 0;
    long long w = strtoll(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X') || errno == ERANGE)
        return false;
    const char* rest = end + 1;
    long long h = strtoll(rest, &end, 10);
    if (end == rest || *end || errno == ERANGE || w < 1 || h < 1 || w > maxSide || h > maxSide)
        return false;
    *width = (int)w;
    *height = (int)h;
    return true;
}
