// The byte writer behind the pixel routine and the transformation chain:
// appends code to an executable GrowBuffer by offset (the buffer may move
// while it grows), copies compiled pieces and patches rel32 jumps with all
// 32 bits, so no span between a jump and its target is limited.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "compiler/StackFlow.h"
#include "foundation/Buffers.h"

class FormulaFunction;
class FormulaCompiler;
class FormulaInstance;
class Fractal;
class NodeList;

class CodeWriter {
public:
    explicit CodeWriter(GrowBuffer* target, int start = 0) : buffer(target), position(start) {}

    // Makes room for bytes more at the position; false (and failed set)
    // when the buffer cannot grow.
    bool Room(int bytes);
    void Bytes(const uint8_t* bytes, int count);
    void Byte(uint8_t b) { Bytes(&b, 1); }
    void Dword(int32_t value) { Bytes(reinterpret_cast<const uint8_t*>(&value), 4); }
    // A glue template stored with its terminating byte (AppendCode).
    template <int N>
    void Template(const uint8_t (&code)[N]) { TemplateBytes(code, N); }
    void TemplateBytes(const uint8_t* code, int size);
    // The rel32 whose four bytes start at 'at' lands on target.
    void PatchRel32(int at, int target);
    // Copies a compiled piece here; records the offset as its first or
    // second placement. Returns its length, or -1 for a missing piece
    // (nothing emitted).
    int Piece(FormulaFunction* piece, bool secondCopy);
    // The once guard and the piece: TEST BYTE [EDI+flag],0FFh; JZ past the
    // rest; MOV BYTE [EDI+flag],0; piece. Nothing for a missing piece.
    void OnceGuardedPiece(FormulaFunction* piece, int flagOffset);
    // Appends the user functions a piece calls (each once) and patches the
    // calls at each of the piece's placements.
    void LinkCalls(FormulaFunction* piece);

    uint8_t* Data() const { return static_cast<uint8_t*>(buffer->GetData()); }

    GrowBuffer* buffer;
    int position;
    bool failed = false;
};

// Whether a piece exists and has code.
bool PieceHasCode(const FormulaFunction* piece);

// The code of one compiled transformation (the compiler's functions): a
// CALL in calls to a body in body that runs the once part under guard
// *onceFlag (then counted up) and the transform, and returns. Nothing is
// written when the formula has no transform.
void EmitTransformationCall(CodeWriter& calls, CodeWriter& body, NodeList* functions, int* onceFlag);

// Frees the compiler's results and stores the values of the compiled
// transformation's symbols and of its parameters into the data block at
// base, image parameters filled from their textures with texture slot 0
// under the transformation's holder (released with the chain). Arrays are
// recorded in arrayTable as kind 1 (the transformation block), so that the
// calculation's end frees them; *pairCount counts the table's pairs. 0
// done, 1 an array could not be had.
int StoreTransformationValues(FormulaCompiler* compiler, uint8_t* base, FormulaInstance* transformation,
                              Fractal* fractal, GrowBuffer* arrayTable, int* pairCount);

// ---------------------------------------------------------------------------
// Values that stay on the x87 stack from one part of a loop to the next,
// and the stores into the data block that wait until something reads them
// (PixelRoutineHandOver.cpp).

// 80-bit data-block slots whose values lie on the x87 stack, top first.
typedef std::vector<int> HeldSlots;

// What is held at one point of a loop, and which of it the data block does
// not hold yet: bit t of stale set when the value of held[t] was computed
// but its store left out, so its slot in memory is older.
struct HeldState {
    HeldSlots held;
    unsigned stale = 0;
    bool operator==(const HeldState& o) const { return held == o.held && stale == o.stale; }
    bool operator!=(const HeldState& o) const { return !(*this == o); }
};

// One part of a loop of the per-pixel routine: a compiled piece (first or
// second copy) or glue bytes, what its code does (flow) and how it is
// emitted (the plan).
struct LoopPart {
    FormulaFunction* piece = nullptr;
    bool secondCopy = false;
    const uint8_t* glue = nullptr;   // glue bytes when there is no piece
    int glueLength = 0;
    bool writesOnlyOutside = false;  // glue whose writes not through EDI miss the data block (the orbit)
    bool mayLeave = false;           // its branches out of it leave the loop (bailout, tail)
    bool fixedLayout = false;        // keeps every offset (the loop tail, whose jumps are patched by offset)
    StackFlow flow;
    // The plan: what reaches it (entry); write the stale values of the
    // entry's registers in flush (bit t: entry.held[t]) to memory first,
    // keeping them; then release all the entry holds when drop is set;
    // leave out its first consumed loads (their values are on the stack
    // already); keep below under its own registers (its loads of them
    // become register copies; its exits leave with below); keep its
    // trailing stores' values on the stack after it, and with elide leave
    // the stores themselves out.
    HeldState entry;
    unsigned flush = 0;
    bool drop = false;
    int consumed = 0;
    HeldState below;
    bool keep = false;
    bool elide = false;
};

LoopPart PiecePart(FormulaFunction* piece, bool secondCopy, bool mayLeave);
LoopPart GluePart(const uint8_t* bytes, int length, bool writesOnlyOutside = false);

// Plans the parts of one loop (the last part's end joins the first part's
// start) and returns what is held where the loop starts, which is also what
// its end hands back. With enabled false nothing is held; with storeEachStep
// every store the pieces make is kept, so the data block is up to date
// after every part.
HeldState PlanLoop(std::vector<LoopPart>& parts, bool enabled, bool storeEachStep);

// Emits a part as planned; returns the offset its first byte would have
// (where the placement of a piece goes), or -1 for a part without code.
int EmitPart(CodeWriter& w, LoopPart& part);
// Empties the stack of what is held: a stale value is stored to its slot
// (FSTP m80), any other dropped (FSTP ST(0)).
void EmitRelease(CodeWriter& w, const HeldState& state);
// Stores the values of flush (bit t: held[t]) and keeps them on the stack.
void EmitFlush(CodeWriter& w, const HeldSlots& held, unsigned flush);
// FLD m80 of each slot, the bottom one first.
void EmitLoads(CodeWriter& w, const HeldSlots& held);
