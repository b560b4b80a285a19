// The fractal windows of calculation tasks: MDI children of the main frame
// titled with the fractal's name. The calculation threads only invalidate
// the rows they finished; the main thread paints them from the task's image
// in WM_PAINT, so no worker ever draws or sends to a window itself. Their
// mouse, keys, resizing and the status timer are bound here as well.
#include "app/FractalWindows.h"

#include <windows.h>

#include "app/Application.h"
#include "app/ControlKeys.h"
#include "app/FractalImage.h"
#include "app/FractalMouse.h"
#include "app/FractalWindowOps.h"
#include "app/StatusTimer.h"
#include "document/FractalTask.h"
#include "calc/task/Plot.h"
#include "calc/task/TaskHooks.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/Undo.h"
#include "foundation/HelpContext.h"
#include <commctrl.h>
#include <stdlib.h>

#include "app/ControlEvents.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "view3d/CameraWidget.h"

namespace {

bool OnMainThread()
{
    return g_App != NULL && GetCurrentThreadId() == g_App->mainThreadId;
}

void CreateWindowOfTask(FractalTask* task, int x, int y, int show)
{
    Fractal* fractal = task->fractal;
    bool scrollBars = fractal != NULL && fractal->header->Scrollbar != 0;
    task->window = new PFrameWindow(fractal != NULL ? fractal->name : "", WID_FRACTAL, WT_MDICHILD, true,
                                    scrollBars, x, y, -1, -1, show != 0, false);
    if (task->window->hwnd == NULL) {
        delete task->window;
        task->window = NULL;
    }
}

// The client takes the image size; with scroll bars the window keeps its
// size and the scroll ranges cover the image.
void SizeWindowOfTask(FractalTask* task, int width, int height)
{
    PFrameWindow* window = task->window;
    if (window == NULL)
        return;
    if (task->fractal != NULL && task->fractal->header->Scrollbar) {
        int clientWidth = 0, clientHeight = 0;
        window->GetSize(&clientWidth, &clientHeight, true);
        window->SetScrollRange(true, 0, task->fractal->header->Width, clientWidth, true);
        window->SetScrollRange(false, 0, task->fractal->header->Height, clientHeight, true);
    } else {
        window->SetClientSize(width, height);
    }
}

void ShowWindowOfTask(FractalTask* task)
{
    if (task->window != NULL)
        ShowWindow(task->window->hwnd, SW_SHOW);
}

void RestoreWindowOfTask(FractalTask* task, int* width, int* height)
{
    if (task->window == NULL)
        return;
    ShowWindow(task->window->hwnd, SW_RESTORE);
    task->window->GetSize(width, height, false);
}

void DeleteWindowOfTask(FractalTask* task)
{
    delete task->window;
    task->window = NULL;
}

void SetHelpOfTask(FractalTask* task, const char* topic)
{
    if (task->window != NULL)
        g_HelpContexts.SetWindowHelp(task->window->hwnd, topic);
}

void BringFrameToFront()
{
    if (g_App != NULL && g_App->mainFrame != NULL && OnMainThread())
        BringWindowToTop(g_App->mainFrame->hwnd);
}

// Rows count from the image's bottom; the window's rows from its top.
void InvalidateImageRows(Fractal* fractal, int firstRow, int lastRow)
{
    FractalTask* task = fractal->task;
    if (task == NULL || task->window == NULL || task->window->hwnd == NULL)
        return;
    // Rows of the picture shown: an OpenGL view's frame has its window's
    // size, not the header's.
    int width = 0, height = 0;
    fractal->GetPictureSize(width, height);
    RECT rows = {0, height - 1 - lastRow, RendererLink::PaddedWidth(width), height - firstRow};
    if (fractal->header->Scrollbar)
        OffsetRect(&rows, -task->window->hScrollPos, -task->window->vScrollPos);
    InvalidateRect(task->window->hwnd, &rows, FALSE);
}

// The overlays (selection box, markers) and the drawing types invalidate
// inclusive window rectangles; the main thread repaints them from the
// image. Any thread may invalidate.
void InvalidateWindowRect(Fractal* fractal, const RECT* rect)
{
    FractalTask* task = fractal->task;
    if (task == NULL || task->window == NULL || task->window->hwnd == NULL)
        return;
    if (rect == NULL) {
        InvalidateRect(task->window->hwnd, NULL, FALSE);
        return;
    }
    RECT area = {rect->left, rect->top, rect->right + 1, rect->bottom + 1};
    InvalidateRect(task->window->hwnd, &area, FALSE);
}

void WindowScrollPosition(Fractal* fractal, int* x, int* y)
{
    FractalTask* task = fractal->task;
    *x = *y = 0;
    if (task != NULL && task->window != NULL) {
        *x = task->window->hScrollPos;
        *y = task->window->vScrollPos;
    }
}

// The 3D view's strips: all rows of the columns.
void InvalidateImageColumns(Fractal* fractal, int firstColumn, int lastColumn)
{
    FractalTask* task = fractal->task;
    if (task == NULL || task->window == NULL || task->window->hwnd == NULL || firstColumn > lastColumn)
        return;
    RECT columns = {firstColumn, 0, lastColumn + 1, fractal->header->Height};
    if (fractal->header->Scrollbar)
        OffsetRect(&columns, -task->window->hScrollPos, -task->window->vScrollPos);
    InvalidateRect(task->window->hwnd, &columns, FALSE);
}

// The camera widget's two handle tooltips, tools 1 and 2 of the fractal
// window, over squares in image pixels (less the scroll position).
HWND CameraWindowOf(CameraWidget* widget)
{
    Fractal* f = widget->owner;
    if (f == NULL || f->task == NULL || f->task->window == NULL)
        return NULL;
    return f->task->window->hwnd;
}

void RemoveCameraTooltips(CameraWidget* widget)
{
    HWND hwnd = CameraWindowOf(widget);
    if (hwnd == NULL || g_ToolTipWindow == NULL)
        return;
    for (UINT_PTR id = 1; id <= 2; id++) {
        TOOLINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.hwnd = hwnd;
        info.uId = id;
        SendMessageA(g_ToolTipWindow, TTM_DELTOOLA, 0, (LPARAM)&info);
    }
}

void AddCameraTooltips(CameraWidget* widget, const RECT squares[2], const char* const texts[2])
{
    HWND hwnd = CameraWindowOf(widget);
    if (hwnd == NULL || g_ToolTipWindow == NULL)
        return;
    Fractal* f = widget->owner;
    for (int k = 0; k < 2; k++) {
        RECT r = squares[k];
        if (f->header->Scrollbar)
            OffsetRect(&r, -f->task->window->hScrollPos, -f->task->window->vScrollPos);
        char* text = EscapeToolTipText(texts[k]);
        TOOLINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = hwnd;
        info.uId = (UINT_PTR)(k + 1);
        info.rect = r;
        info.lpszText = text;
        SendMessageA(g_ToolTipWindow, TTM_ADDTOOLA, 0, (LPARAM)&info);
        free(text);
    }
}

// A worker's progress title waits for the main thread's own update (the
// progress message): setting a title sends to the window's thread.
void SetFractalWindowTitle(PFrameWindow* window, const char* text)
{
    if (window != NULL && OnMainThread())
        window->SetTitle(text);
}

}  // namespace

void BindFractalWindows()
{
    g_TaskHooks.createWindow = &CreateWindowOfTask;
    g_RestoreUndoSnapshot = &RestoreUndoSnapshotWithWindow;
    g_TaskHooks.sizeWindow = &SizeWindowOfTask;
    g_TaskHooks.showWindow = &ShowWindowOfTask;
    g_TaskHooks.restoreWindow = &RestoreWindowOfTask;
    g_TaskHooks.deleteWindow = &DeleteWindowOfTask;
    g_TaskHooks.setWindowHelp = &SetHelpOfTask;
    g_TaskHooks.bringMainFrameToFront = &BringFrameToFront;
    g_TaskHooks.drawImageRows = &InvalidateImageRows;
    g_PlotWindow.invalidate = &InvalidateWindowRect;
    g_PlotWindow.scrollPosition = &WindowScrollPosition;
    g_TaskHooks.drawImageColumns = &InvalidateImageColumns;
    g_RemoveCameraTooltips = &RemoveCameraTooltips;
    g_AddCameraTooltips = &AddCameraTooltips;
    g_UiHandlers.PaintFractalWindow = &PaintFractalWindow;
    g_UiHandlers.MouseClicked = &MouseClickedGuarded;
    g_UiHandlers.MouseMoved = &MouseMovedGuarded;
    g_UiHandlers.HandleControlKey = &HandleControlKey;
    g_UiHandlers.UpdateStatusOnTimer = &UpdateStatusOnTimer;
    g_UiHandlers.OnQueryNewPalette = &OnQueryNewPalette;
    g_UiHandlers.OnPaletteChanged = &OnPaletteChanged;
    g_Listings.setWindowTitle = &SetFractalWindowTitle;
}
