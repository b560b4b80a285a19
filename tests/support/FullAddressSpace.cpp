// Reserves what the system hands out, the largest pieces first, until not
// even a piece of the size of the holes left is to be had; reservations
// only, so nothing is committed and the filling is cheap.
#include "tests/support/FullAddressSpace.h"

namespace {

// Below a thread's stack reservation (the program's is 2 MB, the smallest
// a test's threads ask for is 1 MB): holes this small stay free.
const SIZE_T kLeaveHoles = 512 * 1024;

DWORD WINAPI Nothing(LPVOID)
{
    return 0;
}

}  // namespace

FullAddressSpace::FullAddressSpace()
{
    for (SIZE_T size = (SIZE_T)1 << 30; size >= kLeaveHoles;)
        if (void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))
            blocks_.push_back(block);
        else
            size /= 2;
}

FullAddressSpace::~FullAddressSpace()
{
    for (void* block : blocks_)
        VirtualFree(block, 0, MEM_RELEASE);
}

bool FullAddressSpace::ThreadCanStart()
{
    HANDLE thread = CreateThread(nullptr, 0, &Nothing, nullptr, 0, nullptr);
    if (!thread)
        return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}
