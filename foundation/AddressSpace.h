// What the process holds of its address space, the thing a 32-bit process
// runs out of: the open rule (document/MemoryBudget.h) measures a thread's
// share with it, the tools' memory benches everything else.
#pragma once

#include <windows.h>

// The committed and reserved bytes of the whole address space.
inline double AddressSpaceInUse()
{
    double used = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const BYTE* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;) {
        if (region.State != MEM_FREE)
            used += region.RegionSize;
        const BYTE* next = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return used;
}
