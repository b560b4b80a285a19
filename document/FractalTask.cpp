// The fractal task's record with its start values, the 2D work arrays and
// the loop of the calculators' worker threads. Building a whole task (its
// thread, window and buffers) is calc/task/TaskLifecycle.cpp.
#include "document/FractalTask.h"
#include <stdlib.h>
#include <string.h>
#include <float.h>

#include <stdint.h>

#include "foundation/Buffers.h"
#include "foundation/Guard.h"
#include "foundation/Thread.h"

// Sets up the task record, manages its 2D arrays, and runs and ends its worker threads. A worker
// and its controller talk through three fields of the slot: workerState says what to do,
// workerDone at 0 asks for it, and wakeEvent cuts the worker's sleep short. Ending goes in two
// steps, first telling the slots to quit and then joining them under one shared time limit. During
// a join, a worker still inside the task's code buffers can be sent out of it, so those buffers
// must outlive the join.
FractalTask::FractalTask()
{
    // Everything without a start value of its own is 0 or null.
    memset(workers, 0, sizeof workers);
    memset(rowWorkers, 0, sizeof rowWorkers);
    fractal = nullptr;
    window = nullptr;
    windowHidden = 1;
    thread = nullptr;
    renderer = nullptr;
    cameraWidget = nullptr;
    heightSpline = nullptr;
    attractorDataInvalid = 0;
    attractorKernel = attractorKernelMask = nullptr;
    attractorPointCount = 0.0;
    attractorOwnColours = 0;
    stateByte = attractorResume = attractorProgramSaved = 0;
    formulaCompiler = nullptr;
    codeBuffer = codeBuffer2 = codeBuffer3 = codeBuffer4 = nullptr;
    outsideColouringMark = insideColouringMark = 0;
    workerDoneEvent = rowWorkerDoneEvent = nullptr;
    inCompiledCode = 0;
    progress = -1.0;
    carriedTime = carriedRestarts = 0;
    restarts = 0;
    progressShown = -1.0;
    calculationState = CS_NONE;
    recolourOnLeaving3D = 0;
    lastCalculateCommand = 0;
    passLimit = 1000;
    dragX = dragY = -10000;
    dragValue = 0;
    layerDragOwner = nullptr;
    lastDisplayTick = 0;
    layerUpdateCount = 10;
    randomState = 0;
    rowWorkBuffer = filterRows = filterRows2 = smallBuffer = nullptr;
    varBlock = varBlock2 = varBlock3 = varBlock4 = nullptr;
    memset(workerBlocks, 0, sizeof workerBlocks);
    attractorWeights = attractorColours = nullptr;
    penX = penY = 0;
    penDepth = 0.0;
    oldzRows = oldzRows2 = 0;
    heightSplineKnots = 0;
    dataBlockExtra = 0;
    backgroundBrush = nullptr;
    pen = nullptr;
    penColour[0] = penColour[1] = penColour[2] = 0;
    command = 0;
    commandArgument = 0;
    values = heights = nullptr;
    // The plane pointers refer to records inside this same object, so a bytewise copy of a task
    // would still point at the source's arrays. The array planes takes arrays[4] to arrays[7],
    // which is why plane7 continues at arrays[8].
    plane0 = &arrays[0];
    plane1 = &arrays[1];
    plane2 = &arrays[2];
    oldz = &arrays[3];
    for (int i = 0; i < 4; ++i)
        planes[i] = &arrays[4 + i];
    plane7 = &arrays[8];
    plane8 = &arrays[9];
    flags = nullptr;
    memset(gammaTable, 0, sizeof gammaTable);
    rowLock = rowLock2 = nullptr;
    rowsMoved = 0;
    heightsValid = 0;
    imageBits = shadowBits = image3D = image3D8 = nullptr;
    snapshot = nullptr;
    size3DWidth = size3DHeight = 0;
    memset(work3D, 0, sizeof work3D);
    // Only the x entries carry the -10000 mark; the y entries start at a plain 0.
    selectionBox[0] = selectionBox[1] = -10000;
    selectionBox[2] = selectionBox[3] = 0;
    memset(dragRect, 0, sizeof dragRect);
    mouseMode = 0;
    dragScale = 0.0;
    for (int i = 0; i < 4; ++i) {
        markerX[i] = -10000;
        markerY[i] = 0;
    }
    markerCount = 0;
    memset(&dib, 0, sizeof dib);
    memset(&dib8, 0, sizeof dib8);
    memset(&dib3D, 0, sizeof dib3D);
    memset(ditherRows, 0, sizeof ditherRows);
}

// Calling this on an owned block loses the last pointer to it here; Free is the way to give it
// back.
void Array2D::Clear()
{
    data = nullptr;
    width = height = cellSize = 0;
    owns = 0;
}

// The old block goes before the new size is checked, so a failed call leaves the array empty, not
// with its former contents.
void* Array2D::Allocate(int w, int h, int size)
{
    Free();
    // Sizes come from parameter files: a product that does not fit is no
    // allocation at all, never a short one.
    if (w <= 0 || h <= 0 || size <= 0)
        return nullptr;
    // Widened before multiplying: 40000 x 20000 cells of 4 bytes are 3,200,000,000 bytes, which
    // would overflow an int but here is compared correctly with the limit of 2,147,483,647 and
    // refused.
    unsigned long long bytes = (unsigned long long)w * (unsigned long long)h * (unsigned long long)size;
    if (bytes > 0x7FFFFFFFull)
        return nullptr;
    void* block = calloc((size_t)bytes, 1);
    if (!block)
        return nullptr;
    data = block;
    width = w;
    height = h;
    cellSize = size;
    owns = 1;
    return block;
}

// Writes the first row cell by cell and copies it to the others. cellSize is not consulted, so the
// array must hold 4-byte cells.
void Array2D::Fill(uint32_t value)
{
    if (!data || width <= 0 || height <= 0)
        return;
    uint32_t* first = static_cast<uint32_t*>(data);
    for (int x = 0; x < width; ++x)
        first[x] = value;
    for (int y = 1; y < height; ++y)
        memcpy(first + (size_t)y * width, first, (size_t)width * 4);
}

// A borrowed block is only forgotten. Clearing afterwards makes a second call harmless.
void Array2D::Free()
{
    if (owns && data)
        free(data);
    Clear();
}

void RunWorkerLoop(WorkerSlot* slot, WorkerRoutine work)
{
    // Exceptions masked, 64-bit precision: compiled code expects it.
    unsigned short cw = 0x037F;
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
    while (slot->workerState != WORKER_QUIT) {
        // workerDone stays 1 after a piece until the controller sets it back to 0, so one request
        // is worked once even though workerState keeps its value.
        if (slot->workerDone == 0 && slot->workerState != 0) {
            work(slot);
            slot->workerDone = 1;
            SetEvent(slot->doneEvent);
        } else {
            WaitForSingleObject(slot->wakeEvent, 1);
        }
    }
    // Reported on leaving as well, so that a controller waiting for doneEvent is released by a
    // quitting worker too.
    slot->workerDone = 1;
    SetEvent(slot->doneEvent);
}

namespace {

enum { JOIN_INTERRUPT_POLLS = 50, JOIN_MS = 10000 };

// Generated code lives in the task's code buffers; a worker stopped
// anywhere else must not be sent to the stop request there.
bool InTaskCode(DWORD eip, void* user)
{
    const FractalTask* task = static_cast<const FractalTask*>(user);
    for (const GrowBuffer* code : {task->codeBuffer, task->codeBuffer2, task->codeBuffer3, task->codeBuffer4}) {
        if (!code || !code->GetData())
            continue;
        const uintptr_t start = (uintptr_t)code->GetData();
        // The end is exclusive: a buffer at 0x10000 with capacity 0x1000 covers 0x10FFF but not
        // 0x11000.
        if (eip >= start && eip < start + (uintptr_t)code->GetCapacity())
            return true;
    }
    return false;
}

template <class Slot>
void TellToQuit(Slot* slots, int count)
{
    for (int k = 0; k < count; ++k)
        if (slots[k].thread) {
            // The state must change before workerDone is cleared; the other way round, an idle
            // worker could see the old state with workerDone 0 and repeat its last piece.
            slots[k].workerState = WORKER_QUIT;
            slots[k].workerDone = 0;
            SetEvent(slots[k].wakeEvent);
        }
}

// The polls and the end of the join, shared by every slot of one join.
struct JoinClock {
    // Taken when the clock is made, so the limit runs for the whole join and not anew for each
    // slot.
    DWORD start = GetTickCount();
    int polls = 0;
};

template <class Slot>
void JoinQuitting(Slot* slots, int count, const WorkerInterrupt& interrupt, JoinClock& clock)
{
    for (int k = 0; k < count; ++k) {
        Slot& slot = slots[k];
        if (!slot.thread)
            continue;
        // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives
        // 32 ms. Once the time is used up, each remaining thread still gets one wait of 1 ms.
        while (WaitForSingleObject(slot.thread->handle, 1) == WAIT_TIMEOUT &&
               GetTickCount() - clock.start < (DWORD)JOIN_MS) {
            SetEvent(slot.wakeEvent);
            // The count carries over from slot to slot, so the interrupt comes at polls 50, 100
            // and so on of the whole join.
            if (++clock.polls % JOIN_INTERRUPT_POLLS == 0 && interrupt.call)
                interrupt.call(interrupt.context);
        }
        // Its deletion ends a routine that has not returned by force.
        EndHelperThread(slot.thread);
        // A null thread marks the slot as ended, and later quit, join and interrupt passes skip
        // it.
        slot.thread = nullptr;
    }
}

// All slots are told before the first is joined, so the workers wind down side by side.
template <class Slot>
void EndSlots(Slot* slots, int count, const WorkerInterrupt& interrupt)
{
    TellToQuit(slots, count);
    JoinClock clock;
    JoinQuitting(slots, count, interrupt, clock);
}

// Covers the whole worker table, not just the slot being joined, so one call can free several
// stuck workers. Row workers are not visited.
void InterruptEveryWorkerInTaskCode(void* context)
{
    FractalTask* task = static_cast<FractalTask*>(context);
    for (WorkerSlot& slot : task->workers)
        if (slot.thread)
            InterruptWorkerInTaskCode(task, slot);
}

}  // namespace

bool InterruptWorkerInTaskCode(FractalTask* task, WorkerSlot& slot)
{
    if (!slot.thread)
        return false;
    // The thread must stand still while its position is tested and changed, or it could leave the
    // code buffers in between.
    slot.thread->Suspend();
    const bool sent = RedirectToStop(slot.thread->handle, &InTaskCode, task);
    slot.thread->Resume();
    return sent;
}

void EndWorkers(WorkerSlot* slots, int count, const WorkerInterrupt& interrupt)
{
    EndSlots(slots, count, interrupt);
}

void EndWorkers(RowWorkerSlot* slots, int count, const WorkerInterrupt& interrupt)
{
    EndSlots(slots, count, interrupt);
}

// Both groups are told to quit before either is joined, and share one clock. By the time the row
// workers are joined, the first group's threads are null, so the interrupt finds nothing left to
// do.
void EndWorkersLeftRunning(FractalTask* task)
{
    TellToQuit(task->workers, WORKER_SLOTS);
    TellToQuit(task->rowWorkers, WORKER_SLOTS);
    WorkerInterrupt interrupt;
    interrupt.call = &InterruptEveryWorkerInTaskCode;
    interrupt.context = task;
    JoinClock clock;
    JoinQuitting(task->workers, WORKER_SLOTS, interrupt, clock);
    JoinQuitting(task->rowWorkers, WORKER_SLOTS, interrupt, clock);
}

void* FractalTask::WorkerHistory(int worker)
{
    if (worker < 0 || worker >= WORKER_SLOTS)
        return nullptr;
    // Made zeroed on first use, 65536 x 4 = 262144 bytes, and handed out again on later calls. A
    // failed allocation leaves the entry null, so the next call tries again.
    if (!workerBlocks[worker])
        workerBlocks[worker] = calloc(WORKER_HISTORY_INTS, sizeof(int32_t));
    return workerBlocks[worker];
}
