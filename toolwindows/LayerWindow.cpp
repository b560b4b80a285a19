// The Layer Properties window shows the layered fractal's layers, the
// topmost first, each row carrying its Layer record for the owner-drawn
// switches; the list buttons and property controls follow the selection.
#include "toolwindows/LayerWindow.h"

#include <windows.h>

#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/ListBox.h"

namespace {

enum {
    LAYER_LIST = 1152, DELETE_LAYER = 1154, CLONE_LAYER = 1168, LAYER_UP = 1163, LAYER_DOWN = 1164,
    MERGE_TYPE = 1159, MASK = 1169, OPACITY = 1156, LEFT = 1166, BOTTOM = 1167,
};

void EnableControls(const int* ids, int count, bool enabled)
{
    for (int i = 0; i < count; i++)
        EnableToolControl(ids[i], enabled);
}

void FillList(PListBox* list, LayeredParameters* block)
{
    list->ResetContent();
    for (ListNode* n = block->layers.GetHead(); n != nullptr; n = n->next) {
        int row = list->AddString(n->name);
        SendMessageA(list->hwnd, LB_SETITEMDATA, row, (LPARAM)n);
    }
    list->SetCurSel(block->currentLayer);
}

}  // namespace

Fractal* LayeredBaseOf(Fractal* fractal)
{
    if (fractal != nullptr && fractal->baseFractal != nullptr)
        fractal = fractal->baseFractal;
    return fractal != nullptr && LayersOf(fractal) != nullptr ? fractal : nullptr;
}

Layer* SelectedLayerOf(Fractal* layered)
{
    LayeredParameters* block = LayersOf(layered);
    if (block == nullptr || block->currentLayer < 0)
        return nullptr;
    return static_cast<Layer*>(block->layers.GetAt(block->currentLayer));
}

void ShowLayerCalcStatus(Fractal* layered)
{
    PControl* status = FindControlOfType(WID_LAYERPROP, CT_TEXTFIELD);
    if (status == nullptr)
        return;
    bool layerWithoutTask = false, haveLayers = false;
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        layerWithoutTask |= layer->task == nullptr;
        haveLayers = true;
    });
    status->SetText(LayerCalcStatusText(layered != nullptr, layered != nullptr && layered->task != nullptr,
                                        layerWithoutTask, haveLayers));
}

void RefreshLayerProperties(Fractal* layered)
{
    Layer* layer = SelectedLayerOf(layered);
    const int properties[] = {MERGE_TYPE, MASK, OPACITY, LEFT, BOTTOM};
    EnableControls(properties, 5, layer != nullptr);
    if (layer == nullptr)
        return;
    WriteControlSelection(MERGE_TYPE, layer->mergeMode);
    WriteControlCheck(MASK, layer->mask != 0);
    WriteControlNumber(OPACITY, layer->opacity);
    WriteControlNumber(LEFT, layer->leftOffset);
    WriteControlNumber(BOTTOM, layer->bottomOffset);
}

void RefreshLayerList(Fractal* fractal)
{
    Fractal* layered = LayeredBaseOf(fractal);
    LayeredParameters* block = LayersOf(layered);
    if (block == nullptr || !IsToolWindowOpen(WID_LAYERPROP))
        return;
    if (block->currentLayer >= block->layers.Count())
        block->currentLayer = -1;
    ShowLayerCalcStatus(layered);
    PControl* list = FindToolControl(LAYER_LIST);
    if (list != nullptr && list->typeId == CT_LISTBOX)
        FillList(static_cast<PListBox*>(list), block);
    const int selected = block->currentLayer;
    EnableToolControl(DELETE_LAYER, selected >= 0);
    EnableToolControl(CLONE_LAYER, selected >= 0);
    EnableToolControl(LAYER_UP, selected > 0);
    EnableToolControl(LAYER_DOWN, selected >= 0 && selected < block->layers.Count() - 1);
    RefreshLayerProperties(layered);
}
