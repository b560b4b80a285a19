// What the process holds, for the tools' memory benches and the tests that
// compare a load's memory at two sizes: the heap blocks in use, and the
// address space a 32-bit process runs out of.
#pragma once

#include <windows.h>

#include "foundation/AddressSpace.h"

// The bytes of every block in use in the process's heaps (the C runtime's
// among them).
inline double HeapBytesInUse()
{
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    double used = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        PROCESS_HEAP_ENTRY entry = {};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                used += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return used;
}
