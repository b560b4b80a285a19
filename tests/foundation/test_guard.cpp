/*
 * Checks that Guarded turns an exception in a routine into a returned code and leaves the thread
 * fit to go on. The tests provoke real faults, raised codes and C++ exceptions, then compare the
 * code, the exception chain at fs:0 and the x87 state with what they were before. The reporting
 * tests collect message boxes in ScriptedBoxes and compare their text. The stop tests run a worker
 * thread under a guard, suspend it and let RedirectToStop decide by its position whether to divert
 * it. The inline assembly ties the file to 32-bit x86.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <stdexcept>
#include <vector>
#include "foundation/Guard.h"
#include "foundation/Buffers.h"
#include "app/Application.h"
#include "app/FailureReport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/Waits.h"

namespace {

// On 32-bit Windows fs:0 holds the head of the thread's list of exception handlers. The same value
// before and after a guard means that the guard took its own frame off.
void* ChainHead()
{
    void* head;
    __asm__ __volatile__("movl %%fs:0, %0" : "=r"(head));
    return head;
}

unsigned short ControlWord()
{
    unsigned short cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw;
}

void SetControlWord(unsigned short cw)
{
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
}

// Counts the registers in use from the tag word, so values left behind by an interrupted routine
// can be seen.
int X87StackDepth()
{
    unsigned short sw;
    __asm__ __volatile__("fnstsw %0" : "=m"(sw));
    unsigned short tw_env[14];
    // fnstenv masks the floating-point exceptions after storing, so fldenv loads the stored
    // environment back at once.
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(tw_env));
    // In the 28-byte environment the tag word is at byte 8, which is element 4 of the 16-bit
    // array.
    unsigned tag = tw_env[4];
    int depth = 0;
    // Two bits for each register, where 3 means empty; a tag word of 0xFFFF gives depth 0.
    for (int i = 0; i < 8; ++i)
        if (((tag >> (2 * i)) & 3) != 3)
            ++depth;
    return depth;
}

// Volatile keeps the compiler from seeing the null pointer and the zero divisor, so the faults
// really happen at run time.
volatile int* volatile g_nullPointer = nullptr;
volatile int g_zero = 0;

} // namespace

TEST(Guard, ReturnsZeroAndLeavesChainWhenRoutineReturns)
{
    void* before = ChainHead();
    int ran = 0;
    // 0 is the answer for a routine that returned normally.
    EXPECT_EQ(0u, Guarded([&] { ran = 1; }));
    EXPECT_EQ(1, ran);
    EXPECT_EQ(before, ChainHead());
}

TEST(Guard, CatchesFaultsAndRaisedCodes)
{
    struct Case {
        const char* what;
        void (*fault)();
        DWORD code;
    } cases[] = {
        {"access violation", [] { *g_nullPointer = 1; }, EXCEPTION_ACCESS_VIOLATION},
        {"integer division by zero", [] { volatile int x = 7 / g_zero; (void)x; }, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {"raised code", [] { RaiseException(0x20001234, 0, 0, nullptr); }, 0x20001234},
        {"stop request", [] { RaiseException(EXCEPTION_STOP_THREAD, 0, 0, nullptr); }, EXCEPTION_STOP_THREAD},
        {"error-class raised code", [] { RaiseException(0xE0000042, 0, 0, nullptr); }, 0xE0000042},
    };
    for (const Case& c : cases) {
        void* before = ChainHead();
        bool after = false;
        // On a fault, control goes straight from the faulting instruction to the return of
        // Guarded, so the assignment after the call must not run.
        DWORD code = Guarded([&] {
            c.fault();
            after = true;
        });
        EXPECT_EQ(c.code, code) << c.what;
        EXPECT_FALSE(after) << c.what << ": the routine went on after the fault";
        EXPECT_EQ(before, ChainHead()) << c.what << ": the guard's frame was left on the chain";
    }
}

TEST(Guard, InnerGuardCatchesAndOuterGoesOn)
{
    int steps = 0;
    DWORD inner = 0;
    // The inner guards catch their own exceptions, so this routine runs to its end: both
    // increments happen and the outer guard answers 0.
    DWORD outer = Guarded([&] {
        inner = Guarded([&] { *g_nullPointer = 2; });
        ++steps;
        Guarded([&] { RaiseException(0x1234, 0, 0, nullptr); });
        ++steps;
    });
    EXPECT_EQ(0u, outer);
    EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, inner);
    EXPECT_EQ(2, steps);

    // An exception in the outer routine after an inner guard finished goes to
    // the outer guard.
    DWORD code = Guarded([&] {
        // Once it is done, this guard must leave the outer frame at the head of the chain, or the
        // next fault would miss the outer guard.
        Guarded([] {});
        *g_nullPointer = 3;
    });
    EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, code);
}

TEST(Guard, RestoresX87State)
{
    // Put back at the end, so later tests run with the control word they expect.
    unsigned short saved = ControlWord();
    SetControlWord(0x27F);
    DWORD code = Guarded([] {
        // Leave values on the register stack and change the control word
        // before the fault, as compiled formula code does.
        __asm__ __volatile__("fld1\n\tfldpi\n\tfldz\n\tfldl2e");
        // Clearing bit 0 unmasks the invalid operation exception, so the guard has a changed
        // control word to undo.
        SetControlWord(0x37F & ~1);
        *g_nullPointer = 4;
    });
    EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, code);
    EXPECT_EQ(0x27F, ControlWord());
    // The four constants loaded in the routine must be gone, or later floating-point code would
    // run out of registers.
    EXPECT_EQ(0, X87StackDepth());
    SetControlWord(saved);
}

TEST(Guard, DebugOutputPassesThrough)
{
    EXPECT_FALSE(IsGuardedException(0x40010006));
    EXPECT_FALSE(IsGuardedException(EXCEPTION_BREAKPOINT));
    EXPECT_TRUE(IsGuardedException(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_TRUE(IsGuardedException(EXCEPTION_STOP_THREAD));
    bool after = false;
    // OutputDebugStringA raises an exception of its own inside Windows. If the guard caught it,
    // the routine would end at this call.
    EXPECT_EQ(0u, Guarded([&] {
        OutputDebugStringA("guard test\n");
        after = true;
    }));
    EXPECT_TRUE(after);
}

// No C++ exception ends the program: the guard ends the routine with a code
// of its own (a failed allocation as lack of memory), takes its frame off,
// and C++ exceptions are thrown and caught as before afterwards.
TEST(Guard, CppExceptionsEndTheRoutineAtTheGuard)
{
    void* before = ChainHead();
    bool after = false;
    // With a 32-bit size_t this asks for 2147483647 bytes, which the process cannot get, so
    // reserve throws std::bad_alloc.
    EXPECT_EQ(EXCEPTION_NOT_ENOUGH_MEMORY, Guarded([&] {
                  std::vector<char> huge;
                  huge.reserve((size_t)-1 / 2);
                  after = true;
              }));
    EXPECT_FALSE(after);
    EXPECT_EQ(before, ChainHead());
    EXPECT_EQ(EXCEPTION_PROGRAM_FAILURE, Guarded([] { throw std::runtime_error("ends here"); }));
    // The inner guard ends the throw of 7, the routine goes on, and std::bad_alloc reaches the
    // outer guard, whose filter has to accept C++ exceptions too.
    EXPECT_EQ(EXCEPTION_NOT_ENOUGH_MEMORY,
              Guarded([] { Guarded([] { throw 7; }); throw std::bad_alloc(); }, &IsSoftwareException));
    EXPECT_EQ(before, ChainHead());
    bool caught = false;
    try {
        throw std::runtime_error("outside any guard");
    } catch (const std::runtime_error&) {
        caught = true;
    }
    EXPECT_TRUE(caught);
    // A hardware fault is still caught after all the C++ exceptions above.
    EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, Guarded([] { *g_nullPointer = 5; }));
}

TEST(Guard, ReportingGuardShowsExceptionBox)
{
    // Takes the place of the real message boxes and records them, so no box waits for a user.
    ScriptedBoxes boxes;
    DWORD code = GuardedReport("UR_Test ID:7", false, [] { *g_nullPointer = 6; });
    EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, code);
    ASSERT_EQ(1u, boxes.Count());
    ShownBox box = boxes.Shown()[0];
    EXPECT_EQ(0x2010u, box.style);
    EXPECT_EQ("Exception", box.title);
    EXPECT_EQ(0u, box.text.find("Serious software failure\n\n"));
    EXPECT_NE(std::string::npos,
              box.text.find("Description:\nAccess Violation - The thread attempted to read from or write to a "
                            "virtual address for which it does not have the appropriate access.\nLocation:UR_Test ID:7\n\n"));

    // The stop request is silent where the guard says so, reported elsewhere.
    EXPECT_EQ(EXCEPTION_STOP_THREAD,
              GuardedReport("DrawFractal", true, [] { RaiseException(EXCEPTION_STOP_THREAD, 0, 0, nullptr); }));
    // Still one box: the call above returned the code without showing anything.
    EXPECT_EQ(1u, boxes.Count());
    GuardedReport("Mouse Moved", false, [] { RaiseException(EXCEPTION_STOP_THREAD, 0, 0, nullptr); });
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Shown()[1].text.find("Exception in order to stop the thread\nLocation:Mouse Moved"));
}

// The report names where a fault happened, also after the code was raised
// again from elsewhere (a routine that finished its work first).
TEST(Guard, ReportNamesThePlaceOfTheFault)
{
    // An address in the lowest page, which is not mapped, so access faults. Being other than 0, it
    // can be recognised in the report.
    static volatile int* volatile s_low = reinterpret_cast<volatile int*>(0x10);
    struct Case {
        const char* what;
        void (*fault)();
        const char* access;
    } cases[] = {
        {"write", [] { *s_low = 1; }, ", writing 0x00000010, in Place"},
        {"read", [] { volatile int x = *s_low; (void)x; }, ", reading 0x00000010, in Place"},
    };
    char exe[MAX_PATH];
    GetModuleFileNameA(NULL, exe, sizeof exe);
    const std::string module = strrchr(exe, '\\') != nullptr ? strrchr(exe, '\\') + 1 : exe;
    for (const Case& c : cases) {
        // In the first round the fault goes directly to the outer guard. In the second an inner
        // guard catches it, and it is raised again later.
        for (bool again : {false, true}) {
            DWORD code = Guarded([&] {
                if (!again)
                    c.fault();
                Guarded([&] { c.fault(); });
                // Copied before the next guard catches something, so the report must describe this
                // fault and not the exception caught in between.
                const GuardedFault fault = LastGuardedFault();
                Guarded([] { RaiseException(0x20000042, 0, 0, nullptr); });  // caught in between
                RaiseCaughtAgain(fault);
            });
            ASSERT_EQ(EXCEPTION_ACCESS_VIOLATION, code) << c.what;
            const std::string place = DescribeFaultPlace(code, "Place");
            SCOPED_TRACE(std::string(c.what) + (again ? " raised again: " : ": ") + place);
            EXPECT_EQ(0u, place.find("Exception c0000005 at 0x"));
            EXPECT_NE(std::string::npos, place.find(" (" + module + "+0x"));
            // Only the end is compared, since the code address and the module offset before it
            // vary from build to build.
            const size_t tail = place.size() - strlen(c.access);
            EXPECT_EQ(c.access, place.substr(tail));
        }
    }
    // A code the guard did not catch names only the code.
    EXPECT_EQ("Exception 20000099 in Place", DescribeFaultPlace(0x20000099, "Place"));
}

TEST(Guard, ExceptionTexts)
{
    char text[EXCEPTION_TEXT_SIZE];
    // Codes without a text of their own appear in lower-case hex without leading zeros, as 7
    // shows.
    EXPECT_STREQ("Exception code e0001234 - For more information see Win32 include file winbase.h",
                 PApplication::GetExceptionText(text, 0xE0001234));
    EXPECT_STREQ("Exception code 7 - For more information see Win32 include file winbase.h", PApplication::GetExceptionText(text, 7));
    EXPECT_STREQ("FPU Stack Check - The stack overflowed or underflowed as the result of a floating-point operation.",
                 PApplication::GetExceptionText(text, 0xC0000092));
}

TEST(Guard, ReportCopesWithLongLocation)
{
    ScriptedBoxes boxes;
    // The name alone has 5000 characters, and the whole location must reach the box uncut.
    std::string location = "compile(): Tried to compile the formula \"" + std::string(5000, 'f') + "\"";
    ReportSoftwareFailure(EXCEPTION_ACCESS_VIOLATION, location.c_str());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find(location + "\n\n"));
}

namespace {

// Shared by the test and its worker thread. It lives on the test's stack, so the thread must have
// ended before the test returns.
struct Spinner {
    GrowBuffer* code;
    // Set by the worker once it is inside the guard. SpinInWindows also stops its loop when this
    // goes back to 0.
    volatile LONG entered = 0;
    // The start value means that Guarded has not returned yet; it differs from 0 and from the stop
    // code.
    volatile DWORD result = 0xFFFFFFFF;
};

DWORD WINAPI SpinInCompiledCode(void* p)
{
    Spinner* s = static_cast<Spinner*>(p);
    void (*routine)() = reinterpret_cast<void (*)()>(s->code->GetData());
    s->result = Guarded([&] {
        // Set before the call, because the routine does not come back to do it afterwards.
        InterlockedExchange(&s->entered, 1);
        routine();
    });
    return 0;
}

DWORD WINAPI SpinInWindows(void* p)
{
    Spinner* s = static_cast<Spinner*>(p);
    s->result = Guarded([&] {
        InterlockedExchange(&s->entered, 1);
        // Ends after 100 sleeps at the latest, so the thread finishes even if the test does not
        // clear the flag.
        for (int i = 0; i < 100 && s->entered; ++i)
            Sleep(10);
    });
    return 0;
}

} // namespace

TEST(Guard, StopRequestRedirectsThreadOutOfCompiledCode)
{
    GrowBuffer code(1000, true);
    // fld1; jmp $ : the thread spins inside the buffer with a value on the
    // x87 stack.
    const unsigned char spin[] = {0xD9, 0xE8, 0xEB, 0xFE};
    memcpy(code.GetData(), spin, sizeof spin);

    Spinner s;
    s.code = &code;
    HANDLE thread = CreateThread(nullptr, 0, &SpinInCompiledCode, &s, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    while (!s.entered)
        Sleep(1);
    // The flag is set just before the call into the buffer, so the thread gets time to arrive
    // there.
    Sleep(20);  // well inside the loop by now

    bool redirected = false;
    for (int attempt = 0; attempt < 300 && !redirected; ++attempt) {
        // The thread must stand still while its position is read and changed. An attempt that
        // finds it outside the buffer gives false and is repeated after a pause.
        SuspendThread(thread);
        redirected = RedirectToStop(thread, code.GetData(), code.GetCapacity());
        ResumeThread(thread);
        if (redirected) {
            // The loop never ends by itself: the thread ending at all, with
            // the stop request, shows the redirect raised it.
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, ScaledTimeout(10000)));
            EXPECT_EQ(EXCEPTION_STOP_THREAD, s.result);
        } else {
            Sleep(10);
        }
    }
    EXPECT_TRUE(redirected);
    // A thread still spinning would go on using the buffer and the Spinner after both are gone.
    if (!redirected)
        TerminateThread(thread, 0);
    CloseHandle(thread);
}

TEST(Guard, StopRequestLeavesThreadInWindowsCallAlone)
{
    GrowBuffer code(1000, true);
    Spinner s;
    s.code = &code;
    HANDLE thread = CreateThread(nullptr, 0, &SpinInWindows, &s, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    while (!s.entered)
        Sleep(1);
    SuspendThread(thread);
    // The thread is sleeping inside Windows, outside the buffer, so the request is refused and its
    // position stays as it is.
    EXPECT_FALSE(RedirectToStop(thread, code.GetData(), code.GetCapacity()));
    ResumeThread(thread);
    InterlockedExchange(&s.entered, 0);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    // 0 shows that the routine ran to its normal end and was not stopped.
    EXPECT_EQ(0u, s.result);
    CloseHandle(thread);
}

TEST(Guard, FilteredGuardLeavesOtherCodesToTheGuardOutside)
{
    int innerReturned = 0;
    DWORD inner = 0xFFFFFFFF;
    DWORD outer = Guarded([&] {
        // IsSoftwareException accepts the raised code, so it ends here and the outer routine goes
        // on.
        inner = Guarded([] { RaiseException(0x20000002, 0, 0, nullptr); }, &IsSoftwareException);
        ++innerReturned;
        // The filter turns the access violation down, so it passes to the outer guard. The
        // increment below is skipped and the count stays at 1.
        Guarded([] { *g_nullPointer = 7; }, &IsSoftwareException);
        ++innerReturned;
    });
    EXPECT_EQ(0x20000002u, inner);
    EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, outer);
    EXPECT_EQ(1, innerReturned);
    EXPECT_FALSE(IsSoftwareException(0x40010006));
    EXPECT_TRUE(IsSoftwareException(EXCEPTION_STOP_THREAD));
}
