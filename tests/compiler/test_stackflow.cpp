// The stack-depth analysis of compiled code: leading loads and trailing
// stores as the register hand-over sees them, branches that forbid leaving
// them out, depths that paths must agree on, and the writes it tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/StackFlow.h"
#include "tests/compiler/HexBytes.h"

namespace {

StackFlow Analyse(const char* hex)
{
    std::vector<uint8_t> code = HexBytes(hex);
    StackFlow flow;
    flow.Analyse(code.data(), (int)code.size());
    return flow;
}

// z = z * z + c as compiled: loads of z first, stores of z last. The
// loads and stores are found with their slots, the depth peaks at four,
// and only z's bytes are written.
const char kStep[] =
    "DB AF 10 00 00 00  DB AF 00 00 00 00"   // FLD z.im; FLD z.re
    "D9 C0 D8 CA D8 C0 D9 CA DC E9 D8 C0 D8 C1 DE C9"
    "DD 87 18 20 00 00  DD 87 10 20 00 00  DE C2 DE C2"
    "DB BF 00 00 00 00  DB BF 10 00 00 00";  // FSTP z.re; FSTP z.im

TEST(StackFlow, FindsTheLoadsAndStoresAtTheEnds)
{
    StackFlow flow = Analyse(kStep);
    ASSERT_TRUE(flow.followed);
    EXPECT_EQ(4, flow.peak);
    EXPECT_EQ(0, flow.endDepth);
    std::vector<int> slots;
    ASSERT_EQ(2, flow.LeadingLoads(&slots));
    EXPECT_EQ((std::vector<int>{0x10, 0x00}), slots);
    int start = -1;
    ASSERT_EQ(2, flow.TrailingStores(&slots, &start));
    EXPECT_EQ((std::vector<int>{0x00, 0x10}), slots);
    EXPECT_EQ(44, start);
    EXPECT_TRUE(flow.LoadsExtended(0x10));
    EXPECT_FALSE(flow.LoadsExtended(0x2010));   // a double, not an 80-bit load
    EXPECT_TRUE(flow.Writes(0x00, 0x0A));
    EXPECT_TRUE(flow.Writes(0x10, 0x1A));
    EXPECT_FALSE(flow.Writes(0x20, 0x2A));
    EXPECT_FALSE(flow.unknownWrites);
}

// Branches decide what may be left out: a loop back to the entry keeps
// every leading load, a branch past a store keeps every trailing store,
// a branch to the first store keeps them all.
TEST(StackFlow, BranchTargetsKeepLoadsAndStores)
{
    struct Case {
        const char* code;
        int loads, stores;
    } cases[] = {
        // FLD a; FSTP b; DEC ECX; JNZ 0 (back to the load)
        {"DB AF 40 00 00 00 DB BF 50 00 00 00 49 75 F1", 0, 0},
        // FLD a; FLD1; FCOMIP; JB end; FLD1; FSTP b   (the store is skipped)
        {"DB AF 40 00 00 00 D9 E8 DF F1 DD D8 72 08 D9 E8 DB BF 50 00 00 00", 1, 0},
        // FLDZ; FLD1; FCOMIP; JB +0 (lands on the store); FSTP b
        {"D9 EE D9 E8 DF F1 72 00 DB BF 50 00 00 00", 0, 1},
    };
    for (const Case& c : cases) {
        StackFlow flow = Analyse(c.code);
        ASSERT_TRUE(flow.followed) << c.code;
        std::vector<int> slots;
        int start;
        EXPECT_EQ(c.loads, flow.LeadingLoads(&slots)) << c.code;
        EXPECT_EQ(c.stores, flow.TrailingStores(&slots, &start)) << c.code;
    }
}

// Code the depth count cannot follow: paths that disagree, a register
// below what the code pushed, a stack beyond eight, an opaque instruction,
// a call. Only an exit (a branch out of the code) is kept with its depth.
TEST(StackFlow, GivesUpWhereTheDepthIsUnknown)
{
    struct Case {
        const char* code;
        bool followed;
    } cases[] = {
        {"85 C0 74 02 D9 E8 90", false},                          // JZ over a push: 0 and 1 meet
        {"D9 E8 D9 C9", false},                                    // FXCH ST(1) with one register
        {"D9 EE D9 EE D9 EE D9 EE D9 EE D9 EE D9 EE D9 EE D9 EE", false},   // nine pushes
        {"D9 EE DD C1 DD D8", false},                              // FFREE
        {"E8 00 00 00 00", false},                                 // a call
        {"D9 EE DD D8 0F 84 00 01 00 00", true},                   // JZ out of the code
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.followed, Analyse(c.code).followed) << c.code;
    StackFlow exit = Analyse(cases[5].code);
    ASSERT_EQ(1u, exit.exits.size());
    EXPECT_EQ(4, exit.exits[0].at);
    EXPECT_EQ(0, exit.exits[0].depth);
}

// Writes it cannot place in the data block: through another register, with
// an index, by a string instruction. The frame (EBP) is not the block.
TEST(StackFlow, WritesOutsideTheBlockAreUnknown)
{
    struct Case {
        const char* code;
        bool unknown;
    } cases[] = {
        {"D9 5D FC", false},   // FSTP dword [ebp-4]
        {"DB 3B", true},       // FSTP tbyte [ebx]
        {"DB 3C 07", true},    // FSTP tbyte [edi+eax]
        {"F3 AB", true},       // REP STOSD
        {"8B 07", false},      // MOV eax,[edi]: a read
    };
    for (const Case& c : cases) {
        StackFlow flow = Analyse(c.code);
        EXPECT_EQ(c.unknown, flow.unknownWrites) << c.code;
        EXPECT_EQ(c.unknown, flow.Writes(0x1000, 0x1010)) << c.code;
    }
    StackFlow garbage = Analyse("DB E0");
    EXPECT_FALSE(garbage.decoded);
    EXPECT_TRUE(garbage.Writes(0, 1));   // undecoded code may write anything
}

}  // namespace
