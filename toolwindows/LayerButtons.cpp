// The Layer Properties window's buttons act on the layer selected in the
// list of the layered fractal that LayerListOwner names: delete,
// clone, move up or down, and the Add Layer popup of the new-layer
// commands. Each change is one undo step of the layered fractal, which
// merges its layers again; a move past either end records nothing.
#include <windows.h>

#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/Toolkit.h"
#include "ui/FrameWindow.h"

namespace {

enum { ADD_LAYER = 1153, DELETE_LAYER = 1154, LAYER_UP = 1163, LAYER_DOWN = 1164, CLONE_LAYER = 1168 };

// The popup of the new-layer commands opens below the button.
void OfferNewLayers()
{
    RECT r = {0, 0, 0, 0};
    if (PControl* button = g_LayersMain.addLayer)
        GetWindowRect(button->hwnd, &r);
    g_ToolWindowHooks.offerNewLayers(r.left, r.bottom);
}

// The layer's fractal follows its record in the folder: right behind the
// fractal of the layer before it and that one's own layers, or behind the
// layered fractal; its own layers come along.
void FollowInFolder(Fractal* layered, Layer* layer)
{
    Fractal* fractal = layer->fractal;
    FractalFolder* folder = fractal != nullptr ? fractal->folder : nullptr;
    if (folder == nullptr)
        return;
    const bool wasCurrent = folder->currentFractal == fractal;
    Layer* before = static_cast<Layer*>(layer->prev);
    folder->InsertLayerFractal(fractal, before != nullptr ? LastOfLayerRun(before->fractal) : nullptr, layered);
    PlaceLayerFractals(fractal);
    if (wasCurrent)
        folder->currentFractal = fractal;
}

void MoveLayer(Fractal* layered, LayeredParameters* block, Layer* layer, bool up)
{
    const int index = block->currentLayer;
    const int target = up ? index - 1 : index + 1;
    if (target < 0 || target >= block->layers.Count())
        return;
    layered->StopCalculation();
    block->layers.MoveNode(layer, up);
    block->currentLayer = target;
    FollowInFolder(layered, layer);
    RefreshLayerList();
    layered->CommitAndRecalculate(0, up ? "Move Layer Up" : "Move Layer Down");
}

void DeleteLayer(Fractal* layered, LayeredParameters* block, Layer* layer)
{
    layered->StopCalculation();
    RemoveLayer(block, layer, 1);
    RefreshLayerList();
    layered->CommitAndRecalculate(0, "Delete Layer");
}

void CloneLayer(Fractal* layered, Layer* layer)
{
    if (layer->fractal == nullptr)
        return;
    Layer* clone = AddLayer(layered, layer->fractal, false, false);
    if (clone == nullptr)
        return;
    clone->CopyFieldsFrom(*layer);
    clone->windowShown = 0;
    RefreshLayerList();
    layered->CommitAndRecalculate(0, "Layer cloned");
}

}  // namespace

bool HandleLayerButton(int id)
{
    if (id != ADD_LAYER && id != DELETE_LAYER && id != LAYER_UP && id != LAYER_DOWN && id != CLONE_LAYER)
        return false;
    Fractal* layered = LayerListOwner();
    if (layered == nullptr)
        return true;
    if (id == ADD_LAYER) {
        OfferNewLayers();
        return true;
    }
    LayeredParameters* block = LayersOf(layered);
    Layer* layer = SelectedLayerOf(layered);
    if (layer == nullptr)
        return true;
    switch (id) {
    case DELETE_LAYER: DeleteLayer(layered, block, layer); break;
    case LAYER_UP: MoveLayer(layered, block, layer, true); break;
    case LAYER_DOWN: MoveLayer(layered, block, layer, false); break;
    case CLONE_LAYER: CloneLayer(layered, layer); break;
    }
    return true;
}
