// Binds the document's zoom display to the fractal windows: window and
// image pixels, the zoom animation drawn straight into the window, moving
// the shown image, the tool windows that follow a new view, the scroll-bar
// mode's frame change and the reset of a quaternion window's overlays.
#include "app/ZoomDisplay.h"

#include <windows.h>

#include "app/Application.h"
#include "app/HandlerBindings.h"
#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "calc/task/Plot.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FractalWindowHelpers.h"
#include "ui/FrameWindow.h"
#include "view3d/CameraWidget.h"

namespace {

PFrameWindow* WindowOf(Fractal* f)
{
    return f != nullptr && f->task != nullptr ? f->task->window : nullptr;
}

HWND HandleOf(Fractal* f)
{
    PFrameWindow* window = WindowOf(f);
    return window != nullptr ? window->hwnd : NULL;
}

// The zoom animation runs on the main thread, one window at a time.
struct FrameTarget {
    Fractal* fractal = nullptr;
    HWND hwnd = NULL;
    HDC dc = NULL;
};
FrameTarget g_Frames;

HDC FrameDC(Fractal* f)
{
    return g_Frames.fractal == f ? g_Frames.dc : NULL;
}

bool BeginFrames(Fractal* f)
{
    HWND hwnd = HandleOf(f);
    if (hwnd == NULL || !IsWindowVisible(hwnd))
        return false;
    HDC dc = GetDC(hwnd);
    if (dc == NULL)
        return false;
    if (DisplayPalette != NULL)
        SelectPalette(dc, DisplayPalette, FALSE);
    SetStretchBltMode(dc, COLORONCOLOR);
    g_Frames = {f, hwnd, dc};
    return true;
}

void EndFrames(Fractal* f)
{
    if (g_Frames.fractal != f || g_Frames.dc == NULL)
        return;
    ReleaseDC(g_Frames.hwnd, g_Frames.dc);
    g_Frames = {};
}

void PaintBlack(Fractal* f, int x0, int y0, int x1, int y1)
{
    if (HDC dc = FrameDC(f))
        PaintRectInColor(f, dc, x0, y0, x1, y1);
}

// The picture the window shows: the dithered copy when the fractal is
// dithered, else the image itself.
void StretchImage(Fractal* f, int destX, int destY, int destWidth, int destHeight, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight)
{
    HDC dc = FrameDC(f);
    FractalTask* t = f->task;
    if (dc == NULL || t == nullptr)
        return;
    const bool dithered = f->dither && t->shadowBits != nullptr;
    const void* bits = dithered ? t->shadowBits : t->imageBits;
    const TaskBitmapInfo* info = dithered ? &t->dib8 : &t->dib;
    if (bits == nullptr)
        return;
    StretchDIBits(dc, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight, bits,
                  reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, SRCCOPY);
}

void ScrollPosition(Fractal* f, int* x, int* y)
{
    PFrameWindow* window = WindowOf(f);
    *x = window != nullptr ? window->hScrollPos : 0;
    *y = window != nullptr ? window->vScrollPos : 0;
}

void ScrollTo(Fractal* f, int x, int y)
{
    ScrollFractalWindow(WindowOf(f), x, y);
}

// Under scroll bars only the shown part of the image moves; the rest of
// the client area is background and is erased where the image left it.
void ScrollContent(Fractal* f, int dx, int dy, bool scrollbarMode)
{
    PFrameWindow* window = WindowOf(f);
    if (window == nullptr || window->hwnd == NULL)
        return;
    if (scrollbarMode) {
        RECT client, image = {-window->hScrollPos, -window->vScrollPos, f->header->Width - window->hScrollPos,
                              f->header->Height - window->vScrollPos};
        GetClientRect(window->hwnd, &client);
        RECT clip;
        if (!IntersectRect(&clip, &client, &image))
            SetRectEmpty(&clip);
        ScrollWindowEx(window->hwnd, dx, dy, NULL, &clip, NULL, NULL, SW_INVALIDATE | SW_ERASE);
    } else {
        ScrollWindowEx(window->hwnd, dx, dy, NULL, NULL, NULL, NULL, SW_INVALIDATE);
    }
    UpdateWindow(window->hwnd);
}

void ApplyScrollbarMode(Fractal* f, bool on, int width, int height)
{
    FractalTask* t = f->task;
    PFrameWindow* window = WindowOf(f);
    if (window == nullptr)
        return;
    // The frame change sends WM_SIZE: with the window detached the resize
    // handling leaves the image alone instead of starting a resize to the
    // new client area.
    t->window = nullptr;
    SetFractalWindowScrollbars(window, on, width, height);
    t->window = window;
}

bool OnMainThread()
{
    return g_App != nullptr && GetCurrentThreadId() == g_App->mainThreadId;
}

// A new calculation of a quaternion starts without the overlays that
// pointed into the old picture: the markers, the camera widget, and the
// Zoom window that edits the camera.
void ResetQuaternionView(Fractal* f)
{
    FractalTask* t = f->task;
    if (t == nullptr)
        return;
    t->ClearMarkers();
    if (t->cameraWidget != nullptr)
        t->cameraWidget->Release();
    if (OnMainThread() && IsToolWindowOpen(WID_ZOOM))
        CloseToolWindow(WID_ZOOM, true);
}

}  // namespace

void FractalWindowToImage(Fractal* fractal, int* x, int* y)
{
    if (fractal == nullptr || !fractal->header->Scrollbar)
        return;
    WindowToImage(WindowOf(fractal), *x, *y);
}

void ScrollFractalWindow(PFrameWindow* window, int x, int y)
{
    if (window == nullptr || window->hwnd == NULL)
        return;
    const int h = window->SetScrollPosition(true, x), v = window->SetScrollPosition(false, y);
    if (h == window->hScrollPos && v == window->vScrollPos)
        return;
    window->hScrollPos = h;
    window->vScrollPos = v;
    window->InvalidateClient();
}

void SetFractalWindowScrollbars(PFrameWindow* window, bool on, int width, int height)
{
    if (window == nullptr || window->hwnd == NULL)
        return;
    const DWORD bars = WS_HSCROLL | WS_VSCROLL;
    DWORD style = (DWORD)GetWindowLongA(window->hwnd, GWL_STYLE);
    style = on ? (style | bars) : (style & ~bars);
    SetWindowLongA(window->hwnd, GWL_STYLE, (LONG)style);
    window->style = on ? (window->style | bars) : (window->style & ~bars);
    SetWindowPos(window->hwnd, NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    window->hScrollPos = window->vScrollPos = 0;
    if (on) {
        int clientWidth = 0, clientHeight = 0;
        window->GetSize(&clientWidth, &clientHeight, true);
        window->SetScrollRange(true, 0, width - 1, clientWidth, true);
        window->SetScrollRange(false, 0, height - 1, clientHeight, true);
    } else {
        window->SetClientSize(width, height);
    }
    // The image moved within the client area either way.
    window->InvalidateClient();
}

void BindZoomDisplay()
{
    ZoomDisplay& d = g_ZoomDisplay;
    d.windowToImage = &FractalWindowToImage;
    d.scrollPosition = &ScrollPosition;
    d.scrollTo = &ScrollTo;
    d.beginFrames = &BeginFrames;
    d.endFrames = &EndFrames;
    d.paintBlack = &PaintBlack;
    d.stretchImage = &StretchImage;
    d.scrollWindow = &ScrollContent;
    // The Area page shows the current fractal: a zoom of another window's
    // fractal leaves it alone, one of a layered fractal the current layer
    // lies in, at any depth, shows the layer that followed it.
    d.refreshAreaTab = [](Fractal* f) {
        Fractal* current = CurrentFractal();
        for (Fractal* holder = current; holder != nullptr; holder = holder->baseFractal)
            if (holder == f) {
                RefreshAreaTab(current);
                return;
            }
    };
    // A zoom moves the observer and may pull the clipping planes in.
    d.refreshQuaternionViewTab = [](Fractal* f) { RefreshQuaternionViewTab(f); };
    d.applyScrollbarMode = &ApplyScrollbarMode;
    g_WindowClientSize = [](PFrameWindow* window, int* width, int* height) {
        if (window != nullptr)
            window->GetSize(width, height, true);
    };
    g_QuaternionViewReset = &ResetQuaternionView;
}
