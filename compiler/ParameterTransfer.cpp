// Parameter values between symbol lists and data blocks (see
// ParameterTransfer.h).
#include "compiler/ParameterTransfer.h"

#include <math.h>
#include <string.h>

#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "compiler/CodeEmit.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "foundation/Buffers.h"
#include "foundation/List.h"

// Moves formula parameter values between symbol lists, where a value is up to four doubles, and
// raw data blocks, where it lies at the symbol's dataOffset in the type and precision of its slot.
// Storing converts through WriteSymbolSlot and reading back through ReadSymbolComponent, so the
// two must agree on the layout. storeParameterValues matches parameters to compiled symbols by
// name and can leave offsets and writeBack flags in the parameters; storeParameterValuesDirect and
// the readers rely on those. The write-back entry points fetch the lists of a fractal or
// attractor, pull changed components into the symbols and post one message if anything changed.
SEAM_SLOT(g_FillImageParameter);
SEAM_SLOT(g_FormulaParameterLists);

namespace {

// Whether a slot of this type and precision holds a value a writer can
// convert into.
bool HoldsValue(int dataType, int precision)
{
    // Float types need a precision with a known size. Integer, boolean and colour slots have a
    // fixed layout, so their precision is not looked at.
    if (FloatComponents(dataType))
        return PrecisionBytes(precision) != 0;
    return dataType == DT_INT || dataType == DT_BOOL || dataType == DT_COLOR;
}

// Place of component k inside the slot, and its size in bytes (16 for an
// extended component, whose 10 bytes of value lead its 16).
int ComponentPlace(const FormulaSymbol* s, int k, int* size)
{
    // These types use 4-byte components whatever the precision says. For the others the precision
    // sets the stride: component 2 of an extended quaternion at offset 100 lies at 100 + 2 * 16 =
    // 132.
    if (s->dataType == DT_COLOR || s->dataType == DT_INT || s->dataType == DT_BOOL) {
        *size = 4;
        return s->dataOffset + 4 * k;
    }
    int c = PrecisionBytes(s->precision);
    *size = c;
    return s->dataOffset + k * c;
}

// Filters what the readers may touch. The writeBack flag comes from storeParameterValues, and the
// HoldsValue test keeps ReadSymbolComponent from being called with a precision that has no size.
bool ParameterToRead(const FormulaSymbol* s)
{
    return s->symbolClass == SYM_PARAMETER && s->writeBack && s->dataType != DT_SEPARATOR &&
           SymbolComponentCount(s->dataType) > 0 && HoldsValue(s->dataType, s->precision);
}

}  // namespace

// ---------------------------------------------------------------------------
// Slots

void DoubleToExtended(void* address)
{
    // Room for the x87 state image that fnsave writes in 32-bit protected mode. fnsave also resets
    // the FPU, so the conversion runs with an empty register stack and default control word, and
    // frstor then gives the caller's state back.
    uint8_t state[108];
    // The 8-byte double is loaded before the 10-byte result is stored, which is why source and
    // destination can be the same address. Bytes 10 to 15 of a 16-byte slot are left as they were.
    __asm__ volatile(
        "fnsave (%1)\n\t"
        "fldl (%0)\n\t"
        "fstpt (%0)\n\t"
        "frstor (%1)"
        :
        : "r"(address), "r"(state)
        : "memory");
}

double ExtendedToDouble(const void* address)
{
    uint8_t state[108];
    double value;
    // The result is stored through a pointer that is only an input operand, so the memory clobber
    // is what tells the compiler that value and state have changed. The store rounds the extended
    // number to double.
    __asm__ volatile(
        "fnsave (%1)\n\t"
        "fldt (%0)\n\t"
        "fstpl (%2)\n\t"
        "frstor (%1)"
        :
        : "r"(address), "r"(state), "r"(&value)
        : "memory");
    return value;
}

// Converts the doubles of a symbol into the slot's own format. The caller passes the final
// address, with dataOffset already added. An unknown type or precision writes nothing.
void WriteSymbolSlot(uint8_t* slot, int dataType, int precision, const double value[4])
{
    int components = FloatComponents(dataType);
    if (components) {
        int csize = PrecisionBytes(precision);
        // Extended components last first: each is written as a double and
        // widened in place, which overwrites the first bytes of the next.
        for (int k = components - 1; k >= 0; k--) {
            uint8_t* place = slot + k * csize;
            switch (precision) {
            case PREC_EXTENDED:
                memcpy(place, &value[k], 8);
                DoubleToExtended(place);
                break;
            case PREC_DOUBLE:
                memcpy(place, &value[k], 8);
                break;
            case PREC_FLOAT: {
                float f = (float)value[k];
                memcpy(place, &f, 4);
                break;
            }
            default:
                break;
            }
        }
        return;
    }
    switch (dataType) {
    case DT_COLOR:
        // Colour components are stored as floats regardless of the precision argument, matching
        // the colour case in ReadSymbolComponent.
        for (int k = 0; k < 4; k++) {
            float f = (float)value[k];
            memcpy(slot + 4 * k, &f, 4);
        }
        break;
    case DT_INT: {
        // The cast truncates toward zero, so half is added away from zero first: 2.5 becomes 3 and
        // -2.5 becomes -3.
        int32_t i = value[0] < 0 ? (int32_t)(value[0] - 0.5) : (int32_t)(value[0] + 0.5);
        memcpy(slot, &i, 4);
        break;
    }
    case DT_BOOL: {
        int32_t i = BoolParameterValue(value[0]);
        memcpy(slot, &i, 4);
        break;
    }
    default:
        break;
    }
}

int BoolParameterValue(double value)
{
    // The sign does not matter: -0.7 gives 1 and 0.49 gives 0. A NaN fails the comparison and
    // gives 0.
    return fabs(value) >= 0.5 ? 1 : 0;
}

// Zero means there is nothing to read component by component; separators and array types fall
// there, which also keeps them out of the read-back loops.
int SymbolComponentCount(int dataType)
{
    switch (dataType) {
    case DT_COMPLEX: return 2;
    case DT_QUATERNION: return 4;
    case DT_VECTOR: return 3;
    case DT_COLOR: return 4;
    case DT_REAL:
    case DT_INT:
    case DT_BOOL: return 1;
    default: return 0;
    }
}

// Counterpart of WriteSymbolSlot for one component. The bytes are copied out with memcpy, so the
// slot needs no particular alignment.
double ReadSymbolComponent(const uint8_t* base, const FormulaSymbol* s, int k)
{
    int size;
    const uint8_t* place = base + ComponentPlace(s, k, &size);
    if (s->dataType == DT_INT || s->dataType == DT_BOOL) {
        int32_t i;
        memcpy(&i, place, 4);
        return i;
    }
    if (s->dataType == DT_COLOR || s->precision == PREC_FLOAT) {
        float f;
        memcpy(&f, place, 4);
        return f;
    }
    if (s->precision == PREC_EXTENDED)
        return ExtendedToDouble(place);
    // Reached for whatever is neither float nor extended, so callers must have ruled out unknown
    // precisions beforehand.
    double d;
    memcpy(&d, place, 8);
    return d;
}

// ---------------------------------------------------------------------------
// Writers

int storeSymbolValues(uint8_t* base, const NodeList* symbols, GrowBuffer* arrayTable, int* pairCount,
                      bool allocateArrays, int kind)
{
    // Returns 0 on success and also when there is nothing to work on; 1 means that an array could
    // not be allocated. Slots and table entries written before such a failure stay in place.
    if (!base || !symbols)
        return 0;
    for (ListNode* n = symbols->GetHead(); n; n = n->next) {
        FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
        // An offset of -1 marks a symbol without a place in the data block.
        if (s->dataType == DT_SEPARATOR || s->dataOffset == -1)
            continue;
        if (IsArrayType(s->dataType)) {
            if (!allocateArrays)
                continue;
            void* block = nullptr;
            if (s->dataType == DT_PREDEFINED_ARRAY) {
                block = AllocateParameterArray(s);
                if (!block)
                    return 1;
            }
            // The slot holds a 4-byte pointer. Array types other than the predefined one get null
            // here, so the slot never keeps stale bytes.
            memcpy(base + s->dataOffset, &block, 4);
            if (arrayTable && pairCount) {
                // (kind, dataOffset) pairs, -1 after the last.
                int at = *pairCount * 8;
                // Each pair takes 8 bytes and the end mark 4 more. With two pairs present, at is
                // 16 and bytes 16 to 27 are written; the next pair starts at 24, over the old end
                // mark. The data pointer is fetched after the reserve because growing may move the
                // buffer.
                arrayTable->ReserveSlack(at + 12, 64);
                int32_t words[3] = {kind, s->dataOffset, -1};
                memcpy(static_cast<uint8_t*>(arrayTable->GetData()) + at, words, 12);
                ++*pairCount;
            }
            continue;
        }
        if (HoldsValue(s->dataType, s->precision))
            WriteSymbolSlot(base + s->dataOffset, s->dataType, s->precision, s->value);
    }
    return 0;
}

int storeParameterValues(uint8_t* base, NodeList* parameters, const NodeList* compiledSymbols, Fractal* textureOwner,
                         int slot, const FormulaHolder* holder, bool markWriteBack, bool recordOffsets)
{
    if (!base || !parameters || !compiledSymbols)
        return 0;
    // Flags are cleared over the whole list first, so a parameter that the newly compiled formula
    // no longer assigns does not keep an old mark.
    if (markWriteBack) {
        for (ListNode* n = parameters->GetHead(); n; n = n->next)
            static_cast<FormulaSymbol*>(n)->writeBack = 0;
    }
    for (ListNode* n = parameters->GetHead(); n; n = n->next) {
        FormulaSymbol* p = static_cast<FormulaSymbol*>(n);
        if (p->symbolClass != SYM_PARAMETER || p->dataType == DT_SEPARATOR)
            continue;
        const FormulaSymbol* compiled = static_cast<const FormulaSymbol*>(compiledSymbols->Find(p->name));
        if (!compiled || compiled->dataOffset == -1) {
            // Done even when recordOffsets is false: the 0 makes storeParameterValuesDirect pass
            // over this parameter.
            p->dataOffset = 0;
            continue;
        }
        // A compiled symbol that is written at least once can change while the formula runs, so
        // its parameter has to be read back.
        if (markWriteBack && compiled->writeCount >= 1)
            p->writeBack = 1;
        if (recordOffsets)
            p->dataOffset = compiled->dataOffset;
        if (HoldsValue(compiled->dataType, compiled->precision)) {
            // Type and precision come from the compiled symbol and only the values from the
            // parameter, so the slot gets the format the compiled formula uses even if the
            // parameter is declared differently.
            WriteSymbolSlot(base + compiled->dataOffset, compiled->dataType, compiled->precision, p->value);
            continue;
        }
        if (IsArrayType(p->dataType)) {
            // The image goes where the compiled formula keeps its array.
            p->dataOffset = compiled->dataOffset;
            // The fill call receives the parameter but not the compiled symbol, so the offset has
            // to be in the parameter before this point, whatever recordOffsets says. A nonzero
            // result ends the transfer with later parameters unwritten.
            if (g_FillImageParameter(p, base, textureOwner, slot, holder) != 0)
                return 1;
        }
    }
    return 0;
}

// Stores values again without looking up names. It trusts the offsets, types and precisions in the
// parameters themselves, so storeParameterValues must have recorded offsets for the same block
// layout first.
int storeParameterValuesDirect(uint8_t* base, NodeList* parameters, Fractal* textureOwner, int slot,
                               const FormulaHolder* holder, bool fillTextures)
{
    if (!base || !parameters)
        return 0;
    for (ListNode* n = parameters->GetHead(); n; n = n->next) {
        FormulaSymbol* p = static_cast<FormulaSymbol*>(n);
        if (p->symbolClass != SYM_PARAMETER || p->dataType == DT_SEPARATOR)
            continue;
        // 0 marks a parameter the compiled formula does not have.
        if (p->dataOffset == 0 || p->dataOffset == -1)
            continue;
        if (HoldsValue(p->dataType, p->precision)) {
            WriteSymbolSlot(base + p->dataOffset, p->dataType, p->precision, p->value);
            continue;
        }
        // With fillTextures false, image slots keep what an earlier store put there.
        if (fillTextures && IsArrayType(p->dataType)) {
            if (g_FillImageParameter(p, base, textureOwner, slot, holder) != 0)
                return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Readers

bool readBackComponent(uint8_t* const* blocks, FormulaSymbol* s, int k)
{
    if (!blocks)
        return false;
    // The block list ends at a null pointer. The first block that differs from the symbol's value
    // wins, and later blocks are not looked at in this call.
    for (int b = 0; blocks[b]; b++) {
        double read = ReadSymbolComponent(blocks[b], s, k);
        // The tolerance is absolute: 1.0 against 1.0000000005 counts as unchanged. A NaN in the
        // block compares false and is not taken over.
        if (fabs(s->value[k] - read) > 1e-9) {
            s->value[k] = read;
            return true;
        }
    }
    return false;
}

// Detects a write by comparing each block with its shadow copy instead of with the symbol, so a
// value edited in the symbol alone is not mistaken for a write by the formula. Both lists must run
// in parallel with the same layout; the scan stops at the first null in either.
bool readBackComponentShadow(uint8_t* const* blocks, uint8_t* const* shadows, FormulaSymbol* s, int k)
{
    if (!blocks || !shadows)
        return false;
    for (int b = 0; blocks[b] && shadows[b]; b++) {
        double read = ReadSymbolComponent(blocks[b], s, k);
        double seen = ReadSymbolComponent(shadows[b], s, k);
        if (fabs(read - seen) > 1e-15) {
            s->value[k] = read;
            int size;
            int place = ComponentPlace(s, k, &size);
            // Bringing the shadow up to date keeps the same write from being reported again on the
            // next call. Other blocks that differ keep their old shadows and can still be picked
            // up later.
            memcpy(shadows[b] + place, blocks[b] + place, (size_t)size);
            return true;
        }
    }
    return false;
}

bool readBackSymbolValues(uint8_t* const* blocks, NodeList* symbols)
{
    if (!symbols)
        return false;
    bool changed = false;
    for (ListNode* n = symbols->GetHead(); n; n = n->next) {
        FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
        if (!ParameterToRead(s))
            continue;
        // The |= operator evaluates the call each time. A short-circuiting || would stop reading
        // after the first changed component.
        for (int k = 0; k < SymbolComponentCount(s->dataType); k++)
            changed |= readBackComponent(blocks, s, k);
    }
    return changed;
}

bool readBackSymbolValuesShadow(uint8_t* const* blocks, uint8_t* const* shadows, NodeList* symbols)
{
    if (!symbols)
        return false;
    bool changed = false;
    for (ListNode* n = symbols->GetHead(); n; n = n->next) {
        FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
        if (!ParameterToRead(s))
            continue;
        for (int k = 0; k < SymbolComponentCount(s->dataType); k++)
            changed |= readBackComponentShadow(blocks, shadows, s, k);
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Write-back entry points

bool WritebackParameterLists(const FormulaParameterLists& lists, uint8_t* const* blocks, uint8_t* const* shadows,
                             uint8_t* const* transformationBlocks, uint8_t* const* transformationShadows,
                             WPARAM wParam)
{
    bool changed = false;
    for (int i = 0; i < lists.slotCount && i < FormulaParameterLists::MAX_LISTS; i++) {
        // Without shadows, the blocks are compared with the symbols' current values instead.
        // Formula slots and transformations make this choice separately.
        changed |= shadows ? readBackSymbolValuesShadow(blocks, shadows, lists.slots[i])
                           : readBackSymbolValues(blocks, lists.slots[i]);
    }
    for (int i = 0; i < lists.transformationCount && i < FormulaParameterLists::MAX_LISTS; i++) {
        changed |= transformationShadows
                       ? readBackSymbolValuesShadow(transformationBlocks, transformationShadows, lists.transformations[i])
                       : readBackSymbolValues(transformationBlocks, lists.transformations[i]);
    }
    // Posted once however many components changed, and after the symbols have their new values.
    if (changed)
        PostToMainFrame(UM_PARAMETERS_WRITTEN_BACK, wParam, 0);
    return changed;
}

namespace {

bool ListsOf(void* owner, bool attractor, FormulaParameterLists* lists)
{
    // Zeroed counts and pointers mean that whatever the callee leaves unset reads as an empty
    // list.
    memset(lists, 0, sizeof *lists);
    if (!owner)
        return false;
    g_FormulaParameterLists(owner, attractor, lists);
    return true;
}

}  // namespace

// Takes the transformation blocks first, while WritebackParameterLists takes them after the
// formula blocks. The types are the same, so a swap would compile without complaint.
bool HandleWritebackParametersEscape(uint8_t* const* transformationBlocks, uint8_t* const* blocks, WPARAM wParam,
                                     Fractal* fractal)
{
    FormulaParameterLists lists;
    if (!ListsOf(fractal, false, &lists))
        return false;
    return WritebackParameterLists(lists, blocks, nullptr, transformationBlocks, nullptr, wParam);
}

bool HandleWritebackParametersQuat(uint8_t* const* transformationBlocks, uint8_t* const* transformationShadows,
                                   uint8_t* const* blocks, uint8_t* const* shadows, WPARAM wParam, Fractal* fractal)
{
    FormulaParameterLists lists;
    if (!ListsOf(fractal, false, &lists))
        return false;
    // With shadows for both groups, changes are measured against the last state seen in each
    // block.
    return WritebackParameterLists(lists, blocks, shadows, transformationBlocks, transformationShadows, wParam);
}

bool HandleWritebackParameters(uint8_t* const* blocks, WPARAM wParam, void* attractor)
{
    FormulaParameterLists lists;
    if (!ListsOf(attractor, true, &lists))
        return false;
    // This path has no transformation blocks to read, so the count is cleared and that loop does
    // not run.
    lists.transformationCount = 0;
    return WritebackParameterLists(lists, blocks, nullptr, nullptr, nullptr, wParam);
}

// ---------------------------------------------------------------------------
// By name

FormulaSymbol* setSymbolReal(NodeList* symbols, const char* name, double v)
{
    FormulaSymbol* s = symbols ? static_cast<FormulaSymbol*>(symbols->Find(name)) : nullptr;
    if (s)
        s->value[0] = v;
    return s;
}

// On false, out is left untouched, so the caller can preset a default.
bool getSymbolReal(const NodeList* symbols, const char* name, double* out)
{
    const FormulaSymbol* s = symbols ? static_cast<const FormulaSymbol*>(symbols->Find(name)) : nullptr;
    if (!s)
        return false;
    *out = s->value[0];
    return true;
}

FormulaSymbol* setSymbolComplex(NodeList* symbols, const char* name, double re, double im)
{
    FormulaSymbol* s = symbols ? static_cast<FormulaSymbol*>(symbols->Find(name)) : nullptr;
    // Components 2 and 3 keep their previous contents.
    if (s) {
        s->value[0] = re;
        s->value[1] = im;
    }
    return s;
}

FormulaSymbol* setSymbolQuaternion(NodeList* symbols, const char* name, double a, double b, double c, double d)
{
    FormulaSymbol* s = symbols ? static_cast<FormulaSymbol*>(symbols->Find(name)) : nullptr;
    if (s) {
        s->value[0] = a;
        s->value[1] = b;
        s->value[2] = c;
        s->value[3] = d;
    }
    return s;
}
