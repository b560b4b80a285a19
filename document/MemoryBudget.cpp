// The cost of an open fractal: the blocks its task allocates, worked out
// from its type, size and settings in one list (TASK_BLOCKS) that the
// task's sizing (calc/task/TaskBuffers.cpp) allocates by, and checked
// against what `spxcalc openings` measures for every type; and the
// refusals that quote it.
// The estimate errs high: a fractal refused here would have come close to
// the end of the address space, where the calculation threads of the other
// fractals fail one after another.
#include "document/MemoryBudget.h"

#include <windows.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "compiler/FormulaCompiler.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaSlot.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/FractalTask.h"
#include "document/Layers.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Thread.h"

uint64_t DefaultOpenBudget()
{
    return PROGRAM_OPEN_BUDGET;
}

SEAM_SLOT(g_OpenBudget);

const int kWork3DRows[WORK_3D_BLOCKS] = {20, 4, 4, 20, 20, 3};

namespace {

// The task record with its locks, scratch rows and bitmap headers, the
// window's and the thread's kernel objects; a type that compiles formulas
// adds its compiler and code blocks, one with worker slots their blocks.
const uint64_t kTaskRecordBytes = 64 << 10;
const uint64_t kCompilerBytes = 96 << 10;
const uint64_t kCodeBytes = 64 << 10;
const uint64_t kWorkerSlotsBytes = 32 * (16 << 10);
// What each worker a calculation runs takes while the fractal is open: its
// point history, its batch of point records, its own compile and code.
const uint64_t kWorkerRunBytes =
    FractalTask::WORKER_HISTORY_INTS * sizeof(int32_t) + (128 << 10) + kCompilerBytes + kCodeBytes;
// What a thread holds besides its stack, at least: its environment block
// and, under Wine, a kernel stack of its own (1 MB, `spxcalc bench
// --memory`'s thread line). Where the system keeps more for a thread, the
// measure of a running one (RunningThreadBytes) counts instead: Wine under
// an emulator, without a display, took 1 MB more a thread.
const uint64_t kThreadSystemBytes = 1 << 20;
// The reservations the heap makes around the buffers, counted a thread.
const uint64_t kHeapSlackBytes = 1 << 19;
// The heap grows by segments of 8 MB: an opening whose small blocks do
// not fit the segment in use reserves a whole new one, however little of
// it the opening takes (a 150-iteration escape-time entry reading oldz
// took 10 MB of address space for 2.7 MB of blocks). Counted once an
// opening.
const uint64_t kHeapSegmentBytes = 8 << 20;
// Cells around an attractor's image that catch its splats.
const int64_t kAttractorMargin = 40;

int64_t Stride(int64_t width)
{
    return (width + 4) & ~(int64_t)3;
}

TaskBlock Block(int64_t count1, int64_t count2, int64_t cellSize, bool made = true, int copies = 1)
{
    return TaskBlock{count1, count2, cellSize, made ? copies : 0};
}

// Bytes of one entry of the orbit history: a plane formula's complex z
// with its room, a quaternion's four components with theirs.
const int kPlaneOrbitEntryBytes = 32;
const int kQuaternionOrbitEntryBytes = 64;
// The largest block the task asks for (BufferBytes, calc/task/TaskBuffers.h).
const uint64_t kLargestBlockBytes = 0x7FFFFFFFull;

}  // namespace

int WorkersFor(int processors, int injected)
{
    const int n = injected > 0 ? injected : processors + 1;
    return n < 1 ? 1 : n < WORKER_SLOTS ? n : WORKER_SLOTS;
}

int CalculationWorkers(int injected)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return WorkersFor((int)info.dwNumberOfProcessors, injected);
}

TaskBlock OrbitHistory(int maxIter, int entryBytes, int copies)
{
    const int64_t entries = (int64_t)(maxIter < 1 ? 1 : maxIter) + 10;
    // A history beyond any one block is refused by the calculation before
    // it makes anything ("Not enough memory"), so the fractal still opens
    // and its MaxIter can be lowered.
    if (entries * entryBytes > (int64_t)kLargestBlockBytes)
        copies = 0;
    return TaskBlock{entries, 1, entryBytes, copies};
}

bool NamesOldz(const char* text)
{
    if (!text)
        return false;
    for (const char* p = strstr(text, "oldz"); p; p = strstr(p + 1, "oldz")) {
        bool before = p > text && (isalnum((unsigned char)p[-1]) || p[-1] == '_');
        bool after = isalnum((unsigned char)p[4]) || p[4] == '_';
        if (!before && !after)
            return true;
    }
    return false;
}

bool ReadsOrbitHistory(const Fractal* f)
{
    for (int place : {FS_ITERATION, FS_INSIDE, FS_OUTSIDE}) {
        const FormulaSlot* slot = FormulaSlotAt(f, place);
        if (slot && slot->holder && NamesOldz(slot->holder->GetSource()))
            return true;
    }
    return false;
}

uint64_t ThreadBytes()
{
    const uint64_t least = CALCULATION_STACK_BYTES + kThreadSystemBytes, running = RunningThreadBytes();
    return (running > least ? running : least) + kHeapSlackBytes;
}

TaskLayout TaskLayoutOf(const Fractal* f)
{
    return TaskLayoutOf(f, f->header->Width, f->header->Height);
}

TaskLayout TaskLayoutOf(const Fractal* f, int width, int height)
{
    const FractalKind& kind = KindOf(f);
    const int64_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    const AttractorParameters* attractor = TypeParameters<AttractorParameters>(f);
    const QuaternionParameters* quaternion = TypeParameters<QuaternionParameters>(f);
    const EscapetimeParameters* plane = TypeParameters<EscapetimeParameters>(f);
    const int64_t scale = attractor ? (int64_t)attractor->Oversample + 1 : 1;
    const int64_t margin = attractor ? kAttractorMargin : 0;
    const int64_t columns = scale * (w + 1) + margin, rows = scale * h + margin;
    const int64_t stride = Stride(w);
    const bool compiles = kind.formulaSlots || kind.ownFormula;
    const bool lit = kind.cameraAndLights, points = kind.openGLView;
    const bool sums = attractor && SumsColourPlanes(attractor->RenderMode);
    const int bytesPerPixel = f->header->DisplayDepth / 8;
    const bool view3D = f->header->Dims != 0;
    const int workers = kind.workers ? CalculationWorkers() : 0;
    // A map per light that casts shadows: a quaternion's by its shadow map
    // multiplier, an attractor's by its scales.
    const LightBlock* lights = quaternion ? &quaternion->lights : attractor ? &attractor->lights : nullptr;
    int shadows = 0;
    if (lights)
        for (uint8_t shadow : lights->shadow)
            shadows += shadow != 0;
    const double multiplier = quaternion && quaternion->shadowMapMultiplier > 0 ? quaternion->shadowMapMultiplier : 0;
    const double shadowScaleX = attractor ? attractor->shadowScaleX : multiplier;
    const double shadowScaleY = attractor ? attractor->shadowScaleY : multiplier;

    TaskLayout l;
    l.workers = workers;
    l.blocks[TB_CALCULATION_THREAD] = Block(1, 1, (int64_t)ThreadBytes());
    l.blocks[TB_TASK_RECORD] = Block(1, 1, kTaskRecordBytes);
    l.blocks[TB_COMPILER] = Block(1, 1, kCompilerBytes, compiles);
    l.blocks[TB_WORKER_SLOTS] = Block(1, 1, kWorkerSlotsBytes, workers > 0);
    l.blocks[TB_WORKER_RUNS] = Block(workers, 1, kWorkerRunBytes, workers > 0);
    // An attractor's pixel workers run beside its point workers.
    l.helperThreads = attractor ? 2 * workers : workers;
    l.blocks[TB_HELPER_THREADS] = Block(l.helperThreads, 1, (int64_t)ThreadBytes(), l.helperThreads > 0);
    // A plane calculation keeps one history, a quaternion one per worker.
    const bool orbit = ReadsOrbitHistory(f);
    l.blocks[TB_ORBIT_HISTORY] = quaternion ? OrbitHistory(quaternion->MaxIter, kQuaternionOrbitEntryBytes, orbit ? workers : 0)
                                 : plane    ? OrbitHistory(plane->MaxIter, kPlaneOrbitEntryBytes, orbit ? 1 : 0)
                                            : Block(0, 0, 0, false);
    l.blocks[TB_VALUES] = Block(columns, rows, 4);
    l.blocks[TB_FLAGS] = Block(columns, rows, 1);
    l.blocks[TB_DEPTH] = Block(columns, rows, 4, lit);
    l.blocks[TB_PREVIOUS_DEPTH] = Block(w + 1, h, 4, lit);
    // Made by the plane calculation (SetupOldzBuffer, by this row) when a
    // formula gives per-pixel opacity, which only its compile tells:
    // counted always.
    l.blocks[TB_OPACITY_CELLS] = Block(w + 1, h, 4, plane != nullptr);
    l.blocks[TB_POINT_DEPTH] = Block(columns, rows, 4, lit && points);
    l.blocks[TB_POINT_COLOURS] = Block(columns, rows, 4, points);
    l.blocks[TB_COLOUR_PLANES] = Block(columns, rows, 4, points && sums, 4);
    l.blocks[TB_OCCLUSION] = Block(columns, rows, 4, quaternion != nullptr, 2);
    l.blocks[TB_SHADOW_MAPS] =
        Block((int64_t)(w * shadowScaleX), (int64_t)(h * shadowScaleY), 4, shadows > 0, shadows);
    l.blocks[TB_DEPTH_OF_FIELD] = Block(stride, h, 16, quaternion && quaternion->DOFEnabled);
    l.blocks[TB_IMAGE] = Block(stride * bytesPerPixel, h, 1);
    l.blocks[TB_SHADOW_IMAGE] = Block(stride, h, 1, ScreenDepth == 8 && f->header->DisplayDepth == 24);
    l.blocks[TB_DITHER_ROWS] = Block((stride > h ? stride : h) + 4, 1, sizeof(float), true, 9);
    l.blocks[TB_IMAGE_3D] = Block(3 * stride, h, 1, view3D);
    l.blocks[TB_IMAGE_3D8] = Block(stride, h, 1, view3D && ScreenDepth == 8);
    l.blocks[TB_HEIGHTS] = Block(w + 1, h, sizeof(float), view3D);
    int64_t work3DRows = 0;
    for (int rowsPerRow : kWork3DRows)
        work3DRows += rowsPerRow;
    l.blocks[TB_WORK_3D] = Block(work3DRows, h, 1, view3D);
    return l;
}

void OpeningCost::AddTask(const Fractal* f, int width, int height)
{
    const TaskLayout layout = TaskLayoutOf(f, width, height);
    for (const TaskBlock& block : layout.blocks)
        bytes_ += block.Bytes();
    bytes_ -= layout[TB_HELPER_THREADS].Bytes();
    helperThreads_ += layout.helperThreads;
}

void OpeningCost::AddOpening(const Fractal* f)
{
    if (!f || !f->header)
        return;
    int width, height;
    SizeOrDefault(f, &width, &height);
    AddTask(f, width, height);
    ForEachLayerFractal(f, [&](Fractal* layer) { AddOpening(layer); });
}

uint64_t OpeningCost::Bytes() const
{
    const int64_t allowance = HelperThreadAllowance();
    const int64_t helpers = helperThreads_ < allowance ? helperThreads_ : allowance;
    return bytes_ + (uint64_t)helpers * ThreadBytes() + kHeapSegmentBytes;
}

uint64_t TaskBytes(const Fractal* f, int width, int height)
{
    OpeningCost cost;
    cost.AddTask(f, width, height);
    return cost.Bytes();
}

uint64_t OpenBytes(const Fractal* f)
{
    OpeningCost cost;
    cost.AddOpening(f);
    return cost.Bytes();
}

unsigned MegabytesOf(uint64_t bytes)
{
    return (unsigned)((bytes + (1 << 20) - 1) >> 20);
}

std::string CostRefusal(const std::string& subject, int layers, uint64_t cost, int width, int height,
                        const char* outcome)
{
    std::string text = subject;
    if (layers > 0)
        text += " with its " + std::to_string(layers) + " layers";
    char rest[300];
    snprintf(rest, sizeof rest,
             " needs about %u MB of memory at %d x %d pixels, more than the %u MB one fractal may take: %s",
             MegabytesOf(cost), width, height, MegabytesOf(g_OpenBudget()), outcome);
    return text + rest;
}

std::string OpenRefusal(const Fractal* f)
{
    const uint64_t cost = OpenBytes(f);
    if (cost <= g_OpenBudget())
        return std::string();
    int width, height;
    SizeOrDefault(f, &width, &height);
    return CostRefusal(std::string("The fractal ") + f->name, LayersAtAnyDepth(f), cost, width, height,
                       "it is not opened.");
}

std::string LayerRefusal(const Fractal* outermost, const Fractal* layer, uint64_t layerBytes)
{
    const uint64_t cost = OpenBytes(outermost) + layerBytes, budget = g_OpenBudget();
    if (cost <= budget)
        return std::string();
    char text[500];
    snprintf(text, sizeof text,
             "With the layer %s the layered fractal %s needs about %u MB of memory, more than the %u MB one "
             "fractal may take: the layer is not added.",
             layer->name, outermost->name, MegabytesOf(cost), MegabytesOf(budget));
    return text;
}
