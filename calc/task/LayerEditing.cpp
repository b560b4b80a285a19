// Adding and reinserting layers, and the layered fractals that stop or
// calculate again with a fractal they use: these stop and start
// calculations, so they live with them.
#include "document/Layers.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalTask.h"
#include "document/Layer.h"
#include "document/Selection.h"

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

// The record behind the current one (the current one's fractal followed
// by the new fractal in the folder), or at the head behind the layered
// fractal; the new record becomes current.
void PlaceLayer(Fractal* layered, LayeredParameters* block, Layer* record)
{
    Fractal* fractal = record->fractal;
    Layer* current = block->currentLayer >= 0 ? static_cast<Layer*>(block->layers.GetAt(block->currentLayer)) : nullptr;
    if (current) {
        if (layered->folder)
            layered->folder->InsertLayerFractal(fractal, current->fractal, layered);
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
}

}  // namespace

Layer* AddLayer(Fractal* layered, Fractal* fractal, bool takeOver, bool fitSize)
{
    LayeredParameters* block = LayersOf(layered);
    if (!block || !fractal)
        return nullptr;
    layered->StopCalculation();
    if (!takeOver) {
        // A copy of a never-parsed fractal would copy no parameters.
        if (fractal->pendingEntryText) {
            SelectFractal(fractal, true);
            SelectFractal(layered, true);
        }
        fractal = new Fractal(*fractal);
    }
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
