// The calculation reports (texts, types and percentages of the invalid-
// result warning and the lack-of-memory error), the release of formula
// arrays and the opacity cells of a task; a layer's hold on the cells its
// layered parent composes from, against a scripted parent thread.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <string.h>
#include <vector>
#include "foundation/List.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"
#include "document/FractalTask.h"
#include "calc/escapetime/EscapeTime.h"
#include "calc/layers/Compositing.h"
#include "calc/layers/LayeredCalculation.h"
#include "calc/task/BareTask.h"
#include "calc/task/FractalThread.h"
#include "calc/task/LayerCellHold.h"
#include "calc/task/Reports.h"
#include "fractals/Calculators.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/TypeParameters.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/support/Waits.h"
#include "ui/WindowProcs.h"

namespace {

std::vector<UINT> g_posted;

bool RecordPost(UINT message, WPARAM wParam, LPARAM)
{
    EXPECT_EQ(wParam, 0u);
    g_posted.push_back(message);
    return true;
}

struct Line {
    std::string text;
    int type;
};

std::vector<Line> Messages()
{
    std::vector<Line> lines;
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next) {
        MessageNode* m = static_cast<MessageNode*>(n);
        lines.push_back({m->text, m->type});
    }
    return lines;
}

class Reports : public testing::Test {
protected:
    void SetUp() override
    {
        DeleteAllMessages();
        g_posted.clear();
        saved = Services().postToMainFrame.Get();
        Services().postToMainFrame = &RecordPost;
        fractal = new Fractal(FT_IMAGE, 0);
        fractal->Rename("A", false);
        parent = new Fractal(FT_LAYERED, 0);
        parent->Rename("B", false);
    }
    void TearDown() override
    {
        Services().postToMainFrame = saved;
        FreeBareTask(fractal);
        delete fractal;
        delete parent;
        DeleteAllMessages();
    }
    bool (*saved)(UINT, WPARAM, LPARAM) = nullptr;
    Fractal* fractal = nullptr;
    Fractal* parent = nullptr;
};

}  // namespace

// Percentages over bufferWidth x height cells, capped at 100; the first
// line names the layer and its layered fractal.
TEST_F(Reports, InvalidResultWarning)
{
    struct Case {
        int count, width, height;
        bool layer;
        const char* first;
        const char* second;
    } cases[] = {
        {40, 640, 480, false, "Fractal \"A\" may be the result of arithmetic exceptions",
         "The calculation function produced invalid results for at least 40 pixels (0.0 %)."},
        {1000, 99, 10, false, "Fractal \"A\" may be the result of arithmetic exceptions",
         "The calculation function produced invalid results for at least 1000 pixels (100.0 %)."},
        {5000, 99, 10, true, "Layer \"A\" of Fractal \"B\" may be the result of arithmetic exceptions",
         "The calculation function produced invalid results for at least 5000 pixels (100.0 %)."},
        {25, 9, 10, false, "Fractal \"A\" may be the result of arithmetic exceptions",
         "The calculation function produced invalid results for at least 25 pixels (25.0 %)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        DeleteAllMessages();
        g_posted.clear();
        fractal->header->Width = c.width;
        fractal->header->Height = c.height;
        fractal->baseFractal = c.layer ? parent : nullptr;
        CheckInvalidOp(fractal, c.count);
        std::vector<Line> lines = Messages();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, c.first);
        EXPECT_EQ(lines[0].type, MSG_WARNING);
        EXPECT_EQ(lines[1].text, c.second);
        EXPECT_EQ(g_posted, std::vector<UINT>{UM_NEW_MESSAGE});
    }
    fractal->baseFractal = nullptr;
    DeleteAllMessages();
    g_posted.clear();
    CheckInvalidOp(fractal, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(g_posted.empty());
}

TEST_F(Reports, NotEnoughMemoryError)
{
    for (bool layer : {false, true}) {
        DeleteAllMessages();
        g_posted.clear();
        fractal->baseFractal = layer ? parent : nullptr;
        ReportNotEnoughMemory(fractal);
        std::vector<Line> lines = Messages();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, layer ? "Layer \"A\" of Fractal \"B\" cannot be calculated:"
                                       : "Fractal \"A\" cannot be calculated:");
        EXPECT_EQ(lines[0].type, MSG_ERROR);
        EXPECT_EQ(lines[1].text, "Not enough memory available in order to initialize the arrays.");
        EXPECT_EQ(g_posted, std::vector<UINT>{UM_NEW_MESSAGE});
    }
    fractal->baseFractal = nullptr;
}

// Every recorded array is released once and its slot zeroed; unknown kinds
// are skipped; a table that starts with its terminator frees nothing.
TEST_F(Reports, FreeArraysOnceEach)
{
    alignas(8) char first[64] = {};
    alignas(8) char second[64] = {};
    void* a = VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
    void* b = VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
    void* kept = VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
    *reinterpret_cast<void**>(first + 8) = a;
    *reinterpret_cast<void**>(second + 16) = b;
    *reinterpret_cast<void**>(second + 24) = kept;
    const int32_t table[] = {1, 8, 2, 16, 3, 24, 0, 0};
    const int32_t empty[] = {0, 24, 2, 24};

    FreeArrays_Normal(empty, first, second);
    EXPECT_EQ(*reinterpret_cast<void**>(second + 24), kept);

    FreeArrays_Normal(table, first, second);
    EXPECT_EQ(*reinterpret_cast<void**>(first + 8), nullptr);
    EXPECT_EQ(*reinterpret_cast<void**>(second + 16), nullptr);
    EXPECT_EQ(*reinterpret_cast<void**>(second + 24), kept);   // kind 3 is not an array
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(a, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.State, (DWORD)MEM_FREE);
    FreeArrays_Normal(table, first, second);   // nothing left to free twice
    VirtualFree(kept, 0, MEM_RELEASE);
}

// The opacity cells follow the buffer width and height; a second request
// of the same size keeps the cells.
TEST_F(Reports, OpacityCells)
{
    fractal->header->Width = 5;
    fractal->header->Height = 3;
    FractalTask* task = AttachBareTask(fractal);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(SetupOldzBuffer(fractal, task, 1));
    ASSERT_TRUE(task->oldz->IsAllocated());
    EXPECT_EQ(task->oldz->width, 6);
    EXPECT_EQ(task->oldz->height, 3);
    EXPECT_EQ(task->oldz->cellSize, 4);
    EXPECT_EQ(task->oldzRows, 6);
    EXPECT_EQ(task->oldzRows2, 3);
    void* cells = task->oldz->data;
    EXPECT_TRUE(SetupOldzBuffer(fractal, task, 1));
    EXPECT_EQ(task->oldz->data, cells);
    EXPECT_TRUE(SetupOldzBuffer(fractal, task, 0));
    EXPECT_FALSE(task->oldz->IsAllocated());
    EXPECT_EQ(task->oldzRows, 0);
    EXPECT_EQ(task->oldzRows2, 0);
}

// A layer whose cells were made for a size it did not record (the task's
// buffers made them) makes its own. A layered parent is held while it
// does, with a task or without, and let go after; one that composed
// nothing meanwhile is not restarted. Once a parent that did not answer
// a layer's stop (no thread here) made the layer fail.
TEST_F(Reports, ReplacingCellsLeavesTheLayeredParentFree)
{
    fractal->header->Width = 5;
    fractal->header->Height = 3;
    FractalTask* task = AttachBareTask(fractal);
    ASSERT_NE(task, nullptr);
    fractal->baseFractal = parent;
    for (bool parentTask : {false, true}) {
        SCOPED_TRACE(parentTask);
        if (parentTask) {
            ASSERT_NE(AttachBareTask(parent), nullptr);
            parent->taskReady = 1;   // as an opened task is
        }
        ASSERT_NE(task->oldz->Allocate(6, 3, 4), nullptr);
        task->oldzRows = task->oldzRows2 = 0;
        EXPECT_TRUE(SetupOldzBuffer(fractal, task, 1));
        EXPECT_EQ(task->oldzRows, 6);
        EXPECT_EQ(task->oldzRows2, 3);
        EXPECT_EQ(parent->suppressDrawing, 0);
        EXPECT_EQ(parent->layerCellHolds, 0);
        EXPECT_TRUE(g_posted.empty());
    }
    parent->taskReady = 0;
    FreeBareTask(parent);
    fractal->baseFractal = nullptr;
}

// ---------------------------------------------------------------------------
// A layer's hold on the cells of its layered parent. The parent's thread is
// scripted: it answers its command word as a calculation thread does and
// composes with the real composition. Only the main thread (here the test's
// own, or a thread standing in for it) writes the parent's word.

namespace {

enum { SIDE_W = 16, SIDE_H = 12, WAIT_MS = 10000 };

bool WaitUntil(const std::function<bool()>& done)
{
    const DWORD end = GetTickCount() + ScaledTimeout(WAIT_MS);
    while (!done()) {
        if ((LONG)(GetTickCount() - end) >= 0)
            return done();
        Sleep(1);
    }
    return true;
}

struct HoldCounts {
    volatile LONG composed = 0;     // compositions that ran to their end
    volatile LONG cut = 0;          // compositions that ended early
    volatile LONG cellsFree = 0;    // UM_LAYER_CELLS_FREE for the parent
    volatile LONG layerFinished = 0;   // UM_LAYER_FINISHED for the parent
    volatile LONG newMessages = 0;
    volatile LONG criticalBoxes = 0;
    volatile LONG pauseArmed = 0;
    volatile LONG progressSeen = 0;
};

Fractal* g_holdParent = nullptr;
HoldCounts* g_holdCounts = nullptr;
HANDLE g_paused = nullptr, g_release = nullptr;

// The second progress report of a composition comes from its walk over
// the rows, where the parent reads its layers' cells: an armed pause holds
// the parent's thread there until the test releases it.
bool HoldPost(UINT message, WPARAM wParam, LPARAM)
{
    HoldCounts& n = *g_holdCounts;
    const bool forParent = wParam == reinterpret_cast<WPARAM>(g_holdParent);
    if (message == UM_LAYER_CELLS_FREE && forParent)
        InterlockedIncrement(&n.cellsFree);
    if (message == UM_LAYER_FINISHED && forParent)
        InterlockedIncrement(&n.layerFinished);
    if (message == UM_NEW_MESSAGE)
        InterlockedIncrement(&n.newMessages);
    if (message == UM_PROGRESS)
        TakeProgressMessage(wParam);   // as the main frame does: the next report comes
    if (message == UM_PROGRESS && forParent && n.pauseArmed && InterlockedIncrement(&n.progressSeen) == 2) {
        n.pauseArmed = 0;
        SetEvent(g_paused);
        WaitForSingleObject(g_release, ScaledTimeout(WAIT_MS));
    }
    return true;
}

int CountCriticalBox(UINT, const char* title, const char*)
{
    if (title && strcmp(title, "Critical Error") == 0)
        InterlockedIncrement(&g_holdCounts->criticalBoxes);
    return IDOK;
}

// The parent's calculation thread: stops answered, a recalculation
// composed, anything else cleared.
DWORD ParentScript(Thread* thread)
{
    Fractal* parent = static_cast<Fractal*>(thread->userData);
    FractalTask* t = parent->task;
    while (thread->state != THREAD_STATE_STOP) {
        const int c = t->command;
        if (c == FTC_STOP) {
            TakeCommand(t, c, FTC_STOPPED);
        } else if (c == FTC_RECALCULATE && TakeCommand(t, c, 0)) {
            const int result = DrawLayeredFractal(parent, 0, 0, SIDE_W, SIDE_H - 1);
            InterlockedIncrement(result == 0 ? &g_holdCounts->composed : &g_holdCounts->cut);
        } else if (c != 0 && c != FTC_STOPPED) {
            TakeCommand(t, c, 0);
        } else {
            Sleep(1);
        }
    }
    return 0;
}

// A call on a thread of its own, joined by Join.
class Side {
public:
    explicit Side(std::function<void()> call) : call_(std::move(call))
    {
        thread_ = new Thread(&Run, this, true, 0);
    }
    ~Side() { Join(); }
    bool Join()
    {
        if (!thread_)
            return true;
        const bool ended = WaitForSingleObject(thread_->handle, ScaledTimeout(WAIT_MS)) == WAIT_OBJECT_0;
        delete thread_;
        thread_ = nullptr;
        return ended;
    }

private:
    static DWORD Run(Thread* thread)
    {
        static_cast<Side*>(thread->userData)->call_();
        return 0;
    }
    std::function<void()> call_;
    Thread* thread_ = nullptr;
};

class LayerHold : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareDocumentModel();
        BuildMultiplyTable();
    }
    void SetUp() override
    {
        DeleteAllMessages();
        g_holdCounts = &counts;
        savedPost = Services().postToMainFrame.Get();
        Services().postToMainFrame = &HoldPost;
        savedAnswerer = g_MessageBoxAnswerer.Get();
        g_MessageBoxAnswerer = &CountCriticalBox;
        savedSpeed = DrawingSpeed;
        DrawingSpeed = 0;   // a progress report after every row
        g_paused = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        g_release = CreateEventA(nullptr, FALSE, FALSE, nullptr);

        parent = new Fractal(FT_LAYERED, 0);
        g_holdParent = parent;
        Size(parent);
        ASSERT_NE(AttachBareTask(parent), nullptr);
        parent->taskReady = 1;
        // The layer the parent composes: an escape-time layer, whose
        // opacity cells the composition reads.
        layerFractal = new Fractal(FT_ESCAPETIME, 0);
        Size(layerFractal);
        ASSERT_NE(AttachBareTask(layerFractal), nullptr);
        layer = new Layer();
        layer->fractal = layerFractal;
        layerFractal->layer = layer;
        layerFractal->baseFractal = parent;
        TypeParameters<LayeredParameters>(parent)->layers.Append(layer);
        MakeStaleCells(layerFractal->task);
        parent->task->thread = new Thread(&ParentScript, parent, true, 0);
    }
    void TearDown() override
    {
        SetEvent(g_release);
        delete parent->task->thread;
        parent->task->thread = nullptr;
        TypeParameters<LayeredParameters>(parent)->layers.Remove(layer);
        delete layer;
        layerFractal->layer = nullptr;
        layerFractal->baseFractal = nullptr;
        FreeBareTask(layerFractal);
        delete layerFractal;
        parent->taskReady = 0;
        FreeBareTask(parent);
        delete parent;
        g_holdParent = nullptr;
        CloseHandle(g_paused);
        CloseHandle(g_release);
        DrawingSpeed = savedSpeed;
        g_MessageBoxAnswerer = savedAnswerer;
        Services().postToMainFrame = savedPost;
        g_holdCounts = nullptr;
        DeleteAllMessages();
    }

    static void Size(Fractal* f)
    {
        f->header->Width = SIDE_W;
        f->header->Height = SIDE_H;
        f->header->DisplayDepth = 24;
    }
    // Cells made for a size the task did not record: the next set-up
    // replaces them.
    static void MakeStaleCells(FractalTask* t)
    {
        ASSERT_NE(t->oldz->Allocate(SIDE_W + 2, SIDE_H, 4), nullptr);
        t->oldzRows = t->oldzRows2 = 0;
    }
    int ParentWord() const { return parent->task->command; }
    // The main thread asks for a composition, which the armed pause holds
    // inside its walk over the layers' cells.
    void ComposeAndPause()
    {
        counts.progressSeen = 0;
        counts.pauseArmed = 1;
        parent->Recalculate();
        ASSERT_EQ(WaitForSingleObject(g_paused, ScaledTimeout(WAIT_MS)), WAIT_OBJECT_0);
    }
    bool Held() const { return (parent->layerCellHolds & CELL_HOLD_COUNT) != 0; }
    // What the program's main frame does with each restart posted.
    void DeliverPostedRestarts()
    {
        for (LONG i = 0; i < counts.cellsFree; ++i)
            HandleWorkerMessage(UM_LAYER_CELLS_FREE, reinterpret_cast<WPARAM>(parent), 0);
        for (LONG i = 0; i < counts.layerFinished; ++i)
            HandleWorkerMessage(UM_LAYER_FINISHED, reinterpret_cast<WPARAM>(parent), 0);
    }

    HoldCounts counts;
    Fractal* parent = nullptr;
    Fractal* layerFractal = nullptr;
    Layer* layer = nullptr;
    bool (*savedPost)(UINT, WPARAM, LPARAM) = nullptr;
    MessageBoxAnswerer savedAnswerer = nullptr;
    int savedSpeed = 10;
};

}  // namespace

// A composition that meets two holds is restarted once, by the main
// frame, after the last release, whichever of the two comes last; a main
// side stop given meanwhile stays, and the restart does not come.
TEST_F(LayerHold, TwoHoldersOneRestartAfterTheLastRelease)
{
    for (bool firstGoesFirst : {true, false})
        for (bool mainStops : {false, true}) {
            SCOPED_TRACE(testing::Message() << "first goes first " << firstGoesFirst << ", main stops " << mainStops);
            counts.composed = counts.cut = counts.cellsFree = 0;
            parent->task->command = 0;
            std::unique_ptr<LayerCellHold> holds[2] = {std::make_unique<LayerCellHold>(parent),
                                                       std::make_unique<LayerCellHold>(parent)};
            parent->Recalculate();
            ASSERT_TRUE(WaitUntil([&] { return counts.cut == 1; }));
            EXPECT_EQ(counts.composed, 0);
            if (mainStops) {
                parent->StopCalculation();
                EXPECT_EQ(ParentWord(), FTC_STOPPED);
            }
            holds[firstGoesFirst ? 0 : 1].reset();
            EXPECT_EQ(counts.cellsFree, 0);
            holds[firstGoesFirst ? 1 : 0].reset();
            EXPECT_EQ(counts.cellsFree, 1);
            EXPECT_EQ(parent->layerCellHolds, 0);
            DeliverPostedRestarts();
            if (mainStops) {
                EXPECT_EQ(ParentWord(), FTC_STOPPED);
                Sleep(20);
                EXPECT_EQ(counts.composed, 0);
            } else {
                EXPECT_TRUE(WaitUntil([&] { return counts.composed == 1; }));
            }
            EXPECT_EQ(counts.cut, 1);
            EXPECT_EQ(counts.criticalBoxes, 0);
        }
}

// The main thread stops the parent while a layer replacing its cells
// holds it (the parent's thread is inside a composition): the main thread
// gets its answer, the layer makes its cells, and the stop stays. Once the
// layer stopped the parent itself and, at its hold's end, turned the stop
// into a restart, or took the main thread's answer ("Deadlock assumed").
TEST_F(LayerHold, MainStopDuringAHoldIsAnsweredAndStays)
{
    ComposeAndPause();
    FractalTask* lt = layerFractal->task;
    bool made = false;
    Side layerThread([&] { made = SetupOldzBuffer(layerFractal, lt, 1); });
    ASSERT_TRUE(WaitUntil([&] { return Held(); }));
    volatile LONG stopping = 0;
    Side mainThread([&] {
        stopping = 1;
        parent->StopCalculation();
    });
    ASSERT_TRUE(WaitUntil([&] { return stopping && ParentWord() == FTC_STOP; }));
    Sleep(20);   // the main thread's word written, its answer not yet given
    SetEvent(g_release);
    ASSERT_TRUE(mainThread.Join());
    ASSERT_TRUE(layerThread.Join());
    EXPECT_EQ(counts.criticalBoxes, 0);
    EXPECT_TRUE(made);
    EXPECT_EQ(lt->oldzRows, SIDE_W + 1);
    EXPECT_EQ(lt->oldzRows2, SIDE_H);
    DeliverPostedRestarts();
    EXPECT_EQ(ParentWord(), FTC_STOPPED);
    EXPECT_EQ(counts.composed + counts.cut, 1);
    EXPECT_EQ(counts.criticalBoxes, 0);
}

// A layer whose user stops it while it waits for its parent to leave the
// cells ends as stopped: result 3 and no word of memory; its cells stay.
// Once that stop came out as "Not enough memory available in order to
// initialize the arrays.".
TEST_F(LayerHold, LayerStoppedDuringItsHoldEndsAsStopped)
{
    TestTask e(SIDE_W, SIDE_H, 24, 24, FT_ESCAPETIME);
    EscapeTimeMembers members(e.task);
    FormulaSlot& slot = TypeParameters<EscapetimeParameters>(e.fractal)->iteration;
    slot.holder->SetSource("Mandel {\n void init(void)\n {\n  z = 0;\n }\n void loop(void)\n {\n  z = z * z + pixel;\n }\n"
                           " bool bailout(void)\n {\n  return(|z| < 4);\n }\n}\n");
    slot.holder->word = 0;
    slot.SetNames("Test.sfm", "Mandel", "Mandel");
    memset(e.fractal->alphaChannel.alphaTable, 255, ALPHA_TABLE_SIZE);
    e.fractal->alphaChannel.alphaTable[123] = 254;   // the cells are wanted
    e.fractal->baseFractal = parent;
    MakeStaleCells(e.task);
    void* cells = e.task->oldz->data;
    DeleteAllMessages();   // a new escape-time fractal's note on its default formula

    ComposeAndPause();
    int result = -1;
    Side layerThread([&] {
        e.task->lastCalculateCommand = FTC_RECALCULATE;
        result = CalculateEscapeTime(e.fractal, 0, 0, SIDE_W, SIDE_H - 1);
    });
    ASSERT_TRUE(WaitUntil([&] { return Held(); }));
    e.task->command = FTC_STOP;   // the user stops the layer
    EXPECT_TRUE(layerThread.Join());
    SetEvent(g_release);
    EXPECT_EQ(result, 3);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(counts.newMessages, 0);
    EXPECT_EQ(e.task->oldz->data, cells);
    EXPECT_TRUE(WaitUntil([&] { return counts.composed == 1; }));   // the hold was let go
    EXPECT_EQ(counts.cellsFree, 0);
    EXPECT_EQ(parent->layerCellHolds, 0);
    e.fractal->baseFractal = nullptr;
    e.task->command = 0;
}

namespace {

int FinishAtOnce(Fractal*, int, int, int, int)
{
    return 0;
}

// What a layer's finish could touch of its parent, filled with a pattern.
void FillParent(Fractal* parent, unsigned char pattern)
{
    FractalTask* t = parent->task;
    const size_t cells = (size_t)parent->GetBufferWidth() * parent->header->Height;
    memset(t->values, pattern, cells * sizeof(float));
    memset(t->flags, pattern, cells);
    for (Array2D& a : t->arrays)
        if (a.IsAllocated())
            memset(a.data, pattern, (size_t)a.width * a.height * a.cellSize);
    parent->header->CalcStart = 1234;
}

// How many bytes of the parent's values, flags and planes hold the pattern.
size_t PatternBytes(const Fractal* parent, unsigned char pattern)
{
    const FractalTask* t = parent->task;
    const size_t cells = (size_t)parent->GetBufferWidth() * parent->header->Height;
    size_t found = 0;
    auto count = [&](const void* block, size_t bytes) {
        const unsigned char* b = static_cast<const unsigned char*>(block);
        for (size_t i = 0; i < bytes; ++i)
            found += b[i] == pattern;
    };
    count(t->values, cells * sizeof(float));
    count(t->flags, cells);
    for (const Array2D& a : t->arrays)
        if (a.IsAllocated())
            count(a.data, (size_t)a.width * a.height * a.cellSize);
    return found;
}

size_t BufferBytes(const Fractal* parent)
{
    const FractalTask* t = parent->task;
    size_t bytes = (size_t)parent->GetBufferWidth() * parent->header->Height * (sizeof(float) + 1);
    for (const Array2D& a : t->arrays)
        if (a.IsAllocated())
            bytes += (size_t)a.width * a.height * a.cellSize;
    return bytes;
}

}  // namespace

// A layer that finishes asks its parent to compose again through the main
// frame and writes nothing of the parent itself: neither its values,
// flags, planes and time nor its command word. The main thread restarts the
// parent when it takes the request (clearing the buffers there), unless it
// has stopped the parent meanwhile. Once the layer's own thread cleared the
// parent's buffers before it took the word, into buffers the main thread
// could be replacing for a size change, Add Layer or a zoom.
TEST_F(LayerHold, ALayersFinishLeavesItsParentToTheMainThread)
{
    const Calculator saved = ReplaceCalculator(FT_ESCAPETIME, &FinishAtOnce);
    FractalTask* lt = layerFractal->task;
    lt->thread = new Thread(&FractalThreadProc, layerFractal, true, 0);
    layerFractal->SendThreadCommand(FTC_START, 0);
    const unsigned char pattern = 0x5A;
    for (bool mainStops : {false, true}) {
        SCOPED_TRACE(testing::Message() << "main stops " << mainStops);
        counts.composed = counts.cut = counts.cellsFree = counts.layerFinished = 0;
        parent->task->command = 0;
        FillParent(parent, pattern);
        ASSERT_EQ(PatternBytes(parent, pattern), BufferBytes(parent));

        layerFractal->SendThreadCommand(FTC_RECALCULATE, 0);
        ASSERT_TRUE(WaitUntil([&] { return counts.layerFinished + counts.composed + counts.cut > 0; }));
        EXPECT_EQ(counts.layerFinished, 1);
        EXPECT_EQ(PatternBytes(parent, pattern), BufferBytes(parent));
        EXPECT_EQ(parent->header->CalcStart, 1234);
        EXPECT_EQ(ParentWord(), 0);
        EXPECT_EQ(counts.composed + counts.cut, 0);

        if (mainStops)
            parent->StopCalculation();
        DeliverPostedRestarts();
        if (mainStops) {
            EXPECT_EQ(ParentWord(), FTC_STOPPED);
            EXPECT_EQ(PatternBytes(parent, pattern), BufferBytes(parent));
        } else {
            EXPECT_TRUE(WaitUntil([&] { return counts.composed == 1; }));
            EXPECT_EQ(PatternBytes(parent, 0), BufferBytes(parent));
            EXPECT_EQ(parent->header->CalcStart, -1);
        }
        EXPECT_EQ(counts.criticalBoxes, 0);
    }
    layerFractal->SendThreadCommand(FTC_QUIT, FTC_QUIT_DONE);
    delete lt->thread;
    lt->thread = nullptr;
    ReplaceCalculator(FT_ESCAPETIME, saved);
}

namespace {

// A composition's reading of its layers' cells, on a thread of its own:
// each round it reads until told to end or until a hold cuts it.
struct CellReader {
    Fractal* parent = nullptr;
    HANDLE go = nullptr, ended = nullptr;
    volatile LONG reading = 0, finish = 0, quit = 0, cut = 0;

    static DWORD Run(Thread* thread)
    {
        CellReader& r = *static_cast<CellReader*>(thread->userData);
        while (WaitForSingleObject(r.go, INFINITE) == WAIT_OBJECT_0 && !r.quit) {
            r.cut = !BeginCellReading(r.parent);
            r.reading = 1;
            while (!r.cut && !r.finish)
                r.cut = !KeepCellReading(r.parent);
            EndCellReading(r.parent);
            SetEvent(r.ended);
        }
        return 0;
    }
};

}  // namespace

// The user stops a layer at the moment it waits for its parent to leave
// the cells, while the parent's composition looks at its holds between two
// rows: the composition reads on to its end, or it is cut and the hold's
// release posts its restart, whichever way the two meet. Once the
// composition saw the hold, the hold then ended without a restart (nothing
// had marked the composition missed yet), and the composition still marked
// itself missed and ended, with nothing to bring it back. The moment falls
// between two instructions, so the rounds are many and cheap.
TEST_F(LayerHold, AStopAtTheHoldsWaitLeavesTheParentComposedOrRestarted)
{
    enum { ROUNDS = 600 };
    CellReader reader;
    reader.parent = parent;
    reader.go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    reader.ended = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Thread thread(&CellReader::Run, &reader, true, 0);
    layerFractal->task->command = FTC_STOP;   // the user's stop, there before the wait
    int cuts = 0, lost = 0, left = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        const LONG restartsBefore = counts.cellsFree;
        reader.reading = reader.finish = 0;
        SetEvent(reader.go);
        while (!reader.reading)
            ;
        {
            LayerCellHold hold(parent);
            hold.WaitForReader(layerFractal);   // ends at once: the layer is stopped
        }
        reader.finish = 1;
        ASSERT_EQ(WaitForSingleObject(reader.ended, ScaledTimeout(WAIT_MS)), WAIT_OBJECT_0);
        cuts += reader.cut != 0;
        lost += reader.cut && counts.cellsFree == restartsBefore;
        left += parent->layerCellHolds != 0;
        parent->layerCellHolds = 0;
    }
    reader.quit = 1;
    SetEvent(reader.go);
    EXPECT_EQ(WaitForSingleObject(thread.handle, ScaledTimeout(WAIT_MS)), WAIT_OBJECT_0);
    EXPECT_EQ(lost, 0) << "of " << cuts << " compositions cut";
    EXPECT_EQ(left, 0);
    layerFractal->task->command = 0;
    CloseHandle(reader.go);
    CloseHandle(reader.ended);
}
