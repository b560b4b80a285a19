// The attractor's point workers on real threads (each a new Thread( ... )
// inside RunAttractorPointWorkers): a run reaches its point target with
// every record accumulated (also when no worker thread can be made), a
// command stops it at the run's next look, and no worker is left running
// afterwards, not even one in a formula that never ends.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>
#include <string.h>
#include <memory>
#include <vector>

#include "compiler/CodeTemplate.h"
#include "compiler/FormulaSymbol.h"
#include "document/FractalTask.h"
#include "foundation/Buffers.h"
#include "fractals/attractor/AttractorBlock.h"
#include "fractals/attractor/AttractorProgram.h"
#include "foundation/List.h"
#include "foundation/Thread.h"
#include "fractals/attractor/AttractorWorkers.h"
#include "fractals/attractor/UnitCube.h"
#include "tests/support/FullAddressSpace.h"
#include "tests/support/Waits.h"

namespace {

template <typename T>
T& At(uint8_t* p, int offset) { return *reinterpret_cast<T*>(p + offset); }

// z = (1, 0, 0) every step.
const uint8_t kFixed[] = {0xD9, 0xE8, 0xDD, 0x1F, 0xD9, 0xEE, 0xDD, 0x5F, 0x08, 0xD9, 0xEE, 0xDD, 0x5F, 0x10};

struct Workers {
    FormulaFunction* loop = new FormulaFunction;
    GrowBuffer code{0, true};
    std::vector<std::vector<uint8_t>> memory, records;
    std::vector<std::vector<int32_t>> history;
    std::vector<AttractorPointWork> work;

    explicit Workers(int count, const uint8_t* loopCode = kFixed, int loopBytes = sizeof kFixed)
    {
        InitProcessorFeatures();
        fixupTemplates();
        strcpy(loop->decoratedName, "Vloop@@");
        memcpy(loop->code->GetData(), loopCode, loopBytes);
        loop->codeLength = loopBytes;
        AttractorProgramInput in;
        AttractorMapCode map;
        AttractorPieces p;
        p.loop = loop;
        map.transformations.push_back(p);
        in.maps.push_back(map);
        EXPECT_TRUE(AssembleAttractorProgram(&code, in));
        memory.assign(count, std::vector<uint8_t>(6000, 0));
        records.assign(count, std::vector<uint8_t>(ATTRACTOR_BATCH * ATTRACTOR_RECORD_SIZE, 0));
        history.assign(count, std::vector<int32_t>(ATTRACTOR_HISTORY_SIZE, 0));
        work.resize(count);
        for (int i = 0; i < count; i++) {
            uint8_t* base = memory[i].data() + 3000;
            At<int32_t>(base, AV_BATCH_SIZE) = ATTRACTOR_BATCH;
            At<uint8_t*>(base, AV_POINT_BUFFER) = records[i].data();
            At<int32_t*>(base, AV_HISTORY) = history[i].data();
            At<uint32_t>(base, AV_ONCE_TRAFO) = 0xFFFFFFFFu;
            work[i].base = base;
            work[i].program = code.GetData();
        }
    }
    ~Workers() { delete loop; }
};

struct Sink {
    double points = 0;
    int wrongRecords = 0;
    int refreshes = 0;
    double stopAt = 0;     // points from which a command is pending (0: never)
    bool stopFirst = false; // a command is pending before the run begins
    double pendingAt = -1; // points when the run was first told so
    DWORD deadline = 0;    // tick count from which a command is pending (0: never)
};

bool Pending(void* c)
{
    Sink* s = static_cast<Sink*>(c);
    bool pending = s->stopFirst || (s->stopAt && s->points >= s->stopAt) ||
                   (s->deadline && (LONG)(GetTickCount() - s->deadline) >= 0);
    if (pending && s->pendingAt < 0)
        s->pendingAt = s->points;
    return pending;
}
void Accumulate(void* c, const uint8_t* records, int count)
{
    Sink* s = static_cast<Sink*>(c);
    for (int n = 0; n < count; n++) {
        AttractorSpaceRecord r;
        memcpy(&r, records + n * ATTRACTOR_RECORD_SIZE, sizeof r);
        if (r.point[0] != 1.0f || r.point[1] != 0.0f)
            s->wrongRecords++;
    }
    s->points += count;
}
void Refresh(void* c, double) { static_cast<Sink*>(c)->refreshes++; }

}  // namespace

TEST(AttractorWorkerThreads, ReachTheTargetWithEveryRecord)
{
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        Workers w(count);
        Sink sink;
        AttractorRunHooks hooks;
        hooks.context = &sink;
        hooks.commandPending = &Pending;
        hooks.accumulate = &Accumulate;
        hooks.refresh = &Refresh;
        bool stopped = true;
        const double target = 20 * 1024;
        double points = RunAttractorPointWorkers(w.work.data(), count, 0, target, hooks, &stopped);
        EXPECT_FALSE(stopped);
        EXPECT_GE(points, target);
        EXPECT_EQ(points, sink.points) << "every batch counted is accumulated";
        EXPECT_EQ(sink.wrongRecords, 0);
    }
}

// With hundreds of attractor layers the address space holds no room for
// another thread's stack: the workers that cannot start have their batches
// run by the run itself. Before, the run waited for their points until a
// command came (a layer that never finished its frame).
TEST(AttractorWorkerThreads, WorkersWithoutAThreadStillReachTheTarget)
{
    Workers w(3);
    Sink sink;
    sink.deadline = GetTickCount() + 30000;
    AttractorRunHooks hooks;
    hooks.context = &sink;
    hooks.commandPending = &Pending;
    hooks.accumulate = &Accumulate;
    const double target = 20 * 1024;
    bool stopped = true;
    double points = 0;
    {
        FullAddressSpace full;
        ASSERT_FALSE(FullAddressSpace::ThreadCanStart()) << "the address space was not filled";
        points = RunAttractorPointWorkers(w.work.data(), 3, 0, target, hooks, &stopped);
    }
    EXPECT_FALSE(stopped) << "the run waited for workers that never started";
    EXPECT_GE(points, target);
    EXPECT_EQ(points, sink.points);
    EXPECT_EQ(sink.wrongRecords, 0);
}

namespace {

int ThreadsOfThisProcess()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

volatile LONG g_RunsStarted = 0;
volatile bool g_EndRuns = false;
bool EndRuns(void*)
{
    return g_EndRuns;
}
void CountNothing(void*, const uint8_t*, int) {}

DWORD WINAPI OneRun(LPVOID p)
{
    Workers* w = static_cast<Workers*>(p);
    AttractorRunHooks hooks;
    hooks.commandPending = &EndRuns;
    hooks.accumulate = &CountNothing;
    InterlockedIncrement(&g_RunsStarted);
    RunAttractorPointWorkers(w->work.data(), (int)w->work.size(), 0, 1e15, hooks, nullptr);
    return 0;
}

}  // namespace

// The layers of a layered fractal calculate at once, and each attractor
// layer wanted a worker thread per processor and one more: sixty of them
// took the whole address space with thread stacks. Runs side by side
// share one allowance of worker threads; the workers left without one
// have their batches run by their run, which still ends on its command.
TEST(AttractorWorkerThreads, RunsSideBySideShareOneAllowanceOfThreads)
{
    const int runs = 6, perRun = 9;
    ASSERT_GT(runs * perRun, HelperThreadAllowance()) << "too few workers to show the allowance";
    std::vector<std::unique_ptr<Workers>> workers;
    for (int i = 0; i < runs; i++)
        workers.emplace_back(new Workers(perRun));
    const int before = ThreadsOfThisProcess();
    g_EndRuns = false;
    g_RunsStarted = 0;
    std::vector<HANDLE> threads;
    for (int i = 0; i < runs; i++)
        threads.push_back(CreateThread(nullptr, 0, &OneRun, workers[i].get(), 0, nullptr));
    // The count is read for a second once every run has begun, all of
    // them going on till the end is asked.
    int most = 0;
    const DWORD end = GetTickCount() + 1000;
    while (g_RunsStarted < runs || (LONG)(GetTickCount() - end) < 0) {
        const int now = ThreadsOfThisProcess() - before - runs;
        most = now > most ? now : most;
        Sleep(20);
    }
    g_EndRuns = true;
    WaitForMultipleObjects((DWORD)threads.size(), threads.data(), TRUE, 60000);
    for (HANDLE h : threads)
        CloseHandle(h);
    EXPECT_LE(most, HelperThreadAllowance());
    EXPECT_GT(most, 0) << "no worker thread ran";
    EXPECT_EQ(HelperThreadsInUse(), 0) << "a grant was not given back";
}

// Promptness in the run's own work, not in time: the command arrives after
// some batches, or before the first one (while the run sets itself up), and
// not one batch more is taken once the run has seen it.
TEST(AttractorWorkerThreads, ACommandStopsTheRunAtItsNextLook)
{
    for (bool first : {false, true}) {
        SCOPED_TRACE(first ? "pending before the run" : "pending after 20 batches");
        Workers w(3);
        Sink sink;
        AttractorRunHooks hooks;
        hooks.context = &sink;
        hooks.commandPending = &Pending;
        hooks.accumulate = &Accumulate;
        sink.stopFirst = first;
        sink.stopAt = first ? 0 : 20 * ATTRACTOR_BATCH;
        bool stopped = false;
        double points = RunAttractorPointWorkers(w.work.data(), 3, 0, 1e15, hooks, &stopped);
        EXPECT_TRUE(stopped);
        EXPECT_GE(sink.pendingAt, sink.stopAt);
        EXPECT_EQ(points, sink.pendingAt) << "batches were taken after the command was seen";
        EXPECT_EQ(points, sink.points);
        if (first) {
            // not even the uncounted first batch of a worker
            for (const AttractorPointWork& work : w.work)
                EXPECT_EQ(work.batchPoints, 0);
            continue;
        }
        EXPECT_GT(points, 0);
        // the workers are gone: their blocks can be changed without a race
        int32_t numiter = At<int32_t>(w.work[0].base, AV_NUMITER);
        Sleep(50);
        EXPECT_EQ(At<int32_t>(w.work[0].base, AV_NUMITER), numiter);
    }
}

namespace {

struct EndlessRun {
    Workers* workers;
    FractalTask* task;
    bool stopped = false;
};

void SendOutOfTaskCode(void* context, WorkerSlot* slot)
{
    InterruptWorkerInTaskCode(static_cast<EndlessRun*>(context)->task, *slot);
}

volatile LONG g_InFormula = 0;
DWORD g_EndlessStart = 0;

// The stop comes once every worker is in the formula.
bool PendingOnceInFormula(void*)
{
    return g_InFormula >= 2 || GetTickCount() - g_EndlessStart > ScaledTimeout(10000);
}

DWORD WINAPI RunEndlessWorkers(LPVOID p)
{
    EndlessRun* run = static_cast<EndlessRun*>(p);
    AttractorRunHooks hooks;
    hooks.context = run;
    hooks.commandPending = &PendingOnceInFormula;
    hooks.accumulate = &CountNothing;
    hooks.sendOut = &SendOutOfTaskCode;
    // Points already counted: no warm-up batch on this thread.
    RunAttractorPointWorkers(run->workers->work.data(), (int)run->workers->work.size(), 1, 1e15, hooks,
                             &run->stopped);
    return 0;
}

}  // namespace

// A run stopped while its workers are in a formula that never ends sends
// them out of the program as it joins them, and ends at once. Its join
// once waited for them for good, and the calculation thread with it:
// the window could not close, nor the program end.
TEST(AttractorWorkerThreads, AStoppedRunSendsItsWorkersOutOfAnEndlessFormula)
{
    // lock inc dword [g_InFormula]; jmp $
    const uint32_t counter = (uint32_t)(uintptr_t)&g_InFormula;
    const uint8_t spin[] = {0xF0, 0xFF, 0x05, (uint8_t)counter, (uint8_t)(counter >> 8), (uint8_t)(counter >> 16),
                            (uint8_t)(counter >> 24), 0xEB, 0xFE};
    g_InFormula = 0;
    g_EndlessStart = GetTickCount();
    // Kept when the run does not end: its workers still spin in the code.
    EndlessRun* run = new EndlessRun{new Workers(2, spin, sizeof spin), new FractalTask};
    run->task->codeBuffer = &run->workers->code;
    HANDLE runner = CreateThread(nullptr, 0, &RunEndlessWorkers, run, 0, nullptr);
    ASSERT_NE(runner, nullptr);
    const bool ended = WaitForSingleObject(runner, ScaledTimeout(5000)) == WAIT_OBJECT_0;
    CloseHandle(runner);
    ASSERT_TRUE(ended) << "the join still waits for the workers";
    EXPECT_TRUE(run->stopped);
    EXPECT_EQ(g_InFormula, 2);
    // Sent out, each took the stop request in its guard: none was ended by force.
    for (const AttractorPointWork& work : run->workers->work)
        EXPECT_EQ(work.faults, 1);
    EXPECT_EQ(HelperThreadsInUse(), 0) << "a worker thread was not ended";
    run->task->codeBuffer = nullptr;
    delete run->task;
    delete run->workers;
    delete run;
}

namespace {

volatile LONG g_Made = 0;
NodeList* SlowMaker()
{
    InterlockedIncrement(&g_Made);
    Sleep(100);   // the second caller arrives meanwhile
    return new NodeList;
}
NodeList* g_Seen[2];
DWORD WINAPI AskForTheCube(LPVOID i)
{
    g_Seen[(intptr_t)i] = AttractorUnitCubeFunctions();
    return 0;
}

}  // namespace

TEST(AttractorWorkerThreads, TwoAttractorsAtOnceMakeOneUnitCube)
{
    NodeList* (*previous)() = g_UnitCubeMaker.Get();
    g_UnitCubeMaker = &SlowMaker;
    ForgetAttractorUnitCubeFunctions();
    HANDLE threads[2];
    for (intptr_t i = 0; i < 2; i++)
        threads[i] = CreateThread(nullptr, 0, &AskForTheCube, (LPVOID)i, 0, nullptr);
    WaitForMultipleObjects(2, threads, TRUE, 10000);
    for (HANDLE h : threads)
        CloseHandle(h);
    EXPECT_EQ(g_Made, 1);
    EXPECT_TRUE(g_Seen[0] != nullptr);
    EXPECT_EQ(g_Seen[0], g_Seen[1]);
    g_UnitCubeMaker = previous;
    ForgetAttractorUnitCubeFunctions();
}
