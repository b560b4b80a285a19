// The budget of one opening (document/MemoryBudget.h), lowered through its
// seam for one test: a fault that shows at the end of 2 GB of address space
// shows as well against a budget of a few megabytes.
#pragma once

#include <stdint.h>

#include "document/MemoryBudget.h"

class Budget {
public:
    explicit Budget(uint64_t bytes) : previous_(g_OpenBudget.Get())
    {
        bytes_ = bytes;
        g_OpenBudget = [] { return bytes_; };
    }
    ~Budget() { g_OpenBudget = previous_; }
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

private:
    static inline uint64_t bytes_ = 0;
    uint64_t (*previous_)();
};
