#include "calc/task/LayerCellHold.h"

#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"

namespace {

enum { READER_POLL_MS = 1 };

// Replaces the word by change(word) in one step; returns the word it
// replaced.
template <class F>
LONG ChangeWord(volatile LONG* word, F&& change)
{
    for (;;) {
        LONG before = *word;
        if (InterlockedCompareExchange(word, change(before), before) == before)
            return before;
    }
}

// A command that ends the layer's work (a pending 3D redraw does not).
bool LayerCommanded(const Fractal* layer)
{
    const FractalTask* t = layer ? layer->task : nullptr;
    return t && t->command != 0 && t->command != FTC_REDRAW3D;
}

}  // namespace

bool BeginCellReading(Fractal* parent)
{
    LONG before = ChangeWord(&parent->layerCellHolds, [](LONG w) {
        return (w & CELL_HOLD_COUNT) ? w | CELL_MISSED : w | CELL_READING;
    });
    return (before & CELL_HOLD_COUNT) == 0;
}

// The hold is judged in the same step that marks the composition missed:
// a hold seen a moment before may have ended since (its layer stopped while
// it waited), and a mark set after the last release brings no restart.
bool KeepCellReading(Fractal* parent)
{
    if ((parent->layerCellHolds & CELL_HOLD_COUNT) == 0)
        return true;
    LONG before = ChangeWord(&parent->layerCellHolds, [](LONG w) {
        return (w & CELL_HOLD_COUNT) ? (w & ~CELL_READING) | CELL_MISSED : w;
    });
    return (before & CELL_HOLD_COUNT) == 0;
}

void EndCellReading(Fractal* parent)
{
    if (parent->layerCellHolds & CELL_READING)
        ChangeWord(&parent->layerCellHolds, [](LONG w) { return w & ~CELL_READING; });
}

LayerCellHold::LayerCellHold(Fractal* parent) : parent_(parent)
{
    if (parent_)
        InterlockedIncrement(&parent_->layerCellHolds);
}

LayerCellHold::~LayerCellHold()
{
    if (!parent_)
        return;
    // The last release takes the missed mark with it: one restart for
    // however many holds a missed composition met.
    LONG before = ChangeWord(&parent_->layerCellHolds, [](LONG w) {
        LONG left = w - 1;
        return (left & CELL_HOLD_COUNT) == 0 ? left & ~CELL_MISSED : left;
    });
    if ((before & CELL_HOLD_COUNT) == 1 && (before & CELL_MISSED))
        PostToMainFrame(UM_LAYER_CELLS_FREE, reinterpret_cast<WPARAM>(parent_), 0);
}

bool LayerCellHold::WaitForReader(Fractal* layer)
{
    if (!parent_)
        return true;
    while (parent_->layerCellHolds & CELL_READING) {
        if (LayerCommanded(layer))
            return false;
        Sleep(READER_POLL_MS);
    }
    return true;
}
