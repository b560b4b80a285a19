// A layer that replaces the opacity cells its layered parent composes
// from holds the parent instead of stopping it: the parent's command word
// belongs to the main thread alone, so that a stop sent from there is
// answered to the main thread and stays until the main thread says
// otherwise. The parent's thread reads the cells only while no layer holds
// them; a composition that meets a hold ends, and the last release then
// posts UM_LAYER_CELLS_FREE to the main frame, which restarts the parent
// (Fractal::RecomposeForLayers).
//
// One word of the parent carries it all (Fractal::layerCellHolds), so that
// a hold, a reading and a missed composition are seen together: the count
// of holding layers in its low bits, CELL_READING while the parent's thread
// reads, CELL_MISSED once a composition met a hold.
#pragma once

#include <windows.h>

class Fractal;

enum : LONG {
    CELL_HOLD_COUNT = 0xFFFF,
    CELL_READING = 0x10000,
    CELL_MISSED = 0x20000,
};

// The parent's thread, before it reads its layers' cells: true when it may
// (it reads until EndCellReading); false when a layer holds them, which is
// recorded as a missed composition.
bool BeginCellReading(Fractal* parent);
// Between two rows: false when a layer took a hold meanwhile; the reading
// has ended then and the composition counts as missed.
bool KeepCellReading(Fractal* parent);
// Ends a reading; nothing when none is open.
void EndCellReading(Fractal* parent);

// A layer's hold on its layered parent (none for a null parent). The
// release comes with the object's end, on every way out.
class LayerCellHold {
public:
    explicit LayerCellHold(Fractal* parent);
    ~LayerCellHold();
    LayerCellHold(const LayerCellHold&) = delete;
    LayerCellHold& operator=(const LayerCellHold&) = delete;

    // Waits until the parent's thread has left its reading. False when the
    // layer's own thread got a command meanwhile (a stop, above all), which
    // ends the layer's work instead.
    bool WaitForReader(Fractal* layer);

private:
    Fractal* parent_;
};
