// The cameras of a frame: the quaternion and attractor cameras (observer,
// viewpoint, top vector and eight lights) and the observer of the 3D view.
// Observer coordinates, distance and roll angle are splined over all keys;
// the observer is put at the interpolated distance from the viewpoint along
// the interpolated direction and the top vector rebuilt from the roll.
// Between two keys a type camera moves on a warped time, so that its
// distance changes by a constant factor per frame.
#include "document/Animation.h"

#include <math.h>
#include <string.h>

#include <vector>

#include "animation/CameraInterpolation.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"

namespace {

double Length3(const double v[3])
{
    return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double DistanceOf(const CameraFields& c)
{
    double d[3] = {c.observer[0] - c.viewpoint[0], c.observer[1] - c.viewpoint[1], c.observer[2] - c.viewpoint[2]};
    return Length3(d);
}

double Moved(const double* a, const double* b)
{
    return fabs(a[0] - b[0]) + fabs(a[1] - b[1]) + fabs(a[2] - b[2]);
}

// Places point at distance from centre along its own direction.
void PlaceAt(double point[3], const double centre[3], double distance)
{
    double v[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
    double length = Length3(v);
    if (length <= 0)
        return;
    for (int i = 0; i < 3; i++)
        point[i] = centre[i] + v[i] / length * distance;
}

// The index of key among the non-layer keys.
int KeyIndex(const NodeList& keys, const Fractal* key)
{
    int index = 0;
    for (ListNode* n = FirstKey(keys); n && n != key; n = ListNode::NextNonLayer(n))
        index++;
    return index;
}

}  // namespace

int Animation::MoveCamera(Fractal* target, int previousIndex, double cameraTime, double lightTime, bool observer,
                          const CameraState* before)
{
    CameraFields c;
    if (!(observer ? ObserverCamera(target, &c) : TypeCamera(target, &c)))
        return 0;
    // Changes count from the frame before, not from what the parameter
    // rows wrote into the camera fields a moment ago.
    CameraState now;
    CaptureCamera(c, &now);
    if (!before)
        before = &now;
    double* x = workSet->doubles[InterpolationWorkSet::TIMES];
    double* y = workSet->doubles[InterpolationWorkSet::VALUES];
    std::vector<CameraReference> references(keys.CountNonLayers() + 1);
    // kind: 0-4 camera, 5-8 light sub-kinds of light L.
    auto curve = [&](int kind, int light, double t) {
        if (observer)
            GatherObserverValues(kind < 5 ? kind : kind + 5, light, x, y, keys, references.data());
        else if (HasOwnRenderer(target))
            GatherQuaternionCameraValues(kind < 5 ? kind : kind + 4 * light, x, y, keys, references.data());
        else
            GatherAttractorCameraValues(kind < 5 ? kind : kind + 4 * light, x, y, keys, references.data());
        return SplineValue(keys.CountNonLayers(), t);
    };

    int result = 0;
    double position[3] = {curve(0, 0, cameraTime), curve(1, 0, cameraTime), curve(2, 0, cameraTime)};
    double distance = curve(3, 0, cameraTime);
    double roll = curve(4, 0, cameraTime);
    PlaceAt(position, c.viewpoint, distance);
    double top[3];
    const CameraReference& r = references[previousIndex];
    InterpolateCameraTriple(top, roll, r.direction, r.top, position, c.viewpoint);
    OrthogonalizeUpVector(position, c.viewpoint, top);
    memcpy(c.observer, position, sizeof position);
    memcpy(c.top, top, sizeof top);
    if (Moved(before->observer, c.observer) + Moved(before->top, c.top) > 1e-10)
        result |= observer ? FRAME_REDRAW3D : 7;

    static const double origin[3] = {0, 0, 0};
    const double* centre = observer ? c.viewpoint : origin;
    for (int light = 0; light < 8; light++) {
        double* p = c.light[light];
        const double* old = before->light[light];
        double moved[3] = {curve(5, light, lightTime), curve(6, light, lightTime), curve(7, light, lightTime)};
        PlaceAt(moved, centre, curve(8, light, lightTime));
        memcpy(p, moved, sizeof moved);
        bool changed = Moved(old, p) > 1e-10;
        if (observer)
            result |= changed ? FRAME_REDRAW3D : 0;
        else
            result |= changed && *c.lightFlag[light] ? 7 : FRAME_RECOLOUR;
    }
    return result;
}

int Animation::InterpolateCamera(Fractal* previous, Fractal* next, Fractal* target, double fraction,
                                 const CameraState* before)
{
    CameraFields first, second;
    if (!TypeCamera(previous, &first) || !TypeCamera(next, &second))
        return 0;
    double t0, t1;
    KeyInterval(previous, &t0, &t1);
    // The warp: the distance grows or shrinks by a constant factor.
    double from = DistanceOf(first), to = DistanceOf(second);
    double warped = fraction;
    if (from > 0) {
        double r = to / from;
        if (fabs(r - 1) >= 1e-5 && r > 0)
            warped = (pow(r, fraction) - 1) / (r - 1);
    }
    return MoveCamera(target, KeyIndex(keys, previous), t0 + warped * (t1 - t0), t0 + fraction * (t1 - t0), false,
                      before);
}

int Animation::InterpolateObserver(Fractal* target, double time, const CameraState* before)
{
    // The reference of the key before the frame.
    double t = 0;
    int index = 0;
    for (ListNode* n = FirstKey(keys); n; n = ListNode::NextNonLayer(n)) {
        ListNode* after = ListNode::NextNonLayer(n);
        if (!after || t + FrameGap(after) > time)
            break;
        t += FrameGap(after);
        index++;
    }
    return MoveCamera(target, index, time, time, true, before);
}
