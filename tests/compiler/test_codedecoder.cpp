// The decoder of assembled code: lengths, branch targets, memory operands,
// x87 stack moves and listing text of the forms compiled code and the glue
// use, refusals instead of guesses, and every template of the table read
// to its end with stack moves that agree with its declared registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/CodeDecoder.h"
#include "compiler/CodeEmit.h"
#include "compiler/CodeTemplate.h"
#include "compiler/StackFlow.h"
#include "tests/compiler/HexBytes.h"

namespace {

enum : int { NONE = REGISTER_NONE, EDI = REGISTER_EDI, EBP = REGISTER_EBP, EAX = REGISTER_EAX };

struct Case {
    const char* bytes;
    int length;
    const char* text;
    int x87Delta;
    int x87Kind;
    int base;             // of the memory operand, NONE without one
    bool write;
};

// Each form once, with what the analysis reads from it. Catches a wrong
// length (every later instruction would be misread), a lost push or pop
// (a wrong depth) and a write taken for a read.
TEST(CodeDecoder, ReadsTheFormsOfCompiledCode)
{
    const Case cases[] = {
        {"DB AF 10 00 00 00", 6, "fld tbyte [edi+10h]", 1, X87_LOAD_EXTENDED, EDI, false},
        {"DB 2F", 2, "fld tbyte [edi]", 1, X87_LOAD_EXTENDED, EDI, false},
        {"DB 6F 10", 3, "fld tbyte [edi+10h]", 1, X87_LOAD_EXTENDED, EDI, false},
        {"DB BF 00 02 00 00", 6, "fstp tbyte [edi+200h]", -1, X87_STORE_EXTENDED, EDI, true},
        {"DD 87 18 20 00 00", 6, "fld qword [edi+2018h]", 1, X87_NONE, EDI, false},
        {"D9 5D FC", 3, "fstp dword [ebp-4]", -1, X87_NONE, EBP, true},
        {"DB 3C D8", 3, "fstp tbyte [eax+ebx*8]", -1, X87_STORE_EXTENDED, EAX, true},
        {"D9 C1", 2, "fld st(1)", 1, X87_LOAD_REGISTER, NONE, false},
        {"D8 CA", 2, "fmul st,st(2)", 0, X87_NONE, NONE, false},
        {"DC E9", 2, "fsub st(1),st", 0, X87_NONE, NONE, false},
        {"DE C9", 2, "fmulp st(1),st", -1, X87_NONE, NONE, false},
        {"DE F1", 2, "fdivrp st(1),st", -1, X87_NONE, NONE, false},
        {"DF F1", 2, "fcomip st,st(1)", -1, X87_NONE, NONE, false},
        {"DE D9", 2, "fcompp", -2, X87_NONE, NONE, false},
        {"DD D8", 2, "fstp st(0)", -1, X87_NONE, NONE, false},
        {"D9 EE", 2, "fldz", 1, X87_NONE, NONE, false},
        {"D9 FB", 2, "fsincos", 1, X87_NONE, NONE, false},
        {"DF E0", 2, "fnstsw ax", 0, X87_NONE, NONE, false},
        {"DA C9", 2, "fcmove st,st(1)", 0, X87_NONE, NONE, false},
        {"DD C1", 2, "ffree st(1)", 0, X87_OPAQUE, NONE, false},
        {"DB E3", 2, "fninit", 0, X87_OPAQUE, NONE, false},
        {"DD 36", 2, "fnsave [esi]", 0, X87_OPAQUE, REGISTER_ESI, true},
        {"DB 87 D0 00 00 00", 6, "fild dword [edi+0D0h]", 1, X87_NONE, EDI, false},
        {"DF 47 FA", 3, "fild word [edi-6]", 1, X87_NONE, EDI, false},
        {"3B 8F F0 01 00 00", 6, "cmp ecx,dword [edi+1F0h]", 0, X87_NONE, EDI, false},
        {"FF 8F F8 01 00 00", 6, "dec dword [edi+1F8h]", 0, X87_NONE, EDI, true},
        {"89 87 F8 01 00 00", 6, "mov dword [edi+1F8h],eax", 0, X87_NONE, EDI, true},
        {"C7 87 50 01 00 00 FC 00 00 00", 10, "mov dword [edi+150h],0FCh", 0, X87_NONE, EDI, true},
        {"66 C7 07 01 00", 5, "mov word [edi],1", 0, X87_NONE, EDI, true},
        {"F6 87 3C 02 00 00 FF", 7, "test byte [edi+23Ch],0FFh", 0, X87_NONE, EDI, false},
        {"C6 87 3C 02 00 00 00", 7, "mov byte [edi+23Ch],0", 0, X87_NONE, EDI, true},
        {"8D 44 24 F0", 4, "lea eax,[esp-10h]", 0, X87_NONE, REGISTER_ESP, false},
        {"0F 1F 40 00", 4, "nop [eax]", 0, X87_NONE, EAX, false},
        {"0F 94 C0", 3, "sete al", 0, X87_NONE, NONE, false},
        {"C8 B0 00 00", 4, "enter 176,0", 0, X87_NONE, NONE, false},
        {"C9", 1, "leave", 0, X87_NONE, NONE, false},
        {"9E", 1, "sahf", 0, X87_NONE, NONE, false},
        {"F3 A5", 2, "rep movsd", 0, X87_NONE, NONE, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> code = HexBytes(c.bytes);
        DecodedInstruction d;
        ASSERT_TRUE(DecodeInstruction(code.data(), (int)code.size(), 0, &d)) << c.bytes;
        EXPECT_EQ(c.length, d.length) << c.bytes;
        char text[80];
        FormatInstruction(code.data(), 0, d, text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.bytes;
        EXPECT_EQ(c.x87Delta, d.x87Delta) << c.bytes;
        EXPECT_EQ(c.x87Kind, d.x87Kind) << c.bytes;
        if (c.base != NONE) {
            EXPECT_TRUE(d.memory) << c.bytes;
            EXPECT_EQ(c.base, d.base) << c.bytes;
        } else {
            EXPECT_FALSE(d.memory) << c.bytes;
        }
        EXPECT_EQ(c.write, d.memoryWrite) << c.bytes;
    }
}

// Branches give their targets from the start of the buffer decoded; calls,
// returns and string instructions are marked.
TEST(CodeDecoder, BranchesCallsAndStrings)
{
    //   0 JBE +11Bh   6 JNZ -2   8 CALL   13 RET   14 REP MOVSD   16 JMP rel8 0
    std::vector<uint8_t> code = HexBytes("0F 86 1B 01 00 00 75 FE E8 DE AD BE EF C3 F3 A5 EB 00");
    struct Flow {
        int at, flow, target;
    } flows[] = {{0, FLOW_BRANCH, 0x121}, {6, FLOW_BRANCH, 6}, {8, FLOW_CALL, 13 + (int32_t)0xEFBEADDE},
                 {13, FLOW_RETURN, 0},    {16, FLOW_JUMP, 18}};
    for (const Flow& f : flows) {
        DecodedInstruction d;
        ASSERT_TRUE(DecodeInstruction(code.data(), (int)code.size(), f.at, &d)) << f.at;
        EXPECT_EQ(f.flow, d.flow) << f.at;
        if (f.flow != FLOW_RETURN) {
            EXPECT_EQ(f.target, d.target) << f.at;
        }
    }
    DecodedInstruction d;
    ASSERT_TRUE(DecodeInstruction(code.data(), (int)code.size(), 14, &d));
    EXPECT_TRUE(d.stringMemory);
    char text[80];
    ASSERT_TRUE(DecodeInstruction(code.data(), (int)code.size(), 0, &d));
    FormatInstruction(code.data(), 0, d, text, sizeof text);
    EXPECT_STREQ("jbe 121h", text);
}

// Bytes it cannot be sure of are refused: a 16-bit address form, an
// undefined x87 form, an instruction cut off by the end.
TEST(CodeDecoder, RefusesWhatItDoesNotKnow)
{
    for (const char* hex : {"67 8B 00", "DD 28", "D9 E2", "DB AF 10", "0F"}) {
        std::vector<uint8_t> code = HexBytes(hex);
        DecodedInstruction d;
        EXPECT_FALSE(DecodeInstruction(code.data(), (int)code.size(), 0, &d)) << hex;
        EXPECT_EQ(0, d.length) << hex;
        char text[80];
        FormatInstruction(code.data(), 0, d, text, sizeof text);
        EXPECT_EQ(0, strncmp(text, "db ", 3)) << hex;
    }
}

// Every template reads to its end. Where the stack can be followed from
// its operands, it never needs more registers than its operands and its
// declared scratch registers, and it leaves exactly its result.
// Catches an x87 form the decoder gets wrong anywhere in the catalogue.
TEST(CodeDecoder, ReadsEveryTemplate)
{
    fixupTemplates();
    int templates = 0, followed = 0;
    for (int op = 1; op < TEMPLATE_OPERATIONS; op++) {
        if (op == OP_COLLECT_REFERENCES || !g_TemplateTable[op])
            continue;
        for (const CodeTemplate* t = g_TemplateTable[op]; t->code; t++) {
            templates++;
            int operands = 0;
            for (int k = 0; k < t->operandCount; k++)
                operands += TypeFootprint(t->operandTypes[k]);
            StackFlow flow;
            flow.Analyse(t->code, t->codeLength, operands);
            EXPECT_TRUE(flow.decoded) << t->name;
            if (!flow.followed)
                continue;
            followed++;
            EXPECT_LE(flow.peak, operands + t->scratchRegisters) << t->name;
            // The runtime templates (86..100, 102) leave the stack as they
            // found it; "change" reorders its operands.
            const bool runtime = (op >= 86 && op <= 100) || op == 102;
            const int result = runtime ? 0 : op == OP_CHANGE ? operands : TypeFootprint(t->resultType);
            EXPECT_EQ(result, flow.endDepth) << t->name;
        }
    }
    EXPECT_GT(templates, 500);
    EXPECT_GT(followed, templates * 8 / 10);
}

}  // namespace
