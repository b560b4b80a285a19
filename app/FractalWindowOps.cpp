// The window side of resizing, undo, duplicating and layer counting. The
// document model owns the data side (ResizeFractal and RestoreUndoSnapshot
// in document/Undo); these wrap it with what only the application can do:
// clamp to the screen, resize, close and reopen windows, copy calculated
// images between tasks.
#include "app/FractalWindowOps.h"
#include "app/ZoomDisplay.h"

#include <ctype.h>
#include <string.h>

#include <string>

#include "document/FractalTask.h"
#include "calc/task/CalculatedData.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/LayerPairs.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "files/entry/EntryTypeNames.h"
#include "files/settings/Settings.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "document/FractalKinds.h"

FractalFolder* g_NewFractalFolder = NULL;

namespace {

enum { MIN_WIDTH = 112, MIN_HEIGHT = 50 };

PFrameWindow* WindowOf(Fractal* fractal)
{
    return fractal != NULL && fractal->task != NULL ? fractal->task->window : NULL;
}

bool IsListedFolder(FractalFolder* folder)
{
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        if (n == folder)
            return true;
    return false;
}

// The type a snapshot text names in its TYPE= item, -1 when none.
int SnapshotType(const char* text)
{
    if (text == NULL)
        return -1;
    for (const char* p = text; *p; p++) {
        if (_strnicmp(p, "TYPE=", 5) != 0 || (p > text && isalnum((unsigned char)p[-1])))
            continue;
        const char* value = p + 5;
        char name[32];
        size_t length = 0;
        while (value[length] && !isspace((unsigned char)value[length]) && value[length] != '}')
            length++;
        if (length >= sizeof name)
            return -1;
        memcpy(name, value, length);
        name[length] = 0;
        return FindEntryType(name);
    }
    return -1;
}

// Copies the calculated data of one task into another of the same size,
// with how far the calculation had come.
void CopyCalculatedData(Fractal* from, Fractal* to)
{
    CopyCalculatedBlocks(from, to);
    to->task->calculationState = from->task->calculationState;
    to->task->progress = from->task->progress;
}

// A calculation finished as far as a recolour goes: the copy of its data
// shows the same picture.
bool Calculated(const Fractal* fractal)
{
    return fractal->task != NULL && fractal->task->calculationState >= CS_IMAGE_DONE;
}

// The copy takes the source's finished data where both pictures have one
// size held in blocks made alike; a copy that would read past a block or
// leave part of one unwritten calculates afresh.
bool TakesCalculatedData(const Fractal* source, const Fractal* copy)
{
    return Calculated(source) && copy->task != NULL && source->header->Width == copy->header->Width &&
           source->header->Height == copy->header->Height && SameCalculatedBlocks(source, copy);
}

// Opens the tasks of a copy and of its layers at every depth, each thread
// started and idle, so that the copy takes calculated data before anything
// is calculated. A layer's window stays hidden unless its record shows it.
bool OpenIdleWithLayers(Fractal* fractal, int show)
{
    if (PictureToTask(fractal, 1, 1, show, 0, 1, 0) != 0 || fractal->task == NULL)
        return false;
    bool opened = true;
    ForEachLayerFractal(fractal, [&](Fractal* layer) {
        opened = opened && OpenIdleWithLayers(layer, layer->layer != NULL && layer->layer->windowShown);
    });
    return opened;
}

}  // namespace

FractalFolder* FolderForNewFractals()
{
    if (g_NewFractalFolder != NULL && IsListedFolder(g_NewFractalFolder))
        return g_NewFractalFolder;
    if (CurrentFolder != NULL)
        return CurrentFolder;
    FractalFolder* folder = new FractalFolder(ProjectFolder, "Unnamed", FOLDER_PARAMETERS, true, true);
    SetCurrentFolder(folder);
    return folder;
}

// The fractal's window follows its picture's size (or its scroll bars do),
// and the windows that show sizes are laid out again.
static void FitWindowToPicture(Fractal* fractal, int layersToo)
{
    PFrameWindow* window = WindowOf(fractal);
    if (window != NULL) {
        if (fractal->header->Scrollbar)
            g_ZoomDisplay.applyScrollbarMode(fractal, true, fractal->header->Width, fractal->header->Height);
        else
            window->SetClientSize(fractal->header->Width, fractal->header->Height);
        window->InvalidateClient();
    }
    Fractal* current = CurrentFractal();
    if (layersToo && current != NULL && GetBaseFractal(current) == fractal && IsToolWindowOpen(WID_LAYERPROP))
        UpdateToolWindow(WID_LAYERPROP);
    ShowNewFractalSize(fractal);
    // The MDI area and the bands around it follow the current window's size.
    if (current == fractal && g_Toolkit.mainFrame != NULL)
        LayoutMainFrame(g_Toolkit.mainFrame, g_DockContainer != NULL ? g_DockContainer->width : 0);
}

void ShowNewFractalSize(Fractal* fractal)
{
    Fractal* current = CurrentFractal();
    if (fractal != NULL && current != NULL && GetBaseFractal(current) == GetBaseFractal(fractal))
        RefreshSizeWindow(current);
}

int ResizeFractalWindow(Fractal* fractal, int width, int height, int layersToo, int noRecalculation)
{
    if (fractal == NULL || IsImage(fractal))
        return -1;
    if (!fractal->header->Scrollbar) {
        int screenWidth = VirtualScreenWidth();
        int screenHeight = VirtualScreenHeight();
        if (screenWidth > 0 && width > screenWidth)
            width = screenWidth;
        if (screenHeight > 0 && height > screenHeight)
            height = screenHeight;
    }
    if (fractal->task != NULL) {
        width = width < MIN_WIDTH ? MIN_WIDTH : width;
        height = height < MIN_HEIGHT ? MIN_HEIGHT : height;
    }
    if (ResizeFractal(fractal, width, height, layersToo, noRecalculation) != 0)
        return -1;
    FitWindowToPicture(fractal, layersToo);
    return 0;
}

void RestoreUndoSnapshotWithWindow(Fractal* fractal, int redo)
{
    Fractal* base = GetBaseFractal(fractal);
    if (base == NULL)
        return;
    UndoStep* cursor = base->undoCursor;
    UndoStep* target = cursor ? static_cast<UndoStep*>(redo ? cursor->next : cursor->prev) : NULL;
    PFrameWindow* window = WindowOf(base);
    int snapshotType = target != NULL ? SnapshotType(target->Snapshot()) : -1;
    bool reopen = window != NULL && snapshotType >= 0 && snapshotType != base->header->Type;
    int x = 0, y = 0;
    if (reopen) {
        window->GetPosition(&x, &y, false);
        DeleteFractalTask(base, 1, 0, 0);
    }
    UndoStep* before = base->undoCursor;
    // The step whose change is taken back (or made again).
    const UndoStep* changed = redo ? target : cursor;
    int width = base->header->Width, height = base->header->Height;
    const int scrollbars = base->header->Scrollbar;
    RestoreUndoSnapshot(base, redo);
    if (!reopen) {
        // The window takes the scroll-bar mode read, so that it and the
        // fractal never disagree; a step in the same mode leaves the bars
        // where they are scrolled, unless its change scrolled them.
        const int readScrollbars = base->header->Scrollbar;
        if (window != NULL && (readScrollbars != 0) != (scrollbars != 0)) {
            base->header->Scrollbar = scrollbars;
            base->SetScrollbarMode(readScrollbars);
        }
        // The picture follows the values read, and the window a size read.
        if (base->header->Width != width || base->header->Height != height)
            FitWindowToPicture(base, 1);
        // A change that scrolled the window along takes the bars along:
        // the point a zoom kept in place is where it was before and after.
        if (base->undoCursor != before && changed != NULL && changed->scrolled && base->header->Scrollbar &&
            (readScrollbars != 0) == (scrollbars != 0)) {
            const int* at = redo ? changed->scrollAfter : changed->scrollBefore;
            ScrollFractalWindow(window, at[0], at[1]);
        }
        if (base->undoCursor != before && base->task != NULL) {
            // A layered fractal read again has new layer fractals at every
            // depth: they get their calculations, as at its opening.
            if (IsLayered(base))
                OpenLayerWindows(base, true);
            base->RecalculateWithLayers();
        }
        return;
    }
    UpdateLayeredParents(base, 0);
    PictureToTask(base, 0, 1, 1, 0, 1, 1);
    if (WindowOf(base) != NULL)
        WindowOf(base)->Move(x, y);
    UpdateLayeredParents(base, 1);
}

Fractal* DuplicateFractal(Fractal* fractal)
{
    Fractal* source = OutermostFractal(fractal);
    if (source == NULL)
        return NULL;
    Fractal* copy = new Fractal(*source);
    FractalFolder* folder = FolderForNewFractals();
    folder->AddFractal(copy, false);
    PlaceLayerFractals(copy);
    if (source->task != NULL && OpenIdleWithLayers(copy, 1)) {
        // The copy shows the source's picture without a new calculation
        // where every buffer at every depth has the source's size and
        // holds a finished calculation; a layered copy merges its layers'
        // copied pictures again in the recolour.
        auto fits = [](Fractal* a, Fractal* b, const std::string&) { return TakesCalculatedData(a, b); };
        if (PairLayerTrees(source, copy, fits)) {
            PairLayerTrees(source, copy, [](Fractal* a, Fractal* b, const std::string&) {
                CopyCalculatedData(a, b);
                return true;
            });
            // A type that draws its picture cannot colour it again from
            // its values: a recolour would draw on, and the copied picture
            // is already whole.
            if (KindOf(copy).recolourWithoutRecalculation)
                copy->Recolour();
            else if (WindowOf(copy) != NULL)
                WindowOf(copy)->InvalidateClient();
            // No calculation reports the copy's progress: its title shows
            // the source's from the start.
            copy->UpdateWindowTitle();
        } else {
            copy->RecalculateWithLayers();
        }
    }
    SelectFractal(copy, true);
    return copy;
}

int CountLayerReferences(Fractal* fractal, bool onlyOpen)
{
    if (fractal == NULL)
        return 0;
    int count = 0;
    for (ListNode* f = FolderList.GetHead(); f; f = f->next) {
        FractalFolder* folder = static_cast<FractalFolder*>(f);
        for (ListNode* n = folder->fractals.GetHead(); n; n = n->next) {
            Fractal* layered = static_cast<Fractal*>(n);
            bool holds = false;
            ForEachLayerFractal(layered, [&](Fractal* layer) { holds = holds || layer == fractal; });
            if (holds && (!onlyOpen || WindowOf(layered) != NULL))
                count++;
        }
    }
    return count;
}
