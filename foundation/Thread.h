// Worker threads and the simple sleeping lock shared between threads.
#pragma once

#include <windows.h>
#include <stdint.h>

class Thread;

// Routine run by a Thread; its result becomes the thread's exit code.
typedef DWORD (*ThreadRoutine)(class Thread*);

// Value of Thread::state that asks the routine to finish.
#define THREAD_STATE_STOP 11

class Thread {
public:
    // Creates the system thread, running at once when startNow is true,
    // suspended otherwise, with stackReserve bytes of address space for its
    // stack (0: the program's default, 2 MB).
    Thread(ThreadRoutine routine, void* userData, bool startNow, int stackReserve);
    // Ends the thread as End does, unless End was called.
    virtual ~Thread();

    // Asks the routine to stop (state 11) and gives it `polls` 1 ms polls
    // to return; one that has not is cut off (TerminateThread). A thread
    // whose routine returned, or that had not entered it yet (which then
    // never runs it), is left to end by itself and waited for up to
    // END_WAIT_MS: its system's thread end or start holds the loader's
    // lock, and a thread cut off there left that lock held for good and
    // the program waiting on it at its next thread or its exit. Closes the
    // handle. True when the thread ended by itself (or none was made).
    bool End(int polls = END_POLLS);

    DWORD Resume();   // ResumeThread: previous suspend count
    DWORD Suspend();  // SuspendThread: previous suspend count
    // 0..4 = lowest, below normal, normal, above normal, highest; other values do nothing.
    void SetPriority(int level);

    // 1 ms polls a deletion waits at most for the routine to return, and
    // how long End waits for the system's end of a thread that left it.
    enum { END_POLLS = 100, END_WAIT_MS = 10000 };
    // Polls the last End made before it found the routine returned; all
    // it was given when it cut the thread off. Its cost in the work it did,
    // which a loaded machine does not change the way it changes the time.
    static volatile LONG lastEndPolls;
    // Routines that have started and not yet returned, of every Thread (one
    // terminated inside its routine stays counted): after the threads a
    // piece of work started have ended, the count is back where it was.
    static LONG RunningRoutines();

    DWORD threadId;
    volatile int state;   // 0 at construction; THREAD_STATE_STOP asks the routine to finish
    // Where the thread is (starting, in its routine, returned, cut off),
    // moved by one exchange on each side: the thread and its end never
    // both act on the same phase.
    volatile LONG phase;
    HANDLE handle;
    void* userData;
    ThreadRoutine routine;
};

// The stack a fractal's calculation thread and its workers reserve. Every
// open fractal, each layer of a layered one, has such a thread, and in a
// 32-bit process the program's default of 2 MB made the stacks the largest
// part of what a layer holds. The deepest stack measured on a calculation
// thread (every calculator, 3D drawing and previews, formulas compiled at the
// compiler's nesting limit, which the compiler does without recursing) is 34
// kB; 1 MB is also what threads of ordinary Windows programs get, which the
// system's and the drivers' code running on them is made for.
enum : int { CALCULATION_STACK_BYTES = 1 << 20 };

// The address space one running thread with a calculation's stack takes:
// the stack and all the system keeps for the thread, which differs from
// system to system (Wine gives each thread a kernel stack of its own, and
// where it runs under an emulator the host's share lies in the process's
// address space as well). Measured once, on the first call, with a few
// threads started for it.
uint64_t RunningThreadBytes();

// The helper threads of calculations (an attractor's point and pixel
// workers, a quaternion's tile workers) come from one allowance for the
// whole process: each reserves a stack and, under Wine, more, and a
// layered fractal calculates all its layers at once (60 attractor layers
// with 18 helpers each took the 2 GB of address space). A helper refused
// its thread has its share run on the calculating thread or by the other
// helpers. TakeHelperThread is true when one was granted; each grant goes
// back once its thread has ended.
bool TakeHelperThread();
void ReturnHelperThread();
// A helper's thread, running routine at once with a calculation's stack:
// null when the allowance has none left or the system cannot make it (no
// room for its stack), the grant then given back at once.
Thread* StartHelperThread(ThreadRoutine routine, void* userData);
// Deletes a helper's thread (see ~Thread) and gives its grant back; the
// caller has had the routine return or asked it to. Null does nothing.
void EndHelperThread(Thread* thread);
// Helper threads granted now, and the most there may be at once.
int HelperThreadsInUse();
int HelperThreadAllowance();

// Start address handed to CreateThread: runs the routine and exits with its result.
DWORD WINAPI ThreadEntry(LPVOID thread);

// The stop question of the calling thread, which long work outside a
// calculation's compiled code asks between its pieces (an image read row
// by row, its copy into a formula's array): a calculation thread answers
// it from its command word, so that its stop is answered while the sender
// still waits. A thread without one is never asked to stop.
typedef bool (*StopQuestion)(void* context);
void SetThreadStopQuestion(StopQuestion question, void* context);
bool ThreadAsksToStop();

// Non-recursive lock that waits by sleeping in 10 ms steps.
class BusyLock {
public:
    BusyLock();
    virtual ~BusyLock();

    void Lock();      // waits until free, then takes it
    bool TryLock();   // takes it when free; never waits
    void Unlock();    // gives it back (holder only, once per Lock/TryLock)

    volatile int busy;          // 0 free, 1 taken
    CRITICAL_SECTION section;   // guards busy
};

extern BusyLock g_TexturesLock;     // guards g_Textures
extern BusyLock g_RenderJobsLock;   // guards g_RenderJobs
