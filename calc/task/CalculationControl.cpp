// Commands to a fractal's calculation thread. A send writes the command
// word and polls for the answer with the thread at the highest priority;
// a thread busy in generated formula code is forced out of it (it raises
// the stop request there), one inside any other code is simply awaited.
#include "document/Fractal.h"
#include <string.h>
#include <vector>
#include "foundation/Guard.h"
#include "document/ImageSnapshot.h"
#include "document/FractalThreads.h"
#include "foundation/Thread.h"
#include "foundation/MessageBox.h"
#include "foundation/MainWindowMessages.h"
#include "document/FractalTask.h"
#include "calc/task/FractalThread.h"
#include "calc/layers/LayeredCalculation.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

namespace {

const char kDeadlockText[] =
    "Deadlock assumed.\nWhile trying to contact the fractal thread Spiralix entered an (almost) infinite loop. "
    "You may continue using Spiralix, but it is possible that the Spiralix main loop after closing this dialog "
    "box will change data of the fractal thread while the thread is actually using it. Confused?\nWell, it can "
    "be that Spiralix will crash after closing this dialog box. If you want to get a chance to continue, then "
    "wait until all fractals have been calculated (but most likely they simple wait for you to close this "
    "dialog in order to start right away...)";

enum { SEND_POLLS = 300, SEND_POLL_MS = 10, QUICK_POLLS = 20, HIGHEST_PRIORITY = 4 };

// The first polls come after a millisecond each: a thread that answers at
// once (most do) is not kept waiting ten, which a layered fractal of many
// layers pays once per layer and command.
void WaitForAnswer(int poll)
{
    Sleep(poll < QUICK_POLLS ? 1 : SEND_POLL_MS);
}

// Generated code lives in executable memory the program allocated itself;
// the program's image and the system's DLLs are mapped images. A thread
// stopped inside a system call it made from generated code is in a DLL and
// must not be redirected there.
bool IsGeneratedCode(DWORD eip, void*)
{
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<void*>(eip), &info, sizeof info) != sizeof info)
        return false;
    const DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return info.State == MEM_COMMIT && info.Type == MEM_PRIVATE && (info.Protect & executable) != 0;
}

// One poll of a suspended thread: a thread in generated code is sent to
// the stop request.
void RedirectIfInFormula(FractalTask* task)
{
    if (task->inCompiledCode)
        RedirectToStop(task->thread->handle, &IsGeneratedCode, nullptr);
}

// A task whose thread could not be made has nobody to answer: a send to
// it returns at once instead of waiting for the deadlock box.
bool Answers(const FractalTask* task)
{
    return task && task->thread && task->thread->handle;
}

void DeleteSnapshot(FractalTask* task)
{
    if (!IsFractalThread()) {
        delete task->snapshot;
        task->snapshot = nullptr;
    }
}

void TouchRenderer(FractalTask* task)
{
    if (task->renderer) {
        memset(task->renderer->rebuild, 1, sizeof task->renderer->rebuild);
        task->renderer->loadedTexture[0] = 0;
    }
}

bool HasBuffers(const Fractal* f)
{
    return (f->task && f->task->values) || f->renderJob;
}

// The buffers of a new calculation start empty.
void ClearBuffers(Fractal* f)
{
    FractalTask* t = f->task;
    if (HasOpenGLView(f)) {
        t->attractorDataInvalid = 1;
        if (t->renderer)
            t->renderer->rebuild[1] = 1;
    } else if (t->values) {
        size_t cells = (size_t)f->GetBufferWidth() * f->header->Height;
        memset(t->values, 0, cells * sizeof(float));
        for (Array2D& a : t->arrays)
            if (a.IsAllocated())
                memset(a.data, 0, (size_t)a.width * a.height * a.cellSize);
        if (t->flags)
            memset(t->flags, 0, cells);
    }
    t->stateByte = 0;
    f->ForgetCalculationTime();
}

}  // namespace

void Fractal::SendThreadCommand(int command, int answer)
{
    if (!Answers(task))
        return;
    PMessageBox box(0x2010);
    Thread* thread = task->thread;
    task->command = command;
    thread->SetPriority(HIGHEST_PRIORITY);
    bool answered = false;
    for (int poll = 0; poll < SEND_POLLS + QUICK_POLLS && !answered; ++poll) {
        WaitForAnswer(poll);
        thread->Suspend();
        answered = task->command == answer;
        if (!answered)
            RedirectIfInFormula(task);
        thread->Resume();
    }
    thread->SetPriority(g_TaskPriority);
    if (!answered)
        box.Show("Critical Error", kDeadlockText);
}

int AwaitStopAnswers(FractalTask* const* tasks, int count, int polls)
{
    std::vector<FractalTask*> silent;
    for (int i = 0; i < count; ++i)
        if (Answers(tasks[i]) && tasks[i]->command == FTC_STOP) {
            silent.push_back(tasks[i]);
            tasks[i]->thread->SetPriority(HIGHEST_PRIORITY);
        }
    for (int poll = 0; poll < polls && !silent.empty(); ++poll) {
        WaitForAnswer(poll);
        for (size_t i = 0; i < silent.size();) {
            FractalTask* task = silent[i];
            task->thread->Suspend();
            bool answered = task->command != FTC_STOP;
            if (!answered)
                RedirectIfInFormula(task);
            task->thread->Resume();
            if (answered) {
                task->thread->SetPriority(g_TaskPriority);
                silent.erase(silent.begin() + i);
            } else {
                ++i;
            }
        }
    }
    for (FractalTask* task : silent)
        task->thread->SetPriority(g_TaskPriority);
    return (int)silent.size();
}

bool Fractal::SendLayerThreadCommand(Fractal* layerFractal, int command, int answer)
{
    FractalTask* own = task;
    FractalTask* lt = layerFractal ? layerFractal->task : nullptr;
    if (!own || !Answers(lt))
        return false;
    PMessageBox box(0x2010);
    Thread* thread = lt->thread;
    lt->command = command;
    thread->SetPriority(HIGHEST_PRIORITY);
    bool answered = false;
    for (int poll = 0; poll < SEND_POLLS + QUICK_POLLS && !answered; ++poll) {
        if (own->command != 0) {
            thread->SetPriority(g_TaskPriority);
            return false;
        }
        WaitForAnswer(poll);
        thread->Suspend();
        answered = lt->command != command;
        if (!answered)
            RedirectIfInFormula(lt);
        thread->Resume();
    }
    thread->SetPriority(g_TaskPriority);
    if (!answered)
        box.Show("Critical Error", kDeadlockText);
    return true;
}

void Fractal::StopCalculation()
{
    SendThreadCommand(FTC_STOP, FTC_STOPPED);
}

void Fractal::StopWithLayers()
{
    // Deepest first: a layer that is still running may restart the
    // layered fractal above it when it finishes.
    ForEachFractalOfTree(this, [](Fractal* f) { f->StopCalculation(); });
}

void Fractal::StartSearch(int fromCurrent)
{
    if (!task)
        return;
    SendThreadCommand(FTC_STOP, FTC_STOPPED);
    task->commandArgument = fromCurrent ? task->commandArgument & ~FractalTask::SEARCH_FROM_DEFAULTS
                                        : task->commandArgument | FractalTask::SEARCH_FROM_DEFAULTS;
    SendThreadCommand(FTC_SEARCH, 0);
}

void Fractal::Recalculate()
{
    if (!task || !HasBuffers(this))
        return;
    imageFileName[0] = 0;
    DeleteSnapshot(task);
    TouchRenderer(task);
    if (HasOwnRenderer(this))
        g_QuaternionViewReset(this);
    ClearBuffers(this);
    SendThreadCommand(FTC_RECALCULATE, 0);
}

bool Fractal::RecomposeForLayers()
{
    // A render job's fractal composes from its layers' files once all are
    // stored, waiting for them on its own thread: it needs no request, and
    // one that came after its composition ended would write anew the rows
    // the job is writing its picture from.
    if (renderJob)
        return false;
    if (!task || !taskReady || suppressDrawing != 0 || task->command != 0)
        return false;
    Recalculate();
    return true;
}

bool TakeLayeredRequest(UINT message, WPARAM wParam)
{
    if (message != UM_LAYER_CELLS_FREE && message != UM_LAYER_FINISHED)
        return false;
    Fractal* layered = reinterpret_cast<Fractal*>(wParam);
    if (!IsLiveFractal(layered))
        return true;
    // A finished layer's time counts in the layered fractal's and in that
    // of every fractal above it: each sums its layers at every depth.
    if (message == UM_LAYER_FINISHED)
        for (Fractal* above = layered; above; above = above->baseFractal)
            above->header->CalcTime = above->GetEstimatedCalculationTime();
    layered->RecomposeForLayers();
    return true;
}

void Fractal::RecalculateLayer(Fractal* layerFractal)
{
    if (!task || !layerFractal || !layerFractal->task || !HasBuffers(this) || !HasBuffers(layerFractal))
        return;
    TouchRenderer(layerFractal->task);
    ClearBuffers(layerFractal);
    SendLayerThreadCommand(layerFractal, FTC_RECALCULATE, 0);
}

// A layered layer's own restart only composes its layers' buffers anew:
// the layers at every depth restart before it.
void Fractal::RecalculateWithLayers()
{
    ForEachFractalOfTree(this, [](Fractal* f) { f->Recalculate(); });
}

namespace {

// One fractal's part of Calculate, its layers left to the caller: its
// buffers start afresh (a type with a camera goes on from what it has)
// and it calculates up to its pass limit.
void CalculateOwn(Fractal* f)
{
    FractalTask* task = f->task;
    if (!task)
        return;
    if (!IsFractalThread()) {
        DeleteSnapshot(task);
        if (!HasCameraAndLights(f))
            f->Recalculate();
    }
    if (HasOpenGLView(f)) {
        task->attractorDataInvalid = 1;
        task->stateByte = 0;
        f->ForgetCalculationTime();
    }
    if (f->header->ImageFilter)
        f->Recalculate();
    else
        f->SendThreadCommand(FTC_CONTINUE, 0);
}

}  // namespace

void Fractal::Calculate()
{
    if (!task)
        return;
    if (!IsFractalThread() && !HasCameraAndLights(this))
        ForEachLayerFractal(this, [](Fractal* layer) { layer->RecalculateWithLayers(); });
    CalculateOwn(this);
}

// Every fractal of the tree once, each layer before the fractal that
// composes it: a layer's own Calculate would restart its layers again for
// every level above it.
void Fractal::CalculateAllPasses()
{
    ForEachFractalOfTree(this, [](Fractal* f) {
        if (f->task) {
            f->task->passLimit = 1000;
            CalculateOwn(f);
        }
    });
}

void Fractal::Redraw3D()
{
    if (!task || header->Dims != 1)
        return;
    DeleteSnapshot(task);
    if (params3D && params3D->Mode3D == 0) {
        size_t bytes = (size_t)GetImageStride() * header->Height;
        if (task->image3D)
            memset(task->image3D, 0, bytes * 3);
        if (ScreenDepth <= 8 && task->image3D8)
            memset(task->image3D8, 0, bytes);
    }
    SendThreadCommand(FTC_REDRAW3D, 0);
}

namespace {

void SendRecolour(Fractal* f)
{
    FractalTask* task = f->task;
    if (!task)
        return;
    DeleteSnapshot(task);
    if (task->renderer) {
        task->renderer->rebuild[0] = 1;
        task->renderer->loadedTexture[0] = 0;
    }
    if (f->header->ImageFilter)
        f->Recalculate();
    else
        f->SendThreadCommand(FTC_RECOLOUR, 0);
}

}  // namespace

// A layered fractal's recolour merges its whole picture: a layer shown or
// hidden, or the calculated layers a duplicate took over, change every
// row, where a recolour of the reported rows alone changed none.
void Fractal::Recolour()
{
    if (task && IsLayered(this))
        MarkLayeredPictureDirty(this);
    SendRecolour(this);
}

void MergeReportedLayerRows(Fractal* layered)
{
    SendRecolour(layered);
}

// The type's block is made again only once no calculation reads it.
void Fractal::ResetTypeParameters()
{
    StopCalculation();
    ViewParameters* old = typeParameters;
    typeParameters = CreateTypeParameters(header->Type, header->Subtype);
    FreeTypeParameters(old);
}
