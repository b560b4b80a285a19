#include "foundation/Thread.h"

#include "foundation/AddressSpace.h"

BusyLock g_TexturesLock;
BusyLock g_RenderJobsLock;

// ---------------------------------------------------------------- Thread

namespace {

volatile LONG g_RunningRoutines = 0;

enum { PHASE_STARTING, PHASE_RUNNING, PHASE_RETURNED, PHASE_CUT_OFF };

}  // namespace

DWORD WINAPI ThreadEntry(LPVOID parameter)
{
    Thread* thread = static_cast<Thread*>(parameter);
    // Ended before it got here: its routine never runs.
    if (InterlockedCompareExchange(&thread->phase, PHASE_RUNNING, PHASE_STARTING) != PHASE_STARTING)
        return 0;
    InterlockedIncrement(&g_RunningRoutines);
    DWORD code = thread->routine(thread);
    InterlockedDecrement(&g_RunningRoutines);
    // Its end gave up on the routine just as it returned and cuts the
    // thread off: it waits for that here, holding no lock, instead of in
    // the system's thread end. Past the exchange the object may be gone.
    if (InterlockedCompareExchange(&thread->phase, PHASE_RETURNED, PHASE_RUNNING) != PHASE_RUNNING)
        for (;;)
            Sleep(INFINITE);
    ExitThread(code);
    return 0;  // not reached
}

LONG Thread::RunningRoutines()
{
    return g_RunningRoutines;
}

namespace {

// The question and its context in two slots of the system's own thread
// storage: read row by row in the image readers, they stay clear of the
// runtime's emulated thread_local storage.
struct StopSlots {
    DWORD question, context;
    StopSlots() : question(TlsAlloc()), context(TlsAlloc()) {}
};

const StopSlots& Slots()
{
    static const StopSlots slots;
    return slots;
}

}  // namespace

void SetThreadStopQuestion(StopQuestion question, void* context)
{
    const StopSlots& slots = Slots();
    if (slots.question == TLS_OUT_OF_INDEXES || slots.context == TLS_OUT_OF_INDEXES)
        return;
    TlsSetValue(slots.question, reinterpret_cast<void*>(question));
    TlsSetValue(slots.context, context);
}

bool ThreadAsksToStop()
{
    const StopSlots& slots = Slots();
    if (slots.question == TLS_OUT_OF_INDEXES || slots.context == TLS_OUT_OF_INDEXES)
        return false;
    StopQuestion question = reinterpret_cast<StopQuestion>(TlsGetValue(slots.question));
    return question != nullptr && question(TlsGetValue(slots.context));
}

Thread::Thread(ThreadRoutine routine, void* userData, bool startNow, int stackReserve)
    : threadId(0), state(0), phase(PHASE_STARTING), handle(NULL), userData(userData), routine(routine)
{
    DWORD flags = startNow ? 0 : CREATE_SUSPENDED;
    if (stackReserve > 0)
        flags |= STACK_SIZE_PARAM_IS_A_RESERVATION;
    handle = CreateThread(NULL, stackReserve > 0 ? (SIZE_T)stackReserve : 0, ThreadEntry, this, flags, &threadId);
}

volatile LONG Thread::lastEndPolls = 0;

namespace {

volatile LONG g_HelperThreads = 0;

}  // namespace

// Four calculations' worth of helpers (each wants one per processor and
// one more): two attractors side by side keep all their workers.
int HelperThreadAllowance()
{
    static const int allowance = [] {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return 4 * ((int)info.dwNumberOfProcessors + 1);
    }();
    return allowance;
}

bool TakeHelperThread()
{
    if (InterlockedIncrement(&g_HelperThreads) <= HelperThreadAllowance())
        return true;
    InterlockedDecrement(&g_HelperThreads);
    return false;
}

void ReturnHelperThread()
{
    InterlockedDecrement(&g_HelperThreads);
}

namespace {

// A probe of RunningThreadBytes: says it runs, then idles until released.
struct ThreadProbes {
    volatile LONG running;
    HANDLE release;
};

DWORD WINAPI ProbeThread(LPVOID parameter)
{
    ThreadProbes* probes = static_cast<ThreadProbes*>(parameter);
    InterlockedIncrement(&probes->running);
    WaitForSingleObject(probes->release, INFINITE);
    return 0;
}

}  // namespace

uint64_t RunningThreadBytes()
{
    static const uint64_t bytes = [] {
        enum { PROBES = 4 };
        ThreadProbes probes = {0, CreateEventA(NULL, TRUE, FALSE, NULL)};
        if (!probes.release)
            return (uint64_t)0;
        HANDLE threads[PROBES];
        int made = 0;
        const double before = AddressSpaceInUse();
        for (; made < PROBES; ++made) {
            threads[made] = CreateThread(NULL, CALCULATION_STACK_BYTES, ProbeThread, &probes,
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
            if (!threads[made])
                break;
        }
        // What a thread makes as it starts counts as well.
        while (probes.running < made)
            Sleep(1);
        const double space = AddressSpaceInUse() - before;
        SetEvent(probes.release);
        if (made > 0)
            WaitForMultipleObjects((DWORD)made, threads, TRUE, INFINITE);
        for (int i = 0; i < made; ++i)
            CloseHandle(threads[i]);
        CloseHandle(probes.release);
        return made > 0 && space > 0 ? (uint64_t)(space / made) : (uint64_t)0;
    }();
    return bytes;
}

Thread* StartHelperThread(ThreadRoutine routine, void* userData)
{
    if (!TakeHelperThread())
        return nullptr;
    Thread* thread = new Thread(routine, userData, true, CALCULATION_STACK_BYTES);
    if (thread->handle)
        return thread;
    delete thread;
    ReturnHelperThread();
    return nullptr;
}

void EndHelperThread(Thread* thread)
{
    if (!thread)
        return;
    delete thread;
    ReturnHelperThread();
}

int HelperThreadsInUse()
{
    return (int)g_HelperThreads;
}

Thread::~Thread()
{
    if (handle != NULL)
        End();
    else
        state = THREAD_STATE_STOP;
}

bool Thread::End(int polls)
{
    state = THREAD_STATE_STOP;
    if (handle == NULL)  // CreateThread failed or the thread has ended: nothing runs
        return true;
    // A thread that has not entered its routine (still in its system's
    // start, or made suspended) never will; one made suspended is let go
    // so that it ends.
    const bool starting =
        InterlockedCompareExchange(&phase, PHASE_CUT_OFF, PHASE_STARTING) == PHASE_STARTING;
    if (starting)
        for (DWORD before = ResumeThread(handle); before != (DWORD)-1 && before > 1;)
            before = ResumeThread(handle);
    int poll = 0;
    if (phase == PHASE_RUNNING) {
        Sleep(10);
        for (; poll < polls && phase == PHASE_RUNNING; poll++)
            Sleep(1);
    }
    InterlockedExchange(&lastEndPolls, poll);
    bool ended = false;
    if (InterlockedCompareExchange(&phase, PHASE_CUT_OFF, PHASE_RUNNING) == PHASE_RUNNING) {
        TerminateThread(handle, 0);
    } else {
        ended = WaitForSingleObject(handle, END_WAIT_MS) == WAIT_OBJECT_0;
        // One that never got to its routine in all that time would read
        // this object once it did: it is cut off after all. One that
        // returned touches it no more and goes on ending by itself.
        if (!ended && starting)
            TerminateThread(handle, 0);
    }
    CloseHandle(handle);
    handle = NULL;
    return ended;
}

DWORD Thread::Resume()
{
    return ResumeThread(handle);
}

DWORD Thread::Suspend()
{
    return SuspendThread(handle);
}

void Thread::SetPriority(int level)
{
    static const int priorities[5] = {
        THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
    };
    if (level >= 0 && level <= 4)
        SetThreadPriority(handle, priorities[level]);
}

// -------------------------------------------------------------- BusyLock

BusyLock::BusyLock() : busy(0)
{
    InitializeCriticalSection(&section);
}

BusyLock::~BusyLock()
{
    DeleteCriticalSection(&section);
}

void BusyLock::Lock()
{
    // The critical section is held only to test and set the count; the
    // waiting happens outside it so the holder's Unlock is never blocked.
    for (;;) {
        EnterCriticalSection(&section);
        if (busy == 0)
            break;
        LeaveCriticalSection(&section);
        Sleep(10);
    }
    busy = 1;
    LeaveCriticalSection(&section);
}

bool BusyLock::TryLock()
{
    EnterCriticalSection(&section);
    bool taken = false;
    if (busy == 0) {
        busy = 1;
        taken = true;
    }
    LeaveCriticalSection(&section);
    return taken;
}

void BusyLock::Unlock()
{
    EnterCriticalSection(&section);
    // A stray Unlock of a free lock must not drive the count negative: the
    // lock would then look taken for ever and every later Lock would hang.
    if (busy > 0)
        busy--;
    LeaveCriticalSection(&section);
}
