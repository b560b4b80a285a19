// spxcalc bench: how fast escape-time fractals calculate, in one thread,
// the set-up (compiles and assembly) left out, best of three runs.
//
//   loop size=640x480 maxiter=1000 iterations=N routine_ips=X cpp_ips=Y ratio=R counts=equal
//        row_ips=Z row_ratio=Q
//     the default view with MaxIter 1000, one pass, no elimination, no
//     periodicity check: iterations per second of the whole calculation
//     against a C++ long double loop over the same points (folded by the
//     formula's symmetry as the calculation folds them), the two taking
//     turns, best of five; the iteration counts of both must be equal
//     ("counts=differ" fails, exit 1). row_ips and row_ratio count only the
//     time in the rows' pixels (routine and per-pixel glue), without the
//     colouring of the image.
//   default size=640x480 maxiter=150 evaluations=C brute_evaluations=P reduction=P/C speedup=T
//     the default settings (passes, elimination, periodicity) against one
//     pass without elimination and periodicity: pixels evaluated and time.
//   spxcalc bench --code [--plain]
//     the main loop of the default routine (MaxIter 1000, periodicity off)
//     as assembled, one instruction a line ("OFFSET  BYTES  TEXT"), then
//     "loop instructions=N data_reads=K z_reads=J reads=OFFSETS": the x87
//     reads of the data block in the loop, those of z among them. --plain
//     lists the routine without the register hand-over between pieces.
// --path DIR names formula folders searched before the program's own.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

#include "document/FractalTask.h"
#include "calc/escapetime/EscapeTime.h"
#include "calc/escapetime/PixelRoutine.h"
#include "compiler/CodeDecoder.h"
#include "calc/task/TaskLifecycle.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "tools/spxcalc/Commands.h"
#include "tools/common/RenderSupport.h"

namespace {

enum { WIDTH = 640, HEIGHT = 480, RUNS = 3, LOOP_RUNS = 5 };

double Seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

void SetCalculationFpu()
{
    unsigned short cw = 0x037F;
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
}

struct Timing {
    double seconds = 1e30;      // best calculation time without the set-up
    double rowSeconds = 1e30;   // best time in the rows' pixels (no colouring)
    long long evaluations = 0;
    int result = -1;
};

// Calculates the whole buffer on this thread, the buffers cleared first as
// a recalculation clears them.
Timing Calculate(Fractal* f, int runs)
{
    Timing best;
    FractalTask* t = f->task;
    size_t cells = (size_t)f->GetBufferWidth() * f->header->Height;
    for (int k = 0; k < runs; ++k) {
        memset(t->values, 0, cells * sizeof(float));
        memset(t->flags, 0, cells);
        t->lastCalculateCommand = FTC_RECALCULATE;
        double start = Seconds();
        best.result = CalculateEscapeTime(f, 0, 0, f->header->Width, f->header->Height - 1);
        double seconds = Seconds() - start - g_EscapeTimeStatistics.setupSeconds;
        if (seconds < best.seconds)
            best.seconds = seconds;
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        best.rowSeconds = std::min(best.rowSeconds, (double)g_EscapeTimeStatistics.rowTicks / frequency.QuadPart);
        best.evaluations = g_EscapeTimeStatistics.evaluations;
    }
    return best;
}

// The escape-time rule of the default Mandelbrot formula in long double:
// iterations done before |z|^2 reaches 4, maxiter when it never does. The
// formula keeps the pixel in a complex variable, which holds doubles at
// this magnification.
int ReferenceCount(long double pixelRe, long double pixelIm, int maxiter)
{
    volatile double roundedRe = (double)pixelRe, roundedIm = (double)pixelIm;
    long double cr = roundedRe, ci = roundedIm;
    long double zr = 0, zi = 0;
    for (int n = 0; n < maxiter; ++n) {
        // z * z as the compiled square forms it, (x + y)(x - y) with x + y
        // taken as 2y + (x - y), so that both round alike.
        long double difference = zr - zi;
        long double r = (2 * zi + difference) * difference + cr;
        zi = 2 * (zr * zi) + ci;
        zr = r;
        if (zr * zr + zi * zi >= 4)
            return n;
    }
    return maxiter;
}

// Work of a pixel with count n: the escaping step counts too.
long long Work(int count, int maxiter)
{
    return count < maxiter ? count + 1 : maxiter;
}

Fractal* NewBenchFractal(int maxiter, int passes, int eliminate, int periodicity, int width = WIDTH,
                         int height = HEIGHT)
{
    Fractal* f = new Fractal(FT_ESCAPETIME, 0);
    f->header->Width = width;
    f->header->Height = height;
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(f);
    b->MaxIter = maxiter;
    b->Passes = passes;
    b->Eliminate = eliminate;
    b->Periodicity = periodicity;
    if (PictureToTask(f, 1, 0, 0, 0, 0, 0) != 0 || !f->task)
        return nullptr;
    return f;
}

// The reference's counts of every buffer cell, the points built as the
// calculation built them (its steps, origin and symmetry folding); the
// seconds it took.
double ReferenceCounts(const LineContext& mapping, int bufferWidth, int maxiter, std::vector<int32_t>* counts)
{
    double start = Seconds();
    for (int r = 0; r < HEIGHT; ++r)
        for (int c = 0; c < bufferWidth; ++c) {
            long double re, im;
            PixelPoint(&mapping, c, r, &re, &im);
            (*counts)[(size_t)r * bufferWidth + c] = ReferenceCount(re, im, maxiter);
        }
    return Seconds() - start;
}

int LoopLine()
{
    const int maxiter = 1000;
    Fractal* f = NewBenchFractal(maxiter, 0, 0, 0);
    if (!f)
        return 1;
    int bufferWidth = f->GetBufferWidth();
    std::vector<int32_t> counts((size_t)bufferWidth * HEIGHT, 0), reference(counts.size());
    // Routine and reference take turns, so that a machine busy with other
    // work slows both alike; the best run of each counts.
    Timing routine;
    double best = 1e30;
    for (int k = 0; k < LOOP_RUNS; ++k) {
        g_IterationRecord.counts = counts.data();
        g_IterationRecord.stride = bufferWidth;
        Timing run = Calculate(f, 1);
        g_IterationRecord.counts = nullptr;
        if (run.result != 0) {
            fprintf(stderr, "spxcalc bench: the calculation gave %d %s\n", run.result,
                    g_EscapeTimeStatistics.shownText);
            return 1;
        }
        routine.seconds = std::min(routine.seconds, run.seconds);
        routine.rowSeconds = std::min(routine.rowSeconds, run.rowSeconds);
        best = std::min(best, ReferenceCounts(g_EscapeTimeStatistics.context, bufferWidth, maxiter, &reference));
    }
    long long iterations = 0;
    int differing = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        iterations += Work(counts[i], maxiter);
        if (counts[i] != reference[i] && differing++ < 5)
            fprintf(stderr, "spxcalc bench: column %d row %d: routine %d, C++ %d\n", (int)(i % bufferWidth),
                    (int)(i / bufferWidth), (int)counts[i], (int)reference[i]);
    }
    bool equal = differing == 0;
    if (!equal)
        fprintf(stderr, "spxcalc bench: %d pixels differ\n", differing);
    double routineIps = iterations / routine.seconds, cppIps = iterations / best;
    double rowIps = iterations / routine.rowSeconds;
    printf("loop size=%dx%d maxiter=%d iterations=%lld routine_ips=%.0f cpp_ips=%.0f ratio=%.2f counts=%s "
           "row_ips=%.0f row_ratio=%.2f\n",
           WIDTH, HEIGHT, maxiter, iterations, routineIps, cppIps, routineIps / cppIps, equal ? "equal" : "differ",
           rowIps, rowIps / cppIps);
    DeleteFractalTask(f, 1, 0, 0);
    return equal ? 0 : 1;
}

int DefaultLine()
{
    Fractal* settled = NewBenchFractal(150, 2, 2, 3);
    Fractal* brute = NewBenchFractal(150, 0, 0, 0);
    if (!settled || !brute)
        return 1;
    Timing withDefaults = Calculate(settled, RUNS);
    Timing everyPixel = Calculate(brute, RUNS);
    if (withDefaults.result != 0 || everyPixel.result != 0 || withDefaults.evaluations == 0)
        return 1;
    printf("default size=%dx%d maxiter=150 evaluations=%lld brute_evaluations=%lld reduction=%.2f speedup=%.2f\n",
           WIDTH, HEIGHT, withDefaults.evaluations, everyPixel.evaluations,
           (double)everyPixel.evaluations / withDefaults.evaluations, everyPixel.seconds / withDefaults.seconds);
    DeleteFractalTask(settled, 1, 0, 0);
    DeleteFractalTask(brute, 1, 0, 0);
    return 0;
}

// The default routine's main loop, listed, and its reads of the data block.
int CodeLine(bool handOver)
{
    g_PixelRoutineHandOver = handOver;
    PixelRoutineLayout layout = {};
    g_PixelRoutineLayoutRecord = &layout;
    Fractal* f = NewBenchFractal(1000, 0, 0, 0, 8, 6);
    int result = f ? CalculateEscapeTime(f, 0, 0, f->header->Width, f->header->Height - 1) : -1;
    g_PixelRoutineLayoutRecord = nullptr;
    g_PixelRoutineHandOver = true;
    if (result != 0 || layout.loopEnd <= layout.loopStart) {
        fprintf(stderr, "spxcalc bench: the default routine was not assembled (%d)\n", result);
        return 1;
    }
    const uint8_t* code = static_cast<const uint8_t*>(f->task->codeBuffer->GetData());
    printf("code handover=%s loop=%X..%X\n", handOver ? "on" : "off", layout.loopStart, layout.loopEnd);
    int instructions = 0;
    for (int at = layout.loopStart; at < layout.loopEnd; instructions++) {
        DecodedInstruction d;
        DecodeInstruction(code, layout.loopEnd, at, &d);
        char text[80];
        FormatInstruction(code, at, d, text, sizeof text);
        const int n = d.length > 0 ? d.length : 1;
        char bytes[64] = "";
        for (int i = 0; i < n && i < 10; i++)
            snprintf(bytes + 3 * i, sizeof bytes - 3 * i, "%02X ", code[at + i]);
        printf("%04X  %-30s %s\n", at, bytes, text);
        at += n;
    }
    std::vector<int> slots;
    int reads = CountDataBlockReads(code, layout.loopStart, layout.loopEnd, &slots);
    int zReads = 0;
    std::string list;
    for (int slot : slots) {
        zReads += slot < 0x20;
        char item[16];
        snprintf(item, sizeof item, "%s%X", list.empty() ? "" : ",", slot);
        list += item;
    }
    printf("loop instructions=%d data_reads=%d z_reads=%d reads=%s\n", instructions, reads, zReads,
           list.empty() ? "-" : list.c_str());
    DeleteFractalTask(f, 1, 0, 0);
    return reads < 0 ? 1 : 0;
}

}  // namespace

int RunBenchCommand(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        if (strcmp(argv[i], "--memory") == 0)
            return RunMemoryBench(argc, argv);
    for (int i = 0; i < argc; ++i)
        if (strcmp(argv[i], "--add-layer") == 0)
            return RunAddLayerBench(argc, argv);
    for (int i = 0; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--type") == 0 && strcmp(argv[i + 1], "attractor") == 0)
            return RunAttractorBench(argc, argv);
    for (int i = 0; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--type") == 0 && strcmp(argv[i + 1], "quaternion") == 0)
            return RunQuaternionBench(argc, argv);
    for (int i = 0; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--type") == 0 && strcmp(argv[i + 1], "lsystem") == 0)
            return RunLSystemBench(argc, argv);
    for (int i = 0; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--type") == 0 && strcmp(argv[i + 1], "formulas") == 0)
            return RunFormulaFileBench(argc, argv);
    const char* path = nullptr;
    bool code = false, plain = false;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--path") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else if (strcmp(argv[i], "--code") == 0) {
            code = true;
        } else if (strcmp(argv[i], "--plain") == 0 && code) {
            plain = true;
        } else {
            fprintf(stderr, "usage: spxcalc bench [--code [--plain]] [--path DIR]\n");
            return 2;
        }
    }
    LoadRenderFormulaFolders(path);
    SetCalculationFpu();
    if (code) {
        int rc = CodeLine(!plain);
        fflush(stdout);
        FlushRenderMessages();
        return rc;
    }
    int rc = LoopLine();
    fflush(stdout);
    if (DefaultLine() != 0)
        rc = 1;
    fflush(stdout);
    FlushRenderMessages();
    return rc;
}
