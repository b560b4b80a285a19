// Mouse input of OpenGL views and attractor windows: a left drag turns
// the observer about the viewpoint (an attractor's Shift drag turns the
// viewpoint about the observer), a right drag changes the observer's
// distance. The camera arithmetic is plain functions, tested without windows.
#include "app/FractalMouse.h"
#include "app/FractalMouseParts.h"

#include <math.h>
#include <stdlib.h>

#include "document/FractalTask.h"
#include "document/TypeParameters.h"
#include "foundation/Util.h"
#include "foundation/Vector.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "ui/FrameWindow.h"
#include "ui/Keyboard.h"
#include "ui/Toolkit.h"
#include "document/Parameters3D.h"

double DragAngle(int start, int now, double scale, int size)
{
    return size > 0 ? (double)(start - now) * scale / size : 0;
}

ViewCamera OrbitObserver(const ViewCamera& saved, double aroundTop, double tilt)
{
    ViewCamera c = saved;
    const double down[3] = {-saved.top[0], -saved.top[1], -saved.top[2]};
    RotatePointAboutAxis(c.viewpoint, down, c.observer, aroundTop);
    // RotateCamera writes only what a non-zero angle turns, so the outputs
    // start as the inputs.
    const ViewCamera turned = c;
    RotateCamera(c.viewpoint, c.top, turned.top, c.observer, turned.observer, 0, tilt, 0);
    return c;
}

ViewCamera TurnViewpoint(const ViewCamera& saved, double pan, double tilt)
{
    ViewCamera c = saved;
    RotatePointAboutAxis(c.observer, c.top, c.viewpoint, pan);
    double sight[3] = {c.viewpoint[0] - c.observer[0], c.viewpoint[1] - c.observer[1],
                       c.viewpoint[2] - c.observer[2]};
    NormalizeVector(sight);
    double side[3];
    CrossProduct(sight, c.top, side);
    RotatePointAboutAxis(c.observer, side, c.viewpoint, -tilt);
    return c;
}

double OpenGLDistancePercent(int dy)
{
    return 100 + 10 * SignOf(dy) * sqrt((double)abs(dy));
}

double AttractorDistancePercent(int dy)
{
    return 100 + 2.0 * dy;
}

namespace {

int Mode3DOf(const Fractal* f)
{
    return f->params3D != nullptr ? f->params3D->Mode3D : 0;
}

// The OpenGL view's camera; the two spare observer vectors keep the
// observer and top vector of the press while a drag runs.
ViewCamera OpenGLCamera(const Parameters3D* p)
{
    ViewCamera c;
    Set3(c.observer, p->GLObsX, p->GLObsY, p->GLObsZ);
    Set3(c.top, p->GLObsTopX, p->GLObsTopY, p->GLObsTopZ);
    Set3(c.viewpoint, p->ViewpointX, p->ViewpointY, p->ViewpointZ);
    return c;
}

ViewCamera SavedOpenGLCamera(const Parameters3D* p)
{
    ViewCamera c = OpenGLCamera(p);
    Set3(c.observer, p->SpareObserver1, p->SpareObserver2, p->SpareObserver3);
    Set3(c.top, p->SpareObserver4, p->SpareObserver5, p->SpareObserver6);
    return c;
}

void SaveOpenGLCamera(Parameters3D* p)
{
    p->SpareObserver1 = p->GLObsX, p->SpareObserver2 = p->GLObsY, p->SpareObserver3 = p->GLObsZ;
    p->SpareObserver4 = p->GLObsTopX, p->SpareObserver5 = p->GLObsTopY, p->SpareObserver6 = p->GLObsTopZ;
}

void SetOpenGLCamera(Parameters3D* p, const ViewCamera& c)
{
    p->GLObsX = c.observer[0], p->GLObsY = c.observer[1], p->GLObsZ = c.observer[2];
    p->GLObsTopX = c.top[0], p->GLObsTopY = c.top[1], p->GLObsTopZ = c.top[2];
}

// The attractor's camera at the press of its drag (one drag at a time).
ViewCamera g_AttractorCameraAtPress;

ViewCamera AttractorCamera(const AttractorParameters* b)
{
    ViewCamera c;
    Set3(c.observer, b->Obs_x, b->Obs_y, b->Obs_z);
    Set3(c.top, b->top_x, b->top_y, b->top_z);
    Set3(c.viewpoint, b->Viewpoint_x, b->Viewpoint_y, b->Viewpoint_z);
    return c;
}

void SetAttractorCamera(AttractorParameters* b, const ViewCamera& c)
{
    b->Obs_x = c.observer[0], b->Obs_y = c.observer[1], b->Obs_z = c.observer[2];
    b->top_x = c.top[0], b->top_y = c.top[1], b->top_z = c.top[2];
    b->Viewpoint_x = c.viewpoint[0], b->Viewpoint_y = c.viewpoint[1], b->Viewpoint_z = c.viewpoint[2];
}

// The camera block of a fractal OpenGL draws (an attractor); null for
// others and for one without its block, which no drag can move.
AttractorParameters* OpenGLDrawnCamera(const Fractal* f)
{
    return HasOpenGLView(f) ? TypeParameters<AttractorParameters>(f) : nullptr;
}

}  // namespace

bool IsOpenGLView(const Fractal* f)
{
    return f->header->Dims && f->params3D != nullptr && Mode3DOf(f) == 1;
}

// A press in an OpenGL view or on a fractal OpenGL draws (an attractor)
// starts turning (left) or distancing (right) the observer from the camera
// of the press.
bool StartObserverDrag(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y)
{
    if (IsOpenGLView(f)) {
        t->dragX = x;
        t->dragY = y;
        SaveOpenGLCamera(f->params3D);
    } else if (const AttractorParameters* camera = OpenGLDrawnCamera(f)) {
        int ox, oy;
        ScrollOffsets(f, window, &ox, &oy);
        t->dragX = x + ox;
        t->dragY = y + oy;
        g_AttractorCameraAtPress = AttractorCamera(camera);
    } else {
        return false;
    }
    SetCapture(window->hwnd);
    return true;
}

// The observer drags of the OpenGL view and of attractors; false when the
// move is not one of them.
bool DragObserver(Fractal* f, FractalTask* t, int x, int y)
{
    const bool openGL = IsOpenGLView(f);
    AttractorParameters* const camera = OpenGLDrawnCamera(f);
    const bool attractor = camera != nullptr;
    const PMouse& mouse = g_Toolkit.mouse;
    if (t->dragX == NOT_SET || !(openGL || attractor) || !(mouse.left || mouse.right))
        return false;
    const int width = f->header->Width, height = f->header->Height;
    ViewCamera c;
    const char* label = "Observer Position";
    if (mouse.left) {
        const bool shift = openGL ? false : PKeyboard::IsShiftDown();
        const double scale = shift ? 60 : 180;
        const double ax = DragAngle(t->dragX, x, scale, width), ay = DragAngle(t->dragY, y, scale, height);
        if (ax == 0 && ay == 0)
            return true;
        if (openGL) {
            c = OrbitObserver(SavedOpenGLCamera(f->params3D), -ax, ay);
        } else if (shift) {
            c = TurnViewpoint(g_AttractorCameraAtPress, ax, ay);
            label = "Viewpoint";
        } else {
            c = OrbitObserver(g_AttractorCameraAtPress, ax, ay);
        }
    } else {
        const int dy = y - t->dragY;
        c = openGL ? SavedOpenGLCamera(f->params3D) : g_AttractorCameraAtPress;
        const ViewCamera saved = c;
        InterpolatePoint(c.viewpoint, c.observer, saved.observer,
                         openGL ? OpenGLDistancePercent(dy) : AttractorDistancePercent(dy));
    }
    if (openGL) {
        SetOpenGLCamera(f->params3D, c);
        f->Commit3DChange(0, label);
    } else {
        f->StopCalculation();
        SetAttractorCamera(camera, c);
        f->CommitAndCalculate(0, label);
    }
    return true;
}
