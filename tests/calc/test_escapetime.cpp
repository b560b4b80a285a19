// The escape-time calculator inside the process: the set-up's tables, the
// middle-out row order, guessing and elimination on a small buffer,
// calculations of compiled formulas on a task without thread (a failed
// compile is not compiled again, opacity cells only when needed, MaxIter 0,
// the opacity cell, random drawn only when read), processor faults, the
// stop inside compiled code, the x87 state every pixel starts in,
// and the re-apply of an edited formula to the slots that name it.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "document/FormulaInstance.h"
#include "document/FractalTask.h"
#include "calc/escapetime/EscapeTime.h"
#include "calc/escapetime/EscapeTimeRun.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/AttractorFormula.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "calc/escapetime/PixelRoutine.h"
#include "calc/task/TaskBuffers.h"
#include "document/MemoryBudget.h"
#include "formulas/FormulaNode.h"
#include "foundation/Buffers.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/support/ImageParameters.h"
#include "tests/support/TestData.h"
#include "tests/support/Waits.h"

namespace {

const char kMandelbrot[] =
    "Mandel {\n void init(void)\n {\n  z = 0;\n }\n void loop(void)\n {\n  z = z * z + pixel;\n }\n"
    " bool bailout(void)\n {\n  return(|z| < 4);\n }\n}\n";
const char kBroken[] = "Broken {\n void loop(void)\n {\n  z = z * ;\n }\n bool bailout(void)\n {\n  return(|z| < 4);\n }\n}\n";

// A windowless escape-time fractal with the task members a calculation
// uses, calculated on the test's own thread.
class EscapeTimeTask {
public:
    EscapeTimeTask(int width, int height) : base(width, height, 24, 24, FT_ESCAPETIME)
    {
        SetFormula(kMandelbrot, "Mandel");
    }

    EscapetimeParameters* Block() const { return TypeParameters<EscapetimeParameters>(base.fractal); }

    void SetFormula(const char* text, const char* found)
    {
        FormulaSlot& slot = Block()->iteration;
        slot.holder->SetSource(text);
        slot.holder->word = 0;
        slot.SetNames("Test.sfm", found, found);
    }

    // A recalculation of the whole buffer, one pass unless set otherwise.
    int Calculate()
    {
        FractalTask* t = base.task;
        size_t cells = (size_t)base.fractal->GetBufferWidth() * base.fractal->header->Height;
        memset(t->values, 0, cells * sizeof(float));
        memset(t->flags, 0, cells);
        t->lastCalculateCommand = FTC_RECALCULATE;
        return CalculateEscapeTime(base.fractal, 0, 0, base.fractal->header->Width, base.fractal->header->Height - 1);
    }

    uint8_t Flag(int x, int y) const { return base.task->flags[(size_t)y * base.fractal->GetBufferWidth() + x]; }

    TestTask base;
    EscapeTimeMembers members{base.task};
};

// ---------------------------------------------------------------------------
// Tables of the set-up

TEST(EscapeTimeSetup, StartPassFollowsContinueAndPasses)
{
    struct Case {
        int command, passLimit, passes, want;
    } const cases[] = {
        {FTC_RECALCULATE, 1000, 2, 3},  // Passes + 1
        {FTC_RECALCULATE, 1, 3, 4},     // the pass limit counts only after a continue
        {FTC_CONTINUE, 2, 3, 2},
        {FTC_CONTINUE, 1000, 3, 4},     // lowered to Passes + 1
        {FTC_CONTINUE, 0, 3, 1},        // raised to 1
        {FTC_CONTINUE, -5, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, StartPass(c.command, c.passLimit, c.passes))
            << c.command << " " << c.passLimit << " " << c.passes;
}

TEST(EscapeTimeSetup, RefactorModesByNameSideAndSmooth)
{
    NodeList none, low, half, nan;
    auto smooth = [](NodeList& list, double v) {
        FormulaSymbol* s = new FormulaSymbol();
        s->SetName("smooth");
        s->value[0] = v;
        list.Append(s);
    };
    smooth(low, 0.49);
    smooth(half, 0.5);
    smooth(nan, NAN);
    struct Case {
        const char* name;
        NodeList* parameters;
        bool inside;
        int want;
    } const cases[] = {
        {"compLyap", &none, false, 1},
        {"compLyap", &half, false, 2},
        {"compLyap", &low, false, 1},
        {"compLyap", &nan, true, 2},
        {"compLyapX", &half, false, 0},            // longer name: no refactoring colouring
        {"complyap", &none, false, 0},             // names are exact
        {"Refactor_JulMand24_O", &none, false, 1},
        {"Refactor_JulMand24_O", &none, true, 0},  // the outside name on the inside slot
        {"Refactor_JulMand8_I", &half, true, 2},
        {"compBif", &none, true, 1},
        {"", &none, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, RefactorMode(c.name, c.parameters, c.inside)) << c.name << " inside " << c.inside;
    DeleteAllNodes(&low);
    DeleteAllNodes(&half);
    DeleteAllNodes(&nan);
}

TEST(EscapeTimeSetup, PeriodicityParameters)
{
    struct Case {
        int maxiter, saveCount;
    } const counts[] = {{150, 4}, {50000, 4}, {500000, 5}, {1000000, 6}, {999999, 5}, {1, 4}, {0, 4}, {-3, 4}};
    for (const Case& c : counts) {
        int saveCount = 0;
        double tolerance = 0;
        ComputePeriodicityParameters(c.maxiter, 0.001, 0, 0, 0.002, 3, &saveCount, &tolerance);
        EXPECT_EQ(c.saveCount, saveCount) << c.maxiter;
    }
    // The larger component of each step, the smaller of the two, by level.
    const double scaled[7] = {0.001, 0.000001, 0.00001, 0.0001, 0.001, 0.01, 0.1};
    for (int level = 0; level < 7; ++level) {
        int saveCount;
        double tolerance;
        ComputePeriodicityParameters(150, 0.001, 0, 0, 0.002, level, &saveCount, &tolerance);
        EXPECT_NEAR(scaled[level], tolerance, scaled[level] * 1e-12) << level;
    }
    EXPECT_EQ(1, FirstStartThreshold(100, 3));
    EXPECT_EQ(750, FirstStartThreshold(1000, 1));
    EXPECT_EQ(0, FirstStartThreshold(1000, 0));
}

// The orbit history is the layout's row, one for the calculation while a
// formula reads oldz, sized without overflow: a MaxIter near the int range
// asks for no block rather than a wrapped small one, and counts nothing.
TEST(EscapeTimeSetup, OrbitHistorySizeNeverWraps)
{
    Fractal f(FT_ESCAPETIME, 0);
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(&f);
    block->iteration.holder->SetSource("Orbit {\n void loop(void) { z = oldz(0) * z + pixel; }\n}\n");
    const std::pair<int, size_t> cases[] = {{100, 3520}, {2147483647, 0}, {70000000, 0}, {-5, 352}};
    for (const auto& c : cases) {
        block->MaxIter = c.first;
        const TaskBlock orbit = TaskLayoutOf(&f, 16, 12)[TB_ORBIT_HISTORY];
        EXPECT_EQ(c.second ? 1 : 0, orbit.copies) << c.first;
        size_t bytes = 0;
        BufferBytes(orbit.count1, orbit.count2, orbit.cellSize, &bytes);
        EXPECT_EQ(c.second, bytes) << c.first;
    }
    block->iteration.holder->SetSource("Plain {\n void loop(void) { z = z * z + pixel; }\n}\n");
    EXPECT_EQ(0, TaskLayoutOf(&f, 16, 12)[TB_ORBIT_HISTORY].copies);
}

// ---------------------------------------------------------------------------
// The interactive road's pieces

TEST(EscapeTimeRoad, PassesWalkFromTheMiddleOutwards)
{
    // Passes 3: the first pass has step 8; m = 24 for 48 rows.
    PassWalk walk(48, 0, 47, 8);
    std::vector<int> rows;
    int row;
    while (walk.More()) {
        if (walk.TakeLower(&row))
            rows.push_back(row);
        if (walk.TakeUpper(&row))
            rows.push_back(row);
    }
    EXPECT_EQ((std::vector<int>{16, 24, 8, 32, 0, 40}), rows);
    EXPECT_EQ(4, StartPass(FTC_RECALCULATE, 0, 3));
}

TEST(EscapeTimeRoad, GuessFillsOnlyPixelsNotCalculated)
{
    TestTask t(9, 9, 24, 24, FT_ESCAPETIME);
    int w = t.fractal->GetBufferWidth();
    t.task->values[0] = 2.5f;
    t.task->flags[0] = PF_CALCULATED | PF_INSIDE;
    t.task->values[2 * w + 1] = 7.0f;   // calculated before: keeps its data
    t.task->flags[2 * w + 1] = PF_CALCULATED;
    FillBlock(t.fractal, 0, 0, 9, 4);
    EXPECT_EQ(2.5f, t.task->values[0]);
    EXPECT_EQ(PF_CALCULATED | PF_INSIDE, t.task->flags[0]);
    EXPECT_EQ(2.5f, t.task->values[3 * w + 3]);
    EXPECT_EQ(PF_INSIDE, t.task->flags[3 * w + 3]);   // guessed: calculated later
    EXPECT_EQ(7.0f, t.task->values[2 * w + 1]);
    EXPECT_EQ(0.0f, t.task->values[4 * w]);           // beyond the block
    // The block of column 8 is cut at the image's right edge.
    t.task->values[8] = 1.0f;
    t.task->flags[8] = PF_CALCULATED;
    FillBlock(t.fractal, 0, 0, 9, 4);
    EXPECT_EQ(0.0f, t.task->values[9]);
}

TEST(EscapeTimeRoad, EliminationNeedsFourBitEqualCorners)
{
    const uint8_t c = PF_CALCULATED;
    const float nearly = nextafterf(3.0f, 4.0f);
    // The corners (0,0), (4,0), (4,4), (0,4) of the one block of step 4.
    struct Case {
        const char* what;
        float values[4];
        uint8_t flags[4];
        bool filled;
    } const cases[] = {
        {"equal corners", {3.0f, 3.0f, 3.0f, 3.0f}, {c, c, c, c}, true},
        {"one bit off", {3.0f, nearly, 3.0f, 3.0f}, {c, c, c, c}, false},
        {"0.0 corners", {0.0f, 0.0f, 0.0f, 0.0f}, {c, c, c, c}, false},
        {"a flag differs", {3.0f, 3.0f, 3.0f, 3.0f}, {c, c, c | PF_INSIDE, c}, false},
        {"guessed corners", {3.0f, 3.0f, 3.0f, 3.0f}, {0, 0, 0, 0}, true},
    };
    const int cx[4] = {0, 4, 4, 0}, cy[4] = {0, 0, 4, 4};
    for (const Case& k : cases) {
        TestTask t(5, 5, 24, 24, FT_ESCAPETIME);
        int w = t.fractal->GetBufferWidth();
        for (int i = 0; i < 4; ++i) {
            t.task->values[cy[i] * w + cx[i]] = k.values[i];
            t.task->flags[cy[i] * w + cx[i]] = k.flags[i];
        }
        EliminateBlocks(t.fractal, 0, 0, 4, 4, 4);
        if (!k.filled) {
            EXPECT_EQ(0.0f, t.task->values[2 * w + 2]) << k.what;
            EXPECT_EQ(0, t.task->flags[2 * w + 2]) << k.what;
            continue;
        }
        EXPECT_EQ(3.0f, t.task->values[2 * w + 2]) << k.what;
        EXPECT_EQ(k.flags[0] | PF_ELIMINATED, t.task->flags[2 * w + 2]) << k.what;
        EXPECT_EQ(k.flags[0] | PF_ELIMINATED, t.task->flags[0 * w + 2]) << k.what;   // edges too
        EXPECT_EQ(k.flags[0], t.task->flags[4 * w + 4]) << k.what;                   // corners keep theirs
    }
    // Step 1 eliminates nothing.
    TestTask t(5, 5, 24, 24, FT_ESCAPETIME);
    t.task->values[0] = t.task->values[1] = t.task->values[7] = t.task->values[6] = 3.0f;
    EliminateBlocks(t.fractal, 0, 0, 4, 4, 1);
    EXPECT_EQ(0, t.task->flags[0] & PF_ELIMINATED);
}

// ---------------------------------------------------------------------------
// Calculations of compiled formulas

TEST(EscapeTimeCalculation, MandelbrotCalculatesEveryPixelOfOnePass)
{
    EscapeTimeTask e(16, 12);
    e.Block()->Passes = 0;
    e.Block()->Eliminate = 0;
    e.Block()->Periodicity = 0;
    ASSERT_EQ(0, e.Calculate()) << g_EscapeTimeStatistics.shownText;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_TRUE(e.Flag(x, y) & PF_CALCULATED) << x << " " << y;
    EXPECT_EQ(17 * 12, g_EscapeTimeStatistics.evaluations);   // the buffer's spare column too
    // (-2, -1.5) escapes at once; the middle row's centre is inside.
    EXPECT_FALSE(e.Flag(0, 0) & PF_INSIDE);
    EXPECT_TRUE(e.Flag(8, 6) & PF_INSIDE);
    EXPECT_EQ(1, e.Block()->iteration.holder->word);

    // A continued calculation skips every pixel calculated before.
    e.base.task->lastCalculateCommand = FTC_CONTINUE;
    e.base.task->passLimit = 1000;
    ASSERT_EQ(0, CalculateEscapeTime(e.base.fractal, 0, 0, 16, 11));
    EXPECT_EQ(0, g_EscapeTimeStatistics.evaluations);
}

// "random" is drawn for every pixel only when a formula reads it: a
// formula that does not read it draws the same numbers of the process's
// generator (those of the data blocks' binding) whatever the image size;
// one that reads it takes four more a pixel (the chain's and the main
// block's real and imaginary part), the buffer's spare column included.
TEST(EscapeTimeCalculation, RandomIsDrawnOnlyForFormulasThatReadIt)
{
    const char noisy[] = "Noisy {\n void init(void)\n {\n  z = random * 0.001;\n }\n void loop(void)\n {\n"
                         "  z = z * z + pixel;\n }\n bool bailout(void)\n {\n  return(|z| < 4);\n }\n}\n";
    // How many numbers a one-pass calculation of the formula draws.
    auto draws = [](const char* text, const char* name, int width, int height) {
        EscapeTimeTask e(width, height);
        e.SetFormula(text, name);
        e.Block()->Passes = 0;
        e.Block()->Eliminate = 0;
        e.Block()->Periodicity = 0;
        srand(7);
        EXPECT_EQ(0, e.Calculate()) << g_EscapeTimeStatistics.shownText;
        const int next = rand();
        srand(7);
        int n = 0;
        while (n < 100000 && rand() != next)
            n++;
        return n;
    };
    struct Case {
        const char* text;
        const char* name;
        int perPixel;
    } const cases[] = {{kMandelbrot, "Mandel", 0}, {noisy, "Noisy", 4}};
    for (const Case& k : cases) {
        const int small = draws(k.text, k.name, 8, 6), large = draws(k.text, k.name, 16, 12);
        EXPECT_EQ(k.perPixel * (17 * 12 - 9 * 6), large - small) << k.name;
    }
}

// A command pending during the set-up ends the calculation with 3 before
// any pixel.
TEST(EscapeTimeCalculation, CommandDuringSetUpStopsBeforeAnyPixel)
{
    EscapeTimeTask e(8, 6);
    e.base.task->command = FTC_STOP;
    EXPECT_EQ(3, e.Calculate());
    EXPECT_EQ(0, g_EscapeTimeStatistics.evaluations);
    EXPECT_EQ(0, e.Flag(4, 3));
    e.base.task->command = 0;
}

// After a failed compile the slot's state is -1 and every later
// calculation shows the text at once without compiling: a text that would
// compile now is not even tried until the slot gets a new source.
TEST(EscapeTimeCalculation, FailedFormulaIsNotCompiledAgain)
{
    EscapeTimeTask e(8, 6);
    e.SetFormula(kBroken, "Broken");
    EXPECT_EQ(1, e.Calculate());
    EXPECT_EQ(-1, e.Block()->iteration.holder->word);
    EXPECT_STREQ("Cannot compile Broken", g_EscapeTimeStatistics.shownText);
    e.Block()->iteration.holder->SetSource(kMandelbrot);
    g_EscapeTimeStatistics.shownText[0] = 0;
    EXPECT_EQ(1, e.Calculate());
    EXPECT_STREQ("Cannot compile Broken", g_EscapeTimeStatistics.shownText);
    EXPECT_EQ(0, g_EscapeTimeStatistics.evaluations);
    e.SetFormula(kMandelbrot, "Mandel");
    EXPECT_EQ(0, e.Calculate());
}

// A transformation whose formula was not found stops the set-up with its
// found name before the colourings and the iteration formula compile; the
// same transformation found runs.
TEST(EscapeTimeCalculation, TransformationNotFoundStopsBeforeTheFormula)
{
    EscapeTimeTask e(8, 6);
    e.Block()->Passes = 0;
    e.Block()->Eliminate = 0;
    // Column 1 of the middle row is the point (-1.5, 0): inside the set,
    // outside once the transformation doubles it.
    ASSERT_EQ(0, e.Calculate());
    EXPECT_TRUE(e.Flag(1, 3) & PF_INSIDE);
    e.SetFormula(kMandelbrot, "Mandel");
    FormulaInstance* t = new FormulaInstance(e.base.fractal, "Shift", "Test.str");
    t->holder->SetSource("Shift {\n void transform(void)\n {\n  pixel = pixel * 2;\n }\n}\n");
    strcpy(t->foundName, "Not Found: Shift");
    e.Block()->transformations.Append(t);
    EXPECT_EQ(1, e.Calculate());
    EXPECT_STREQ("Not Found: Shift", g_EscapeTimeStatistics.shownText);
    EXPECT_EQ(0, e.Block()->iteration.holder->word);
    strcpy(t->foundName, "Shift");
    EXPECT_EQ(0, e.Calculate()) << g_EscapeTimeStatistics.shownText;
    EXPECT_EQ(1, e.Block()->iteration.holder->word);
    EXPECT_FALSE(e.Flag(1, 3) & PF_INSIDE);
}

// The entry of a formula file that starts with the line "name... {", up to
// the "}" that starts a line.
std::string EntryOf(const std::string& file, const std::string& name)
{
    std::ifstream in((std::string(SPIRALIX_TEST_DATA) + "/" + file).c_str());
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = "\n" + all.str();
    const size_t start = text.find("\n" + name);
    const size_t end = start == std::string::npos ? start : text.find("\n}", start + 1);
    return end == std::string::npos ? std::string() : text.substr(start + 1, end + 3 - start);
}

// Stores into the data block that wait until something reads the slot
// leave the picture as storing each step does: the values and flags of a
// calculation with the periodicity check whose colourings read z in their
// loops (inside in the periodic loop as well) and their finals, and the
// data block it ends with, byte for byte.
TEST(EscapeTimeCalculation, DelayedStoresLeaveThePictureAlone)
{
    const char* const pairs[][2] = {{"LoopSum", "NearestInside"}};
    for (const auto& pair : pairs) {
        std::vector<float> values[2];
        std::vector<uint8_t> flags[2], blocks[2];
        EscapeTimeTask e(40, 30);
        e.Block()->Passes = 0;
        e.Block()->Eliminate = 0;
        e.Block()->Periodicity = 3;
        e.Block()->MaxIter = 300;
        FormulaSlot* slots[2] = {&e.Block()->outside, &e.Block()->inside};
        for (int k = 0; k < 2; k++) {
            const std::string text = EntryOf("calc/ReadsZ.scl", pair[k]);
            ASSERT_FALSE(text.empty()) << pair[k];
            slots[k]->holder->SetSource(text.c_str());
            slots[k]->SetNames("ReadsZ.scl", pair[k], pair[k]);
        }
        for (int each = 0; each < 2; each++) {
            for (FormulaSlot* slot : {slots[0], slots[1], &e.Block()->iteration})
                slot->holder->word = 0;
            g_PixelRoutineStoreEachStep = each == 1;
            srand(11);   // the same "random" in both blocks
            const int result = e.Calculate();
            g_PixelRoutineStoreEachStep = false;
            ASSERT_EQ(0, result) << g_EscapeTimeStatistics.shownText << " " << pair[0];
            const FractalTask* t = e.base.task;
            const size_t cells = (size_t)e.base.fractal->GetBufferWidth() * e.base.fractal->header->Height;
            values[each].assign(t->values, t->values + cells);
            flags[each].assign(t->flags, t->flags + cells);
            // The orbit buffer is allocated anew for every calculation.
            uint8_t* base = t->varBlock->GetBase();
            memset(base + RT_ORBIT_BUFFER, 0, 4);
            const uint8_t* raw = static_cast<const uint8_t*>(t->varBlock->GetRaw());
            blocks[each].assign(raw, raw + t->varBlock->TotalSize());
        }
        // A picture with both sides and more than one colour on each.
        int inside = 0;
        for (uint8_t flag : flags[0])
            inside += (flag & PF_INSIDE) != 0;
        EXPECT_GT(inside, 50) << pair[0];
        EXPECT_LT(inside, (int)flags[0].size() - 50) << pair[0];
        EXPECT_NE(values[0][0], values[0][values[0].size() / 2 + 20]) << pair[0];
        EXPECT_EQ(0, memcmp(values[0].data(), values[1].data(), values[0].size() * sizeof(float))) << pair[0];
        EXPECT_EQ(flags[1], flags[0]) << pair[0];
        EXPECT_EQ(blocks[1], blocks[0]) << pair[0];
    }
}

// Opacity cells exist only while the alpha channel is not all opaque (or a
// formula uses alpha or pixelcolor).
TEST(EscapeTimeCalculation, OpacityCellsOnlyWhenNeeded)
{
    EscapeTimeTask e(8, 6);
    memset(e.base.fractal->alphaChannel.alphaTable, 255, ALPHA_TABLE_SIZE);
    ASSERT_EQ(0, e.Calculate());
    EXPECT_FALSE(e.base.task->oldz->IsAllocated());
    e.base.fractal->alphaChannel.alphaTable[123] = 254;
    ASSERT_EQ(0, e.Calculate());
    EXPECT_TRUE(e.base.task->oldz->IsAllocated());
}

// MaxIter 0 and below run with a budget of one iteration, never with a
// count wrapped to four billion.
TEST(EscapeTimeCalculation, MaxIterBelowOneRunsOneIteration)
{
    for (int maxiter : {0, -7}) {
        EscapeTimeTask e(8, 6);
        e.Block()->MaxIter = maxiter;
        e.Block()->Passes = 0;
        DWORD start = GetTickCount();
        ASSERT_EQ(0, e.Calculate()) << maxiter;
        // Only a guard against the wrapped count, which would take hours
        // (four billion iterations a pixel): a minute, scaled, never
        // fails a loaded machine.
        EXPECT_LT(GetTickCount() - start, ScaledTimeout(60000)) << maxiter;
        EXPECT_TRUE(e.Flag(4, 3) & PF_CALCULATED);
    }
}

// An image parameter: however often the fractal is calculated, its formula
// holds one use of the image's texture; the formula freed, the texture
// goes, and the image changed on disk is what the next calculation reads.
// Before, every calculation added a use that nothing released, and the
// first reading of an image stayed for the rest of the run.
TEST(EscapeTimeCalculation, ImageParameterIsUsedOnceAndReadAgainOnceFreed)
{
    const char textured[] = "Textured {\n parameter array pic[2] of double;\n void init(void)\n {\n  z = 0;\n }\n"
                            " void loop(void)\n {\n  z = z + pic[0, 0];\n }\n bool bailout(void)\n {\n"
                            "  return(|z| < 4);\n }\n}\n";
    // Pixels inside after a calculation: every one for a black image (z
    // stays 0), none for a white one.
    auto insidePixels = [&](EscapeTimeTask& e, int calculations) {
        int inside = 0;
        for (int k = 0; k < calculations; ++k) {
            EXPECT_EQ(0, e.Calculate()) << g_EscapeTimeStatistics.shownText;
            inside = 0;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    inside += (e.Flag(x, y) & PF_INSIDE) != 0;
        }
        return inside;
    };
    auto textureOf = [&](EscapeTimeTask& e, const std::string& path) {
        e.SetFormula(textured, "Textured");
        AddImageParameter(&e.Block()->iteration.parameters, "pic", path);
        e.Block()->MaxIter = 20;
        e.Block()->Passes = 0;
        e.Block()->Eliminate = 0;
        e.Block()->Periodicity = 0;
    };
    std::string path = WriteGreyImage("spx_escape_texture.png", 2, 2, 255);
    {
        EscapeTimeTask e(8, 6);
        textureOf(e, path);
        EXPECT_EQ(0, insidePixels(e, 2));
        EXPECT_EQ(1, TextureUsesOf(e.base.fractal)) << "a calculation again kept the last one's texture use";
    }
    EXPECT_FALSE(TextureLoaded(path)) << "the freed formula left its texture loaded";
    WriteGreyImage("spx_escape_texture.png", 2, 2, 0);
    {
        EscapeTimeTask e(8, 6);
        textureOf(e, path);
        EXPECT_EQ(8 * 6, insidePixels(e, 1)) << "the image changed on disk was not read again";
    }
    EXPECT_FALSE(TextureLoaded(path));
    DeleteFileA(path.c_str());
}

// ---------------------------------------------------------------------------
// Faults and the stop inside compiled code

// A routine of hand-made machine code run as the per-pixel routine.
struct HandRoutine {
    explicit HandRoutine(const std::vector<uint8_t>& bytes) : code(64, true)
    {
        memcpy(code.GetData(), bytes.data(), bytes.size());
    }
    GrowBuffer code;
};

// A row of columns pixels of the task's fractal in a context of its own:
// one pass, MaxIter 10, the routine on the main block base.
LineContext RowContext(EscapeTimeTask& e, uint8_t* base, float* values, uint8_t* flags, int columns,
                       const void* routine)
{
    LineContext c;
    memset(&c, 0, sizeof c);
    c.fractal = e.base.fractal;
    c.x1 = columns - 1;
    c.height = 1;
    c.step = 1;
    c.mainBlock = base;
    c.values = values;
    c.flags = flags;
    c.maxiter = 10;
    c.mappingOutside = c.mappingInside = 1;
    c.routine = routine;
    return c;
}

int RunRow(EscapeTimeTask& e, const void* routine)
{
    AlignedBuffer block(8192, 512);
    float values[2] = {0, 0};
    uint8_t flags[2] = {0, 0};
    LineContext c = RowContext(e, block.GetBase(), values, flags, 2, routine);
    return CalculateLineGuarded(&c);
}

int MessagesWith(const char* text)
{
    int n = 0;
    LockMessageList();
    for (ListNode* m = g_Messages.GetHead(); m; m = m->next)
        n += strstr(static_cast<MessageNode*>(m)->text, text) != nullptr;
    UnlockMessageList();
    return n;
}

TEST(EscapeTimeRow, ProcessorFaultEndsTheRowWithItsMessage)
{
    EscapeTimeTask e(4, 3);
    // enter 176, 0; xor eax, eax; mov eax, [eax]; leave; ret
    HandRoutine fault({0xC8, 0xB0, 0x00, 0x00, 0x31, 0xC0, 0x8B, 0x00, 0xC9, 0xC3});
    int before = MessagesWith("Exception while calculating fractal line");
    EXPECT_EQ(1, RunRow(e, fault.code.GetData()));
    EXPECT_EQ(before + 1, MessagesWith("Exception while calculating fractal line"));
    EXPECT_EQ(0, e.base.task->inCompiledCode);
    // The x87 unit is usable afterwards.
    volatile double x = 2.0;
    EXPECT_EQ(4.0, x * x);
}

TEST(EscapeTimeRow, StopRequestEndsTheRowSilently)
{
    EscapeTimeTask e(4, 3);
    // enter; push 0; push 0; push 0; push 1000h; mov eax, RaiseException; call eax; leave; ret
    uint32_t raise = (uint32_t)(uintptr_t)&RaiseException;
    std::vector<uint8_t> bytes = {0xC8, 0xB0, 0x00, 0x00, 0x6A, 0x00, 0x6A, 0x00, 0x6A, 0x00,
                                  0x68, 0x00, 0x10, 0x00, 0x00, 0xB8};
    for (int k = 0; k < 4; ++k)
        bytes.push_back((uint8_t)(raise >> (8 * k)));
    bytes.insert(bytes.end(), {0xFF, 0xD0, 0xC9, 0xC3});
    HandRoutine stop(bytes);
    LockMessageList();
    int before = g_Messages.Count();
    UnlockMessageList();
    EXPECT_EQ(1, RunRow(e, stop.code.GetData()));
    LockMessageList();
    EXPECT_EQ(before, g_Messages.Count());
    UnlockMessageList();
}

// What the x87 unit looked like to the third pixel of a row whose routine
// stores the environment it finds (FNSTENV [EDI+600h]) and then runs the
// given bytes, which may leave the unit untidy; FLDCW [EDI+640h] loads a
// truncating control word. And the caller's unit before and after the row.
struct UntidyRow {
    uint16_t found[14], before[14], after[14];
    int evaluations;
};

UntidyRow RunUntidyRow(const std::vector<uint8_t>& untidy)
{
    EscapeTimeTask e(4, 3);
    AlignedBuffer block(8192, 512);
    std::vector<uint8_t> bytes = {0xC8, 0xB0, 0x00, 0x00, 0xD9, 0xB7, 0x00, 0x06, 0x00, 0x00};
    bytes.insert(bytes.end(), untidy.begin(), untidy.end());
    bytes.insert(bytes.end(), {0xC9, 0xC3});
    HandRoutine routine(bytes);
    const uint16_t truncating = 0x0F7F;
    memcpy(block.GetBase() + 0x640, &truncating, 2);
    float values[3] = {0, 0, 0};
    uint8_t flags[3] = {0, 0, 0};
    LineContext c = RowContext(e, block.GetBase(), values, flags, 3, routine.code.GetData());
    UntidyRow row;
    __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(row.before) : : "memory");
    EXPECT_EQ(0, CalculateLine(&c));
    __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(row.after) : : "memory");
    memcpy(row.found, block.GetBase() + 0x600, sizeof row.found);
    row.evaluations = c.evaluations;
    return row;
}

// Whether a push onto a full x87 register raises a stack fault here: QEMU's
// x87 raises none, a ninth push there overwrites the bottom register.
bool RaisesStackFaults()
{
    uint8_t saved[108] = {};
    uint16_t status;
    __asm__ volatile("fnsave %0\n\t"
                     "fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\t"
                     "fnstsw %1\n\t"
                     "frstor %0"
                     : "+m"(saved), "=m"(status)
                     :
                     : "memory");
    return (status & 0x40) != 0;
}

// The x87 unit is saved once per row, so a pixel whose compiled code leaves
// it otherwise must not hand that on: every pixel's routine starts in the
// initial state (control word 037Fh, stack top 0, every register empty),
// and the row gives its caller's state back. The check after each pixel
// reads the control and status words; a stack left with its top at 0 but
// registers full shows only through the stack fault of a push onto them,
// which an emulator without stack faults never raises (where a full
// register does no harm either).
TEST(EscapeTimeRow, EveryPixelStartsInTheInitialX87State)
{
    struct Case {
        const char* left;
        std::vector<uint8_t> untidy;
        bool byStackFault;
    } const cases[] = {
        {"a value and a truncating control word", {0xD9, 0xE8, 0xD9, 0xAF, 0x40, 0x06, 0x00, 0x00}, false},
        {"a value", {0xD9, 0xE8}, false},
        {"one pop too many", {0xDD, 0xD8}, false},
        {"eight values, the stack top back at 0",
         {0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8},
         true},
        {"a value below the stack top (FLD1, FINCSTP)", {0xD9, 0xE8, 0xD9, 0xF7}, true},
    };
    const bool faults = RaisesStackFaults();
    for (const Case& k : cases) {
        if (k.byStackFault && !faults)
            continue;
        const UntidyRow row = RunUntidyRow(k.untidy);
        EXPECT_EQ(0x037F, row.found[0]) << k.left;
        EXPECT_EQ(0, row.found[2] & 0x3840) << k.left << ": stack top and stack fault";
        EXPECT_EQ(0xFFFF, row.found[4]) << k.left;
        EXPECT_EQ(row.before[0], row.after[0]) << k.left;
        EXPECT_EQ(row.before[4], row.after[4]) << k.left;
        EXPECT_EQ(3, row.evaluations) << k.left;
    }
    if (!faults)
        printf("x87 without stack faults (an emulator): the cases found by one not run\n");
}

// An escaping pixel's opacity goes into the cell's low 16 bits, clamped to
// 0..1 and truncated; the high 16 bits stay.
TEST(EscapeTimeRow, OpacityIsClampedIntoTheCell)
{
    EscapeTimeTask e(4, 3);
    struct Case {
        long double alpha;
        uint32_t want;
    } const cases[] = {{1.5L, 65535}, {-0.2L, 0}, {0.5L, 32767}};
    for (const Case& k : cases) {
        // The per-pixel routine returns at once (enter; leave; ret).
        AlignedBuffer block(8192, 512);
        HandRoutine keep({0xC8, 0xB0, 0x00, 0x00, 0xC9, 0xC3});
        float values[1] = {0};
        uint8_t flags[1] = {0};
        uint32_t cells[1] = {0xABCD0000u};
        LineContext c = RowContext(e, block.GetBase(), values, flags, 1, keep.code.GetData());
        c.cells = cells;
        // The transformation chain sets alpha from slot 300h (fld tbyte
        // [edi+300h]; fstp tbyte [edi+280h]); the row copies it over.
        AlignedBuffer chain(8192, 512);
        std::vector<uint8_t> chainCode = {0xC8, 0xB0, 0x00, 0x00, 0xDB, 0xAF, 0x00, 0x03, 0x00, 0x00,
                                          0xDB, 0xBF, 0x80, 0x02, 0x00, 0x00, 0xC9, 0xC3};
        HandRoutine setAlpha(chainCode);
        memcpy(chain.GetBase() + 0x300, &k.alpha, 10);
        c.chainBlock = chain.GetBase();
        c.chain = setAlpha.code.GetData();
        ASSERT_EQ(0, CalculateLine(&c));
        EXPECT_EQ(0xABCD0000u | k.want, cells[0]) << (double)k.alpha;
        EXPECT_EQ(PF_CALCULATED, flags[0]);
    }
}

// ---------------------------------------------------------------------------
// Re-applying an edited formula

TEST(EscapeTimeReapply, BaseNamesCutOnlyThreeLetterExtensions)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } const cases[] = {
        {"Mine.sfm", "mine", true}, {"MINE.SFM", "mine.sfm", true}, {"Mine.sfm", "Mine.sf", false},
        {"a.b", "a.b", true},       {"ab", "AB", true},             {"", "", true},
        {".sfm", "", true},         {"x.sfmx", "x", false},          {"Refactor_O", "refactor_o", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, SameBaseName(c.a, c.b)) << c.a << " / " << c.b;
}

// A folder of the list that the reapply walks, holding the fractals.
FractalFolder* ReapplyFolder(std::initializer_list<Fractal*> fractals)
{
    FractalFolder* folder = new FractalFolder();
    folder->SetName("Reapply.par");
    FolderList.Append(folder);
    for (Fractal* f : fractals) {
        f->folder = folder;
        folder->fractals.Append(f);
    }
    return folder;
}

// The entry "Test" of the iteration file Mine.sfm, edited to kMandelbrot.
struct EditedMandelbrot {
    FormulaNode file{FK_ITERATION, FNK_FILE};
    FormulaNode entry{FK_ITERATION, FNK_FORMULA};
    EditedMandelbrot()
    {
        file.SetName("Mine.sfm");
        entry.SetName("Edited title");
        entry.nameText = strdup("Test");
        entry.entryText = strdup(kMandelbrot);
        entry.parent = &file;
    }
    ~EditedMandelbrot() { entry.parent = nullptr; }
};

TEST(EscapeTimeReapply, EntryReachesEscapeTimeSlotsByBaseNameOnly)
{
    Fractal* escape = new Fractal(FT_ESCAPETIME, 0);
    Fractal* quaternion = new Fractal(FT_QUATERNION, 0);
    FractalFolder* folder = ReapplyFolder({escape, quaternion});
    EscapetimeParameters* eb = TypeParameters<EscapetimeParameters>(escape);
    eb->iteration.SetNames("mine", "TEST", "old");
    eb->outside.SetNames("mine", "TEST", "old");   // a colouring slot: another kind
    QuaternionParameters* qb = TypeParameters<QuaternionParameters>(quaternion);
    qb->iteration.SetNames("mine", "TEST", "old");
    const char* quaternionText = qb->iteration.holder->text;
    std::string quaternionBefore = quaternionText ? quaternionText : "";

    EditedMandelbrot edited;
    FormulaNode& entry = edited.entry;
    ReapplyEditedFormula(&entry);
    EXPECT_STREQ("Edited title", eb->iteration.foundName);
    EXPECT_STREQ(kMandelbrot, eb->iteration.holder->text);
    EXPECT_EQ(1, eb->iteration.holder->word);
    EXPECT_STREQ("old", eb->outside.foundName);
    EXPECT_STREQ("old", qb->iteration.foundName);
    EXPECT_EQ(quaternionBefore, std::string(qb->iteration.holder->text ? qb->iteration.holder->text : ""));

    // A broken text reaches the slot with state 0.
    free(entry.entryText);
    entry.entryText = strdup(kBroken);
    ReapplyEditedFormula(&entry);
    EXPECT_STREQ(kBroken, eb->iteration.holder->text);
    EXPECT_EQ(0, eb->iteration.holder->word);

    // Fractals of the render jobs' folder are never touched.
    folder->SetName("RenderJobs.par");
    entry.SetName("Third title");
    ReapplyEditedFormula(&entry);
    EXPECT_STREQ("Edited title", eb->iteration.foundName);

    FolderList.Remove(folder);
}

// Quaternion and attractor slots are reached by the whole file name, an
// attractor's maps through their transformations unless the map is hidden.
TEST(EscapeTimeReapply, EntryReachesQuaternionAndAttractorSlotsByWholeName)
{
    Fractal* quaternion = new Fractal(FT_QUATERNION, 0);
    Fractal* attractor = new Fractal(FT_ATTRACTOR, 0);
    FractalFolder* folder = ReapplyFolder({quaternion, attractor});
    QuaternionParameters* qb = TypeParameters<QuaternionParameters>(quaternion);
    qb->iteration.SetNames("mine.SFM", "TEST", "old");
    AttractorParameters* ab = TypeParameters<AttractorParameters>(attractor);
    AttractorFormula* map = static_cast<AttractorFormula*>(ab->formulas.GetHead());
    ASSERT_NE(map, nullptr);
    AttractorTransformation* t = static_cast<AttractorTransformation*>(map->transformations.GetHead());
    ASSERT_NE(t, nullptr);
    snprintf(t->fileName, sizeof t->fileName, "Mine.sfm");
    snprintf(t->entryName, sizeof t->entryName, "test");
    snprintf(t->foundName, sizeof t->foundName, "old");

    EditedMandelbrot edited;
    FormulaNode& entry = edited.entry;
    ReapplyEditedFormula(&entry);
    EXPECT_STREQ("Edited title", qb->iteration.foundName);
    EXPECT_STREQ("Edited title", t->foundName);

    map->flags = 1;
    entry.SetName("Second title");
    ReapplyEditedFormula(&entry);
    EXPECT_STREQ("Second title", qb->iteration.foundName);
    EXPECT_STREQ("Edited title", t->foundName);

    FolderList.Remove(folder);
}

}  // namespace
