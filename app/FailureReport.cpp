/*
 * Turns an exception code and the name of the guarded routine into a report for the user and a
 * one-line record of the fault's place. ShowFailureReport drives it: it takes the wording for the
 * code from a table, fills the box text, and has DescribeFaultPlace build the line for the log and
 * standard error. That line relies on the last fault a guard recorded, which counts only when its
 * code matches the one reported. The record is written before any box opens, so it exists while
 * the box still waits for an answer.
 */
#include "app/FailureReport.h"
#include "app/Application.h"
#include "foundation/Guard.h"
#include "foundation/LogFile.h"
#include "foundation/MessageBox.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct ExceptionText {
    DWORD code;
    const char* text;
};

// Searched from the top by exact code. The 0x2000000x entries have bit 29 set, which Windows
// leaves to applications, so they cannot collide with system codes such as 0xC0000005.
const ExceptionText kExceptionTexts[] = {
    {0x00001000, "Exception in order to stop the thread"},
    {0x20000001, "Not enough memory - The routine needed more memory than the program could get."},
    {0x20000002, "Program failure - The routine ended with an error of the program's own."},
    {0x80000002, "Datatype Misalignment - The thread attempted to read or write data that is misaligned on hardware that does not provide alignment. For example, 16-bit values must be aligned on 2-byte boundaries, 32-bit values on 4-byte boundaries, and so on."},
    {0xC0000005, "Access Violation - The thread attempted to read from or write to a virtual address for which it does not have the appropriate access."},
    {0xC0000008, "Invalid Handle - The handle provided is not valid."},
    {0xC000001D, "Illegal Instruction  - The thread attempted to execute an instruction which is unknown."},
    {0xC000008D, "Denormal FPU Exception - One of the operands in a floating-point operation is denormal. A denormal value is one that is too small to represent as a standard floating-point value."},
    {0xC000008E, "FPU Division By Zero - The thread attempted to divide a floating-point value by a floating-point divisor of zero."},
    {0xC0000090, "FPU Invalid Operation - The operation is not supported by this Floating Point Processor."},
    {0xC0000091, "FPU Overflow - The exponent of a floating-point operation is greater than the magnitude allowed by the corresponding type."},
    {0xC0000092, "FPU Stack Check - The stack overflowed or underflowed as the result of a floating-point operation."},
    {0xC0000094, "Processor Division By Zero - The thread attempted to divide an integer value by an integer divisor of zero."},
    {0xC0000095, "Processor Int Overflow - The result of an integer operation caused a carry out of the most significant bit of the result."},
    {0xC0000096, "Privileged Instruction - The thread attempted to execute an instruction whose operation is not allowed in the current machine mode."},
};

// The two %s take the description first and the location second; ShowFailureReport passes them in
// that order.
const char kFailureFormat[] =
    "Serious software failure\n\nThe routine being executed threw an exception. Please report this bug to the "
    "author (by EMail) and anything you might have done which caused this exception. You can try to continue "
    "working with Spiralix, but I would strongly recommend to save your work and restart Spiralix.\n\n"
    "Description:\n%s\nLocation:%s\n\n";

} // namespace

// The caller's buffer must hold EXCEPTION_TEXT_SIZE bytes; longer texts are cut to fit. A code
// missing from the table gets a general sentence instead, so 0xC00000FD gives "Exception code
// c00000fd - ...". The buffer itself is returned.
char* PApplication::GetExceptionText(char* out, DWORD code)
{
    for (const ExceptionText& entry : kExceptionTexts) {
        if (entry.code == code) {
            snprintf(out, EXCEPTION_TEXT_SIZE, "%s", entry.text);
            return out;
        }
    }
    snprintf(out, EXCEPTION_TEXT_SIZE,
             "Exception code %lx - For more information see Win32 include file winbase.h", (unsigned long)code);
    return out;
}

// "Exception c0000005 at 0x0041a2b3 (Spiralix.exe+0x1a2b3), writing
// 0x00000010, in CalculateAttractor": the place of the fault the box
// reports, for the log and for standard error (which a program started
// from a console, or under Wine, shows).
std::string DescribeFaultPlace(DWORD code, const char* location)
{
    const GuardedFault& fault = LastGuardedFault();
    char text[MAX_PATH + 160];
    // A recorded fault with another code belongs to a different exception, so its address would
    // mislead; only the code and the location are given then.
    if (fault.code != code) {
        snprintf(text, sizeof text, "Exception %08lx in %.100s", (unsigned long)code, location);
        return text;
    }
    char module[MAX_PATH] = "?";
    HMODULE handle = NULL;
    // FROM_ADDRESS makes the call look up the module that contains the fault address instead of
    // reading it as a name. UNCHANGED_REFCOUNT means no FreeLibrary is owed for the handle.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(fault.address), &handle) &&
        GetModuleFileNameA(handle, module, sizeof module) > 0) {
        // Only the file name is kept. The length of the text from the backslash on equals the name
        // plus its terminating zero, so the move carries the terminator along.
        const char* slash = strrchr(module, '\\');
        if (slash != NULL)
            memmove(module, slash + 1, strlen(slash));
    } else {
        snprintf(module, sizeof module, "no module");
    }
    // A module handle is its load address, so the difference is the offset in the image and stays
    // comparable between runs that load it elsewhere: 0x0041a2b3 in a module at 0x00400000 gives
    // 0x1a2b3.
    const unsigned long offset = (unsigned long)((const char*)fault.address - (const char*)handle);
    int n = snprintf(text, sizeof text, "Exception %08lx at 0x%08lx (%s+0x%lx)", (unsigned long)code,
                     (unsigned long)(ULONG_PTR)fault.address, module, handle != NULL ? offset : 0ul);
    // snprintf returns the length the full text would have had, so n can exceed the buffer. Each
    // further part is added only while n lies inside it.
    if (fault.accessKnown && n > 0 && n < (int)sizeof text)
        n += snprintf(text + n, sizeof text - n, ", %s 0x%08lx",
                      fault.access == 1 ? "writing" : fault.access == 8 ? "executing" : "reading",
                      (unsigned long)fault.target);
    if (n > 0 && n < (int)sizeof text)
        snprintf(text + n, sizeof text - n, ", in %.100s", location);
    return text;
}

// A null location is reported as an empty one.
int ShowFailureReport(DWORD code, const char* location)
{
    char description[EXCEPTION_TEXT_SIZE];
    PApplication::GetExceptionText(description, code);
    if (!location)
        location = "";
    // The location may carry a formula or fractal name of any length.
    std::string text(sizeof kFailureFormat + strlen(description) + strlen(location), '\0');
    // The buffer is large enough for the whole text, since the format's size already counts its
    // terminator and the two %s that get replaced. The resize then drops the unused zeros at the
    // end.
    int n = snprintf(&text[0], text.size(), kFailureFormat, description, location);
    text.resize(n > 0 ? n : 0);
    const std::string place = DescribeFaultPlace(code, location);
    // A failure can come before the application object or its log exists; standard error still
    // gets the line.
    if (g_App != NULL && g_App->log != NULL)
        g_App->log->Write(place.c_str());
    fprintf(stderr, "Spiralix: %s\n", place.c_str());
    fflush(stderr);
    if (PostFailureBox(text.c_str()))
        return IDOK;
    return g_ErrorBox.Show("Exception", text.c_str());
}
