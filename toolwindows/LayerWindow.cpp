// The Layer Properties window shows the layers of the current fractal's
// list owner, the topmost first, each row carrying its Layer record for the
// owner-drawn switches; the list buttons and property controls follow the
// selection.
#include "toolwindows/LayerWindow.h"

#include <windows.h>

#include "calc/layers/LayeredCalculation.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/ListBox.h"

namespace {

void EnableIn(PControl* control, bool enabled)
{
    // Callers pass the window's control variables unchecked, so a null one is skipped here.
    if (control != nullptr)
        control->Enable(enabled);
}

// Rows are added in the order of the layer list, so that block->currentLayer can serve as the row
// to select.
void FillList(PListBox* list, LayeredParameters* block)
{
    list->ResetContent();
    for (ListNode* n = block->layers.GetHead(); n != nullptr; n = n->next) {
        int row = list->AddString(static_cast<Layer*>(n)->Name());
        // The row keeps a bare pointer to the Layer, so the list must be filled again once a layer
        // is removed, as DeleteLayer does through RefreshLayerList.
        SendMessageA(list->hwnd, LB_SETITEMDATA, row, (LPARAM)n);
    }
    list->SetCurSel(block->currentLayer);
}

// The layer rows' fields are reached through the layered fractal that
// merges and commits them (toolwindows/OtherWindowBindings.cpp).
void RefreshLayerProperties(Fractal* layered)
{
    const bool chosen = SelectedLayerOf(layered) != nullptr;
    for (PControl* property : {g_LayersMain.mergetype, g_LayersMain.mask, g_LayersMain.factor, g_LayersMain.left,
                               g_LayersMain.bottom})
        EnableIn(property, chosen);
    // Without a selected layer the fields are only disabled; their values are not written anew.
    if (chosen)
        ShowBoundRows(layered, LayersMainTable);
}

}  // namespace

Layer* SelectedLayerOf(Fractal* layered)
{
    LayeredParameters* block = LayersOf(layered);
    // A negative index stands for no selection.
    if (block == nullptr || block->currentLayer < 0)
        return nullptr;
    return static_cast<Layer*>(block->layers.GetAt(block->currentLayer));
}

void ShowLayerCalcStatus(Fractal* layered)
{
    PControl* status = FindControlOfType(WID_LAYERPROP, CT_TEXTFIELD);
    if (status == nullptr)
        return;
    // One layer fractal without a task is enough to set layerWithoutTask; when no layer fractal is
    // visited, both flags stay false.
    bool layerWithoutTask = false, haveLayers = false;
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        layerWithoutTask |= layer->task == nullptr;
        haveLayers = true;
    });
    const LayeredParameters* block = LayersOf(layered);
    status->SetText(LayerCalcStatusText(layered != nullptr, layered != nullptr && layered->task != nullptr,
                                        layerWithoutTask, haveLayers, block && AllLayersCalculated(block)));
}

void ShowSelectedLayerProperties()
{
    Fractal* layered = LayerListOwner();
    if (LayersOf(layered) != nullptr && IsToolWindowOpen(WID_LAYERPROP))
        RefreshLayerProperties(layered);
}

void RefreshLayerList()
{
    Fractal* layered = LayerListOwner();
    LayeredParameters* block = LayersOf(layered);
    if (block == nullptr || !IsToolWindowOpen(WID_LAYERPROP))
        return;
    // Must come before the list and the buttons are refreshed, since both use the index. With two
    // layers left, a stored 2 is already past the end and becomes -1, no selection.
    if (block->currentLayer >= block->layers.Count())
        block->currentLayer = -1;
    // Named for the layered fractal it lists, which a rename may have
    // renamed.
    ShowToolWindowCaption(WID_LAYERPROP);
    ShowLayerCalcStatus(layered);
    PControl* list = g_LayersMain.layers;
    if (list != nullptr && list->typeId == CT_LISTBOX)
        FillList(static_cast<PListBox*>(list), block);
    const int selected = block->currentLayer;
    EnableIn(g_LayersMain.deleteLayer, selected >= 0);
    EnableIn(g_LayersMain.cloneLayer, selected >= 0);
    // The same bounds as in MoveLayer: of three layers, row 0 can only go down, row 1 both ways,
    // row 2 only up.
    EnableIn(g_LayersMain.layerUp, selected > 0);
    // The test for selected >= 0 is needed because -1 is also below Count() - 1 when the list has
    // layers.
    EnableIn(g_LayersMain.layerDown, selected >= 0 && selected < block->layers.Count() - 1);
    RefreshLayerProperties(layered);
}
