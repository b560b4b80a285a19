// Reports of the calculation thread (invalid results, lack of memory), the
// release of the arrays compiled formulas allocate, and the opacity cells
// a layered parent composes its layers from.
#include "calc/task/Reports.h"
#include <stdio.h>
#include <stdint.h>
#include "foundation/Messages.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"

namespace {

bool IsLayer(const Fractal* f)
{
    return f->baseFractal != nullptr && f->baseFractal != f;
}

// The first line of a report: "Layer "A" of Fractal "B" <what>" for a layer.
void FirstLine(char* out, size_t size, const Fractal* f, const char* what)
{
    if (IsLayer(f))
        snprintf(out, size, "Layer \"%s\" of Fractal \"%s\" %s", f->name, f->baseFractal->name, what);
    else
        snprintf(out, size, "Fractal \"%s\" %s", f->name, what);
}

// The layered parent that composes its image from a layer's opacity
// cells: one whose task is ready (and so started, where its opening starts
// it). A parent without one reads nothing, and a stop would take the place
// of the start on its way: the program's opening starts the layers before
// the layered fractal's task is ready, and the tools calculate the layers
// before theirs has one.
Fractal* ComposingParent(const Fractal* f)
{
    return IsLayer(f) && f->baseFractal->task && f->baseFractal->taskReady ? f->baseFractal : nullptr;
}

// While a layer replaces its opacity cells, its layered parent must neither
// start a composition (the hold blocks its calculation) nor be inside one
// (the stop). On every way out the hold is given back, and once the last
// layer's is, the parent composes again from the new cells: after a stop
// (answered or not, in time or not) once it has answered it. A parent the
// main thread blocks is being rebuilt, and is left to that thread.
class ParentHold {
public:
    explicit ParentHold(Fractal* parent) : parent_(parent)
    {
        if (parent_)
            InterlockedIncrement(&parent_->layerCellHolds);
    }
    ~ParentHold()
    {
        if (!parent_)
            return;
        if (stopSent_)
            InterlockedExchange(&parent_->layerCellStop, 1);
        if (InterlockedDecrement(&parent_->layerCellHolds) != 0)
            return;
        const bool stopped = InterlockedExchange(&parent_->layerCellStop, 0) != 0;
        if (parent_->suppressDrawing != 0)
            return;
        if (stopped)
            parent_->RecalculateAfterLayerStop();
        else
            parent_->RecalculateIfIdle();
    }
    ParentHold(const ParentHold&) = delete;
    ParentHold& operator=(const ParentHold&) = delete;

    // False when the layer's own thread got a command meanwhile.
    bool Stop(Fractal* layer)
    {
        if (!parent_)
            return true;
        stopSent_ = true;
        return layer->StopLayerCalculation(parent_);
    }

private:
    Fractal* parent_;
    bool stopSent_ = false;
};

}  // namespace

void CheckInvalidOp(Fractal* fractal, int count)
{
    if (count == 0)
        return;
    double cells = (double)fractal->GetBufferWidth() * fractal->header->Height;
    double percent = cells > 0 ? count * 100.0 / cells : 100.0;
    if (percent > 100.0)
        percent = 100.0;
    char first[200], second[200];
    FirstLine(first, sizeof first, fractal, "may be the result of arithmetic exceptions");
    snprintf(second, sizeof second, "The calculation function produced invalid results for at least %d pixels (%.1f %%).",
             count, percent);
    const char* lines[] = {first, second, nullptr};
    AddMessage(lines, MSG_WARNING, 0, 0, 0, 0, 0, 0, false);
    PostToMainFrame(UM_NEW_MESSAGE, 0, 0);
}

void ReportNotEnoughMemory(Fractal* fractal)
{
    char first[200];
    FirstLine(first, sizeof first, fractal, "cannot be calculated:");
    PostThreadMessageText(fractal, first, "Not enough memory available in order to initialize the arrays.", MSG_ERROR);
}

void ReportMissingFormula(Fractal* fractal, const char* kind, const char* formulaName)
{
    char first[200], second[300];
    FirstLine(first, sizeof first, fractal, "cannot be calculated:");
    snprintf(second, sizeof second, "The %s formula \"%s\" is not loaded.", kind, formulaName);
    PostThreadMessageText(fractal, first, second, MSG_ERROR);
}

void FreeArrays_Normal(const void* arrayTable, void* firstBlock, void* secondBlock)
{
    if (!arrayTable)
        return;
    const int32_t* entry = static_cast<const int32_t*>(arrayTable);
    for (; entry[0] > 0; entry += 2) {
        char* block = entry[0] == 1 ? static_cast<char*>(firstBlock)
                    : entry[0] == 2 ? static_cast<char*>(secondBlock) : nullptr;
        if (!block)
            continue;
        void** slot = reinterpret_cast<void**>(block + entry[1]);
        void* memory = *slot;
        *slot = nullptr;
        if (memory)
            VirtualFree(memory, 0, MEM_RELEASE);
    }
}

bool SetupOldzBuffer(Fractal* fractal, FractalTask* task, int on)
{
    Array2D* cells = task->oldz;
    if (!on) {
        if (cells->IsAllocated())
            cells->Free();
        task->oldzRows = task->oldzRows2 = 0;
        return true;
    }
    const bool stale = cells->IsAllocated() && (task->oldzRows != cells->width || task->oldzRows2 != cells->height);
    if (!stale && cells->IsAllocated())
        return true;
    ParentHold hold(ComposingParent(fractal));
    if (stale) {
        if (!hold.Stop(fractal))
            return false;
        cells->Free();
    }
    if (cells->Allocate(fractal->GetBufferWidth(), fractal->header->Height, 4)) {
        task->oldzRows = cells->width;
        task->oldzRows2 = cells->height;
    } else {
        task->oldzRows = task->oldzRows2 = 0;
    }
    return true;
}
