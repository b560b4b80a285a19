// The application's side of the service table of foundation/Services.h.
#include "app/ServiceBindings.h"

#include <windows.h>

#include "animation/AnimationRun.h"
#include "app/AnimationCommands.h"
#include "app/Application.h"
#include "app/EngineBindings.h"
#include "app/FailureReport.h"
#include "app/FractalImage.h"
#include "app/FractalWindowOps.h"
#include "app/MessageWindow.h"
#include "app/OwnedMessageBox.h"
#include "app/ScanProgressDialog.h"
#include "app/Shutdown.h"
#include "app/SplashDialog.h"
#include "calc/DisplayPalette.h"
#include "calc/Textures.h"
#include "document/FractalTask.h"
#include "calc/escapetime/EscapeTime.h"
#include "calc/escapetime/FilterRoad.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskHooks.h"
#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "foundation/Progress.h"
#include "foundation/Services.h"
#include "fractals/attractor/SearchAttractor.h"
#include "ui/FrameWindow.h"
#include "ui/ProgressDialog.h"
#include "ui/StatusBar.h"
#include "view3d/Draw3D.h"
#include "view3d/OpenGLRenderer.h"

namespace {

bool PostToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_App || !g_App->mainFrame || !g_App->mainFrame->hwnd)
        return false;
    return PostMessageA(g_App->mainFrame->hwnd, message, wParam, lParam) != 0;
}

bool OnMainThread()
{
    return g_App && GetCurrentThreadId() == g_App->mainThreadId;
}

void SetHint(const char* text)
{
    if (MainStatusBar != NULL)
        MainStatusBar->SetHint(text);
}

void SetSplashText(const char* text)
{
    g_SplashDialog.SetText(text);
}

// The layer glue of the calculation: a layered fractal's layers get their
// tasks, and the layered fractals using a layer hear when it stops or has
// new buffers.
// One opening may take half the address space the process has (2 GB for
// this 32-bit program, so 1 GB), never more than the program's budget: the
// rest is the program's own, its formulas' and the fractals already open.
uint64_t ProgramOpenBudget()
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status) || status.ullTotalVirtual == 0)
        return PROGRAM_OPEN_BUDGET;
    const uint64_t half = status.ullTotalVirtual / 2;
    return half < PROGRAM_OPEN_BUDGET ? half : (uint64_t)PROGRAM_OPEN_BUDGET;
}

bool OpenLayersOf(Fractal* fractal, int withWindow)
{
    return OpenLayerWindows(fractal, withWindow != 0);
}

int CountReferences(Fractal* fractal, int withWindowOnly)
{
    return CountLayerReferences(fractal, withWindowOnly != 0);
}

// The attractor search shows its progress box over the fractal's window.
void ShowSearchText(Fractal* fractal, const char* text)
{
    FractalTask* task = fractal != NULL ? fractal->task : NULL;
    if (task != NULL && task->window != NULL && task->window->hwnd != NULL)
        DrawAttractorSearchBox(task->window->hwnd, fractal->header->Width, fractal->header->Height, text);
}

// Draws the whole image of the fractal into its window.
void PaintWindow(void* owner)
{
    Fractal* fractal = static_cast<Fractal*>(owner);
    FractalTask* task = fractal != NULL ? fractal->task : NULL;
    if (task == NULL || task->window == NULL || task->window->hwnd == NULL)
        return;
    HWND hwnd = task->window->hwnd;
    HDC dc = GetDC(hwnd);
    if (dc == NULL)
        return;
    if (DisplayPalette != NULL)
        SelectPalette(dc, DisplayPalette, FALSE);
    DrawFractalImage(fractal, dc, 0, 0, fractal->GetImageStride(), fractal->header->Height, 0);
    ReleaseDC(hwnd, dc);
}

// Both progress dialogs are modal over the main frame, so at most one is up:
// a worker's end goes to the one that is.
bool ProgressOpen()
{
    return g_ProgressDialog.window != NULL || g_ScanProgressDialog.IsOpen();
}

void EndProgress()
{
    if (g_ScanProgressDialog.IsOpen())
        g_ScanProgressDialog.Close();
    else
        g_ProgressDialog.Close();
}

int RunProgress(const char* action)
{
    g_ProgressDialog.SetAction(action);
    return g_ProgressDialog.Run();
}

void BindProgress()
{
    ProgressHooks& p = g_Progress;
    p.shown = [] { return true; };
    p.begin = &RunProgress;
    p.beginScan = [](void* job) { return g_ScanProgressDialog.Run(job); };
    p.text = [](const char* text) { g_ProgressDialog.SetAction(text); };
    p.step = [](double fraction) { g_ProgressDialog.fraction = fraction; };
    p.scanName = [](const char* text, int line) { g_ScanProgressDialog.SetName(text, line); };
    p.scanMessage = [](const char* text, int line) { g_ScanProgressDialog.SetMessage(text, line); };
    p.isOpen = &ProgressOpen;
    p.end = &EndProgress;
}

HWND MainWindow()
{
    return g_App != NULL && g_App->mainFrame != NULL ? g_App->mainFrame->hwnd : NULL;
}

const char* DataFolder()
{
    return g_App != NULL ? g_App->dataFolder : "";
}

LogFile* AppLog()
{
    return g_App != NULL ? g_App->log : NULL;
}

int FindKnown(const char* name)
{
    return g_App != NULL ? g_App->FindKnownFormula(name) : -1;
}

void AddKnown(const char* name, const char* file, int count)
{
    if (g_App != NULL)
        g_App->AddKnownFormula(name, file, count);
}

const char* KnownFile(int index)
{
    return g_App != NULL ? g_App->KnownFormulaFile(index) : NULL;
}

int KnownCount(int index)
{
    return g_App != NULL ? g_App->KnownFormulaCount(index) : 0;
}

}  // namespace

void BindApplicationServices()
{
    ShellServices& s = Services();
    s.messageBox = &ShowOwnedMessageBox;
    s.reportFailure = &ShowFailureReport;
    s.postToMainFrame = &PostToFrame;
    s.isMainThread = &OnMainThread;
    s.isFractalThread = &IsFractalThread;
    s.showMessageWindow = &ShowMessageWindow;
    s.refreshMessageList = &FillMessageListBox;
    s.raiseMessageWindow = &LiftMessageWindow;
    s.setStatusHint = &SetHint;
    s.setSplashText = &SetSplashText;
    s.paintFractalWindow = &PaintWindow;
    // The scans, loads, saves, exports and animation runs show their
    // progress on the two modal dialogs.
    BindProgress();
    s.mainWindow = &MainWindow;
    s.dataFolder = &DataFolder;
    s.log = &AppLog;
    s.findKnownFormula = &FindKnown;
    s.addKnownFormula = &AddKnown;
    s.knownFormulaFile = &KnownFile;
    s.knownFormulaCount = &KnownCount;
    BindCalculationEngine();
    g_TaskHooks.openLayerWindows = &OpenLayersOf;
    g_OpenBudget = &ProgramOpenBudget;
    g_TaskHooks.countLayerReferences = &CountReferences;
    g_ShowAttractorSearchText = &ShowSearchText;
    g_ExceptionText = &PApplication::GetExceptionText;
    BindDraw3D();
    BindTextureRelease();
    BindAttractorDisplayDeletion();
    // The animation: the running fractal for the calculation and the
    // captions, its requester and displays.
    BindAnimationHooks();
    BindAnimationShell();
}
