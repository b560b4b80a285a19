// The cost of an open fractal, worked out from its type and size as the
// task's sizing allocates (calc/task/TaskBuffers.cpp) and checked against
// what `spxcalc bench --memory` measures; and the refusals that quote it.
// The estimate errs high: a fractal refused here would have come close to
// the end of the address space, where the calculation threads of the other
// fractals fail one after another.
#include "document/MemoryBudget.h"

#include <windows.h>
#include <stdio.h>

#include "document/DocumentSettings.h"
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
// Their threads come from one allowance for the whole process and are not
// the opening's.
const uint64_t kWorkerRunBytes =
    FractalTask::WORKER_HISTORY_INTS * sizeof(int32_t) + (128 << 10) + kCompilerBytes + kCodeBytes;
// What a thread holds besides its stack: its environment block and, under
// Wine, a kernel stack of its own (1 MB, `spxcalc bench --memory`'s thread
// line); with the reservations the heap makes around the buffers.
const uint64_t kThreadExtraBytes = 3 << 19;
// Cells around an attractor's image that catch its splats; the rows of the
// software height field's work buffers per image row (made with its image).
const int64_t kAttractorMargin = 40;
const int64_t kWork3DRowsPerRow = 71;

// The workers a calculation runs: one more than the machine has
// processors, at most a slot each.
uint64_t WorkersRun()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const uint64_t n = (uint64_t)info.dwNumberOfProcessors + 1;
    return n < WORKER_SLOTS ? n : WORKER_SLOTS;
}

// The stack every calculation thread reserves.
uint64_t ThreadStackBytes()
{
    return CALCULATION_STACK_BYTES;
}

int64_t Stride(int64_t width)
{
    return (width + 4) & ~(int64_t)3;
}

void SizeOrDefault(const Fractal* f, int* width, int* height)
{
    *width = f->header->Width;
    *height = f->header->Height;
    if (*width <= 0 || *height <= 0) {
        *width = g_DefaultImageWidth;
        *height = g_DefaultImageHeight;
    }
}

}  // namespace

uint64_t TaskBytes(const Fractal* f, int width, int height)
{
    const FractalKind& kind = KindOf(f);
    uint64_t bytes = ThreadStackBytes() + kThreadExtraBytes + kTaskRecordBytes;
    if (kind.formulaSlots || kind.ownFormula)
        bytes += kCompilerBytes;
    if (kind.workers)
        bytes += kWorkerSlotsBytes + WorkersRun() * kWorkerRunBytes;
    const int64_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    const AttractorParameters* attractor = TypeParameters<AttractorParameters>(f);
    const int64_t scale = attractor ? (int64_t)attractor->Oversample + 1 : 1;
    const int64_t margin = attractor ? kAttractorMargin : 0;
    const int64_t cells = (scale * (w + 1) + margin) * (scale * h + margin);
    int64_t perCell = 4 + 1;                       // value and flag
    if (kind.cameraAndLights)
        perCell += kind.openGLView ? 8 : 4;        // depth planes
    if (kind.openGLView)
        perCell += 4 + (attractor && SumsColourPlanes(attractor->RenderMode) ? 16 : 0);
    int64_t total = cells * perCell;
    if (kind.cameraAndLights)
        total += 4 * (w + 1) * h;                  // the previous depths
    const int64_t stride = Stride(w);
    const int depth = f->header->DisplayDepth == 8 ? 1 : 3;
    total += stride * h * depth;
    if (ScreenDepth == 8)
        total += stride * h;                       // the 8-bit shadow image
    total += 9 * 4 * ((stride > h ? stride : h) + 4);  // dither error rows
    if (f->header->Dims)
        total += 3 * stride * h + 4 * (w + 1) * h + (ScreenDepth == 8 ? stride * h : 0) + kWork3DRowsPerRow * h;
    return bytes + (uint64_t)total;
}

uint64_t OpenBytes(const Fractal* f)
{
    if (!f || !f->header)
        return 0;
    int width, height;
    SizeOrDefault(f, &width, &height);
    uint64_t bytes = TaskBytes(f, width, height);
    ForEachLayerFractal(f, [&](Fractal* layer) { bytes += OpenBytes(layer); });
    return bytes;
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
