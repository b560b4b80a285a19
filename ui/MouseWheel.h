// The mouse wheel. Windows sends WM_MOUSEWHEEL to the window with the
// keyboard focus; the toolkit routes it itself to what lies under the
// pointer: a tab page of a tool window that can scroll, the dock
// container's pane, the pane of the window that got it, or, for a fractal
// window, the wheel zoom: the view magnified or shrunk by 1.2 about the
// pointer (a scaled copy of the old image at once), an attractor's observer
// moved, or a quaternion window's camera sphere resized.
#pragma once

#include <windows.h>

class Fractal;
class PFrameWindow;
class PScrollPane;

// Where a wheel message came from.
enum WheelSource { WHEEL_FRACTAL_WINDOW = 1, WHEEL_SCROLL_PANE = 2, WHEEL_TOOL_WINDOW = 3 };

// window and fractal for a fractal window, pane for the others (may be
// null); the point in screen coordinates; delta the signed wheel delta.
void MouseWheelRouting(int source, PFrameWindow* window, PScrollPane* pane, Fractal* fractal, int screenX,
                       int screenY, int delta);
// Five line steps of the pane: up for a positive delta, else down.
void ScrollWheelLines(PScrollPane* pane, int delta);
void WheelZoom(PFrameWindow* window, Fractal* fractal, int screenX, int screenY, int delta);
// The 2D wheel zoom of a fractal with a task, the pointer at (x, y) of
// its picture (rows from the top): the fractal and the layers that follow
// it at every depth zoom as one picture, in one edit; a quaternion's
// camera, its own or a layer's, aims at the surface under the pointer.
void WheelZoomAt(Fractal* fractal, int x, int y, bool forward);

// A forward turn: 0 <= delta < 10000; every other delta turns backward.
inline bool IsForwardTurn(int delta)
{
    return delta >= 0 && delta < 10000;
}

// Whether the wheel may zoom with these modifier keys held under the
// setting "keyboardMouseWheel" (0 none, 1 Shift, 2 Ctrl, 4 Alt).
bool WheelZoomAllowed(int setting, bool shift, bool control, bool alt);

// The 2D zoom of a forward turn: the zoom point moves from the image
// centre one fifth of the way to the pointer (x, row: row counted from the
// image's bottom); the snapshot's source rectangle (fractions) narrows
// about it by 1.2.
struct WheelZoomStep {
    int column, row;                    // the zoom point, row from the bottom
    double left, top, right, bottom;    // the snapshot's new source rectangle
};
WheelZoomStep ForwardWheelStep(int x, int row, int imageWidth, int imageHeight, double left, double top,
                               double right, double bottom);
// A backward turn: the rectangle grows by 1.2 about its own centre.
void BackwardWheelRect(double* left, double* top, double* right, double* bottom);

// The camera sphere's new radius for a turn: forward x 1.1 (below 100)
// or + 10, at most half the image width and at least one more than r;
// backward x 0.9 (below 100) or - 10, at least 4.
int NextCameraRadius(int radius, bool forward, int imageWidth);
