// spxcalc bench --add-layer N [--size WxH]: what one Add Layer costs a
// layered fractal of N escape-time layers, opened and calculated.
//
//   add-layer layers=N size=WxH add_ms=T commit_ms=T undo_ms=T done_ms=T restarted=K merges=M heap_kb=H space_kb=S
//     the layered fractal is read from an entry, opened as a load opens it
//     (windowless here) and selected, and every calculation is waited for;
//     then a new escape-time layer is added as the Layer Properties window
//     adds one (AddLayer, then the commit with its undo step and the merge):
//     add_ms and commit_ms are the two steps on the calling thread,
//     undo_ms the undo snapshot alone (written once more on its own),
//     done_ms from the start of the add until every layer and the merge
//     are finished again; restarted counts the N old layers whose picture
//     was started afresh, merges the times the layered fractal merged;
//     heap_kb and space_kb are what the heap and the address space grew.
// The default size, 160x120, keeps a run of 76 layers short under an
// emulator; the default N is 40.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/ServiceBindings.h"
#include "calc/task/TaskLifecycle.h"
#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "foundation/MessageBox.h"
#include "tools/common/MemoryUse.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxcalc/Commands.h"

namespace {

enum { SETTLE_MS = 600000, QUIET_MS = 200 };

double Milliseconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (double)now.QuadPart / (double)frequency.QuadPart;
}

// N escape-time layers of the size given, of opacities that differ.
Fractal* ReadLayers(int layers, int width, int height)
{
    char line[200];
    snprintf(line, sizeof line, "AddLayerBench {\r\n Type=Layered_Fractal Width=%d Height=%d\r\n", width, height);
    std::string text = line;
    for (int i = 1; i <= layers; ++i) {
        snprintf(line, sizeof line, "layer:\r\n caption=\"Layer %d\"\r\n opacity=%d\r\nlayerfractal:\r\n"
                                    " Type=Escapetime Width=%d Height=%d\r\n",
                 i, 100 - i % 50, width, height);
        text += line;
    }
    text += "}\r\n";
    return ReadEntryIntoNewFolder(text);
}

// Every layer and the merge finished, and still so a moment later (a
// layer that has just finished asks for the merge after it says so): the
// time the finished state began, or a negative number when it never came.
double Settle(Fractal* layered)
{
    const double start = Milliseconds();
    double finishedAt = -1;
    while (Milliseconds() - start < SETTLE_MS) {
        TakeLayeredRequests();
        if (!AnimationFrameFinished(layered))
            finishedAt = -1;
        else if (finishedAt < 0)
            finishedAt = Milliseconds();
        else if (Milliseconds() - finishedAt >= QUIET_MS)
            return finishedAt;
        Sleep(2);
    }
    return -1;
}

std::vector<LONG> Restarts(Fractal* layered)
{
    std::vector<LONG> counts;
    ForEachLayerFractal(layered, [&](Fractal* layer) { counts.push_back(layer->task ? layer->task->restarts : -1); });
    return counts;
}

int Usage()
{
    fprintf(stderr, "usage: spxcalc bench --add-layer N [--size WxH]\n");
    return 2;
}

}  // namespace

int RunAddLayerBench(int argc, char** argv)
{
    int layers = 40, width = 160, height = 120;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--add-layer") == 0 && i + 1 < argc)
            layers = atoi(argv[++i]);
        else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc && sscanf(argv[++i], "%dx%d", &width, &height) == 2)
            continue;
        else
            return Usage();
    }
    if (layers < 1 || width <= 0 || height <= 0)
        return Usage();
    // The layers open with the layered fractal as in the program, and
    // their requests to compose it again are taken as the program's main
    // frame takes them; what else the calculations post goes nowhere.
    BindApplicationServices();
    PrepareDocumentEngine();
    LoadRenderFormulaFolders(nullptr);
    PostToThisThread();
    g_MessageBoxAnswerer = &AnswerBox;

    Fractal* layered = ReadLayers(layers, width, height);
    if (!layered) {
        fprintf(stderr, "spxcalc: the entry of %d layers was not read\n", layers);
        return 1;
    }
    if (PictureToTask(layered, 0, 1, 0, 0, 0, 1) != 0 || Settle(layered) < 0) {
        fprintf(stderr, "spxcalc: the layered fractal of %d layers did not open and finish\n", layers);
        return 1;
    }
    // The layered fractal is the current one, as in the program when its
    // Layer Properties window adds a layer: the first selection of a
    // folder costs what an Add Layer does not.
    SelectFractal(layered, true);
    if (Settle(layered) < 0) {
        fprintf(stderr, "spxcalc: the layered fractal did not finish after its selection\n");
        return 1;
    }
    const std::vector<LONG> before = Restarts(layered);
    const LONG mergesBefore = layered->task->restarts;
    const double heap = HeapBytesInUse(), space = AddressSpaceInUse();

    const double start = Milliseconds();
    Fractal* added = new Fractal(FT_ESCAPETIME, 0);
    added->SetName("Added");
    if (!AddLayer(layered, added, true, true)) {
        fprintf(stderr, "spxcalc: the layer was not added\n");
        return 1;
    }
    const double added_at = Milliseconds();
    layered->CommitAndRecalculate(0, "Layer added");
    const double committed = Milliseconds();
    const double done = Settle(layered);
    const double undoStart = Milliseconds();
    char* snapshot = layered->GetParameterText();
    const double undo = Milliseconds() - undoStart;
    free(snapshot);
    if (done < 0) {
        fprintf(stderr, "spxcalc: the layered fractal did not finish after the add\n");
        return 1;
    }
    const std::vector<LONG> after = Restarts(layered);
    int restarted = 0, old = 0;
    // The new layer stands behind the current one; the others keep their
    // order, so the old counts are found by fractal, not by position.
    size_t at = 0;
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        if (layer != added && old < (int)before.size()) {
            restarted += after[at] != before[(size_t)old];
            old++;
        }
        at++;
    });
    printf("add-layer layers=%d size=%dx%d add_ms=%.0f commit_ms=%.0f undo_ms=%.0f done_ms=%.0f restarted=%d "
           "merges=%ld heap_kb=%.0f space_kb=%.0f\n",
           layers, width, height, added_at - start, committed - added_at, undo, done - start, restarted,
           (long)(layered->task->restarts - mergesBefore), (HeapBytesInUse() - heap) / 1024,
           (AddressSpaceInUse() - space) / 1024);
    ForEachLayerFractal(layered, [](Fractal* layer) { DeleteFractalTask(layer, 1, 0, 1); });
    DeleteFractalTask(layered, 1, 0, 1);
    return 0;
}
