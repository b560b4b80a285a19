// Window-close confirmation and the shutdown sequence. The sequence saves
// the settings and the edited formula files, records the tool windows'
// placements, frees every global list in a fixed order (each step logged,
// so a crash report shows how far it got) and marks the run as ended
// cleanly in the registry.
#include "app/Shutdown.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "app/Application.h"
#include "app/ControlEvents.h"
#include "app/MainInit.h"
#include "animation/AnimationRun.h"
#include "document/colour/Palette.h"
#include "document/DocumentSettings.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/Selection.h"
#include "files/settings/Settings.h"
#include "foundation/Buffers.h"
#include "foundation/Guard.h"
#include "foundation/List.h"
#include "foundation/LogFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/RenderJobWindows.h"
#include "toolwindows/ToolWindows.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/PopupHolders.h"
#include "ui/WindowPlacement.h"
#include "view3d/CameraWidget.h"
#include "document/FractalKinds.h"


namespace {

void Log(const char* text)
{
    if (g_App != NULL && g_App->log != NULL)
        g_App->log->Write(text);
}

void LogJoined(const char* text, const char* more)
{
    if (g_App != NULL && g_App->log != NULL)
        g_App->log->WriteJoined(text, more);
}

const char kUnsavedText[] =
    "There are unsaved changes. If you exit now, all unsaved changes will be lost!\n"
    "Are you sure you want to exit Spiralix?";
const char kAbortAnimationText[] =
    "This window belongs to the currently running animation.\n"
    "Are you sure you want to close it and thus to abort the animation?";

// Takes the closes of the main frame out of the queue: they were asked
// for while the question was open, and its answer was theirs too.
void DropQueuedCloses()
{
    HWND frame = g_App->mainFrame != NULL ? g_App->mainFrame->hwnd : NULL;
    MSG msg;
    while (frame != NULL && PeekMessageA(&msg, frame, WM_CLOSE, WM_CLOSE, PM_REMOVE | PM_NOYIELD))
        ;
}

void CloseFractalWindow(PFrameWindow* window)
{
    Fractal* fractal = FindFractalByWindow(window);
    if (fractal == NULL)
        return;
    if (fractal != RunningAnimationFractal) {
        DeleteFractalTask(fractal, 1, 1, 0);
        // The window the MDI area activated in the closed one's place made
        // its fractal current while the closed one went: selecting the
        // closed fractal again left the panes, the fractal box and the
        // status bar on a fractal without a window. It stays current only
        // when no fractal window is left (or the question kept it open).
        if (fractal->task != NULL || !SelectActiveWindowFractal())
            SelectFractal(fractal, false);
        return;
    }
    PMessageBox box(MB_STYLE_YESNOCANCEL);
    if (box.Show("Aborting animation", kAbortAnimationText) == IDYES)
        AbortAnimation();
}

// The Zoom window edits the camera widget of the current quaternion's
// window: closed by its close box, it takes the widget and the position
// markers along, and the window shows its image without them.
void CloseZoomWindow()
{
    Fractal* fractal = CurrentFractal();
    FractalTask* task = fractal != NULL && HasOwnRenderer(fractal) ? fractal->task : NULL;
    if (task != NULL) {
        task->ClearMarkers();
        if (task->cameraWidget != NULL)
            task->cameraWidget->Release();
        if (task->window != NULL && task->window->hwnd != NULL)
            InvalidateRect(task->window->hwnd, NULL, FALSE);
    }
    CloseToolWindow(WID_ZOOM, true);
}

// Closes a tool window that should reopen at the next start.
void CloseKeepingOpened(int id)
{
    if (!IsToolWindowOpen(id))
        return;
    CloseToolWindow(id, true);
    WindowDescriptor* descriptor = DescriptorOfToolWindow(id);
    if (descriptor != NULL)
        descriptor->SetOpened(true);
}

// Unlinks and deletes every node of a list, logging each by name.
void DeleteEach(NodeList& list, const char* logText)
{
    while (list.GetHead() != NULL) {
        ListNode* node = list.GetHead();
        LogJoined(logText, node->name);
        list.Remove(node);
        delete node;
    }
}

// Polls of 10 ms the exit gives the calculations to take their stop
// together. A calculation looks for commands between its steps, but some
// steps are single calls (a software OpenGL context made and its first
// frame drawn at the size of a maximised window) that under an emulator
// outlast the wait of one send; the sends that follow, one per fractal,
// then find every thread idle.
enum { EXIT_STOP_POLLS = 3000 };

void AskToStop(Fractal* fractal, std::vector<FractalTask*>& asked)
{
    if (fractal->task != NULL && fractal->task->thread != NULL) {
        fractal->task->command = FTC_STOP;
        asked.push_back(fractal->task);
    }
}

// Every calculation is told to stop before the first fractal goes: the
// threads wind down side by side. Asked one by one while all the others
// still calculated, a thread whose workers shared the processors with
// every other fractal's (two attractors and a quaternion, each with a
// worker per processor) could take longer to answer its quit than the
// main thread waits.
void StopEveryCalculation()
{
    std::vector<FractalTask*> asked;
    for (ListNode* node = FolderList.GetHead(); node != NULL; node = node->next) {
        FractalFolder* folder = static_cast<FractalFolder*>(node);
        for (ListNode* entry = folder->fractals.GetHead(); entry != NULL; entry = entry->next) {
            Fractal* fractal = static_cast<Fractal*>(entry);
            ForEachLayerFractal(fractal, [&](Fractal* layer) { AskToStop(layer, asked); });
            AskToStop(fractal, asked);
        }
    }
    const int silent = AwaitStopAnswers(asked.data(), (int)asked.size(), EXIT_STOP_POLLS);
    if (silent > 0) {
        char text[80];
        snprintf(text, sizeof text, "%d calculation(s) did not answer the stop", silent);
        Log(text);
    }
}

}  // namespace

bool HasUnsavedChanges()
{
    for (ListNode* node = FolderList.GetHead(); node != NULL; node = node->next) {
        FractalFolder* folder = static_cast<FractalFolder*>(node);
        // The render-job folder keeps itself; its changes need no question.
        if (memcmp(folder->name, "RenderJobs.par", 15) == 0)
            continue;
        if (folder->fractals.GetHead() == NULL)
            continue;
        if (folder->int2 != 0)
            return true;
        for (ListNode* fractal = folder->fractals.GetHead(); fractal != NULL; fractal = fractal->next)
            if (FractalModified(static_cast<Fractal*>(fractal)) != 0)
                return true;
    }
    return false;
}

// One answer per close. The question's box runs a message loop of its own,
// which dispatches a second close at once; a close posted while the box
// was up waits in the queue behind the answer; and after the quit is
// posted the queued messages still come before WM_QUIT. None of them may
// ask again. A close after Yes asks for the quit once more: a loop of the
// system that took the first WM_QUIT and goes on must not leave a program
// that no close can end.
void ConfirmExit()
{
    static bool asking = false;
    if (asking)
        return;
    if (g_App->IsQuitting()) {
        g_App->Quit();
        return;
    }
    if (HasUnsavedChanges() && FractalTypeFlags[CNF_End]) {
        PMessageBox box(MB_STYLE_YESNO);
        asking = true;
        const int answer = box.Show("Unsaved changes", kUnsavedText);
        asking = false;
        DropQueuedCloses();
        if (answer != IDYES)
            return;
    }
    g_App->Quit();
}

int ConfirmWindowClose(PFrameWindow* window)
{
    if (window == NULL)
        return 0;
    switch (window->windowId) {
    case WID_MAIN:
        ConfirmExit();
        break;
    case WID_FRACTAL:
        CloseFractalWindow(window);
        break;
    case WID_ZOOM:
        CloseZoomWindow();
        break;
    case WID_COMPILERFORMULAS:
        g_FormulaBrowser.Close();
        break;
    case WID_PRESETPALETTES:
        g_PresetPalettePopup.Close();
        break;
    case WID_COLORCHOOSE:
        // The holder lets go of the popup and keeps its size.
        g_ColorChoosePopup.Close();
        break;
    default:
        CloseToolWindow(window->windowId, true);
        break;
    }
    return 0;
}

int WriteBackFormulaFilesAtExit()
{
    const int unwritten = WriteBackFormulaFiles();
    if (unwritten > 0)
        g_ErrorBox.Show("Formula files not written",
                        "Edits of formula files could not be written and end with Spiralix.\n"
                        "The Messages window names the files and the reasons.");
    return unwritten;
}

void TerminateProgram()
{
    SelectFractal(NULL, true);
    Log("Stopping every calculation");
    StopEveryCalculation();
    Log("Saving Configuration");
    if (AutoSave)
        SaveSettings("Spiralix.cfg");
    Log("Closing Compiler window");
    CloseKeepingOpened(WID_COMPILER);
    WriteBackFormulaFilesAtExit();
    Log("Setting focus to main window");
    if (g_App->mainFrame != NULL)
        SetFocus(g_App->mainFrame->hwnd);
    Log("Aborting animation system");
    AbortAnimation();
    Log("Closing fractal tree window");
    CloseKeepingOpened(WID_FRACTALTREE);
    Log("Closing all other windows...");
    RecordToolWindowPlacements();
    Log("All other windows have been closed...");

    DeleteAllRenderJobs();
    Log("All RenderJobs have been deleted...");

    while (FolderList.GetHead() != NULL) {
        FractalFolder* folder = static_cast<FractalFolder*>(FolderList.GetHead());
        LogJoined("Deleting project:", folder->name);
        DeleteFolder(folder, false, false);
    }

    Log("Deleting imagefilters now...");
    DeleteEach(g_ImageFilters, "Deleting imagefilter:");
    while (g_Palettes.GetHead() != NULL) {
        Palette* palette = static_cast<Palette*>(g_Palettes.GetHead());
        LogJoined("Deleting palette:", palette->name);
        if (!DeletePalette(palette, false)) {
            g_Palettes.Remove(palette);
            delete palette;
        }
    }
    DeleteEach(g_IfsFormulas, "Deleting IFS formula:");
    DeleteEach(g_LSystemFormulas, "Deleting LSystem formula:");
    DeleteEach(g_Messages, "Deleting Messages:");

    Log("Freeing default comment template");
    delete g_DefaultComment;
    g_DefaultComment = NULL;
    delete g_DockContainer;

    Log("Freeing main HDC:");
    g_App->DeleteMemoryDC();

    for (int i = 0; i < QUATERNION_PANEL_COUNT; ++i)
        g_App->SetRegistryDword("Windows\\Quaternion\\Panels", kQuaternionPanelNames[i],
                                QuaternionPanelStates[i]);
    g_App->SetRegistryString("Properties", "RunState", "Successfully terminated");
    g_App->FreeKnownFormulas();
    Log("Termination finished, returning to Windows:");
}

void TerminateProgramGuarded()
{
    Guarded([] { TerminateProgram(); });
}
