// Selecting and deleting fractals and the thread priorities. Windows and
// the entry reader are reached through the hooks of DocumentHooks.h,
// questions through PMessageBox, so all of it runs headless.
#include "document/Selection.h"
#include "document/Layers.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "document/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Layer.h"
#include "document/ParameterTables.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"

int ParameterPickActive = 0;
Fractal* ParameterPickFractal = nullptr;

namespace {

bool TreeExists()
{
    return g_Listings.treeExists();
}

void UpdateToolWindow(int id)
{
    g_Listings.updateToolWindow(id);
}

void ClosePositionView()
{
    g_Listings.closePositionView();
}

// Keeps the keyboard focus away while a selection runs and gives it back
// at every exit.
class FocusAway {
public:
    FocusAway() : window(g_Listings.takeFocus()) {}
    ~FocusAway()
    {
        g_Listings.restoreFocus(window);
    }

private:
    HWND window;
};

void SetAllThreadPriorities(int level)
{
    for (ListNode* fn = FolderList.GetHead(); fn; fn = fn->next)
        for (ListNode* n = static_cast<FractalFolder*>(fn)->fractals.GetHead(); n; n = n->next) {
            FractalTask* task = static_cast<Fractal*>(n)->task;
            if (task && task->thread)
                task->thread->SetPriority(level);
        }
}

// Palette, combo boxes and tree after the fractal became current (step 12
// of a selection).
void ShowSelectedFractal(Fractal* fractal)
{
    g_Listings.showColourCycleOffset(fractal);
    fractal->UpdatePalette();
    SetCurrentFolder(fractal->folder);
    g_Listings.comboSelect(FOLDER_LISTING, GetFolderIndex(fractal->folder));
    if (TreeExists())
        g_Listings.treeSelect(fractal);
    FillFractalCombo();
}

void RecordStartingPoint(Fractal* fractal)
{
    Fractal* owner = GetBaseFractal(fractal);
    if (owner->undoSteps.IsEmpty())
        g_RecordStartingPoint(owner);
}

// The fractal the tool windows, the palette, the combo boxes and the tree
// were last brought to (null: none). Not the current fractal itself: a
// folder made current before the selection (the toolbar's folder box, the
// tree) has already moved that, and a selection that compared with it
// found nothing to do, leaving the windows on another folder's fractal.
Fractal* s_Shown = nullptr;
// Inside a selection, which brings the windows along itself.
int s_Selecting = 0;

class Selecting {
public:
    Selecting() { s_Selecting++; }
    ~Selecting() { s_Selecting--; }
};

// Makes the fractal its folder's current one and the folder current.
// Returns the fractal the windows showed.
Fractal* MakeFolderCurrent(Fractal* fractal, bool force)
{
    Fractal* previous = s_Shown;
    if (fractal->folder) {
        CurrentFolder = fractal->folder;
        CurrentFolder->currentFractal = fractal;
        CurrentFolder->MakeCurrent(force);
    }
    return previous;
}

}  // namespace

void SelectFolderAlone(FractalFolder* folder)
{
    // Cleared first: made current, the folder would otherwise bring the
    // windows to the fractal it had, only for them to turn to none.
    folder->currentFractal = nullptr;
    SetCurrentFolder(folder);
    SelectFractal(nullptr, true);
}

void FollowCurrentFractal()
{
    // An empty folder the program makes current (File > New Folder) leaves
    // the windows on the fractal they show, which is still there, rather
    // than hiding them under the user; a folder the user chooses alone goes
    // through SelectFolderAlone.
    if (CurrentFractal() == nullptr && s_Shown != nullptr)
        return;
    if (s_Selecting == 0 && CurrentFractal() != s_Shown)
        SelectFractal(CurrentFractal(), true);
}

void ForgetShownFractal(const Fractal* fractal)
{
    if (s_Shown == fractal)
        s_Shown = nullptr;
}

Fractal* CurrentFractal()
{
    return CurrentFolder != nullptr ? CurrentFolder->currentFractal : nullptr;
}

Fractal* LayerListOwner()
{
    Fractal* owner = DirectLayeredParent(CurrentFractal());
    return LayersOf(owner) != nullptr ? owner : nullptr;
}

bool ParsePendingEntry(Fractal* fractal, bool refresh)
{
    if (!fractal->pendingEntryText)
        return true;
    std::string text = fractal->pendingEntryText;
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    if (g_ReadEntryText(fractal, buffer.data())) {
        free(fractal->keptEntryText);
        fractal->keptEntryText = fractal->pendingEntryText;
        fractal->pendingEntryText = nullptr;
        if (TreeExists())
            g_Listings.treeSetTypeImage(fractal, fractal->header->Type);
        return true;
    }
    free(fractal->pendingEntryText);
    fractal->pendingEntryText = nullptr;
    // The entry leaves the folder, not the file it was read from: that file
    // is one read with errors now, which saving the folder must not write
    // over without the entry.
    std::string message = "Fractal " + std::string(fractal->name) + " could not be read and has been removed";
    FractalFolder* folder = fractal->folder;
    if (folder && !folder->readFile.empty()) {
        if (folder->partlyReadFile.empty())
            folder->partlyReadFile = folder->readFile;
        message += " from the folder; the file " + folder->readFile + " still holds its entry.";
    } else {
        message += ".";
    }
    AddErrorMessage(message.c_str());
    DeleteFractal(fractal, false, refresh);
    return false;
}

// ---------------------------------------------------------------------------
// Selection

bool SelectFractal(Fractal* fractal, bool force)
{
    if (ParameterPickActive && fractal != ParameterPickFractal)
        return true;
    Selecting selecting;
    FocusAway focus;
    if (fractal && fractal->pendingEntryText) {
        // Deleted first when it does not read: selecting the neighbour must
        // never meet the broken one.
        FractalFolder* folder = fractal->folder;
        Fractal* neighbour = static_cast<Fractal*>(fractal->next ? fractal->next : fractal->prev);
        if (folder && folder->fractals.IndexOf(fractal) < 0)
            neighbour = nullptr;
        if (!ParsePendingEntry(fractal, false)) {
            if (folder)
                folder->currentFractal = neighbour;
            SelectFractal(neighbour, true);
            return false;
        }
    }
    // The layer becomes the chosen one of its layered fractal at every
    // depth up, so that selecting the outermost comes back to it.
    for (Fractal* layer = fractal; layer && layer->layer && layer->baseFractal; layer = layer->baseFractal)
        if (LayeredParameters* base = LayersOf(layer->baseFractal))
            base->currentLayer = base->layers.IndexOf(layer->layer);
    if (LayeredParameters* block = LayersOf(fractal)) {
        if (!block->layers.IsEmpty()) {
            ListNode* current = block->layers.GetAt(block->currentLayer);
            if (!current) {
                block->currentLayer = 0;
                current = block->layers.GetHead();
            }
            Fractal* layerFractal = static_cast<Layer*>(current)->fractal;
            if (layerFractal) {
                layerFractal->folder = fractal->folder;
                return SelectFractal(layerFractal, true);
            }
        }
    }
    g_Listings.storeToolWindowPositions(true);
    ClosePositionView();

    Fractal* previous = nullptr;
    if (!fractal) {
        previous = s_Shown;
        if (CurrentFolder)
            CurrentFolder->currentFractal = nullptr;
    } else {
        previous = MakeFolderCurrent(fractal, force);
    }
    if (CurrentFolder && previous == fractal && !force)
        return true;
    s_Shown = fractal;

    SetAllThreadPriorities(g_TaskPriority);
    UpdateToolWindow(2000);
    UpdateToolWindow(2030);
    if (fractal)
        ShowSelectedFractal(fractal);
    else
        g_Listings.comboSelect(FRACTAL_LISTING, -1);
    for (int id : {400, 730, 680, 1150, 198})
        UpdateToolWindow(id);
    if (fractal)
        RecordStartingPoint(fractal);
    return true;
}

void SetCurrentFractal(Fractal* fractal, bool force)
{
    if (!fractal || (ParameterPickActive && fractal != ParameterPickFractal))
        return;
    Selecting selecting;
    g_Listings.storeToolWindowPositions(false);
    Fractal* previous = MakeFolderCurrent(fractal, force);
    if (CurrentFolder && previous == fractal && !force)
        return;
    s_Shown = fractal;
    UpdateToolWindow(2000);
    UpdateToolWindow(2030);
    ShowSelectedFractal(fractal);
    for (int id : {198, 400, 730, 680})
        UpdateToolWindow(id);
    RecordStartingPoint(fractal);
}

// ---------------------------------------------------------------------------
// Deletion

namespace {

// The folder's next current fractal when fractal goes (it is the current
// one, or the current one is a layer of it).
Fractal* SuccessorOf(Fractal* fractal)
{
    FractalFolder* folder = fractal->folder;
    Fractal* current = folder->currentFractal;
    // Selecting a layered fractal makes its current layer current, at
    // every depth: a layer of one of its layers goes with it too.
    Fractal* owner = current;
    while (owner && owner != fractal && owner->kind == NODE_KIND_LAYER)
        owner = owner->baseFractal;
    bool replaces = current && owner == fractal;
    if (!replaces)
        return current;
    if (folder->fractals.IndexOf(fractal) < 0)
        return nullptr;
    if (fractal->kind == NODE_KIND_LAYER) {
        // Not its own layers, which go with it.
        ListNode* after = LastOfLayerRun(fractal)->next;
        return static_cast<Fractal*>(after ? after : fractal->prev);
    }
    ListNode* next = ListNode::NextNonLayer(fractal);
    return static_cast<Fractal*>(next ? next : ListNode::PrevNonLayer(fractal));
}

}  // namespace

int DeleteFractal(Fractal* fractal, bool ask, bool refresh)
{
    if (!fractal)
        return 0;
    if (fractal->linkedFractal) {
        if (IsLiveFractal(fractal->linkedFractal) && fractal->linkedFractal->linkedFractal == fractal)
            fractal->linkedFractal->linkedFractal = nullptr;
        fractal->linkedFractal = nullptr;
    }
    if (ask) {
        const char* text = nullptr;
        if (fractal->kind == NODE_KIND_LAYER && fractal->baseFractal)
            text = "The fractal you are currently trying to delete is a layer of another fractal.\nAre you sure you "
                   "want to delete it and thus also remove the layer of the other fractal?";
        else if (FractalTypeFlags[CNF_DelPic])
            text = "You are about to delete a fractal data structure.\nThis entry will be lost forever, unless you "
                   "saved this entry\nas a parameter file.\n\nDo you really want to delete it?";
        if (text) {
            PMessageBox question(MB_STYLE_YESNOCANCEL);
            int answer = question.Show("Delete operation", text);
            if (answer == IDNO || answer == IDCANCEL)
                return answer;
        }
    }
    if (fractal == ParameterPickFractal) {
        ParameterPickActive = 0;
        ParameterPickFractal = nullptr;
    }
    if (fractal->pendingEntryText) {
        // A never-parsed (or reverted) fractal's block was made for its old
        // type: it is released now, before the type is forgotten.
        free(fractal->pendingEntryText);
        fractal->pendingEntryText = nullptr;
        fractal->FreeFormulas();
        fractal->FreeTypeParameters(fractal->typeParameters);
        fractal->typeParameters = nullptr;
        fractal->header->Type = -1;
    }
    if (fractal->layer && fractal->baseFractal) {
        if (LayeredParameters* block = LayersOf(fractal->baseFractal))
            RemoveLayer(block, fractal->layer, 0);
        fractal->layer = nullptr;
        fractal->baseFractal = nullptr;
    }
    if (CurrentFractal())
        ClosePositionView();
    if (fractal->task)
        g_CloseTask(fractal, 1, 0, 0);

    FractalFolder* folder = fractal->folder;
    Fractal* successor = nullptr;
    if (folder) {
        folder->int2 = 1;
        if (refresh)
            folder->UpdateListings();
        successor = SuccessorOf(fractal);
        folder->currentFractal = nullptr;
    }
    fractal->FreeFormulas();
    if (folder) {
        // Releasing the layers may have deleted the successor's neighbours,
        // never the successor: it is not a layer of this fractal.
        folder->currentFractal = successor;
        UnlinkFromFolder(fractal);
        folder->currentFractal = successor;
        if (refresh && folder == CurrentFolder) {
            folder->MakeCurrent(true);
            SelectFractal(folder->currentFractal, true);
        }
    }
    delete fractal;
    return 0;
}

// ---------------------------------------------------------------------------
// Windows and threads

Fractal* FindFractalByWindow(const PFrameWindow* window)
{
    for (ListNode* fn = FolderList.GetHead(); fn; fn = fn->next)
        for (ListNode* n = static_cast<FractalFolder*>(fn)->fractals.GetHead(); n; n = n->next) {
            Fractal* f = static_cast<Fractal*>(n);
            if (f->task && f->task->window == window)
                return f;
        }
    return nullptr;
}

void SetTaskPriority(int level)
{
    g_TaskPriority = level;
    SetAllThreadPriorities(level);
}
