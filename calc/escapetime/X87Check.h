// The check after every pixel that compiled code left the x87 unit in the
// state the next pixel's routine expects. It runs once per pixel, so its
// cost counts: tools/x87loop times it on the processor itself. Kept free of
// the program's headers for that tool, which builds it as 64-bit code (the
// x87 behaves the same there).
#pragma once

#include <stdint.h>

// Whether the x87 unit is still in its initial state: control word 037Fh,
// stack top 0 and the register below the top empty, as compiled code, whose
// pushes and pops balance, always leaves it. The register below is asked
// by pushing onto it: a full one raises a stack fault, whose flag stays set
// like a fault of the routine itself, and eight values left behind (the
// top back at 0) fill it. Reading the tag word (FNSTENV) costs about a
// hundred cycles on AMD processors and FXAM of an empty register hundreds
// on Intel ones; the control and status words cost a few on both. The push
// comes only under the initial control word, where every exception is
// masked: under another a stack fault would be raised as an exception.
inline bool X87Initial()
{
    uint16_t control, status;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    if (control != 0x037F)
        return false;
    __asm__ __volatile__("fldz\n\tfstp %%st(0)\n\tfnstsw %%ax"
                         : "=a"(status)
                         :
                         : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    const uint16_t top = 0x3800, stackFault = 0x0040;
    return (status & (top | stackFault)) == 0;
}
