// spxcalc job FILE --entry NAME --size WxH --temp DIR --dest DIR [--path DIR]
// [--id ID] [--aa] [--base 2|3] [--depth D] [--threshold X] [--jpeg]
// [--stop-after-rows N]: makes a render job of one entry as the render-job
// window does (project = the file's name, DIR the temporary folder), runs
// it through RenderJob::Start, its runner and RenderJobThread, and prints
// "id=ID result=N output=PATH" (without " output=PATH" when the job wrote
// no picture; N is the judged result of the job's fractal with its layers
// at every depth). With --stop-after-rows the job is stopped
// as the program's exit does once it holds N rows past the row this run
// started it at (result 3; a layered job once each of its layers does);
// the same command again continues from the checkpoint and stops N rows
// further on, so that repeated runs take the job to its end. A layered entry's
// layers (at every depth) calculate as jobs of their own, their rows in the
// temporary folder.
// Exit 0 the job wrote its picture or was stopped as asked (result 3: its
// rows kept in its checkpoint), 1 the job
// failed (no picture: its calculation, a layer's, its composition or its
// writing failed, as the messages on stderr say) or a thread of the job
// still runs after it, 2 bad arguments or no entry.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/FractalTask.h"
#include "document/FractalKinds.h"
#include "app/EngineBindings.h"
#include "calc/task/CalculationJudge.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/Layers.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"
#include "tools/spxcalc/Commands.h"
#include "tools/common/RenderSupport.h"
#include "tools/CommandNumbers.h"

namespace {

// A layered fractal's layers get windowless tasks of their own and start
// at once, a layered layer's own layers at every depth after their layered
// fractal has started, as the program's opening of a layered window
// starts them.
int OpenLayerTasks(Fractal* layered)
{
    int result = 0;
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        if (result == 0)
            result = PictureToTask(layer, 1, 0, 0, 0, 0, 0);
    });
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        if (result != 0)
            return;
        layer->SendThreadCommand(FTC_START, 0);
        result = OpenLayerTasks(layer);
        layer->Recalculate();
    });
    return result;
}

// The job's calculation runs on a windowless task with its own thread,
// started (when asked) before its layers.
int OpenWindowlessTask(Fractal* f, int, int start, int, int, int, int)
{
    int result = PictureToTask(f, 1, 0, 0, 0, 0, 0);
    if (result != 0)
        return result;
    if (start)
        f->SendThreadCommand(FTC_START, 0);
    return OpenLayerTasks(f);
}

int CloseWindowlessTask(Fractal* f, int, int, int)
{
    return DeleteFractalTask(f, 1, 0, 0);
}

bool IgnorePost(UINT, WPARAM, LPARAM)
{
    return true;
}

// Nothing may wait for a person: a box is printed and answered OK.
int PrintBox(UINT, const char* title, const char* text)
{
    fprintf(stderr, "box: %s: %s\n", title ? title : "", text ? text : "");
    return IDOK;
}

// --stop-after-rows: every fractal of the job that calculates or stores
// rows (a layered entry's layers at every depth) waits N rows past the
// first row it makes in this run (its checkpoint's row when the job
// resumes) until the stop arrives, so that each checkpoint lies at exactly
// that row and the same command run again takes the job N rows further;
// the job is stopped once one waits and each of the others waits too or
// has stored all its rows.
int g_stopAfterRows = -1;
// The first row each fractal made in this run and the fractals waiting,
// recorded by their calculation threads.
struct HoldLock {
    CRITICAL_SECTION section;
    HoldLock() { InitializeCriticalSection(&section); }
} g_holdLock;
std::map<Fractal*, int> g_firstRow;
std::set<Fractal*> g_holding;

void HoldAtStopRow(Fractal* f, int row)
{
    EnterCriticalSection(&g_holdLock.section);
    const int first = g_firstRow.emplace(f, row).first->second;
    const bool hold = row - first >= g_stopAfterRows;
    if (hold)
        g_holding.insert(f);
    LeaveCriticalSection(&g_holdLock.section);
    if (!hold)
        return;
    while (f->task && !CommandPending(f->task))
        Sleep(1);
}

// The jobs whose fractals make rows: the job itself, or a layered job's
// layer jobs at every depth.
void CollectRowJobs(RenderJob* job, std::vector<RenderJob*>& rowJobs)
{
    if (!job->fractal || !IsLayered(job->fractal)) {
        rowJobs.push_back(job);
        return;
    }
    for (ListNode* n = job->layerJobs.GetHead(); n; n = n->next)
        CollectRowJobs(static_cast<RenderJob*>(n), rowJobs);
}

bool AllHeldAtStopRow(RenderJob* job)
{
    std::vector<RenderJob*> rowJobs;
    CollectRowJobs(job, rowJobs);
    EnterCriticalSection(&g_holdLock.section);
    bool any = false, all = true;
    for (RenderJob* rowJob : rowJobs) {
        Fractal* f = rowJob->fractal;
        bool held = g_holding.count(f) != 0;
        any = any || held;
        all = all && (held || !f || !f->task || f->task->calculationState == CS_COMPLETE);
    }
    LeaveCriticalSection(&g_holdLock.section);
    return any && all;
}

const char* BaseName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    return name;
}

}  // namespace

int RunJobCommand(int argc, char** argv)
{
    const char *file = nullptr, *entry = nullptr, *temp = nullptr, *dest = nullptr, *path = nullptr,
               *id = nullptr;
    int width = 0, height = 0, base = 2, depth = 1, aa = 0, jpeg = 0;
    double threshold = 0.0;
    int stopAfterRows = -1;
    for (int i = 0; i < argc; i++) {
        const char* a = argv[i];
        bool more = i + 1 < argc;
        if (strcmp(a, "--entry") == 0 && more) entry = argv[++i];
        else if (strcmp(a, "--size") == 0 && more) {
            if (!ParseWholeSize(argv[++i], 16384, &width, &height)) width = 0;
        } else if (strcmp(a, "--temp") == 0 && more) temp = argv[++i];
        else if (strcmp(a, "--dest") == 0 && more) dest = argv[++i];
        else if (strcmp(a, "--path") == 0 && more) path = argv[++i];
        else if (strcmp(a, "--id") == 0 && more) id = argv[++i];
        else if (strcmp(a, "--aa") == 0) aa = 1;
        else if (strcmp(a, "--base") == 0 && more) { if (!ParseWholeInt(argv[++i], 2, 3, &base)) base = 0; }
        else if (strcmp(a, "--depth") == 0 && more) { if (!ParseWholeInt(argv[++i], 0, 16, &depth)) depth = -1; }
        else if (strcmp(a, "--threshold") == 0 && more) threshold = atof(argv[++i]);
        else if (strcmp(a, "--jpeg") == 0) jpeg = 1;
        else if (strcmp(a, "--stop-after-rows") == 0 && more) {
            if (!ParseWholeInt(argv[++i], 0, 2147483647, &stopAfterRows)) {
                fprintf(stderr, "job: bad value %s\n", argv[i]);
                return 2;
            }
        }
        else if (a[0] != '-' && !file) file = a;
        else {
            fprintf(stderr, "job: unknown argument %s\n", a);
            return 2;
        }
    }
    if (!file || !entry || !temp || !dest || width <= 0 || height <= 0 || (base != 2 && base != 3) || depth < 0) {
        fprintf(stderr, "usage: spxcalc job FILE --entry NAME --size WxH --temp DIR --dest DIR [--path DIR] "
                        "[--id ID] [--aa] [--base 2|3] [--depth D] [--threshold X] [--jpeg] "
                        "[--stop-after-rows N]\n");
        return 2;
    }
    // The job's files are named after its id in the temporary folder: a
    // folder that does not fit the job's would be cut to another folder.
    if (strlen(temp) >= sizeof(g_RenderJobTempFolder)) {
        fprintf(stderr, "job: the temporary folder's path is longer than %d characters\n",
                (int)sizeof(g_RenderJobTempFolder) - 1);
        return 2;
    }
    if (id && (strlen(id) >= sizeof(RenderJob::id) || !IsRenderJobId(id))) {
        fprintf(stderr, "job: %s is no job id (letters, digits and '_', no device's name)\n", id);
        return 2;
    }
    LoadRenderFormulaFolders(path);
    Fractal* fractal = nullptr;
    std::string error;
    if (ReadRenderEntry(file, entry, &fractal, error) != 0) {
        // The reader's reason first, as render gives it.
        FlushRenderMessages();
        fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    Services().postToMainFrame = &IgnorePost;
    g_MessageBoxAnswerer = &PrintBox;
    g_OpenTask = OpenWindowlessTask;
    // A job of a 3D view writes the 3D picture the thread draws after the
    // calculation, as the program's job does.
    BindDraw3D();
    g_CloseTask = CloseWindowlessTask;
    snprintf(g_RenderJobTempFolder, sizeof(g_RenderJobTempFolder), "%s", temp);
    snprintf(g_RenderJobFolder, sizeof(g_RenderJobFolder), "%s", temp);
    CreateDirectoryA(temp, nullptr);

    RenderJob* job = new RenderJob();
    job->fractal = fractal;
    job->width = width;
    job->height = height;
    job->antiAliasing = aa;
    job->base3 = base == 3;
    job->SetDepth(depth);
    job->threshold = threshold;
    job->jpeg = jpeg;
    if (id)
        snprintf(job->id, sizeof(job->id), "%s", id);
    snprintf(job->project, sizeof(job->project), "%s", BaseName(file));
    snprintf(job->destination, sizeof(job->destination), "%s", dest);

    // Nothing of a command before (a served spxcalc, --serve) holds this
    // job at a row.
    g_RenderJobRowGate = nullptr;
    g_holding.clear();
    g_firstRow.clear();
    if (stopAfterRows >= 0) {
        g_stopAfterRows = stopAfterRows;
        g_RenderJobRowGate = HoldAtStopRow;
    }
    // The tests' disk that refuses the data (docs/tools/README.md) takes
    // the job's rows and checkpoint too.
    const char* refused = getenv("SPIRALIX_REFUSED_SAVE_BUFFER");
    g_RefusedSaveBuffer = refused && *refused ? atoi(refused) : -1;
    const LONG threadsBefore = Thread::RunningRoutines();
    int started = job->Start();
    int result = started == 0 ? -1 : 1;
    bool stopped = false;
    while (started == 0 && job->runState != RJ_FINISHED) {
        if (stopAfterRows >= 0 && AllHeldAtStopRow(job)) {
            // As the program's exit does: the runner is told to end and
            // the calculation closed, which leaves the checkpoint.
            job->runner->Stop();
            stopped = true;
            break;
        }
        Sleep(5);
    }
    if (started == 0) {
        if (!stopped)
            result = JudgeCalculation(fractal).code;
        if (job->runner) {
            job->runner->Stop();
            delete job->runner;
            job->runner = nullptr;
        }
        if (stopped)
            result = fractal->lastResult;
    }
    g_RefusedSaveBuffer = -1;
    // The picture is named only when the job wrote it, under the name it
    // took (beside a picture that was there already).
    const bool written = job->outcome == RJO_WRITTEN;
    printf("id=%s result=%d%s%s\n", job->id, result, written ? " output=" : "", written ? job->outputFile : "");
    FlushRenderMessages();
    // Every thread the job started has ended with it: one left would run
    // on into what the process frees as it ends (or into the next command
    // of a served spxcalc).
    const LONG left = Thread::RunningRoutines() - threadsBefore;
    if (left > 0) {
        fprintf(stderr, "job: %ld threads of the job still run after its end\n", (long)left);
        return 1;
    }
    // A job that ended without its picture failed (the messages above say
    // why); one stopped as asked did not, unless its stop lost its rows.
    return written || (stopped && result == 3) ? 0 : 1;
}
