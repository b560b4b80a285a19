// The Fractal Tree's drops, drop test, activation, selection and renaming
// (the formula trees pass on to app/FormulaTreeEvents), the timeline's key
// selection and window activation. A drop moves a fractal between folders:
// a layer is never moved alone (its layered fractal moves, taking its layers along),
// and animations keep their fractals among themselves.
#include "app/ControlEvents.h"

#include <windows.h>
#include <commctrl.h>

#include "app/FormulaTreeEvents.h"
#include "app/FractalImage.h"

#include <string.h>

#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "foundation/List.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/Toolkit.h"
#include "ui/WindowProcs.h"
#include "ui/FrameWindow.h"
#include "view3d/CameraWidget.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"


namespace {

HWND MainFrameWindow()
{
    return g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
}

void MainToForeground()
{
    if (HWND main = MainFrameWindow())
        SetForegroundWindow(main);
}

// Raised without taking the activation from the window that has it.
void RaiseMainFrame()
{
    if (HWND main = MainFrameWindow())
        SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

BOOL CALLBACK ClosePopupWithId(HWND hwnd, LPARAM windowId)
{
    PFrameWindow* frame = FrameObjectOf(hwnd);
    if (frame != NULL && frame->windowId == (int)windowId)
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

const int kFractalTreeWindow = 870;

// Back to the Fractal Tree after a selection there activated a fractal
// window, so that the arrow keys go on moving through the tree.
void TreeToForeground()
{
    ToolWindowEntry* entry = FindToolWindowEntry(kFractalTreeWindow);
    PFrameWindow* window = entry != NULL ? *entry->definition->slot : NULL;
    if (window == NULL || window->hwnd == NULL)
        return;
    SetForegroundWindow(GetAncestor(window->hwnd, GA_ROOT));
    PControl* tree = FindControlIn(window, FRACTAL_TREE_CONTROL);
    if (tree != NULL && tree->hwnd != NULL)
        SetFocus(tree->hwnd);
}


FractalFolder* AsFolder(ListNode* node)
{
    return node != NULL && FolderList.IndexOf(node) >= 0 ? static_cast<FractalFolder*>(node) : NULL;
}

Fractal* AsFractal(ListNode* node)
{
    return node != NULL && AsFolder(node) == NULL && IsLiveFractal(node) ? static_cast<Fractal*>(node) : NULL;
}

bool IsAnimation(const FractalFolder* folder)
{
    return folder != NULL && folder->Kind() == FOLDER_ANIMATION;
}

void MarkModified(FractalFolder* folder)
{
    folder->int2 = 1;
    folder->UpdateListings();
}

// The fractal leaves its folder; when it was the folder's current one the
// next fractal (or the first) takes its place.
void TakeOutOfFolder(Fractal* fractal)
{
    FractalFolder* folder = fractal->folder;
    if (folder == NULL)
        return;
    if (folder->currentFractal == fractal) {
        ListNode* next = ListNode::NextNonLayer(fractal);
        if (next == NULL)
            next = folder->fractals.GetHead();
        if (next == fractal)
            next = NULL;
        folder->currentFractal = static_cast<Fractal*>(next);
    }
    UnlinkFromFolder(fractal);
}

// A drop with the layer flag and no target: dragged becomes a layer of the
// current layered fractal (not a layered fractal itself, nor into its own
// layered fractal). Selecting a layered fractal makes its current layer the
// current fractal, so a current layer stands for its layered fractal.
void DropAsLayer(Fractal* dragged)
{
    Fractal* current = LayerListOwner();
    if (IsLayered(dragged) || current == NULL || !IsLayered(current) ||
        dragged->baseFractal == current)
        return;
    if (AddLayer(current, dragged, false, true) == nullptr)
        return;
    current->CommitAndRecalculate(1, "Layer added");
    SelectFractal(current, true);
}

void MoveWithinAnimation(Fractal* moved, ListNode* target)
{
    FractalFolder* source = moved->folder;
    if (IsLayered(moved) || moved->layer != NULL)
        return;
    MarkModified(source);
    UnlinkFromFolder(moved);
    if (Fractal* after = AsFractal(target))
        after->folder->InsertFractalAfter(moved, after);
    else if (FractalFolder* folder = AsFolder(target))
        folder->InsertFractalAfter(moved, NULL);
}

void MoveToFolder(Fractal* moved, FractalFolder* target)
{
    FractalFolder* source = moved->folder;
    if (target == NULL || target == source)
        return;
    MarkModified(source);
    // A current layer of it, at any depth, leaves with it: the source's
    // current fractal moves on as it would from the fractal itself.
    Fractal* current = source->currentFractal;
    while (current != NULL && current->baseFractal != NULL)
        current = current->baseFractal;
    if (current == moved)
        source->currentFractal = moved;
    TakeOutOfFolder(moved);
    // Selected by the caller once its layers stand behind it: a selection
    // now would turn to a layer still in the source.
    target->AddFractal(moved, false);
    PlaceLayerFractals(moved);
}

}  // namespace

void HandleFractalTreeDrop(int controlId, ListNode* target, bool layerFlag, ListNode* dragged)
{
    Fractal* fractal = AsFractal(dragged);
    if (controlId != FRACTAL_TREE_CONTROL || fractal == NULL)
        return;
    if (target == NULL) {
        if (layerFlag)
            DropAsLayer(fractal);
        return;
    }
    // A layer at any depth moves the fractal that holds them all.
    Fractal* moved = fractal;
    while (moved->baseFractal != NULL)
        moved = moved->baseFractal;
    FractalFolder* source = moved->folder;
    if (source == NULL)
        return;
    if (IsAnimation(source)) {
        MoveWithinAnimation(moved, target);
    } else {
        FractalFolder* folder = AsFolder(target);
        if (folder == NULL)
            folder = AsFractal(target) != NULL ? AsFractal(target)->folder : NULL;
        if (folder == source)
            return;
        MoveToFolder(moved, folder);
    }
    SelectFractal(moved, true);
    g_Listings.treeSelect(dragged);
}

ListNode* CanDropOnFractalTree(int controlId, ListNode* dragged, ListNode* target)
{
    Fractal* fractal = AsFractal(dragged);
    if (controlId != FRACTAL_TREE_CONTROL || fractal == NULL || target == NULL)
        return NULL;
    FractalFolder* from = fractal->folder;
    if (FractalFolder* folder = AsFolder(target)) {
        if (IsAnimation(from) ? folder != from : IsAnimation(folder))
            return NULL;
        return folder;
    }
    Fractal* onto = AsFractal(target);
    if (onto == NULL)
        return NULL;
    if (IsAnimation(from))
        return onto->folder == from ? onto : NULL;
    return IsAnimation(onto->folder) ? NULL : onto->folder;
}

namespace {

bool HasShownWindow(const Fractal* fractal)
{
    const PFrameWindow* window = fractal->task != NULL ? fractal->task->window : NULL;
    return window != NULL && window->hwnd != NULL && IsWindowVisible(window->hwnd);
}

}  // namespace

void ActivateFractalWindow(Fractal* fractal)
{
    PFrameWindow* window = fractal->task != NULL ? fractal->task->window : NULL;
    if (window != NULL && window->hwnd != NULL)
        SendMessageA(GetParent(window->hwnd), WM_MDIACTIVATE, (WPARAM)window->hwnd, 0);
}

int HandleItemActivated(int controlId)
{
    if (FormulaTreeActivated(controlId))
        return 0;
    if (controlId == FRACTAL_TREE_CONTROL) {
        MainToForeground();
        if (CurrentFractal() != NULL)
            g_UiHandlers.ButtonClicked(FRACTAL_TREE_OPEN_BUTTON);
        TreeToForeground();
    }
    return 0;
}

void TreeSelectionChanged(int controlId, ListNode* item, bool userFlag)
{
    if (FormulaTreeSelectionChanged(controlId, item))
        return;
    if (controlId != FRACTAL_TREE_CONTROL || !userFlag)
        return;
    if (FractalFolder* folder = AsFolder(item)) {
        SelectFolderAlone(folder);
        return;
    }
    Fractal* fractal = AsFractal(item);
    if (fractal == NULL)
        return;
    // A layer without a window shown of its own is shown through the
    // fractal that holds it, at any depth: the nearest one above it with a
    // shown window, the outermost at the latest. The selection makes the
    // layer the chosen one of every layered fractal above it.
    Fractal* shown = fractal;
    while (shown->baseFractal != NULL && !HasShownWindow(shown))
        shown = shown->baseFractal;
    if (HasShownWindow(shown)) {
        MainToForeground();
        ActivateFractalWindow(shown);
        TreeToForeground();
    }
    SelectFractal(fractal, true);
}

bool FractalTreeItemExpanded(int controlId, ListNode* item, bool expanding, int action)
{
    if (controlId != FRACTAL_TREE_CONTROL)
        return false;
    if (expanding || (action != TVE_EXPAND && action != TVE_COLLAPSE))
        return true;
    if (FractalFolder* folder = AsFolder(item))
        folder->treeExpanded = action == TVE_EXPAND;
    else if (Fractal* fractal = AsFractal(item))
        fractal->treeExpanded = action == TVE_EXPAND;
    return true;
}

void TreeItemRenamed(void* unused, ListNode* item, const char* text)
{
    if (item == NULL || text == NULL)
        return;
    if (FractalFolder* folder = AsFolder(item)) {
        char name[ListNode::NODE_NAME_SIZE];
        lstrcpynA(name, text, sizeof name);
        // Unique among the other folders; the folder's own name (in any
        // case) stays available to it.
        char unique[ListNode::NODE_NAME_SIZE];
        if (_stricmp(name, folder->name) == 0)
            lstrcpynA(unique, name, sizeof unique);
        else
            FolderList.MakeUniqueName(name, unique, false);
        folder->SetName(unique);
        MarkModified(folder);
    } else if (Fractal* fractal = AsFractal(item)) {
        fractal->Rename(text, false);
    }
}

void TimelineKeySelected(int controlId, FractalFolder* animation, Fractal* key)
{
    if (controlId != ANIMATION_TIMELINE_CONTROL || animation == NULL)
        return;
    ShowAnimationKeyName(key != NULL ? key->name : "");
    animation->currentKey = key;
}

void TimelineKeySelected(int controlId, const NodeList* keys, Fractal* key)
{
    for (ListNode* n = FolderList.GetHead(); n != NULL; n = n->next)
        if (&static_cast<FractalFolder*>(n)->fractals == keys) {
            TimelineKeySelected(controlId, static_cast<FractalFolder*>(n), key);
            return;
        }
}

namespace {

const int kPopups[] = {WID_PRESET_PALETTES_POPUP, WID_PRESET_DEFINITIONS_POPUP, WID_COLOUR_CHOOSER_POPUP,
                       WID_FORMULA_BROWSER_POPUP};

}  // namespace

bool ClosesWhenInactive(const PFrameWindow* window)
{
    if (window == NULL)
        return false;
    for (int id : kPopups)
        if (window->windowId == id)
            return true;
    return false;
}

void HandleWindowActivation(int windowId, Fractal* fractal, bool active)
{
    if (!active) {
        for (int id : kPopups)
            EnumThreadWindows(GetCurrentThreadId(), &ClosePopupWithId, (LPARAM)id);
        return;
    }
    if (windowId == WID_FRACTAL_WINDOW) {
        if (fractal != NULL)
            SelectFractal(fractal, false);
    } else {
        RaiseMainFrame();
    }
}

bool SelectActiveWindowFractal()
{
    HWND client = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->mdiClient : NULL;
    HWND active = client != NULL ? (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) : NULL;
    PFrameWindow* window = active != NULL ? FrameObjectOf(active) : NULL;
    if (window == NULL || window->windowId != WID_FRACTAL_WINDOW)
        return false;
    Fractal* fractal = FindFractalByWindow(window);
    if (fractal == NULL)
        return false;
    HandleWindowActivation(WID_FRACTAL_WINDOW, fractal, true);
    return true;
}

void RepaintFractalWindow(PFrameWindow* window)
{
    Fractal* fractal = window != NULL ? FindFractalByWindow(window) : NULL;
    if (fractal == NULL || window->hwnd == NULL)
        return;
    int width = fractal->header->Width, height = fractal->header->Height;
    FractalTask* task = fractal->task;
    if (fractal->header->Dims && fractal->params3D != NULL && fractal->params3D->Mode3D == 1 && task != NULL &&
        task->renderer != NULL) {
        width = task->renderer->imageWidth;
        height = task->renderer->imageHeight;
    }
    HDC dc = GetDC(window->hwnd);
    if (dc == NULL)
        return;
    if (DisplayPalette != NULL)
        SelectPalette(dc, DisplayPalette, FALSE);
    DrawFractalImage(fractal, dc, 0, 0, width, height, 0);
    ReleaseDC(window->hwnd, dc);
}

void RepaintFractalWindowWithCamera(PFrameWindow* window)
{
    RepaintFractalWindow(window);
    Fractal* fractal = window != NULL ? FindFractalByWindow(window) : NULL;
    if (fractal != NULL && fractal->task != NULL && fractal->task->cameraWidget != NULL &&
        fractal->task->cameraWidget->shown)
        fractal->task->cameraWidget->UpdateTooltips();
}
