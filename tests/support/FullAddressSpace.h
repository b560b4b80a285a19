// The address space of a 32-bit process filled while a test runs: every
// free stretch that could hold a thread's stack is reserved, so that no new thread can be made (CreateThread fails as it
// does once hundreds of layers took the room), while the smaller holes and
// the heap's free blocks still serve small allocations.
#pragma once

#include <windows.h>

#include <vector>

class FullAddressSpace {
public:
    FullAddressSpace();
    ~FullAddressSpace();
    FullAddressSpace(const FullAddressSpace&) = delete;
    FullAddressSpace& operator=(const FullAddressSpace&) = delete;

    // Whether a thread can still be made (the filling did not take).
    static bool ThreadCanStart();
    // Whether the heap still serves `bytes` in small allocations (what a
    // picture writer or a message box needs), given back at once.
    static bool SmallAllocationsServed(size_t bytes);

    // The heap room the filling leaves.
    static const size_t kHeapRoom = 2 * 1024 * 1024;

private:
    std::vector<void*> blocks_;
    // The heap room's pieces, shrunk once the space is filled.
    std::vector<void*> room_;
};
