// Starting, running and ending render jobs: the start parses the job's
// fractal, fits the output and adjusts what jobs cannot do (each change a
// message), the runner sizes the fractal for supersampling, opens its
// calculation and starts RenderJobThread, which waits for the calculation,
// writes the output image and reports the job done. Stopping tells that
// thread to end and waits for it: it is never killed while it writes.
#include "files/renderjob/RenderJob.h"

#include <ctype.h>
#include <float.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "calc/task/CalculationJudge.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "files/entry/EntryReader.h"
#include "foundation/LogFile.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

namespace {

void PostToMainFrame(UINT message, WPARAM wParam)
{
    Services().postToMainFrame(message, wParam, 0);
}

// Two lines in the message list, shown by the main window.
void ReportJob(const char* format, const char* name, const char* reason, int type)
{
    char first[200];
    snprintf(first, sizeof(first), format, name);
    const char* lines[] = {first, reason, nullptr};
    AddMessage(lines, type, 0, 0, 0, 0, 0, 0, false);
    PostToMainFrame(UM_NEW_MESSAGE, 0);
}

FractalFolder* RenderJobsFolder()
{
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        if (strcmp(n->name, "RenderJobs.par") == 0)
            return static_cast<FractalFolder*>(n);
    return nullptr;
}

bool RendersOpenGLView(const Fractal* f)
{
    const FractalKind& kind = KindOf(f);
    return kind.heightField && !kind.ownRenderer && f->header->Dims && f->params3D && f->params3D->Mode3D == 1;
}

bool HasOwnSupersampling(const Fractal* f)
{
    const FractalKind& kind = KindOf(f);
    return kind.drawn || kind.cameraAndLights || (kind.heightField && f->header->Dims);
}

// Every folder of path (each prefix ending at a '\'); errors ignored.
void CreatePathFolders(const char* path)
{
    std::string text = path;
    for (size_t i = 1; i < text.size(); i++)
        if (text[i] == '\\' || text[i] == '/')
            CreateDirectoryA(text.substr(0, i).c_str(), nullptr);
}

void SetThreadState(Fractal* f, bool suspend)
{
    if (f && f->task && f->task->thread) {
        if (suspend)
            f->task->thread->Suspend();
        else
            f->task->thread->Resume();
    }
}

// The layers' threads at every depth, a layered layer's own before it.
void SetLayerThreadStates(Fractal* layered, bool suspend)
{
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        SetLayerThreadStates(layer, suspend);
        SetThreadState(layer, suspend);
    });
}

// The layers' tasks at every depth that a layered fractal's close left
// open (it keeps a layer that another fractal seems to use): a job's
// layers are its own, and none may calculate on after the job.
void CloseLayerTasks(Fractal* layered)
{
    ForEachLayerFractal(layered, [](Fractal* layer) {
        if (layer->task)
            g_CloseTask(layer, 1, 0, 0);
        CloseLayerTasks(layer);
    });
}

}  // namespace

// ----- Start

int RenderJob::Start()
{
    if (!fractal)
        return 1;
    if (!fractal->folder) {
        if (FractalFolder* folder = RenderJobsFolder())
            folder->AddFractal(fractal, false);
    }
    if (fractal->pendingEntryText) {
        char* text = fractal->pendingEntryText;
        fractal->pendingEntryText = nullptr;
        Fractal* parsed = ReadParameterEntry(fractal, text, nullptr, false, -1, 0.0);
        free(text);
        if (!parsed) {
            runState = RJ_FINISHED;
            PostToMainFrame(UM_RENDERJOB_DONE, (WPARAM)this);
            return 1;
        }
    }
    FitSize();
    const char* adjusted = "Renderjob \"%s\" adjusted";
    FractalHeader* h = fractal->header;
    if (h->ImageFilter) {
        h->ImageFilter = nullptr;
        ReportJob(adjusted, fractal->name, "Renderjobs don't support image filters. Image filter will be ignored.",
                  MSG_INFO);
    }
    if (KindOf(h->Type).layered) {
        bool layerFilter = false;
        // Layers read with the job's fractal stand in its folder already.
        bool placed = true;
        ForEachLayerFractal(fractal, [&](Fractal* layerFractal) { placed = placed && layerFractal->folder; });
        if (!placed)
            PlaceLayerFractals(fractal);
        AddLayerJobs(fractal, &layerFilter);
        if (layerFilter)
            ReportJob(adjusted, fractal->name,
                      "Renderjobs don't support image filters. Image filter of layers will be ignored.", MSG_INFO);
    }
    // A path that does not fit would be cut to another file's name: the
    // job fails here, before anything of it runs, and stays listed so.
    failure = PathThatDoesNotFit();
    if (!failure.empty()) {
        ReportJob("Renderjob \"%s\" cannot be rendered", fractal->name, failure.c_str(), MSG_ERROR);
        outcome = RJO_NOT_STARTED;
        runState = RJ_FINISHED;
        PostToMainFrame(UM_RENDERJOB_DONE, (WPARAM)this);
        return 1;
    }
    if (h->DisplayDepth != 24) {
        if (fractal->task)
            fractal->SetColorDepth(24);
        else
            h->DisplayDepth = 24;
        ReportJob(adjusted, fractal->name, "Palette mode was \"256 Colors\", changed to \"Interpolated\", i.e. 24 bit",
                  MSG_WARNING);
    }
    if (HasOwnSupersampling(fractal) && depth >= 2) {
        depth = 1;
        ReportJob(adjusted, fractal->name, "Depth>1 not supported for this fractal, Depth set to 1", MSG_WARNING);
    }
    runState = RJ_RUNNING;
    // The clock runs from here: the runner starts the calculation, which
    // goes on while the runner opens the rest.
    clock.Run(g_TickCount());
    runner = new RenderJobRunner(this);
    // A fractal that could not be opened leaves the job without a thread:
    // nothing runs, and its time does not either.
    if (!runner->thread)
        clock.Hold(g_TickCount());
    return fractal && fractal->task ? 0 : 1;
}

// A job for every layer of the layered fractal, and for a layered layer's
// own layers at every depth: a layered layer composes its rows from its
// layers' raw files as the job's own fractal does.
void RenderJob::AddLayerJobs(Fractal* layered, bool* layerFilter)
{
    layerJobs.DeleteAllNodes();
    int number = 1;
    ForEachLayerFractal(layered, [&](Fractal* layerFractal) {
        RenderJob* layerJob = CreateLayerJob(number++);
        layerJob->fractal = layerFractal;
        layerJobs.Append(layerJob);
        layerFractal->header->DisplayDepth = 24;
        if (layerFractal->header->ImageFilter) {
            layerFractal->header->ImageFilter = nullptr;
            *layerFilter = true;
        }
        layerFractal->renderJob = layerJob;
        // A job's layers show no windows of their own: so their tasks go
        // with their layered fractal's, at every depth, and no layer
        // thread outlives the job.
        if (layerFractal->layer)
            layerFractal->layer->windowShown = 0;
        if (KindOf(layerFractal).layered)
            layerJob->AddLayerJobs(layerFractal, layerFilter);
    });
}

// ----- The runner

namespace {

// The layers at every depth take the job's scale, each at its own
// supersampling; a layer's job writes its rows at the layer's own output
// size, which the layered job reads them back with.
void ScaleJobLayers(const RenderJob* job, Fractal* layered, double rx, double ry)
{
    ScaleLayers(layered, rx, ry, [&](Layer* layer, int width, int height) {
        Fractal* lf = layer->fractal;
        int own = job->GetSupersampling(lf);
        lf->header->Width = lf->header->WinWidth = width * own;
        lf->header->Height = lf->header->WinHeight = height * own;
        if (lf->renderJob && lf->renderJob != job) {
            lf->renderJob->width = width;
            lf->renderJob->height = height;
        }
        lf->header->Scrollbar = 1;
        return true;
    });
}

}  // namespace

RenderJobRunner::RenderJobRunner(RenderJob* owner) : job(owner)
{
    Fractal* f = job->fractal;
    FractalHeader* h = f->header;
    h->Scrollbar = 1;
    f->renderJob = job;
    int s = job->GetSupersampling(f);
    double rx = ScaleRatio(job->width, h->Width), ry = ScaleRatio(job->height, h->Height);
    // An OpenGL view renders its height field at the output's size, as the
    // view does in a window of any size: the field keeps the fractal's own
    // size, since a plasma's heights grow with the image it is drawn in and
    // a field made at the job's size was another landscape.
    const bool openGLView = RendersOpenGLView(f);
    if (openGLView) {
        h->WinWidth = job->width;
        h->WinHeight = job->height;
    } else {
        h->Width = h->WinWidth = s * job->width;
        h->Height = h->WinHeight = s * job->height;
    }
    ScaleJobLayers(job, f, rx, ry);
    // A failed parse deletes the fractal: its name is kept for the report.
    std::string name = f->name;
    // A layered fractal's thread is started with its task, before its
    // layers start: a layer that finishes asks its parent to re-merge, and
    // a parent not yet started drops that request together with a start
    // sent at the same moment, and would then never calculate.
    int start = KindOf(h->Type).layered ? 1 : 0;
    int result = g_OpenTask(f, 0, start, 0, 0, 1, 0);
    if (result != 0) {
        if (result == 3)
            job->fractal = nullptr;
        ReportJob("Renderjob \"%s\" cannot be rendered", name.c_str(), OpenTaskFailureText(result), MSG_ERROR);
        return;
    }
    if (openGLView && (!f->task->renderer || !f->task->renderer->CreateView(job->width, job->height, nullptr))) {
        ReportJob("Renderjob \"%s\" cannot be rendered", name.c_str(), OpenTaskFailureText(OPEN_TASK_NO_MEMORY),
                  MSG_ERROR);
        return;
    }
    f->SendThreadCommand(FTC_START, 0);
    thread = new Thread(RenderJobThread, job, false, 0);
    thread->SetPriority(g_TaskPriority);
    thread->Resume();
}

void RenderJobRunner::Stop()
{
    if (job && job->runState == RJ_IDLE)
        job->Resume();
    if (thread) {
        // Told to end and waited for: the thread may be writing the image.
        thread->state = THREAD_STATE_STOP;
        WaitForSingleObject(thread->handle, INFINITE);
        delete thread;
        thread = nullptr;
    }
    if (job && job->fractal) {
        if (job->fractal->task)
            g_CloseTask(job->fractal, 1, 0, 0);
        CloseLayerTasks(job->fractal);
    }
    job = nullptr;
}

DWORD RenderJobThread(Thread* thread)
{
    _controlfp(_MCW_EM, _MCW_EM);
    _controlfp(_PC_64, _MCW_PC);
    RenderJob* job = static_cast<RenderJob*>(thread->userData);
    Fractal* f = job->fractal;
    thread->SetPriority(4);
    f->Recalculate();
    thread->SetPriority(g_TaskPriority);
    while (!f->task || f->task->calculationState != CS_COMPLETE) {
        if (thread->state == THREAD_STATE_STOP)
            return 0;
        Sleep(100);
    }
    job->outcome = RJO_NOT_CALCULATED;
    // A finished picture is written, also one that shows only why it is
    // empty; a failure or a stop at any depth, or a layered fractal's own
    // composition that failed, leaves none, and the messages say why.
    const CalculationVerdict verdict = JudgeCalculation(f);
    if (verdict.outcome != CO_PICTURE) {
        std::string why = verdict.outcome == CO_STOPPED ? "its calculation was stopped before it was done"
                                                          : verdict.reason;
        if (!why.empty())
            why[0] = (char)toupper((unsigned char)why[0]);
        ReportJob("Renderjob \"%s\" could not be calculated", f->name, (why + ".").c_str(), MSG_ERROR);
    } else {
        char wanted[MAX_PATH + 400], path[MAX_PATH + 400];
        job->OutputPath(wanted, sizeof(wanted));
        CreatePathFolders(wanted);
        const bool free = job->FreeOutputPath(path, sizeof(path));
        snprintf(job->outputFile, sizeof(job->outputFile), "%s", path);
        job->outcome = free && job->WriteImage(path) ? RJO_WRITTEN : RJO_NOT_WRITTEN;
        if (!free) {
            char why[MAX_PATH + 500];
            snprintf(why, sizeof(why), "%s and %d pictures beside it are there already: no name is free.", path,
                     MAX_FREE_NAMES - 1);
            ReportJob("Renderjob \"%s\" could not write its image", f->name, why, MSG_ERROR);
        } else if (job->outcome == RJO_NOT_WRITTEN)
            ReportJob("Renderjob \"%s\" could not write its image", f->name, path, MSG_ERROR);
        else if (strcmp(path, wanted) != 0)
            ReportJob("Renderjob \"%s\" kept an existing picture and was written as", f->name, path, MSG_INFO);
    }
    job->runState = RJ_FINISHED;
    PostToMainFrame(UM_RENDERJOB_DONE, (WPARAM)job);
    while (thread->state != THREAD_STATE_STOP)
        Sleep(10);
    return 0;
}

// ----- Pause and resume

void RenderJob::Pause()
{
    runState = RJ_IDLE;
    clock.Hold(g_TickCount());
    if (!runner)
        return;
    SetThreadState(fractal, true);
    SetLayerThreadStates(fractal, true);
}

void RenderJob::Resume()
{
    if (!runner)
        return;
    SetLayerThreadStates(fractal, false);
    SetThreadState(fractal, false);
    runState = RJ_RUNNING;
    if (runner->thread)
        clock.Run(g_TickCount());
}

// ----- Progress

namespace {

// Adds the samples of the pictures the fractal is composed of, and of them
// the share done, at every depth: a layered fractal's composition of
// finished layers is quick beside them. A layer not yet calculating
// counts with none done, so that one layer finished early does not show
// the whole job finished.
void AddWork(const Fractal* f, double* done, double* total)
{
    bool layers = false;
    ForEachLayerFractal(f, [&](Fractal* layer) {
        layers = true;
        AddWork(layer, done, total);
    });
    if (layers)
        return;
    const double samples = (double)f->header->Width * f->header->Height;
    double progress = f->task ? f->task->progress : 0.0;
    if (progress < 0.0)
        progress = 0.0;
    if (progress > 1.0)
        progress = 1.0;
    *total += samples;
    *done += samples * progress;
}

}  // namespace

double RenderJob::GetProgress() const
{
    double done = 0.0, total = 0.0;
    if (fractal)
        AddWork(fractal, &done, &total);
    return total > 0.0 ? done / total : 0.0;
}

// ----- The job list

void LoadRenderJobFile(const char* folder, const char* fileName)
{
    if ((signed char)fileName[0] < 'A')
        return;
    char path[MAX_PATH];
    snprintf(path, sizeof(path), "%s\\%s", folder, fileName);
    if (LogFile* log = Services().log())
        log->WriteJoined("Loading render job from file ", path);

    FILE* file = fopen(path, "rb");
    if (!file)
        return;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    rewind(file);
    std::string bytes(size > 0 ? size : 0, '\0');
    bool read = size > 0 && fread(&bytes[0], 1, size, file) == (size_t)size;
    fclose(file);
    if (size <= 0)
        return;
    RenderJob* job = new RenderJob();
    if (read && job->Load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        g_RenderJobsLock.Lock();
        g_RenderJobs.Append(job);
        g_RenderJobsLock.Unlock();
        return;
    }
    DeleteFileA(path);
    delete job;
}

RenderJob* StartNextRenderJob(RenderJob* after)
{
    g_RenderJobsLock.Lock();
    RenderJob* started = nullptr;
    int count = g_RenderJobs.Count();
    // A job that has left the list (a late message of a deleted job) gives
    // no place to go on from: its links are not to be followed.
    bool listed = after && g_RenderJobs.IndexOf(after) >= 0;
    ListNode* n = listed && after->next ? after->next : g_RenderJobs.GetHead();
    for (int visited = 0; n && visited < count && !started; visited++) {
        RenderJob* job = static_cast<RenderJob*>(n);
        ListNode* next = n->next ? n->next : g_RenderJobs.GetHead();
        if (job == after || job->runner || job->runState != RJ_IDLE) {
            n = next;
            continue;
        }
        if (job->Start() == 0) {
            started = job;
            break;
        }
        job->runState = RJ_FINISHED;
        // It failed before anything ran: it stays listed, failed, and its
        // end message takes it in.
        if (job->outcome == RJO_NOT_STARTED) {
            n = next;
            continue;
        }
        if (next == job)
            next = nullptr;
        g_RenderJobs.Remove(job);
        job->DeleteFiles();
        delete job;
        PostToMainFrame(UM_RENDERJOBS_CHANGED, 0);
        n = next;
    }
    g_RenderJobsLock.Unlock();
    return started;
}

bool IsAnyRenderJobActive()
{
    g_RenderJobsLock.Lock();
    bool active = false;
    for (ListNode* n = g_RenderJobs.GetHead(); n && !active; n = n->next) {
        RenderJob* job = static_cast<RenderJob*>(n);
        // A finished job stays listed after its end was taken in.
        active = job->runner || (job->runState != RJ_IDLE && !job->ended);
    }
    g_RenderJobsLock.Unlock();
    return active;
}
