// The quaternion's "Adjust" button fits its clipping planes around the
// surface the last picture found. (A light's "Relative" switch is a bound
// row of the light pages, toolwindows/LightBindings.cpp.)
#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/ParameterPages.h"

namespace {

enum { ADJUST_CLIPPING = 1303 };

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

}  // namespace

bool HandleClippingLightButton(int id)
{
    if (id != ADJUST_CLIPPING)
        return false;
    Fractal* f = CurrentFractal();
    QuaternionParameters* q = f != nullptr ? TypeParameters<QuaternionParameters>(f) : nullptr;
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
