// Mouse input of quaternion windows: a plain drag moves the view or a
// handle of the camera widget, Control+click shows the widget on the
// object, a double click applies the widget's camera or moves the
// viewpoint, and Control without a drag places the probe cross-hair.
#include "app/FractalMouse.h"
#include "app/FractalMouseParts.h"

#include <math.h>

#include "document/FractalTask.h"
#include "document/TypeParameters.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/Keyboard.h"
#include "ui/Toolkit.h"
#include "view3d/CameraWidget.h"

namespace {

bool InsideImage(const Fractal* f, int x, int y)
{
    return x >= 0 && y >= 0 && x < f->header->Width && y < f->header->Height;
}

// A left press on a shown camera widget picks what the drag moves: the
// camera handle (1), the top handle (2) or, inside the sphere, its
// radius (3).
void PickWidgetHandle(CameraWidget* w, const FractalTask* t, int x, int y)
{
    if (Near(x, y, w->cameraHandle[0], w->cameraHandle[1], 2)) {
        w->dragMode = 1;
        for (int i = 0; i < 3; i++) {
            w->savedCamera[i] = w->camera[i];
            w->savedTopVector[i] = w->topVector[i];
        }
    } else if (Near(x, y, w->topHandle[0], w->topHandle[1], 2)) {
        w->dragMode = 2;
    } else if (hypot(x - t->markerX[0], y - t->markerY[0]) < w->radius) {
        w->dragMode = 3;
    }
}

// A double click on a shown widget makes its camera the quaternion's
// observer and, without Control, its sphere centre the viewpoint and its
// top vector the top; the widget goes.
const char* ApplyWidgetCamera(Fractal* f, CameraWidget* w, PFrameWindow* window, const ModifierKeys& keys)
{
    QuaternionParameters* block = TypeParameters<QuaternionParameters>(f);
    double observer[3], viewpoint[3];
    QuaternionCameraToWorld(block, w->cameraPoint, observer);
    QuaternionCameraToWorld(block, w->centre, viewpoint);
    Set3(&block->Obs_x, observer[0], observer[1], observer[2]);
    if (!keys.control) {
        Set3(&block->Viewpoint_x, viewpoint[0], viewpoint[1], viewpoint[2]);
        Set3(&block->top_x, w->topVector[0], w->topVector[1], w->topVector[2]);
    }
    w->Release();
    if (window != nullptr && window->hwnd != nullptr)
        InvalidateRect(window->hwnd, nullptr, FALSE);
    return "Modify View";
}

// A double click without the widget moves the observer 1.2 times closer
// to the surface under the mouse, or, with marker 0 set, makes the surface
// point there the viewpoint.
const char* MoveViewpoint(Fractal* f, FractalTask* t, int x, int y, const ModifierKeys& keys)
{
    if (keys.control)
        t->ClearMarkers();
    if (keys.alt || keys.control)
        return nullptr;
    const int mx = t->markerX[0], my = t->markerY[0];
    t->ClearMarkers();
    if (mx == NOT_SET) {
        f->ZoomAt(x, y, 1.2);
        return "Modify Viewpoint";
    }
    QuaternionParameters* block = TypeParameters<QuaternionParameters>(f);
    double point[3];
    if (!GetSurfacePoint(block, t, mx, my, point))
        return nullptr;
    Set3(&block->Viewpoint_x, point[0], point[1], point[2]);
    return "Modify Viewpoint";
}

// Control+click on the object shows the camera widget there: marker 0
// holds its centre; the Zoom window opens beside the fractal window. On
// background the widget stays hidden and the Zoom window closes.
void ShowCameraWidget(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y)
{
    CameraWidget* widget = t->cameraWidget;
    if (t->markerX[0] != NOT_SET)
        InvalidateSquare(window, t->markerX[0], t->markerY[0], 5);
    const int row = f->header->Height - 1 - y;
    if (widget == nullptr || !widget->Show(x, row, widget->radius)) {
        if (IsToolWindowOpen(WID_ZOOM))
            CloseToolWindow(WID_ZOOM, true);
        return;
    }
    t->markerX[0] = x;
    t->markerY[0] = y;
    const double noCamera[3] = {0, 0, 0};
    widget->MoveCamera(x, y, 1, noCamera, noCamera, 1);
    if (window != nullptr && window->hwnd != nullptr) {
        InvalidateRect(window->hwnd, nullptr, FALSE);
        if (!IsToolWindowOpen(WID_ZOOM))
            OpenToolWindow(WID_ZOOM);
        RECT frame;
        ToolWindowEntry* zoom = FindToolWindowEntry(WID_ZOOM);
        PFrameWindow* zoomWindow = zoom != nullptr && zoom->definition != nullptr && zoom->definition->slot != nullptr
                                       ? *zoom->definition->slot
                                       : nullptr;
        if (zoomWindow != nullptr && zoomWindow->hwnd != nullptr && GetWindowRect(window->hwnd, &frame))
            SetWindowPos(zoomWindow->hwnd, nullptr, frame.right, frame.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateToolWindow(WID_ZOOM);
    }
}

// Presses and double clicks in quaternion windows (image pixels: the
// scroll position is added). A plain press starts a drag that moves the
// view or a handle of the camera widget; Control+click shows the widget.
void QuaternionClick(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y, int event,
                     const ModifierKeys& keys)
{
    int ox, oy;
    ScrollOffsets(f, window, &ox, &oy);
    x += ox;
    y += oy;
    CameraWidget* widget = t->cameraWidget;
    const bool shown = widget != nullptr && widget->shown;
    if (event == ME_LEFT_DOWN && !keys.alt && !keys.control && !keys.shift) {
        t->dragX = x;
        t->dragY = y;
        t->dragValue = 1;
        if (widget != nullptr)
            widget->BeginDrag();
        SetCapture(window->hwnd);
    }
    if (!InsideImage(f, x, y) || f->typeParameters == nullptr)
        return;
    if (event == ME_LEFT_DOWN) {
        if (keys.control)
            ShowCameraWidget(f, t, window, x, y);
        else if (shown)
            PickWidgetHandle(widget, t, x, y);
        return;
    }
    if (event != ME_LEFT_DOUBLE)
        return;
    const char* label = shown ? ApplyWidgetCamera(f, widget, window, keys) : MoveViewpoint(f, t, x, y, keys);
    if (label != nullptr)
        f->CommitAndRecalculate(0, label);
}

// A drag of a camera-widget handle: the camera over the sphere (1), the
// top vector (2) or the sphere's radius (3); the squares of the old and
// new handles are repainted.
void DragWidgetHandle(Fractal* f, FractalTask* t, CameraWidget* w, PFrameWindow* window, int x, int y)
{
    const int oldCamera[2] = {w->cameraHandle[0], w->cameraHandle[1]};
    const int oldTop[2] = {w->topHandle[0], w->topHandle[1]};
    switch (w->dragMode) {
    case 1:
        w->MoveCamera(x, y, w->front, w->savedCamera, w->savedTopVector, 0);
        break;
    case 2:
        w->MoveTopVector(x, y);
        break;
    case 3: {
        const double cx = t->markerX[0], cy = t->markerY[0];
        const int r = w->radiusAtDragStart +
                      (int)lround(hypot(x - cx, y - cy) - hypot(t->dragX - cx, t->dragY - cy));
        if (r >= 4 && r != w->radius)
            w->SetRadius(r);
        if (window != nullptr && window->hwnd != nullptr)
            InvalidateRect(window->hwnd, nullptr, FALSE);
        break;
    }
    default:
        return;
    }
    int ox, oy;
    ScrollOffsets(f, window, &ox, &oy);
    InvalidateSquare(window, oldCamera[0] - ox, oldCamera[1] - oy, 10);
    InvalidateSquare(window, oldTop[0] - ox, oldTop[1] - oy, 10);
    InvalidateSquare(window, w->cameraHandle[0] - ox, w->cameraHandle[1] - oy, 10);
    InvalidateSquare(window, w->topHandle[0] - ox, w->topHandle[1] - oy, 10);
    UpdateToolWindow(WID_ZOOM);
}

}  // namespace

void QuaternionClicked(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y, int event,
                       const ModifierKeys& keys)
{
    if (event == ME_LEFT_UP)
        EndViewMove(f, t);
    else if (event == ME_LEFT_DOWN || event == ME_LEFT_DOUBLE)
        QuaternionClick(f, t, window, x, y, event, keys);
}

// Mouse moves in quaternion windows: a drag without the widget moves the
// view; without a drag, Control places the probe cross-hair (marker 3).
void QuaternionMove(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y)
{
    int ox, oy;
    ScrollOffsets(f, window, &ox, &oy);
    CameraWidget* widget = t->cameraWidget;
    if (t->dragX != NOT_SET) {
        if (widget != nullptr && widget->shown) {
            if (g_Toolkit.mouse.left)
                DragWidgetHandle(f, t, widget, window, x + ox, y + oy);
            return;
        }
        if (!g_Toolkit.mouse.left) {
            // The button went up outside the window.
            EndViewMove(f, t);
            return;
        }
        const int dx = x + ox - t->dragX, dy = y + oy - t->dragY;
        if (dx != 0 || dy != 0) {
            f->Move(dx, dy, 0);
            t->dragValue = 0;
            t->dragX += dx;
            t->dragY += dy;
        }
        return;
    }
    PlaceProbeMarker(t, window, x, y, PKeyboard::IsControlDown());
}

void PlaceProbeMarker(FractalTask* t, PFrameWindow* window, int x, int y, bool control)
{
    if (t->markerX[3] != NOT_SET) {
        InvalidateSquare(window, t->markerX[3], t->markerY[3], 5);
        t->markerX[3] = t->markerY[3] = NOT_SET;
    }
    if (control) {
        t->markerX[3] = x;
        t->markerY[3] = y;
        InvalidateSquare(window, x, y, 5);
    }
}
