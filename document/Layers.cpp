// Layers of layered fractals: removing them, placing their fractals in the
// folder and opening their windows (adding and reinserting layers stop and start
// calculations: calc/task/LayerEditing.cpp). Windows are reached through
// DocumentHooks.h.
#include "document/Layers.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Selection.h"

namespace {

void SetHeaderSize(Fractal* fractal, int width, int height)
{
    FractalHeader* h = fractal->header;
    h->Width = h->WinWidth = width;
    h->Height = h->WinHeight = height;
}

// The resize step ScaleToSize hands to ScaleLayers. Only header fields change, so it cannot fail
// and the walk reaches every layer; the walk skips records without a fractal, so layer->fractal is
// not null here.
bool SetLayerHeaderSize(Layer* layer, int width, int height)
{
    SetHeaderSize(layer->fractal, width, height);
    return true;
}

}  // namespace

void SizeOrDefault(const Fractal* f, int* width, int* height)
{
    *width = f->header->Width;
    *height = f->header->Height;
    // One unusable side replaces both: 640 x 0 gives the whole default size, not 640 by the
    // default height.
    if (*width <= 0 || *height <= 0) {
        *width = g_DefaultImageWidth;
        *height = g_DefaultImageHeight;
    }
}

void ScaleToSize(Fractal* fractal, int width, int height)
{
    int ownWidth, ownHeight;
    SizeOrDefault(fractal, &ownWidth, &ownHeight);
    // The ratios come from the size before the change. Going from 800 x 600 to 400 x 300 gives 0.5
    // both ways, so a layer 200 wide at offset 100 becomes 100 wide at offset 50.
    ScaleLayers(fractal, ScaleRatio(width, ownWidth), ScaleRatio(height, ownHeight), &SetLayerHeaderSize);
    SetHeaderSize(fractal, width, height);
}

int LayersAtAnyDepth(const Fractal* fractal)
{
    int count = 0;
    // A record without a fractal still counts as one, since the recursion answers 0 for null.
    ForEachLayerRecord(fractal, [&](Layer* layer) { count += 1 + LayersAtAnyDepth(layer->fractal); });
    return count;
}

int LayerNestingBelow(const Fractal* fractal)
{
    int depth = 0;
    ForEachLayerRecord(fractal, [&](Layer* layer) {
        // The deepest branch decides: a plain layer gives 1, a layer with one plain layer of its
        // own gives 2, and the result is 2.
        const int below = 1 + LayerNestingBelow(layer->fractal);
        depth = below > depth ? below : depth;
    });
    return depth;
}

Fractal* OutermostFractal(Fractal* fractal, int* depth)
{
    int levels = 0;
    for (; fractal && fractal->baseFractal; levels++)
        fractal = fractal->baseFractal;
    if (depth)
        *depth = levels;
    return fractal;
}

Fractal* DirectLayeredParent(Fractal* fractal)
{
    return fractal && fractal->baseFractal ? fractal->baseFractal : fractal;
}

Fractal* PlaceLayerFractals(Fractal* layered)
{
    Fractal* last = layered;
    FractalFolder* folder = layered ? layered->folder : nullptr;
    if (!folder)
        return last;
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        folder->InsertLayerFractal(layer, last, layered);
        // The next layer goes behind the whole run just placed, not merely behind its predecessor.
        // With layers B and E, B holding C and D, the folder order becomes layered, B, C, D, E.
        // The layer is inserted before the recursion because its own layers are placed behind it,
        // in the folder it names.
        last = PlaceLayerFractals(layer);
    });
    return last;
}

Fractal* LastOfLayerRun(Fractal* fractal)
{
    Fractal* last = fractal;
    // Each layer overwrites the result of the one before, so the last layer that has a fractal
    // decides.
    ForEachLayerFractal(fractal, [&](Fractal* layer) { last = LastOfLayerRun(layer); });
    return last;
}

Fractal* PreviousSiblingLayer(const Fractal* layer, const Fractal* layered)
{
    // Walks back over the folder order PlaceLayerFractals makes. In layered, B, C, D, E, with C
    // and D belonging to B, the walk from E passes D and C because their baseFractal is B, and
    // stops at B. From B it meets layered at once and gives null.
    for (ListNode* n = layer ? layer->prev : nullptr; n && n != layered; n = n->prev) {
        Fractal* fractal = static_cast<Fractal*>(n);
        if (fractal->kind == NODE_KIND_LAYER && fractal->baseFractal == layered)
            return fractal;
        // A fractal that is no layer ends the run, so nothing beyond it can belong to layered.
        if (fractal->kind != NODE_KIND_LAYER)
            break;
    }
    return nullptr;
}

bool OpenLayerWindows(Fractal* layered, bool withWindow)
{
    LayeredParameters* block = LayersOf(layered);
    if (!block)
        return true;
    for (ListNode* n = block->layers.GetHead(); n; n = n->next) {
        Layer* record = static_cast<Layer*>(n);
        Fractal* fractal = record->fractal;
        if (!fractal)
            continue;
        // Opened hidden and shown once the layered fractal's own window is
        // there: a layer's window opened visible took the activation and
        // stood over the layered fractal's window, hiding the merged picture.
        // Each layer that found no memory would show its own box, one
        // after another, while the next ones fail the same way.
        if (g_OpenTask(fractal, 0, 1, 0, 0, withWindow ? 1 : 0, 1) == OPEN_TASK_NO_MEMORY)
            return false;
        // The task is tested again because only the no-memory answer ends the loop; after any
        // other outcome without a task or window the next layer is still opened.
        if (record->windowShown && fractal->task && fractal->task->window)
            g_Listings.showWindow(fractal->task->window, true);
    }
    return true;
}

// Searches the direct layers only, not those nested below. A null argument matches the first
// record that has no fractal.
Layer* Fractal::FindLayer(const Fractal* fractal) const
{
    const LayeredParameters* block = LayersOf(this);
    if (!block)
        return nullptr;
    for (ListNode* n = block->layers.GetHead(); n; n = n->next)
        if (static_cast<Layer*>(n)->fractal == fractal)
            return static_cast<Layer*>(n);
    return nullptr;
}

// Takes the record out of the block and deletes it in every case, so the caller's layer pointer is
// dead afterwards. The fractal outlives it as an independent one unless deleteFractal is set. A
// null block or layer changes nothing.
void RemoveLayer(LayeredParameters* block, Layer* layer, int deleteFractal)
{
    if (!block || !layer)
        return;
    int position = block->layers.IndexOf(layer);
    // The neighbours are read while the record is still linked; they are needed below to choose a
    // successor.
    Layer* following = static_cast<Layer*>(layer->next);
    Layer* preceding = static_cast<Layer*>(layer->prev);
    // With three layers and currentLayer 2, removing layer 0 or layer 2 gives 1, while removing
    // layer 1 also gives 1. Removing the only layer leaves -1.
    if (position >= 0) {
        block->layers.Remove(layer);
        // The current-layer index keeps naming an existing record.
        if (block->currentLayer > position || block->currentLayer >= block->layers.Count())
            block->currentLayer -= 1;
    }
    Fractal* fractal = layer->fractal;
    layer->fractal = nullptr;
    if (fractal) {
        Fractal* base = fractal->baseFractal;
        if (!layer->windowShown && fractal->task)

            g_CloseTask(fractal, 1, 0, 0);
        // Done before the deletion below, which looks up the folder through the fractal to see
        // whether it was the current one there.
        if (base)
            fractal->folder = base->folder;
        fractal->baseFractal = nullptr;
        fractal->layer = nullptr;
        if (deleteFractal) {
            FractalFolder* folder = fractal->folder;
            bool wasCurrent = folder && folder->currentFractal == fractal;
            // The next layer's fractal takes over, else the previous one's, else the layered
            // fractal itself.
            Fractal* successor = following && following->fractal ? following->fractal
                                 : preceding && preceding->fractal ? preceding->fractal
                                                                   : base;
            DeleteFractal(fractal, false, false);
            // Until here currentFractal still names the deleted fractal, so it is replaced before
            // the listings are updated. Selection follows only in the current folder; another
            // folder just remembers its successor.
            if (wasCurrent) {
                folder->currentFractal = successor;
                if (folder == CurrentFolder) {
                    folder->MakeCurrent(true);
                    folder->UpdateListings();
                    SelectFractal(successor, true);
                }
            }
        }
    }
    delete layer;
}
