// What a piece of compiled code does with the x87 register stack and the
// data block, read from its bytes: the depth of the stack before each
// instruction along every path from the entry, the highest depth, where
// its branches land and leave, which data-block bytes it may write, and the
// 80-bit loads it begins with and the 80-bit stores it ends with. The
// assembly of the per-pixel routine uses it to hand values from one piece
// to the next in registers instead of through memory.
#pragma once

#include <stdint.h>

#include <vector>

#include "compiler/CodeDecoder.h"

struct FlowInstruction {
    int offset;
    DecodedInstruction decoded;
    int depth;   // registers in use before it, counted from the entry's; -1 unreached
};

// A branch that leaves the code (its target lies outside 0..length).
struct FlowExit {
    int at;       // offset of the branch
    int depth;    // registers in use when it is taken
};

class StackFlow {
public:
    // Reads code[0..length), entered with entryDepth registers in use
    // (0 for a piece; the operands for a template).
    void Analyse(const uint8_t* code, int length, int entryDepth = 0);

    // Every byte belongs to an instruction the decoder knows.
    bool decoded = false;
    // Decoded, and the depth is known on every path: no opaque x87
    // instruction, no call, return or indirect transfer, no branch into an
    // instruction, no register operand below the stack in use, paths that
    // meet agree on the depth, and it stays within 0..8.
    bool followed = false;
    int peak = 0;          // the most registers in use at any point (when followed)
    int endDepth = -1;     // where the code runs off its end (or jumps there); -1 never
    int length = 0;
    std::vector<FlowInstruction> instructions;
    std::vector<FlowExit> exits;
    // Writes it cannot place in the data block: through a register other
    // than EDI (EBP and ESP address the frame and the machine stack), with
    // an index, by string instructions, or by whatever it calls.
    bool unknownWrites = false;

    // Whether a branch or call of the code lands on offset (0..length).
    bool IsTarget(int offset) const;
    // Whether it may write any of the data-block bytes [from, to): code
    // not decoded or with unknown writes may write anything.
    bool Writes(int from, int to) const;
    // Whether one of its writes through EDI reaches [from, to).
    bool WritesThroughEdi(int from, int to) const;
    // Whether it loads the 80-bit slot at offset with FLD m80 [EDI+offset].
    bool LoadsExtended(int offset) const;

    // The 80-bit loads FLD m80 [EDI+d] it begins with, in order, that may
    // be left out when their values are already on the stack: none of them
    // is a branch target (the entry itself included). Slots go to slots;
    // the count is returned.
    int LeadingLoads(std::vector<int>* slots) const;
    // The 80-bit stores FSTP m80 [EDI+d] that end it and empty its stack,
    // first executed first, when no branch lands among or after them (only
    // on the first): then their count, their slots and the offset of the
    // first. 0 when it does not end that way (or is not followed).
    int TrailingStores(std::vector<int>* slots, int* start) const;

    // Index of the instruction at offset, -1 when none starts there.
    int IndexAt(int offset) const;

private:
    std::vector<int> targets;                   // sorted offsets within 0..length
    std::vector<std::pair<int, int>> writes;    // data-block byte ranges [from, to)
};

// Whether a decoded instruction is FLD m80 or FSTP m80 of a data-block slot
// (EDI plus a displacement, no index); the slot goes to *slot.
bool IsExtendedSlotLoad(const DecodedInstruction& d, int* slot);
bool IsExtendedSlotStore(const DecodedInstruction& d, int* slot);
