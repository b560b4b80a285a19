// The selections of list and combo boxes and the double click of the layer
// list. A choice that changes the fractal is recorded under its label and
// brought to the image as its row says: recalculated, recoloured, or for
// the colourings recoloured unless the task computes that colouring while
// it calculates.
#include "toolwindows/ListRequests.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "animation/CurrentAnimation.h"
#include "document/FormulaInstance.h"
#include "calc/Textures.h"
#include "document/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "document/TypeParameters.h"
#include "foundation/Messages.h"
#include "document/AttractorFormula.h"
#include "document/ifs/IfsFormula.h"
#include "foundation/Thread.h"
#include "document/lsystem/LSystemFormula.h"
#include "calc/task/FractalThread.h"
#include "files/settings/Settings.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RenderJobWindows.h"
#include "toolwindows/ToolWindows.h"
#include "ui/PopupHolders.h"
#include "ui/FrameWindow.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "document/Parameters3D.h"

namespace {

const char* const kSpeedValues[] = {"0.01", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50", nullptr};
const char* const kSmoothValues[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", nullptr};
const char* const kOffsetValues[] = {"0", "50", "100", "150", "200", "250", nullptr};

Fractal* Base(Fractal* f)
{
    return f != nullptr && f->baseFractal != nullptr ? f->baseFractal : f;
}

void RefreshPage(Fractal* f)
{
    if (ParameterPage* page = PageOfType(f->header->Type))
        page->Refresh(f);
}

// The toolbar's fractal box: the chosen fractal of the current folder.
void FractalBox(int index)
{
    if (CurrentFolder == nullptr)
        return;
    Fractal* f = static_cast<Fractal*>(CurrentFolder->fractals.GetAt(index));
    if (f == nullptr)
        return;
    PFrameWindow* window = f->task != nullptr ? f->task->window : nullptr;
    if (window == nullptr || window->hwnd == nullptr) {
        if (SelectFractal(f, false))
            PictureToTask(f, 0, 1, 1, 0, 1, 1);
        return;
    }
    HWND client = GetParent(window->hwnd);
    HWND active = client != nullptr ? (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) : nullptr;
    if (active == window->hwnd)
        SelectFractal(f, false);
    else if (client != nullptr)
        SendMessageA(client, WM_MDIACTIVATE, (WPARAM)window->hwnd, 0);
}

void FolderBox(int index)
{
    FractalFolder* folder = GetFolderByIndex(index);
    if (folder == nullptr)
        return;
    SetCurrentFolder(folder);
    Fractal* f = folder->currentFractal != nullptr ? folder->currentFractal
                                                    : static_cast<Fractal*>(folder->fractals.GetHead());
    SelectFractal(f, false);
    folder->MakeCurrent(false);
}

// The layer chosen in the list becomes the current fractal.
void LayerChoice(int index)
{
    Fractal* base = Base(CurrentFractal());
    LayeredParameters* block = TypeParameters<LayeredParameters>(base);
    if (block == nullptr)
        return;
    Layer* layer = static_cast<Layer*>(block->layers.GetAt(index));
    if (layer == nullptr)
        return;
    block->currentLayer = index;
    RefreshLayerList(base);
    if (layer->fractal != nullptr)
        SetCurrentFractal(layer->fractal, false);
}

// The key chosen in the timeline.
void AnimationChoice(int index)
{
    FractalFolder* animation = CurrentAnimationFolder;
    if (animation == nullptr)
        return;
    animation->currentKey = static_cast<Fractal*>(animation->keys.GetAt(index));
    RefreshAnimationWindow(nullptr);
}

// The Options window's list of folder kinds (its other lists are bound
// rows).
bool OptionsChoice(int id, int index)
{
    if (id != 2220)
        return false;
    if (index >= 0)
        ShowOptionsSetting(index);
    return true;
}

}  // namespace

const char* const* ColouringValueList(int kind)
{
    return kind == 0 ? kSpeedValues : kind == 1 ? kSmoothValues : kOffsetValues;
}

void RenameCurrentFolder(const char* typed)
{
    FractalFolder* folder = CurrentFolder;
    char name[ListNode::NODE_NAME_SIZE];
    if (folder == nullptr || typed == nullptr)
        return;
    StoreName(name, typed);
    if (strcmp(name, folder->name) == 0)
        return;
    // Taken out first, so that its own old name does not count as taken.
    const bool listed = FolderList.IndexOf(folder) >= 0;
    if (listed)
        FolderList.Remove(folder);
    char unique[ListNode::NODE_NAME_SIZE * 2];
    FolderList.MakeUniqueName(name, unique, false);
    unique[ListNode::NODE_NAME_MAX] = 0;
    folder->SetName(unique);
    if (listed)
        FolderList.InsertSorted(folder, false);
    FillFolderCombo();
    g_Listings.treeUpdate(folder);
}

void ListBoxSelected(int id, int index)
{
    Fractal* f = CurrentFractal();
    if (OptionsChoice(id, index))
        return;
    switch (id) {
    case 204: FractalBox(index); return;
    case 205: FolderBox(index); return;
    case 505: AnimationChoice(index); return;
    case 1152: LayerChoice(index); return;
    case 2701:
        RenderJobListChanged(id, index);
        return;
    case 927:
        if (index >= 0)
            ShowIfsFormula(static_cast<IfsFormula*>(g_IfsFormulas.GetAt(index)), 0);
        return;
    case 1707:
        if (index >= 0)
            ShowLSystemFormula(static_cast<LSystemFormula*>(g_LSystemFormulas.GetAt(index)));
        return;
    case 1911:
        // A choice without a row: the popup's holder knows the row.
        if (index < 0)
            index = g_PresetPalettePopup.SelectedRow();
        if (index >= 0)
            g_ListWindowHooks.applyPresetPalette(index);
        return;
    default: break;
    }
    if (f == nullptr || index < 0)
        return;
    switch (id) {
    case 1259:
        if (QuaternionParameters* q = TypeParameters<QuaternionParameters>(f)) {
            SelectQuaternionTransformation(static_cast<FormulaInstance*>(q->transformations.GetAt(index)));
            RefreshPage(f);
        }
        break;
    default: break;
    }
}

void ListBoxDblclk(int id)
{
    if (id != 1152)
        return;
    Fractal* base = Base(CurrentFractal());
    LayeredParameters* block = TypeParameters<LayeredParameters>(base);
    if (block == nullptr)
        return;
    Layer* layer = block->currentLayer >= 0 ? static_cast<Layer*>(block->layers.GetAt(block->currentLayer)) : nullptr;
    if (layer == nullptr || layer->fractal == nullptr || layer->fractal->task != nullptr)
        return;
    PictureToTask(layer->fractal, 0, 1, 1, 0, 1, 1);
    layer->windowShown = 1;
    RefreshLayerList(base);
    base->Recalculate();
}
