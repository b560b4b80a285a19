// Commands to a calculation thread, played against fake thread procedures:
// a thread that answers, one that never does, one spinning in generated
// code and one sleeping in a system call while its flag says "generated
// code". Also the calculation times (with a fake clock), progress, state,
// the reaction to a palette change and the commands a layered fractal's
// tree takes at every depth.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include <utility>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/FractalTask.h"
#include "document/ImageSnapshot.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "calc/task/FractalThread.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/Buffers.h"
#include "foundation/Guard.h"
#include "foundation/ImageFilter.h"
#include "foundation/Thread.h"
#include "tests/support/ScriptedBoxes.h"
#include "ui/MouseWheel.h"

namespace {

// What a fake calculation thread does with the command word.
enum Behaviour { ANSWERS, SILENT, SPINS_IN_FORMULA, SLEEPS_IN_SYSTEM_CALL, BUSY_IN_ONE_CALL };

struct FakeCalculation {
    FractalTask* task = nullptr;
    Behaviour behaviour = ANSWERS;
    void* code = nullptr;                // the spinning formula code
    volatile LONG stopRequests = 0;      // times the thread was sent out of formula code
    std::vector<int> taken;              // commands taken, in order (written by the thread only)
    std::vector<LONG> turns;             // the turn of each taken command among every fake's
};

// The turns of the commands taken by all fake threads: a sender awaits
// each answer, so they count the commands in the order they were sent.
volatile LONG g_Turn = 0;

// The answer of a calculation thread to a command: 3 to a stop, 5 to a
// quit, 0 (taken) to anything else. Like the real thread it answers only
// while the word still holds the command it read.
void Answer(FractalTask* task, std::vector<int>& taken, std::vector<LONG>& turns)
{
    int c = task->command;
    if (c == 0 || c == FTC_STOPPED || c == FTC_QUIT_DONE)
        return;
    taken.push_back(c);
    turns.push_back(InterlockedIncrement(&g_Turn));
    LONG answer = c == FTC_STOP ? FTC_STOPPED : c == FTC_QUIT ? FTC_QUIT_DONE : 0;
    InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(&task->command), answer, c);
}

DWORD FakeThreadProc(Thread* thread)
{
    FakeCalculation* fake = static_cast<FakeCalculation*>(thread->userData);
    FractalTask* task = fake->task;
    while (thread->state != THREAD_STATE_STOP) {
        switch (fake->behaviour) {
        case ANSWERS:
            Answer(task, fake->taken, fake->turns);
            Sleep(1);
            break;
        case SILENT:
            Sleep(1);
            break;
        case BUSY_IN_ONE_CALL:
            // one long step that looks for no command, then answers
            Sleep(600);
            fake->behaviour = ANSWERS;
            break;
        case SPINS_IN_FORMULA: {
            // Formula code that never ends; only the stop request gets the
            // thread out of it.
            task->inCompiledCode = 1;
            DWORD code = Guarded([&] { reinterpret_cast<void (*)()>(fake->code)(); });
            task->inCompiledCode = 0;
            if (code == EXCEPTION_STOP_THREAD)
                InterlockedIncrement(&fake->stopRequests);
            Answer(task, fake->taken, fake->turns);
            fake->behaviour = ANSWERS;
            break;
        }
        case SLEEPS_IN_SYSTEM_CALL: {
            task->inCompiledCode = 1;
            DWORD code = Guarded([&] {
                for (int i = 0; i < 50 && task->command == 0; ++i)
                    Sleep(5);
            });
            task->inCompiledCode = 0;
            if (code == EXCEPTION_STOP_THREAD)
                InterlockedIncrement(&fake->stopRequests);
            Answer(task, fake->taken, fake->turns);
            break;
        }
        }
    }
    return 0;
}

class CalcControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        fractal = new Fractal(FT_PLASMA, 0);
        task.fractal = fractal;
        fractal->task = &task;
        fake.task = &task;
    }
    void TearDown() override
    {
        delete thread;   // asks the fake to finish
        fractal->task = nullptr;
        delete fractal;
        delete[] task.values;
        if (fake.code)
            VirtualFree(fake.code, 0, MEM_RELEASE);
        g_TickCount = savedClock;
    }
    void Start(Behaviour b)
    {
        fake.behaviour = b;
        thread = new Thread(&FakeThreadProc, &fake, true, 0);
        task.thread = thread;
    }
    void GiveBuffers()
    {
        size_t cells = (size_t)fractal->GetBufferWidth() * fractal->header->Height;
        task.values = new float[cells];
        for (size_t i = 0; i < cells; ++i)
            task.values[i] = 1.0f;
    }

    Fractal* fractal = nullptr;
    FractalTask task;
    FakeCalculation fake;
    Thread* thread = nullptr;
    DWORD (*savedClock)() = g_TickCount.Get();
};

TEST_F(CalcControlTest, AnsweredCommandShowsNoBox)
{
    ScriptedBoxes boxes;
    Start(ANSWERS);
    fractal->StopCalculation();
    EXPECT_EQ(task.command, FTC_STOPPED);
    fractal->Recolour();
    EXPECT_EQ(task.command, 0);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(GetThreadPriority(thread->handle), THREAD_PRIORITY_NORMAL);
}

// A thread that never answers: one "Critical Error" box after the polls,
// and the thread is back at the task priority.
TEST_F(CalcControlTest, SilentThreadGivesOneCriticalError)
{
    ScriptedBoxes boxes;
    Start(SILENT);
    fractal->SendThreadCommand(FTC_STOP, FTC_STOPPED);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Critical Error");
    EXPECT_EQ(boxes.Shown()[0].style, 0x2010u);
    EXPECT_EQ(boxes.Shown()[0].text.find("Deadlock assumed.\n"), 0u);
    EXPECT_EQ(GetThreadPriority(thread->handle), THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(task.command, FTC_STOP);   // the command stays written
}

// Generated code that spins for ever answers a stop while the sender polls.
TEST_F(CalcControlTest, SpinningFormulaCodeIsStopped)
{
    ScriptedBoxes boxes;
    fake.code = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    ASSERT_NE(fake.code, nullptr);
    const unsigned char spin[] = {0xEB, 0xFE};   // jmp $
    memcpy(fake.code, spin, sizeof spin);
    Start(SPINS_IN_FORMULA);
    while (!task.inCompiledCode)
        Sleep(1);
    fractal->StopCalculation();
    // Promptness in the sender's own polls, not milliseconds: the code
    // never ends by itself, so without the redirect the polls run out and
    // the deadlock box shows.
    EXPECT_EQ(task.command, FTC_STOPPED);
    EXPECT_EQ(fake.stopRequests, 1);
    EXPECT_EQ(boxes.Count(), 0u);
}

// A thread inside a system call is awaited, never sent to the stop request
// there, even while the flag says it runs formula code.
TEST_F(CalcControlTest, ThreadInSystemCallIsNotRedirected)
{
    ScriptedBoxes boxes;
    Start(SLEEPS_IN_SYSTEM_CALL);
    while (!task.inCompiledCode)
        Sleep(1);
    fractal->StopCalculation();
    EXPECT_EQ(task.command, FTC_STOPPED);
    EXPECT_EQ(fake.stopRequests, 0);
    EXPECT_EQ(boxes.Count(), 0u);
}

// The exit's wait for the stops it wrote: a thread busy in one long step is
// awaited, one in formula code is sent out of it, a silent one is left
// after the polls given, without a box; every thread is back at the task
// priority.
TEST_F(CalcControlTest, ExitAwaitsTheStopsItWrote)
{
    struct Case {
        Behaviour behaviour;
        int polls;
        int silent;
    } cases[] = {{BUSY_IN_ONE_CALL, 3000, 0}, {SPINS_IN_FORMULA, 3000, 0}, {SILENT, 40, 1}};
    fake.code = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    ASSERT_NE(fake.code, nullptr);
    const unsigned char spin[] = {0xEB, 0xFE};   // jmp $
    memcpy(fake.code, spin, sizeof spin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        ScriptedBoxes boxes;
        task.command = 0;
        fake.stopRequests = 0;
        Start(c.behaviour);
        while (c.behaviour == SPINS_IN_FORMULA && !task.inCompiledCode)
            Sleep(1);
        task.command = FTC_STOP;
        FractalTask* tasks[] = {&task, nullptr};
        EXPECT_EQ(AwaitStopAnswers(tasks, 2, c.polls), c.silent);
        EXPECT_EQ(task.command, c.silent ? FTC_STOP : FTC_STOPPED);
        EXPECT_EQ(fake.stopRequests, c.behaviour == SPINS_IN_FORMULA ? 1 : 0);
        EXPECT_EQ(boxes.Count(), 0u);
        EXPECT_EQ(GetThreadPriority(thread->handle), THREAD_PRIORITY_NORMAL);
        delete thread;
        thread = nullptr;
        task.thread = nullptr;
    }
}

// The layers' request to compose again, taken on the main thread,
// restarts the fractal from cleared buffers only while its command word is
// idle and its task ready and not blocked: a stop's answer stays, and so
// does a fractal being rebuilt or not yet open.
TEST_F(CalcControlTest, LayersRequestRestartsOnlyAnIdleReadyFractal)
{
    ScriptedBoxes boxes;
    GiveBuffers();
    Start(ANSWERS);
    const struct {
        const char* name;
        int word, ready, blocked;
        bool restarted;
    } cases[] = {
        {"idle", 0, 1, 0, true},
        {"stopped", FTC_STOPPED, 1, 0, false},
        {"blocked", 0, 1, 1, false},
        {"not ready", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.taken.clear();
        task.values[0] = 1.0f;
        task.command = c.word;
        fractal->taskReady = c.ready;
        fractal->suppressDrawing = c.blocked;
        EXPECT_EQ(c.restarted, fractal->RecomposeForLayers());
        EXPECT_EQ(c.restarted ? 0 : c.word, task.command);
        EXPECT_EQ(c.restarted ? std::vector<int>{FTC_RECALCULATE} : std::vector<int>{}, fake.taken);
        EXPECT_EQ(c.restarted ? 0.0f : 1.0f, task.values[0]);
    }
    fractal->taskReady = 0;
    fractal->suppressDrawing = 0;
    EXPECT_EQ(0u, boxes.Count());
}

// A render job's fractal composes from its layers' files once all of them
// are stored, waiting for them on its own thread: a layer's request to
// compose again never restarts it, least of all once its composition has
// ended and the job writes its picture from the rows a restart would write
// anew.
TEST_F(CalcControlTest, LayersRequestNeverRestartsARenderJobsFractal)
{
    ScriptedBoxes boxes;
    GiveBuffers();
    Start(ANSWERS);
    RenderJob job;
    fractal->renderJob = &job;
    fractal->taskReady = 1;
    for (int state : {CS_NONE, CS_COMPLETE}) {
        SCOPED_TRACE(state);
        fake.taken.clear();
        task.values[0] = 1.0f;
        task.command = 0;
        task.calculationState = state;
        EXPECT_FALSE(fractal->RecomposeForLayers());
        EXPECT_EQ(std::vector<int>{}, fake.taken);
        EXPECT_EQ(1.0f, task.values[0]);
        EXPECT_EQ(state, task.calculationState);
    }
    fractal->renderJob = nullptr;
    fractal->taskReady = 0;
    EXPECT_EQ(0u, boxes.Count());
}

// Without an image filter Calculate clears the buffers (a recalculation)
// and then continues; with one it recalculates from scratch only.
TEST_F(CalcControlTest, CalculateDependsOnTheImageFilter)
{
    ScriptedBoxes boxes;
    GiveBuffers();
    Start(ANSWERS);
    fractal->Calculate();
    EXPECT_EQ(task.values[5], 0.0f);
    EXPECT_EQ(fake.taken, (std::vector<int>{FTC_RECALCULATE, FTC_CONTINUE}));

    fake.taken.clear();
    ImageFilter filter;
    fractal->header->ImageFilter = &filter;
    fractal->Calculate();
    fractal->header->ImageFilter = nullptr;
    EXPECT_EQ(fake.taken, (std::vector<int>{FTC_RECALCULATE, FTC_RECALCULATE}));
}

DWORD g_FakeNow = 0;
DWORD FakeClock()
{
    return g_FakeNow;
}

TEST_F(CalcControlTest, CalculationTimes)
{
    g_TickCount = &FakeClock;
    FractalHeader& h = *fractal->header;
    // Nothing started.
    EXPECT_EQ(fractal->GetCalculationTime(), 0);
    // Running, progress below 0.001: elapsed minus paused.
    g_FakeNow = 1000;
    fractal->SetTimeStamp(1, nullptr);
    h.PausedTime = 200;
    g_FakeNow = 5000;
    task.progress = 0.0005;
    EXPECT_EQ(fractal->GetCalculationTime(), 3800);
    EXPECT_EQ(fractal->GetEstimatedCalculationTime(), 3800);
    // Half done: the estimate doubles.
    task.progress = 0.5;
    EXPECT_EQ(fractal->GetEstimatedCalculationTime(), 8000 - 400);
    // Finished.
    g_FakeNow = 6000;
    fractal->SetTimeStamp(2, nullptr);
    g_FakeNow = 9000;
    EXPECT_EQ(fractal->GetCalculationTime(), 4800);
    int stamp[2] = {-5, -5};
    fractal->SetTimeStamp(3, stamp);
    EXPECT_EQ(stamp[0], 9000);
    EXPECT_EQ(stamp[1], 0);
}

// Tick counts past 2^31 are negative as ints; a calculation that started
// there, or across the wrap of the counter, still measures right.
TEST_F(CalcControlTest, CalculationTimesPastTheSignBit)
{
    g_TickCount = &FakeClock;
    const struct {
        DWORD start, now;
        int expected;
    } cases[] = {{0x80000010u, 0x80000410u, 1024}, {0xFFFFFF00u, 0x00000100u, 512}, {0x7FFFFFF0u, 0x80000010u, 32}};
    for (const auto& c : cases) {
        g_FakeNow = c.start;
        fractal->SetTimeStamp(1, nullptr);
        g_FakeNow = c.now;
        EXPECT_EQ(fractal->GetCalculationTime(), c.expected) << std::hex << c.start;
    }
    // The one tick count that reads as "none" is not taken for a start.
    g_FakeNow = 0xFFFFFFFFu;
    fractal->SetTimeStamp(1, nullptr);
    EXPECT_NE(fractal->header->CalcStart, -1);
}

TEST_F(CalcControlTest, LayeredProgressWeighsLayersByTime)
{
    g_TickCount = &FakeClock;
    g_FakeNow = 10000;
    Fractal layered(FT_LAYERED, 0);
    FractalTask layeredTask;
    layered.task = &layeredTask;
    LayeredParameters* block = TypeParameters<LayeredParameters>(&layered);
    EXPECT_DOUBLE_EQ(layered.GetProgress(), 1.0) << "without layers nothing is left to calculate";
    FractalTask tasks[2];
    const struct {
        double progress;
        int ms;
    } layers[] = {{0.5, 2000}, {1.0, 1000}};
    for (int i = 0; i < 2; ++i) {
        Layer* layer = new Layer();
        layer->fractal = new Fractal(FT_PLASMA, 0);
        layer->fractal->task = &tasks[i];
        tasks[i].progress = layers[i].progress;
        layer->fractal->header->CalcStart = 10000 - layers[i].ms;
        layer->fractal->header->PausedTime = 0;
        block->layers.Append(layer);
    }
    EXPECT_DOUBLE_EQ(layered.GetProgress(), 0.6);
    EXPECT_EQ(layered.GetCalculationTime(), 3000);
    EXPECT_EQ(layered.GetEstimatedCalculationTime(), 5000);
    // Layers calculated faster than the clock counts weigh alike.
    for (ListNode* n = block->layers.GetHead(); n; n = n->next)
        static_cast<Layer*>(n)->fractal->header->CalcStart = g_FakeNow;
    EXPECT_DOUBLE_EQ(layered.GetProgress(), 0.75);

    // State: stored only when every layer is calculated.
    tasks[0].calculationState = CS_IMAGE_DONE;
    layered.SetCalculationState(CS_COMPLETE);
    EXPECT_EQ(layeredTask.calculationState, CS_NONE);
    tasks[1].calculationState = CS_IMAGE_DONE;
    layered.SetCalculationState(CS_COMPLETE);
    EXPECT_EQ(layeredTask.calculationState, CS_COMPLETE);

    for (ListNode* n = block->layers.GetHead(); n; n = n->next)
        static_cast<Layer*>(n)->fractal->task = nullptr;
    layered.task = nullptr;
}


TEST_F(CalcControlTest, CalculationStateByType)
{
    const struct {
        int type, state, stored;
    } cases[] = {
        {FT_QUATERNION, 1, 2}, {FT_QUATERNION, 2, 2}, {FT_QUATERNION, 3, 3}, {FT_ATTRACTOR, 1, 1},
        {FT_ATTRACTOR, 2, 1},  {FT_ATTRACTOR, 3, 3},  {FT_PLASMA, 1, 1},     {FT_PLASMA, 2, 2},
    };
    for (const auto& c : cases) {
        Fractal f(FT_PLASMA, 0);
        f.header->Type = c.type;   // the state rule reads only the type
        FractalTask t;
        f.task = &t;
        f.SetCalculationState(c.state);
        EXPECT_EQ(t.calculationState, c.stored) << c.type << " " << c.state;
        f.header->Type = FT_PLASMA;
        f.task = nullptr;
    }
}

// New colours of a 24-bit escape-time fractal on a 24-bit screen: a
// colouring formula that depends on them forces a recalculation, else the
// fractal is only recoloured.
TEST_F(CalcControlTest, PaletteChangeRecalculatesOrRecolours)
{
    ScriptedBoxes boxes;
    ScreenDepth = 24;
    Fractal* escape = new Fractal(FT_ESCAPETIME, 0);
    FractalTask escapeTask;
    escape->task = &escapeTask;
    FractalFolder folder;
    folder.fractals.Append(escape);
    FolderList.Append(&folder);
    fake.task = &escapeTask;
    Start(ANSWERS);
    escapeTask.thread = thread;
    size_t cells = (size_t)escape->GetBufferWidth() * escape->header->Height;
    escapeTask.values = new float[cells]();

    const struct {
        int outsideMark;
        int command;
    } cases[] = {{1, FTC_RECALCULATE}, {0, FTC_RECOLOUR}};
    for (const auto& c : cases) {
        fake.taken.clear();
        escapeTask.outsideColouringMark = c.outsideMark;
        memset(escapeTask.dib.colors, 0x55, sizeof escapeTask.dib.colors);   // differs from the palette
        escape->ApplyPalette();
        EXPECT_EQ(fake.taken, std::vector<int>{c.command}) << c.outsideMark;
        EXPECT_EQ(escapeTask.passLimit, 2);
        EXPECT_EQ(memcmp(escapeTask.dib.colors, escape->palette.colorTable, sizeof escapeTask.dib.colors), 0);
    }
    // Unchanged colours: nothing to do.
    fake.taken.clear();
    escape->ApplyPalette();
    EXPECT_TRUE(fake.taken.empty());

    delete thread;
    thread = nullptr;
    FolderList.Remove(&folder);
    folder.fractals.Remove(escape);
    delete[] escapeTask.values;
    escape->task = nullptr;
    delete escape;
}

// A layered fractal's tree, each fractal with buffers and a fake thread
// that answers: outer holds plain and middle, middle holds inner and
// innermost.
class LayerTree {
public:
    enum { OUTER, PLAIN, MIDDLE, INNER, INNERMOST, COUNT };
    LayerTree()
    {
        const int types[COUNT] = {FT_LAYERED, FT_PLASMA, FT_LAYERED, FT_PLASMA, FT_PLASMA};
        for (int i = 0; i < COUNT; ++i) {
            Node& n = nodes[i];
            n.fractal = new Fractal(types[i], 0);
            n.fractal->header->Width = 8;
            n.fractal->header->Height = 4;
            n.task.fractal = n.fractal;
            n.fractal->task = &n.task;
            n.task.values = new float[(size_t)n.fractal->GetBufferWidth() * n.fractal->header->Height];
            n.fake.task = &n.task;
            n.thread = new Thread(&FakeThreadProc, &n.fake, true, 0);
            n.task.thread = n.thread;
        }
        Attach(OUTER, PLAIN);
        Attach(OUTER, MIDDLE);
        Attach(MIDDLE, INNER);
        Attach(MIDDLE, INNERMOST);
    }
    ~LayerTree()
    {
        for (auto& link : records) {
            LayersOf(link.first)->layers.Remove(link.second);
            link.second->fractal = nullptr;
            delete link.second;
        }
        for (Node& n : nodes) {
            delete n.thread;
            n.fractal->task = nullptr;
            delete n.fractal;
            delete[] n.task.values;
        }
    }
    // Every fractal's buffers calculated, and no command taken yet.
    void Reset()
    {
        for (Node& n : nodes) {
            n.task.values[0] = 1.0f;
            n.task.passLimit = 1;
            n.fake.taken.clear();
            n.fake.turns.clear();
        }
    }
    // The turn of fractal i's first command (0: none).
    LONG FirstTurn(int i) const { return nodes[i].fake.turns.empty() ? 0 : nodes[i].fake.turns[0]; }
    // The turn of fractal i's last command (0: none).
    LONG LastTurn(int i) const { return nodes[i].fake.turns.empty() ? 0 : nodes[i].fake.turns.back(); }
    // The record that holds fractal i as a layer.
    Layer* RecordOf(int i) const
    {
        for (const auto& link : records)
            if (link.second->fractal == nodes[i].fractal)
                return link.second;
        return nullptr;
    }
    // Until every fake has taken the commands written to its word without
    // awaiting an answer (at most two seconds).
    void AwaitIdle() const
    {
        for (int poll = 0; poll < 2000; ++poll) {
            bool idle = true;
            for (const Node& n : nodes)
                idle = idle && (n.task.command == 0 || n.task.command == FTC_STOPPED);
            if (idle)
                return;
            Sleep(1);
        }
    }

    struct Node {
        Fractal* fractal = nullptr;
        FractalTask task;
        FakeCalculation fake;
        Thread* thread = nullptr;
    } nodes[COUNT];

private:
    void Attach(int layered, int layer)
    {
        Layer* record = new Layer();
        record->fractal = nodes[layer].fractal;
        LayersOf(nodes[layered].fractal)->layers.Append(record);
        records.push_back({nodes[layered].fractal, record});
    }
    std::vector<std::pair<Fractal*, Layer*>> records;
};

// A restart, a stop or a calculation of a layered fractal reaches every
// fractal of its tree once, each layer before the layered fractal that
// composes it: a layered layer's own restart composes its layers' buffers
// only, so that layers left behind at depth 2 stayed empty or part-done.
TEST(LayeredCalcControl, EveryDepthOnceEachLayerBeforeItsComposer)
{
    PrepareDocumentModel();
    ScriptedBoxes boxes;
    LayerTree tree;
    const std::vector<int> restart{FTC_RECALCULATE}, stop{FTC_STOP}, go{FTC_RECALCULATE, FTC_CONTINUE};
    const struct {
        const char* what;
        void (Fractal::*command)();
        std::vector<int> outer, layers;
        bool cleared;
        int passLimit;
    } cases[] = {
        {"RecalculateWithLayers", &Fractal::RecalculateWithLayers, restart, restart, true, 1},
        {"StopWithLayers", &Fractal::StopWithLayers, stop, stop, false, 1},
        {"Calculate", &Fractal::Calculate, go, restart, true, 1},
        {"CalculateAllPasses", &Fractal::CalculateAllPasses, go, go, true, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree.Reset();
        (tree.nodes[LayerTree::OUTER].fractal->*c.command)();
        for (int i = 0; i < LayerTree::COUNT; ++i) {
            const LayerTree::Node& n = tree.nodes[i];
            EXPECT_EQ(i == LayerTree::OUTER ? c.outer : c.layers, n.fake.taken) << "fractal " << i;
            EXPECT_EQ(c.cleared ? 0.0f : 1.0f, n.task.values[0]) << "fractal " << i;
            EXPECT_EQ(c.passLimit, n.task.passLimit) << "fractal " << i;
        }
        const int before[][2] = {{LayerTree::INNER, LayerTree::MIDDLE},
                                 {LayerTree::INNERMOST, LayerTree::MIDDLE},
                                 {LayerTree::PLAIN, LayerTree::OUTER},
                                 {LayerTree::MIDDLE, LayerTree::OUTER}};
        for (const auto& pair : before)
            EXPECT_LT(tree.FirstTurn(pair[0]), tree.FirstTurn(pair[1])) << pair[0] << " before " << pair[1];
    }
    EXPECT_EQ(0u, boxes.Count());
}

// The point of f's view at column c, row r from the top (no rotation).
void PointAtPixel(Fractal* f, double c, double r, double point[2])
{
    BigNumber x[3], y[3];
    f->GetViewCorners(x, y);
    point[0] = x[0].ToDouble() + (x[1] - x[0]).ToDouble() * c / f->header->Width;
    point[1] = y[0].ToDouble() + (y[2] - y[1]).ToDouble() * r / f->header->Height;
}

// The pixel (column, row from the top) of f's view at a point.
void PixelOfPoint(Fractal* f, const double point[2], double pixel[2])
{
    BigNumber x[3], y[3];
    f->GetViewCorners(x, y);
    pixel[0] = (point[0] - x[0].ToDouble()) / (x[1] - x[0]).ToDouble() * f->header->Width;
    pixel[1] = (point[1] - y[0].ToDouble()) / (y[2] - y[1]).ToDouble() * f->header->Height;
}

// The click zoom at the picture's pixel (4, 2) by 2 of a layer as large as
// the picture lying left, bottom pixels off: the picture's pixel q goes to
// C + (q - P) k, so the layer zooms about P + o / k - o, o its offsets
// (rows from the top). Zoomed about its own pixel under the click, it
// stood its offsets off.
void ZoomedWithThePicture(Fractal* f, int left, int bottom)
{
    f->ZoomAbout(4 - left / 2.0, 2 + bottom / 2.0, 2.0, 2.0);
}

// Every change of the view made from a window stops each fractal it
// reaches once and restarts it once, each layer before the fractal that
// composes it, and leaves none stopped: a composer left stopped refuses its
// layers' requests, and a zoom, Enter or a Reset of a nested fractal never
// showed its picture. Each layer zooms about the point its offsets give it
// at every depth; a layer with Auto Zoom off, and its own layers with it,
// keep their view and their calculation. A wheel turn keeps the point
// under the pointer in every layer: the layers once zoomed about the
// fractal's own zoom point less their offsets, and their content jumped
// away from the pointer by the offsets at every turn.
TEST(LayeredCalcControl, EveryViewChangeRestartsWhatItReachesOnce)
{
    PrepareDocumentModel();
    ScriptedBoxes boxes;
    LayerTree tree;
    tree.RecordOf(LayerTree::MIDDLE)->leftOffset = 2;
    tree.RecordOf(LayerTree::INNER)->bottomOffset = 1;
    const int shifts[LayerTree::COUNT][2] = {{0, 0}, {0, 0}, {2, 0}, {2, 1}, {2, 0}};
    const std::vector<int> zoomed{FTC_STOP, FTC_RECALCULATE}, moved{FTC_STOP, FTC_CONTINUE}, none;
    Fractal* outer = tree.nodes[LayerTree::OUTER].fractal;
    const struct {
        const char* what;
        int autoZoomOff;   // the layer that does not follow (-1: all do)
        std::vector<int> plain, composer;
        void (*change)(Fractal*);
        void (*expected)(Fractal*, int left, int bottom);   // the view it leaves, null: unchanged
        bool wheel;   // a wheel turn with the pointer at (7, 1) of the fractal's picture
    } cases[] = {
        {"click zoom", -1, zoomed, zoomed, [](Fractal* f) { f->Zoom(4, 2, 0, 2.0); },
         ZoomedWithThePicture},
        {"wheel turn", -1, zoomed, zoomed, [](Fractal* f) { WheelZoomAt(f, 7, 1, true); }, nullptr, true},
        {"box zoom", -1, zoomed, zoomed,
         [](Fractal* f) {
             const int box[4] = {1, 6, 1, 3};
             memcpy(f->task->selectionBox, box, sizeof box);
             f->task->selectionBoxShown = 1;
             f->ZoomToBox(1);
         },
         nullptr},
        {"drag", -1, moved, zoomed, [](Fractal* f) { f->Move(1, 0, 1); }, nullptr},
        // Wheel turns not calculated yet changed every view and kept the
        // old values: a drag then calculates everything afresh.
        {"drag after a wheel turn", -1, zoomed, zoomed,
         [](Fractal* f) {
             f->task->snapshot = new ImageSnapshot(f);
             f->Move(1, 0, 1);
         },
         nullptr},
        {"click zoom, Mid not following", LayerTree::MIDDLE, zoomed, zoomed,
         [](Fractal* f) { f->Zoom(4, 2, 0, 2.0); },
         ZoomedWithThePicture},
        {"reset of the whole tree", LayerTree::MIDDLE, zoomed, zoomed,
         [](Fractal* f) { ChangeView(f, VIEW_WHOLE_TREE, VIEW_RECALCULATE, "Complete Reset", [](Fractal*, int, int) {}); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree.Reset();
        const int steps = outer->undoSteps.Count();
        for (const LayerTree::Node& n : tree.nodes) {
            n.fractal->typeParameters->SetCorners(-2, 1, 2, -1);
            if (n.fractal != outer)
                tree.RecordOf((int)(&n - tree.nodes))->autoZoom = 1;
        }
        if (c.autoZoomOff >= 0)
            tree.RecordOf(c.autoZoomOff)->autoZoom = 0;
        double under[LayerTree::COUNT][2];   // the point under each one's pointer before the change
        for (int i = 0; i < LayerTree::COUNT; ++i)
            PointAtPixel(tree.nodes[i].fractal, 7 - shifts[i][0], 1 + shifts[i][1], under[i]);
        c.change(outer);
        tree.AwaitIdle();
        // The wheel's rule keeps the point within a pixel or so (its zoom
        // point is a whole pixel); a layer zoomed about the fractal's zoom
        // point less its offsets was 2.6 pixels off here.
        for (int i = 0; c.wheel && i < LayerTree::COUNT; ++i) {
            double now[2];
            PixelOfPoint(tree.nodes[i].fractal, under[i], now);
            EXPECT_LT(hypot(now[0] - (7 - shifts[i][0]), now[1] - (1 + shifts[i][1])), 1.5)
                << "fractal " << i << ": the point under its pointer went to " << now[0] << ", " << now[1];
        }
        const bool wholeTree = strstr(c.what, "reset") != nullptr;
        for (int i = 0; i < LayerTree::COUNT; ++i) {
            const LayerTree::Node& n = tree.nodes[i];
            const bool reached =
                wholeTree || c.autoZoomOff < 0 || (i != c.autoZoomOff && !(c.autoZoomOff == LayerTree::MIDDLE &&
                                                                          (i == LayerTree::INNER || i == LayerTree::INNERMOST)));
            const bool composer = i == LayerTree::OUTER || i == LayerTree::MIDDLE;
            EXPECT_EQ(reached ? (composer ? c.composer : c.plain) : none, n.fake.taken) << "fractal " << i;
            EXPECT_EQ(0, n.task.command) << "fractal " << i << " left stopped";
            if (c.expected && !composer) {
                Fractal expected(FT_PLASMA, 0);
                expected.header->Width = 8;
                expected.header->Height = 4;
                expected.typeParameters->SetCorners(-2, 1, 2, -1);
                if (reached)
                    c.expected(&expected, shifts[i][0], shifts[i][1]);
                EXPECT_TRUE(expected.typeParameters->TopLeftR == n.fractal->typeParameters->TopLeftR &&
                            expected.typeParameters->BottomRightI == n.fractal->typeParameters->BottomRightI)
                    << "fractal " << i << " zoomed at " << n.fractal->typeParameters->TopLeftR.ToDouble();
            }
        }
        // Stopped deepest first, restarted each layer before its composer
        // (a shifted picture's continue is written, not awaited: its turn
        // tells nothing).
        const int before[][2] = {{LayerTree::INNER, LayerTree::MIDDLE},
                                 {LayerTree::INNERMOST, LayerTree::MIDDLE},
                                 {LayerTree::PLAIN, LayerTree::OUTER},
                                 {LayerTree::MIDDLE, LayerTree::OUTER}};
        for (const auto& pair : before) {
            if (tree.nodes[pair[0]].fake.taken.empty())
                continue;
            EXPECT_LT(tree.FirstTurn(pair[0]), tree.FirstTurn(pair[1])) << pair[0] << " stopped before " << pair[1];
            if (tree.nodes[pair[0]].fake.taken.back() != FTC_CONTINUE) {
                EXPECT_LT(tree.LastTurn(pair[0]), tree.LastTurn(pair[1])) << pair[0] << " restarted before " << pair[1];
            }
        }
        // One step at most, on the fractal itself, none on a layer.
        EXPECT_LE(outer->undoSteps.Count() - steps, 1);
        for (const LayerTree::Node& n : tree.nodes)
            EXPECT_TRUE(n.fractal == outer || n.fractal->undoSteps.Count() == 0);
    }
    EXPECT_EQ(0u, boxes.Count());
}

// The title of a layered fractal says what its tree has done: a layered
// layer counts with its own layers' progress, not the figure its last
// composition wrote down, and every layer done is no 100 % while the
// composition that merges them is under way (a title at 100 % stood over a
// picture merged in its top rows only).
TEST_F(CalcControlTest, NestedProgressIsTheTreesAndWaitsForTheComposition)
{
    g_TickCount = &FakeClock;
    g_FakeNow = 10000;
    LayerTree tree;
    for (LayerTree::Node& n : tree.nodes) {
        n.fractal->header->CalcStart = n.fractal->header->CalcEnd = 10000;
        n.fractal->header->PausedTime = 0;
        n.task.progress = 1.0;
        n.task.calculationState = CS_IMAGE_DONE;
    }
    LayerTree::Node& middle = tree.nodes[LayerTree::MIDDLE];
    LayerTree::Node& outer = tree.nodes[LayerTree::OUTER];
    middle.task.progress = 0.2;   // written down while its layers were at a fifth
    EXPECT_DOUBLE_EQ(outer.fractal->GetProgress(), 1.0);
    const struct {
        int composing;   // the fractal whose composition is under way
        double outer, middle;
    } cases[] = {{LayerTree::OUTER, 0.99, 1.0}, {LayerTree::MIDDLE, 0.995, 0.99}};
    for (const auto& c : cases) {
        tree.nodes[c.composing].task.calculationState = CS_NONE;
        EXPECT_DOUBLE_EQ(outer.fractal->GetProgress(), c.outer) << c.composing;
        EXPECT_DOUBLE_EQ(middle.fractal->GetProgress(), c.middle) << c.composing;
        tree.nodes[c.composing].task.calculationState = CS_IMAGE_DONE;
    }
    // A layer at half way: the composition makes no difference then.
    tree.nodes[LayerTree::INNER].task.progress = 0.5;
    outer.task.calculationState = CS_NONE;
    EXPECT_DOUBLE_EQ(middle.fractal->GetProgress(), 0.75);
    EXPECT_DOUBLE_EQ(outer.fractal->GetProgress(), 0.875);
}

}  // namespace
