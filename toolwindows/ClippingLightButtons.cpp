// Two camera buttons of the 3D pages: "Adjust" fits the quaternion's
// clipping planes around the surface the last picture found, and a light's
// "Relative" box moves its position between world coordinates and those of
// the camera, so the light stays where it is while it starts or stops
// following the observer.
#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "fractals/attractor/Camera.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/ParameterPages.h"

namespace {

enum { ADJUST_CLIPPING = 1303, QUATERNION_LIGHT_RELATIVE = 1333, ATTRACTOR_LIGHT_RELATIVE = 2480 };

// The share of the surface's depth range kept free before and behind it.
const double kClippingMargin = 0.05;

// The depth plane holds distances as fractions of the back clipping plane
// (0 where no surface was hit). The planes are set just around the nearest
// and farthest surface; false for a picture without two different depths.
bool FitClippingPlanes(Fractal* f, const QuaternionParameters* q, double* front, double* back)
{
    FractalTask* task = f->task;
    if (task == nullptr || task->plane0 == nullptr || !task->plane0->IsAllocated())
        return false;
    const Array2D* plane = task->plane0;
    const float* d = static_cast<const float*>(plane->data);
    double nearest = 0, farthest = 0;
    for (size_t i = 0, n = (size_t)plane->width * plane->height; i < n; ++i) {
        if (!(d[i] > 0))
            continue;
        if (nearest == 0 || d[i] < nearest)
            nearest = d[i];
        if (d[i] > farthest)
            farthest = d[i];
    }
    if (!(farthest > nearest))
        return false;
    const double scale = q->backClippingPlane;
    const double margin = kClippingMargin * (farthest - nearest) * scale;
    *front = nearest * scale - margin > 0 ? nearest * scale - margin : 0;
    *back = farthest * scale + margin;
    return true;
}

// The selected light's position converted to the box's new state; false
// when the box already says what the light is.
template <class Block>
bool ConvertLight(Block* b, int light, int checked, void (*toCamera)(const Block*, const double*, double*),
                  void (*toWorld)(const Block*, const double*, double*))
{
    if (b == nullptr || checked < 0 || light < 0 || light > 7 || (checked != 0) == (b->lights.relative[light] != 0))
        return false;
    double converted[3];
    (checked ? toCamera : toWorld)(b, b->lights.position[light], converted);
    for (int k = 0; k < 3; ++k)
        b->lights.position[light][k] = converted[k];
    b->lights.relative[light] = checked ? 1 : 0;
    return true;
}

}  // namespace

bool HandleClippingLightButton(int id)
{
    if (id != ADJUST_CLIPPING && id != QUATERNION_LIGHT_RELATIVE && id != ATTRACTOR_LIGHT_RELATIVE)
        return false;
    Fractal* f = CurrentFractal();
    if (f == nullptr)
        return true;
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    bool changed = false;
    if (id == ADJUST_CLIPPING) {
        double front, back;
        if (q != nullptr && FitClippingPlanes(f, q, &front, &back)) {
            f->StopCalculation();
            q->frontClippingPlane = front;
            q->backClippingPlane = back;
            CommitEntry(f, EC_RECALCULATE_IF_CHANGED, "Adjust Clipping Plane", 1, 0);
            RefreshParameterWindow(f);
        }
        return true;
    }
    const int checked = ReadControlCheck(id);
    if (id == QUATERNION_LIGHT_RELATIVE)
        changed = ConvertLight(q, g_QuaternionSelectedLight, checked, &QuaternionWorldToCamera,
                               &QuaternionCameraToWorld);
    else
        changed = ConvertLight(TypeParameters<AttractorParameters>(f), g_AttractorSelectedLight, checked,
                               &AttractorWorldToCamera, &AttractorCameraToWorld);
    if (changed) {
        CommitEntry(f, EC_RECOLOUR_IF_CHANGED, "Light Relative", 1, 0);
        RefreshParameterWindow(f);
    }
    return true;
}
