// The stack-depth analysis of compiled code: a linear decode, then the
// depth carried along the fall-through and branch edges from the entry
// until every reachable instruction has one. Anything that could move the
// stack out of the count's sight makes the code "not followed", and the
// callers then leave it exactly as it is.
#include "compiler/StackFlow.h"

#include <algorithm>

namespace {

// Bytes an 80-bit value occupies in its 16-byte slot.
enum { EXTENDED_BYTES = 10 };

}  // namespace

// The slot is written only when the test succeeds. A load with an index register is refused
// because its address is not fixed by the displacement alone.
bool IsExtendedSlotLoad(const DecodedInstruction& d, int* slot)
{
    if (d.x87Kind != X87_LOAD_EXTENDED || !d.memory || d.base != REGISTER_EDI || d.index != REGISTER_NONE)
        return false;
    *slot = d.displacement;
    return true;
}

bool IsExtendedSlotStore(const DecodedInstruction& d, int* slot)
{
    if (d.x87Kind != X87_STORE_EXTENDED || !d.memory || d.base != REGISTER_EDI || d.index != REGISTER_NONE)
        return false;
    *slot = d.displacement;
    return true;
}

// An early return leaves the flags at the stage reached. Code that does not decode stays with
// decoded false, so Writes answers true for any range; code that decodes but cannot be followed
// still has its targets and write ranges filled in.
void StackFlow::Analyse(const uint8_t* code, int size, int entryDepth)
{
    *this = StackFlow();
    length = size;
    for (int at = 0; at < size;) {
        FlowInstruction instruction{at, {}, -1};
        if (!DecodeInstruction(code, size, at, &instruction.decoded))
            return;
        // Instructions are added in ascending offset order, which the binary search in IndexAt
        // depends on.
        instructions.push_back(instruction);
        at += instruction.decoded.length;
    }
    decoded = true;

    bool traceable = true;
    for (const FlowInstruction& i : instructions) {
        const DecodedInstruction& d = i.decoded;
        if (d.flow == FLOW_JUMP || d.flow == FLOW_BRANCH || d.flow == FLOW_CALL) {
            // The end offset itself counts as a target, since TrailingStores must know of a jump
            // that lands behind the last instruction.
            if (d.target >= 0 && d.target <= size)
                targets.push_back(d.target);
        }
        if (d.flow == FLOW_CALL || d.flow == FLOW_RETURN || d.flow == FLOW_INDIRECT || d.x87Kind == X87_OPAQUE)
            traceable = false;
        if (d.flow == FLOW_CALL || d.flow == FLOW_INDIRECT || d.stringMemory)
            unknownWrites = true;
        if (d.memory && d.memoryWrite) {
            // Ranges are half open, and an access size of 0 is taken as 16 bytes: at displacement
            // 32 it covers [32, 48).
            if (d.index == REGISTER_NONE && d.base == REGISTER_EDI)
                writes.emplace_back(d.displacement, d.displacement + (d.accessBytes ? d.accessBytes : 16));
            else if (d.index != REGISTER_NONE || (d.base != REGISTER_EBP && d.base != REGISTER_ESP))
                unknownWrites = true;
        }
    }
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    if (!traceable)
        return;
    // Without this exit the walk below would touch instructions[0] of an empty list.
    if (instructions.empty()) {
        endDepth = peak = entryDepth;
        followed = true;
        return;
    }

    // Depths along the edges; a branch into an instruction, a disagreement
    // where paths meet or a depth outside 0..8 gives up.
    std::vector<int> pending{0};
    instructions[0].depth = entryDepth;
    // Gives a target its depth, or checks it against the depth it already has. An instruction is
    // queued only when its depth leaves -1, so loops in the code cannot keep the walk going.
    auto reach = [&](int target, int depth) -> bool {
        if (target == size) {
            if (endDepth >= 0 && endDepth != depth)
                return false;
            endDepth = depth;
            return true;
        }
        int k = IndexAt(target);
        if (k < 0)
            return false;
        if (instructions[k].depth >= 0)
            return instructions[k].depth == depth;
        instructions[k].depth = depth;
        pending.push_back(k);
        return true;
    };
    while (!pending.empty()) {
        const int k = pending.back();
        pending.pop_back();
        const FlowInstruction& i = instructions[k];
        const DecodedInstruction& d = i.decoded;
        // Stack registers count from 0 at the top: at depth 2, registers 0 and 1 are usable and
        // register 2 gives up.
        if (d.x87Register >= 0 && d.x87Register >= i.depth)
            return;   // reaches below the registers the code put there
        const int after = i.depth + d.x87Delta;
        if (after < 0 || after > 8)
            return;
        peak = std::max(peak, std::max(i.depth, after));
        const bool inside = d.target >= 0 && d.target <= size;
        if (d.flow == FLOW_JUMP || d.flow == FLOW_BRANCH) {
            if (inside) {
                if (!reach(d.target, after))
                    return;
            } else {
                exits.push_back({i.offset, after});
            }
        }
        // A conditional branch also continues behind itself; an unconditional jump does not, so
        // the code after it keeps depth -1 unless another path gets there.
        if (d.flow != FLOW_JUMP && !reach(i.offset + d.length, after))
            return;
    }
    followed = true;
}

bool StackFlow::IsTarget(int offset) const
{
    return std::binary_search(targets.begin(), targets.end(), offset);
}

bool StackFlow::Writes(int from, int to) const
{
    return !decoded || unknownWrites || WritesThroughEdi(from, to);
}

bool StackFlow::WritesThroughEdi(int from, int to) const
{
    for (const auto& w : writes) {
        // Ranges that merely touch do not overlap: a write to [32, 42) leaves [42, 52) alone.
        if (w.first < to && from < w.second)
            return true;
    }
    return false;
}

bool StackFlow::LoadsExtended(int offset) const
{
    int slot;
    for (const FlowInstruction& i : instructions) {
        if (IsExtendedSlotLoad(i.decoded, &slot) && slot == offset)
            return true;
    }
    return false;
}

int StackFlow::LeadingLoads(std::vector<int>* slots) const
{
    slots->clear();
    if (!decoded)
        return 0;
    int slot;
    for (const FlowInstruction& i : instructions) {
        // A loop back to offset 0 makes the first load a target, and the count is then 0.
        if (IsTarget(i.offset) || !IsExtendedSlotLoad(i.decoded, &slot))
            break;
        slots->push_back(slot);
    }
    return (int)slots->size();
}

int StackFlow::TrailingStores(std::vector<int>* slots, int* start) const
{
    slots->clear();
    if (!followed || endDepth != 0 || IsTarget(length))
        return 0;
    // Walks back from the end over the unbroken run of stores.
    int first = (int)instructions.size();
    int slot;
    while (first > 0 && IsExtendedSlotStore(instructions[first - 1].decoded, &slot))
        first--;
    // Only the first of them may be a branch target: a path joining later
    // would arrive without the values the others store.
    for (int k = first + 1; k < (int)instructions.size(); k++) {
        // With stores at indexes 3 to 6 and a target at 5, first ends at 5 and only the last two
        // count.
        if (IsTarget(instructions[k].offset))
            first = k;
    }
    const int count = (int)instructions.size() - first;
    // Three stores need exactly three registers in use before the first. An unreached first store
    // has depth -1 and fails here too.
    if (count == 0 || instructions[first].depth != count)
        return 0;
    for (int k = first; k < (int)instructions.size(); k++) {
        IsExtendedSlotStore(instructions[k].decoded, &slot);
        slots->push_back(slot);
    }
    *start = instructions[first].offset;
    return count;
}

int StackFlow::IndexAt(int offset) const
{
    auto it = std::lower_bound(instructions.begin(), instructions.end(), offset,
                               [](const FlowInstruction& i, int o) { return i.offset < o; });
    // An offset inside an instruction finds the next one instead, whose offset differs, so the
    // answer is -1. Analyse uses this to detect a branch into an instruction.
    if (it == instructions.end() || it->offset != offset)
        return -1;
    return (int)(it - instructions.begin());
}
