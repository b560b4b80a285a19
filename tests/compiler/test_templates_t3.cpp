// The comparison and logic templates (plain and "_opt" forms, as values and
// as conditional jumps), isNaN / isFinite, the vector, complex and
// quaternion builders, the noise functions, trafoHistory, random.real,
// sincos, the runtime bookkeeping of compiled iteration loops and the array
// and attractor templates of operation 87.
#include "tests/compiler/TemplateHarness.h"

#include <functional>

#include "compiler/NoiseTables.h"
#include "tests/compiler/NoiseReference.h"

namespace {

const long double INF = INFINITY;
const long double QNAN = NAN;
// The literal has no L suffix, so this is the double nearest to 1e-11 widened to long double.
// Written with the suffix, the references would compare against a slightly different limit than a
// double constant gives.
const long double EPS = 1e-11;   // the tolerance of == and != (a double)

// ---------------------------------------------------------------------------
// Helpers

TValue Truth(bool b)
{
    return Real(b ? 1 : 0);
}

// The code of a template as the compiler copies it for a conditional jump:
// a plain form up to its last SAHF, an "_opt" form without its 8-byte
// tail. The cut must fall exactly where the template's value selection
// begins.
std::vector<uint8_t> ConditionCode(const CodeTemplate* t, bool opt)
{
    // The bytes are copied, so both cuts below work on a private vector and the catalogue's
    // template is never modified.
    std::vector<uint8_t> code(t->code, t->code + t->codeLength);
    if (opt) {
        EXPECT_GE(code.size(), 8u);
        // The tail is four two-byte instructions: FLD1, FLDZ, FCMOVcc ST, ST(1) and FSTP ST(1).
        // After the two loads ST is 0 and ST(1) is 1; the conditional move replaces the 0 by 1
        // when the condition holds, and the final pop leaves a single value. Loads do not touch
        // EFLAGS, so the flags are already complete where the tail begins, and a jump can take its
        // place.
        static const uint8_t head[] = {0xD9, 0xE8, 0xD9, 0xEE};
        EXPECT_EQ(memcmp(&code[code.size() - 8], head, 4), 0) << "tail starts FLD1; FLDZ";
        EXPECT_EQ(code[code.size() - 2], 0xDD);
        EXPECT_EQ(code[code.size() - 1], 0xD9);
        // FCMOVcc ST, ST(1) of the condition of jumpIfTrue
        static const struct { int jump; uint8_t a, b; } fcmov[] = {
            {0x82, 0xDA, 0xC1}, {0x83, 0xDB, 0xC1}, {0x84, 0xDA, 0xC9},
            {0x85, 0xDB, 0xC9}, {0x86, 0xDA, 0xD1}, {0x87, 0xDB, 0xD1}};
        // A jumpIfTrue outside the six conditions of the table fails here, since FCMOVcc would
        // then have no form to compare the tail with.
        bool found = false;
        for (const auto& f : fcmov)
            if (f.jump == t->jumpIfTrue) {
                found = true;
                EXPECT_EQ(code[code.size() - 4], f.a);
                EXPECT_EQ(code[code.size() - 3], f.b);
            }
        EXPECT_TRUE(found);
        code.resize(code.size() - 8);
    } else {
        // The scan runs backwards for byte 0x9E, the SAHF opcode, and stops just behind it. None
        // of the eight bytes that may follow is 0x9E, so the search cannot stop inside them. With
        // a 20-byte template whose SAHF is byte 11, cut becomes 12 and eight bytes remain.
        size_t cut = code.size();
        while (cut > 0 && code[cut - 1] != 0x9E)
            cut--;
        EXPECT_GT(cut, 0u) << "no SAHF";
        // after the SAHF: Jcc +4; FLDZ; JMP +2; FLD1
        const uint8_t rest[] = {(uint8_t)(0x70 | (t->jumpIfTrue & 0x0F)), 0x04, 0xD9, 0xEE, 0xEB, 0x02,
                                0xD9, 0xE8};
        // The length is compared before the bytes, so memcmp runs only when the remainder is as
        // long as the expected sequence. The first expected byte is the short form of the near
        // jump: 0x84 keeps its low digit and becomes 0x74.
        EXPECT_EQ(code.size() - cut, sizeof rest);
        if (code.size() - cut == sizeof rest) {
            EXPECT_EQ(memcmp(&code[cut], rest, sizeof rest), 0);
        }
        // The SAHF itself stays in the kept part. Without it the comparison result would remain in
        // AH and the appended jump would test unrelated flags.
        code.resize(cut);
    }
    return code;
}

// Runs the template cut for a conditional jump, followed by the near jump
// 0F jump (taken: FLD1, else FLDZ), and answers whether it was taken.
bool JumpTaken(TemplateRunner& runner, const std::vector<uint8_t>& cut, int jump,
               const std::vector<TValue>& row, int fillers)
{
    // The cut is copied because the caller reuses it for both jump bytes and for every row.
    std::vector<uint8_t> code = cut;
    // 0F xx rel32=7: over FLDZ (2) and JMP rel32 (5) to FLD1
    const uint8_t tailBytes[] = {0x0F, (uint8_t)jump, 7, 0, 0, 0, 0xD9, 0xEE, 0xE9, 2, 0, 0, 0, 0xD9, 0xE8};
    // When the jump is not taken, FLDZ runs and the E9 jump with displacement 2 skips the FLD1.
    // When it is taken, displacement 7 lands on FLD1. Either way exactly one value is pushed, 0 or
    // 1, and execution reaches the end of the appended bytes.
    code.insert(code.end(), tailBytes, tailBytes + sizeof tailBytes);
    TemplateRunOptions options;
    options.fillers = fillers;
    TemplateRun run = runner.Run(code.data(), (int)code.size(), row, 1, options);
    EXPECT_FALSE(run.stackFault());
    // The one register above the fillers is the 0 or 1 of the tail, so any further register would
    // be an operand or an intermediate value that the cut code failed to pop.
    EXPECT_EQ(run.registersAfter, fillers + 1) << "the cut code must leave no register";
    EXPECT_EQ(run.fillers, TemplateRunner::ExpectedFillers(fillers));
    EXPECT_EQ(run.espChange, 0);
    // The size test comes first, so a run without a result reads as "not taken" instead of
    // indexing an empty vector.
    return run.result.size() == 1 && run.result[0] == 1;
}

// CheckTemplate, plus: both jump bytes of the template follow its truth
// value when the template is cut for a conditional jump.
void CheckCondition(int op, const char* name, TemplateReference reference,
                    const std::vector<std::vector<TValue>>& rows, bool opt)
{
    // The template is first checked as a value with its own ending in place; only then is that
    // ending cut away and replaced by a jump, using the same rows and the same reference.
    CheckTemplate(op, name, reference, rows);
    SCOPED_TRACE(std::string(name) + " as a condition");
    CodeTemplate* t = FindTemplate(op, name);
    ASSERT_TRUE(t);
    // ConditionCode derives the expected ending from this byte, so a template without one stops
    // the helper here.
    ASSERT_NE(t->jumpIfTrue, 0);
    std::vector<uint8_t> cut = ConditionCode(t, opt);
    TemplateRunner runner;
    ASSERT_TRUE(runner.ok());
    for (const std::vector<TValue>& row : rows) {
        SCOPED_TRACE("operands " + RowText(row));
        // The truth value comes from the reference and not from the template's earlier run, so an
        // error in the template cannot confirm itself.
        bool truth = reference(row).c[0] != 0;
        int fillers = TemplateFillers(t, row);
        // Both jump bytes run on the same flags and must give opposite answers for every row. For
        // a NaN operand this means that jumpIfFalse has to be taken whenever the reference says 0.
        EXPECT_EQ(JumpTaken(runner, cut, t->jumpIfTrue, row, fillers), truth) << "jumpIfTrue";
        EXPECT_EQ(JumpTaken(runner, cut, t->jumpIfFalse, row, fillers), !truth) << "jumpIfFalse";
    }
}

// Like CheckTemplate for templates that read fields of the data block:
// prepare() writes them before every run; the block must be unchanged
// afterwards.
void CheckTemplateOnData(int op, const char* name, TemplateReference reference,
                         const std::vector<std::vector<TValue>>& rows,
                         const std::function<void(uint8_t*)>& prepare,
                         const TemplateTolerance& tol = TemplateTolerance(), bool checkScratch = true)
{
    SCOPED_TRACE(name);
    // The fix-up precedes the lookup and every read of the template's code.
    EnsureTemplatesFixedUp();
    CodeTemplate* t = FindTemplate(op, name);
    ASSERT_TRUE(t);
    TemplateRunner runner;
    ASSERT_TRUE(runner.ok());
    // The number of x87 registers the result occupies follows from the result type; it is used
    // both to collect the result and to predict the stack depth after the run.
    int resultRegisters = TemplateFootprint(t->resultType);
    // The flag gathers over all rows, because a template may reach its deepest stack use on only
    // some of its paths. One overflowing row is enough.
    bool overflowSeen = false;
    std::vector<uint8_t> before(TemplateRunner::DATA);
    // dataBase() points DATA_BASE bytes into the block. Going back by that amount lets the
    // clearing and the comparison cover the bytes in front of the base as well.
    uint8_t* block = runner.dataBase() - TemplateRunner::DATA_BASE;
    for (const std::vector<TValue>& row : rows) {
        SCOPED_TRACE("operands " + RowText(row));
        int fillers = TemplateFillers(t, row);
        ASSERT_GE(fillers, 0);
        TemplateRunOptions options;
        options.fillers = fillers;
        // Clearing before each row keeps fields from leaking from one row to the next. A field
        // that prepare() does not write is therefore 0, or a null pointer, when the template reads
        // it.
        memset(block, 0, TemplateRunner::DATA);
        prepare(runner.dataBase());
        // The snapshot has to follow prepare(); taken earlier, the test's own writes would be
        // reported as changes made by the template.
        memcpy(before.data(), block, before.size());
        TemplateRun run = runner.Run(t->code, t->codeLength, row, resultRegisters, options, true);
        TValue expected = reference(row);
        EXPECT_FALSE(run.stackFault());
        EXPECT_EQ(run.registersAfter, fillers + resultRegisters);
        EXPECT_EQ(run.fillers, TemplateRunner::ExpectedFillers(fillers));
        EXPECT_TRUE(ValueNear(run.result, expected, tol))
            << "result " << ComponentsText(run.result) << " expected " << TValueText(expected);
        // A tag word of 0xFFFF marks all eight x87 registers as empty, so nothing is left on the
        // register stack once the run has finished.
        EXPECT_EQ(run.tagWordAtEnd, 0xFFFF);
        EXPECT_EQ(run.controlWord, options.controlWord);
        EXPECT_EQ(run.ecx, options.ecx);
        EXPECT_EQ(run.edx, options.edx);
        EXPECT_EQ(run.esi, options.esi);
        EXPECT_EQ(run.ebx, options.ebx);
        EXPECT_EQ(run.espChange, 0);
        EXPECT_TRUE(run.frameOutsideScratchIntact);
        EXPECT_LE(run.frameBytesWritten, t->frameBytes);
        EXPECT_EQ(memcmp(before.data(), block, before.size()), 0) << "the data block changed";
        // The run is repeated with one free register fewer. If the template really needs the
        // scratch registers it declares, some row must now overflow the stack; if none does, the
        // declared number is too high. Here only the stack fault is looked at, since the values of
        // an overflowing run mean nothing.
        if (t->scratchRegisters > 0) {
            options.fillers = fillers + 1;
            prepare(runner.dataBase());
            if (runner.Run(t->code, t->codeLength, row, resultRegisters, options, true).stackFault())
                overflowSeen = true;
        }
    }
    // Callers pass checkScratch as false for row sets that need not reach the declared depth, such
    // as a single row next to a lattice point or a run without tables.
    if (t->scratchRegisters > 0 && checkScratch) {
        EXPECT_TRUE(overflowSeen) << "scratchRegisters larger than needed";
    }
}

// The result is a reference, so the same helper reads and writes fields. The type and offset are
// entirely the caller's responsibility: a wider type than the field has would overwrite its
// neighbour.
template <typename T> T& At(uint8_t* base, int offset)
{
    return *(T*)(base + offset);
}

// This relies on long double being the 80-bit x87 format, which is what the templates store with
// their tbyte instructions. With a 64-bit long double both this function and SetExtended would
// misread the slots.
long double Extended(uint8_t* base, int offset)
{
    return *(long double*)(base + offset);
}

// All 16 bytes of the slot are cleared first, so no part of an earlier value stays behind in the
// padding. The write thus reaches past the ten bytes of the number: a call at offset 336 ends at
// 351, just in front of the counter at 352.
void SetExtended(uint8_t* base, int offset, long double v)
{
    memset(base + offset, 0, 16);
    *(long double*)(base + offset) = v;
}

// Runs a template without operands whose work is on the data block and on
// ECX / EDX; the block keeps what the test wrote.
TemplateRun RunOnData(TemplateRunner& runner, const char* name, int op, const TemplateRunOptions& options,
                      const std::vector<uint8_t>& extra = {}, int resultRegisters = 0,
                      const std::vector<TValue>& operands = {}, const std::vector<uint8_t>& prefix = {})
{
    // The data block is neither cleared nor checked here. Consecutive calls see what the previous
    // template left behind, and tests such as the orbit history depend on that.
    EnsureTemplatesFixedUp();
    CodeTemplate* t = FindTemplate(op, name);
    EXPECT_TRUE(t) << name;
    // The code is laid out as prefix, template, extra, so each part falls through into the next.
    // The extra bytes can pick up a register the template leaves behind before the run ends.
    std::vector<uint8_t> code = prefix;
    if (t)
        code.insert(code.end(), t->code, t->code + t->codeLength);
    code.insert(code.end(), extra.begin(), extra.end());
    return runner.Run(code.data(), (int)code.size(), operands, resultRegisters, options, true);
}

// ---------------------------------------------------------------------------
// Comparisons and logic

bool IsTrue(long double x)
{
    // Any non-zero number counts as true however small, 1e-300 included. A negative zero and a NaN
    // count as false.
    return x != 0 && !isnan(x);
}

// The test is written as "not less than" so that a NaN difference also rejects the channel. This
// includes two equal infinities, whose difference is NaN: such colours do not compare as close.
bool ChannelsClose(const TValue& a, const TValue& b)
{
    for (int k = 0; k < 4; k++)
        if (!(fabsl(b.c[k] - a.c[k]) < EPS))
            return false;
    return true;
}

// This is not the negation of ChannelsClose. A NaN difference in any channel gives false, even
// when an earlier channel already differed: for (0.1, 0.9, 0.3, 1) against (0.1, 0.2, NaN, 1)
// green sets differ, then blue returns false. A difference of exactly EPS satisfies neither
// function.
bool ChannelsDiffer(const TValue& a, const TValue& b)
{
    bool differ = false;
    for (int k = 0; k < 4; k++) {
        long double d = fabsl(b.c[k] - a.c[k]);
        if (isnan(d))
            return false;
        if (d > EPS)
            differ = true;
    }
    return differ;
}

// The four order references look only at component 0, so complex numbers and quaternions are
// ordered by their real parts. A comparison with NaN is false in all four. An unordered x87
// compare sets CF, ZF and PF, which on its own would satisfy a "below" jump, so the NaN rows check
// that the templates deal with that case.
TValue GtRef(const std::vector<TValue>& o) { return Truth(o[0].c[0] > o[1].c[0]); }
TValue GeRef(const std::vector<TValue>& o) { return Truth(o[0].c[0] >= o[1].c[0]); }
TValue LeRef(const std::vector<TValue>& o) { return Truth(o[0].c[0] <= o[1].c[0]); }
TValue LtRef(const std::vector<TValue>& o) { return Truth(o[0].c[0] < o[1].c[0]); }
// Colours compare all four channels, every other type just the real part. The tolerance is
// absolute: 1 and 1 + 5e-12 are equal, 1 and 1 + 2e-11 are not. INF against INF gives a NaN
// difference and therefore 0.
TValue EquRef(const std::vector<TValue>& o)
{
    if (o[0].type == DT_COLOR)
        return Truth(ChannelsClose(o[0], o[1]));
    return Truth(fabsl(o[1].c[0] - o[0].c[0]) < EPS);
}
// With a NaN operand, or with two equal infinities, both this and EquRef give 0, so != must not be
// built by inverting ==.
TValue NequRef(const std::vector<TValue>& o)
{
    if (o[0].type == DT_COLOR)
        return Truth(ChannelsDiffer(o[0], o[1]));
    return Truth(fabsl(o[1].c[0] - o[0].c[0]) > EPS);
}
TValue AndRef(const std::vector<TValue>& o) { return Truth(IsTrue(o[0].c[0]) && IsTrue(o[1].c[0])); }
TValue OrRef(const std::vector<TValue>& o) { return Truth(IsTrue(o[0].c[0]) || IsTrue(o[1].c[0])); }
// A NaN gives 0 here because it does not equal zero, although IsTrue also treats it as false. So
// "not" is not the complement of the truth value used by && and || when the operand is NaN.
TValue NotRef(const std::vector<TValue>& o) { return Truth(o[0].c[0] == 0); }

// A value of type letter t whose real part is re; its other components are
// chosen so that a template that looked at them would go wrong (a NaN and
// values that would decide the comparison the other way).
TValue Operand(char t, long double re, int variant)
{
    // The variant rotates through three values for the parts that must be ignored. Variant 0 gives
    // NaN, 1 gives -7.5 and 2 gives 1e30; a quaternion also gets the negated value in its third
    // component.
    long double other = variant % 3 == 0 ? QNAN : variant % 3 == 1 ? -7.5L : 1e30L;
    switch (t) {
    case 'c': return Cplx(re, other);
    case 'q': return Quat(re, other, -other, 3);
    default: return Real(re);
    }
}

// Real-part pairs (a, b): order, equality, signed zeros, infinities, NaNs,
// large values and differences near the tolerance of ==.
const long double PAIRS[][2] = {
    {1, 2}, {2, 1}, {3, 3}, {-0.0L, 0}, {0, -5}, {-1e300, 1e300}, {INF, INF}, {-INF, 1e308},
    {1e308, INF}, {QNAN, 1}, {1, QNAN}, {QNAN, QNAN}, {1, 1 + 5e-12L}, {1, 1 + 2e-11L},
    {1e-12L, -1e-12L}, {1e20L, 1e20L * (1 + 1e-18L)}, {-3.5L, -3.25L},
};

// The first letter of sig types the left operand and the second the right one. The pair (1e20,
// 1e20 * (1 + 1e-18)) differs by about 100, so it counts as different although the relative
// difference is tiny. For (1, 1 + 5e-12) the order templates must still see "less" while == sees
// "equal".
std::vector<std::vector<TValue>> ComparisonRows(const char* sig)
{
    std::vector<std::vector<TValue>> rows;
    int variant = 0;
    for (const auto& p : PAIRS) {
        // The right operand uses the next variant, so the ignored components of the two sides
        // never come from the same choice. In the first row the left one gets NaN and the right
        // one -7.5.
        rows.push_back({Operand(sig[0], p[0], variant), Operand(sig[1], p[1], variant + 1)});
        variant++;
    }
    return rows;
}

// Truth-value pairs for && and ||.
std::vector<std::vector<TValue>> LogicRows(const char* sig)
{
    // Each pair combines a zero, negative zero or NaN with a value that counts as true, or tests
    // two values of the same truth, so && and || are told apart and both operand positions are
    // covered.
    static const long double values[][2] = {
        {0, 0}, {0, 2}, {-3, 0}, {1e-300L, 5}, {QNAN, 1}, {1, QNAN}, {-0.0L, 1}, {INF, -2}, {0, QNAN},
    };
    std::vector<std::vector<TValue>> rows;
    int variant = 1;
    for (const auto& v : values) {
        rows.push_back({Operand(sig[0], v[0], variant), Operand(sig[1], v[1], variant + 1)});
        variant++;
    }
    return rows;
}

// Expected for ==: rows one and three are equal, all others are not. Expected for !=: only the two
// rows with a differing alpha or red are 1. The NaN rows give 0 for both operators, and so does
// the last row, where INF - INF is NaN although the two colours are identical.
std::vector<std::vector<TValue>> ColourRows()
{
    return {
        {Colour(0.5, 0.25, 1, 1), Colour(0.5, 0.25, 1, 1)},
        {Colour(0.5, 0.25, 1, 1), Colour(0.5, 0.25, 1, 0.5)},           // alpha differs
        {Colour(0, 0, 0, 0), Colour(-0.0L, 0, 2e-12L, 0)},               // within 1e-11
        {Colour(0.1L, 0.2L, 0.3L, 1), Colour(0.1L, 0.2L, QNAN, 1)},      // a NaN channel
        {Colour(0.1L, 0.9L, 0.3L, 1), Colour(0.1L, 0.2L, QNAN, 1)},      // differs, but a NaN
        {Colour(1, 1, 1, 1), Colour(0, 1, 1, 1)},                         // red differs
        {Colour(INF, 0, 0, 1), Colour(INF, 0, 0, 1)},
    };
}

// One entry serves both forms of an operation, since the plain and the "_opt" templates share a
// single reference.
struct ComparisonCase {
    const char* op;
    int plain, opt;
    TemplateReference reference;
};

// Each "_opt" operation number is the plain number plus 123, for example 32 and 155. The JumpBytes
// test below calculates with this distance, so a new pair that breaks it needs a change there too.
const ComparisonCase COMPARISONS[] = {
    {"and", 32, 155, AndRef}, {"or", 33, 156, OrRef}, {"equ", 34, 157, EquRef},
    {"ge", 35, 158, GeRef},   {"le", 36, 159, LeRef}, {"nequ", 37, 160, NequRef},
    {"lt", 38, 161, LtRef},   {"gt", 39, 162, GtRef},
};

// All nine pairings of real, complex and quaternion are covered. Colours are handled separately,
// as only == and != are tested for them.
const char* const SIGNATURES[] = {"rr", "rc", "rq", "cr", "cc", "cq", "qr", "qc", "qq"};

void CheckComparisons(bool opt)
{
    for (const ComparisonCase& c : COMPARISONS) {
        // && and || need rows built around zero and non-zero, while the others need rows built
        // around order and closeness; hence the two row builders.
        bool logic = !strcmp(c.op, "and") || !strcmp(c.op, "or");
        for (const char* sig : SIGNATURES) {
            std::string name = std::string(c.op) + "_" + sig + (opt ? "_opt" : "");
            CheckCondition(opt ? c.opt : c.plain, name.c_str(), c.reference,
                           logic ? LogicRows(sig) : ComparisonRows(sig), opt);
        }
        if (!strcmp(c.op, "equ") || !strcmp(c.op, "nequ")) {
            std::string name = std::string(c.op) + "_colcol" + (opt ? "_opt" : "");
            CheckCondition(opt ? c.opt : c.plain, name.c_str(), c.reference, ColourRows(), opt);
        }
    }
    // The negation templates carry "opt" in the middle of the name and not at its end, so the
    // names are listed instead of being put together as above. The bool opt later serves as the
    // column index: 0 for plain, 1 for opt.
    const char* names[][2] = {{"not_r", "not_opt_r"}, {"not_c", "not_opt_c"}, {"not_q", "not_opt_q"}};
    const char types[] = {'r', 'c', 'q'};
    // 1e-310 is below the normal range of a double but is an ordinary non-zero long double. Its
    // negation must be 0, which fails if a template treats it as zero.
    static const long double values[] = {0, -0.0L, 1, -2.5, 1e-310L, QNAN, INF};
    for (int i = 0; i < 3; i++) {
        std::vector<std::vector<TValue>> rows;
        int variant = 0;
        for (long double v : values)
            rows.push_back({Operand(types[i], v, variant++)});
        CheckCondition(opt ? 163 : 40, names[i][opt], NotRef, rows, opt);
    }
}

}  // namespace

TEST(ComparisonTemplates, PlainFormsGiveTheValueAndTheJumps)
{
    ApplyProcessorFeatures(false, 0);
    CheckComparisons(false);
}

TEST(ComparisonTemplates, OptFormsGiveTheValueAndTheJumps)
{
    CheckComparisons(true);
}

// The jump bytes of every comparison as the catalogue gives them.
TEST(ComparisonTemplates, JumpBytes)
{
    // In every row the two bytes differ only in their lowest bit, as 0x85 and 0x84 do. That bit
    // inverts an x86 condition, so the pair describes the same flags with opposite sense.
    static const struct { int op; int jt, jf; } bytes[] = {
        {32, 0x85, 0x84}, {33, 0x85, 0x84}, {34, 0x84, 0x85}, {35, 0x86, 0x87}, {36, 0x83, 0x82},
        {37, 0x85, 0x84}, {38, 0x87, 0x86}, {39, 0x82, 0x83}, {40, 0x84, 0x85}, {139, 0x87, 0x86},
        {140, 0x86, 0x87},
    };
    ApplyProcessorFeatures(false, 0);
    for (const auto& b : bytes) {
        for (int form = 0; form < 2; form++) {
            // The second pass moves operations 32 to 40 up by 123 to their "_opt" forms: 40
            // becomes 163. Operations 139 and 140 have no such partner and are skipped in that
            // pass.
            int op = form && b.op <= 40 ? b.op + 123 : b.op;
            if (form && b.op > 40)
                continue;
            // An operation's templates lie one after another and end at an entry without code. An
            // operation with a null table entry is passed over silently.
            for (const CodeTemplate* t = g_TemplateTable[op]; t && t->code; t++) {
                EXPECT_EQ(t->jumpIfTrue, b.jt) << t->name;
                EXPECT_EQ(t->jumpIfFalse, b.jf) << t->name;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// isNaN and isFinite

namespace {

// One NaN component is enough, wherever it stands. Only count() components are looked at, so
// unused entries of c do not influence the answer.
TValue IsNanRef(const std::vector<TValue>& o)
{
    bool any = false;
    for (int k = 0; k < o[0].count(); k++)
        any = any || isnan(o[0].c[k]);
    return Bool(any);
}

// Every component must be finite. This is not the opposite of IsNanRef: a value with an infinity
// but no NaN gives 0 in both.
TValue IsFiniteRef(const std::vector<TValue>& o)
{
    bool all = true;
    for (int k = 0; k < o[0].count(); k++)
        all = all && isfinite(o[0].c[k]);
    return Bool(all);
}

// Each special value is put at each component position in turn, with ordinary numbers in the
// others, so a template that skips a component is caught. Real operands get 8 rows this way and
// quaternions 32, plus the combined row at the end. 1e-4940 is a subnormal long double and must
// count as finite.
std::vector<std::vector<TValue>> ClassRows(char t)
{
    static const long double values[] = {0, -0.0L, 1.5, -1e308, 1e-4940L, INF, -INF, QNAN};
    std::vector<std::vector<TValue>> rows;
    for (long double v : values) {
        for (int at = 0; at < 4; at++) {
            long double c[4] = {1, -2, 3, 0.5};
            c[at] = v;
            switch (t) {
            case 'r': if (at == 0) rows.push_back({Real(v)}); break;
            case 'c': if (at < 2) rows.push_back({Cplx(c[0], c[1])}); break;
            case 'v': if (at < 3) rows.push_back({Vec(c[0], c[1], c[2])}); break;
            default: rows.push_back({Quat(c[0], c[1], c[2], c[3])}); break;
            }
        }
    }
    // The closing row mixes infinities and NaN in one operand, so both kinds are present at once.
    // For a real it simply repeats the NaN case.
    rows.push_back(t == 'r' ? std::vector<TValue>{Real(QNAN)} : t == 'c' ? std::vector<TValue>{Cplx(INF, QNAN)}
                   : t == 'v' ? std::vector<TValue>{Vec(-INF, 0, QNAN)}
                              : std::vector<TValue>{Quat(INF, QNAN, -INF, 1)});
    return rows;
}

}  // namespace

TEST(ClassTemplates, IsNanAndIsFinite)
{
    const char types[] = {'r', 'c', 'v', 'q'};
    for (char t : types) {
        // These templates have no separate "_opt" check: opt is false below, so their code has to
        // end in the SAHF sequence that ConditionCode expects.
        std::string nanName = std::string("isnan_") + t, finiteName = std::string("isfinite_") + t;
        CheckCondition(139, nanName.c_str(), IsNanRef, ClassRows(t), false);
        CheckCondition(140, finiteName.c_str(), IsFiniteRef, ClassRows(t), false);
    }
}

// Testing an infinity or a quiet NaN raises no exception flag (a pixel
// whose formula only asks would otherwise count as invalid).
TEST(ClassTemplates, RaiseNoExceptionFlag)
{
    EnsureTemplatesFixedUp();
    TemplateRunner runner;
    for (const char* name : {"isnan_q", "isfinite_q"}) {
        CodeTemplate* t = FindTemplate(!strcmp(name, "isnan_q") ? 139 : 140, name);
        ASSERT_TRUE(t);
        // One operand holds both infinities, a quiet NaN and a finite number, so a single run
        // takes the test through all of these classes.
        TemplateRun run = runner.Run(t->code, t->codeLength, {Quat(INF, QNAN, -INF, 0)}, 1, TemplateRunOptions());
        // The mask 0x3F selects the six exception flags of the x87 status word. The condition code
        // bits above them may have any value.
        EXPECT_EQ(run.statusWord & 0x3F, 0) << name;
    }
}

// ---------------------------------------------------------------------------
// Builders and parts

namespace {

TValue VectorRef(const std::vector<TValue>& o) { return Vec(o[0].c[0], o[1].c[0], o[2].c[0]); }
TValue ComplexRef(const std::vector<TValue>& o) { return Cplx(o[0].c[0], o[1].c[0]); }
TValue QuaternionRef(const std::vector<TValue>& o) { return Quat(o[0].c[0], o[1].c[0], o[2].c[0], o[3].c[0]); }
TValue PartXRef(const std::vector<TValue>& o) { return Real(o[0].c[0]); }
TValue PartYRef(const std::vector<TValue>& o) { return Real(o[0].c[1]); }
TValue PartZRef(const std::vector<TValue>& o) { return Real(o[0].c[2]); }
// Reals and complex numbers have no j part, so the result is 0 whatever the operand holds, NaN
// included. Only a quaternion supplies its third component; PartKRef does the same with the
// fourth.
TValue PartJRef(const std::vector<TValue>& o) { return Real(o[0].type == DT_QUATERNION ? o[0].c[2] : 0); }
TValue PartKRef(const std::vector<TValue>& o) { return Real(o[0].type == DT_QUATERNION ? o[0].c[3] : 0); }
// The sign convention is right-handed: (1,0,0) x (0,1,0) is (0,0,1), and swapping the operands
// gives (0,0,-1). The test includes both orders, so exchanged operands cannot pass unnoticed.
TValue CrossRef(const std::vector<TValue>& o)
{
    const long double* a = o[0].c;
    const long double* b = o[1].c;
    return Vec(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
// The cosine is the real part and the sine the imaginary part, so the result is the point on the
// unit circle at that angle.
TValue SincosRef(const std::vector<TValue>& o) { return Cplx(cosl(o[0].c[0]), sinl(o[0].c[0])); }

}  // namespace

TEST(BuilderTemplates, PutTheComponentsInOrder)
{
    // Operands are listed in source order and each must arrive in the component of the same
    // position. Negative zero, infinity and NaN appear because a builder may only move values, not
    // calculate with them.
    CheckTemplate(141, "fr_vector", VectorRef,
                  {{Real(1), Real(2), Real(3)}, {Real(-0.0L), Real(INF), Real(QNAN)}, {Real(1e300), Real(-4), Real(0)}});
    CheckTemplate(148, "fr_complex", ComplexRef, {{Real(1), Real(-2)}, {Real(QNAN), Real(0)}});
    CheckTemplate(149, "fr_quaternion", QuaternionRef,
                  {{Real(1), Real(2), Real(3), Real(4)}, {Real(-1), Real(0), Real(INF), Real(5e-300)}});
    CheckTemplate(142, "partx", PartXRef, {{Vec(1, 2, 3)}, {Vec(QNAN, -1, 0)}});
    CheckTemplate(143, "party", PartYRef, {{Vec(1, 2, 3)}, {Vec(QNAN, -1, 0)}});
    CheckTemplate(144, "partz", PartZRef, {{Vec(1, 2, 3)}, {Vec(QNAN, -1, -0.0L)}});
    CheckTemplate(146, "partj_r", PartJRef, {{Real(5)}, {Real(QNAN)}});
    CheckTemplate(146, "partj_c", PartJRef, {{Cplx(5, 6)}});
    CheckTemplate(146, "partj_q", PartJRef, {{Quat(1, 2, 3, 4)}, {Quat(0, 0, -0.0L, 1)}});
    CheckTemplate(147, "partk_r", PartKRef, {{Real(5)}});
    CheckTemplate(147, "partk_c", PartKRef, {{Cplx(5, 6)}});
    CheckTemplate(147, "partk_q", PartKRef, {{Quat(1, 2, 3, 4)}, {Quat(0, 0, 1, INF)}});
}

TEST(BuilderTemplates, CrossProductAndSincos)
{
    CheckTemplate(145, "crossproduct", CrossRef,
                  {{Vec(1, 0, 0), Vec(0, 1, 0)}, {Vec(0, 1, 0), Vec(1, 0, 0)}, {Vec(1, 2, 3), Vec(4, 5, 6)},
                   {Vec(1e200, -3, 0.5), Vec(2, 1e-200, -7)}, {Vec(1, 2, 3), Vec(2, 4, 6)}});
    // The largest finite argument, -1e18, is still inside the FSINCOS limit of 2^63, about
    // 9.22e18, so it can be compared with the library functions directly. An infinite argument has
    // no sine or cosine and the reference gives NaN.
    CheckTemplate(154, "sincos", SincosRef,
                  {{Real(0)}, {Real(-0.0L)}, {Real(1)}, {Real(-2.5)}, {Real(3.14159265358979323846L)},
                   {Real(1e10)}, {Real(-1e18)}, {Real(INF)}, {Real(QNAN)}});
}

// Beyond the range of FSINCOS the argument is reduced modulo 2 pi first: the
// result is still a point of the unit circle.
TEST(BuilderTemplates, SincosOfHugeArguments)
{
    EnsureTemplatesFixedUp();
    CodeTemplate* t = FindTemplate(154, "sincos");
    ASSERT_TRUE(t);
    TemplateRunner runner;
    // All three values exceed 2^63. For those FSINCOS leaves its operand in place and pushes no
    // second value, so without the reduction there would be no valid pair to read.
    for (long double x : {1e19L, -3e25L, 1e300L}) {
        TemplateRun run = runner.Run(t->code, t->codeLength, {Real(x)}, 2, TemplateRunOptions());
        ASSERT_EQ(run.result.size(), 2u);
        EXPECT_FALSE(run.stackFault());
        // Only cos² + sin² is compared with 1, not the angle: at this size the result of the
        // reduction depends on how many digits of pi are used.
        EXPECT_NEAR((double)(run.result[0] * run.result[0] + run.result[1] * run.result[1]), 1.0, 1e-15) << (double)x;
    }
}

// ---------------------------------------------------------------------------
// Noise, trafoHistory, random.real

namespace {

TValue NoiseRef(const std::vector<TValue>& o)
{
    return Real(Noise(o[0].c[0], o[1].c[0], o[2].c[0]));
}

// The reference fills an array of three, and its entries become the vector's components in the
// same order.
TValue Noise3Ref(const std::vector<TValue>& o)
{
    long double v[3];
    Noise3(o[0].c[0], o[1].c[0], o[2].c[0], v);
    return Vec(v[0], v[1], v[2]);
}

// The signature matches the prepare() callback of CheckTemplateOnData, which calls it again for
// each row after clearing the block.
void BindNoiseTables(uint8_t* base)
{
    StoreNoiseTables(base + 1076);
}

// The rows mix positive and negative fractions, larger coordinates and one lattice point, (3, 4,
// 5), where the noise is exactly 0.
std::vector<std::vector<TValue>> NoiseRows()
{
    return {{Real(0.5), Real(0.25), Real(0.75)}, {Real(-1.3), Real(2.7), Real(100.01)},
            {Real(3), Real(4), Real(5)}, {Real(255.9), Real(-255.9), Real(0.001)},
            {Real(1e6 + 0.37), Real(-7.77), Real(12.5)}};
}

}  // namespace

TEST(NoiseTemplates, GradientNoiseOnTheProgramTables)
{
    TemplateTolerance tol{1e-13L, 1e-14L};
    CheckTemplateOnData(150, "fr_perlinNoise", NoiseRef, NoiseRows(), BindNoiseTables, tol);
    CheckTemplateOnData(151, "fr_perlinNoise3", Noise3Ref, NoiseRows(), BindNoiseTables, tol);
    // next to a lattice point the value (about 1e-9) is a difference of
    // terms of about 1: its error is one unit of those, 1e-19
    TemplateTolerance nearLattice{1e-8L, 1e-8L};
    std::vector<std::vector<TValue>> tiny = {{Real(-0.0L), Real(1e-9), Real(-1e-9)}};
    CheckTemplateOnData(150, "fr_perlinNoise", NoiseRef, tiny, BindNoiseTables, nearLattice, false);
    CheckTemplateOnData(151, "fr_perlinNoise3", Noise3Ref, tiny, BindNoiseTables, nearLattice, false);
    // at the lattice points the noise is 0; elsewhere it varies
    EXPECT_EQ((double)Noise(3, 4, 5), 0.0);
    EXPECT_NE((double)Noise(0.5, 0.25, 0.75), 0.0);
}

// With an empty prepare() the cleared block holds nothing about the tables, and the template must
// answer 0 instead of reading through null.
TEST(NoiseTemplates, WithoutTablesTheNoiseIsZero)
{
    auto zero = [](const std::vector<TValue>&) { return Real(0); };
    CheckTemplateOnData(150, "fr_perlinNoise", zero, {{Real(0.5), Real(0.25), Real(0.75)}}, [](uint8_t*) {},
                        TemplateTolerance(), false);
    // a huge or invalid argument keeps the table indexes inside the tables
    CheckTemplateOnData(150, "fr_perlinNoise", NoiseRef, {{Real(1e300), Real(2.5), Real(-1e300)}}, BindNoiseTables);
    CodeTemplate* t = FindTemplate(150, "fr_perlinNoise");
    TemplateRunner runner;
    BindNoiseTables(runner.dataBase());
    // For NaN and infinite coordinates no value is compared. The run only has to finish without a
    // stack fault and leave exactly one result.
    TemplateRun run = runner.Run(t->code, t->codeLength, {Real(QNAN), Real(INF), Real(1)}, 1,
                                 TemplateRunOptions(), true);
    EXPECT_FALSE(run.stackFault());
    EXPECT_EQ(run.registersAfter, 1);
}

namespace {

// The ring has 65536 entries, so an index is wrapped by masking with 0xFFFF.
std::vector<int32_t> g_history(65536);

// The 1000 is the position that bind writes at offset 352. The operand is rounded to the nearest
// integer, counted back from there and wrapped: 999.6 becomes 1000 and reads entry 0, 1001 reads
// entry 65535, -5 reads entry 1005 and 70000 reads entry 62072.
TValue HistoryRef(const std::vector<TValue>& o)
{
    long long n = llrintl(o[0].c[0]);
    return Real(g_history[(uint32_t)(1000 - n) & 0xFFFF]);
}

}  // namespace

TEST(AttractorFunctions, TrafoHistoryReadsTheRing)
{
    // No entry is 0, so a read from the ring cannot be confused with the 0 expected without one.
    // Neighbours differ and the upper bits add a step every 4096 entries: entry 0 holds 1, entry
    // 1000 holds 7, entry 65535 holds 17.
    for (int i = 0; i < 65536; i++)
        g_history[i] = 1 + i % 7 + (i >> 12);
    auto bind = [](uint8_t* base) {
        At<int32_t*>(base, 552) = g_history.data();
        At<int32_t>(base, 352) = 1000;
    };
    CheckTemplateOnData(152, "trafoHistory", HistoryRef,
                        {{Real(0)}, {Real(1)}, {Real(3)}, {Real(999.6)}, {Real(1001)}, {Real(-5)}, {Real(70000)},
                         {Real(1e300)}, {Real(QNAN)}},
                        bind);
    // Here only the position is set and the pointer at 552 stays null, so the result has to be 0.
    auto zero = [](const std::vector<TValue>&) { return Real(0); };
    CheckTemplateOnData(152, "trafoHistory", zero, {{Real(2)}}, [](uint8_t* base) { At<int32_t>(base, 352) = 5; });
}

TEST(AttractorFunctions, RandomRealAdvancesTheSeed)
{
    EnsureTemplatesFixedUp();
    CodeTemplate* t = FindTemplate(153, "fr_randomReal");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->operandCount, 0);
    TemplateRunner runner;
    uint8_t* base = runner.dataBase();
    // The block is cleared once, before the loop. Later runs must find the seed the previous run
    // stored, so it must not be cleared again inside.
    memset(base - TemplateRunner::DATA_BASE, 0, TemplateRunner::DATA);
    uint32_t seed = 0xFFFFFFFFu;
    At<uint32_t>(base, 1100) = seed;
    long double sum = 0;
    for (int i = 0; i < 200; i++) {
        TemplateRunOptions options;
        options.fillers = 8 - 1;
        TemplateRun run = runner.Run(t->code, t->codeLength, {}, 1, options, true);
        // The test advances its own copy with the same 32-bit arithmetic, which wraps modulo 2^32.
        // The result comes from the new seed, not the old one: 0xFFFFFFFF becomes 1012239698,
        // giving about 0.23568.
        seed = seed * 1664525u + 1013904223u;
        ASSERT_FALSE(run.stackFault());
        ASSERT_EQ(run.result.size(), 1u);
        // Dividing a 32-bit integer by 2^32 is exact in long double, so equality can be demanded.
        // Seeds of 2^31 and above would come out negative if they were loaded as signed numbers,
        // which the lower bound also catches.
        EXPECT_EQ(run.result[0], (long double)seed / 4294967296.0L);
        EXPECT_GE(run.result[0], 0);
        EXPECT_LT(run.result[0], 1);
        // The stored seed is compared in every round, so an error shows in the round where it
        // happens.
        EXPECT_EQ(At<uint32_t>(base, 1100), seed);
        EXPECT_EQ(run.fillers, TemplateRunner::ExpectedFillers(7));
        sum += run.result[0];
    }
    EXPECT_NEAR((double)(sum / 200), 0.5, 0.1);
    // With seven fillers one register is free and the template must succeed; with eight none is
    // left and it must overflow. Together the two cases fix its need at exactly one register.
    TemplateRunOptions full;
    full.fillers = 8;
    EXPECT_TRUE(runner.Run(t->code, t->codeLength, {}, 1, full, true).stackFault()) << "scratchRegisters 1";
}

// ---------------------------------------------------------------------------
// Runtime bookkeeping of the iteration loop

namespace {

// The member order matters: runner is declared first and therefore constructed first, so its data
// base can initialise base. The block is cleared only at construction, and each test decides which
// fields carry over between its runs.
struct RuntimeFixture {
    TemplateRunner runner;
    uint8_t* base;
    RuntimeFixture() : base(runner.dataBase())
    {
        memset(base - TemplateRunner::DATA_BASE, 0, TemplateRunner::DATA);
    }
};

// ECX is left out on purpose, because the loop-end templates count it down; each caller checks it
// separately. EDX, ESI and EBX, the stack pointer, the control word and the fillers must be as
// before.
void ExpectPreserved(const TemplateRun& run, const TemplateRunOptions& options)
{
    EXPECT_FALSE(run.stackFault());
    EXPECT_EQ(run.tagWordAtEnd, 0xFFFF);
    EXPECT_EQ(run.edx, options.edx);
    EXPECT_EQ(run.esi, options.esi);
    EXPECT_EQ(run.ebx, options.ebx);
    EXPECT_EQ(run.espChange, 0);
    EXPECT_EQ(run.controlWord, options.controlWord);
    EXPECT_EQ(run.fillers, TemplateRunner::ExpectedFillers(options.fillers));
}

}  // namespace

TEST(RuntimeTemplates, DefaultColouringAndNumiter)
{
    RuntimeFixture f;
    TemplateRunOptions options;
    options.ecx = 37;
    options.fillers = 7;
    // The field at 208 is the iteration limit and ECX holds the iterations still left, so the
    // number done is 1000 - 37 = 963. The colouring templates write that number divided by 252 to
    // the index at 336.
    At<int32_t>(f.base, 208) = 1000;
    for (const char* name : {"defaultOutside", "defaultInside"}) {
        SCOPED_TRACE(name);
        // The index is reset to a value neither template can produce here, so the second one
        // cannot pass on the result of the first.
        SetExtended(f.base, 336, -1);
        TemplateRun run = RunOnData(f.runner, name, !strcmp(name, "defaultOutside") ? 86 : 87, options);
        ExpectPreserved(run, options);
        EXPECT_EQ(run.ecx, 37u);
        EXPECT_EQ(Extended(f.base, 336), 963.0L / 252);
    }
    TemplateRun run = RunOnData(f.runner, "init_numIter", 88, options);
    ExpectPreserved(run, options);
    EXPECT_EQ(At<int32_t>(f.base, 352), 963);

    // the quaternion block: maxiter 320, numiter 368, index 944
    At<int32_t>(f.base, 320) = 50;
    // With as many iterations left as the limit allows, none have been done and the index is 0.
    // With ECX at 1 the count is 49, which the next two templates write as 49 / 252 and as the
    // plain number.
    options.ecx = 50;
    run = RunOnData(f.runner, "defaultInside_quat", 94, options);
    ExpectPreserved(run, options);
    EXPECT_EQ(Extended(f.base, 944), 0.0L);
    options.ecx = 1;
    run = RunOnData(f.runner, "defaultInside_quat", 94, options);
    EXPECT_EQ(Extended(f.base, 944), 49.0L / 252);
    run = RunOnData(f.runner, "init_numIter_quat", 95, options);
    ExpectPreserved(run, options);
    EXPECT_EQ(At<int32_t>(f.base, 368), 49);
    EXPECT_EQ(run.ecx, 1u);
    // one filler more overflows the templates that load a value
    options.fillers = 8;
    EXPECT_TRUE(RunOnData(f.runner, "defaultInside", 87, options).stackFault());
}

TEST(RuntimeTemplates, SmallLoopEnds)
{
    RuntimeFixture f;
    TemplateRunOptions options;
    // Eight fillers leave no free register, so these loop ends must do without the x87 stack
    // entirely.
    options.fillers = 8;
    // The numiter column names the offset of the counter the template has to increase; 0 stands
    // for a template that must leave both counters alone.
    struct { int op; const char* name; int numiter; } cases[] = {
        {89, "afterBailout_numiter_small", 352}, {90, "afterBailout_small", 0},
        {96, "afterBailout_numiter_quat", 368}, {97, "afterBailout_quat", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counters get different values before each run, so a template that increases the
        // wrong one is noticed.
        At<int32_t>(f.base, 352) = 10;
        At<int32_t>(f.base, 368) = 20;
        options.ecx = 5;
        TemplateRun run = RunOnData(f.runner, c.name, c.op, options);
        ExpectPreserved(run, options);
        EXPECT_EQ(run.ecx, 4u);
        EXPECT_EQ(At<int32_t>(f.base, 352), c.numiter == 352 ? 11 : 10);
        EXPECT_EQ(At<int32_t>(f.base, 368), c.numiter == 368 ? 21 : 20);
        // the back jump's rel32 is the template's last four bytes, still 0
        CodeTemplate* t = FindTemplate(c.op, c.name);
        ASSERT_GE(t->codeLength, 6);
        EXPECT_EQ(t->code[t->codeLength - 6], 0x0F);
        EXPECT_EQ(t->code[t->codeLength - 5], 0x85);
        // With a displacement of 0 the taken JNZ leads to the next instruction. The template can
        // therefore run straight through although ECX is still 4.
        EXPECT_EQ(*(const int32_t*)(t->code + t->codeLength - 4), 0);
    }
}

// The loop end with the periodicity test: the four kinds of step.
TEST(RuntimeTemplates, PeriodicityTest)
{
    // Both variants go through the same steps. The loop variable doubles as the expected increase
    // of the counter at 352: 7 + numiter is 8 for the counting template and 7 for the other.
    for (int numiter = 0; numiter < 2; numiter++) {
        const char* name = numiter ? "afterBailout_numiter" : "afterBailout";
        int op = numiter ? 89 : 90;
        SCOPED_TRACE(name);
        RuntimeFixture f;
        uint8_t* b = f.base;
        // Every field of the test is reset, including the saved point (0.5, -0.25) and the
        // counter, so that a case does not depend on the one before it. The current z is at 0 and
        // 16, the saved z at 512 and 528.
        auto setup = [&](long double re, long double im) {
            SetExtended(b, 0, re);
            SetExtended(b, 16, im);
            SetExtended(b, 512, 0.5);
            SetExtended(b, 528, -0.25);
            At<uint32_t>(b, 496) = 100;       // start
            At<uint32_t>(b, 500) = 3;         // mask
            At<int32_t>(b, 504) = 2;          // countdown
            At<int32_t>(b, 508) = 4;          // reload
            At<float>(b, 544) = 1e-6f;        // epsilon
            At<int32_t>(b, 352) = 7;
        };
        TemplateRunOptions options;
        options.fillers = 6;

        // budget above the start value: only the count
        setup(1, 1);
        // 101 is above the start value 100, so neither a save nor a comparison may happen, and the
        // saved real part must still be 0.5.
        options.ecx = 101;
        TemplateRun run = RunOnData(f.runner, name, op, options);
        ExpectPreserved(run, options);
        EXPECT_EQ(run.ecx, 100u);
        EXPECT_EQ(Extended(b, 512), 0.5L);
        EXPECT_EQ(At<int32_t>(b, 352), 7 + numiter);

        // a save step (mask AND ECX = 0): z saved, countdown 2 -> 1
        setup(1.5, -2);
        // 100 AND 3 is 0, which makes this a save step. ECX is tested before it is counted down;
        // with the decreased value 99 the mask would give 3 and nothing would be saved.
        options.ecx = 100;
        run = RunOnData(f.runner, name, op, options);
        EXPECT_EQ(run.ecx, 99u);
        EXPECT_EQ(Extended(b, 512), 1.5L);
        EXPECT_EQ(Extended(b, 528), -2.0L);
        EXPECT_EQ(At<int32_t>(b, 504), 1);
        EXPECT_EQ(At<uint32_t>(b, 500), 3u);
        // the countdown reaching 0: reloaded, mask * 2 + 1
        At<int32_t>(b, 504) = 1;
        // 96 AND 3 is 0 as well, so this is another save step. The countdown goes from 1 to 0 and
        // is reloaded with 4, and the mask 3 becomes 3 * 2 + 1 = 7. From then on only every eighth
        // value of ECX saves, so longer periods can be found.
        options.ecx = 96;
        run = RunOnData(f.runner, name, op, options);
        EXPECT_EQ(At<int32_t>(b, 504), 4);
        EXPECT_EQ(At<uint32_t>(b, 500), 7u);
        EXPECT_EQ(run.ecx, 95u);

        // a compare step, z far from the saved z: go on
        setup(0.75, -0.25);
        // 97 AND 3 is 1, so z is compared with the saved point. The real parts are 0.25 apart, far
        // above the 1e-6 at offset 544. ECX stays at 97 for the comparison cases that follow.
        options.ecx = 97;
        run = RunOnData(f.runner, name, op, options);
        EXPECT_EQ(run.ecx, 96u);
        EXPECT_EQ(At<int32_t>(b, 352), 7 + numiter);
        // the imaginary part far: go on
        setup(0.5, -0.3);
        // The real part matches exactly and only the imaginary part is off, by 0.05. A template
        // that compares just the real part would leave the loop here.
        run = RunOnData(f.runner, name, op, options);
        EXPECT_EQ(run.ecx, 96u);
        // within the tolerance: the loop is left as periodic (ECX and
        // numiter untouched, past the end of the template)
        setup(0.5 + 1e-7, -0.25 - 1e-7);
        // Both parts differ by 1e-7, within the tolerance. ECX still being 97 is what
        // distinguishes this way out from the ordinary step, which would have made it 96.
        run = RunOnData(f.runner, name, op, options);
        ExpectPreserved(run, options);
        EXPECT_EQ(run.ecx, 97u);
        EXPECT_EQ(At<int32_t>(b, 352), 7);
        // a NaN z is never periodic
        setup(QNAN, -0.25);
        run = RunOnData(f.runner, name, op, options);
        EXPECT_EQ(run.ecx, 96u);

        // One free register is too few. ECX is 100 again, so the overflow is provoked on a save
        // step.
        options.fillers = 7;
        setup(1, 1);
        options.ecx = 100;
        EXPECT_TRUE(RunOnData(f.runner, name, op, options).stackFault()) << "scratchRegisters 2";
    }
}

TEST(RuntimeTemplates, OrbitHistoryAndLastsqr)
{
    RuntimeFixture f;
    uint8_t* b = f.base;
    // 16-byte slots of 80-bit values: entry e, component k at 32 e + 16 k
    // (complex) or 64 e + 16 k (quaternion)
    std::vector<uint8_t> buffer(1024, 0);
    auto slot = [&](int i) { return Extended(buffer.data(), 16 * i); };
    // All 64 slots start as -1, so a slot that was not written can be recognised afterwards.
    for (int i = 0; i < 64; i++)
        SetExtended(buffer.data(), 16 * i, -1);
    TemplateRunOptions options;
    options.fillers = 7;

    SetExtended(b, 0, 1.25);
    SetExtended(b, 16, -3);
    At<uint8_t*>(b, 552) = buffer.data();
    // The count starts at 9 to show that storez0 sets it to 0 and does not merely find it there.
    At<int32_t>(b, 556) = 9;
    TemplateRun run = RunOnData(f.runner, "storez0", 91, options);
    ExpectPreserved(run, options);
    EXPECT_EQ(At<int32_t>(b, 556), 0);
    EXPECT_EQ(slot(0), 1.25L);
    EXPECT_EQ(slot(1), -3.0L);
    SetExtended(b, 0, 2);
    SetExtended(b, 16, 4);
    // storez increases the count first and then writes at the new index: the count becomes 1 and
    // entry 1 lies in slots 2 and 3. Slot 4, the next entry, has to keep its -1.
    run = RunOnData(f.runner, "storez", 92, options);
    ExpectPreserved(run, options);
    EXPECT_EQ(At<int32_t>(b, 556), 1);
    EXPECT_EQ(slot(2), 2.0L);
    EXPECT_EQ(slot(3), 4.0L);
    EXPECT_EQ(slot(4), -1.0L);
    options.fillers = 6;
    run = RunOnData(f.runner, "initLastsqr", 93, options);
    ExpectPreserved(run, options);
    // This is the squared magnitude of the current z: 2 * 2 + 4 * 4 = 20.
    EXPECT_EQ(Extended(b, 600), 20.0L);
    options.fillers = 7;

    // quaternion: four doubles at 0, 64-byte entries of four 80-bit values
    At<double>(b, 0) = 1;
    At<double>(b, 8) = -2;
    At<double>(b, 16) = 3;
    At<double>(b, 24) = 0.5;
    // The quaternion is read as four doubles but stored as four 80-bit values, so entry 0 takes
    // slots 0 to 3 and entry 1 slots 4 to 7. Slot 8 must stay untouched.
    run = RunOnData(f.runner, "storez0_quat", 98, options);
    ExpectPreserved(run, options);
    EXPECT_EQ(At<int32_t>(b, 556), 0);
    EXPECT_EQ(slot(0), 1.0L);
    EXPECT_EQ(slot(1), -2.0L);
    EXPECT_EQ(slot(3), 0.5L);
    At<double>(b, 16) = 7;
    run = RunOnData(f.runner, "storez_quat", 99, options);
    EXPECT_EQ(At<int32_t>(b, 556), 1);
    EXPECT_EQ(slot(4), 1.0L);
    EXPECT_EQ(slot(6), 7.0L);
    EXPECT_EQ(slot(8), -1.0L);
    options.fillers = 6;
    run = RunOnData(f.runner, "initLastsqr_quat", 100, options);
    ExpectPreserved(run, options);
    // The sum is 1 + 4 + 49 + 0.25 = 54.25; the third component counts as 7, the value written
    // before storez_quat ran.
    EXPECT_EQ(Extended(b, 600), 1 + 4 + 49 + 0.25L);
    options.fillers = 7;

    // without an orbit buffer nothing is written, the count still moves
    At<uint8_t*>(b, 552) = nullptr;
    // The count continues from 1, so these two runs give 2 and 3, and storez0_quat then returns it
    // to 0. Code that uses the count may not assume that entries were stored.
    run = RunOnData(f.runner, "storez", 92, options);
    EXPECT_EQ(At<int32_t>(b, 556), 2);
    run = RunOnData(f.runner, "storez_quat", 99, options);
    EXPECT_EQ(At<int32_t>(b, 556), 3);
    run = RunOnData(f.runner, "storez0_quat", 98, options);
    EXPECT_EQ(At<int32_t>(b, 556), 0);
    ExpectPreserved(run, options);

    // one register each beyond a full stack overflows
    At<uint8_t*>(b, 552) = buffer.data();
    options.fillers = 8;
    EXPECT_TRUE(RunOnData(f.runner, "storez", 92, options).stackFault()) << "scratchRegisters 1";
    options.fillers = 7;
    EXPECT_TRUE(RunOnData(f.runner, "initLastsqr", 93, options).stackFault()) << "scratchRegisters 2";
}

// TEST dword [solid], imm; JE over a JMP rel32: with the immediate and the
// jump completed, the jump is taken when the solid flag has a bit of the
// immediate.
TEST(RuntimeTemplates, CheckSolid)
{
    struct { const char* name; int field; } cases[] = {{"checkSolid_r", 432}, {"checkSolid_q", 448}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnsureTemplatesFixedUp();
        CodeTemplate* t = FindTemplate(102, c.name);
        ASSERT_TRUE(t);
        // The 17 bytes are a ten-byte TEST with its displacement at 2 and its immediate at 6, a
        // two-byte short JE, and a five-byte JMP whose displacement starts at 13.
        ASSERT_EQ(t->codeLength, 17);
        // The displacement of the TEST is the offset of the solid field in the data block, which
        // differs between the two variants.
        EXPECT_EQ(*(const int32_t*)(t->code + 2), c.field);
        std::vector<uint8_t> code(t->code, t->code + t->codeLength);
        *(uint32_t*)&code[6] = 0x5;             // the immediate
        *(int32_t*)&code[13] = 4;               // over FLD1; JMP +2
        const uint8_t after[] = {0xD9, 0xE8, 0xEB, 0x02, 0xD9, 0xEE};
        // The appended bytes are FLD1, a short jump over two bytes, and FLDZ. If no bit matches,
        // JE skips the JMP and FLD1 gives 1. Otherwise the JMP with displacement 4 passes FLD1 and
        // the short jump and reaches FLDZ, which gives 0.
        code.insert(code.end(), after, after + sizeof after);
        RuntimeFixture f;
        for (uint32_t solid : {0u, 1u, 2u, 4u, 0x80000005u}) {
            At<uint32_t>(f.base, c.field) = solid;
            TemplateRun run = f.runner.Run(code.data(), (int)code.size(), {}, 1, TemplateRunOptions(), true);
            ASSERT_EQ(run.result.size(), 1u);
            // The immediate is 5, so bits 0 and 2 matter: 2 gives 1 because it shares no bit,
            // while 1, 4 and 0x80000005 give 0.
            EXPECT_EQ(run.result[0], (solid & 5) ? 0.0L : 1.0L) << solid;
        }
    }
}

// ---------------------------------------------------------------------------
// Arrays

namespace {

// The array templates find the system's allocation and release routines through the pointers at
// 560 and 564, so both have to be in the block before any of them runs.
struct ArrayFixture : RuntimeFixture {
    ArrayFixture()
    {
        At<void*>(base, 560) = (void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "VirtualAlloc");
        At<void*>(base, 564) = (void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "VirtualFree");
    }
    // The block is handed over in EBX, and EBX, ECX and EDX have to survive the system call made
    // inside. The caller's pointer is invalid afterwards, except in the null case, where nothing
    // was allocated.
    void Free(uint8_t* block)
    {
        TemplateRunOptions options;
        options.ebx = (uint32_t)(uintptr_t)block;
        TemplateRun run = RunOnData(runner, "array_free", 87, options);
        EXPECT_EQ(run.ebx, options.ebx);
        EXPECT_EQ(run.ecx, options.ecx);
        EXPECT_EQ(run.edx, options.edx);
        EXPECT_EQ(run.espChange, 0);
    }
};

// Words 0 to 2 hold the type, the element size and the number of dimensions. The sizes follow from
// word 3, last declared first, and the elements begin at byte 64.
int32_t Header(const uint8_t* block, int word)
{
    return ((const int32_t*)block)[word];
}

// MEM_FREE means the address range itself was given back. Memory that was only decommitted would
// still be reported as reserved.
bool Released(const void* block)
{
    MEMORY_BASIC_INFORMATION info;
    return VirtualQuery(block, &info, sizeof info) == sizeof info && info.State == MEM_FREE;
}

}  // namespace

TEST(ArrayTemplates, CreateWritesTheHeaderAndFreeReleases)
{
    ArrayFixture f;
    EnsureTemplatesFixedUp();
    // the operands of "array": sizes (first declared deepest), n, element size, type
    CodeTemplate* t = FindTemplate(87, "array");
    ASSERT_TRUE(t);
    std::vector<uint8_t> code(t->code, t->code + t->codeLength);
    const uint8_t store[] = {0x89, 0x87, 0x38, 0x02, 0x00, 0x00};   // mov [edi+568], eax
    // The template leaves the address of the new block in EAX. The added instruction copies it to
    // the data block, where create can read it after the run.
    code.insert(code.end(), store, store + sizeof store);
    auto create = [&](std::vector<long double> sizes, int esize, int type) {
        std::vector<TValue> ops;
        for (long double s : sizes)
            ops.push_back(Real(s));
        ops.push_back(Real((long double)sizes.size()));
        ops.push_back(Real(esize));
        ops.push_back(Real(type));
        TemplateRunOptions options;
        TemplateRun run = f.runner.Run(code.data(), (int)code.size(), ops, 0, options, true);
        EXPECT_FALSE(run.stackFault());
        EXPECT_EQ(run.registersAfter, 0);
        EXPECT_EQ(run.tagWordAtEnd, 0xFFFF);
        EXPECT_EQ(run.ecx, options.ecx);
        EXPECT_EQ(run.edx, options.edx);
        EXPECT_EQ(run.esi, options.esi);
        EXPECT_EQ(run.espChange, 0);
        EXPECT_LE(run.frameBytesWritten, t->frameBytes);
        return At<uint8_t*>(f.base, 568);
    };

    // sizes 3 and 4 of doubles: header 4 at byte 12 and 3 at byte 16
    uint8_t* block = create({3, 4}, 8, 2);
    ASSERT_TRUE(block);
    EXPECT_EQ(Header(block, 0), 2);
    EXPECT_EQ(Header(block, 1), 8);
    EXPECT_EQ(Header(block, 2), 2);
    EXPECT_EQ(Header(block, 3), 4);
    EXPECT_EQ(Header(block, 4), 3);
    // The elements must start as zero. The twelve doubles are 3 * 4 elements, directly behind the
    // 64-byte header.
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(((double*)(block + 64))[i], 0.0);
    f.Free(block);
    EXPECT_TRUE(Released(block));

    block = create({2, 3, 4, 5, 6}, 4, 1);
    ASSERT_TRUE(block);
    EXPECT_EQ(Header(block, 2), 5);
    // The header stores the sizes in reverse: declared as 2, 3, 4, 5, 6 they appear as 6, 5, 4, 3,
    // 2 in words 3 to 7.
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(Header(block, 3 + k), 6 - k);
    ((int32_t*)(block + 64))[2 * 3 * 4 * 5 * 6 - 1] = 1;   // the last element is inside the block
    f.Free(block);

    // a size below 1 counts as 0; a block too large for memory gets no
    // elements (every size 0) but still a header
    block = create({-3, 2.4}, 16, 1);
    ASSERT_TRUE(block);
    EXPECT_EQ(Header(block, 3), 2);
    EXPECT_EQ(Header(block, 4), 0);
    f.Free(block);
    // The request is 10^13 elements of 64 bytes, far beyond a 32-bit address space. The dimension
    // count stays 3 so that index code still knows how many values to take, while sizes of 0 make
    // every index fall outside.
    block = create({100000, 100000, 1000}, 64, 1);
    ASSERT_TRUE(block);
    EXPECT_EQ(Header(block, 2), 3);
    EXPECT_EQ(Header(block, 3), 0);
    EXPECT_EQ(Header(block, 4), 0);
    EXPECT_EQ(Header(block, 5), 0);
    f.Free(block);

    // without the allocation routine the array stays empty (null)
    At<void*>(f.base, 560) = nullptr;
    EXPECT_EQ(create({5}, 8, 2), nullptr);
    // a null block is not released
    f.Free(nullptr);
}

namespace {

// A block made here: n sizes (first declared first), element size s,
// elements filled with distinct values by their flat index.
struct TestArray {
    // block points into storage, so an object must be used where it was made: a copy would own new
    // bytes but still point into the original's.
    std::vector<uint8_t> storage;
    uint8_t* block;
    std::vector<int> sizes;
    int elementSize;
    TestArray(std::vector<int> sz, int esize) : sizes(sz), elementSize(esize)
    {
        int count = 1;
        for (int s : sz)
            count *= s;
        storage.assign(64 + (size_t)count * esize + 16, 0);
        block = storage.data();
        int32_t* h = (int32_t*)block;
        h[0] = 1;
        h[1] = esize;
        h[2] = (int32_t)sz.size();
        for (size_t k = 0; k < sz.size(); k++)
            h[3 + k] = sz[sz.size() - 1 - k];
    }
    // The first index varies fastest. For sizes {3, 4} and index (2, 1) the loop starts with the
    // last index: 0 * 4 + 1 = 1, then 1 * 3 + 2 = 5. The indices are not checked, so callers pass
    // only those that lie inside.
    int Flat(const std::vector<int>& idx) const
    {
        int flat = 0;
        for (int k = (int)idx.size() - 1; k >= 0; k--)
            flat = flat * sizes[k] + idx[k];
        return flat;
    }
    uint8_t* Element(const std::vector<int>& idx) { return block + 64 + (size_t)Flat(idx) * elementSize; }
};

struct LoadCase {
    const char* name;
    char kind;          // t tbyte, d double, f float, i int
    int components;
    int dims;           // 0: any (the test uses 1 to 3)
};

const LoadCase LOADS[] = {
    {"load_array_c_tbyte", 't', 2, 0}, {"load_array_r_tbyte", 't', 1, 0}, {"load_array_q_tbyte", 't', 4, 0},
    {"load_array_v_tbyte", 't', 3, 0}, {"load_array_c_double", 'd', 2, 0}, {"load_array_r_double", 'd', 1, 0},
    {"load_array_r_double_dim1", 'd', 1, 1}, {"load_array_r_double_dim2", 'd', 1, 2},
    {"load_array_r_float", 'f', 1, 0}, {"load_array_r_float_dim1", 'f', 1, 1},
    {"load_array_r_float_dim2", 'f', 1, 2}, {"load_array_q_double", 'd', 4, 0},
    {"load_array_v_double", 'd', 3, 0}, {"load_array_c_float", 'f', 2, 0}, {"load_array_q_float", 'f', 4, 0},
    {"load_array_q_float_dim1", 'f', 4, 1}, {"load_array_q_float_dim2", 'f', 4, 2},
    {"load_array_v_float", 'f', 3, 0}, {"load_array_int", 'i', 1, 0}, {"load_array_int_dim1", 'i', 1, 1},
    {"load_array_int_dim2", 'i', 1, 2}, {"load_array_int_dim3", 'i', 1, 3},
};

// A tbyte component takes 16 bytes, the ten-byte value plus padding, so a quaternion of them fills
// 64 bytes.
int ComponentSize(char kind)
{
    return kind == 't' ? 16 : kind == 'd' ? 8 : 4;
}

// Doubles and floats are rounded and integers truncated on storing. A comparison has to apply the
// same conversion to the expected value.
void WriteComponent(uint8_t* p, char kind, long double v)
{
    switch (kind) {
    case 't': *(long double*)p = v; break;
    case 'd': *(double*)p = (double)v; break;
    case 'f': *(float*)p = (float)v; break;
    default: *(int32_t*)p = (int32_t)v; break;
    }
}

// Each element and component gets its own number: element 3 gives 30 for component 0 and 32.5 for
// component 2. The largest addition is 3.5, so it never runs into the next element's range.
long double ElementValue(int flat, int component)
{
    return flat * 10 + component + 0.5L * (component > 0);
}

}  // namespace

// Every load template reads the element of the index values on the stack
// (first index deepest), leaves the block in EBX and the byte offset in
// EAX; outside the array it reads 0 and points at the sink.
TEST(ArrayTemplates, LoadsReadTheElementOrZero)
{
    EnsureTemplatesFixedUp();
    TemplateRunner runner;
    uint8_t* sink = runner.frameBase() - 128;
    // The load leaves the block in EBX and the offset in EAX. Adding both and the 64-byte header
    // into EBX turns them into an address that a single check can compare with the element or with
    // the sink.
    const uint8_t lea[] = {0x8D, 0x5C, 0x03, 0x40};          // lea ebx, [ebx+eax+64]
    for (const LoadCase& c : LOADS) {
        SCOPED_TRACE(c.name);
        CodeTemplate* t = FindTemplate(87, c.name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->scratchRegisters, c.components);
        std::vector<uint8_t> code(t->code, t->code + t->codeLength);
        code.insert(code.end(), lea, lea + sizeof lea);
        int esize = ComponentSize(c.kind) * (c.kind == 'i' ? 1 : c.components);
        std::vector<std::vector<int>> shapes;
        const std::vector<int> sizes = {3, 4, 2};
        // Templates for a fixed number of dimensions get the leading part of {3, 4, 2}. The
        // general ones run through arrays of one, two, three and five dimensions.
        if (c.dims)
            shapes.push_back(std::vector<int>(sizes.begin(), sizes.begin() + c.dims));
        else
            shapes = {{5}, {3, 4}, {2, 3, 2}, {2, 2, 2, 2, 3}};
        for (const std::vector<int>& shape : shapes) {
            TestArray a(shape, esize);
            // fill every element
            int count = 1;
            for (int s : shape)
                count *= s;
            for (int flat = 0; flat < count; flat++)
                for (int k = 0; k < c.components; k++)
                    WriteComponent(a.block + 64 + flat * esize + k * ComponentSize(c.kind), c.kind,
                                   c.kind == 'i' ? flat * 3 - 7 : ElementValue(flat, k));
            // index rows: inside, the last element, each index one past its size, negative, NaN
            std::vector<std::vector<long double>> rows;
            std::vector<long double> first(shape.size(), 0), last;
            for (int s : shape)
                last.push_back(s - 1);
            rows.push_back(first);
            rows.push_back(last);
            std::vector<long double> mid;
            for (int s : shape)
                mid.push_back(s / 2 + 0.3L);      // rounded to the nearest
            rows.push_back(mid);
            // Each dimension is exceeded on its own while the others stay in range. With sizes {3,
            // 4} the index (-1, 3) has the flat position 3 * 3 - 1 = 8, which lies inside the
            // twelve elements, so a check of the flat position alone would accept it.
            for (size_t k = 0; k < shape.size(); k++) {
                std::vector<long double> out = last;
                out[k] = shape[k];
                rows.push_back(out);
                out[k] = -1;
                rows.push_back(out);
            }
            std::vector<long double> bad = first;
            bad[0] = QNAN;
            rows.push_back(bad);
            for (const auto& idx : rows) {
                std::vector<TValue> ops;
                std::vector<int> ints;
                bool inside = true;
                for (size_t k = 0; k < idx.size(); k++) {
                    ops.push_back(Real(idx[k]));
                    // NaN is mapped to -1 and so counts as outside. Other values are rounded to
                    // the nearest integer as in the template: the middle row's 2.3 becomes 2.
                    long double r = isnan(idx[k]) ? -1 : nearbyintl(idx[k]);
                    ints.push_back((int)r);
                    if (r < 0 || r >= shape[k])
                        inside = false;
                }
                TemplateRunOptions options;
                // The stack has to hold the fillers together with the indices at the start and
                // with the components at the end, so the tighter limit decides. Five indices for a
                // one-component load allow three fillers, not seven.
                options.fillers = 8 - c.components;
                if (options.fillers + (int)idx.size() > 8)
                    options.fillers = 8 - (int)idx.size();
                options.ebx = (uint32_t)(uintptr_t)a.block;
                TemplateRun run = runner.Run(code.data(), (int)code.size(), ops, c.components, options);
                SCOPED_TRACE("index " + RowText(ops));
                EXPECT_FALSE(run.stackFault());
                EXPECT_EQ(run.registersAfter, options.fillers + c.components);
                EXPECT_EQ(run.fillers, TemplateRunner::ExpectedFillers(options.fillers));
                EXPECT_EQ(run.tagWordAtEnd, 0xFFFF);
                EXPECT_EQ(run.ecx, options.ecx);
                EXPECT_EQ(run.edx, options.edx);
                EXPECT_EQ(run.esi, options.esi);
                EXPECT_EQ(run.espChange, 0);
                EXPECT_LE(run.frameBytesWritten, t->frameBytes);
                ASSERT_EQ(run.result.size(), (size_t)c.components);
                if (inside) {
                    int flat = a.Flat(ints);
                    // The address covers the header, the flat position and the element size
                    // together, so a wrong order of dimensions shows even where the loaded value
                    // might agree.
                    EXPECT_EQ(run.ebx, (uint32_t)(uintptr_t)a.Element(ints));
                    for (int k = 0; k < c.components; k++) {
                        long double e = c.kind == 'i' ? flat * 3 - 7 : ElementValue(flat, k);
                        // Float elements are compared with the rounded value, because the template
                        // can only return what was stored.
                        EXPECT_EQ(run.result[k], c.kind == 'f' ? (long double)(float)e : e) << k;
                    }
                } else {
                    EXPECT_EQ(run.ebx, (uint32_t)(uintptr_t)sink);
                    for (int k = 0; k < c.components; k++)
                        EXPECT_EQ(run.result[k], 0.0L);
                }
            }
            // a block of another number of dimensions or element size
            if (c.dims) {
                // Index 0 in every dimension would be inside the array, so only the altered
                // dimension count can send this load to the sink. The count is put back before the
                // element size is tested.
                int32_t saved = ((int32_t*)a.block)[2];
                ((int32_t*)a.block)[2] = saved + 1;
                std::vector<TValue> ops(shape.size(), Real(0));
                TemplateRunOptions options;
                options.ebx = (uint32_t)(uintptr_t)a.block;
                TemplateRun run = runner.Run(code.data(), (int)code.size(), ops, c.components, options);
                EXPECT_EQ(run.ebx, (uint32_t)(uintptr_t)sink) << "dimension count checked";
                ((int32_t*)a.block)[2] = saved;
            }
            ((int32_t*)a.block)[1] = esize * 2;
            {
                std::vector<TValue> ops(shape.size(), Real(0));
                TemplateRunOptions options;
                options.ebx = (uint32_t)(uintptr_t)a.block;
                TemplateRun run = runner.Run(code.data(), (int)code.size(), ops, c.components, options);
                EXPECT_EQ(run.ebx, (uint32_t)(uintptr_t)sink) << "element size checked";
            }
        }
        // the element's registers are all the template needs above the
        // indices: with one register more below, a one-index load overflows
        if (c.components > 1) {
            TestArray a(std::vector<int>(c.dims ? c.dims : 1, 2), esize);
            TemplateRunOptions options;
            options.ebx = (uint32_t)(uintptr_t)a.block;
            options.fillers = 8 - c.components + 1;
            std::vector<TValue> ops(c.dims ? c.dims : 1, Real(1));
            if (options.fillers + (int)ops.size() <= 8) {
                EXPECT_TRUE(runner.Run(code.data(), (int)code.size(), ops, c.components, options).stackFault());
            }
        }
        // no block: zeros; the index count comes from the template or, for
        // the templates of any dimension count, from EAX
        for (int n = 1; n <= (c.dims ? 1 : 5); n++) {
            int count = c.dims ? c.dims : n;
            std::vector<TValue> ops(count, Real(1));
            std::vector<uint8_t> withCount = {0xB8, (uint8_t)n, 0, 0, 0};   // mov eax, n
            withCount.insert(withCount.end(), code.begin(), code.end());
            TemplateRunOptions options;
            options.ebx = 0;
            // As above, the smaller of the two limits is taken, so that both the indices and the
            // resulting zeros fit on the stack.
            options.fillers = 8 - count < 8 - c.components ? 8 - count : 8 - c.components;
            TemplateRun run = runner.Run(withCount.data(), (int)withCount.size(), ops, c.components, options);
            EXPECT_FALSE(run.stackFault());
            EXPECT_EQ(run.registersAfter, options.fillers + c.components) << n;
            EXPECT_EQ(run.ebx, (uint32_t)(uintptr_t)sink);
            for (long double v : run.result)
                EXPECT_EQ(v, 0.0L);
        }
    }
}

// The address templates of assignments: EBX = the element's address, the
// sink for an element that does not exist.
TEST(ArrayTemplates, AddressesOfAssignedElements)
{
    EnsureTemplatesFixedUp();
    TemplateRunner runner;
    uint8_t* sink = runner.frameBase() - 128;
    // A direct template takes its indices as integers from the block's header and not from the x87
    // stack. An entry with dims 0 works for any count and is tested with four.
    struct { const char* name; int dims; bool direct; } cases[] = {
        {"save_array_adr", 0, false}, {"save_array_adr_dim1", 1, false}, {"save_array_adr_dim2", 2, false},
        {"save_array_adr_dim3", 3, false}, {"save_array_adr_direct_dim1", 1, true},
        {"save_array_adr_direct_dim2", 2, true}, {"save_array_adr_direct_dim3", 3, true},
        {"save_array_adr_direct_dim4", 4, true}, {"save_array_adr_direct_dim5", 5, true},
    };
    const std::vector<int> allSizes = {3, 4, 2, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CodeTemplate* t = FindTemplate(87, c.name);
        ASSERT_TRUE(t);
        int dims = c.dims ? c.dims : 4;
        std::vector<int> shape(allSizes.begin(), allSizes.begin() + dims);
        // The element size 24 is not a power of two, so it must be multiplied in properly. Being
        // the size of no single component, it also shows that these templates take it from the
        // block.
        TestArray a(shape, 24);
        std::vector<std::vector<int>> rows = {std::vector<int>(dims, 0)};
        std::vector<int> last;
        for (int s : shape)
            last.push_back(s - 1);
        rows.push_back(last);
        for (int k = 0; k < dims; k++) {
            std::vector<int> out = last;
            out[k] = shape[k];
            rows.push_back(out);
            out[k] = -1;
            rows.push_back(out);
        }
        for (const auto& idx : rows) {
            bool inside = true;
            for (int k = 0; k < dims; k++)
                inside = inside && idx[k] >= 0 && idx[k] < shape[k];
            std::vector<TValue> ops;
            // Direct indices are in header words 8 onwards. Five sizes fill words 3 to 7, so the
            // index words do not overlap them, and five indices still end before the elements at
            // byte 64.
            if (c.direct) {
                for (int k = 0; k < dims; k++)
                    ((int32_t*)a.block)[8 + k] = idx[k];
            } else {
                for (int k = 0; k < dims; k++)
                    ops.push_back(Real(idx[k]));
            }
            TemplateRunOptions options;
            // Fillers and indices together occupy all eight registers, so the template has to work
            // without a free one until it pops an index.
            options.fillers = 8 - (int)ops.size();
            options.ebx = (uint32_t)(uintptr_t)a.block;
            TemplateRun run = runner.Run(t->code, t->codeLength, ops, 0, options);
            EXPECT_FALSE(run.stackFault());
            EXPECT_EQ(run.registersAfter, options.fillers);
            EXPECT_EQ(run.fillers, TemplateRunner::ExpectedFillers(options.fillers));
            EXPECT_EQ(run.ecx, options.ecx);
            EXPECT_EQ(run.edx, options.edx);
            EXPECT_EQ(run.esi, options.esi);
            EXPECT_EQ(run.espChange, 0);
            EXPECT_TRUE(run.dataIntact);
            // Unlike the load templates, these deliver the complete address in EBX, so no LEA is
            // appended.
            EXPECT_EQ(run.ebx, (uint32_t)(uintptr_t)(inside ? a.Element(idx) : sink));
        }
        // no block
        std::vector<uint8_t> code = {0xB8, (uint8_t)dims, 0, 0, 0};
        code.insert(code.end(), t->code, t->code + t->codeLength);
        // Direct templates have nothing on the stack to remove. The others must pop all their
        // indices even though there is no block to apply them to.
        std::vector<TValue> ops(c.direct ? 0 : dims, Real(0));
        TemplateRunOptions options;
        options.ebx = 0;
        TemplateRun run = runner.Run(code.data(), (int)code.size(), ops, 0, options);
        EXPECT_EQ(run.registersAfter, 0);
        EXPECT_EQ(run.ebx, (uint32_t)(uintptr_t)sink);
    }
}

// ---------------------------------------------------------------------------
// Attractor templates

namespace {

// The struct is copied bytewise into the data block, so its layout is fixed: 12 floats without
// padding, 48 bytes. The rows are right, up and viewing direction, in that order.
struct Camera {
    float position[3];
    float rows[9];
};

void WriteCamera(uint8_t* base, int offset, const Camera& c)
{
    memcpy(base + offset, &c, sizeof c);
}

// The camera position is subtracted first and the difference is multiplied by the rows. For (5.1,
// -1, -1.2) the difference is (4.6, 0, 2.8); the right row gives 3.68 - 1.68 = 2 and the direction
// row 2.76 + 2.24 = 5, so c is (2, 0, 5).
void Transform(const Camera& cam, const double z[3], long double c[3])
{
    long double d[3] = {z[0] - (long double)cam.position[0], z[1] - (long double)cam.position[1],
                        z[2] - (long double)cam.position[2]};
    for (int r = 0; r < 3; r++)
        c[r] = cam.rows[3 * r] * d[0] + cam.rows[3 * r + 1] * d[1] + cam.rows[3 * r + 2] * d[2];
}

// The fixture describes a 200 by 100 picture centred at (110, 60), with scales 1.5 and 2 and depth
// limits 0.1 and 1000. The record buffer has room for 1024 records of 128 bytes and is filled with
// 0xEE so that stray writes show.
struct AttractorFixture : RuntimeFixture {
    std::vector<uint8_t> points = std::vector<uint8_t>(1024 * 128, 0xEE);
    Camera view = {{0.5f, -1, -4}, {0.8f, 0, -0.6f, 0, 1, 0, 0.6f, 0, 0.8f}};
    AttractorFixture()
    {
        WriteCamera(base, 496, view);
        At<float>(base, 544) = 0.1f;
        At<float>(base, 548) = 1000;
        At<int32_t>(base, 576) = 200;
        At<int32_t>(base, 580) = 100;
        At<void*>(base, 596) = points.data();
        At<float>(base, 600) = 1.5f;
        At<float>(base, 604) = 2;
        At<int32_t>(base, 608) = 110;
        At<int32_t>(base, 612) = 60;
        SetExtended(base, 336, 0.375);
        float colour[4] = {0.25f, 0.5f, 0.75f, 1};
        memcpy(base + 672, colour, 16);
    }
    void SetZ(double x, double y, double z)
    {
        At<double>(base, 0) = x;
        At<double>(base, 8) = y;
        At<double>(base, 16) = z;
    }
    uint8_t* Record(int n) { return points.data() + 128 * n; }
};

}  // namespace

TEST(AttractorTemplates, TransformPixelProjectsAndRecords)
{
    AttractorFixture f;
    // the camera looks along (0.6, 0, 0.8) from (0.5, -1, -4); its right
    // row is (0.8, 0, -0.6): P + t dir + r right + u up has c = (r, u, t)
    struct { double z[3]; } cases[] = {
        {{3.5, -1, 0}},          // c = (0, 0, 5): the centre
        {{6.5, 2, 4}},           // (0, 3, 10)
        {{5.1, -1, -1.2}},       // (2, 0, 5)
        {{1.1, -1, 1.8}},        // (-3, 0, 5)
        {{1, 0.5, 2}},           // (-3.2, 1.5, 5.1)
        {{0.5, -1, 6}},          // outside to the left
        {{-3, 2, 1}},            // far outside
        {{0.5, -1, -4.05}},      // behind the camera
        {{0.5, -1, -3.95}},      // nearer than near
        {{0.5 + 0.6 * 1500, -1, -4 + 0.8 * 1500}},   // farther than far
        {{1e9, 0, 0}}, {{NAN, 0, 0}},
    };
    // Counting starts at 3 and not at 0, so the run shows that EDX selects the record to write.
    int expectedRecords = 3, dropped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z[0] << " " << c.z[1] << " " << c.z[2]);
        f.SetZ(c.z[0], c.z[1], c.z[2]);
        long double cv[3];
        Transform(f.view, c.z, cv);
        // The projection divides by the depth. For c = (2, 0, 5) px is 1.5 * 2 / 5 = 0.6, and the
        // column becomes 110 + 0.6 * 100 = 170.
        long double px = 1.5L * cv[0] / cv[2], py = 2.0L * cv[1] / cv[2];
        // The near limit is compared as 0.1f widened, because the block holds a float and 0.1 as a
        // long double is a different number. A NaN makes every comparison false, so such a point
        // is not visible.
        bool visible = cv[2] >= (long double)0.1f && cv[2] <= 1000 && fabsl(px) <= 1 && fabsl(py) <= 1;
        TemplateRunOptions options;
        options.edx = expectedRecords;
        options.fillers = 5;
        // The whole buffer is copied before each run, so a dropped point can be shown to have
        // changed no record at all, not just the next one.
        std::vector<uint8_t> before(f.points);
        TemplateRun run = RunOnData(f.runner, "transform_pixel", 87, options);
        EXPECT_FALSE(run.stackFault());
        EXPECT_EQ(run.registersAfter, 5);
        EXPECT_EQ(run.fillers, TemplateRunner::ExpectedFillers(5));
        EXPECT_EQ(run.tagWordAtEnd, 0xFFFF);
        EXPECT_EQ(run.esi, options.esi);
        EXPECT_EQ(run.ecx, options.ecx);
        EXPECT_EQ(run.ebx, options.ebx);
        EXPECT_EQ(run.espChange, 0);
        if (!visible) {
            dropped++;
            EXPECT_EQ(run.edx, (uint32_t)expectedRecords);
            EXPECT_TRUE(before == f.points) << "a dropped point writes no record";
            continue;
        }
        EXPECT_EQ(run.edx, (uint32_t)expectedRecords + 1);
        uint8_t* r = f.Record(expectedRecords);
        EXPECT_EQ(At<int32_t>(r, 0), (int32_t)nearbyintl(110 + px * 200 * 0.5L));
        // The vertical term is subtracted because rows count downwards: c = (0, 3, 10) gives py =
        // 0.6 and row 60 - 0.6 * 50 = 30.
        EXPECT_EQ(At<int32_t>(r, 4), (int32_t)nearbyintl(60 - py * 100 * 0.5L));
        EXPECT_NEAR(At<float>(r, 8), (double)cv[2], 1e-5);
        // Behind the two integer coordinates and the depth the record holds the colour index at 12
        // and the four colour channels from 16 to 31, all as floats.
        EXPECT_EQ(At<float>(r, 12), 0.375f);
        EXPECT_EQ(At<float>(r, 16), 0.25f);
        EXPECT_EQ(At<float>(r, 28), 1.0f);
        expectedRecords++;
    }
    EXPECT_EQ(expectedRecords, 3 + 5) << "the table has visible points";
    EXPECT_EQ(dropped, 7);
    // a full buffer or none: nothing written
    f.SetZ(1, 0.5, 2);
    TemplateRunOptions options;
    // 1024 is one past the last record, so a write there would go beyond the buffer. The count has
    // to stay where it is in this case, and equally when the buffer pointer is null.
    options.edx = 1024;
    EXPECT_EQ(RunOnData(f.runner, "transform_pixel", 87, options).edx, 1024u);
    At<void*>(f.base, 596) = nullptr;
    options.edx = 0;
    TemplateRun run = RunOnData(f.runner, "transform_pixel", 87, options);
    EXPECT_EQ(run.edx, 0u);
    EXPECT_EQ(run.tagWordAtEnd, 0xFFFF);
    options.fillers = 6;
    At<void*>(f.base, 596) = f.points.data();
    EXPECT_TRUE(RunOnData(f.runner, "transform_pixel", 87, options).stackFault()) << "scratchRegisters 3";
}

TEST(AttractorTemplates, SavePixelAndNumiter)
{
    AttractorFixture f;
    // The z value 1e10 lies far outside the view limits. save_pixel stores the untransformed
    // position, so the point must still be recorded and EDX goes from 7 to 8.
    f.SetZ(1.5, -2.25, 1e10);
    TemplateRunOptions options;
    options.edx = 7;
    options.fillers = 7;
    TemplateRun run = RunOnData(f.runner, "save_pixel", 87, options);
    EXPECT_FALSE(run.stackFault());
    EXPECT_EQ(run.registersAfter, 7);
    EXPECT_EQ(run.tagWordAtEnd, 0xFFFF);
    EXPECT_EQ(run.esi, options.esi);
    EXPECT_EQ(run.espChange, 0);
    EXPECT_EQ(run.edx, 8u);
    uint8_t* r = f.Record(7);
    EXPECT_EQ(At<float>(r, 0), 1.5f);
    EXPECT_EQ(At<float>(r, 4), -2.25f);
    EXPECT_EQ(At<float>(r, 8), 1e10f);
    EXPECT_EQ(At<float>(r, 12), 0.375f);
    EXPECT_EQ(At<float>(r, 24), 0.75f);
    options.edx = 1024;
    EXPECT_EQ(RunOnData(f.runner, "save_pixel", 87, options).edx, 1024u);

    At<int32_t>(f.base, 352) = 41;
    // The counter at 352 is increased by one, from 41 to 42, and not set to a starting value.
    run = RunOnData(f.runner, "initNumiter_att", 87, options);
    EXPECT_EQ(At<int32_t>(f.base, 352), 42);
    EXPECT_EQ(run.edx, options.edx);
}

TEST(AttractorTemplates, ShadowBuffersKeepTheNearestDepth)
{
    for (int light = 0; light < 8; light++) {
        SCOPED_TRACE(light);
        AttractorFixture f;
        const int width = 10, height = 8;
        // Eight cells beyond the 80 of the buffer serve as guards. They and all unused cells hold
        // 1e30, so any real depth is nearer.
        std::vector<float> shadow(width * height + 8, 1e30f);
        Camera cam = {{0, 0, -10}, {0.25f, 0, 0, 0, 0.25f, 0, 0, 0, 1}};
        // The lights have parameter blocks of 60 bytes each from offset 1132: a camera of 48
        // bytes, then width, height and the buffer pointer. The offset counts lights from 0, the
        // template names from 1.
        int at = 1132 + 60 * light;
        WriteCamera(f.base, at, cam);
        At<int32_t>(f.base, at + 48) = width;
        At<int32_t>(f.base, at + 52) = height;
        At<float*>(f.base, at + 56) = shadow.data();
        char name[32];
        snprintf(name, sizeof name, "transform_shadow_%d", light + 1);
        struct { double z[3]; } points[] = {
            {{1, 2, 5}}, {{1, 2, 3}}, {{1, 2, 9}}, {{-4, -4, 0}}, {{3.99, 0, 1}}, {{4, 0, 1}},
            {{0, -4.01, 1}}, {{3.98, 3.98, 2}}, {{NAN, 0, 0}},
        };
        std::vector<float> expected = shadow;
        for (const auto& p : points) {
            long double c[3];
            Transform(cam, p.z, c);
            // The range test excludes 1 itself, so (4, 0, 1) with c[0] = 1 is dropped. All
            // comparisons fail for NaN, which keeps it away from the rounding below.
            if (c[0] >= -1 && c[0] < 1 && c[1] >= -1 && c[1] < 1) {
                long long col = llrintl((c[0] + 1) * 0.5L * width), row = llrintl((c[1] + 1) * 0.5L * height);
                // Rounding can still reach the edge: x = 3.99 gives 1.9975 * 5 = 9.9875 and so
                // column 10 of a buffer 10 wide. Without the second test the point would land in
                // the first cell of the next row, or behind the buffer in the last row.
                if (col < width && row < height && c[2] < expected[row * width + col])
                    expected[row * width + col] = (float)c[2];
            }
            f.SetZ(p.z[0], p.z[1], p.z[2]);
            TemplateRunOptions options;
            options.fillers = 6;
            TemplateRun run = RunOnData(f.runner, name, 87, options);
            ExpectPreserved(run, options);
            EXPECT_EQ(run.ecx, options.ecx);
            EXPECT_EQ(run.registersAfter, 6);
        }
        // The runs write into shadow while expected is kept by the reference, so this comparison
        // covers all cells, including those that must remain unchanged.
        EXPECT_TRUE(expected == shadow);
        EXPECT_EQ(shadow[0], 10.0f) << "(-4, -4, 0) lands in cell (0, 0) with depth 10";
        // The camera maps (1, 2) to c = (0.25, 0.5), so the column is 6.25 rounded to 6 and the
        // row 1.5 * 4 = 6. The three depths 15, 13 and 19 arrive in this order, so the cell must
        // be lowered once and then left alone.
        EXPECT_EQ(shadow[6 * width + 6], 13.0f) << "the nearest of 15, 13, 19";
        for (int i = width * height; i < width * height + 8; i++)
            EXPECT_EQ(shadow[i], 1e30f) << "nothing beyond the buffer";
        TemplateRunOptions options;
        options.fillers = 7;
        f.SetZ(1, 2, 5);
        EXPECT_TRUE(RunOnData(f.runner, name, 87, options).stackFault()) << "scratchRegisters 2";
    }
}
