// The template table made from compiler/templates/TemplateList.h, its
// lookups, the processor check and the runtime-constant fix-up.
#include "compiler/CodeTemplate.h"

#include <windows.h>
#include <cpuid.h>
#include <string.h>

#include "compiler/FormulaSymbol.h"
#include "compiler/templates/RuntimeConstants.h"
#include "compiler/templates/Signatures.h"
#include "compiler/templates/TemplateLabels.h"

// ---------------------------------------------------------------------------
// The record lists, one namespace per operation, so that the records take
// the operation's names and jump bytes from their own operation.

#define OPERATION(number, opName, display, jumpTrue, jumpFalse) \
    namespace operation_##number { \
    static const char* const operationName = opName; \
    static const char* const displayName = display; \
    enum { jumpIfTrue = jumpTrue, jumpIfFalse = jumpFalse }; \
    static CodeTemplate list[] = {
// The code length is the distance between the labels tpl_name and tpl_name_end, so the end label
// must directly follow the template's last byte. operationName, displayName and the two jump bytes
// are looked up in the enclosing operation namespace, which is why the same macro gives different
// values in each operation.
#define TPL_DISPLAY(name, sig, res, scratch, frame, display) \
    {kCount_##sig, kTypes_##sig, 0, tpl_##name, \
     (int32_t)(tpl_##name##_end - tpl_##name), kResult_##res, scratch, #name, \
     operationName, display, jumpIfTrue, jumpIfFalse, frame},
#define TPL(name, sig, res, scratch, frame) TPL_DISPLAY(name, sig, res, scratch, frame, displayName)
// Expands to nothing, so such an entry adds no record and lookups cannot find it. It stays defined
// for the second inclusion of the list below.
#define TPL_TODO(name, sig, res)
// The empty record closes the list. Its null code is what stops every loop over the records, so a
// real record must have a non-null code.
#define END_OPERATION(number) \
    {} }; }
#include "compiler/templates/TemplateList.h"
#undef OPERATION
#undef TPL
#undef TPL_DISPLAY
#undef END_OPERATION

// Every operation's own list, whatever the processor check did to the table.
static CodeTemplate* s_lists[TEMPLATE_OPERATIONS];

// Indexed by operation number. The lookups read this table, while s_lists keeps the original
// assignment; the two differ only where the processor check redirects the comparisons.
CodeTemplate* g_TemplateTable[TEMPLATE_OPERATIONS + 1];
uint8_t g_HasCmov = 0;

namespace {
// Fills both tables during static initialization. Static initializers in other source files have
// no guaranteed order relative to this one and must not rely on the table.
struct TableBuilder {
    TableBuilder()
    {
// On this second pass through the list, each operation becomes one assignment and the records
// vanish. An operation number the list does not mention keeps the null of static storage.
#define OPERATION(number, opName, display, jumpTrue, jumpFalse) \
        s_lists[number] = operation_##number::list;
#define TPL(name, sig, res, scratch, frame)
#define TPL_DISPLAY(name, sig, res, scratch, frame, display)
#define END_OPERATION(number)
#include "compiler/templates/TemplateList.h"
#undef OPERATION
#undef TPL
#undef TPL_DISPLAY
#undef END_OPERATION
        for (int i = 0; i < TEMPLATE_OPERATIONS; i++)
            g_TemplateTable[i] = s_lists[i];
        g_TemplateTable[TEMPLATE_OPERATIONS] = TEMPLATE_TABLE_END;
    }
};
TableBuilder s_tableBuilder;
}

// ---------------------------------------------------------------------------
// Lookups

// An operation outside the table or without templates has no list; the
// lookups answer null for it rather than reading through a null entry.
static CodeTemplate* listOf(int operation)
{
    if (operation < 0 || operation >= TEMPLATE_OPERATIONS)
        return nullptr;
    // Reads the public table rather than s_lists, so a comparison yields the variant chosen for
    // this processor.
    return g_TemplateTable[operation];
}

CodeTemplate* FindTemplate(int operation, const char* name)
{
    CodeTemplate* list = listOf(operation);
    if (!list)
        return nullptr;
    for (CodeTemplate* t = list; t->code; t++)
        if (strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

// Returns the first record whose leading operand types equal the given ones. Extra operands do not
// rule a record out: asking for two types also matches a three-operand record that begins with
// them, so the order of the list decides. A count of 0 returns the first record.
CodeTemplate* FindTemplateBySignature(int operation, const int32_t* types, int count)
{
    CodeTemplate* list = listOf(operation);
    if (!list)
        return nullptr;
    for (CodeTemplate* t = list; t->code; t++) {
        // A record with fewer operands than asked for can't match them.
        if (t->operandCount < count)
            continue;
        int i = 0;
        while (i < count && t->operandTypes[i] == types[i])
            i++;
        if (i == count)
            return t;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Processor check

void ApplyProcessorFeatures(bool hasCpuid, uint32_t cpuidFeatureEdx)
{
    const uint32_t FEATURE_FPU = 1u << 0, FEATURE_CMOV = 1u << 15;
    // Both bits are required because the x87 conditional moves exist only when the processor
    // reports an FPU as well as CMOV.
    g_HasCmov = (hasCpuid && (cpuidFeatureEdx & FEATURE_FPU) && (cpuidFeatureEdx & FEATURE_CMOV)) ? 1 : 0;
    // Maps the k-th comparison to the k-th list of the OPT range, so both ranges must keep the
    // same order. Reading from s_lists instead of the table lets the function be called again with
    // other features and still restore the plain lists.
    for (int op = OP_COMPARISONS_FIRST; op <= OP_COMPARISONS_LAST; op++)
        g_TemplateTable[op] = g_HasCmov
            ? s_lists[op - OP_COMPARISONS_FIRST + OP_COMPARISONS_OPT_FIRST]
            : s_lists[op];
}

void InitProcessorFeatures()
{
    // __get_cpuid tests the ID flag of EFLAGS first and fails without CPUID.
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    bool hasCpuid = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0;
    ApplyProcessorFeatures(hasCpuid, hasCpuid ? edx : 0);
}

// ---------------------------------------------------------------------------
// Runtime constants

namespace {
// The number beside each field is its index in RuntimeConstantAddress. Each control word has its
// own index, whereas a four-element array takes a single one.
struct RuntimeConstants {
    float one;                 // 0
    float half;                // 1
    double log2e;              // 2
    double ln2Half;            // 3
    double ln2;                // 4
    double log2of10;           // 5
    double log10of2Half;       // 6
    double log10of2;           // 7
    uint16_t controlWords[6];  // 8..13
    double tiny;               // 14
    double e;                  // 15
    float three, four, six, sixth, twentyFive, inv255, ten, fifteen;  // 16..23
    // SSE instructions with a 16-byte memory operand generally fault on an address that is not a
    // multiple of 16, hence the alignment of the arrays.
    alignas(16) uint32_t signMask[4];  // 24
    alignas(16) float two23[4];        // 25
    alignas(16) float ones[4];         // 26
    alignas(16) float tens[4];         // 27
    alignas(16) float fifteens[4];     // 28
    alignas(16) float sixes[4];        // 29
    float million;                     // 30
};

alignas(16) const RuntimeConstants s_constants = {
    1.0f, 0.5f,
    1.4426950408889634, 0.34657359027997264, 0.6931471805599453,
    3.321928094887362, 0.1505149978319906, 0.3010299956639812,
    {0x137F, 0x177F, 0x1B7F, 0x177F, 0x1F7F, 0x137F},
    1e-14,
    2.718281828459045,   // e (the nearest double)
    3.0f, 4.0f, 6.0f, 1.0f / 6.0f, 25.0f, 1.0f / 255.0f, 10.0f, 15.0f,
    {0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u},
    {8388608.0f, 8388608.0f, 8388608.0f, 8388608.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {10.0f, 10.0f, 10.0f, 10.0f},
    {15.0f, 15.0f, 15.0f, 15.0f},
    {6.0f, 6.0f, 6.0f, 6.0f},
    1000000.0f,
};
}

const void* RuntimeConstantAddress(int index)
{
    const RuntimeConstants& c = s_constants;
    // The position in this array is the constant's index and must agree with the order of the
    // placeholder list, since fixupTemplates pairs the two by position alone.
    static const void* const addresses[RC_COUNT] = {
        &c.one, &c.half, &c.log2e, &c.ln2Half, &c.ln2, &c.log2of10, &c.log10of2Half, &c.log10of2,
        &c.controlWords[0], &c.controlWords[1], &c.controlWords[2], &c.controlWords[3],
        &c.controlWords[4], &c.controlWords[5],
        &c.tiny, &c.e, &c.three, &c.four, &c.six, &c.sixth, &c.twentyFive, &c.inv255, &c.ten,
        &c.fifteen, c.signMask, c.two23, c.ones, c.tens, c.fifteens, c.sixes, &c.million,
    };
    if (index < 0 || index >= RC_COUNT)
        return nullptr;
    return addresses[index];
}

uint32_t RuntimeConstantPlaceholder(int index)
{
    return (uint32_t)RC_PLACEHOLDER(index);
}

// ---------------------------------------------------------------------------
// Fix-up

static uint8_t* s_codeCopy = nullptr;   // the executable copy of all template code
static SIZE_T s_codeCopySize = 0;

// Copies the code of every record (except the placeholder list) into one
// block of executable memory, each template followed by a zero byte.
static bool copyTemplateCode()
{
    // The first pass only adds up sizes. It must skip the same operations as the copying pass, or
    // the block would not fit; a 5-byte template takes 6 bytes here.
    SIZE_T total = 0;
    for (int op = 0; op < TEMPLATE_OPERATIONS; op++) {
        if (!s_lists[op] || op == OP_COLLECT_REFERENCES)
            continue;
        for (CodeTemplate* t = s_lists[op]; t->code; t++)
            total += (SIZE_T)t->codeLength + 1;
    }
    uint8_t* block = (uint8_t*)VirtualAlloc(nullptr, total ? total : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!block)
        return false;
    uint8_t* p = block;
    for (int op = 0; op < TEMPLATE_OPERATIONS; op++) {
        if (!s_lists[op] || op == OP_COLLECT_REFERENCES)
            continue;
        for (CodeTemplate* t = s_lists[op]; t->code; t++) {
            memcpy(p, t->code, (size_t)t->codeLength);
            p[t->codeLength] = 0;
            // From here on the record points at the copy, so lookups hand out the patched code. A
            // code pointer taken earlier still refers to the original bytes.
            t->code = p;
            p += t->codeLength + 1;
        }
    }
    // Set only after success, so a failed allocation leaves it null and the next fixupTemplates
    // call tries again.
    s_codeCopy = block;
    s_codeCopySize = total ? total : 1;
    return true;
}

// The placeholders in the order of the constants: the list of operation
// 101, 6-byte LEA EAX, [placeholder] entries (8D 05 imm32), ended by the
// first entry that is not one.
static int collectPlaceholders(uint32_t* placeholders)
{
    int count = 0;
    const CodeTemplate* list = s_lists[OP_COLLECT_REFERENCES];
    if (!list || !list->code)
        return 0;
    const uint8_t* code = list->code;
    // Only whole entries are read: 20 bytes of code give three, because a fourth would need bytes
    // 18 to 23. The count limit keeps the writes inside the caller's array of RC_COUNT elements.
    for (int at = 0; at + 6 <= list->codeLength && count < RC_COUNT; at += 6, count++) {
        if (code[at] != 0x8D || code[at + 1] != 0x05)
            break;
        memcpy(&placeholders[count], code + at + 2, 4);
    }
    return count;
}

// Returns the number of operands patched, or -1 when the copy could not be allocated. The copy is
// made once; the placeholders are read from the original list, which is neither copied nor
// patched.
int fixupTemplates()
{
    if (!s_codeCopy && !copyTemplateCode())
        return -1;
    uint32_t placeholders[RC_COUNT];
    int count = collectPlaceholders(placeholders);

    DWORD oldProtect;
    // An earlier call leaves the block execute-read, so it has to become writable before patching.
    VirtualProtect(s_codeCopy, s_codeCopySize, PAGE_READWRITE, &oldProtect);
    int replaced = 0;
    for (int k = 0; k < count; k++) {
        // The address is patched in as an absolute 32-bit operand, which holds a full pointer only
        // in a 32-bit process.
        uint32_t address = (uint32_t)(uintptr_t)RuntimeConstantAddress(k);
        for (int op = 0; op < TEMPLATE_OPERATIONS; op++) {
            if (!s_lists[op] || op == OP_COLLECT_REFERENCES)
                continue;
            for (CodeTemplate* t = s_lists[op]; t->code; t++) {
                uint8_t* code = (uint8_t*)t->code;
                // An operand can start at any byte of an instruction, so every offset is tried. In
                // a 6-byte LEA EAX, [placeholder] the match comes at offset 2, the last one
                // tested. Any four bytes equal to a placeholder are replaced, so these values must
                // not occur in template code for another purpose.
                for (int at = 0; at + 4 <= t->codeLength; at++) {
                    uint32_t window;
                    memcpy(&window, code + at, 4);
                    if (window == placeholders[k]) {
                        memcpy(code + at, &address, 4);
                        replaced++;
                    }
                }
            }
        }
    }
    VirtualProtect(s_codeCopy, s_codeCopySize, PAGE_EXECUTE_READ, &oldProtect);
    return replaced;
}
