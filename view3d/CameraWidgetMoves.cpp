// The camera widget's handles: the camera handle puts the observer on the
// sphere (near or far half) under the mouse, the top handle turns the top
// vector, the radius changes with the camera kept in its direction from
// the centre. The top handle is the projection of a short step along the
// top vector from the camera, kept within 10 pixels of the camera handle.
#include "document/TypeParameters.h"
#include "view3d/CameraWidget.h"

#include <math.h>

#include "animation/CameraVectors.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "fractals/quaternion/QuaternionCamera.h"

namespace {

// Keeps three forms of each handle in step: its pixel, its camera-space vector and its world-space
// vector. Moving the camera sets cameraPoint and camera first, then TopToCamera derives the
// camera-space top vector from them, and PlaceTopHandle projects it, limits it and renews the
// tooltips. Changing the top vector runs the other way, from camera space to world, and ends in
// the same PlaceTopHandle. A radius change goes through MoveCamera and needs an earlier BeginDrag.
// Handle pixels count y from the top, while centrePixel and the rays count rows from the bottom,
// hence the repeated height - 1 - y.
double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector is left as it is, so no division by zero occurs, but callers then do not get a
// unit vector.
void Normalize(double v[3])
{
    const double l = sqrt(Dot(v, v));
    if (l > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= l;
}

// The unit ray of pixel (x, row) in camera space.
void PixelRay(const Fractal* f, int x, int row, double u[3])
{
    double O[3], A[3], B[3];
    ComputePixelSteps(TypeParameters<QuaternionParameters>(f), f->header->Width, f->header->Height, O, A, B);
    for (int i = 0; i < 3; ++i)
        u[i] = x * A[i] + row * B[i] + O[i];
    Normalize(u);
}

// In the order of the squares in UpdateTooltips: camera handle first, top handle second.
const char* const kTooltipTexts[2] = {
    "Camera position\n\nUse left mouse button to move the\ncamera around on the surface of\nthe sphere",
    "Top vector\n\nUse left mouse button to adjust it"};

}  // namespace

// SetRadius uses both values to find the handle's place relative to the old rim, so this must run
// before the first radius step.
void CameraWidget::BeginDrag()
{
    radiusAtDragStart = radius;
    handleAtDragStart[0] = cameraHandle[0];
    handleAtDragStart[1] = cameraHandle[1];
}

// The top handle from the camera-space top vector: the projection of a
// step of 0.02 |centre z| along it from the camera point.
static void PlaceTopHandle(CameraWidget* w)
{
    const Fractal* f = w->owner;
    const int width = f->header->Width, height = f->header->Height;
    double O[3], A[3], B[3], sx, sy;
    ComputePixelSteps(TypeParameters<QuaternionParameters>(f), width, height, O, A, B);
    ComputeProjectionScale(width / 2, height / 2, width, height, O, &sx, &sy);
    // The step grows with the centre's depth, so the handle's offset on screen stays about the
    // same for near and far spheres.
    const double step = fabs(w->centre[2]) * 0.02;
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = w->cameraPoint[i] + w->topVectorCamera[i] * step;
    const double px = p[0] / p[2] * sx * width * 0.5 + width / 2.0;
    const double py = p[1] / p[2] * sy * height * 0.5 + height / 2.0;
    w->topHandle[0] = (int)lround(px);
    // From a row counted from the bottom to y from the top: at height 480, row 100 becomes y 379.
    w->topHandle[1] = height - (int)lround(py) - 1;
    // Limited before the tooltips are placed, so that the tooltip square lies where the handle
    // finally is.
    w->LimitTopHandle();
    w->UpdateTooltips();
}

// The camera-space form of the world top vector at the camera.
static void TopToCamera(CameraWidget* w)
{
    const QuaternionParameters* block = TypeParameters<QuaternionParameters>(w->owner);
    double tip[3], tipCamera[3];
    // The conversion works on points, not directions, so the tip of the vector is converted and
    // the camera point subtracted. This requires camera and cameraPoint to be the same point
    // already.
    for (int i = 0; i < 3; ++i)
        tip[i] = w->camera[i] + w->topVector[i];
    QuaternionWorldToCamera(block, tip, tipCamera);
    for (int i = 0; i < 3; ++i)
        w->topVectorCamera[i] = tipCamera[i] - w->cameraPoint[i];
    Normalize(w->topVectorCamera);
}

void CameraWidget::MoveCamera(int x, int y, int frontHalf, const double savedCam[3], const double savedTop[3],
                              int fromFractal)
{
    if (!owner || !owner->typeParameters)
        return;
    const int height = owner->header->Height;
    int row = height - 1 - y;
    const double dx = x - centrePixel[0], dy = row - centrePixel[1];
    const double distance = sqrt(dx * dx + dy * dy);
    // Pulled just inside the rim, where the ray still meets the sphere. With radius 66 and a mouse
    // 131 pixels to the right, the offset becomes 131 * 66 / 132 = 65.5, cut to a whole pixel.
    if (distance + 1 > radius) {
        x = (int)(centrePixel[0] + dx * radius / (distance + 1));
        row = (int)(centrePixel[1] + dy * radius / (distance + 1));
    }
    double u[3];
    PixelRay(owner, x, row, u);
    // The ray u * t meets the sphere where t = b - sqrt(D) or b + sqrt(D). For a centre 10
    // straight ahead and radius 2, b is 10 and D is 4, giving 8 for the near and 12 for the far
    // half.
    const double b = Dot(u, centre), D = b * b - Dot(centre, centre) + worldRadius * worldRadius;
    // The ray misses the sphere; no field has been changed yet, so the handles stay as they were.
    if (D < 0)
        return;
    cameraHandle[0] = x;
    cameraHandle[1] = height - 1 - row;
    double along;
    if (D > 0) {
        front = (BYTE)(frontHalf != 0);
        along = front ? b - sqrt(D) : b + sqrt(D);
    } else {
        // The ray only touches the sphere, so there is one point and it counts as near whatever
        // was asked.
        front = 1;
        along = b;
    }
    for (int i = 0; i < 3; ++i)
        cameraPoint[i] = u[i] * along;
    const QuaternionParameters* block = TypeParameters<QuaternionParameters>(owner);
    QuaternionCameraToWorld(block, cameraPoint, camera);
    if (fromFractal) {
        topVector[0] = block->top_x;
        topVector[1] = block->top_y;
        topVector[2] = block->top_z;
    } else {
        // The turn that takes the old direction from the centre to the new one is applied to the
        // saved top vector too, so the view keeps its tilt relative to the sphere.
        double centreWorld[3], from[3], to[3];
        QuaternionCameraToWorld(block, centre, centreWorld);
        for (int i = 0; i < 3; ++i) {
            from[i] = savedCam[i] - centreWorld[i];
            to[i] = camera[i] - centreWorld[i];
        }
        RotateByVectorPair(from, to, savedTop, topVector);
    }
    // Needs the new camera, cameraPoint and topVector, so it follows all three, and the handle
    // follows it.
    TopToCamera(this);
    PlaceTopHandle(this);
}

void CameraWidget::MoveTopVector(int x, int y)
{
    if (!owner || !owner->typeParameters)
        return;
    double u[3], n[3];
    PixelRay(owner, x, owner->header->Height - 1 - y, u);
    // The radius at the camera is the normal of the plane in which the top vector may turn.
    for (int i = 0; i < 3; ++i)
        n[i] = cameraPoint[i] - centre[i];
    Normalize(n);
    const double across = Dot(n, u);
    // The ray runs parallel to the plane and has no single meeting point, so the old top vector
    // stays.
    if (across == 0)
        return;
    // Distance along the ray to the plane through cameraPoint. The vector from cameraPoint to that
    // hit is the new top vector, across the radius by construction.
    const double t = Dot(n, cameraPoint) / across;
    double P[3], world[3];
    for (int i = 0; i < 3; ++i) {
        P[i] = u[i] * t;
        topVectorCamera[i] = P[i] - cameraPoint[i];
    }
    Normalize(topVectorCamera);
    QuaternionCameraToWorld(TypeParameters<QuaternionParameters>(owner), P, world);
    for (int i = 0; i < 3; ++i)
        topVector[i] = world[i] - camera[i];
    Normalize(topVector);
    PlaceTopHandle(this);
}

void CameraWidget::SetRadius(int r)
{
    // Show rebuilds the sphere at the new radius round the same pixel. When it fails, the camera
    // and handle are not recomputed.
    if (!Show(centrePixel[0], centrePixel[1], r))
        return;
    const double hx = handleAtDragStart[0] - centrePixel[0];
    // The handle's y counts from the top, the centre's row from the bottom.
    const double hy = (owner->header->Height - 1 - handleAtDragStart[1]) - centrePixel[1];
    const double length = sqrt(hx * hx + hy * hy);
    // The handle's distance from the centre as a share of the old radius, at most 1. A handle 33
    // pixels out on a radius of 66 gives 0.5, so at radius 100 it lands 50 pixels out in the same
    // direction.
    const double k = radiusAtDragStart > 0 && length / radiusAtDragStart < 1 ? length / radiusAtDragStart : 1;
    // A handle exactly on the centre has no direction and stays on the centre.
    const double ex = length > 0 ? hx / length : 0, ey = length > 0 ? hy / length : 0;
    // Separate copies are passed because MoveCamera overwrites camera and topVector before it has
    // finished with the saved ones.
    double keptCamera[3], keptTop[3];
    for (int i = 0; i < 3; ++i) {
        keptCamera[i] = savedCamera[i] = camera[i];
        keptTop[i] = savedTopVector[i] = topVector[i];
    }
    const int x = (int)(centrePixel[0] + r * k * ex);
    const int row = (int)(centrePixel[1] + r * k * ey);
    MoveCamera(x, owner->header->Height - 1 - row, front, keptCamera, keptTop, 0);
}

void CameraWidget::PlaceFromObserver(double observer[3])
{
    if (!owner || !owner->typeParameters)
        return;
    const QuaternionParameters* block = TypeParameters<QuaternionParameters>(owner);
    double centreWorld[3], d[3];
    QuaternionCameraToWorld(block, centre, centreWorld);
    for (int i = 0; i < 3; ++i)
        d[i] = observer[i] - centreWorld[i];
    const double length = sqrt(Dot(d, d));
    // With the centre at the origin and worldRadius 2, a typed (0, 0, 5) becomes (0, 0, 2). An
    // observer exactly at the centre has no direction and is taken unchanged.
    if (length > 0)
        for (int i = 0; i < 3; ++i)
            observer[i] = centreWorld[i] + d[i] * worldRadius / length;
    for (int i = 0; i < 3; ++i)
        camera[i] = observer[i];
    QuaternionWorldToCamera(block, camera, cameraPoint);
    const int width = owner->header->Width, height = owner->header->Height;
    double O[3], A[3], B[3], sx, sy;
    ComputePixelSteps(block, width, height, O, A, B);
    ComputeProjectionScale(width / 2, height / 2, width, height, O, &sx, &sy);
    const double px = cameraPoint[0] / cameraPoint[2] * sx * width * 0.5 + width / 2.0;
    const double py = cameraPoint[1] / cameraPoint[2] * sy * height * 0.5 + height / 2.0;
    cameraHandle[0] = (int)lround(px);
    cameraHandle[1] = height - (int)lround(py) - 1;
    // The world top vector is kept; only its camera-space form and its handle are worked out again
    // for the new camera.
    TopToCamera(this);
    PlaceTopHandle(this);
}

void CameraWidget::PlaceTopVector(const double top[3])
{
    if (!owner || !owner->typeParameters)
        return;
    for (int i = 0; i < 3; ++i)
        topVectorCamera[i] = top[i];
    // As in TopToCamera, the tip is converted as a point and the camera subtracted, here from
    // camera space to world.
    double tip[3], world[3];
    for (int i = 0; i < 3; ++i)
        tip[i] = cameraPoint[i] + top[i];
    QuaternionCameraToWorld(TypeParameters<QuaternionParameters>(owner), tip, world);
    for (int i = 0; i < 3; ++i)
        topVector[i] = world[i] - camera[i];
    Normalize(topVector);
    PlaceTopHandle(this);
}

void CameraWidget::LimitTopHandle()
{
    const double dx = topHandle[0] - cameraHandle[0], dy = topHandle[1] - cameraHandle[1];
    const double d = sqrt(dx * dx + dy * dy);
    // Shortened along its direction: an offset of (30, 40) is 50 long and becomes (6, 8).
    if (d > 10) {
        topHandle[0] = cameraHandle[0] + (int)lround(dx * 10 / d);
        topHandle[1] = cameraHandle[1] + (int)lround(dy * 10 / d);
    }
}

void CameraWidget::UpdateTooltips()
{
    // The old pair is removed first, so that moving a handle does not register its tooltip twice.
    if (tooltipsRegistered)
        g_RemoveCameraTooltips(this);
    const RECT squares[2] = {
        {cameraHandle[0] - 2, cameraHandle[1] - 2, cameraHandle[0] + 2, cameraHandle[1] + 2},
        {topHandle[0] - 2, topHandle[1] - 2, topHandle[0] + 2, topHandle[1] + 2}};
    g_AddCameraTooltips(this, squares, kTooltipTexts);
    // Tells Release and the next update that there are tooltips to remove.
    tooltipsRegistered = 1;
}
