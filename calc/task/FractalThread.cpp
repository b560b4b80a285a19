// The calculation thread of a fractal task. It waits for FTC_START, then
// polls the command word every 10 ms and calculates, recolours, redraws the
// 3D view or searches as asked. The thread clears or answers the word only
// while it still holds the value read (compare-exchange), so a command
// another thread wrote meanwhile is never lost.
#include "calc/task/FractalThread.h"
#include <stdio.h>
#include <string.h>
#include <mmsystem.h>
#include "document/DocumentHooks.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "foundation/Guard.h"
#include "foundation/FailureReport.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Thread.h"
#include "foundation/Buffers.h"
#include "foundation/ImageFilter.h"
#include "document/FractalTask.h"
#include "calc/DisplayPalette.h"
#include "calc/Textures.h"
#include "calc/colour/OtherColouring.h"
#include "calc/task/LayerCellHold.h"
#include "calc/task/Reports.h"
#include "calc/task/TaskHooks.h"
#include "calc/escapetime/EscapeTime.h"
#include "calc/layers/LayeredCalculation.h"
#include "files/renderjob/RenderJob.h"
#include "document/Fractal.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/ParameterTables.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

SEAM_GLOBAL(TypeCalculators, g_TypeCalculators);

int DrawingSpeed = 10;
BYTE SoundOnFinish = 1;

namespace {

enum { POLL_MS = 10, QUICK_POLL_MS = 1, QUICK_SPAN_MS = 250, LONG_RUN_MS = 10000 };

// For a moment after a command (lastCommand: its tick count) the thread
// polls every millisecond: the next command of a sequence (start,
// calculate, stop) is taken at once, while an idle thread stays cheap.
void IdleWait(DWORD lastCommand)
{
    Sleep(GetTickCount() - lastCommand < (DWORD)QUICK_SPAN_MS ? QUICK_POLL_MS : POLL_MS);
}

// All six x87 exceptions masked, 64-bit precision, rounding to nearest.
void SetCalculationFpu()
{
    unsigned short cw = 0x037F;
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
}

int ReadCommand(FractalTask* task)
{
    return task->command;
}

bool ReplaceCommand(FractalTask* task, int expected, int value)
{
    return TakeCommand(task, expected, value);
}

// A command other than FTC_REDRAW3D arrived; a pending redraw stays for
// the next cycle.
bool NewCommand(FractalTask* task)
{
    int c = ReadCommand(task);
    return c != 0 && c != FTC_REDRAW3D;
}

// The thread's stop question (long work outside compiled code asks it):
// any command but a pending 3D redraw ends what the thread does.
bool AsksToStop(void* fractal)
{
    FractalTask* task = static_cast<Fractal*>(fractal)->task;
    return task != nullptr && NewCommand(task);
}

bool IsLayer(const Fractal* f)
{
    return f->baseFractal != nullptr && f->baseFractal != f;
}

// The main thread rebuilds the task or its buffers. (A layer that replaces
// its opacity cells holds a layered fractal in the composition itself.)
bool Blocked(const Fractal* f)
{
    return f->suppressDrawing != 0;
}

bool NothingToRecolour(const Fractal* f)
{
    const FractalTask* t = f->task;
    if (t->calculationState == CS_NONE || !t->values)
        return true;
    return t->values[0] == 0.0f && (!t->flags || t->flags[0] == 0);
}

bool View3DReady(const Fractal* f)
{
    const Parameters3D* p = f->params3D;
    if (!p)
        return false;
    if (p->Mode3D == 0)
        return f->task->image3D != nullptr;
    return p->Mode3D == 1 && f->task->renderer && f->task->renderer->data;
}

bool Finished(const Fractal* f)
{
    int s = f->task->calculationState;
    int dims = f->header->Dims == 1;
    return (s == CS_IMAGE_DONE && !dims) || (s == CS_3D_DONE && dims) || s == CS_COMPLETE;
}

void RefreshPositionView(Fractal* f)
{
    g_TaskHooks.refreshPositionView(f);
}

void Draw3D(Fractal* f)
{
    g_TaskHooks.draw3D(f);
}

void PlayFinishSound()
{
    g_TaskHooks.playFinishSound();
}

// Scratch reservations of one command; they only ever grow.
void ReserveScratch(Fractal* f)
{
    FractalTask* t = f->task;
    int bufferWidth = f->GetBufferWidth();
    int height = f->header->Height;
    long long rowBytes = 32LL * (bufferWidth + height + 80);
    if (rowBytes < 4LL * height)
        rowBytes = 4LL * height;
    if (t->rowWorkBuffer && rowBytes < 0x7FFFFFFF)
        t->rowWorkBuffer->Reserve((int)rowBytes);
    if (!f->header->ImageFilter)
        return;
    long long n = f->header->ImageFilter->GetSide();
    long long s = f->header->FilterStep;
    long long filterBytes = (bufferWidth - 1) * (40 * s - 40) + 40 * (bufferWidth + n) - 40;
    long long filterBytes2 = filterBytes;
    if (KindOf(f).imageFilter)
        filterBytes2 = (bufferWidth - 1) * (120 * s - 120) + 120 * (bufferWidth + n) - 120;
    if (t->filterRows && filterBytes > 0 && filterBytes < 0x7FFFFFFF)
        t->filterRows->Reserve((int)filterBytes);
    if (t->filterRows2 && filterBytes2 > 0 && filterBytes2 < 0x7FFFFFFF)
        t->filterRows2->Reserve((int)filterBytes2);
}

void CalculateWholeBuffer(Fractal* f, Thread* thread)
{
    DrawFractal(f, thread, 0, 0, f->header->Width, f->header->Height - 1);
    // A composition abandoned by a fault must not keep the layers waiting.
    EndCellReading(f);
}

// FTC_RECALCULATE and FTC_CONTINUE. Returns false when a new command
// arrived (the animation step follows directly).
bool RunCalculation(Fractal* f, Thread* thread, int c)
{
    FractalTask* t = f->task;
    t->attractorResume = HasOpenGLView(f) && c == FTC_CONTINUE;
    t->lastCalculateCommand = c;
    ForgetImageReports(f);
    // The state goes first: a sender that sees its command taken must not
    // find the last picture's state still standing (a running animation
    // would take that for the new frame finished).
    t->calculationState = CS_NONE;
    ReplaceCommand(t, c, 0);
    if (!Blocked(f)) {
        CalculateWholeBuffer(f, thread);
        RefreshPositionView(f);
    }
    if (NewCommand(t))
        return false;
    if (t->calculationState < CS_IMAGE_DONE)
        return true;
    t->progress = 1.0;
    // The caption ends at 100 % for every type, also for calculators that
    // report no progress of their own on the way.
    PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);
    if (f->header->Dims == 1 && View3DReady(f) && !HasOwnRenderer(f) && !Blocked(f)) {
        Draw3D(f);
        if (ReadCommand(t) == 0)
            f->SetCalculationState(CS_3D_DONE);
    }
    if (f->renderJob) {
        // A store that a command cut short left its checkpoint: the job is
        // stopped, not complete.
        if (!IsLayered(f) && !RenderJob::StoreResult(f, f->renderJob)) {
            f->lastResult = 3;
            return false;
        }
        f->SetCalculationState(CS_COMPLETE);
    }
    return true;
}

bool RunRedraw3D(Fractal* f, Thread* thread)
{
    FractalTask* t = f->task;
    ReplaceCommand(t, FTC_REDRAW3D, 0);
    if (t->calculationState == CS_NONE && !Blocked(f))
        CalculateWholeBuffer(f, thread);
    RefreshPositionView(f);
    if (NewCommand(t))
        return false;
    t->progress = 1.0;
    f->SetCalculationState(CS_IMAGE_DONE);
    if (f->header->Dims == 1 && View3DReady(f) && !Blocked(f)) {
        Draw3D(f);
        if (ReadCommand(t) != 0)
            return false;
        f->SetCalculationState(CS_3D_DONE);
    }
    return true;
}

void RunRecolour(Fractal* f, Thread* thread)
{
    FractalTask* t = f->task;
    t->attractorResume = HasOpenGLView(f);
    t->calculationState = CS_NONE;
    ReplaceCommand(t, FTC_RECOLOUR, 0);
    RefreshPositionView(f);
    if (HasOwnRenderer(f)) {
        if (Recolourer recolour = g_TypeCalculators.recolourerOf(f->header->Type))
            recolour(f);
        f->SetCalculationState(CS_IMAGE_DONE);
        return;
    }
    if (f->header->Dims == 1) {
        f->SetCalculationState(CS_IMAGE_DONE);
        RefreshPositionView(f);
        const Parameters3D* p = f->params3D;
        bool drawn3D = p && (p->Mode3D == 1 || (p->Mode3D == 0 && p->Drawmode == 0));
        if (!Blocked(f) && drawn3D) {
            Draw3D(f);
            if (ReadCommand(t) == 0)
                f->SetCalculationState(CS_3D_DONE);
        }
        t->recolourOnLeaving3D = 1;
        return;
    }
    if (!Blocked(f)) {
        if (IsLayered(f)) {
            RethinkLayeredFractal(f);
            EndCellReading(f);
        } else {
            RethinkFractal(f, thread);
        }
    }
    f->SetCalculationState(CS_IMAGE_DONE);
    int c = ReadCommand(t);
    if (c == 0 || c == FTC_REDRAW3D)
        t->progress = 1.0;
}

void RunSearch(Fractal* f)
{
    FractalTask* t = f->task;
    int argument = t->commandArgument;
    ReplaceCommand(t, FTC_SEARCH, 0);
    ForgetImageReports(f);
    if (HasOpenGLView(f))
        g_TypeCalculators.searchAttractor(f, (argument >> 1) & 1, (signed char)((argument >> 8) & 0xFF), argument & 1,
                                          (argument & FractalTask::SEARCH_FROM_DEFAULTS) != 0);
}

// Step 6: after a finished command, a layer asks its parent to compose
// again; anything else may play the finish sound. The request goes to the
// main thread, which alone writes the parent's command word: cleared on
// this thread, the parent's buffers could be the ones the main thread is
// replacing meanwhile (a size change, Add Layer, a zoom of the parent).
void AfterFinish(Fractal* f, DWORD t0)
{
    if (ReadCommand(f->task) != 0 || !Finished(f))
        return;
    if (IsLayer(f)) {
        PostToMainFrame(UM_LAYER_FINISHED, reinterpret_cast<WPARAM>(f->baseFractal), 0);
        return;
    }
    if (SoundOnFinish && GetTickCount() - t0 > (DWORD)LONG_RUN_MS && f != g_RunningAnimationFractal())
        PlayFinishSound();
}

bool LayerFinishedForAnimation(const Fractal* layer)
{
    if (!layer || !layer->task || layer->task->command != 0)
        return false;
    int s = layer->task->calculationState;
    return layer->header->Dims == 1 ? s == CS_3D_DONE : s >= CS_IMAGE_DONE;
}

// Every layer at every depth: a layered layer that has composed its
// layers of the last frame is no finished one while they calculate.
bool LayersFinishedForAnimation(const Fractal* f)
{
    if (!IsLayered(f) || !f->typeParameters)
        return true;
    const LayeredParameters* block = TypeParameters<LayeredParameters>(f);
    for (ListNode* n = block->layers.GetHead(); n; n = n->next) {
        const Fractal* layer = static_cast<Layer*>(n)->fractal;
        if (!LayerFinishedForAnimation(layer) || !LayersFinishedForAnimation(layer))
            return false;
    }
    return true;
}

// Step 7: the running animation's fractal asks for the next frame.
void AnimationStep(Fractal* f)
{
    if (f == g_RunningAnimationFractal() && AnimationFrameFinished(f))
        PostToMainFrame(UM_ANIMATION_STEP, 0, 0);
}

// Before FTC_START: answers stops, ignores everything else. False on FTC_QUIT.
bool WaitForStart(Fractal* f, DWORD* lastCommand)
{
    for (;;) {
        FractalTask* t = f->task;
        if (t) {
            int c = ReadCommand(t);
            if (c == FTC_START) {
                ReplaceCommand(t, c, 0);
                *lastCommand = GetTickCount();
                return true;
            }
            if (c == FTC_QUIT)
                return false;
            if (c == FTC_STOP)
                ReplaceCommand(t, c, FTC_STOPPED);
            else if (c != 0 && c != FTC_STOPPED)
                ReplaceCommand(t, c, 0);
        }
        IdleWait(*lastCommand);
    }
}

// One cycle of the command loop; false when the thread must end.
bool CommandCycle(Fractal* f, Thread* thread, DWORD* lastCommand)
{
    FractalTask* t = f->task;
    int c = ReadCommand(t);
    if (c == 0 || c == FTC_STOPPED) {
        IdleWait(*lastCommand);
        return ReadCommand(t) != FTC_QUIT;
    }
    *lastCommand = GetTickCount();
    if (c == FTC_RECOLOUR && !IsLayered(f) && !HasOpenGLView(f) && NothingToRecolour(f)) {
        // The word itself keeps FTC_RECOLOUR until it is cleared below.
        ReplaceCommand(t, FTC_RECOLOUR, FTC_CONTINUE);
        c = FTC_CONTINUE;
    }
    ReserveScratch(f);
    DWORD t0 = GetTickCount();
    bool finishStep = true;
    switch (c) {
    case FTC_STOP:
        ReplaceCommand(t, c, FTC_STOPPED);
        return ReadCommand(t) != FTC_QUIT;
    case FTC_RECALCULATE:
    case FTC_CONTINUE:
        finishStep = RunCalculation(f, thread, c);
        break;
    case FTC_REDRAW3D:
        finishStep = RunRedraw3D(f, thread);
        break;
    case FTC_RECOLOUR:
        RunRecolour(f, thread);
        break;
    case FTC_SEARCH:
        RunSearch(f);
        break;
    case FTC_QUIT:
        return false;
    default:
        ReplaceCommand(t, c, 0);
        break;
    }
    if (finishStep)
        AfterFinish(f, t0);
    AnimationStep(f);
    return ReadCommand(t) != FTC_QUIT;
}

void ReportGuardedFailure(DWORD code, const char* routine, Fractal* f)
{
    SetCalculationFpu();
    if (code == EXCEPTION_STOP_THREAD)
        return;
    char text[200];
    snprintf(text, sizeof text, "%s Type=%d Name=%s", routine, f->header->Type, f->name);
    ReportSoftwareFailure(code, text);
}

void RestoreDisplayPalette(Fractal* f)
{
    bool current = CurrentFractal() == f;
    if (f->header->DisplayDepth == 8 && ScreenDepth == 8 && current && !DisplayShowsFractalColors)
        f->UpdatePalette();
}

void ColourRow(Fractal* f, int row)
{
    ColorizeLine(f, 0, row, f->header->Width, f->header->DisplayDepth > 8, 1);
}

void DrawRows(Fractal* f, int first, int last)
{
    if (first <= last)
        g_TaskHooks.drawImageRows(f, first, last);
}

// A picture's calculation time is the sum of the runs that made it: a run
// that a command interrupts hands its time on to the run that carries the
// picture on (a continue, an attractor's recolour that plots the points
// still missing). A fresh start of the picture (Fractal::
// ForgetCalculationTime, from the main thread at any moment) makes the
// time handed on from before it count for nothing. Returns the count of
// restarts the run began under.
LONG StartTimedRun(Fractal* f)
{
    FractalTask* t = f->task;
    const LONG restarts = t->restarts;
    f->SetTimeStamp(1, nullptr);
    f->header->ExtraTime = t->carriedRestarts == restarts ? t->carriedTime : 0;
    return restarts;
}

// The end of a timed run. Interrupted, it leaves no stamps (nothing shows
// as finished) and hands its time on; finished, it stores the time and
// reports the end (a layer's to its layered fractal, whose time the main
// thread sums when it takes the layer's UM_LAYER_FINISHED: the layer list
// it walks is the main thread's to change).
void EndInterruptedRun(Fractal* f, LONG restarts)
{
    FractalTask* t = f->task;
    FractalHeader* h = f->header;
    t->carriedTime = f->GetCalculationTime();
    t->carriedRestarts = restarts;
    h->CalcStart = h->CalcEnd = h->PausedTime = h->ExtraTime = -1;
}

void EndTimedRun(Fractal* f, LONG restarts)
{
    FractalTask* t = f->task;
    FractalHeader* h = f->header;
    int c = ReadCommand(t);
    if (c != 0 && c != FTC_REDRAW3D) {
        EndInterruptedRun(f, restarts);
        return;
    }
    f->SetTimeStamp(2, nullptr);
    t->carriedTime = 0;
    h->CalcTime = f->GetEstimatedCalculationTime();
    Fractal* notified = IsLayer(f) ? f->baseFractal : f;
    PostToMainFrame(UM_CALCULATION_DONE, reinterpret_cast<WPARAM>(notified), 0);
}

}  // namespace

bool AnimationFrameFinished(const Fractal* f)
{
    if (!f || !f->task || ReadCommand(f->task) != 0)
        return false;
    int s = f->task->calculationState;
    bool dims = f->header->Dims == 1;
    if (!((s == CS_IMAGE_DONE && !dims) || (s == CS_3D_DONE && dims)))
        return false;
    return LayersFinishedForAnimation(f);
}

void PlayProgramFinishSound()
{
    PlaySoundA(MAKEINTRESOURCEA(FINISH_SOUND_RESOURCE), GetModuleHandleA(nullptr), SND_RESOURCE | SND_ASYNC);
}

bool CommandPending(FractalTask* task)
{
    int c = ReadCommand(task);
    if (c == FTC_REDRAW3D) {
        ReplaceCommand(task, FTC_REDRAW3D, 0);
        c = ReadCommand(task);
    }
    return c != 0;
}

bool ClearUnlessCommand(FractalTask* task, void* block, size_t bytes)
{
    const size_t step = 1 << 20;
    unsigned char* bytesAt = static_cast<unsigned char*>(block);
    for (size_t done = 0; done < bytes; done += step) {
        if (CommandPending(task))
            return false;
        memset(bytesAt + done, 0, bytes - done < step ? bytes - done : step);
    }
    return true;
}

bool TakeCommand(FractalTask* task, int expected, int value)
{
    return InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(&task->command), value, expected) == expected;
}

DWORD FractalThreadProc(Thread* thread)
{
    SetCalculationFpu();
    DWORD lastCommand = GetTickCount();
    Fractal* f = static_cast<Fractal*>(thread->userData);
    SetThreadStopQuestion(&AsksToStop, f);
    if (WaitForStart(f, &lastCommand))
        while (CommandCycle(f, thread, &lastCommand)) {
        }
    f->task->command = FTC_QUIT_DONE;
    while (thread->state != THREAD_STATE_STOP)
        Sleep(POLL_MS);
    return 0;
}

void DrawFractal(Fractal* fractal, Thread* thread, int x0, int y0, int x1, int y1)
{
    const LONG restarts = fractal->task->restarts;
    DWORD code = Guarded([&] { DispatchFractalCalculation(fractal, thread, x0, y0, x1, y1); }, &IsSoftwareException);
    // A command that sent the thread out of formula code cut the run short
    // before it could end its time: it ends here as interrupted, or the
    // stopped picture's time ran on with the clock, and with it the
    // progress of the layered fractals above it.
    if (code == EXCEPTION_STOP_THREAD && !IsLayered(fractal) && fractal->header->CalcStart != -1 &&
        fractal->header->CalcEnd == -1 && ReadCommand(fractal->task) != 0)
        EndInterruptedRun(fractal, restarts);
    if (code == EXCEPTION_NOT_ENOUGH_MEMORY) {
        // Reported and finished as a calculator that found too little
        // memory finishes (result 2); the thread goes on.
        ReportNotEnoughMemory(fractal);
        fractal->lastResult = 2;
        int c = ReadCommand(fractal->task);
        if (c == 0 || c == FTC_REDRAW3D) {
            fractal->SetCalculationState(CS_IMAGE_DONE);
            PostToMainFrame(UM_CALCULATION_DONE, reinterpret_cast<WPARAM>(fractal), 0);
        }
    } else if (code) {
        ReportGuardedFailure(code, "DrawFractal", fractal);
    }
}

void RethinkFractal(Fractal* fractal, Thread* thread)
{
    // An attractor recoloured before its calculation finished calculates
    // on: that is timed and reported as the calculation it is.
    const bool calculates = HasOpenGLView(fractal) && fractal->header->CalcEnd == -1;
    LONG restarts = calculates ? StartTimedRun(fractal) : 0;
    DWORD code = Guarded([&] { RecolourFractal(fractal, thread); }, &IsSoftwareException);
    if (code)
        ReportGuardedFailure(code, "RethinkFractal", fractal);
    else if (calculates)
        EndTimedRun(fractal, restarts);
}

void DispatchFractalCalculation(Fractal* f, Thread*, int x0, int y0, int x1, int y1)
{
    FractalTask* t = f->task;
    const bool layered = IsLayered(f);
    t->heightsValid = 0;
    RestoreDisplayPalette(f);
    t->progress = 0.0;
    LONG restarts = layered ? 0 : StartTimedRun(f);
    Calculator calculator = g_TypeCalculators.calculatorOf(f->header->Type);
    f->lastResult = calculator ? calculator(f, x0, y0, x1, y1) : 0;
    int c = ReadCommand(t);
    if (c == 0 || c == FTC_REDRAW3D)
        f->SetCalculationState(CS_IMAGE_DONE);
    if (layered) {
        f->header->CalcTime = f->GetEstimatedCalculationTime();
        PostToMainFrame(UM_CALCULATION_DONE, reinterpret_cast<WPARAM>(f), 0);
        return;
    }
    EndTimedRun(f, restarts);
}

void RecolourFractal(Fractal* f, Thread*)
{
    FractalTask* t = f->task;
    int type = f->header->Type;
    if (Recolourer recolour = g_TypeCalculators.recolourerOf(type)) {
        recolour(f);
        return;
    }
    RestoreDisplayPalette(f);
    if (!KindOf(f).recolourWithoutRecalculation)
        return;
    int height = f->header->Height;
    int down = height / 2;
    int up = height / 2 - 1;
    if (f->dither)
        ZeroDitherErrors(f);
    // Bands coloured since the last display update: rows up+1..down-1.
    int drawnUp = up, drawnDown = down;
    DWORD last = GetTickCount();
    while (up >= 0 || down <= height - 1) {
        if (CommandPending(t))
            break;
        if (up >= 0)
            ColourRow(f, up--);
        if (CommandPending(t))
            break;
        if (down <= height - 1)
            ColourRow(f, down++);
        if (GetTickCount() - last >= (DWORD)DrawingSpeed) {
            DrawRows(f, up + 1, drawnUp);
            DrawRows(f, drawnDown, down - 1);
            drawnUp = up;
            drawnDown = down;
            last = GetTickCount();
        }
    }
    DrawRows(f, up + 1, drawnUp);
    DrawRows(f, drawnDown, down - 1);
    if (f->dither) {
        DitherFractalImage(f);
        DrawRows(f, 0, height - 1);
    }
}

void RecolourAllLines(Fractal* f, int dither)
{
    FractalTask* t = f->task;
    if (!KindOf(f).recolourWithoutRecalculation)
        return;
    bool dithering = f->dither && dither;
    if (dithering)
        ZeroDitherErrors(f);
    int height = f->header->Height;
    for (int row = 0; row < height; ++row) {
        t->progress = (double)row / height;
        if (CommandPending(t))
            return;
        ColourRow(f, row);
    }
    if (dithering)
        DitherFractalImage(f);
}

void ZeroDitherErrors(Fractal* f)
{
    FractalTask* t = f->task;
    for (int i = 3; i < 9; ++i)
        if (t->ditherRows[i])
            memset(t->ditherRows[i], 0, sizeof(float) * (size_t)f->header->Width);
}

void DrawVisibleRows(Fractal* f, int first, int last)
{
    FractalTask* task = f->task;
    if (!task->window || task->windowHidden)

        return;
    if (first < 0)
        first = 0;
    if (last > f->header->Height - 1)
        last = f->header->Height - 1;
    if (first <= last)
        g_TaskHooks.drawImageRows(f, first, last);
}
