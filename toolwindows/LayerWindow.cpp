// The Layer Properties window of a layered fractal (also when one of its
// layers is current): the calculation state, the list of layers and the
// properties of the selected one.
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/ListBox.h"

namespace {

enum { LAYER_LIST = 1152 };
const int kLayerButtons[] = {1154, 1168, 1163, 1164};
const int kPropertyControls[] = {1159, 1169, 1156, 1166, 1167};

void ShowStatus(Fractal* base)
{
    bool someWithoutTask = false;
    ForEachLayerRecord(base, [&](Layer* layer) {
        if (layer->fractal == nullptr || !layer->fractal->taskReady)
            someWithoutTask = true;
    });
    if (PControl* status = FindControlOfType(WID_LAYERPROP, CT_TEXTFIELD))
        status->SetText(LayerCalcStatusText(base != nullptr, base != nullptr && base->taskReady, someWithoutTask));
}

void ShowProperties(const Layer* layer)
{
    for (int id : kPropertyControls)
        EnableToolControl(id, layer != nullptr);
    for (int id : kLayerButtons)
        EnableToolControl(id, layer != nullptr);
    if (layer == nullptr)
        return;
    WriteControlSelection(1159, layer->mergeMode);
    WriteControlCheck(1169, layer->mask != 0);
    WriteControlNumber(1156, layer->opacity);
    WriteControlNumber(1166, layer->leftOffset);
    WriteControlNumber(1167, layer->bottomOffset);
}

}  // namespace

void RefreshLayerWindow(Fractal* fractal)
{
    if (!IsToolWindowOpen(WID_LAYERPROP))
        return;
    Fractal* base = fractal != nullptr && fractal->baseFractal != nullptr ? fractal->baseFractal : fractal;
    LayeredParameters* block = LayersOf(base);
    if (block == nullptr)
        return;
    ShowStatus(base);
    PControl* c = FindToolControl(LAYER_LIST);
    if (c == nullptr || c->typeId != CT_LISTBOX)
        return;
    PListBox* list = static_cast<PListBox*>(c);
    list->ResetContent();
    int count = 0;
    ForEachLayerRecord(base, [&](Layer* layer) {
        list->AddString(layer->name);
        count++;
    });
    if (block->currentLayer >= count)
        block->currentLayer = -1;
    list->SetCurSel(block->currentLayer);
    ShowProperties(block->currentLayer >= 0 ? static_cast<Layer*>(block->layers.GetAt(block->currentLayer)) : nullptr);
}
