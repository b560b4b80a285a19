// spxcalc render FILE --entry NAME [options]: reads the entry through the
// program's reader, applies the settings given and calculates it on a
// windowless task through the calculation thread's protocol.
//
//   --path DIR          formula folders (";"-separated) searched before
//                       the program's own formula folder
//   --size WxH          image size
//   --passes N          Passes 0..3    --eliminate N   Eliminate 0..2
//   --periodicity N     Periodicity 0..5               --maxiter N
//   --workers N         attractors: point workers (1-32; default processors + 1)
//   --seed N            attractors: the seed of every worker's random numbers
//   --png OUT           the image as a PNG with the entry embedded
//   --jpeg OUT          the image as a JPEG with the entry embedded
//   --bmp OUT           the image as a BMP
//   --save png|jpeg|bmp OUT   the image through the image save worker
//                       with the saved options: the type decides the
//                       writer, whatever OUT's extension
//   --filters FILE      an image-filter file (".flt") loaded before the
//                       entry is read, so that its ImageFilter= finds it
//   --dump-iter OUT     a line per image row, top first: the iteration
//                       count of every pixel (MaxIter for inside pixels; a
//                       guessed or eliminated pixel shows its source's)
//   --dump-bgr OUT      24-bit rows bottom-up, blue, green, red, unpadded
//   --dump-index OUT    8-bit images: the palette index of every pixel,
//                       a line per row, top first
//   --dump-values OUT   the task's float of every pixel ("%.9g"), a line
//                       per row, top first
//   --stats             "pixels=N calculated=N eliminated=N invalid=N ms=N"
//   --stop-after MS     FTC_STOP after MS milliseconds
//   --formulas F        (repeatable) IFS (.ifs) or L-system (.l) files
//                       loaded instead of the program's own Spiralix.ifs/.l
//   --dump-depth OUT    quaternions: the depth plane, a line per image row,
//                       top first: the ray fraction of every pixel
//                       ("%.10g"), -1 where the ray hit nothing (--dump-bgr
//                       and --png give the shaded image, --stats
//                       "rays=N guessed=N ms=N", --workers the workers)
//   --dump-draw OUT     a line per drawing step in call order ("%.10g"):
//                       L-system "x0 y0 x1 y1 c" per segment, dynamic
//                       system "u v depth c" per integration step
// A layered entry calculates its layers first, each on a windowless task
// of its own (a layered layer's own layers before it), and then composes
// them; --size scales the layers at every depth and their offsets with
// the layered fractal; --stop-after counts from the first layer's start.
// Last line "result=N", the result judged with the layers at every depth
// (a layer's failure or stop is the picture's). Exit 0 for a picture (also
// an attractor's that only says every orbit escapes) and a stopped
// calculation (not for the drawing types IFS, L-system, plasma and
// dynamic system), 1 for a failed calculation (its reason on stderr, and
// the text it showed), 2 for bad arguments, an unreadable file or a
// missing entry, or an output that could not be written.
#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "document/FractalTask.h"
#include "calc/escapetime/EscapeTime.h"
#include "calc/escapetime/FilterRoad.h"
#include "calc/task/DrawTrace.h"
#include "calc/task/TaskLifecycle.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layers.h"
#include "document/TypeParameters.h"
#include "files/ImageFilterFile.h"
#include "files/formulafiles/FormulaFiles.h"
#include "files/image/ImageWrite.h"
#include "tools/spxcalc/AttractorRender.h"
#include "tools/spxcalc/Commands.h"
#include "tools/spxcalc/QuaternionRender.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderDumps.h"
#include "tools/common/RenderSupport.h"
#include "tools/CommandNumbers.h"

namespace {

struct RenderOptions {
    const char* file = nullptr;
    const char* entry = nullptr;
    const char* path = nullptr;
    int width = 0, height = 0;
    int passes = -1, eliminate = -1, periodicity = -1;
    bool setMaxIter = false;
    int maxIter = 0;
    const char* png = nullptr;
    const char* jpeg = nullptr;
    const char* bmp = nullptr;
    const char* saveType = nullptr;
    const char* savePath = nullptr;
    const char* filters = nullptr;
    const char* dumpIter = nullptr;
    const char* dumpBgr = nullptr;
    const char* dumpIndex = nullptr;
    const char* dumpValues = nullptr;
    const char* dumpDraw = nullptr;
    const char* dumpDepth = nullptr;
    std::vector<const char*> formulaFiles;
    int workers = 0, seed = 0;
    bool stats = false;
    int stopAfter = -1;
};

int Fail(const char* format, const char* detail)
{
    fprintf(stderr, "spxcalc render: ");
    fprintf(stderr, format, detail);
    fprintf(stderr, "\n");
    return 2;
}

bool ParseInt(const char* text, long long low, long long high, int* out)
{
    return ParseWholeInt(text, low, high, out);
}

bool ParseSize(const char* text, int* width, int* height)
{
    return ParseWholeSize(text, 16384, width, height);
}

// 0 when the arguments are good, else the exit code (the reason printed).
int ParseOptions(int argc, char** argv, RenderOptions* o)
{
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        const char* v = hasValue ? argv[i + 1] : "";
        if (a[0] != '-') {
            if (o->file)
                return Fail("more than one file: %s", a);
            o->file = a;
            continue;
        }
        if (strcmp(a, "--stats") == 0) {
            o->stats = true;
            continue;
        }
        if (strcmp(a, "--save") == 0) {
            if (i + 2 >= argc || !SaveTypeNumber(argv[i + 1]))
                return Fail("%s wants png, jpeg or bmp and a file", a);
            o->saveType = argv[i + 1];
            o->savePath = argv[i + 2];
            i += 2;
            continue;
        }
        if (!hasValue)
            return Fail("%s wants a value", a);
        ++i;
        bool ok = true;
        if (strcmp(a, "--entry") == 0)
            o->entry = v;
        else if (strcmp(a, "--path") == 0)
            o->path = v;
        else if (strcmp(a, "--size") == 0)
            ok = ParseSize(v, &o->width, &o->height);
        else if (strcmp(a, "--passes") == 0)
            ok = ParseInt(v, 0, 3, &o->passes);
        else if (strcmp(a, "--eliminate") == 0)
            ok = ParseInt(v, 0, 2, &o->eliminate);
        else if (strcmp(a, "--periodicity") == 0)
            ok = ParseInt(v, 0, 5, &o->periodicity);
        else if (strcmp(a, "--maxiter") == 0)
            ok = o->setMaxIter = ParseInt(v, -2147483647 - 1, 2147483647, &o->maxIter);
        else if (strcmp(a, "--workers") == 0)
            ok = ParseInt(v, 1, 32, &o->workers);
        else if (strcmp(a, "--seed") == 0)
            ok = ParseInt(v, 0, 2147483647, &o->seed);
        else if (strcmp(a, "--png") == 0)
            o->png = v;
        else if (strcmp(a, "--jpeg") == 0)
            o->jpeg = v;
        else if (strcmp(a, "--bmp") == 0)
            o->bmp = v;
        else if (strcmp(a, "--filters") == 0)
            o->filters = v;
        else if (strcmp(a, "--dump-iter") == 0)
            o->dumpIter = v;
        else if (strcmp(a, "--dump-bgr") == 0)
            o->dumpBgr = v;
        else if (strcmp(a, "--dump-index") == 0)
            o->dumpIndex = v;
        else if (strcmp(a, "--dump-values") == 0)
            o->dumpValues = v;
        else if (strcmp(a, "--dump-draw") == 0)
            o->dumpDraw = v;
        else if (strcmp(a, "--dump-depth") == 0)
            o->dumpDepth = v;
        else if (strcmp(a, "--formulas") == 0)
            o->formulaFiles.push_back(v);
        else if (strcmp(a, "--stop-after") == 0)
            ok = ParseInt(v, 0, 2147483647, &o->stopAfter);
        else
            return Fail("unknown argument %s", a);
        if (!ok)
            return Fail("bad value %s", v);
    }
    if (!o->file || !o->entry) {
        fprintf(stderr, "usage: spxcalc render FILE --entry NAME [--path DIR] [--size WxH] [--passes N] "
                        "[--eliminate N] [--periodicity N] [--maxiter N] [--png OUT] [--jpeg OUT] [--bmp OUT] "
                        "[--save png|jpeg|bmp OUT] "
                        "[--filters FILE] [--dump-iter OUT] "
                        "[--dump-bgr OUT] [--dump-index OUT] [--dump-values OUT] [--dump-draw OUT] [--dump-depth OUT] [--formulas F.ifs|F.l ...] "
                        "[--stats] [--stop-after MS]\n");
        return 2;
    }
    return 0;
}

// 0 applied; 2 when a setting does not fit the fractal's type.
int ApplySettings(Fractal* f, const RenderOptions& o)
{
    if (o.width > 0)
        ScaleToSize(f, o.width, o.height);
    bool escape = TypeParameters<EscapetimeParameters>(f) != nullptr;
    bool any = o.passes >= 0 || o.eliminate >= 0 || o.periodicity >= 0 || o.setMaxIter;
    if (!escape)
        return any ? Fail("%s", "--passes, --eliminate, --periodicity and --maxiter need an escape-time entry") : 0;
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(f);
    if (o.passes >= 0)
        b->Passes = o.passes;
    if (o.eliminate >= 0)
        b->Eliminate = o.eliminate;
    if (o.periodicity >= 0)
        b->Periodicity = o.periodicity;
    if (o.setMaxIter)
        b->MaxIter = o.maxIter;
    return 0;
}

FILE* OpenOut(const char* path, const char* mode)
{
    return OpenDumpFile("spxcalc render", path, mode);
}

// The 24-bit colour of an image pixel (column x, stored row y).
void PixelColour(const Fractal* f, int x, int y, unsigned char bgr[3])
{
    const FractalTask* t = f->task;
    size_t stride = (size_t)f->GetImageStride();
    if (f->header->DisplayDepth == 24) {
        memcpy(bgr, t->imageBits + (y * stride + x) * 3, 3);
        return;
    }
    const RGBQUAD& q = t->dib.colors[t->imageBits[y * stride + x]];
    bgr[0] = q.rgbBlue;
    bgr[1] = q.rgbGreen;
    bgr[2] = q.rgbRed;
}

bool WriteBgr(const Fractal* f, const char* path)
{
    const int w = f->header->Width, h = f->header->Height;
    std::vector<unsigned char> rows((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PixelColour(f, x, y, &rows[((size_t)y * w + x) * 3]);
    return WriteBgrRows("spxcalc render", rows.data(), w, h, w * 3, path);
}

template <class Cell>
bool WriteRows(const Fractal* f, const char* path, Cell cell)
{
    return WriteRows("spxcalc render", f, f->header->Width, f->header->Height, path, cell);
}

// The open --dump-draw file; the trace hook writes one line per step.
FILE* g_drawFile = nullptr;

void WriteDrawStep(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        fprintf(g_drawFile, i ? " %.10g" : "%.10g", values[i]);
    fputc('\n', g_drawFile);
}

// The IFS and L-system formulas: the files given, else the program's own.
bool LoadDrawingFormulas(const RenderOptions& o)
{
    if (o.formulaFiles.empty()) {
        std::string own = OwnFormulaFolder();
        if (!own.empty())
            LoadOwnFormulaFiles(own.c_str());
        return true;
    }
    for (const char* file : o.formulaFiles)
        if (!PrintReaderMessages([file] { return LoadFormulaFileByExtension(file); })) {
            Fail("cannot load formulas from %s", file);
            return false;
        }
    return true;
}

bool IsDrawingType(int type) { return KindOf(type).drawn; }

// No output takes the place of a file the render reads (the entry's file,
// the filters, a formula file) with a file of another kind.
bool WritesOverAnInput(const RenderOptions& o)
{
    static const ToolFileKind kSaveKinds[] = {FK_NOTHING, FK_PNG, FK_JPEG, FK_BMP};
    const struct {
        const char* path;
        ToolFileKind kind;
    } outputs[] = {
        {o.png, FK_PNG},       {o.jpeg, FK_JPEG},       {o.bmp, FK_BMP},
        {o.savePath, o.saveType ? kSaveKinds[SaveTypeNumber(o.saveType)] : FK_NOTHING},
        {o.dumpIter, FK_DUMP}, {o.dumpBgr, FK_DUMP},    {o.dumpIndex, FK_DUMP},
        {o.dumpValues, FK_DUMP}, {o.dumpDraw, FK_DUMP}, {o.dumpDepth, FK_DUMP},
    };
    for (const auto& out : outputs) {
        if (RefusesToWriteOverInput("spxcalc render", out.path, out.kind, {o.file, o.filters}))
            return true;
        for (const char* formulas : o.formulaFiles)
            if (RefusesToWriteOverInput("spxcalc render", out.path, out.kind, {formulas}))
                return true;
    }
    return false;
}

}  // namespace

int RunRenderCommand(int argc, char** argv)
{
    RenderOptions o;
    int rc = ParseOptions(argc, argv, &o);
    if (rc)
        return rc;
    if (WritesOverAnInput(o))
        return 1;
    LoadRenderFormulaFolders(o.path);
    if ((rc = ApplyAttractorRenderOptions(o.workers, (unsigned)o.seed)) != 0)
        return rc;
    if (!LoadDrawingFormulas(o))
        return 2;
    if (o.filters && LoadImageFilterFile(nullptr, o.filters) == 0) {
        FlushRenderMessages();
        return Fail("no image filter read from %s", o.filters);
    }
    Fractal* f = nullptr;
    std::string error;
    if (ReadRenderEntry(o.file, o.entry, &f, error) != 0) {
        FlushRenderMessages();
        return Fail("%s", error.c_str());
    }
    if ((rc = ApplySettings(f, o)) != 0)
        return rc;
    if (HasOwnRenderer(f)) {
        QuaternionRenderRequest q;
        q.workers = o.workers;
        q.stopAfter = o.stopAfter;
        q.png = o.png;
        q.dumpBgr = o.dumpBgr;
        q.dumpDepth = o.dumpDepth;
        q.stats = o.stats;
        return RenderQuaternion(f, q);
    }

    int bufferWidth = f->GetBufferWidth();
    std::vector<int32_t> counts;
    if (o.dumpIter) {
        counts.assign((size_t)bufferWidth * f->header->Height, 0);
        g_IterationRecord.counts = counts.data();
        g_IterationRecord.stride = bufferWidth;
    }
    if (o.dumpDraw) {
        if (!(g_drawFile = OpenOut(o.dumpDraw, "w")))
            return 2;
        g_DrawTrace = WriteDrawStep;
    }
    ThreadRun run;
    // --stop-after counts from the first layer's start: the layered
    // fractal itself then gets what is left of the time, and a picture
    // whose layers were stopped is a stopped one, however its merge ended.
    const DWORD start = GetTickCount();
    bool layersStopped = false;
    int layerOpened = 0;
    bool ran = (!IsLayered(f) || RunLayerCalculations(f, o.stopAfter, &layersStopped, &layerOpened)) &&
               RunThreadCalculation(f, StopTimeLeft(o.stopAfter, start), &run);
    if (layersStopped && run.verdict.outcome == CO_PICTURE) {
        run.verdict.outcome = CO_STOPPED;
        run.result = run.verdict.code = CALC_STOPPED;
    }
    g_DrawTrace = nullptr;
    if (g_drawFile) {
        bool saved = CloseDumpFile("spxcalc render", g_drawFile, o.dumpDraw);
        g_drawFile = nullptr;
        if (!saved)
            return 2;
    }
    if (!ran)
        return NoTaskFailure("spxcalc render", layerOpened ? layerOpened : run.opened);
    g_IterationRecord.counts = nullptr;
    FractalTask* t = f->task;
    int w = f->header->Width, h = f->header->Height;
    bool written = true;
    if (o.dumpIter)
        written &= WriteRows(f, o.dumpIter, [&](FILE* file, int x, int y) {
            fprintf(file, "%d", (int)counts[(size_t)y * bufferWidth + x]);
        });
    if (o.dumpValues)
        written &= WriteValueRows("spxcalc render", f, o.dumpValues);
    if (o.dumpIndex) {
        if (f->header->DisplayDepth != 8) {
            fprintf(stderr, "spxcalc render: --dump-index needs an 8-bit image\n");
            written = false;
        } else {
            size_t stride = (size_t)f->GetImageStride();
            written &= WriteRows(f, o.dumpIndex, [&](FILE* file, int x, int y) {
                fprintf(file, "%d", t->imageBits[y * stride + x]);
            });
        }
    }
    if (o.dumpBgr)
        written &= WriteBgr(f, o.dumpBgr);
    // The image writers embed the entry (PNG, JPEG); a failure names the
    // writer's error code.
    struct Output {
        const char* path;
        bool (*save)(Fractal*, const char*);
    };
    const Output outputs[] = {
        {o.png, [](Fractal* fr, const char* p) { return SaveFractalPng(fr, p, false, nullptr); }},
        {o.jpeg, [](Fractal* fr, const char* p) { return SaveFractalJpeg(fr, p, false, nullptr); }},
        {o.bmp, [](Fractal* fr, const char* p) { return SaveFractalBmp(fr, p, false); }},
    };
    for (const Output& out : outputs)
        if (out.path && !out.save(f, out.path)) {
            fprintf(stderr, "spxcalc render: cannot write %s (error %d)\n", out.path, (int)WorkerErrorCode);
            written = false;
        }
    if (o.savePath && !SaveThroughWorker(f, SaveTypeNumber(o.saveType), o.savePath)) {
        fprintf(stderr, "spxcalc render: cannot write %s (error %d)\n", o.savePath, (int)WorkerErrorCode);
        written = false;
    }
    if (HasOpenGLView(f)) {
        // Attractors count accumulated points; the stop is sent as soon as
        // --stop-after has passed, so the rest of the run is the answer time.
        if (o.stats)
            printf("points=%.0f ms=%lu\n", t->attractorPointCount, run.ms);
        if (o.stopAfter >= 0 && run.verdict.outcome == CO_STOPPED)
            printf("stop_ms=%ld\n", (long)run.ms - o.stopAfter);
    } else if (o.stats) {
        long long calculated = 0, eliminated = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char flag = t->flags[(size_t)y * bufferWidth + x];
                if (flag & PF_ELIMINATED)
                    ++eliminated;
                else if (flag & PF_CALCULATED)
                    ++calculated;
            }
        printf("pixels=%lld calculated=%lld eliminated=%lld invalid=%lld ms=%lu\n", (long long)w * h, calculated,
               eliminated, g_EscapeTimeStatistics.invalid, run.ms);
    }
    FlushRenderMessages();
    if (run.criticalBoxes)
        fprintf(stderr, "spxcalc render: %d Critical Error boxes\n", run.criticalBoxes);
    // A stopped drawing is no picture: it is drawn whole or not at all.
    const bool drawing = IsDrawingType(f->header->Type);
    DeleteFractalTask(f, 1, 0, 0);
    if (run.verdict.outcome == CO_FAILED && g_EscapeTimeStatistics.shownText[0])
        fprintf(stderr, "%s\n", g_EscapeTimeStatistics.shownText);
    return EndOfRender(run, !drawing, written);
}
