// Calculation times, progress and state. Time stamps are tick counts kept
// in ints with -1 for "none"; every difference is taken unsigned, so a tick
// count past 2^31 (stored negative) still measures right.
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/EscapetimeParameters.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/FractalKinds.h"

namespace {

const int NO_TIME = -1;

// A tick count as a stamp: the one tick count that looks like "none" is
// taken one millisecond early.
int Stamp()
{
    DWORD now = g_TickCount();
    return now == 0xFFFFFFFFu ? (int)0xFFFFFFFEu : (int)now;
}

unsigned Since(int stamp)
{
    return (unsigned)g_TickCount() - (unsigned)stamp;
}

// The time earlier runs spent on the picture this run carries on.
unsigned Extra(const FractalHeader& h)
{
    return h.ExtraTime > 0 ? (unsigned)h.ExtraTime : 0;
}

// Measured time of one fractal: finished, extra + end - paused - start;
// running, extra + now - paused - start.
int OwnCalculationTime(const FractalHeader& h)
{
    if (h.CalcStart == NO_TIME)
        return 0;
    unsigned paused = (unsigned)h.PausedTime;
    if (h.CalcEnd != NO_TIME)
        return (int)(Extra(h) + ((unsigned)h.CalcEnd - (unsigned)h.CalcStart) - paused);
    return (int)(Extra(h) + Since(h.CalcStart) - paused);
}

bool HasLayers(const Fractal* f)
{
    return IsLayered(f) && f->typeParameters;
}

// Every layer's fractal has a task that has calculated its image (and its
// 3D view when that is on).
bool AllLayersCalculated(const Fractal* f)
{
    bool all = true;
    ForEachLayerFractal(f, [&](Fractal* layer) {
        int needed = layer->header->Dims ? CS_3D_DONE : CS_IMAGE_DONE;
        if (!layer->task || layer->task->calculationState < needed)
            all = false;
    });
    return all;
}

}  // namespace

void Fractal::SetTimeStamp(int kind, int* out)
{
    switch (kind) {
    case 1:
        header->CalcStart = Stamp();
        header->PausedTime = 0;
        header->CalcEnd = NO_TIME;
        header->ExtraTime = NO_TIME;
        break;
    case 2:
        // A run that carried the picture on keeps the earlier runs' time.
        header->CalcEnd = Stamp();
        if (header->ExtraTime < 0)
            header->ExtraTime = 0;
        break;
    case 3:
        if (out) {
            out[0] = Stamp();
            out[1] = 0;
        }
        break;
    default:
        break;
    }
}

void Fractal::ForgetCalculationTime()
{
    header->CalcStart = header->CalcEnd = header->PausedTime = header->ExtraTime = NO_TIME;
    // A run under way when the picture starts afresh can still hand on its
    // time after this: the count tells the next run to refuse it.
    if (task)
        InterlockedIncrement(&task->restarts);
}

int Fractal::GetCalculationTime() const
{
    if (!typeParameters || !task)
        return 0;
    if (!HasLayers(this)) {
        // Stopped, the picture shows the time its runs spent on it so far,
        // which the run that carries it on goes on from.
        if (header->CalcStart == NO_TIME && task->carriedRestarts == task->restarts)
            return task->carriedTime;
        return OwnCalculationTime(*header);
    }
    int sum = 0;
    ForEachLayerFractal(this, [&](Fractal* layer) { sum += layer->GetCalculationTime(); });
    return sum;
}

double Fractal::GetProgress() const
{
    if (!task)
        return 0.0;
    if (!HasLayers(this))
        return task->progress;
    double sum = 0.0, progressSum = 0.0;
    int total = 0, layers = 0;
    ForEachLayerFractal(this, [&](Fractal* layer) {
        layers++;
        // A layered layer has done what its own layers and its
        // composition have: the progress its composition last wrote down
        // fell behind them.
        const double progress = layer->task ? layer->GetProgress() : 0.0;
        if (progress <= 0.0)
            return;
        progressSum += progress;
        int t = layer->GetCalculationTime();
        sum += t;
        total += (int)(t / progress);
    });
    // Without layers there is nothing left to calculate.
    if (layers == 0)
        return 1.0;
    // Layers calculated faster than the clock counts weigh alike: a
    // layered fractal of such layers showed no progress once they were done.
    double progress = total == 0 ? progressSum / layers : sum / total;
    // Every layer done, the picture is not until their composition is: a
    // title at 100 % stood over a picture merged in its top rows only.
    if (progress >= 1.0 && task->calculationState < CS_IMAGE_DONE && AllLayersCalculated(this))
        progress = 0.99;
    return progress;
}

int ProgressPercent(double progress)
{
    return progress >= 1.0 ? 100 : progress > 0.0 ? (int)(progress * 100.0) : 0;
}

int Fractal::GetEstimatedCalculationTime() const
{
    if (!typeParameters)
        return 0;
    if (HasLayers(this)) {
        int sum = 0;
        ForEachLayerFractal(this, [&](Fractal* layer) { sum += layer->GetEstimatedCalculationTime(); });
        return sum;
    }
    if (header->CalcStart == NO_TIME)
        return 0;
    if (header->CalcEnd != NO_TIME)
        return OwnCalculationTime(*header);
    double p = GetProgress();
    if (p < 0.001)
        p = 1.0;
    return (int)(Since(header->CalcStart) / p) - (int)((unsigned)header->PausedTime / p) + (int)(Extra(*header) / p);
}

void Fractal::SetCalculationState(int state)
{
    if (!task)
        return;
    // A type that ray-traces its picture has it in 3D as soon as it has it;
    // one drawn by OpenGL has no 3D picture apart from its image; a stack of
    // layers is done when every layer is.
    if (HasOwnRenderer(this))
        state = state == CS_IMAGE_DONE || state == CS_3D_DONE ? CS_3D_DONE : CS_COMPLETE;
    else if (HasOpenGLView(this))
        state = state == CS_IMAGE_DONE || state == CS_3D_DONE ? CS_IMAGE_DONE : CS_COMPLETE;
    else if (IsLayered(this) && typeParameters && !AllLayersCalculated(this))
        state = CS_NONE;
    task->calculationState = state;
}
