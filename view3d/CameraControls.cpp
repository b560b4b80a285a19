// The relative camera controls: one table of ids, what each moves and how,
// the saved state of the running movement and the moves themselves, made
// from that state each time so that a slider back at its middle gives the
// saved position exactly.
#include "view3d/CameraControls.h"

#include <math.h>
#include <string.h>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Vector.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "view3d/CameraWidget.h"
#include "document/Parameters3D.h"
#include "view3d/PositionView.h"

// Turns one number from a field or slider into a changed camera, light position or widget radius.
// SaveCameraControlState copies the target's current vectors into g_Saved, and MoveFromSavedState
// writes them back and applies the value. A typed value does both in one call and then commits. A
// slider step only moves, so SaveCameraControlState must have run for the same control when the
// drag began. CameraOf and LightOf pick the vectors inside the fractal's own parameter blocks, so
// moves write straight into the document, and the commit or apply call comes afterwards.
SEAM_GLOBAL(CameraControlHooks, g_CameraControlHooks);

namespace {

// Columns are id, target, motion and rest value, where rest is the value that means no change: 0
// degrees or 100 percent. A further row for an existing target needs no other code here, but a new
// target also needs its branch in CameraOf or LightOf and its case in the two switches below.
#define CAMERA_CONTROLS(X)                              \
    X(1221, CC_QUATERNION_VIEW, CC_ANGLE1, 0)           \
    X(1223, CC_QUATERNION_VIEW, CC_ANGLE2, 0)           \
    X(1225, CC_QUATERNION_VIEW, CC_ANGLE3, 0)           \
    X(1227, CC_QUATERNION_VIEW, CC_DISTANCE, 100)       \
    X(1463, CC_OPENGL_VIEW, CC_ANGLE1, 0)               \
    X(1465, CC_OPENGL_VIEW, CC_ANGLE2, 0)               \
    X(1467, CC_OPENGL_VIEW, CC_ANGLE3, 0)               \
    X(1469, CC_OPENGL_VIEW, CC_DISTANCE, 100)           \
    X(2402, CC_ATTRACTOR_VIEW, CC_ANGLE1, 0)            \
    X(2404, CC_ATTRACTOR_VIEW, CC_ANGLE2, 0)            \
    X(2406, CC_ATTRACTOR_VIEW, CC_ANGLE3, 0)            \
    X(2408, CC_ATTRACTOR_VIEW, CC_DISTANCE, 100)        \
    X(2478, CC_ATTRACTOR_LIGHT, CC_DISTANCE, 100)       \
    X(1331, CC_QUATERNION_LIGHT, CC_DISTANCE, 100)      \
    X(479, CC_WIDGET_RADIUS, CC_DISTANCE, 100)

#define CAMERA_CONTROL_ROW(id, target, motion, rest) {id, target, motion, rest},
const CameraControl kControls[] = {CAMERA_CONTROLS(CAMERA_CONTROL_ROW)};
#undef CAMERA_CONTROL_ROW

// The camera of a movement as it was at its start (one movement runs at a
// time: a slider drag or a typed value).
struct SavedCamera {
    // Copies, not pointers, because the block's own vectors are overwritten at each step of the
    // movement.
    double observer[3], viewpoint[3], top[3];
    double light[3];
    // The light chosen when the movement began. Later steps use this index, so a changed selection
    // does not redirect a running drag.
    int lightIndex;
} g_Saved;

void Copy3(double* to, const double* from)
{
    memcpy(to, from, 3 * sizeof(double));
}

// Keeps the index within 0..7 for the lights' arrays: an answer of -1 or 8 becomes light 0.
int SelectedLight(int target)
{
    int light = g_CameraControlHooks.selectedLight(target);
    return light < 0 || light > 7 ? 0 : light;
}

// The camera and lights of a block that keeps them; false and null for the
// block of a fractal not of the target's type.
template <class Block>
bool BlockCamera(Block* b, double** observer, double** viewpoint, double** top)
{
    if (b == nullptr)
        return false;
    *observer = &b->Obs_x, *viewpoint = &b->Viewpoint_x, *top = &b->top_x;
    return true;
}

template <class Block>
double* BlockLight(Block* b, int light)
{
    return b != nullptr ? b->lights.position[light] : nullptr;
}

// The three camera vectors of a target, in its own block.
bool CameraOf(Fractal* f, int target, double** observer, double** viewpoint, double** top)
{
    if (target == CC_OPENGL_VIEW && f->params3D) {
        // Each pointer is later read and written as an array of three doubles, here and in
        // BlockCamera, so the x, y and z members must stay adjacent and in this order in their
        // blocks.
        Parameters3D* p = f->params3D;
        *observer = &p->GLObsX, *viewpoint = &p->ViewpointX, *top = &p->GLObsTopX;
        return true;
    }
    if (target == CC_QUATERNION_VIEW)
        return BlockCamera(TypeParameters<QuaternionParameters>(f), observer, viewpoint, top);
    if (target == CC_ATTRACTOR_VIEW)
        return BlockCamera(TypeParameters<AttractorParameters>(f), observer, viewpoint, top);
    return false;
}

// Null for camera targets and the widget radius as well as for a missing block; the callers then
// go on to the widget.
double* LightOf(Fractal* f, int target, int light)
{
    if (target == CC_ATTRACTOR_LIGHT)
        return BlockLight(TypeParameters<AttractorParameters>(f), light);
    if (target == CC_QUATERNION_LIGHT)
        return BlockLight(TypeParameters<QuaternionParameters>(f), light);
    return nullptr;
}

uint8_t LightShadow(Fractal* f, int target, int light)
{
    if (target == CC_ATTRACTOR_LIGHT)
        return TypeParameters<AttractorParameters>(f)->lights.shadow[light];
    return TypeParameters<QuaternionParameters>(f)->lights.shadow[light];
}

// Null unless the widget is on screen, so radius controls change nothing while it is hidden.
CameraWidget* WidgetOf(Fractal* f)
{
    return f->task && f->task->cameraWidget && f->task->cameraWidget->shown ? f->task->cameraWidget : nullptr;
}

void Refresh(Fractal* f, int target)
{
    if (target == CC_OPENGL_VIEW)
        g_PositionView.UpdateFromParameters(true);
    g_CameraControlHooks.refresh(f, target);
}

}  // namespace

// The result points into the constant table, so callers may keep it and must not free it.
const CameraControl* FindCameraControl(int id)
{
    for (const CameraControl& c : kControls)
        if (c.id == id)
            return &c;
    return nullptr;
}

void SaveCameraControlState(Fractal* f, const CameraControl& c)
{
    double *observer, *viewpoint, *top;
    if (CameraOf(f, c.target, &observer, &viewpoint, &top)) {
        Copy3(g_Saved.observer, observer);
        Copy3(g_Saved.viewpoint, viewpoint);
        Copy3(g_Saved.top, top);
        if (c.target == CC_QUATERNION_VIEW)
            SaveQuaternionCamera(TypeParameters<QuaternionParameters>(f));
        if (c.target == CC_OPENGL_VIEW) {
            // The OpenGL view keeps its saved camera in the six spare doubles.
            Parameters3D* p = f->params3D;
            p->SpareObserver1 = observer[0], p->SpareObserver2 = observer[1], p->SpareObserver3 = observer[2];
            p->SpareObserver4 = top[0], p->SpareObserver5 = top[1], p->SpareObserver6 = top[2];
        }
        return;
    }
    // Fixed before LightOf is asked, because MoveFromSavedState looks up the same light through
    // this index.
    g_Saved.lightIndex = SelectedLight(c.target);
    if (double* light = LightOf(f, c.target, g_Saved.lightIndex)) {
        Copy3(g_Saved.light, light);
        return;
    }
    if (CameraWidget* w = WidgetOf(f))
        w->BeginDrag();
}

void MoveFromSavedState(Fractal* f, const CameraControl& c, double value)
{
    double *observer, *viewpoint, *top;
    if (CameraOf(f, c.target, &observer, &viewpoint, &top)) {
        // Start again from the saved vectors. Without this, slider steps would add up: 10 and then
        // 20 degrees would turn the camera by 30 instead of 20.
        Copy3(observer, g_Saved.observer);
        Copy3(viewpoint, g_Saved.viewpoint);
        Copy3(top, g_Saved.top);
        if (c.motion == CC_DISTANCE) {
            InterpolatePoint(viewpoint, observer, g_Saved.observer, value);
            return;
        }
        // A control drives a single angle; the other two stay 0.
        const double a1 = c.motion == CC_ANGLE1 ? value : 0, a2 = c.motion == CC_ANGLE2 ? value : 0,
                     a3 = c.motion == CC_ANGLE3 ? value : 0;
        if (c.target == CC_OPENGL_VIEW) {
            // The axis is a separate negated copy of the top vector, so it stays fixed while top
            // itself is rewritten by the second call.
            if (c.motion == CC_ANGLE1) {
                // Round the top vector: the horizontal turn.
                const double axis[3] = {-top[0], -top[1], -top[2]};
                RotatePointAboutAxis(viewpoint, axis, observer, -value);
                RotateVectorAboutAxis(axis, top, -value);
            } else {
                // The first angle is 0 because CC_ANGLE1 was dealt with above. The other two are
                // negated, as is the turn about the top vector.
                RotateCamera(viewpoint, top, g_Saved.top, observer, g_Saved.observer, 0, -a2, -a3);
            }
            return;
        }
        // With POR set, the first two angles keep the observer in place and swing the viewpoint
        // round it, which is why the two points trade places in the call. The third angle keeps
        // the usual order either way.
        const bool aboutObserver = c.target == CC_QUATERNION_VIEW && c.motion != CC_ANGLE3 &&
                                   TypeParameters<QuaternionParameters>(f)->POR != 0;
        if (aboutObserver)
            RotateCamera(observer, top, g_Saved.top, viewpoint, g_Saved.viewpoint, a1, a2, a3);
        else
            RotateCamera(viewpoint, top, g_Saved.top, observer, g_Saved.observer, a1, a2, a3);
        return;
    }
    // Scales the saved position from the origin: a light saved at (2, 0, -4) goes to (1, 0, -2) at
    // 50 percent and returns to its saved place at 100.
    if (double* light = LightOf(f, c.target, g_Saved.lightIndex)) {
        for (int i = 0; i < 3; ++i)
            light[i] = g_Saved.light[i] * value / 100;
        return;
    }
    // Rounded from the radius at the start of the drag: 66 at 150 percent gives 99, however many
    // steps came between.
    if (CameraWidget* w = WidgetOf(f))
        w->SetRadius((int)lround(w->radiusAtDragStart * value / 100));
}

void ApplyTypedCameraValue(Fractal* f, const CameraControl& c, double value, int record, int recordOnly)
{
    // The radius takes a short path: it neither stops the calculation nor commits anything to the
    // fractal. BeginDrag comes first because SetRadius works from the values it stores.
    if (c.target == CC_WIDGET_RADIUS) {
        if (CameraWidget* w = WidgetOf(f)) {
            w->BeginDrag();
            w->SetRadius((int)lround(w->radius * value / 100));
        }
        Refresh(f, c.target);
        return;
    }
    // Stopped before the parameters below are overwritten; with recordOnly the calculation is left
    // alone.
    if (!recordOnly)
        f->StopCalculation();
    // Saving anew makes typed values relative to the present camera: typing 10 twice turns it by
    // 20 degrees, while a slider sent 10 twice stays at 10.
    SaveCameraControlState(f, c);
    MoveFromSavedState(f, c, value);
    switch (c.target) {
    case CC_QUATERNION_VIEW:
        f->ApplyRecalculate("Observer Position", record, recordOnly);
        break;
    case CC_ATTRACTOR_VIEW:
        f->CommitAndCalculate(0, "Observer Position");
        break;
    case CC_OPENGL_VIEW:
        f->Commit3DChange(0, "Observer Position");
        break;
    default:
        // A light with shadows needs a recalculation when it moves; without them, new colours are
        // enough.
        if (LightShadow(f, c.target, g_Saved.lightIndex))
            f->CommitAndRecalculate(0, "Light Position");
        else
            f->CommitAndRecolour(0, "Light Position");
        break;
    }
    Refresh(f, c.target);
}

// Relies on the state saved at the start of the drag and does not save again, since that would
// make each step relative to the one before.
void ApplySliderCameraValue(Fractal* f, const CameraControl& c, double value, int record, int recordOnly)
{
    MoveFromSavedState(f, c, value);
    switch (c.target) {
    case CC_QUATERNION_VIEW:
        f->ApplyRecalculate("Observer Position", record, recordOnly);
        break;
    case CC_OPENGL_VIEW:
        f->ApplyRedraw3D("Observer Position", record, recordOnly);
        break;
    case CC_ATTRACTOR_VIEW:
        f->ApplyCalculate("Observer Position", record, recordOnly);
        break;
    case CC_ATTRACTOR_LIGHT:
    case CC_QUATERNION_LIGHT:
        f->ApplyRecolour("Light Position", record, recordOnly);
        break;
    // The widget radius is no fractal parameter, so there is nothing to apply and only the refresh
    // follows.
    default:
        break;
    }
    Refresh(f, c.target);
}
