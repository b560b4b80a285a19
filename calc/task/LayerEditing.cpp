// Adding and reinserting layers, and the layered fractals that stop or
// calculate again with a fractal they use: these stop and start
// calculations, so they live with them. A layer is added only within the
// limits the entry reader keeps, so that what is saved can be read back.
#include "document/Layers.h"

#include <stdio.h>

#include <string>

#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalTask.h"
#include "document/Layer.h"
#include "document/MemoryBudget.h"
#include "document/Selection.h"
#include "foundation/MessageBox.h"

namespace {

// The layer's calculation and window, opened with the window hidden.
void OpenHidden(Fractal* layered, Fractal* layerFractal)
{
    if (layered->task)
        g_OpenTask(layerFractal, 0, 1, 0, 0, 1, 1);
}

void RefreshLayerList()
{
    g_Listings.refreshLayerList();
}

// The record behind the current one (in the folder the new fractal follows
// the current one's fractal and that one's own layers), or at the head
// behind the layered fractal; the new record becomes current. A layered
// fractal brings its own layers along.
void PlaceLayer(Fractal* layered, LayeredParameters* block, Layer* record)
{
    Fractal* fractal = record->fractal;
    Layer* current = block->currentLayer >= 0 ? static_cast<Layer*>(block->layers.GetAt(block->currentLayer)) : nullptr;
    if (current) {
        if (layered->folder)
            layered->folder->InsertLayerFractal(fractal, LastOfLayerRun(current->fractal), layered);
        block->layers.InsertAfter(record, current);
        block->currentLayer += 1;
    } else {
        if (layered->folder)
            layered->folder->InsertLayerFractal(fractal, nullptr, layered);
        block->layers.Prepend(record);
        block->currentLayer = 0;
    }
    fractal->kind = NODE_KIND_LAYER;
    if (!layered->folder)
        fractal->folder = nullptr;
    else
        PlaceLayerFractals(fractal);
}

// What the layer adds to an opening: its own task at the size it will
// have, and its own layers.
uint64_t AddedBytes(const Fractal* layered, const Fractal* fractal, bool fitSize)
{
    if (!fitSize)
        return OpenBytes(fractal);
    OpeningCost cost;
    cost.AddTask(fractal, layered->header->Width, layered->header->Height);
    ForEachLayerFractal(fractal, [&](Fractal* layer) { cost.AddOpening(layer); });
    return cost.Bytes();
}

// The entry that is saved is the outermost layered fractal's: the limits
// of the reader hold for it with the new layer and the new layer's own
// layers, and what it costs once open stays within the budget of one
// opening. False, with a box saying why, when they would not.
bool LayerWithinLimits(Fractal* layered, const Fractal* fractal, bool fitSize)
{
    int depth = 0;
    Fractal* outermost = OutermostFractal(layered, &depth);
    char text[500];
    const std::string refusal = LayerRefusal(outermost, fractal, AddedBytes(layered, fractal, fitSize));
    if (LayersAtAnyDepth(outermost) + 1 + LayersAtAnyDepth(fractal) > MAX_LAYERS)
        snprintf(text, sizeof text,
                 "With the layer %s the layered fractal %s holds more than %d layers: the layer is not added.",
                 fractal->name, outermost->name, (int)MAX_LAYERS);
    else if (depth + 1 + LayerNestingBelow(fractal) >= MAX_ENTRY_NESTING)
        snprintf(text, sizeof text,
                 "With the layer %s the layered fractal %s nests layered fractals more than %d deep: the layer is "
                 "not added.",
                 fractal->name, outermost->name, (int)MAX_ENTRY_NESTING);
    else if (!refusal.empty())
        snprintf(text, sizeof text, "%s", refusal.c_str());
    else
        return true;
    g_InfoBox.Show("Adding layer", text);
    return false;
}

}  // namespace

Layer* AddLayer(Fractal* layered, Fractal* fractal, bool takeOver, bool fitSize)
{
    LayeredParameters* block = LayersOf(layered);
    if (!block || !fractal)
        return nullptr;
    // A never-parsed fractal has neither parameters to copy nor layers to
    // count yet.
    if (!takeOver && fractal->pendingEntryText) {
        SelectFractal(fractal, true);
        SelectFractal(layered, true);
    }
    if (!LayerWithinLimits(layered, fractal, fitSize))
        return nullptr;
    layered->StopCalculation();
    if (!takeOver)
        fractal = new Fractal(*fractal);
    if (fitSize)
        fractal->Resize(layered->header->Width, layered->header->Height, 0, 0);
    fractal->kind = NODE_KIND_LAYER;
    FractalModified(layered) = 1;
    layered->UpdateListings();

    Layer* record = new Layer();
    record->SetName(fractal->name);
    record->fractal = fractal;
    record->windowShown = 0;
    fractal->baseFractal = layered;
    fractal->layer = record;
    PlaceLayer(layered, block, record);
    if (takeOver)
        SelectFractal(fractal, true);
    OpenHidden(layered, fractal);
    RefreshLayerList();
    return record;
}

void ReinsertLayer(Fractal* layered, Layer* layer)
{
    LayeredParameters* block = LayersOf(layered);
    if (!block || !layer || !layer->fractal)
        return;
    layered->StopCalculation();
    FractalModified(layered) = 1;
    layered->UpdateListings();
    layer->windowShown = 0;
    Fractal* fractal = layer->fractal;
    fractal->baseFractal = layered;
    fractal->layer = layer;
    PlaceLayer(layered, block, layer);
    SelectFractal(fractal, true);
    OpenHidden(layered, fractal);
    RefreshLayerList();
    layered->Recalculate();
}

void UpdateLayeredParents(Fractal* fractal, int action)
{
    if (!fractal || !fractal->folder)
        return;
    for (ListNode* n = fractal->folder->fractals.GetHead(); n; n = n->next) {
        Fractal* layered = static_cast<Fractal*>(n);
        if (layered == fractal || !layered->FindLayer(fractal))
            continue;
        if (action == 0)
            layered->StopCalculation();
        else if (action == 1)
            layered->Recalculate();
    }
}
