// Mouse input of fractal windows: the entry points the window procedures
// call, which hand each press and move to the part for the window's kind
// (FractalMouseBox.cpp: escape-time box, zoom, move and parameter pick;
// FractalMouseObserver.cpp: OpenGL views and attractors;
// FractalMouseQuaternion.cpp: quaternion windows and their camera widget),
// and what those parts share. A failure is reported and input goes on.
#include "app/FractalMouse.h"
#include "app/FractalMouseParts.h"

#include <stdio.h>
#include <stdlib.h>

#include "document/FractalTask.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentSettings.h"
#include "document/QuaternionParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalKinds.h"
#include "document/FractalType.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "foundation/Guard.h"
#include "toolwindows/ComplexPick.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/Keyboard.h"
#include "view3d/CameraWidget.h"

ModifierKeys ModifierKeys::Current()
{
    return {PKeyboard::IsShiftDown(), PKeyboard::IsControlDown(), PKeyboard::IsAltDown()};
}

bool ModifierMatches(int setting, const ModifierKeys& keys)
{
    return (keys.shift && setting == 1) || (keys.control && setting == 2) || (keys.alt && setting == 4) ||
           (setting == 0 && !keys.shift && !keys.control && !keys.alt);
}

bool IsPastDragThreshold(int startX, int startY, int x, int y)
{
    return abs(x - startX) + abs(y - startY) > 5;
}

bool Near(int x, int y, int hx, int hy, int reach)
{
    return abs(x - hx) <= reach && abs(y - hy) <= reach;
}

void ScrollOffsets(const Fractal* f, const PFrameWindow* window, int* ox, int* oy)
{
    const bool scrolled = f->header->Scrollbar && window != nullptr;
    *ox = scrolled ? window->hScrollPos : 0;
    *oy = scrolled ? window->vScrollPos : 0;
}

void Set3(double* to, double x, double y, double z)
{
    to[0] = x, to[1] = y, to[2] = z;
}

void InvalidateSquare(PFrameWindow* window, int x, int y, int reach)
{
    if (window == nullptr || window->hwnd == nullptr)
        return;
    RECT r = {x - reach, y - reach, x + reach + 1, y + reach + 1};
    InvalidateRect(window->hwnd, &r, FALSE);
}

// Ends a drag of the view; one that moved it, or a layer, is recorded as
// one step.
void EndViewMove(Fractal* f, FractalTask* t)
{
    const bool moved = t->dragX != NOT_SET && t->dragValue == 0;
    Fractal* layered = t->layerDragOwner;
    t->dragX = t->dragY = NOT_SET;
    t->layerDragOwner = nullptr;
    if (moved && layered != nullptr)
        AddUndoStep(layered, "Drag Layer");
    else if (moved)
        AddUndoStep(f, "Moving fractal");
}

void MouseClicked(PFrameWindow* window, int x, int y, int event)
{
    const ModifierKeys keys = ModifierKeys::Current();
    if (window != nullptr && window->windowId == WID_COMPILER)
        SplitterClicked(window, x, y, event);
    if (window == nullptr || window->windowId != WID_FRACTAL)
        return;
    if (event == ME_LEFT_DOWN)
        SetFocus(window->hwnd);
    Fractal* f = FindFractalByWindow(window);
    if (f == nullptr)
        return;
    if (event == ME_LEFT_UP || event == ME_RIGHT_UP)
        ReleaseCapture();
    // Control and the right button open an attractor's view menu.
    if (event == ME_RIGHT_DOWN && keys.control && HasOpenGLView(f) && f->task != nullptr) {
        POINT at = {x, y};
        ClientToScreen(window->hwnd, &at);
        ShowAttractorViewMenu(f, at.x, at.y);
        return;
    }
    if (event == ME_LEFT_DOWN) {
        Fractal* current = CurrentFractal();
        const bool layerOfCurrent =
            f->baseFractal != nullptr && f->baseFractal == current && IsLayered(current);
        if (f != current && !layerOfCurrent)
            SelectFractal(f, false);
    }
    FractalTask* t = f->task;
    // A pick of a complex parameter ends with any button's release; a right
    // press gives the value from before the pick back.
    if (ParameterPickActive) {
        if (event == ME_RIGHT_DOWN)
            g_ComplexParameterPicker.Apply(1, window);
        else if (event == ME_LEFT_UP || event == ME_RIGHT_UP || event == ME_MIDDLE_UP)
            g_ComplexParameterPicker.Apply(0, window);
        return;
    }
    if (t == nullptr)
        return;
    if ((event == ME_LEFT_DOWN || event == ME_RIGHT_DOWN) && StartObserverDrag(f, t, window, x, y))
        return;
    if (event == ME_LEFT_UP && t->cameraWidget != nullptr)
        t->cameraWidget->dragMode = 0;
    if (event == ME_RIGHT_UP && (IsOpenGLView(f) || HasOpenGLView(f)))
        t->dragX = t->dragY = NOT_SET;
    if (HasOwnRenderer(f))
        QuaternionClicked(f, t, window, x, y, event, keys);
    else
        BoxClicked(f, t, window, x, y, event, keys);
}

void MouseMoved(PFrameWindow* window, int x, int y)
{
    if (window != nullptr && window->windowId == WID_COMPILER)
        SplitterMoved(window, x, y);
    if (window == nullptr || window->windowId != WID_FRACTAL)
        return;
    Fractal* f = FindFractalByWindow(window);
    if (f == nullptr || f->task == nullptr)
        return;
    FractalTask* t = f->task;
    if (DragObserver(f, t, x, y))
        return;
    if (HasOwnRenderer(f)) {
        const bool dragging = t->dragX != NOT_SET;
        QuaternionMove(f, t, window, x, y);
        if (dragging)
            return;
    }
    BoxMoved(f, t, x, y);
}

void MouseClickedGuarded(PFrameWindow* window, int x, int y, int event)
{
    char location[64];
    snprintf(location, sizeof location, "Mouse Clicked for window ID %d", window ? window->windowId : 0);
    GuardedReport(location, false, [&] { MouseClicked(window, x, y, event); });
}

void MouseMovedGuarded(PFrameWindow* window, int x, int y)
{
    GuardedReport("Mouse Moved", false, [&] { MouseMoved(window, x, y); });
}
