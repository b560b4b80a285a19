// The camera widget's sphere: centred on the surface under a pixel, as
// wide in the world as r - 1 pixels at that depth, drawn as an overlay
// shaded like the object. Where the object lies in front of the sphere the
// overlay is clear; where the sphere is wholly in front it fades in towards
// its rim; where the surface cuts it, more so. Alpha-blended by the window
// with AC_SRC_ALPHA, which wants colours premultiplied by their alpha.
#include "document/TypeParameters.h"
#include "view3d/CameraWidget.h"

#include <math.h>
#include <string.h>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "fractals/quaternion/QuaternionOcclusion.h"
#include "fractals/quaternion/QuaternionShading.h"

namespace {

// Show walks a square of 2r + 1 pixels a side, builds the viewing ray of a pixel, intersects it
// with the sphere, compares the crossing with the depth in plane0 and writes one premultiplied
// colour. Centre, ray and shading point are all measured from the rays' common origin, so no
// camera position is added. The render state and the pixel steps have to be ready before the loop.
// Show sets shown last, so a failed call never sets it.
const int kBase[3] = {170, 204, 238};

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

uint32_t Premultiplied(int alpha, const int32_t rgb[3])
{
    uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
        int v = rgb[i] < 0 ? 0 : rgb[i] > 255 ? 255 : rgb[i];
        // Adding 127 rounds to nearest: 200 at alpha 127 gives 25527 / 255 = 100. After the clamp
        // no channel exceeds alpha, as premultiplied colours require.
        c[i] = (uint32_t)((v * alpha + 127) / 255);
    }
    return (uint32_t)alpha << 24 | c[0] << 16 | c[1] << 8 | c[2];
}

}  // namespace

bool CameraWidget::Show(int x, int row, int r)
{
    if (shown)
        Release();
    const QuaternionParameters* block = TypeParameters<QuaternionParameters>(owner);
    if (!owner || !HasOwnRenderer(owner) || !block || !owner->task || r < 1)
        return false;
    const FractalTask* t = owner->task;
    const Array2D* plane = t->plane0;
    const int width = owner->header->Width, height = owner->header->Height;
    if (!plane || !plane->IsAllocated() || x < 0 || row < 0 || x >= width || row >= height || x >= plane->width ||
        row >= plane->height)
        return false;
    centrePixel[0] = x;
    centrePixel[1] = row;
    dragMode = 0;
    QuaternionRenderState state;
    state.fractal = owner;
    PrepareCameraBasis(&state.camera, block);
    SetupShadowProjection(&state, block);
    PrepareLights(state.lights, owner, block);
    double O[3], A[3], B[3];
    ComputePixelSteps(block, width, height, O, A, B);
    const float* depth = static_cast<const float*>(plane->data);
    const float d = depth[(size_t)row * plane->width + x];
    // Written this way the test also refuses NaN: without a surface under the pixel there is no
    // depth to centre on.
    if (!(d > 0))
        return false;
    double edge[3];
    for (int i = 0; i < 3; ++i) {
        // A depth is a multiple of the unnormalised pixel ray, so the ray times d is the surface
        // point; the same d at x + r - 1 gives the rim.
        centre[i] = (x * A[i] + row * B[i] + O[i]) * d;
        edge[i] = ((x + r - 1) * A[i] + row * B[i] + O[i]) * d - centre[i];
    }
    worldRadius = sqrt(Dot(edge, edge));
    if (!AllocateOverlay(r))
        return false;
    const double R2 = worldRadius * worldRadius, c2 = Dot(centre, centre);
    uint32_t* pixels = static_cast<uint32_t*>(bits);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = x + dx, py = row + dy;
            const double rho = sqrt((double)dx * dx + (double)dy * dy) / r;
            if (px < 0 || py < 0 || px >= width || py >= height || rho > 1)
                continue;
            double ray[3], u[3];
            for (int i = 0; i < 3; ++i)
                ray[i] = px * A[i] + py * B[i] + O[i];
            const double length = sqrt(Dot(ray, ray));
            for (int i = 0; i < 3; ++i)
                u[i] = ray[i] / length;
            // The ray passes closest to the centre at distance b; D is the square of half the
            // chord, negative when the ray misses.
            const double b = Dot(u, centre), D = b * b - c2 + R2;
            if (D < 0)
                continue;
            const double root = D > 0 ? sqrt(D) : 0, nearest = b - root, farthest = b + root;
            const float hit = px < plane->width && py < plane->height ? depth[(size_t)py * plane->width + px] : -1;
            int alpha;
            // Halfway to the rim rho is 0.5: a sphere wholly in front gets alpha 127, one cut by
            // the surface 0.25 * 255 = 63.
            if (hit > 0) {
                // Scales the stored multiple to a true distance, comparable with nearest and
                // farthest, which are measured along the unit ray.
                const double s = hit * length;
                if (D == 0)
                    alpha = b > s ? 0 : (int)(rho * 255);
                else if (s <= nearest && s <= farthest)
                    alpha = 0;
                else if (s > farthest)
                    alpha = (int)(rho * 255);
                else
                    alpha = (int)(rho * rho * 255);
            } else {
                // No surface behind this pixel, so the sphere is opaque.
                alpha = 255;
            }
            if (alpha == 0)
                continue;
            double P[3], n[3];
            for (int i = 0; i < 3; ++i) {
                P[i] = u[i] * nearest;
                n[i] = P[i] - centre[i];
            }
            const double nl = sqrt(Dot(n, n));
            for (double& v : n)
                v = nl > 0 ? v / nl : 0;
            int32_t colour[3] = {kBase[0], kBase[1], kBase[2]};
            ShadeSurfacePoint(&state, block, P, P, n, colour, 0, 0, px, py, 1.0);
            pixels[(size_t)(r + dy) * overlayWidth + (r + dx)] = Premultiplied(alpha, colour);
        }
    shown = 1;
    return true;
}
