// The x86-32 instruction decoder behind the analysis of compiled code and
// the listings of assembled routines. Lengths come from the one-byte and
// two-byte opcode maps below (every operand form), meaning (memory written,
// x87 stack moves, branches) from the opcode and the ModRM reg field; the
// x87 escapes D8-DF have tables of their own. Anything not covered, the
// 16-bit address form among it, is refused rather than guessed.
#include "compiler/CodeDecoder.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace {

// Operand forms of the one-byte opcodes, a row of 16 per line:
//   m ModRM   b ModRM, imm8   z ModRM, imm16/32   i imm8   I imm16/32
//   w imm16   e imm16, imm8 (ENTER)   j rel8   J rel32   a moffs32
//   f far pointer (6 bytes)   1 nothing   p prefix   2 two-byte escape
//   g F6/F7 (imm only for TEST)   F x87 escape (ModRM)   x refused
const char kOneByte[] =
    "mmmmiI11mmmmiI12"   // 00
    "mmmmiI11mmmmiI11"   // 10
    "mmmmiIp1mmmmiIp1"   // 20
    "mmmmiIp1mmmmiIp1"   // 30
    "1111111111111111"   // 40
    "1111111111111111"   // 50
    "11mmpppxIzib1111"   // 60
    "jjjjjjjjjjjjjjjj"   // 70
    "bzbbmmmmmmmmmmmm"   // 80
    "1111111111f11111"   // 90
    "aaaa1111iI111111"   // A0
    "iiiiiiiiIIIIIIII"   // B0
    "bbw1mmbze1w11i11"   // C0
    "mmmmii11FFFFFFFF"   // D0
    "jjjjiiiiJJfj1111"   // E0
    "p1pp11gg111111mm";  // F0

// The two-byte opcodes (after 0F), same letters; 'J' rel32 for Jcc.
const char kTwoByte[] =
    "mmmmx11111x1xmxx"   // 00
    "mmmmmmmmmmmmmmmm"   // 10
    "mmmmxxxxmmmmmmmm"   // 20
    "111111xxmxbxxxxx"   // 30  (38: three-byte with ModRM, 3A: three-byte with imm8)
    "mmmmmmmmmmmmmmmm"   // 40
    "mmmmmmmmmmmmmmmm"   // 50
    "mmmmmmmmmmmmmmmm"   // 60
    "bbbbmmm1mmxxmmmm"   // 70
    "JJJJJJJJJJJJJJJJ"   // 80
    "mmmmmmmmmmmmmmmm"   // 90
    "111mbmxx111mbmmm"   // A0
    "mmmmmmmmmmbmmmmm"   // B0
    "mmbmbbbm11111111"   // C0
    "mmmmmmmmmmmmmmmm"   // D0
    "mmmmmmmmmmmmmmmm"   // E0
    "mmmmmmmmmmmmmmmm";  // F0

// x87 memory forms by escape (D8..DF) and ModRM reg field.
struct X87Form {
    // The two null names (for instance D9 /1) make DecodeX87 return false, so the rest of such an
    // entry is never read.
    const char* name;   // null: refused
    uint8_t bytes;      // operand size
    // A form that pushes counts +1 and one that pops -1; a plain store such as fst leaves the
    // stack height alone and has 0.
    int8_t delta;       // registers pushed minus popped
    // 1 when the form stores into its memory operand, 0 when it reads from it.
    uint8_t write;
    uint8_t kind;       // DecodedX87
};
// Indexed by escape minus D8, then by the reg field. DD /2 is entry [5][2]: fst on 8 bytes, delta
// 0, a write. The environment and whole-state forms replace or dump more than a value, so they
// carry X87_OPAQUE instead of a meaningful delta.
const X87Form kX87Memory[8][8] = {
    {{"fadd", 4, 0, 0, 0}, {"fmul", 4, 0, 0, 0}, {"fcom", 4, 0, 0, 0}, {"fcomp", 4, -1, 0, 0},
     {"fsub", 4, 0, 0, 0}, {"fsubr", 4, 0, 0, 0}, {"fdiv", 4, 0, 0, 0}, {"fdivr", 4, 0, 0, 0}},
    {{"fld", 4, 1, 0, 0}, {nullptr, 0, 0, 0, 0}, {"fst", 4, 0, 1, 0}, {"fstp", 4, -1, 1, 0},
     {"fldenv", 28, 0, 0, X87_OPAQUE}, {"fldcw", 2, 0, 0, 0}, {"fnstenv", 28, 0, 1, X87_OPAQUE},
     {"fnstcw", 2, 0, 1, 0}},
    {{"fiadd", 4, 0, 0, 0}, {"fimul", 4, 0, 0, 0}, {"ficom", 4, 0, 0, 0}, {"ficomp", 4, -1, 0, 0},
     {"fisub", 4, 0, 0, 0}, {"fisubr", 4, 0, 0, 0}, {"fidiv", 4, 0, 0, 0}, {"fidivr", 4, 0, 0, 0}},
    {{"fild", 4, 1, 0, 0}, {"fisttp", 4, -1, 1, 0}, {"fist", 4, 0, 1, 0}, {"fistp", 4, -1, 1, 0},
     {nullptr, 0, 0, 0, 0}, {"fld", 10, 1, 0, X87_LOAD_EXTENDED}, {nullptr, 0, 0, 0, 0},
     {"fstp", 10, -1, 1, X87_STORE_EXTENDED}},
    {{"fadd", 8, 0, 0, 0}, {"fmul", 8, 0, 0, 0}, {"fcom", 8, 0, 0, 0}, {"fcomp", 8, -1, 0, 0},
     {"fsub", 8, 0, 0, 0}, {"fsubr", 8, 0, 0, 0}, {"fdiv", 8, 0, 0, 0}, {"fdivr", 8, 0, 0, 0}},
    {{"fld", 8, 1, 0, 0}, {"fisttp", 8, -1, 1, 0}, {"fst", 8, 0, 1, 0}, {"fstp", 8, -1, 1, 0},
     {"frstor", 108, 0, 0, X87_OPAQUE}, {nullptr, 0, 0, 0, 0}, {"fnsave", 108, 0, 1, X87_OPAQUE},
     {"fnstsw", 2, 0, 1, 0}},
    {{"fiadd", 2, 0, 0, 0}, {"fimul", 2, 0, 0, 0}, {"ficom", 2, 0, 0, 0}, {"ficomp", 2, -1, 0, 0},
     {"fisub", 2, 0, 0, 0}, {"fisubr", 2, 0, 0, 0}, {"fidiv", 2, 0, 0, 0}, {"fidivr", 2, 0, 0, 0}},
    {{"fild", 2, 1, 0, 0}, {"fisttp", 2, -1, 1, 0}, {"fist", 2, 0, 1, 0}, {"fistp", 2, -1, 1, 0},
     {"fbld", 10, 1, 0, 0}, {"fild", 8, 1, 0, 0}, {"fbstp", 10, -1, 1, 0}, {"fistp", 8, -1, 1, 0}},
};

// x87 register forms (ModRM C0..FF) by escape and reg field; the operand
// pattern says how ST(i) is written. Groups whose members differ by the
// r/m field (D9 /2, /4../7, DA /5, DB /4, DE /3, DF /4) are in kX87Single.
enum { OPERANDS_NONE, OPERANDS_ST_STI, OPERANDS_STI_ST, OPERANDS_STI, OPERANDS_SINGLE };
// There is no size or write flag here as these forms touch no memory. A null name with
// OPERANDS_SINGLE sends the search to kX87Single; a null name with OPERANDS_NONE is refused.
struct X87RegisterForm {
    const char* name;
    uint8_t operands;
    int8_t delta;
    uint8_t kind;
};
// Under DC and DE the reg fields 4 to 7 name the reversed operation compared with D8: D8 E1 is
// "fsub st,st(1)", but DC E1 is "fsubr st(1),st". The swap belongs to the instruction set, so the
// rows must not be made alike.
const X87RegisterForm kX87Register[8][8] = {
    {{"fadd", OPERANDS_ST_STI, 0, 0}, {"fmul", OPERANDS_ST_STI, 0, 0}, {"fcom", OPERANDS_STI, 0, 0},
     {"fcomp", OPERANDS_STI, -1, 0}, {"fsub", OPERANDS_ST_STI, 0, 0}, {"fsubr", OPERANDS_ST_STI, 0, 0},
     {"fdiv", OPERANDS_ST_STI, 0, 0}, {"fdivr", OPERANDS_ST_STI, 0, 0}},
    {{"fld", OPERANDS_STI, 1, X87_LOAD_REGISTER}, {"fxch", OPERANDS_STI, 0, 0}, {nullptr, OPERANDS_SINGLE, 0, 0},
     {"fstp", OPERANDS_STI, -1, 0}, {nullptr, OPERANDS_SINGLE, 0, 0}, {nullptr, OPERANDS_SINGLE, 0, 0},
     {nullptr, OPERANDS_SINGLE, 0, 0}, {nullptr, OPERANDS_SINGLE, 0, 0}},
    {{"fcmovb", OPERANDS_ST_STI, 0, 0}, {"fcmove", OPERANDS_ST_STI, 0, 0}, {"fcmovbe", OPERANDS_ST_STI, 0, 0},
     {"fcmovu", OPERANDS_ST_STI, 0, 0}, {nullptr, OPERANDS_NONE, 0, 0}, {nullptr, OPERANDS_SINGLE, 0, 0},
     {nullptr, OPERANDS_NONE, 0, 0}, {nullptr, OPERANDS_NONE, 0, 0}},
    {{"fcmovnb", OPERANDS_ST_STI, 0, 0}, {"fcmovne", OPERANDS_ST_STI, 0, 0}, {"fcmovnbe", OPERANDS_ST_STI, 0, 0},
     {"fcmovnu", OPERANDS_ST_STI, 0, 0}, {nullptr, OPERANDS_SINGLE, 0, 0}, {"fucomi", OPERANDS_ST_STI, 0, 0},
     {"fcomi", OPERANDS_ST_STI, 0, 0}, {nullptr, OPERANDS_NONE, 0, 0}},
    {{"fadd", OPERANDS_STI_ST, 0, 0}, {"fmul", OPERANDS_STI_ST, 0, 0}, {"fcom", OPERANDS_STI, 0, 0},
     {"fcomp", OPERANDS_STI, -1, 0}, {"fsubr", OPERANDS_STI_ST, 0, 0}, {"fsub", OPERANDS_STI_ST, 0, 0},
     {"fdivr", OPERANDS_STI_ST, 0, 0}, {"fdiv", OPERANDS_STI_ST, 0, 0}},
    {{"ffree", OPERANDS_STI, 0, X87_OPAQUE}, {"fxch", OPERANDS_STI, 0, 0}, {"fst", OPERANDS_STI, 0, 0},
     {"fstp", OPERANDS_STI, -1, 0}, {"fucom", OPERANDS_STI, 0, 0}, {"fucomp", OPERANDS_STI, -1, 0},
     {nullptr, OPERANDS_NONE, 0, 0}, {nullptr, OPERANDS_NONE, 0, 0}},
    {{"faddp", OPERANDS_STI_ST, -1, 0}, {"fmulp", OPERANDS_STI_ST, -1, 0}, {"fcomp", OPERANDS_STI, -1, 0},
     {nullptr, OPERANDS_SINGLE, 0, 0}, {"fsubrp", OPERANDS_STI_ST, -1, 0}, {"fsubp", OPERANDS_STI_ST, -1, 0},
     {"fdivrp", OPERANDS_STI_ST, -1, 0}, {"fdivp", OPERANDS_STI_ST, -1, 0}},
    {{"ffreep", OPERANDS_STI, -1, X87_OPAQUE}, {"fxch", OPERANDS_STI, 0, 0}, {"fstp", OPERANDS_STI, -1, 0},
     {"fstp", OPERANDS_STI, -1, 0}, {nullptr, OPERANDS_SINGLE, 0, 0}, {"fucomip", OPERANDS_ST_STI, -1, 0},
     {"fcomip", OPERANDS_ST_STI, -1, 0}, {nullptr, OPERANDS_NONE, 0, 0}},
};

// The register forms named by their whole second byte.
struct X87Single {
    // Both bytes must match, as neighbouring ModRM values in one group are unrelated instructions:
    // D9 E8 pushes a constant, D9 E0 changes the sign in place.
    uint8_t escape, modrm;
    const char* name;
    int8_t delta;
    uint8_t kind;
};
// Searched linearly by DecodeX87; a register form marked OPERANDS_SINGLE that has no entry here is
// refused, D9 D1 for one. The deltas cover implicit operands: fptan and fsincos leave one value
// more, fyl2x one less, and the double-popping compares two less.
const X87Single kX87Single[] = {
    {0xD9, 0xD0, "fnop", 0, 0},     {0xD9, 0xE0, "fchs", 0, 0},     {0xD9, 0xE1, "fabs", 0, 0},
    {0xD9, 0xE4, "ftst", 0, 0},     {0xD9, 0xE5, "fxam", 0, 0},     {0xD9, 0xE8, "fld1", 1, 0},
    {0xD9, 0xE9, "fldl2t", 1, 0},   {0xD9, 0xEA, "fldl2e", 1, 0},   {0xD9, 0xEB, "fldpi", 1, 0},
    {0xD9, 0xEC, "fldlg2", 1, 0},   {0xD9, 0xED, "fldln2", 1, 0},   {0xD9, 0xEE, "fldz", 1, 0},
    {0xD9, 0xF0, "f2xm1", 0, 0},    {0xD9, 0xF1, "fyl2x", -1, 0},   {0xD9, 0xF2, "fptan", 1, 0},
    {0xD9, 0xF3, "fpatan", -1, 0},  {0xD9, 0xF4, "fxtract", 1, 0},  {0xD9, 0xF5, "fprem1", 0, 0},
    {0xD9, 0xF6, "fdecstp", 0, X87_OPAQUE}, {0xD9, 0xF7, "fincstp", 0, X87_OPAQUE},
    {0xD9, 0xF8, "fprem", 0, 0},    {0xD9, 0xF9, "fyl2xp1", -1, 0}, {0xD9, 0xFA, "fsqrt", 0, 0},
    {0xD9, 0xFB, "fsincos", 1, 0},  {0xD9, 0xFC, "frndint", 0, 0},  {0xD9, 0xFD, "fscale", 0, 0},
    {0xD9, 0xFE, "fsin", 0, 0},     {0xD9, 0xFF, "fcos", 0, 0},     {0xDA, 0xE9, "fucompp", -2, 0},
    {0xDB, 0xE2, "fnclex", 0, 0},   {0xDB, 0xE3, "fninit", 0, X87_OPAQUE},
    {0xDE, 0xD9, "fcompp", -2, 0},  {0xDF, 0xE0, "fnstsw", 0, 0},
};

// The order of these register tables is the hardware numbering, so a reg, rm, base or index field
// serves directly as the subscript.
const char* const kRegisters32[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
const char* const kRegisters16[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
// For byte operands the numbers 4 to 7 mean the high halves ah to bh, not parts of esp to edi.
const char* const kRegisters8[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
// Subscripted by the low four bits of the opcode, which Jcc, SETcc and CMOVcc share: 74, 0F 84, 0F
// 94 and 0F 44 all give "e".
const char* const kConditions[16] = {"o", "no", "b", "ae", "e", "ne", "be", "a",
                                     "s", "ns", "p", "np", "l", "ge", "le", "g"};
// Serves two encodings: opcode bits 3 to 5 for opcodes below 40, and the ModRM reg field for 80 to
// 83.
const char* const kArithmetic[8] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
const char* const kShifts[8] = {"rol", "ror", "rcl", "rcr", "shl", "shr", "sal", "sar"};
const char* const kGroup3[8] = {"test", "test", "not", "neg", "mul", "imul", "div", "idiv"};

// Everything the decoder learned, kept for the text as well.
struct Parts {
    // Counted up by Decode, never reset there, so each decode needs a fresh Parts.
    int prefixes = 0;
    bool operand16 = false;
    // Set by F2 as well as F3. For two-byte opcodes it also tells SSE forms from MMX ones, not
    // just repeated string instructions.
    bool repeat = false;
    // Adding 100h to the two-byte opcodes keeps both maps in one number range without clashes: AF
    // is a string instruction, 0F AF (1AFh) is imul.
    int opcode = -1;         // one-byte opcode, or 0x100 + second byte after 0F
    int modrmAt = -1;        // offset of the ModRM byte within the instruction
    int mod = 0, reg = 0, rm = 0;
    int scale = 1;
    // Also locates the relative offset of a branch and the absolute address of A0 to A3, since
    // Decode sizes them all as trailing bytes.
    int immediateAt = 0, immediateSize = 0;
    // An x87 instruction that decodes sets exactly one of these three pointers, an integer one
    // none; FormatInstruction picks the text routine by that. They point into the static tables,
    // so nothing has to be freed.
    const X87Form* x87Memory = nullptr;
    const X87RegisterForm* x87Register = nullptr;
    const X87Single* x87Single = nullptr;
};

// Little-endian signed value at p, sign-extended to 32 bits: the byte FE gives -2, the bytes 00 FF
// give -256. Any size other than 1 or 2 reads four bytes, so the caller must have checked that
// they are there.
int32_t Read(const uint8_t* p, int size)
{
    switch (size) {
    case 1: return (int8_t)p[0];
    case 2: return (int16_t)(p[0] | p[1] << 8);
    default: {
        int32_t v;
        // Copied rather than read through a cast pointer, because operands inside an instruction
        // have no alignment.
        memcpy(&v, p, 4);
        return v;
    }
    }
}

// ModRM, SIB and displacement at p (limit bytes available): their length,
// or 0 when they run past the end.
int DecodeModrm(const uint8_t* p, int limit, Parts* parts, DecodedInstruction* out)
{
    // Worked example: 44 24 08 has mod 1, reg 0, rm 4, so a SIB byte follows; 24 means no index
    // and base esp, and mod 1 adds one displacement byte. The result is length 3 and the operand
    // [esp+8].
    if (limit < 1)
        return 0;
    const uint8_t modrm = p[0];
    parts->mod = modrm >> 6;
    parts->reg = (modrm >> 3) & 7;
    parts->rm = modrm & 7;
    // With mod 3 the operand is the register rm. Returning here leaves out->memory false, which is
    // what later tells register forms from memory forms.
    if (parts->mod == 3)
        return 1;
    int length = 1;
    int base = parts->rm;
    out->memory = true;
    out->index = REGISTER_NONE;
    // rm 4 does not name esp but announces a SIB byte; esp as a base can be expressed only through
    // that byte.
    if (parts->rm == 4) {
        if (limit < 2)
            return 0;
        const uint8_t sib = p[1];
        length = 2;
        parts->scale = 1 << (sib >> 6);
        int index = (sib >> 3) & 7;
        // Index 4 means "no index", so esp can never be scaled. The scale is still recorded, but
        // AddMemory prints it only after an index.
        out->index = index == 4 ? REGISTER_NONE : index;
        base = sib & 7;
        // Base 5 with mod 0 stands for a 32-bit displacement without a base. A plain [ebp]
        // therefore has to be encoded with mod 1 and a zero displacement.
        if (base == 5 && parts->mod == 0)
            base = REGISTER_NONE;
    } else if (parts->rm == 5 && parts->mod == 0) {
        // The same exception without a SIB byte: mod 0 with rm 5 is an absolute 32-bit address.
        base = REGISTER_NONE;
    }
    out->base = base;
    // One byte for mod 1, four for mod 2 or a missing base, else none. The base can be missing
    // only under mod 0, so mod 1 is unaffected by that test.
    int dispSize = parts->mod == 1 ? 1 : parts->mod == 2 || base == REGISTER_NONE ? 4 : 0;
    if (length + dispSize > limit)
        return 0;
    // The zero case must bypass Read, which would take size 0 as four bytes and could run past the
    // limit.
    out->displacement = dispSize ? Read(p + length, dispSize) : 0;
    return length + dispSize;
}

// The meaning of an x87 escape once its ModRM is known. False: refused.
bool DecodeX87(int escape, Parts* parts, const uint8_t* modrm, DecodedInstruction* out)
{
    // The x87 escapes are exactly D8 to DF, so the subtraction below yields a row from 0 to 7.
    out->x87 = true;
    if (parts->mod != 3) {
        const X87Form& form = kX87Memory[escape - 0xD8][parts->reg];
        if (!form.name)
            return false;
        parts->x87Memory = &form;
        out->accessBytes = form.bytes;
        out->memoryWrite = form.write != 0;
        out->x87Delta = form.delta;
        out->x87Kind = form.kind;
        return true;
    }
    const X87RegisterForm& form = kX87Register[escape - 0xD8][parts->reg];
    // Has to come before the null-name test below: these entries have a null name too and would
    // otherwise be refused without a look into kX87Single.
    if (form.operands == OPERANDS_SINGLE) {
        for (const X87Single& s : kX87Single) {
            if (s.escape == escape && s.modrm == modrm[0]) {
                parts->x87Single = &s;
                out->x87Delta = s.delta;
                out->x87Kind = s.kind;
                return true;
            }
        }
        return false;
    }
    if (!form.name)
        return false;
    parts->x87Register = &form;
    // The i of ST(i). For the forms found in kX87Single it stays at the -1 that Decode put there.
    out->x87Register = parts->rm;
    out->x87Delta = form.delta;
    out->x87Kind = form.kind;
    return true;
}

// Whether the ModRM operand of a one-byte opcode is written, and its size.
void IntegerAccess(const Parts& parts, DecodedInstruction* out)
{
    // Called only for one-byte opcodes with a memory operand that are neither x87 escapes nor A0
    // to A3, whose access Decode works out itself.
    const int op = parts.opcode;
    const int word = parts.operand16 ? 2 : 4;
    bool byteForm = false, write = true;
    if (op < 0x40) {
        // In the arithmetic block bit 0 selects the operand size, and the low three bits 0 and 1
        // mean the ModRM operand is the destination. 01 (add) thus writes a dword, 03 only reads
        // one, and 39 reads too because row 7 is cmp, which stores no result.
        byteForm = (op & 1) == 0;
        write = (op & 7) < 2 && (op >> 3) != 7;
    } else if (op == 0x62 || op == 0x69 || op == 0x6B || op == 0x8A || op == 0x8B || op == 0x8E || op == 0x84 ||
               op == 0x85 || op == 0xC4 || op == 0xC5) {
        write = false;
        byteForm = op == 0x8A || op == 0x84;
        if (op == 0x62 || op == 0xC4 || op == 0xC5) {
            // BOUND (62) reads a lower and an upper limit, two words or dwords. C4 and C5 load a
            // far pointer, an offset plus a 2-byte selector: 6 bytes, or 4 with a 66 prefix.
            out->accessBytes = op == 0x62 ? 2 * word : word + 2;
            out->memoryWrite = false;
            return;
        }
    } else if (op >= 0x80 && op <= 0x83) {
        byteForm = op != 0x81;
        // Reg field 7 is cmp, which only sets flags.
        write = parts.reg != 7;
    } else if (op == 0x8C) {
        // Storing a segment register to memory writes 16 bits whatever the operand size is.
        out->accessBytes = 2;
        out->memoryWrite = true;
        return;
    } else if (op == 0x8D) {
        // LEA has a memory operand in form only: it computes the address and touches nothing
        // there.
        out->accessBytes = 0;
        out->memoryWrite = false;
        return;
    } else if (op == 0xF6 || op == 0xF7) {
        byteForm = op == 0xF6;
        // Of this group only not and neg store back; test, mul, imul, div and idiv just read the
        // operand.
        write = parts.reg == 2 || parts.reg == 3;
    } else if (op == 0xFE || op == 0xFF) {
        byteForm = op == 0xFE;
        // Reg 0 and 1 are inc and dec. The others take a call or jump target or a value to push
        // from memory, which is a read.
        write = parts.reg < 2;
    } else {
        // 86..89, 8F, C0, C1, C6, C7, D0..D3 write their operand.
        byteForm = op == 0x86 || op == 0x88 || op == 0xC0 || op == 0xC6 || op == 0xD0 || op == 0xD2;
    }
    out->accessBytes = byteForm ? 1 : word;
    out->memoryWrite = write;
}

// The same for the two-byte opcodes; MMX and the x87 save forms are opaque
// to the stack count.
void TwoByteAccess(const Parts& parts, const uint8_t* prefixSource, DecodedInstruction* out)
{
    const int op = parts.opcode - 0x100;
    const int word = parts.operand16 ? 2 : 4;
    out->accessBytes = word;
    // Written is the starting assumption. Only the branch for plain reads and the one for operands
    // that are not accessed clear it, so a new read-only opcode has to be added to one of them.
    out->memoryWrite = true;
    if ((op >= 0x40 && op <= 0x4F) || op == 0xA3 || op == 0xAF || op == 0xB6 || op == 0xB7 || op == 0xBE ||
        op == 0xBF || (op == 0xBA && parts.reg == 4)) {
        // CMOVcc, bit test, two-operand imul, MOVZX and MOVSX use the memory only as a source. BA
        // needs its reg field as well: /4 is the plain bit test, while the higher ones change the
        // bit.
        out->memoryWrite = false;
        // The widening moves read less than they deliver, so the size is that of the source, not
        // of the register.
        if (op == 0xB6 || op == 0xBE)
            out->accessBytes = 1;
        if (op == 0xB7 || op == 0xBF)
            out->accessBytes = 2;
    } else if (op >= 0x90 && op <= 0x9F) {
        out->accessBytes = 1;
    } else if (op == 0x1F || op == 0x18 || op == 0x0D) {
        // Hint forms, the long nop and the prefetches, carry an address but transfer no data.
        out->accessBytes = 0;
        out->memoryWrite = false;
    } else if (op == 0xC7) {
        // The 8 bytes are the pair of dwords that CMPXCHG8B compares and exchanges.
        out->accessBytes = 8;
    } else if (op == 0x77 || op == 0xAE || ((op >= 0x60 && op <= 0x7F) || op >= 0xD0)) {
        // SSE forms with a 66, F2 or F3 prefix keep the x87 alone; the
        // plain ones are MMX and share its registers.
        out->accessBytes = 16;
        if (op == 0x77 || op == 0xAE || !(parts.operand16 || parts.repeat))
            out->x87Kind = X87_OPAQUE;
        if (op == 0xAE)
            out->accessBytes = 512;
    } else if ((op >= 0x10 && op <= 0x17) || (op >= 0x28 && op <= 0x2F) || (op >= 0x50 && op <= 0x5F) ||
               op == 0xC2 || op == 0xC6) {
        out->accessBytes = 16;
    }
    (void)prefixSource;
}

// Works strictly from left to right, since each part decides the length of the next: prefixes,
// opcode, ModRM with its displacement, trailing bytes. Flow and memory access are derived once the
// length is known. On false, out may be half filled; DecodeInstruction clears it.
bool Decode(const uint8_t* code, int length, int at, DecodedInstruction* out, Parts* parts)
{
    memset(out, 0, sizeof *out);
    // Zero is a real register here (eax, or st(0) below), so "none" has to be set explicitly after
    // the memset.
    out->base = REGISTER_NONE;
    out->index = REGISTER_NONE;
    out->x87Register = -1;
    if (at < 0 || at >= length)
        return false;
    const uint8_t* p = code + at;
    // The processor accepts at most 15 bytes per instruction, prefixes included. The smaller of
    // that and the remaining buffer bounds each read below.
    const int limit = length - at < 15 ? length - at : 15;
    int n = 0;
    char form = 0;
    // Takes prefixes in any order and number; a run of them that reaches the limit without an
    // opcode is refused. Segment overrides and lock only add to the length, while 66, F2 and F3
    // are remembered.
    for (;;) {
        if (n >= limit)
            return false;
        form = kOneByte[p[n]];
        if (form != 'p')
            break;
        if (p[n] == 0x66)
            parts->operand16 = true;
        if (p[n] == 0xF2 || p[n] == 0xF3)
            parts->repeat = true;
        n++;
        parts->prefixes++;
    }
    parts->opcode = p[n++];
    if (form == 'x')
        return false;
    if (form == '2') {
        if (n >= limit)
            return false;
        parts->opcode = 0x100 + p[n];
        form = kTwoByte[p[n++]];
        if (form == 'x')
            return false;
        // Three-byte maps 0F 38 xx and 0F 3A xx: one more opcode byte.
        if (parts->opcode == 0x138 || parts->opcode == 0x13A) {
            if (n >= limit)
                return false;
            // The third opcode byte is skipped and not kept: parts->opcode stays 138h or 13Ah for
            // the whole map, which is enough for the length.
            n++;
            form = parts->opcode == 0x13A ? 'b' : 'm';
        }
    }
    const int op = parts->opcode;
    // Must precede the sizing of the immediate, because form g needs the reg field for it.
    if (form == 'm' || form == 'b' || form == 'z' || form == 'g' || form == 'F') {
        parts->modrmAt = n;
        // A ModRM that fits uses at least one byte, so 0 is free to mean that it ran past the end.
        int used = DecodeModrm(p + n, limit - n, parts, out);
        if (!used)
            return false;
        n += used;
    }
    int immediate = 0;
    switch (form) {
    case 'b': case 'i': immediate = 1; break;
    // The 66 prefix shortens these: 66 81 C1 34 12 is prefix, opcode, ModRM and a 2-byte
    // immediate, 5 bytes in all.
    case 'z': case 'I': immediate = parts->operand16 ? 2 : 4; break;
    case 'w': immediate = 2; break;
    // ENTER has a 16-bit frame size followed by an 8-bit nesting level.
    case 'e': immediate = 3; break;
    // The address counts as trailing bytes here; it is turned into a displacement further down.
    case 'a': immediate = 4; break;
    case 'f': immediate = 6; break;
    // Only reg 0 and 1, both TEST, carry an immediate; not, neg, mul and div end after the ModRM
    // operand.
    case 'g': immediate = parts->reg < 2 ? (op == 0xF6 ? 1 : parts->operand16 ? 2 : 4) : 0; break;
    case 'j': immediate = 1; break;
    case 'J': immediate = 4; break;
    default: break;
    }
    // The later Read calls at immediateAt rely on this check and do no bounds test of their own.
    if (n + immediate > limit)
        return false;
    parts->immediateAt = n;
    parts->immediateSize = immediate;
    n += immediate;
    out->length = n;

    if (form == 'j' || form == 'J') {
        // Counted from the start of the instruction, prefixes included, not from the start of the
        // buffer.
        out->relOffset = parts->immediateAt;
        out->relSize = immediate;
        // Relative to the end of the instruction: E8 at offset 10 with rel32 5 goes to 10 + 5 + 5
        // = 20, and EB FE at 10 jumps to itself, 10 + 2 - 2. The result is a buffer offset and may
        // lie outside the buffer.
        out->target = at + n + Read(p + parts->immediateAt, immediate);
        const bool always = op == 0xEB || op == 0xE9;
        // Whatever is neither E8, E9 nor EB among the j and J forms is conditional: Jcc in both
        // lengths, the LOOP family and JECXZ.
        out->flow = op == 0xE8 ? FLOW_CALL : always ? FLOW_JUMP : FLOW_BRANCH;
    } else if (op == 0xC2 || op == 0xC3) {
        out->flow = FLOW_RETURN;
    } else if (op == 0x9A || op == 0xEA || op == 0xCA || op == 0xCB || op == 0xCC || op == 0xCD || op == 0xCE ||
               op == 0xCF || op == 0xF1 || (op == 0xFF && parts->reg >= 2 && parts->reg <= 5)) {
        // Far transfers, interrupts and calls or jumps through a register or memory (FF /2 to /5):
        // control leaves, but no target offset can be computed.
        out->flow = FLOW_INDIRECT;
    }
    if (op == 0xFF && parts->reg == 7)
        return false;
    // FE defines only inc and dec, so the byte forms of call, jmp and push are refused.
    if (op == 0xFE && parts->reg >= 2)
        return false;
    // These moves between the accumulator and a fixed address have no ModRM, so the memory operand
    // is built here: A1 is a dword read, A2 a byte write. Base and index stay REGISTER_NONE.
    if (op == 0xA0 || op == 0xA1 || op == 0xA2 || op == 0xA3) {
        out->memory = true;
        out->displacement = Read(p + parts->immediateAt, 4);
        out->accessBytes = op & 1 ? (parts->operand16 ? 2 : 4) : 1;
        out->memoryWrite = op >= 0xA2;
    }
    // String instructions address memory implicitly through esi or edi. They have no operand to
    // describe, hence this flag while out->memory stays false.
    if ((op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF) || op == 0x6C || op == 0x6D)
        out->stringMemory = true;
    if (form == 'F') {
        if (!DecodeX87(op, parts, p + parts->modrmAt, out))
            return false;
    } else if (out->memory && op < 0x100 && !(op >= 0xA0 && op <= 0xA3)) {
        IntegerAccess(*parts, out);
    } else if (op >= 0x100) {
        // Without a memory operand only the effect on the x87 registers is left to settle. 0F 6F
        // C1 moves between MMX registers and is opaque; with a 66 prefix it works on SSE registers
        // and is not.
        if (out->memory)
            TwoByteAccess(*parts, p, out);
        else if (op == 0x177 || ((op >= 0x160 && op <= 0x17F) || op >= 0x1D0))
            if (op == 0x177 || !(parts->operand16 || parts->repeat))
                out->x87Kind = X87_OPAQUE;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Text

struct Text {
    char* out;
    int size;
    int used = 0;
    // The implicit this counts as argument 1, so the format string is 2 and its values start at 3.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (used >= size)
            return;
        va_list args;
        va_start(args, format);
        int n = vsnprintf(out + used, (size_t)(size - used), format, args);
        va_end(args);
        // vsnprintf returns the length the full text would have had, so a cut text must be
        // clamped: with size 8, used 5 and n 6 the end is 7, the terminator's place. Later calls
        // then find room for the terminator alone and the buffer stays terminated.
        if (n > 0)
            used = used + n < size ? used + n : size - 1;
    }
};

// A number as the listings write it: decimal below 10, else hex with h
// and a leading 0 before a letter.
void AddNumber(Text& t, uint32_t value)
{
    // 9 gives "9", 10 gives "0Ah", 16 gives "10h" and 255 gives "0FFh"; without the leading 0 the
    // last could be read as a name.
    if (value < 10) {
        t.Add("%u", value);
        return;
    }
    char hex[16];
    snprintf(hex, sizeof hex, "%X", value);
    t.Add("%s%sh", hex[0] >= 'A' ? "0" : "", hex);
}

const char* SizeName(int bytes)
{
    switch (bytes) {
    case 1: return "byte ";
    case 2: return "word ";
    case 4: return "dword ";
    case 8: return "qword ";
    case 10: return "tbyte ";
    // Sizes with no keyword, such as 0 or the 28 bytes of fldenv, print the bare brackets.
    default: return "";
    }
}

// withSize is false only for lea, whose operand has no size. Base and index come from d, but the
// scale is kept in parts alone, so both must stem from the same decode.
void AddMemory(Text& t, const DecodedInstruction& d, const Parts& parts, bool withSize)
{
    if (withSize)
        t.Add("%s", SizeName(d.accessBytes));
    t.Add("[");
    bool any = false;
    if (d.base != REGISTER_NONE) {
        t.Add("%s", kRegisters32[d.base]);
        any = true;
    }
    if (d.index != REGISTER_NONE) {
        t.Add("%s%s", any ? "+" : "", kRegisters32[d.index]);
        if (parts.scale > 1)
            t.Add("*%d", parts.scale);
        any = true;
    }
    // A zero displacement is dropped unless it is all there is: [ebp+0] prints as [ebp], but the
    // absolute address 0 still prints as [0].
    if (d.displacement || !any) {
        if (any)
            t.Add("%s", d.displacement < 0 ? "-" : "+");
        // After a register a negative displacement shows as a subtraction, [ebp-8]; standing alone
        // it is an address and prints unsigned, [80000000h]. Negating in 64 bits keeps the lowest
        // int32_t from overflowing.
        uint32_t magnitude = any && d.displacement < 0 ? (uint32_t)-(int64_t)d.displacement : (uint32_t)d.displacement;
        AddNumber(t, magnitude);
    }
    t.Add("]");
}

void AddRegister(Text& t, int reg, int bytes)
{
    t.Add("%s", bytes == 1 ? kRegisters8[reg] : bytes == 2 ? kRegisters16[reg] : kRegisters32[reg]);
}

// The r/m operand: a register of the size or the memory operand.
void AddRm(Text& t, const DecodedInstruction& d, const Parts& parts, int bytes)
{
    if (d.memory)
        AddMemory(t, d, parts, true);
    else
        AddRegister(t, parts.rm, bytes);
}

// An immediate: unsigned for a byte operand, else sign-extended as the
// instruction reads it.
void AddImmediate(Text& t, const uint8_t* p, const Parts& parts, int operandBytes = 4)
{
    int32_t v = Read(p + parts.immediateAt, parts.immediateSize);
    // FF as immediate prints as 0FFh for "mov al" but as -1 for "add eax" in its short form, which
    // sign-extends the byte. A full 4-byte immediate stays unsigned, so FFFFFFFF prints as
    // 0FFFFFFFFh.
    if (operandBytes == 1) {
        AddNumber(t, (uint32_t)(v & 0xFF));
    } else if (v < 0 && parts.immediateSize < 4) {
        t.Add("-");
        AddNumber(t, (uint32_t)-v);
    } else {
        AddNumber(t, (uint32_t)v);
    }
}

void AddX87(Text& t, const DecodedInstruction& d, const Parts& parts)
{
    if (parts.x87Memory) {
        t.Add("%s ", parts.x87Memory->name);
        AddMemory(t, d, parts, true);
        return;
    }
    if (parts.x87Single) {
        // The table holds the bare name, and the register form of fnstsw has ax as its fixed
        // destination. The memory form has returned above already.
        t.Add("%s%s", parts.x87Single->name, strcmp(parts.x87Single->name, "fnstsw") == 0 ? " ax" : "");
        return;
    }
    const X87RegisterForm& f = *parts.x87Register;
    switch (f.operands) {
    case OPERANDS_ST_STI: t.Add("%s st,st(%d)", f.name, parts.rm); break;
    case OPERANDS_STI_ST: t.Add("%s st(%d),st", f.name, parts.rm); break;
    default: t.Add("%s st(%d)", f.name, parts.rm); break;
    }
}

// The integer instructions compiled code and the glue use; false for the
// rest (printed as bytes).
bool AddInteger(Text& t, const uint8_t* p, int at, const DecodedInstruction& d, const Parts& parts)
{
    const int op = parts.opcode;
    const int word = parts.operand16 ? 2 : 4;
    if (d.flow == FLOW_BRANCH || d.flow == FLOW_JUMP || d.flow == FLOW_CALL) {
        const char* name = op == 0xE8 ? "call" : op == 0xE9 || op == 0xEB ? "jmp" : nullptr;
        // Declared outside the if because name may point to it until the text is added. Eight
        // bytes suffice: j plus at most two letters and the terminator.
        char jcc[8];
        if (!name && ((op >= 0x70 && op <= 0x7F) || (op >= 0x180 && op <= 0x18F))) {
            snprintf(jcc, sizeof jcc, "j%s", kConditions[op & 15]);
            name = jcc;
        }
        // Only E0 to E3 can arrive here without a name, since the other relative forms were named
        // above.
        if (!name)
            name = op == 0xE3 ? "jecxz" : op == 0xE2 ? "loop" : op == 0xE1 ? "loope" : "loopne";
        t.Add("%s ", name);
        // A target ahead of the buffer's start has a negative offset and is printed with a minus
        // sign.
        if (d.target < 0) {
            t.Add("-");
            AddNumber(t, (uint32_t)-d.target);
        } else {
            AddNumber(t, (uint32_t)d.target);
        }
        return true;
    }
    // The low three bits pick the operand order, bits 3 to 5 the operation: 2B is row 5, column 3,
    // so "sub reg,r/m". Columns 6 and 7 hold unrelated instructions and fall through.
    if (op < 0x40 && (op & 7) < 6) {
        const int bytes = (op & 1) ? word : 1;
        t.Add("%s ", kArithmetic[op >> 3]);
        switch (op & 7) {
        case 0: case 1: AddRm(t, d, parts, bytes); t.Add(","); AddRegister(t, parts.reg, bytes); break;
        case 2: case 3: AddRegister(t, parts.reg, bytes); t.Add(","); AddRm(t, d, parts, bytes); break;
        // Columns 4 and 5 have no ModRM; the destination is register 0, al or eax by size.
        default: AddRegister(t, 0, bytes); t.Add(","); AddImmediate(t, p, parts, bytes); break;
        }
        return true;
    }
    if (op >= 0x40 && op <= 0x5F) {
        static const char* const names[4] = {"inc", "dec", "push", "pop"};
        // The four names cover eight opcodes each, the register being in the low bits: 55 gives
        // (55h - 40h) >> 3 = 2, push, and register 5, ebp.
        t.Add("%s %s", names[(op - 0x40) >> 3], kRegisters32[op & 7]);
        return true;
    }
    if (op >= 0x80 && op <= 0x83) {
        const int bytes = op == 0x81 || op == 0x83 ? word : 1;
        t.Add("%s ", kArithmetic[parts.reg]);
        AddRm(t, d, parts, bytes);
        t.Add(",");
        AddImmediate(t, p, parts, bytes);
        return true;
    }
    if (op >= 0x84 && op <= 0x8B) {
        // One name per opcode pair. Only the last pair, 8A and 8B, loads a register from the ModRM
        // operand, so only it prints the register first.
        static const char* const names[4] = {"test", "xchg", "mov", "mov"};
        const int bytes = (op & 1) ? word : 1;
        t.Add("%s ", names[(op - 0x84) >> 1]);
        if (op >= 0x8A) {
            AddRegister(t, parts.reg, bytes);
            t.Add(",");
            AddRm(t, d, parts, bytes);
        } else {
            AddRm(t, d, parts, bytes);
            t.Add(",");
            AddRegister(t, parts.reg, bytes);
        }
        return true;
    }
    if (op == 0x8D) {
        t.Add("lea %s,", kRegisters32[parts.reg]);
        AddMemory(t, d, parts, false);
        return true;
    }
    if (op >= 0xB0 && op <= 0xBF) {
        t.Add("mov ");
        AddRegister(t, op & 7, op < 0xB8 ? 1 : word);
        t.Add(",");
        AddImmediate(t, p, parts, op < 0xB8 ? 1 : word);
        return true;
    }
    if (op == 0xC6 || op == 0xC7) {
        t.Add("mov ");
        AddRm(t, d, parts, op == 0xC6 ? 1 : word);
        t.Add(",");
        AddImmediate(t, p, parts, op == 0xC6 ? 1 : word);
        return true;
    }
    if (op == 0xC0 || op == 0xC1 || (op >= 0xD0 && op <= 0xD3)) {
        t.Add("%s ", kShifts[parts.reg]);
        AddRm(t, d, parts, (op & 1) ? word : 1);
        // C0 and C1 carry the count as a byte, D0 and D1 shift by one, D2 and D3 by cl: D1 E0
        // prints "shl eax,1".
        if (op <= 0xC1) {
            t.Add(",");
            AddImmediate(t, p, parts);
        } else {
            t.Add(op >= 0xD2 ? ",cl" : ",1");
        }
        return true;
    }
    if (op == 0xF6 || op == 0xF7 || op == 0xFE || op == 0xFF) {
        // Shared by FE and FF. Decode has refused FE from reg 2 on and FF /7, so the last entry
        // merely fills the table.
        static const char* const group5[8] = {"inc", "dec", "call", "callf", "jmp", "jmpf", "push", "?"};
        t.Add("%s ", op >= 0xFE ? group5[parts.reg] : kGroup3[parts.reg]);
        AddRm(t, d, parts, (op & 1) ? word : 1);
        if (op <= 0xF7 && parts.reg < 2) {
            t.Add(",");
            AddImmediate(t, p, parts, (op & 1) ? word : 1);
        }
        return true;
    }
    if (op == 0x69 || op == 0x6B || op == 0x1AF) {
        t.Add("imul %s,", kRegisters32[parts.reg]);
        AddRm(t, d, parts, word);
        // 0F AF multiplies register by operand and has no immediate; 69 and 6B are the
        // three-operand forms.
        if (op != 0x1AF) {
            t.Add(",");
            AddImmediate(t, p, parts);
        }
        return true;
    }
    if (op >= 0x190 && op <= 0x19F) {
        t.Add("set%s ", kConditions[op & 15]);
        AddRm(t, d, parts, 1);
        return true;
    }
    if (op >= 0x140 && op <= 0x14F) {
        t.Add("cmov%s %s,", kConditions[op & 15], kRegisters32[parts.reg]);
        AddRm(t, d, parts, word);
        return true;
    }
    if (op == 0x1B6 || op == 0x1B7 || op == 0x1BE || op == 0x1BF) {
        t.Add("%s %s,", op < 0x1BE ? "movzx" : "movsx", kRegisters32[parts.reg]);
        // Size of the source: the low opcode bit tells a word from a byte, while the destination
        // is printed as a 32-bit register.
        AddRm(t, d, parts, (op & 1) ? 2 : 1);
        return true;
    }
    if (op == 0x11F) {
        t.Add("nop ");
        AddRm(t, d, parts, word);
        return true;
    }
    if (op == 0x68 || op == 0x6A) {
        t.Add("push ");
        AddImmediate(t, p, parts);
        return true;
    }
    if (op == 0xC8) {
        // The frame size is put together low byte first and printed in decimal, unlike other
        // immediates: C8 10 00 00 gives "enter 16,0".
        t.Add("enter %d,%d", p[parts.immediateAt] | p[parts.immediateAt + 1] << 8, p[parts.immediateAt + 2]);
        return true;
    }
    if (op == 0xA8 || op == 0xA9) {
        t.Add("test %s,", op == 0xA8 ? "al" : "eax");
        AddImmediate(t, p, parts, op == 0xA8 ? 1 : word);
        return true;
    }
    struct Plain {
        int op;
        const char* name;
    };
    // Instructions without explicit operands, found by the combined opcode number, so 1A2h is 0F
    // A2. A repeat prefix is put in front: F3 AB prints "rep stosd".
    static const Plain plain[] = {{0x90, "nop"}, {0x99, "cdq"}, {0x9B, "wait"}, {0x9C, "pushfd"}, {0x9D, "popfd"},
                                  {0x9E, "sahf"}, {0x9F, "lahf"}, {0xC3, "ret"}, {0xC9, "leave"}, {0xCC, "int3"},
                                  {0xF5, "cmc"}, {0xF8, "clc"}, {0xF9, "stc"}, {0xFC, "cld"}, {0xFD, "std"},
                                  {0x1A2, "cpuid"}, {0x131, "rdtsc"}, {0xA4, "movsb"}, {0xA5, "movsd"},
                                  {0xAA, "stosb"}, {0xAB, "stosd"}};
    for (const Plain& q : plain) {
        if (q.op == op) {
            t.Add("%s%s", parts.repeat ? "rep " : "", q.name);
            return true;
        }
    }
    if (op == 0xC2) {
        t.Add("ret ");
        AddImmediate(t, p, parts);
        return true;
    }
    (void)at;
    // Nothing has been added to t on this path. FormatInstruction depends on that, as it goes on
    // to write the byte listing into the same buffer.
    return false;
}

}  // namespace

// Callers get either a complete description or, on false, one with length 0 and no registers,
// whatever Decode had filled in before it gave up. FormatInstruction takes length 0 as its sign to
// print a single byte.
bool DecodeInstruction(const uint8_t* code, int length, int at, DecodedInstruction* out)
{
    Parts parts;
    if (Decode(code, length, at, out, &parts))
        return true;
    memset(out, 0, sizeof *out);
    out->base = REGISTER_NONE;
    out->index = REGISTER_NONE;
    out->x87Register = -1;
    return false;
}

// Decodes the bytes a second time, because the names and field values the text needs live in Parts
// and are not part of DecodedInstruction. The code must be unchanged since the first decode for
// the two to agree.
void FormatInstruction(const uint8_t* code, int at, const DecodedInstruction& instruction, char* out, int size)
{
    if (size <= 0)
        return;
    out[0] = 0;
    Text t{out, size};
    Parts parts;
    DecodedInstruction d;
    // Ends the buffer at the instruction's own last byte, so the second decode cannot read beyond
    // what the first one covered.
    const int length = instruction.length > 0 ? at + instruction.length : at + 1;
    if (instruction.length > 0 && Decode(code, length, at, &d, &parts)) {
        // Relative targets are offsets of the same buffer as the caller's.
        d.target = instruction.target;
        const uint8_t* p = code + at;
        if (parts.x87Memory || parts.x87Register || parts.x87Single) {
            AddX87(t, d, parts);
            return;
        }
        if (AddInteger(t, p, at, d, parts))
            return;
    }
    // Reached for refused bytes and for instructions that AddInteger has no text for. The former
    // print one byte, so a listing can move on by one; the latter print all their bytes, for
    // example "db 0Fh,0Bh" in form.
    t.Add("db ");
    const int n = instruction.length > 0 ? instruction.length : 1;
    for (int i = 0; i < n; i++) {
        t.Add("%s", i ? "," : "");
        AddNumber(t, code[at + i]);
    }
}
