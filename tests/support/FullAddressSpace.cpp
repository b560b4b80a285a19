// Reserves what the system hands out, the largest pieces first, until not
// even a piece of the size of the holes left is to be had; reservations
// only, so nothing is committed and the filling is cheap. The heap cannot
// grow once the space is full: what it holds free then is all a test's
// small allocations get, and that depends on what ran before (from 700 kB
// to 10 MB, and at times less than one 64 kB block). So the heap is given
// a fixed room first, taken before the filling and shrunk after it to a
// few bytes at the start of each piece: a heap segment left wholly free
// would go back to the system and leave a hole a thread could start in.
#include "tests/support/FullAddressSpace.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

// Below a thread's stack reservation (the program's is 2 MB, the smallest
// a test's threads ask for is 1 MB): holes this small stay free.
const SIZE_T kLeaveHoles = 512 * 1024;

// Pieces of the heap room: small enough to lie inside the heap's own
// segments, never in blocks of their own that would go back to the system;
// what each leaves free holds a few 64 kB blocks (a compressor's window).
const size_t kRoomPiece = 256 * 1024;
const size_t kPinned = 16;

DWORD WINAPI Nothing(LPVOID)
{
    return 0;
}

// Takes `bytes` in small pieces, as many as the heap gives.
void TakePieces(std::vector<void*>* pieces, size_t bytes)
{
    for (size_t taken = 0; taken < bytes; taken += kRoomPiece)
        if (void* piece = malloc(kRoomPiece))
            pieces->push_back(piece);
}

void GiveBack(const std::vector<void*>& pieces)
{
    for (void* piece : pieces)
        free(piece);
}

}  // namespace

FullAddressSpace::FullAddressSpace()
{
    {
        // The test framework makes a thread the first time a thread reports
        // a result: made here, so that a failure in the filled space is
        // reported, not a fatal error of the framework.
        ::testing::TestPartResultArray ignored;
        ::testing::ScopedFakeTestPartResultReporter touch(&ignored);
    }
    room_.reserve(kHeapRoom / kRoomPiece);
    TakePieces(&room_, kHeapRoom);
    // The list of blocks must not have to grow into the filled space.
    blocks_.reserve(4096);
    for (SIZE_T size = (SIZE_T)1 << 30; size >= kLeaveHoles;)
        if (void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))
            blocks_.push_back(block);
        else
            size /= 2;
    for (void*& piece : room_)
        if (void* kept = realloc(piece, kPinned))
            piece = kept;
}

FullAddressSpace::~FullAddressSpace()
{
    GiveBack(room_);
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

bool FullAddressSpace::SmallAllocationsServed(size_t bytes)
{
    const size_t block = 64 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / block + 1);
    bool served = true;
    for (size_t taken = 0; taken < bytes && served; taken += block) {
        void* piece = malloc(block);
        served = piece != nullptr;
        if (served)
            blocks.push_back(piece);
    }
    GiveBack(blocks);
    return served;
}
