// Reading back the machine code the compiler and the calculation put
// together: the length of each x86-32 instruction, where its branches go,
// which memory it touches and how it moves the x87 register stack, and an
// Intel-syntax text of it for listings. Only the forms 32-bit compiled code
// uses need names; every instruction is measured or refused, never guessed.
#pragma once

#include <stdint.h>

enum DecodedFlow {
    FLOW_NEXT = 0,        // goes on with the next instruction
    FLOW_JUMP,            // relative jump, always taken
    FLOW_BRANCH,          // relative jump taken on a condition (Jcc, LOOP, JECXZ)
    FLOW_CALL,            // relative call
    FLOW_RETURN,          // RET
    FLOW_INDIRECT,        // jump or call through a register or memory, far transfers, INT
};

// How an instruction treats the x87 register stack beyond pushes and pops.
enum DecodedX87 {
    X87_NONE = 0,         // not an x87 instruction, or one that only pushes, pops or computes
    X87_LOAD_EXTENDED,    // FLD m80
    X87_STORE_EXTENDED,   // FSTP m80
    X87_LOAD_REGISTER,    // FLD ST(i)
    X87_OPAQUE,           // changes the stack in ways a depth count cannot follow (FFREE,
                          // FINCSTP, FNINIT, FNSAVE, FRSTOR, FLDENV, FNSTENV, MMX, FXRSTOR)
};

enum { REGISTER_NONE = -1, REGISTER_EAX = 0, REGISTER_ECX, REGISTER_EDX, REGISTER_EBX, REGISTER_ESP,
       REGISTER_EBP, REGISTER_ESI, REGISTER_EDI };

struct DecodedInstruction {
    int length;              // bytes; 0 when the bytes are no instruction the decoder knows
    int flow;                // DecodedFlow
    int32_t target;          // relative branches and calls: target offset within the code decoded
    int relOffset;           // offset of the displacement within the instruction (rel8 or rel32), 0 none
    int relSize;             // 1 or 4
    // The memory operand, when there is one (string instructions have none
    // here but set stringMemory).
    bool memory;
    int base, index;         // REGISTER_*; REGISTER_NONE for none
    int32_t displacement;
    int accessBytes;         // bytes read or written at the operand (0 for LEA)
    bool memoryWrite;        // may write the operand
    bool stringMemory;       // MOVS, STOS, CMPS, SCAS, LODS: memory through ESI/EDI
    // The x87 register stack.
    bool x87;                // an x87 instruction (escape D8..DF)
    int x87Delta;            // registers pushed minus popped
    int x87Kind;             // DecodedX87
    int x87Register;         // i of the ST(i) operand of a register form; -1 none
};

// Decodes the instruction at code[at] of a buffer of length bytes (offsets
// of targets are relative to code). False (and length 0) when the bytes
// run past the end or form no instruction the decoder knows.
bool DecodeInstruction(const uint8_t* code, int length, int at, DecodedInstruction* out);

// The instruction as text, for listings: "fld tbyte [edi+10h]",
// "fmul st,st(2)", "jbe 1A3h" (absolute target offsets), "dec ecx"; bytes
// without a name here print as "db 0Fh,0A2h". Writes at most size bytes.
void FormatInstruction(const uint8_t* code, int at, const DecodedInstruction& instruction, char* out, int size);
