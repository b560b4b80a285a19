// The register hand-over between the pieces of the per-pixel routine
// changes no bit: every iteration formula the program ships, the test
// formulas, formulas made to meet the hand-over's edge cases and randomly
// made ones run over a grid of points in two forms of the routine (with
// and without the hand-over, with and without the orbit, lastsqr and
// numiter bookkeeping, with and without the periodicity check), and the
// remaining budget, the invalid-operation flag, the x87 tags and the whole
// data block after each point (z, index and every variable) must agree to
// the last bit. So must the hand-over whose stores wait for a reader and
// the one that stores on every step, with colourings that read z. And the static measure: the shipped Mandelbrot's loop (and
// those of the other piece orders) loads neither z nor anything of |z|
// from the data block.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/StackFlow.h"
#include "tests/calc/PixelRoutineFixture.h"
#include "tests/support/TestData.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path.c_str());
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string SourceRoot()
{
    std::string data = SPIRALIX_TEST_DATA;
    return data.substr(0, data.size() - strlen("/tests/data"));
}

struct Entry {
    std::string name;   // as written before the brace, without its symmetry tag
    std::string text;
    std::string tag;    // "(XAXIS)", "(INSIDE)" ... or ""
};

// The entries of a formula file: a name line ending in "{" at the start of
// a line up to the "}" that starts a line.
std::vector<Entry> Entries(const std::string& text)
{
    std::vector<Entry> entries;
    std::istringstream lines(text);
    std::string line, body, name, tag;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!inside) {
            if (line.empty() || line[0] == ';' || line[0] == ' ' || line[0] == '\t' || line.back() != '{')
                continue;
            std::string head = line.substr(0, line.size() - 1);
            while (!head.empty() && head.back() == ' ')
                head.pop_back();
            size_t bracket = head.find('(');
            name = head.substr(0, bracket);
            tag = bracket == std::string::npos ? "" : head.substr(bracket);
            body = line + "\n";
            inside = true;
        } else {
            body += line + "\n";
            if (line == "}") {
                entries.push_back({name, body, tag});
                inside = false;
            }
        }
    }
    return entries;
}

// Randomly made iteration formulas: statements on z, two real variables
// and a complex one, now and then under a condition, ending with a step of
// z; a bailout of one or two tests. A fixed seed keeps them the same.
class FormulaMaker {
public:
    explicit FormulaMaker(uint32_t seed) : state(seed) {}

    std::string Make(int number)
    {
        std::string loop;
        const int statements = 1 + Next(3);
        for (int k = 0; k < statements; k++) {
            std::string statement = Statement();
            if (Next(4) == 0)
                statement = "if (" + Real(1) + " > " + Real(0) + ") {\n\t\t\t" + statement + "\n\t\t} else {\n\t\t\t" +
                            Statement() + "\n\t\t}";
            loop += "\t\t" + statement + "\n";
        }
        loop += "\t\tz = " + Complex(2) + " + pixel;\n";
        const char* const bailouts[] = {"|z| < 16", "|z| < 16 && r < 1000", "real(z) < 10 || s < 3",
                                        "|z| < 100 && !(s > 50)"};
        char name[32];
        snprintf(name, sizeof name, "Random%d", number);
        return std::string(name) + " {\n\treal r, s;\n\tcomplex w;\n\tvoid init(void)\n\t{\n\t\tz = pixel * 0.5;\n"
               "\t\tr = 0.25;\n\t\ts = 0;\n\t\tw = pixel;\n\t}\n\tvoid loop(void)\n\t{\n" + loop +
               "\t}\n\tbool bailout(void)\n\t{\n\t\treturn(" + bailouts[Next(4)] + ");\n\t}\n}\n";
    }

private:
    int Next(int n)
    {
        state = state * 1103515245u + 12345u;
        return (int)((state >> 16) % (uint32_t)n);
    }
    std::string Statement()
    {
        switch (Next(4)) {
        case 0: return "r = " + Real(2) + ";";
        case 1: return "s = " + Real(2) + ";";
        case 2: return "w = " + Complex(2) + ";";
        default: return "z = " + Complex(2) + ";";
        }
    }
    std::string Real(int depth)
    {
        const char* const atoms[] = {"r", "s", "real(z)", "imag(z)", "real(w)", "|z|", "0.5", "2", "imag(pixel)"};
        if (depth == 0 || Next(3) == 0)
            return atoms[Next(9)];
        const char* const ops[] = {" + ", " - ", " * "};
        return "(" + Real(depth - 1) + ops[Next(3)] + Real(depth - 1) + ")";
    }
    std::string Complex(int depth)
    {
        const char* const atoms[] = {"z", "w", "pixel", "(0.3, -0.2)", "z", "z"};
        if (depth == 0 || Next(4) == 0)
            return Next(5) == 0 ? Real(1) : atoms[Next(6)];
        // Functions of every size of template, the transcendental ones with
        // many scratch registers among them.
        const char* const functions[] = {"sqr", "conj", "flip", "sin", "cos", "exp", "sqrt", "recip", "sinh",
                                         "atan", "log10", "cotanh", "sqr3"};
        switch (Next(6)) {
        case 0: return std::string(functions[Next(13)]) + "(" + Complex(depth - 1) + ")";
        case 1: return "(" + Complex(depth - 1) + " / (" + Complex(depth - 1) + " + 1.5))";
        case 2: return "(" + Complex(depth - 1) + " - " + Complex(depth - 1) + ")";
        case 3: return "(" + Complex(depth - 1) + " + " + Complex(depth - 1) + ")";
        default: return "(" + Complex(depth - 1) + " * " + Complex(depth - 1) + ")";
        }
    }
    uint32_t state;
};

// An iteration formula with its colourings (empty: the default colouring).
struct Combination {
    std::string name;
    std::string formula;
    std::string outside, inside;
};

// What one point left.
struct Outcome {
    uint32_t remaining;
    uint16_t invalid;
    uint16_t tags;
    std::vector<uint8_t> block;
};

class HandOver : public PixelRoutineFixture {
protected:
    HandOver() { expectEmptyStack = false; }

    // Compiles the combination into a fresh block; false when the formula
    // does not compile (the caller counts it).
    bool Load(const Combination& c)
    {
        Restart();
        if (!c.outside.empty() && !Compile(block->outside.holder, c.outside.c_str(), "outside", &outside, false))
            return false;
        if (!c.inside.empty() && !Compile(block->inside.holder, c.inside.c_str(), "inside", &inside, false))
            return false;
        strcpy(block->iteration.entryName, c.name.c_str());
        if (!Compile(block->iteration.holder, c.formula.c_str(), c.name.c_str(), &formula, false))
            return false;
        MakeBlock();
        uint8_t* orbitBase = orbit.data();
        memcpy(Base() + RT_ORBIT_BUFFER, &orbitBase, 4);
        SetRuntimeInt(Base(), RT_MAXITER, kBudget);
        return true;
    }

    // How the routine is assembled.
    struct Form {
        bool handOver, storeEachStep;
        const char* name;
    };
    static constexpr Form kPlain = {false, false, "plain"};
    static constexpr Form kStoreEachStep = {true, true, "storing each step"};
    static constexpr Form kHeld = {true, false, "stores delayed"};

    // Every point in one form, from the same block as the other form.
    std::vector<Outcome> RunAll(const Form& form, bool bookkeeping, const std::vector<uint8_t>& start)
    {
        handOver = form.handOver;
        storeEachStep = form.storeEachStep;
        Assemble(bookkeeping, bookkeeping, bookkeeping);
        memcpy(task.varBlock->GetRaw(), start.data(), start.size());
        std::vector<Outcome> outcomes;
        for (int k = 0; k < kPoints; k++) {
            const double re = -2.2 + 3.0 * (k % 6) / 5.0 + 0.013 * k, im = -1.3 + 2.6 * (k / 6) / 3.0;
            // Every other point with the periodicity check from its first step.
            PeriodicitySlots slots = {k % 2 ? 0xFFFFFFFFu : 0u, 1, 4, 4, 1e-4f};
            Outcome o;
            uint16_t status = 0;
            o.remaining = Run(re, im, kBudget, &slots, &status);
            o.invalid = status & 1;
            o.tags = X87Tags();
            const uint8_t* raw = static_cast<const uint8_t*>(task.varBlock->GetRaw());
            o.block.assign(raw, raw + task.varBlock->TotalSize());
            outcomes.push_back(o);
        }
        return outcomes;
    }

    // Two forms of the combination agree; false when it did not compile.
    bool Compare(const Combination& c, const Form& first = kPlain, const Form& second = kHeld)
    {
        if (!Load(c))
            return false;
        const uint8_t* raw = static_cast<const uint8_t*>(task.varBlock->GetRaw());
        const std::vector<uint8_t> start(raw, raw + task.varBlock->TotalSize());
        for (bool bookkeeping : {false, true}) {
            std::vector<Outcome> one = RunAll(first, bookkeeping, start);
            std::vector<Outcome> other = RunAll(second, bookkeeping, start);
            for (int k = 0; k < kPoints; k++) {
                const Outcome &a = one[k], &b = other[k];
                const std::string where = c.name + " point " + std::to_string(k) + " bookkeeping " +
                                          std::to_string(bookkeeping) + ", " + first.name + " and " + second.name;
                EXPECT_EQ(a.remaining, b.remaining) << where;
                EXPECT_EQ(a.invalid, b.invalid) << where;
                EXPECT_EQ(a.tags, b.tags) << where;
                size_t differ = 0;
                while (differ < a.block.size() && a.block[differ] == b.block[differ])
                    differ++;
                EXPECT_EQ(a.block.size(), differ) << where << ": the data blocks differ at offset "
                                                  << (int)differ - (int)(Base() - raw);
                if (::testing::Test::HasFailure())
                    return true;
            }
        }
        return true;
    }

    static const int kPoints = 24;
    static const int kBudget = 120;
    std::vector<uint8_t> orbit = std::vector<uint8_t>((kBudget + 10) * 32);
};

// The iteration formulas of a formula file (quaternion formulas aside).
std::vector<Combination> IterationFormulas(const std::string& path)
{
    std::vector<Combination> out;
    for (const Entry& e : Entries(ReadFile(path))) {
        if (e.tag.find("QUATERNION") == std::string::npos && e.text.find("bailout(") != std::string::npos)
            out.push_back({e.name, e.text, "", ""});
    }
    return out;
}

TEST_F(HandOver, ShippedAndTestFormulasGiveTheSameBits)
{
    const std::string root = SourceRoot();
    const std::string files[] = {"/Formulas/Spiralix.sfm", "/Formulas/FractInt.sfm", "/tests/data/calc/Fixture.sfm",
                                 "/tests/data/calc/PixelRoutine.sfm", "/tests/data/calc/HandOver.sfm",
                                 "/tests/data/formulas/mixed.sfm"};
    int compared = 0, refused = 0;
    for (const std::string& file : files) {
        for (const Combination& c : IterationFormulas(root + file)) {
            if (Compare(c))
                compared++;
            else
                refused++;
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(compared, 80);
    // Only the fixture that is meant not to compile, and formulas of the
    // other files that need what a plain test block lacks, stay out.
    EXPECT_LT(refused, compared / 10) << refused << " formulas did not compile";
}

// The colourings the program ships, inside and outside, around the
// Mandelbrot set and one formula that stores a real after z.
TEST_F(HandOver, ShippedColouringsGiveTheSameBits)
{
    const std::string root = SourceRoot();
    std::vector<Combination> formulas = IterationFormulas(root + "/tests/data/calc/HandOver.sfm");
    formulas.resize(1);
    formulas.push_back(IterationFormulas(root + "/Formulas/Spiralix.sfm")[0]);
    int compared = 0;
    for (const char* file : {"/Formulas/Spiralix.scl", "/Formulas/FractInt.scl"}) {
        for (const Entry& e : Entries(ReadFile(root + file))) {
            if (e.text.find("final(") == std::string::npos)
                continue;
            for (const Combination& f : formulas) {
                Combination c = f;
                c.name += "+" + e.name;
                if (e.tag != "(INSIDE)")
                    c.outside = e.text;
                if (e.tag != "(OUTSIDE)")
                    c.inside = e.text;
                compared += Compare(c) ? 1 : 0;
                if (HasFailure())
                    return;
            }
        }
    }
    EXPECT_GT(compared, 10);
}

TEST_F(HandOver, RandomFormulasGiveTheSameBits)
{
    FormulaMaker maker(20261211);
    int compared = 0;
    for (int n = 0; n < 60; n++) {
        std::string text = maker.Make(n);
        Combination c{"Random" + std::to_string(n), text, "", ""};
        compared += Compare(c) ? 1 : 0;
        if (HasFailure()) {
            ADD_FAILURE() << text;
            return;
        }
    }
    EXPECT_EQ(60, compared);
}

// The static measure: in the main loop of the shipped Mandelbrot (from its
// start to the end of its tail) no x87 instruction reads z or anything of
// |z| from the data block once the hand-over is on; the plain form does.
// Nor is z stored there on any step while the stores wait for a reader;
// storing each step, it is. The same holds for the other orders of the
// pieces: bailout first, colourings first.
TEST_F(HandOver, TheLoopsReloadNothingOfZ)
{
    const std::string root = SourceRoot();
    std::vector<Combination> formulas = {IterationFormulas(root + "/Formulas/Spiralix.sfm")[0]};
    for (const Combination& c : IterationFormulas(root + "/tests/data/calc/HandOver.sfm")) {
        if (c.name == "BailoutFirst" || c.name == "SX_JulMand24_Case")
            formulas.push_back(c);
    }
    ASSERT_EQ(3u, formulas.size());
    for (const Combination& c : formulas) {
        ASSERT_TRUE(Load(c)) << c.name;
        for (const Form& form : {kPlain, kStoreEachStep, kHeld}) {
            PixelRoutineLayout layout = {};
            g_PixelRoutineLayoutRecord = &layout;
            handOver = form.handOver;
            storeEachStep = form.storeEachStep;
            Assemble();
            g_PixelRoutineLayoutRecord = nullptr;
            std::vector<int> slots;
            ASSERT_GE(CountDataBlockReads(Code(), layout.loopStart, layout.loopEnd, &slots), 0) << c.name;
            bool readsZ = false;
            for (int slot : slots)
                readsZ = readsZ || (slot >= RT_Z && slot < RT_Z + 0x20);
            EXPECT_EQ(!form.handOver, readsZ) << c.name << ", " << form.name;
            StackFlow flow;
            flow.Analyse(Code() + layout.loopStart, layout.loopEnd - layout.loopStart);
            EXPECT_TRUE(flow.decoded) << c.name;
            const bool writesZ = flow.WritesThroughEdi(RT_Z, RT_Z + 10) || flow.WritesThroughEdi(RT_Z + 16, RT_Z + 26);
            EXPECT_EQ(form.storeEachStep || !form.handOver, writesZ) << c.name << ", " << form.name;
        }
    }
    // And the points still come out as the plain loop's.
    ASSERT_TRUE(Load(formulas[0]));
    Assemble();
    EXPECT_EQ(0u, Run(-0.1, 0.2, 300));
    EXPECT_EQ(96u, Run(0.5, 0.5, 100));
}

// Where the stores wait, the data block still holds after every point what
// storing each step leaves: with colourings that read z in their loops (in
// the periodic loop too), their finals, the orbit, lastsqr and numiter,
// around iteration formulas of every order of the pieces and one that
// stores a real after z.
TEST_F(HandOver, DelayedStoresLeaveWhatEveryReaderReads)
{
    const std::string root = SourceRoot();
    std::vector<Combination> formulas = {IterationFormulas(root + "/Formulas/Spiralix.sfm")[0]};
    for (const Combination& c : IterationFormulas(root + "/tests/data/calc/HandOver.sfm")) {
        if (c.name == "StoreAfterZ" || c.name == "BailoutFirst" || c.name == "SX_JulMand24_Case")
            formulas.push_back(c);
    }
    ASSERT_EQ(4u, formulas.size());
    std::vector<Entry> colourings = Entries(ReadFile(root + "/tests/data/calc/ReadsZ.scl"));
    ASSERT_EQ(3u, colourings.size());
    const int pairs[][2] = {{0, 1}, {2, 2}, {0, 2}, {2, 1}};   // outside, inside
    for (const Combination& f : formulas) {
        for (const auto& pair : pairs) {
            Combination c = f;
            c.name += "+" + colourings[pair[0]].name + "+" + colourings[pair[1]].name;
            c.outside = colourings[pair[0]].text;
            c.inside = colourings[pair[1]].text;
            ASSERT_TRUE(Compare(c, kStoreEachStep, kHeld)) << c.name << " does not compile";
            if (HasFailure())
                return;
        }
    }

}

}  // namespace
