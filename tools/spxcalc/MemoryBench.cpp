// spxcalc bench --memory [--layers N] [--size WxH] [--count N]: what
// fractals hold.
//
//   empty type=NAME heap_kb=K
//     the heap one new fractal of each type holds (mean of 20)
//   left type=NAME made_kb=K copied_kb=K
//     the address space left behind by N fractals of each type (default
//     200) made and deleted one after the other, and by N copies of one
//     made and deleted: what a fractal gives back late or never (0 when
//     all comes back)
//   thread space_kb=K stack_kb=K
//     the address space one started calculation thread takes (mean of
//     the few the open rule starts to measure it), and the stack it reserves: the rest is the system's (under Wine
//     a stack of its own)
//   layer closed_kb=K open_kb=K space_kb=K estimate_kb=K
//     one escape-time layer of a layered entry read as the program reads
//     it (closed), and opened at WxH as the program opens a layered
//     fractal, its calculations not started: the heap, the address space
//     (heap, thread stacks and everything else the process reserved) and
//     what the open rule (document/MemoryBudget.h) counts for it; the
//     figures are the differences between entries of 2 and 22 layers
//   entry layers=N size=WxH result=opened|refused|failed heap_mb=M space_mb=M estimate_mb=M budget_mb=M
//     a layered entry of N escape-time layers (default 1000) at WxH
//     (default 640x480) read and opened the same way; refused: the rule
//     kept it from opening (nothing allocated), failed: the opening ran
//     out of memory.
// Heap figures come from walking the process heaps, address space from
// walking the address space; both are differences around the step.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "calc/task/TaskLifecycle.h"
#include "document/FractalFolder.h"
#include "document/FractalKinds.h"
#include "document/Fractal.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryTypeNames.h"
#include "foundation/MessageBox.h"
#include "foundation/Thread.h"
#include "tools/common/MemoryUse.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxcalc/Commands.h"

namespace {

struct Meter {
    double heap = HeapBytesInUse(), space = AddressSpaceInUse();
    double Heap() const { return HeapBytesInUse() - heap; }
    double Space() const { return AddressSpaceInUse() - space; }
};

std::string LayeredEntry(int layers, int width, int height)
{
    char line[200];
    snprintf(line, sizeof line, "Bench {\r\n Type=Layered_Fractal Width=%d Height=%d\r\n", width, height);
    std::string text = line;
    for (int i = 1; i <= layers; ++i) {
        snprintf(line, sizeof line,
                 "layer:\r\n caption=\"L%d\"\r\nlayerfractal:\r\n Type=Escapetime Width=%d Height=%d\r\n", i,
                 width, height);
        text += line;
    }
    return text + "}\r\n";
}

Fractal* ReadLayered(int layers, int width, int height)
{
    std::string text = LayeredEntry(layers, width, height);
    return ReadEntryIntoNewFolder(text);
}

void Discard(Fractal* f)
{
    if (!f)
        return;
    ForEachLayerFractal(f, [](Fractal* layer) { DeleteFractalTask(layer, 1, 0, 1); });
    DeleteFractalTask(f, 1, 0, 1);
    DeleteFolder(f->folder, false, false);
}

// Opens the layered fractal and its layers as the program does, the
// calculations not started: 0 opened, 2 refused or out of memory.
int OpenIdle(Fractal* f)
{
    int result = PictureToTask(f, 1, 0, 0, 0, 0, 0);
    if (result != 0)
        return result;
    ForEachLayerFractal(f, [&](Fractal* layer) {
        if (result == 0)
            result = PictureToTask(layer, 1, 0, 0, 0, 0, 0);
    });
    return result;
}

struct Opened {
    int result;
    double closedHeap, openHeap, openSpace;
};

Opened MeasureEntry(int layers, int width, int height)
{
    Opened o = {-1, 0, 0, 0};
    Meter read;
    Fractal* f = ReadLayered(layers, width, height);
    if (!f)
        return o;
    o.closedHeap = read.Heap();
    Meter open;
    o.result = OpenIdle(f);
    o.openHeap = open.Heap();
    o.openSpace = open.Space();
    Discard(f);
    return o;
}

void EmptyLines()
{
    const int kCount = 20;
    for (int type = 0; type < ENTRY_TYPE_COUNT; ++type) {
        if (!g_EntryTypeNames[type] || KindOf(type).code == 0)
            continue;
        Meter m;
        std::vector<Fractal*> made;
        for (int i = 0; i < kCount; ++i)
            made.push_back(new Fractal(type, 0));
        printf("empty type=%s heap_kb=%.1f\n", g_EntryTypeNames[type], m.Heap() / kCount / 1024);
        for (Fractal* f : made)
            delete f;
    }
}

// The first fractal of a type and its first copy fill what the process
// keeps for later ones (the formula trees, the heap's own growth), so one
// of each goes before the measure.
void LeftLines(int count)
{
    for (int type = 0; type < ENTRY_TYPE_COUNT; ++type) {
        if (!g_EntryTypeNames[type] || KindOf(type).code == 0)
            continue;
        Fractal* original = new Fractal(type, 0);
        delete new Fractal(*original);
        delete new Fractal(type, 0);
        Meter made;
        for (int i = 0; i < count; ++i)
            delete new Fractal(type, 0);
        const double madeSpace = made.Space();
        Meter copied;
        for (int i = 0; i < count; ++i)
            delete new Fractal(*original);
        const double copiedSpace = copied.Space();
        delete original;
        printf("left type=%s made_kb=%.0f copied_kb=%.0f\n", g_EntryTypeNames[type], madeSpace / 1024,
               copiedSpace / 1024);
    }
}

void ThreadLine()
{
    printf("thread space_kb=%.1f stack_kb=%.1f\n", RunningThreadBytes() / 1024.0, CALCULATION_STACK_BYTES / 1024.0);
}

}  // namespace

int RunMemoryBench(int argc, char** argv)
{
    static const char kUsage[] = "usage: spxcalc bench --memory [--layers N] [--size WxH] [--count N]\n";
    int layers = 1000, width = 640, height = 480, count = 200;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--memory") == 0)
            continue;
        if (strcmp(argv[i], "--layers") == 0 && i + 1 < argc)
            layers = atoi(argv[++i]);
        else if (strcmp(argv[i], "--count") == 0 && i + 1 < argc)
            count = atoi(argv[++i]);
        else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc && sscanf(argv[++i], "%dx%d", &width, &height) == 2)
            continue;
        else {
            fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    if (layers < 0 || width <= 0 || height <= 0 || count < 1) {
        fprintf(stderr, "%s", kUsage);
        return 2;
    }
    EmptyLines();
    LeftLines(count);
    ThreadLine();
    fflush(stdout);

    const int kFew = 2, kMore = 22;
    Opened few = MeasureEntry(kFew, width, height);
    Opened more = MeasureEntry(kMore, width, height);
    if (few.result != 0 || more.result != 0) {
        fprintf(stderr, "spxcalc: the layered entries of %d and %d layers did not open\n", kFew, kMore);
        return 1;
    }
    const int n = kMore - kFew;
    Fractal* probe = ReadLayered(1, width, height);
    Fractal* layer = nullptr;
    ForEachLayerFractal(probe, [&](Fractal* l) { layer = l; });
    printf("layer closed_kb=%.1f open_kb=%.1f space_kb=%.1f estimate_kb=%.1f\n",
           (more.closedHeap - few.closedHeap) / n / 1024, (more.openHeap - few.openHeap) / n / 1024,
           (more.openSpace - few.openSpace) / n / 1024, layer ? TaskBytes(layer, width, height) / 1024.0 : 0.0);
    Discard(probe);
    fflush(stdout);

    Meter m;
    Fractal* f = ReadLayered(layers, width, height);
    if (!f) {
        fprintf(stderr, "spxcalc: the entry of %d layers was not read\n", layers);
        return 1;
    }
    const uint64_t estimate = OpenBytes(f);
    Meter open;
    const int result = OpenIdle(f);
    const double heap = open.Heap(), space = open.Space();
    const char* word = result == 0 ? "opened" : !f->task && !OpenRefusal(f).empty() ? "refused" : "failed";
    printf("entry layers=%d size=%dx%d result=%s heap_mb=%.1f space_mb=%.1f estimate_mb=%u budget_mb=%u\n", layers,
           width, height, word, heap / 1048576, space / 1048576, MegabytesOf(estimate), MegabytesOf(g_OpenBudget()));
    Discard(f);
    (void)m;
    return 0;
}
