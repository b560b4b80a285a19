// The calculation thread's steps run directly on the test's thread: the
// dispatch's time stamps and completion messages, the command word's
// compare-exchange, the middle-out recolouring and the 2D work arrays.
#include <gtest/gtest.h>
#include <algorithm>
#include <string.h>
#include <vector>
#include "foundation/MainWindowMessages.h"
#include "foundation/Services.h"
#include "document/FractalTask.h"
#include "calc/task/BareTask.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "document/DocumentHooks.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/TypeParameters.h"

namespace {

struct Post {
    UINT message;
    WPARAM wParam;
};
std::vector<Post> g_posts;
std::vector<int> g_colouredRows;
std::vector<std::pair<int, int>> g_drawnBands;

bool RecordPost(UINT message, WPARAM wParam, LPARAM)
{
    g_posts.push_back({message, wParam});
    return true;
}

// Image bytes no colouring writes: a row that no longer starts with it
// has been coloured.
const unsigned char kUncoloured = 0xEE;

bool RowColoured(const Fractal* f, int row)
{
    int rowBytes = f->GetImageStride() * (f->header->DisplayDepth == 8 ? 1 : 3);
    return f->task->imageBits[(size_t)row * rowBytes] != kUncoloured;
}

int ColouredRows(const Fractal* f)
{
    int n = 0;
    for (int row = 0; row < f->header->Height; ++row)
        n += RowColoured(f, row) ? 1 : 0;
    return n;
}

// Each drawn band, its rows as they are found coloured in the image when
// the band goes to the window, and how many rows of the image were coloured
// by then.
std::vector<int> g_colouredAtDraw;

void RecordBand(Fractal* f, int first, int last)
{
    g_drawnBands.push_back({first, last});
    for (int row = first; row <= last; ++row)
        if (RowColoured(f, row))
            g_colouredRows.push_back(row);
    g_colouredAtDraw.push_back(ColouredRows(f));
}

// Scoped bindings of the main frame and the window drawing.
struct Recorders {
    Recorders() : savedPost(Services().postToMainFrame.Get()), savedHooks(g_TaskHooks)
    {
        g_posts.clear();
        g_colouredRows.clear();
        g_drawnBands.clear();
        g_colouredAtDraw.clear();
        Services().postToMainFrame = &RecordPost;
        g_TaskHooks.drawImageRows = &RecordBand;
    }
    ~Recorders()
    {
        Services().postToMainFrame = savedPost;
        g_TaskHooks = savedHooks;
    }
    bool (*savedPost)(UINT, WPARAM, LPARAM);
    TaskHooks savedHooks;
};

Fractal* NewFractalWithTask(int type, int width, int height)
{
    Fractal* f = new Fractal(type, 0);
    f->header->Width = width;
    f->header->Height = height;
    EXPECT_NE(AttachBareTask(f), nullptr);
    return f;
}

// A plasma of 24-bit colour by its colour mode, its image not yet coloured.
Fractal* NewColouredFractal(int width, int height)
{
    Fractal* f = new Fractal(FT_PLASMA, 0);
    f->header->Width = width;
    f->header->Height = height;
    f->header->DisplayDepth = 24;
    EXPECT_NE(AttachBareTask(f), nullptr);
    memset(f->task->imageBits, kUncoloured, (size_t)f->GetImageStride() * height * 3);
    return f;
}

void Discard(Fractal* f)
{
    FreeBareTask(f);
    delete f;
}

int CountDone(WPARAM expected)
{
    int n = 0;
    for (const Post& p : g_posts)
        if (p.message == UM_CALCULATION_DONE) {
            EXPECT_EQ(p.wParam, expected);
            ++n;
        }
    return n;
}

}  // namespace

// An interrupted calculation must not look finished: no completion message
// and no time stamps; FTC_REDRAW3D does not count as an interruption; a
// layered fractal reports either way.
TEST(DispatchFractalCalculation, CompletionAndTimeStampsByCommandWord)
{
    struct Case {
        int type;
        int word;
        bool posts;
        bool stamped;
        int state;
        double progress;   // a layered fractal without layers has nothing left
    } cases[] = {
        {FT_IMAGE, 0, true, true, CS_IMAGE_DONE, 0.0},
        {FT_IMAGE, FTC_REDRAW3D, true, true, CS_IMAGE_DONE, 0.0},
        {FT_IMAGE, FTC_STOP, false, false, CS_NONE, 0.0},
        {FT_IMAGE, FTC_CONTINUE, false, false, CS_NONE, 0.0},
        {FT_LAYERED, FTC_STOP, true, false, CS_NONE, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " word " << c.word);
        Recorders recorders;
        Fractal* f = NewFractalWithTask(c.type, 8, 4);
        f->header->CalcStart = f->header->CalcEnd = 1234;
        f->task->command = c.word;
        DispatchFractalCalculation(f, nullptr, 0, 0, 8, 3);
        EXPECT_EQ(CountDone((WPARAM)f), c.posts ? 1 : 0);
        if (c.type != FT_LAYERED) {
            EXPECT_EQ(f->header->CalcStart != -1, c.stamped);
            EXPECT_EQ(f->header->CalcEnd != -1, c.stamped);
        }
        EXPECT_EQ(f->task->calculationState, c.state);
        EXPECT_EQ(f->task->progress, c.progress);
        Discard(f);
    }
}

// A finished layer names its layered parent in the completion message.
TEST(DispatchFractalCalculation, LayerReportsToItsParent)
{
    Recorders recorders;
    Fractal* parent = NewFractalWithTask(FT_LAYERED, 8, 4);
    Fractal* layer = NewFractalWithTask(FT_IMAGE, 8, 4);
    layer->baseFractal = parent;
    DispatchFractalCalculation(layer, nullptr, 0, 0, 8, 3);
    EXPECT_EQ(CountDone((WPARAM)parent), 1);
    layer->baseFractal = nullptr;
    Discard(layer);
    Discard(parent);
}

namespace {

// A calculation's steps against a clock of the test's own: each takes its
// milliseconds and may end with a command written by the main thread.
DWORD g_now = 0;
DWORD TestClock()
{
    return g_now;
}

struct Step {
    bool recolour;      // the thread's recolour (RethinkFractal), else a calculate run
    int ms;
    int command;        // written at the end of the step; 0: it finishes
    bool restart;       // the main thread starts the picture afresh meanwhile
};
const Step* g_step = nullptr;

void TakeStepTime(Fractal* f)
{
    g_now += g_step->ms;
    if (g_step->restart)
        f->ForgetCalculationTime();
    if (g_step->command)
        f->task->command = g_step->command;
}

int StepCalculator(Fractal* f, int, int, int, int)
{
    TakeStepTime(f);
    return g_step->command ? 3 : 0;
}

Calculator StepCalculatorOf(int)
{
    return &StepCalculator;
}

Recolourer StepRecolourerOf(int)
{
    return &TakeStepTime;
}

// The test's clock and step calculators in place of the program's while
// one lives.
struct StepClock {
    StepClock() : savedClock(g_TickCount.Get()), savedCalculators(g_TypeCalculators)
    {
        g_TickCount = &TestClock;
        g_TypeCalculators.calculatorOf = &StepCalculatorOf;
        g_TypeCalculators.recolourerOf = &StepRecolourerOf;
        g_now = 100000;
    }
    ~StepClock()
    {
        g_step = nullptr;
        g_TypeCalculators = savedCalculators;
        g_TickCount = savedClock;
    }
    DWORD (*savedClock)();
    TypeCalculators savedCalculators;
};

}  // namespace

// The time a picture took adds up the runs that made it: a run a command
// interrupts hands its time to the run that carries the picture on (a
// continue; an attractor recoloured before it finished plots the rest in
// the recolour), and a restart forgets it. The end is reported once, with
// the whole time as the comment's calculation time; recolouring a finished
// picture reports nothing more.
TEST(CalculationTime, RunsThatCarryAPictureOnAddUp)
{
    struct Case {
        const char* name;
        int type;
        std::vector<Step> steps;
        int time;
    } cases[] = {
        {"one run", FT_IMAGE, {{false, 3000, 0, false}}, 3000},
        {"stopped, then continued", FT_IMAGE, {{false, 3000, FTC_STOP, false}, {false, 2000, 0, false}}, 5000},
        {"three runs", FT_IMAGE,
         {{false, 1000, FTC_CONTINUE, false}, {false, 1000, FTC_CONTINUE, false}, {false, 1000, 0, false}}, 3000},
        {"restarted during a run", FT_IMAGE,
         {{false, 3000, FTC_RECALCULATE, true}, {false, 2000, 0, false}}, 2000},
        {"attractor recoloured before its end", FT_ATTRACTOR,
         {{false, 3000, FTC_RECOLOUR, false}, {true, 2000, 0, false}}, 5000},
        {"attractor recoloured twice before its end", FT_ATTRACTOR,
         {{false, 3000, FTC_RECOLOUR, false}, {true, 1000, FTC_RECOLOUR, false}, {true, 1000, 0, false}}, 5000},
        {"finished attractor recoloured", FT_ATTRACTOR, {{false, 3000, 0, false}, {true, 500, 0, false}}, 3000},
    };
    StepClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorders recorders;
        g_now = 100000;
        Fractal* f = NewFractalWithTask(c.type, 8, 4);
        f->ForgetCalculationTime();
        for (const Step& step : c.steps) {
            g_step = &step;
            f->task->command = 0;
            if (step.recolour)
                RethinkFractal(f, nullptr);
            else
                DispatchFractalCalculation(f, nullptr, 0, 0, 8, 3);
        }
        // Later, the finished picture still tells its own time.
        g_now += 60000;
        EXPECT_EQ(f->GetCalculationTime(), c.time);
        EXPECT_EQ(f->GetEstimatedCalculationTime(), c.time);
        EXPECT_EQ(f->header->CalcTime, c.time);
        EXPECT_EQ(CountDone((WPARAM)f), 1);
        Discard(f);
    }
}

// A stopped picture tells the time its runs spent on it so far, and that
// time stands still until a run carries the picture on; a fresh start
// forgets it.
TEST(CalculationTime, StoppedPictureKeepsItsTime)
{
    StepClock clock;
    Recorders recorders;
    Fractal* f = NewFractalWithTask(FT_IMAGE, 8, 4);
    f->ForgetCalculationTime();
    const Step stopped = {false, 3000, FTC_STOP, false};
    g_step = &stopped;
    DispatchFractalCalculation(f, nullptr, 0, 0, 8, 3);
    EXPECT_EQ(f->GetCalculationTime(), 3000);
    g_now += 60000;
    EXPECT_EQ(f->GetCalculationTime(), 3000);
    EXPECT_EQ(CountDone((WPARAM)f), 0);
    f->ForgetCalculationTime();
    EXPECT_EQ(f->GetCalculationTime(), 0);
    Discard(f);
}

// A finished layer's thread leaves the time of the fractals above it
// alone: their layer lists are the main thread's to change, and the main
// thread, taking the layer's UM_LAYER_FINISHED, sets the layered fractal's
// time and that of every fractal above it to the sum of their layers', at
// depth 1 (Top [Mid, Alpha]) and at depth 2 (Mid [Beta]).
TEST(CalculationTime, TheMainThreadSumsALayersTimeIntoEveryFractalAbove)
{
    StepClock clock;
    Recorders recorders;
    Fractal* top = NewFractalWithTask(FT_LAYERED, 8, 4);
    Fractal* mid = NewFractalWithTask(FT_LAYERED, 8, 4);
    Fractal* alpha = NewFractalWithTask(FT_IMAGE, 8, 4);
    Fractal* beta = NewFractalWithTask(FT_IMAGE, 8, 4);
    Layer layers[3];
    const std::pair<Fractal*, Fractal*> tree[] = {{mid, top}, {alpha, top}, {beta, mid}};
    for (int i = 0; i < 3; ++i) {
        layers[i].fractal = tree[i].first;
        tree[i].first->layer = &layers[i];
        tree[i].first->baseFractal = tree[i].second;
        TypeParameters<LayeredParameters>(tree[i].second)->layers.Append(&layers[i]);
    }
    const int kUnwritten = -7;
    for (Fractal* f : {top, mid, alpha, beta}) {
        f->ForgetCalculationTime();
        f->header->CalcTime = kUnwritten;
    }
    const Step alphaRun = {false, 1000, 0, false}, betaRun = {false, 3000, 0, false};

    g_step = &alphaRun;
    DispatchFractalCalculation(alpha, nullptr, 0, 0, 8, 3);
    EXPECT_EQ(alpha->header->CalcTime, 1000);
    EXPECT_EQ(top->header->CalcTime, kUnwritten);
    EXPECT_EQ(CountDone((WPARAM)top), 1);
    EXPECT_TRUE(TakeLayeredRequest(UM_LAYER_FINISHED, (WPARAM)top));
    EXPECT_EQ(top->header->CalcTime, 1000);
    EXPECT_EQ(mid->header->CalcTime, kUnwritten);

    g_step = &betaRun;
    DispatchFractalCalculation(beta, nullptr, 0, 0, 8, 3);
    EXPECT_EQ(mid->header->CalcTime, kUnwritten);
    EXPECT_EQ(top->header->CalcTime, 1000);
    EXPECT_TRUE(TakeLayeredRequest(UM_LAYER_FINISHED, (WPARAM)mid));
    EXPECT_EQ(mid->header->CalcTime, 3000);
    EXPECT_EQ(top->header->CalcTime, 4000);
    // The holds on the cells say nothing of the time.
    top->header->CalcTime = kUnwritten;
    EXPECT_TRUE(TakeLayeredRequest(UM_LAYER_CELLS_FREE, (WPARAM)top));
    EXPECT_EQ(top->header->CalcTime, kUnwritten);

    for (int i = 2; i >= 0; --i) {
        TypeParameters<LayeredParameters>(tree[i].second)->layers.Remove(&layers[i]);
        tree[i].first->layer = nullptr;
        tree[i].first->baseFractal = nullptr;
    }
    for (Fractal* f : {beta, alpha, mid, top})
        Discard(f);
}

// The thread clears or answers only the command it read: one written
// meanwhile (Fractal::Move's unwaited FTC_CONTINUE) survives.
TEST(TakeCommand, WritesOnlyOverTheExpectedValue)
{
    struct Case {
        int word, expected, value;
        bool written;
        int after;
    } cases[] = {
        {FTC_RECALCULATE, FTC_RECALCULATE, 0, true, 0},
        {FTC_CONTINUE, FTC_RECALCULATE, 0, false, FTC_CONTINUE},
        {FTC_STOP, FTC_STOP, FTC_STOPPED, true, FTC_STOPPED},
        {FTC_START, FTC_STOP, FTC_STOPPED, false, FTC_START},
    };
    FractalTask task;
    for (const Case& c : cases) {
        task.command = c.word;
        EXPECT_EQ(TakeCommand(&task, c.expected, c.value), c.written) << c.word;
        EXPECT_EQ(task.command, c.after) << c.word;
    }
}

// Recolouring runs from the middle outwards, one row on each side in turn,
// and every row is coloured into the image and drawn exactly once.
TEST(RecolourFractal, MiddleOutOrderAndEveryRowDrawn)
{
    int savedSpeed = DrawingSpeed;
    DrawingSpeed = 0;
    for (int height : {1, 2, 5, 8}) {
        SCOPED_TRACE(height);
        Recorders recorders;
        Fractal* f = NewColouredFractal(4, height);
        RecolourFractal(f, nullptr);
        std::vector<int> expected;
        for (int up = height / 2 - 1, down = height / 2; up >= 0 || down < height;) {
            if (up >= 0)
                expected.push_back(up--);
            if (down < height)
                expected.push_back(down++);
        }
        EXPECT_EQ(g_colouredRows, expected);
        EXPECT_EQ(ColouredRows(f), height);
        // At the drawing speed 0 every pair of rows is drawn as soon as it
        // is coloured: no row is coloured ahead but the other of its pair.
        std::vector<int> drawn(height, 0);
        int drawnSoFar = 0;
        for (size_t i = 0; i < g_drawnBands.size(); ++i) {
            for (int r = g_drawnBands[i].first; r <= g_drawnBands[i].second; ++r)
                drawn[r]++;
            drawnSoFar += g_drawnBands[i].second - g_drawnBands[i].first + 1;
            EXPECT_GE(g_colouredAtDraw[i], drawnSoFar) << "band " << i;
            EXPECT_LE(g_colouredAtDraw[i], drawnSoFar + 1) << "band " << i;
        }
        EXPECT_EQ(drawn, std::vector<int>(height, 1));
        Discard(f);
    }
    DrawingSpeed = savedSpeed;
}

// A command ends the recolouring before its first row; FTC_REDRAW3D is
// cleared and does not.
TEST(RecolourAllLines, StoppedByCommandsButNotByRedraw)
{
    Recorders recorders;
    Fractal* f = NewColouredFractal(4, 6);
    f->task->command = FTC_REDRAW3D;
    RecolourAllLines(f, 0);
    EXPECT_EQ(ColouredRows(f), 6);
    EXPECT_EQ(f->task->command, 0);
    memset(f->task->imageBits, kUncoloured, (size_t)f->GetImageStride() * 6 * 3);
    f->task->command = FTC_STOP;
    RecolourAllLines(f, 0);
    EXPECT_EQ(ColouredRows(f), 0);
    EXPECT_TRUE(g_drawnBands.empty());
    Discard(f);
}

TEST(Array2D, AllocateFillFreeAndRefusedSizes)
{
    Array2D a;
    ASSERT_NE(a.Allocate(3, 2, 4), nullptr);
    EXPECT_EQ(a.owns, 1);
    a.Fill(0xA5A5A5A5u);
    const uint32_t* cells = static_cast<const uint32_t*>(a.data);
    EXPECT_TRUE(std::all_of(cells, cells + 6, [](uint32_t v) { return v == 0xA5A5A5A5u; }));
    // A size that overflows 32 bits must fail whole, never allocate short.
    for (auto size : {std::make_pair(0, 5), std::make_pair(-1, 5), std::make_pair(70000, 70000)}) {
        EXPECT_EQ(a.Allocate(size.first, size.second, 4), nullptr);
        EXPECT_FALSE(a.IsAllocated());
        EXPECT_EQ(a.width, 0);
    }
    a.Allocate(2, 2, 1);
    a.Free();
    EXPECT_FALSE(a.IsAllocated());
    EXPECT_EQ(a.owns, 0);
}
