// The routines behind the menu commands (the table is app/MenuCommandList.h).
// Each acts on the current fractal, or on its base fractal where a layer
// stands for the layered fractal that holds it, and does nothing without
// one; the owners of the actions report their own failures.
#include "app/MenuCommands.h"

#include <windows.h>

#include "app/Application.h"
#include "app/Export3DCommand.h"
#include "app/FractalMouse.h"
#include "app/FractalWindowOps.h"
#include "app/LoadCommands.h"
#include "app/Shutdown.h"
#include "calc/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "files/settings/Settings.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/StatusHint.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/MenuBar.h"

namespace {

// How long the hint of a box zoom without a box stays (status-timer ticks
// of 100 ms).
const int kBoxHintTicks = 50;

Fractal* Current()
{
    return CurrentFolder != nullptr ? CurrentFolder->currentFractal : nullptr;
}

Fractal* Base()
{
    Fractal* f = Current();
    return f != nullptr ? GetBaseFractal(f) : nullptr;
}

// The base fractal when it has a calculation (and so a window to draw in).
Fractal* BaseWithTask()
{
    Fractal* f = Base();
    return f != nullptr && f->task != nullptr ? f : nullptr;
}

HWND MdiClient()
{
    return g_App != nullptr && g_App->mainFrame != nullptr ? g_App->mainFrame->mdiClient : NULL;
}

void LoadFiles(int)
{
    LoadParameterFiles();
}

void ExitProgram(int)
{
    ConfirmExit();
}

void UndoOrRedo(int id)
{
    if (Fractal* base = Base()) {
        DoUndo(base, id == CMD_REDO);
        UpdateUndoMenu(Current());
    }
}

void MakeProportional(int)
{
    if (Fractal* f = Current()) {
        f->AdjustAspectRatio();
        f->CommitAndRecalculate(0, "Proportional");
        SelectFractal(f, false);
    }
}

void SaveConfiguration(int)
{
    SaveSettings("Spiralix.cfg");
}

void ToggleAutoSave(int)
{
    AutoSave = !AutoSave;
    if (g_App != nullptr && g_App->menuBar != nullptr)
        g_App->menuBar->CheckItem(CMD_AUTOSAVE, AutoSave != 0);
}

// A box over the middle half of the window, where the user then pulls
// its handles.
void StartBox(Fractal* f)
{
    const int w = f->header->Width, h = f->header->Height;
    ShowBox(f, {w / 4, w - 1 - w / 4, h - 1 - h / 4, h / 4});
}

void SelectCentre(int)
{
    if (Fractal* f = BaseWithTask())
        StartBox(f);
}

void SelectAll(int)
{
    Fractal* f = BaseWithTask();
    if (f == nullptr)
        return;
    int width = f->header->Width, height = f->header->Height;
    if (f->task->window != nullptr && f->task->window->hwnd != NULL)
        f->task->window->GetSize(&width, &height, true);
    ShowBox(f, {0, width - 1, height - 1, 0});
}

void Deselect(int)
{
    if (Fractal* f = BaseWithTask())
        RemoveBox(f);
}

void BoxZoom(int id)
{
    Fractal* f = BaseWithTask();
    if (f == nullptr)
        return;
    const bool in = id == CMD_BOXZOOM_IN;
    if (HasBox(f->task)) {
        f->ZoomToBox(in ? 1 : 0);
        RemoveBox(f);
        return;
    }
    StartBox(f);
    SetStatusHint(in ? "Define the area to zoom in and choose 'Boxzoom in'"
                     : "Define the area to zoom out and choose 'Boxzoom out'",
                  kBoxHintTicks);
}

// The window of the tool-window table row whose menu command is id; the
// parameters' command opens the window of the current fractal's type.
void ToggleWindow(int id)
{
    if (id == CMD_WIN_PARAMETERS) {
        Fractal* f = Current();
        const int window = f != nullptr ? ParameterWindowOfType(f->header->Type) : 0;
        if (window != 0)
            ToggleToolWindow(window);
        return;
    }
    for (ToolWindowEntry* row = ToolWindowTable(); row->windowId != 0; row++) {
        if (row->menuCommand == id) {
            ToggleToolWindow(row->windowId);
            return;
        }
    }
}

void TileWindows(int)
{
    if (HWND client = MdiClient())
        SendMessageA(client, WM_MDITILE, MDITILE_VERTICAL, 0);
}

// Steps each shown fractal window one caption down and right of the one
// below it, keeping every size (a new size would mean a new calculation);
// the active window ends on top.
void CascadeWindows(int)
{
    HWND client = MdiClient();
    if (client == NULL)
        return;
    HWND active = (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0);
    if (active != NULL && IsZoomed(active))
        SendMessageA(client, WM_MDIRESTORE, (WPARAM)active, 0);
    HWND windows[256];
    int count = 0;
    for (HWND w = GetWindow(client, GW_CHILD); w != NULL && count < 256; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && !IsIconic(w) && GetWindow(w, GW_OWNER) == NULL)
            windows[count++] = w;
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    for (int i = 0; i < count; i++) {
        const int place = count - 1 - i;  // the topmost window goes last
        SetWindowPos(windows[i], NULL, place * step, place * step, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Duplicate(int)
{
    if (Fractal* base = Base())
        DuplicateFractal(base);
}

void StopCalculation(int)
{
    if (Fractal* base = Base())
        base->StopWithLayers();
}

void ResumeCalculation(int)
{
    if (Fractal* base = Base())
        base->CalculateAllPasses();
}

void Recalculate(int)
{
    if (Fractal* base = Base())
        base->RecalculateWithLayers();
}

void Redraw(int)
{
    Fractal* base = Base();
    if (base == nullptr)
        return;
    base->Recolour();
    ForEachLayerFractal(base, [](Fractal* layer) { layer->Recolour(); });
}

void SetColourDepth(int id)
{
    if (Fractal* f = Current()) {
        f->SetColorDepth(id == CMD_PALETTE_INTERPOLATED ? 24 : 8);
        UpdateColourDepthMenu(f);
    }
}

// Turns the height-field view of the current fractal on (its buffers,
// then the view drawn from the image it has) or off (the flat image
// again). Types without a height field keep their state: the menu item is
// greyed for them.
void Toggle3DTransform(int)
{
    Fractal* f = Current();
    if (f == nullptr || f->task == nullptr)
        return;
    const int type = f->header->Type;
    if (type < 0 || type >= TYPE_FLAG_CODES || !TypeFlag(TF_HEIGHT_FIELD, type))
        return;
    if (!f->header->Dims) {
        f->header->Dims = 1;
        if (Allocate3DBuffers(f, f->header->Width, f->header->Height) != 0) {
            Free3DBuffers(f);
            f->header->Dims = 0;
            PMessageBox(MB_STYLE_ERROR).Show("Creating 3D image", NoMemoryText);
        } else {
            f->Redraw3D();
        }
    } else {
        f->StopWithLayers();
        Free3DBuffers(f);
        f->header->Dims = 0;
        f->Recolour();
    }
    UpdateToolWindow(WID_DIMS);
    Update3DMenu(f);
}

void Export3D(int)
{
    Export3DCommand(Current());
}

void ClearMessages(int)
{
    DeleteAllMessages();
    RefreshMessageList(false);
}

struct MenuCommand {
    int id;
    void (*run)(int id);
};

const MenuCommand kMenuCommands[] = {
#define MENU_COMMAND(id, routine) {id, &routine},
#include "app/MenuCommandList.h"
#undef MENU_COMMAND
};

const MenuCommand* FindMenuCommand(int id)
{
    for (const MenuCommand& command : kMenuCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

}  // namespace

void HandleMenuCommand(int id)
{
    if (const MenuCommand* command = FindMenuCommand(id))
        command->run(id);
}

bool IsMenuCommandKnown(int id)
{
    return FindMenuCommand(id) != nullptr;
}
