// Point workers of the attractor: the batch with its orbit restart, and the
// hand-over loop between the workers and the accumulating thread. A worker
// owns its block and records while workerDone is 0; the accumulating
// thread reads them only when it is 1 and hands the slot back by clearing
// it and signalling the worker's wake event.
#include "fractals/attractor/AttractorWorkers.h"

#include <windows.h>
#include <math.h>
#include <string.h>

#include "document/FractalTask.h"
#include "document/MemoryBudget.h"
#include "foundation/Guard.h"
#include "foundation/Thread.h"
#include "fractals/attractor/AttractorBlock.h"
#include "fractals/attractor/AttractorProgram.h"

int AttractorWorkerCount(int processors, int injected)
{
    static_assert((int)ATTRACTOR_MAX_WORKERS == (int)WORKER_SLOTS, "a worker a slot");
    return WorkersFor(processors, injected);
}

void AttractorWorkerSeeds(uint32_t seed, int worker, uint32_t out[2])
{
    int shift = worker % 32;
    out[0] = seed << shift;
    out[1] = seed >> shift;
}

namespace {

double NextRestart(uint32_t* state)
{
    *state = *state * 214013u + 2531011u;
    int r = (int)((*state >> 16) & 0x7FFF);
    return 2.0 * r / 32767.0 - 1.0;
}

void RunBatch(void* p)
{
    AttractorPointWork* work = static_cast<AttractorPointWork*>(p);
    uint16_t status = 0;
    work->batchPoints = RunAttractorProgram(work->program, work->base, &status);
    if (status & 1)
        work->invalidBatches++;
}

// The slot's work: state 1 runs a batch; 3 and 4 only acknowledge.
void PointWorkerBatch(WorkerSlot* slot)
{
    if (slot->workerState != 1)
        return;
    AttractorPointWork* work;
    memcpy(&work, slot->calculatorArea, sizeof work);
    IterateAttractorBatch(work);
}

DWORD PointWorkerThread(Thread* thread)
{
    RunWorkerLoop(static_cast<WorkerSlot*>(thread->userData), &PointWorkerBatch);
    return 0;
}

uint32_t Now(const AttractorRunHooks& hooks)
{
    return hooks.now ? hooks.now(hooks.context) : GetTickCount();
}

bool Pending(const AttractorRunHooks& hooks)
{
    return hooks.commandPending && hooks.commandPending(hooks.context);
}

// The workers of one run while their join polls.
struct SendingOut {
    WorkerSlot* slots;
    int count;
    const AttractorRunHooks* hooks;
};

void SendOutOfProgram(void* context)
{
    const SendingOut* s = static_cast<const SendingOut*>(context);
    for (int i = 0; i < s->count; i++)
        if (s->slots[i].thread)
            s->hooks->sendOut(s->hooks->context, &s->slots[i]);
}

}  // namespace

int IterateAttractorBatch(AttractorPointWork* work, volatile uint8_t* inCode)
{
    work->batchPoints = 0;
    if (inCode)
        *inCode = 1;
    const DWORD fault = RunGuarded(&RunBatch, work);
    if (inCode)
        *inCode = 0;
    if (fault != 0) {
        work->faults++;
        work->batchPoints = 0;
    }
    double orbit[3];
    memcpy(orbit, work->base + AV_Z_TEMP, sizeof orbit);
    if (!isfinite(orbit[0]) || !isfinite(orbit[1]) || !isfinite(orbit[2])) {
        for (int k = 0; k < 3; k++)
            orbit[k] = NextRestart(&work->restartState);
        memcpy(work->base + AV_Z_TEMP, orbit, sizeof orbit);
        memcpy(work->base + AV_Z, orbit, sizeof orbit);
        work->restarts++;
    }
    return work->batchPoints;
}

double RunAttractorPointWorkers(AttractorPointWork* work, int count, double points, double target,
                                const AttractorRunHooks& hooks, bool* stopped)
{
    if (stopped)
        *stopped = false;
    if (count < 1)
        return points;
    if (count > ATTRACTOR_MAX_WORKERS)
        count = ATTRACTOR_MAX_WORKERS;
    // A fresh run's first batch of each worker is not counted; a command
    // that came meanwhile is answered before any thread starts.
    if (points == 0)
        for (int i = 0; i < count; i++) {
            if (Pending(hooks)) {
                if (stopped)
                    *stopped = true;
                return points;
            }
            IterateAttractorBatch(&work[i], hooks.callerInCode);
        }

    HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    WorkerSlot slots[ATTRACTOR_MAX_WORKERS];
    memset(slots, 0, sizeof slots);
    for (int i = 0; i < count; i++) {
        WorkerSlot& s = slots[i];
        AttractorPointWork* w = &work[i];
        memcpy(s.calculatorArea, &w, sizeof w);
        s.doneEvent = done;
        s.wakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        s.workerIndex = i;
        s.workerState = 1;
        s.workerDone = 0;
        s.thread = StartHelperThread(&PointWorkerThread, &s);
    }
    // A worker without a thread (none left in the allowance, or no room
    // for its stack) has its batches run here, between the others':
    // without it the run would wait for that worker's points until a
    // command came.
    auto hasThread = [&](int i) { return slots[i].thread != nullptr; };
    auto runMissingWorkers = [&] {
        for (int i = 0; i < count; i++)
            if (!hasThread(i) && !slots[i].workerDone) {
                IterateAttractorBatch(&work[i], hooks.callerInCode);
                slots[i].workerDone = 1;
            }
    };
    // Only a worker thread still at its batch is waited for: a run whose
    // workers all run here would otherwise sleep a timer tick per round.
    auto threadsAtWork = [&] {
        for (int i = 0; i < count; i++)
            if (hasThread(i) && !slots[i].workerDone)
                return true;
        return false;
    };

    uint32_t t0 = Now(hooks), interval = 500;
    bool pending = Pending(hooks);
    while (points < target && !pending) {
        runMissingWorkers();
        if (threadsAtWork())
            WaitForSingleObject(done, 1);
        for (int i = 0; i < count; i++) {
            WorkerSlot& s = slots[i];
            if (!s.workerDone)
                continue;
            if (hooks.accumulate && work[i].batchPoints > 0) {
                const uint8_t* records;
                memcpy(&records, work[i].base + AV_POINT_BUFFER, sizeof records);
                hooks.accumulate(hooks.context, records, work[i].batchPoints);
            }
            points += work[i].batchPoints;
            s.workerDone = 0;
            SetEvent(s.wakeEvent);
        }
        pending = Pending(hooks);
        if (!pending && hooks.refresh && Now(hooks) - t0 > interval) {
            hooks.refresh(hooks.context, points);
            t0 = Now(hooks);
            interval += interval / 2;
        }
    }

    // Every worker told to quit, then joined: its thread has ended before
    // its block, records or slot can go. (Waiting for workerDone alone could
    // miss a worker that set it just before the state changed.) A worker
    // still at a batch while the join polls is sent out of the program,
    // whose points no one takes any more, and one in a formula that never
    // ends with it.
    SendingOut sending = {slots, count, &hooks};
    WorkerInterrupt interrupt;
    if (hooks.sendOut) {
        interrupt.call = &SendOutOfProgram;
        interrupt.context = &sending;
    }
    EndWorkers(slots, count, interrupt);
    for (int i = 0; i < count; i++)
        CloseHandle(slots[i].wakeEvent);
    CloseHandle(done);
    if (stopped)
        *stopped = pending;
    return points;
}
