// Handing values from one part of a loop to the next on the x87 stack. The
// pieces are compiled apart, so a piece that ends by storing z is followed
// by one that begins by loading it again, and an 80-bit load straight after
// the store of the same bytes costs more than the arithmetic around it.
// The value stays on the stack instead: a piece whose leading loads would
// rebuild exactly what is held leaves them out, a piece that does not write
// what is held keeps it below its own registers and copies it with
// FLD ST(i) instead of loading it. Whatever might not survive (a piece the
// stack analysis cannot follow, one that writes the slot, one that needs
// the registers) gets the values released first and loads from memory as
// compiled. Only 80-bit slots stored with FSTP m80 are held, so every value
// is bit for bit the one memory would hold.
// The store itself waits as well (an FSTP m80 costs a third of a small
// loop, and nothing in the loop may read the slot): the value is written
// where memory is read again, before a part that reads the slot other than
// by the loads that become copies, when it is released, and on every way
// out of the loop, so that the colourings, the finals and the caller find
// the bytes the store would have left.
#include "calc/escapetime/PixelRoutineCode.h"

#include <string.h>

#include <algorithm>

#include "compiler/FormulaSymbol.h"

namespace {

enum { X87_REGISTERS = 8, EXTENDED_BYTES = 10, PLANNING_ROUNDS = 4 };

bool PartWrites(const LoopPart& p, int slot)
{
    if (p.writesOnlyOutside && p.flow.decoded)
        return p.flow.WritesThroughEdi(slot, slot + EXTENDED_BYTES);
    return p.flow.Writes(slot, slot + EXTENDED_BYTES);
}

// Whether the part can run with these values held below its own registers
// and leave them where they were.
bool Holdable(const LoopPart& p, const HeldSlots& held)
{
    if (held.empty())
        return true;
    const StackFlow& f = p.flow;
    if (!f.followed || f.endDepth != 0 || f.peak + (int)held.size() > X87_REGISTERS)
        return false;
    for (const FlowExit& e : f.exits) {
        if (!p.mayLeave || e.depth != 0)
            return false;
    }
    for (int slot : held) {
        if (PartWrites(p, slot))
            return false;
    }
    return true;
}

// Whether a later part of the loop (going round to the part itself) loads
// the slot before anything writes it.
bool LoadedLater(const std::vector<LoopPart>& parts, size_t index, int slot)
{
    const size_t n = parts.size();
    for (size_t step = 1; step <= n; step++) {
        const LoopPart& p = parts[(index + step) % n];
        if (p.flow.LoadsExtended(slot))
            return true;
        if (PartWrites(p, slot))
            return false;
    }
    return false;
}

bool Overlap(int a, int b)
{
    return a < b + EXTENDED_BYTES && b < a + EXTENDED_BYTES;
}

unsigned LowBits(int count)
{
    return count >= 32 ? ~0u : (1u << count) - 1;
}

// Whether the part, from offset skip on, may read bytes of the slot from
// memory: anything but an x87 store that touches them, an access it cannot
// place, a call. With copied set its FLD m80 loads of the slot itself do
// not count: they become register copies.
bool ReadsMemory(const LoopPart& p, int slot, int skip, bool copied)
{
    if (!p.flow.decoded)
        return true;
    for (const FlowInstruction& i : p.flow.instructions) {
        const DecodedInstruction& d = i.decoded;
        if (i.offset < skip)
            continue;
        if (d.flow == FLOW_CALL || d.flow == FLOW_INDIRECT || d.stringMemory)
            return true;
        if (!d.memory || d.accessBytes == 0 || (d.x87 && d.memoryWrite))
            continue;
        int loaded;
        if (copied && i.depth >= 0 && IsExtendedSlotLoad(d, &loaded) && loaded == slot)
            continue;
        if (d.index != REGISTER_NONE)
            return true;
        // The frame, the machine stack and the constants the code addresses
        // absolutely lie outside the data block.
        if (d.base == REGISTER_EBP || d.base == REGISTER_ESP || d.base == REGISTER_NONE)
            continue;
        if (d.base != REGISTER_EDI || (d.displacement < slot + EXTENDED_BYTES && slot < d.displacement + d.accessBytes))
            return true;
    }
    return false;
}

// The plan of one part given what reaches it; state becomes what leaves it.
void PlanPart(std::vector<LoopPart>& parts, size_t index, HeldState* state, bool dropAll, bool storeEachStep)
{
    LoopPart& p = parts[index];
    p.entry = *state;
    p.flush = 0;
    p.drop = false;
    p.consumed = 0;
    p.below = HeldState();
    p.keep = false;
    p.elide = false;
    const HeldSlots& h = state->held;

    bool useful = false;
    for (int slot : h)
        useful = useful || p.flow.LoadsExtended(slot) || LoadedLater(parts, index, slot);
    bool hold = false;
    if (dropAll) {
        p.drop = !h.empty();
    } else if (!h.empty() && useful && Holdable(p, h)) {
        hold = true;
    } else if (!h.empty()) {
        // The leading loads that rebuild the top of what is held.
        std::vector<int> loads;
        const int n = p.flow.LeadingLoads(&loads);
        int k = std::min(n, (int)h.size());
        for (; k > 0; k--) {
            bool same = true;
            for (int t = 0; t < k && same; t++)
                same = h[t] == loads[k - 1 - t];
            if (same)
                break;
        }
        HeldSlots rest(h.begin() + k, h.end());
        if (k > 0 && Holdable(p, rest)) {
            p.consumed = k;
            hold = true;
        } else {
            p.drop = true;
        }
    }
    if (hold) {
        p.below.held.assign(h.begin() + p.consumed, h.end());
        p.below.stale = state->stale >> p.consumed;
    }

    std::vector<int> trail;
    int start = 0;
    const int m = dropAll ? 0 : p.flow.TrailingStores(&trail, &start);
    bool keep = m > 0 && m + 1 + (int)p.below.held.size() <= X87_REGISTERS;
    bool wanted = false;
    for (int i = 0; keep && i < m; i++) {
        for (int j = 0; j < i; j++)
            keep = keep && !Overlap(trail[i], trail[j]);
        for (int slot : p.below.held)
            keep = keep && !Overlap(trail[i], slot);
        wanted = wanted || LoadedLater(parts, index, trail[i]);
    }
    if (keep && wanted) {
        p.keep = true;
        p.elide = !storeEachStep;
    }

    // What memory must hold before the part runs. A held value the part
    // reads from memory is written first. So is one it takes as its
    // operand, unless it stores that slot again at its end with the store
    // left out, reads nothing of it from memory meanwhile and cannot leave
    // the loop before: then nobody reads the slot in between.
    if (hold) {
        const std::vector<FlowInstruction>& code = p.flow.instructions;
        const int skip = p.consumed == 0 ? 0 : p.consumed < (int)code.size() ? code[p.consumed].offset : p.flow.length;
        for (int t = 0; t < (int)h.size(); t++) {
            if (!(state->stale >> t & 1u))
                continue;
            bool write;
            if (t >= p.consumed) {
                write = ReadsMemory(p, h[t], skip, true);
            } else {
                const bool restored = p.elide && std::find(trail.begin(), trail.end(), h[t]) != trail.end();
                write = !restored || !p.flow.exits.empty() || ReadsMemory(p, h[t], skip, false);
            }
            if (write)
                p.flush |= 1u << t;
        }
        p.below.stale &= ~(p.flush >> p.consumed);
    }

    HeldState after = p.below;
    if (p.keep) {
        after.held.insert(after.held.begin(), trail.begin(), trail.end());
        after.stale = after.stale << m | (p.elide ? LowBits(m) : 0u);
    }
    *state = after;
}

void Nops(uint8_t* at, int count)
{
    // One instruction where it fits (NOP dword [eax+0]), else single NOPs.
    if (count == 4) {
        const uint8_t nop4[4] = {0x0F, 0x1F, 0x40, 0x00};
        memcpy(at, nop4, 4);
        return;
    }
    memset(at, 0x90, (size_t)count);
}

// The register that holds a held value for a load at this instruction, or
// -1 when the instruction is no load of one.
int HeldRegister(const LoopPart& p, const FlowInstruction& i)
{
    int slot;
    if (i.depth < 0 || !IsExtendedSlotLoad(i.decoded, &slot))
        return -1;
    const HeldSlots& below = p.below.held;
    auto found = std::find(below.begin(), below.end(), slot);
    if (found == below.end())
        return -1;
    return i.depth + (int)(found - below.begin());
}

// The part's code from skip to end with every load of a held value turned
// into FLD ST(i) (two bytes) and the branches inside it moved along.
void EmitCopying(CodeWriter& w, const LoopPart& p, const uint8_t* bytes, int skip, int end)
{
    const std::vector<FlowInstruction>& code = p.flow.instructions;
    std::vector<int> moved(code.size() + 1, 0);
    int at = w.position;
    size_t first = code.size(), last = code.size();
    for (size_t k = 0; k < code.size(); k++) {
        if (code[k].offset < skip || code[k].offset >= end)
            continue;
        if (first == code.size())
            first = k;
        last = k + 1;
        moved[k] = at;
        at += HeldRegister(p, code[k]) >= 0 ? 2 : code[k].decoded.length;
    }
    auto place = [&](int offset) {
        if (offset >= end)
            return at;
        int k = p.flow.IndexAt(offset);
        return k >= 0 ? moved[k] : -1;
    };
    for (size_t k = first; k < last; k++) {
        const FlowInstruction& i = code[k];
        const int reg = HeldRegister(p, i);
        if (reg >= 0) {
            const uint8_t copy[2] = {0xD9, (uint8_t)(0xC0 + reg)};   // FLD ST(i)
            w.Bytes(copy, 2);
            continue;
        }
        const int here = w.position;
        w.Bytes(bytes + i.offset, i.decoded.length);
        const DecodedInstruction& d = i.decoded;
        const bool inside = d.target >= skip && d.target <= end;
        if ((d.flow == FLOW_JUMP || d.flow == FLOW_BRANCH) && inside && !w.failed) {
            // Only shorter now, so a short branch still reaches.
            int32_t displacement = place(d.target) - (here + d.length);
            uint8_t* rel = w.Data() + here + d.relOffset;
            if (d.relSize == 1)
                rel[0] = (uint8_t)(int8_t)displacement;
            else
                memcpy(rel, &displacement, 4);
        }
    }
}

// Glue whose offsets are fixed (the loop tail): loads of held values become
// FLD ST(i) padded with NOPs to their old length.
void CopyInPlace(CodeWriter& w, const LoopPart& p, int start, int skip, int end)
{
    for (const FlowInstruction& i : p.flow.instructions) {
        if (i.offset < skip || i.offset >= end)
            continue;
        const int reg = HeldRegister(p, i);
        if (reg < 0)
            continue;
        uint8_t* at = w.Data() + start + i.offset;
        at[0] = 0xD9;
        at[1] = (uint8_t)(0xC0 + reg);
        Nops(at + 2, i.decoded.length - 2);
    }
}

}  // namespace

LoopPart PiecePart(FormulaFunction* piece, bool secondCopy, bool mayLeave)
{
    LoopPart p;
    p.piece = piece;
    p.secondCopy = secondCopy;
    p.mayLeave = mayLeave;
    if (PieceHasCode(piece))
        p.flow.Analyse(static_cast<const uint8_t*>(piece->code->GetData()), (int)piece->codeLength);
    return p;
}

LoopPart GluePart(const uint8_t* bytes, int length, bool writesOnlyOutside)
{
    LoopPart p;
    p.glue = bytes;
    p.glueLength = length;
    p.writesOnlyOutside = writesOnlyOutside;
    p.flow.Analyse(bytes, length);
    return p;
}

HeldState PlanLoop(std::vector<LoopPart>& parts, bool enabled, bool storeEachStep)
{
    HeldState start;
    if (parts.empty())
        return start;
    if (!enabled) {
        for (size_t i = 0; i < parts.size(); i++)
            PlanPart(parts, i, &start, true, storeEachStep);
        return start;
    }
    // What the loop's end hands back must be what its start expects: plan
    // from the end's state until the two agree.
    for (int round = 0; round < PLANNING_ROUNDS; round++) {
        HeldState held = start;
        for (size_t i = 0; i < parts.size(); i++)
            PlanPart(parts, i, &held, false, storeEachStep);
        if (held == start)
            return start;
        start = held;
    }
    // No agreement: start with nothing and let the last part release all.
    start = HeldState();
    HeldState held;
    for (size_t i = 0; i < parts.size(); i++)
        PlanPart(parts, i, &held, i + 1 == parts.size(), storeEachStep);
    return start;
}

void EmitRelease(CodeWriter& w, const HeldState& state)
{
    for (size_t t = 0; t < state.held.size(); t++) {
        if (state.stale >> t & 1u) {
            const uint8_t store[2] = {0xDB, 0xBF};   // FSTP TBYTE [EDI+disp32]
            w.Bytes(store, 2);
            w.Dword(state.held[t]);
        } else {
            const uint8_t drop[2] = {0xDD, 0xD8};    // FSTP ST(0)
            w.Bytes(drop, 2);
        }
    }
}

void EmitFlush(CodeWriter& w, const HeldSlots& held, unsigned flush)
{
    for (size_t t = 0; t < held.size(); t++) {
        if (!(flush >> t & 1u))
            continue;
        const uint8_t copy[4] = {0xD9, (uint8_t)(0xC0 + t), 0xDB, 0xBF};   // FLD ST(t); FSTP TBYTE [EDI+disp32]
        w.Bytes(copy, 4);
        w.Dword(held[t]);
    }
}

void EmitLoads(CodeWriter& w, const HeldSlots& held)
{
    for (size_t i = held.size(); i-- > 0;) {
        const uint8_t load[2] = {0xDB, 0xAF};   // FLD TBYTE [EDI+disp32]
        w.Bytes(load, 2);
        w.Dword(held[i]);
    }
}

int EmitPart(CodeWriter& w, LoopPart& p)
{
    const uint8_t* bytes = p.glue;
    int length = p.glueLength;
    if (p.piece) {
        if (!PieceHasCode(p.piece))
            return -1;
        bytes = static_cast<const uint8_t*>(p.piece->code->GetData());
        length = (int)p.piece->codeLength;
    }
    if (!bytes || length <= 0)
        return -1;
    EmitFlush(w, p.entry.held, p.flush);
    if (p.drop)
        EmitRelease(w, p.entry);
    const std::vector<FlowInstruction>& code = p.flow.instructions;
    const int skip = p.consumed == 0 ? 0 : p.consumed < (int)code.size() ? code[p.consumed].offset : length;
    std::vector<int> trail;
    int end = length;
    if (p.keep)
        p.flow.TrailingStores(&trail, &end);
    const int start = w.position - skip;
    if (p.piece) {
        if (p.secondCopy)
            p.piece->placement2 = start;
        else
            p.piece->placement = start;
    }
    if (p.below.held.empty() || p.fixedLayout)
        w.Bytes(bytes + skip, end - skip);
    else
        EmitCopying(w, p, bytes, skip, end);
    if (w.failed)
        return -1;
    if (!p.below.held.empty() && p.fixedLayout)
        CopyInPlace(w, p, start, skip, end);

    // Stores that keep their values: FLD ST(j) then the store itself; none
    // when the stores wait until something reads the slots.
    if (p.keep && !p.elide) {
        for (size_t j = 0; j < trail.size(); j++) {
            const FlowInstruction& store = code[p.flow.IndexAt(end) + j];
            const uint8_t copy[2] = {0xD9, (uint8_t)(0xC0 + j)};
            w.Bytes(copy, 2);
            w.Bytes(bytes + store.offset, store.decoded.length);
        }
    }
    return start;
}

int CountDataBlockReads(const uint8_t* code, int from, int to, std::vector<int>* slots)
{
    if (slots)
        slots->clear();
    int reads = 0;
    for (int at = from; at < to;) {
        DecodedInstruction d;
        if (!DecodeInstruction(code, to, at, &d))
            return -1;
        if (d.x87 && d.memory && !d.memoryWrite && d.x87Kind != X87_OPAQUE && d.base == REGISTER_EDI &&
            d.index == REGISTER_NONE && d.displacement >= 0) {
            reads++;
            if (slots)
                slots->push_back(d.displacement);
        }
        at += d.length;
    }
    return reads;
}
