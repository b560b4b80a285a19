// Ambient occlusion and shadow maps of a quaternion image. Occlusion
// samples a kernel of random vectors around each surface point in camera
// space and asks the per-pixel camera distances whether the surface seen
// there lies in front; shadows draw each visible surface point, with a
// streak behind it, into parallel-projection depth maps of the lights.
#include "fractals/quaternion/QuaternionOcclusion.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <new>
#include "calc/task/TaskBuffers.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/MemoryBudget.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Vector.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "fractals/quaternion/QuaternionRun.h"
#include "fractals/quaternion/QuaternionProgress.h"
#include "fractals/quaternion/QuaternionShading.h"

namespace {

const double kDegree = 0.017453292519444445;   // 3.1415926535 / 180
// Fill value of an empty map cell. DrawShadowCell replaces a cell just when the new z is smaller,
// so the starting value has to lie above the depths a streak can bring.
const float kNothingSeen = 1e20f;

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Row progress of both passes: posted when it moved on by more than 1%.
struct PassProgress {
    Fractal* fractal;
    // Both passes start this at -1, so row 0 (done = 0) is already posted.
    double lastPosted;
    void BeforeRow(int y, int height)
    {
        // A picture of one row would divide by zero here; it reports 0 instead.
        const double done = height > 1 ? (double)y / (height - 1) : 0.0;
        SetQuaternionProgress(fractal->task, done);
        if (done > lastPosted + 0.01) {
            lastPosted = done;
            PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
        }
    }
};

// Occlusion of one surface pixel: the share of samples whose projected
// surface closes the cone above the normal, scaled by the strength.
float OcclusionAt(const float* distances, int planeWidth, int height, int width, const float* kernel, int samples,
                  const double P[3], const double n[3], double radius, double cone, double pX, double pY,
                  double strength)
{
    // P, the kernel offsets and n are in camera space with the observer at the origin, so the
    // length of a vector is directly comparable with the entries of distances.
    const double distP = sqrt(Dot(P, P));
    double occlusion = 0;
    int count = 0;
    for (int k = samples - 1; k >= 0; --k) {
        double S[3] = {P[0] + kernel[3 * k], P[1] + kernel[3 * k + 1], P[2] + kernel[3 * k + 2]};
        // Perspective projection of the sample back to image coordinates: x / z and y / z scaled
        // by pX and pY, then moved from the image centre to the pixel origin.
        double cx = S[0] / S[2] * pX * 0.5 * width + width / 2 + 0.5;
        double cy = S[1] / S[2] * pY * 0.5 * height + height / 2 + 0.5;
        // A sample with S[2] equal to 0 projects to infinity or NaN. The negated test catches
        // both, since comparisons with NaN are false, and it keeps the conversion to long below
        // within range.
        if (!(cx > -1e9 && cx < 1e9 && cy > -1e9 && cy < 1e9))
            continue;
        // The half added above makes this the nearest pixel; rounding it
        // once more would shift every sample half a pixel to the right and
        // up, and a flat surface would occlude itself.
        long column = (long)floor(cx), row = (long)floor(cy);
        if (column < 0 || column >= planeWidth || row < 0 || row >= height)
            continue;
        const double sd = distances[row * planeWidth + column];
        // A negative distance marks a pixel without surface. Leaving before the count goes up
        // keeps such samples out of the average instead of letting them count as open.
        if (sd < 0)
            continue;
        // Counted before the next test on purpose: a sample that sees surface but is not covered
        // by it adds nothing to the sum and still lowers the average.
        ++count;
        const double s2 = Dot(S, S);
        // Two cases close nothing: the surface seen there lies at least radius farther from the
        // camera than P, or the sample itself is nearer to the camera than that surface and so
        // stands in the open. Squares are compared to put off the square root.
        if (sd - distP >= radius || s2 < sd * sd)
            continue;
        // Moves the sample along its own view ray onto the surface seen there; v then leads from P
        // to that surface point.
        const double scale = sd / sqrt(s2);
        double v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = S[i] * scale - P[i];
        // Cosine between the normal and the direction to the closing surface. If that point
        // coincides with P the division gives NaN, the comparison below is false and the sample
        // adds nothing.
        const double c = Dot(v, n) / sqrt(Dot(v, v));
        // Weight grows linearly from 0 at the edge of the cone to 1 along the normal. With cone =
        // 0.5, a cosine of 0.75 adds 0.25 / 0.5 = 0.5.
        if (c > cone)
            occlusion += (c - cone) / (1 - cone);
    }
    // Avoids dividing by zero when no sample landed on surface, or when there are no samples; the
    // result is then the top of the range.
    if (count == 0)
        return 1.0f;
    // Example: an average of 0.25 at strength 1 gives 0.5; at strength 3 it gives 1.5, which is
    // cut to 1.
    double value = occlusion / count * 2 * strength;
    return (float)(value < 0 ? 0 : (value > 1 ? 1 : value));
}

// Lowers the cells under one walk position (a square of shadowMapMultiplier
// cells around it) to z.
void DrawShadowCell(Array2D& map, float u, float v, float z, double half)
{
    // Half-open cell range, rounded at both ends. With u = 10 and half = 1 it runs from 9 up to
    // but not including 11, so cells 9 and 10 are touched. A square wholly outside the map ends up
    // with an empty range after the clamping below.
    int x0 = (int)(u - half + 0.5), x1 = (int)(u + half + 0.5);
    int y0 = (int)(v - half + 0.5), y1 = (int)(v + half + 0.5);
    if (x0 < 0)
        x0 = 0;
    if (y0 < 0)
        y0 = 0;
    if (x1 > map.width)
        x1 = map.width;
    if (y1 > map.height)
        y1 = map.height;
    // Keeping the minimum makes the result independent of the order in which pixels and streaks
    // are drawn.
    float* cells = static_cast<float*>(map.data);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (z < cells[y * map.width + x])
                cells[y * map.width + x] = z;
}

// The streak from a to b (light space) into the map of one light.
void DrawShadowStreak(Array2D& map, const float a[3], const float b[3], double half)
{
    // Light space runs from -1 to 1 across the map: with 400 cells, -1 falls on 0 and 0 on 200.
    // Only the start was checked by RenderShadows; the end b may lie outside, where DrawShadowCell
    // clips it.
    float ua = (a[0] + 1) * map.width * 0.5f, va = (a[1] + 1) * map.height * 0.5f;
    float ub = (b[0] + 1) * map.width * 0.5f, vb = (b[1] + 1) * map.height * 0.5f;
    float du = ub - ua, dv = vb - va, dz = b[2] - a[2];
    float major = fabsf(du) > fabsf(dv) ? fabsf(du) : fabsf(dv);
    if (!(major < 1e7f))
        return;   // a streak of no finite length
    // Walks one cell per step along the longer axis. With du = 6, dv = 3 and dz = 1.2 the
    // increments become 1, 0.5 and 0.2, and 7 positions are drawn, both ends included.
    int steps = (int)(major + 0.5f);
    // A streak seen end-on has no length in the map. It skips the division and draws its single
    // position at the z of a.
    if (major > 0) {
        du /= major;
        dv /= major;
        dz /= major;
    }
    float u = ua, v = va, z = a[2];
    for (int i = 0; i <= steps; ++i) {
        DrawShadowCell(map, u, v, z, half);
        u += du;
        v += dv;
        z += dz;
    }
}

// FNV-1a over what the maps are drawn with: the light cameras (which follow
// the lights' positions, their relative switches and the observer), which
// lights are on and cast shadows, the streak's length, the maps' size.
uint64_t ShadowSettingsDigest(const QuaternionRenderState& state, const QuaternionParameters* q, int width,
                              int height)
{
    uint64_t digest = 14695981039346656037ull;
    // Hashes the raw bytes, so the order of the calls below is part of the digest and any change
    // in a value's bits counts as a change of settings.
    auto add = [&digest](const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            digest ^= static_cast<const uint8_t*>(bytes)[i];
            digest *= 1099511628211ull;
        }
    };
    // These must already be filled in by SetupShadowProjection. They also depend on the nearest
    // and farthest depth, so a changed surface range alters the digest too.
    add(state.shadowProjections, sizeof state.shadowProjections);
    add(q->lights.enabled, sizeof q->lights.enabled);
    add(q->lights.shadow, sizeof q->lights.shadow);
    add(&q->shadowDepth, sizeof q->shadowDepth);
    add(&q->shadowMapMultiplier, sizeof q->shadowMapMultiplier);
    add(&width, sizeof width);
    add(&height, sizeof height);
    // Never the digest of a cache that drew nothing yet.
    return digest ? digest : 1;
}

}  // namespace

// Turns the depths into camera distances, builds a normal for each pixel from its right and upper
// neighbours, and lets OcclusionAt sample around it. The cache keys are written at the very end,
// after a complete pass.
void RenderAmbientOcclusion(Fractal* fractal, float* distances)
{
    const QuaternionParameters* q = TypeParameters<QuaternionParameters>(fractal);
    FractalTask* task = fractal->task;
    QuaternionSurfaceCache* cache = QuaternionCacheOf(q);
    if (!q->AOEnabled || !task || !cache || !task->plane0->IsAllocated())
        return;
    Array2D& depthPlane = *task->plane0;
    Array2D& aoPlane = *task->plane2;
    const bool sameSize = aoPlane.IsAllocated() && aoPlane.width == depthPlane.width &&
                          aoPlane.height == depthPlane.height && aoPlane.cellSize == 4;
    // AOIntensity is stored below but not compared here, so changing it alone does not start the
    // pass again.
    if (cache->aoCacheRadius == q->AORadius && cache->aoCacheStrength == q->AOStrength &&
        cache->aoCacheSamples == q->AOSamples && cache->aoCacheConeRadius == q->AOConeRadius && sameSize)
        return;
    // A fitting plane is reused and cleared. A newly allocated one must match the depth plane's
    // size, because the loop below indexes both with the same row width.
    if (sameSize)
        aoPlane.Fill(0);
    else if (!AllocatePlane(&aoPlane, TaskLayoutOf(fractal)[TB_OCCLUSION]) || aoPlane.width != depthPlane.width ||
             aoPlane.height != depthPlane.height)
        return;

    const int width = fractal->header->Width;
    const int height = fractal->header->Height < depthPlane.height ? fractal->header->Height : depthPlane.height;
    const int samples = q->AOSamples < 0 ? 0 : (q->AOSamples > AO_MAX_SAMPLES ? AO_MAX_SAMPLES : q->AOSamples);
    // AOConeRadius is the full opening angle in degrees; half of it is the angle from the normal.
    // 120 gives cos(60°), about 0.5.
    const double cone = cos(q->AOConeRadius / 2 * kDegree);
    // One vector more than needed, so the array is not empty with 0 samples. From here on each way
    // out has to delete it.
    float* kernel = new (std::nothrow) float[3 * (samples + 1)];
    if (!kernel)
        return;
    BuildAoKernel(10, samples, 100, kernel);
    double c0[3], cx[3], cy[3], pX, pY;
    ComputePixelSteps(q, width, height, c0, cx, cy);
    ComputeProjectionScale(width / 2, height / 2, width, height, c0, &pX, &pY);
    // Fills distances, which OcclusionAt reads for the whole picture, and yields the sampling
    // radius. It has to finish before the first pixel is shaded, hence the command check right
    // after it.
    const double radius = DepthToPositions(fractal, distances, c0, cx, cy);
    if (task->command) {
        delete[] kernel;
        return;
    }
    for (int k = 0; k < samples; ++k) {
        // One random length between 0 and radius for the whole vector, so its direction is kept.
        // The division by 32767 relies on that being RAND_MAX, as it is in the Microsoft runtime.
        float length = (float)rand() / 32767 * (float)radius;
        for (int i = 0; i < 3; ++i)
            kernel[3 * k + i] *= length;
    }

    const int pw = depthPlane.width;
    const float* depth = static_cast<const float*>(depthPlane.data);
    float* out = static_cast<float*>(aoPlane.data);
    PassProgress progress = {fractal, -1};
    // The last row is left out because its pixels have no neighbour in the row after them.
    for (int y = 0; y + 1 < height; ++y) {
        progress.BeforeRow(y, height);
        if (task->command) {
            delete[] kernel;
            return;
        }
        // The image's last column and the spare column stay open: their
        // right-hand neighbour would lie past the image.
        for (int x = 0; x + 1 < width; ++x) {
            // Written first, so a pixel whose own or neighbouring depth is missing stays at 0,
            // unoccluded.
            out[y * pw + x] = 0;
            const float d = depth[y * pw + x], dRight = depth[y * pw + x + 1], dUp = depth[(y + 1) * pw + x];
            if (!(d > 0 && dRight > 0 && dUp > 0))
                continue;
            double P[3], a[3], b[3], n[3];
            for (int i = 0; i < 3; ++i) {
                // The ray starts at the observer, which is the origin of camera space; a depth
                // times the ray is therefore the surface point itself.
                double ray = c0[i] + x * cx[i] + y * cy[i];
                double qRight = dRight * (ray + cx[i]), qUp = dUp * (ray + cy[i]);
                P[i] = d * ray;
                a[i] = qRight - P[i];
                b[i] = qRight - qUp;
            }
            // The operand order sets the side the normal points to. With P = (0,0,1), right
            // neighbour (1,0,1) and upper neighbour (0,1,1), a is (1,0,0) and b is (1,-1,0); their
            // cross product (0,0,-1) points back to the camera.
            CrossProduct(a, b, n);
            NormalizeVector(n);
            out[y * pw + x] = OcclusionAt(distances, pw, height, width, kernel, samples, P, n, radius, cone, pX, pY,
                                          q->AOStrength);
        }
    }
    delete[] kernel;
    SetQuaternionProgress(task, 1.0);
    PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
    cache->aoCacheConeRadius = q->AOConeRadius;
    cache->aoCacheRadius = q->AORadius;
    cache->aoCacheStrength = q->AOStrength;
    cache->aoCacheIntensity = q->AOIntensity;
    cache->aoCacheSamples = q->AOSamples;
}

void RenderAmbientOcclusion(Fractal* fractal)
{
    // The block is released with free, so it has to come from the C heap. Without memory the pass
    // is skipped.
    if (float* distances = static_cast<float*>(ZeroedBlock(TaskLayoutOf(fractal)[TB_OCCLUSION]))) {
        RenderAmbientOcclusion(fractal, distances);
        free(distances);
    }
}

void SetupShadowProjection(QuaternionRenderState* state, const QuaternionParameters* q)
{
    Fractal* fractal = state->fractal;
    FractalTask* task = fractal ? fractal->task : nullptr;
    const int W = fractal ? fractal->header->Width : 0, H = fractal ? fractal->header->Height : 0;
    // Starts reversed, so that near greater than far afterwards means no positive depth was found.
    double nearDepth = 1e20, farDepth = -1e20;
    if (task && task->plane0->IsAllocated()) {
        const Array2D& plane = *task->plane0;
        const float* depth = static_cast<const float*>(plane.data);
        for (int y = 0; y < H && y < plane.height; ++y)
            for (int x = 0; x < W && x < plane.width; ++x) {
                float d = depth[y * plane.width + x];
                if (d > 0) {
                    nearDepth = d < nearDepth ? d : nearDepth;
                    farDepth = d > farDepth ? d : farDepth;
                }
            }
    }
    if (nearDepth > farDepth)
        nearDepth = farDepth = 1;   // no surface: any frame will do, nothing is shaded with it

    double corner[3], stepX[3], stepY[3];
    ComputeViewPlane(q, W, H, corner, stepX, stepY);
    const double observer[3] = {q->Obs_x, q->Obs_y, q->Obs_z};
    // Point at fraction t of the way from the observer to the view-plane point of pixel (x, y): t
    // = 0 is the observer, t = 1 the view plane. This is the unit plane0 stores its depths in.
    auto at = [&](int x, int y, double t, double out[3]) {
        for (int i = 0; i < 3; ++i)
            out[i] = observer[i] + t * (corner[i] + x * stepX[i] + y * stepY[i] - observer[i]);
    };
    double n1[3], n2[3], f1[3], f2[3], f00[3], n11[3], centre[3], d1[3], d2[3];
    at(W - 1, 0, nearDepth, n1);
    at(0, H - 1, nearDepth, n2);
    at(W - 1, 0, farDepth, f1);
    at(0, H - 1, farDepth, f2);
    at(0, 0, farDepth, f00);
    at(W - 1, H - 1, nearDepth, n11);
    for (int i = 0; i < 3; ++i) {
        // Middle of the visible volume: the mean of the midpoints of its near and far
        // cross-sections.
        centre[i] = ((n1[i] + n2[i]) / 2 + (f1[i] + f2[i]) / 2) / 2;
        d1[i] = f1[i] - f2[i];
        d2[i] = f00[i] - n11[i];
    }
    const double l1 = sqrt(Dot(d1, d1)), l2 = sqrt(Dot(d2, d2));
    // Half the longer of the far section's diagonal and the diagonal through the volume. With
    // diagonals of 6 and 8, R is 4.
    const double R = 0.5 * (l1 > l2 ? l1 : l2);

    for (int i = 0; i < 8; ++i) {
        double L[3];
        if (q->lights.relative[i]) {
            QuaternionCameraToWorld(q, q->lights.position[i], L);
        } else {
            for (int k = 0; k < 3; ++k)
                L[k] = (float)q->lights.position[i][k];
        }
        // The projection is parallel: this one direction, from the light to the centre, serves the
        // whole picture. The light's distance has no influence.
        double f[3] = {centre[0] - L[0], centre[1] - L[1], centre[2] - L[2]};
        double up[3] = {q->top_x, q->top_y, q->top_z};
        // A light exactly above or below the centre could be parallel to the top vector, which
        // would leave no cross product to normalise; the x axis stands in for it.
        if (f[0] == 0 && f[2] == 0) {
            up[0] = 1;
            up[1] = up[2] = 0;
        }
        double right[3], u[3];
        NormalizeVector(f);
        CrossProduct(f, up, right);
        NormalizeVector(right);
        // This product points against up, and right is negated when stored, so the map is turned
        // by half a circle and not mirrored. With f = (0,0,1) and up = (0,1,0) the stored axes are
        // (1,0,0) / R and (0,-1,0) / R. Drawing and lookup must share these signs.
        CrossProduct(f, right, u);
        NormalizeVector(u);
        AttractorProjection& p = state->shadowProjections[i];
        for (int k = 0; k < 3; ++k) {
            p.observer[k] = (float)centre[k];
            // Dividing the axes by R makes a length of R measure 1, which fits the volume to the
            // map's range of -1 to 1.
            p.right[k] = (float)(-right[k] / R);
            p.up[k] = (float)(u[k] / R);
            p.direction[k] = (float)(f[k] / R);
        }
    }
    // Shrinks as the image gets wider: a fudge of 1.5 at 600 pixels gives 0.005.
    state->shadowBias = (float)(2 * q->fudge / W);

    QuaternionSurfaceCache* cache = QuaternionCacheOf(q);
    for (int i = 0; i < 8; ++i)
        state->shadowMaps[i] = cache ? cache->shadowMaps[i] : nullptr;
    // A plane left from another image size would be read past its end.
    const bool planeReady = task && task->plane2->IsAllocated() && task->plane2->cellSize == 4 &&
                            task->plane2->width == task->plane0->width && task->plane2->height >= H;
    state->aoData = planeReady ? static_cast<const float*>(task->plane2->data) : nullptr;
    state->aoWidth = planeReady ? task->plane2->width : 0;
    // A radius of -1 in the cache marks a plane without a finished occlusion pass.
    state->aoValid = planeReady && cache && cache->aoCacheRadius != -1.0;
}

void RenderShadows(Fractal* fractal)
{
    const QuaternionParameters* q = TypeParameters<QuaternionParameters>(fractal);
    FractalTask* task = fractal->task;
    QuaternionSurfaceCache* cache = QuaternionCacheOf(q);
    if (!cache || !task || !task->plane0->IsAllocated())
        return;
    const int W = fractal->header->Width, H = fractal->header->Height;
    QuaternionRenderState state;
    state.fractal = fractal;
    PrepareCameraBasis(&state.camera, q);
    // Needs state.fractal set, and has to run before the digest, which hashes the projections it
    // computes.
    SetupShadowProjection(&state, q);
    PrepareLights(state.lights, fractal, q);
    // A light or shadow setting changed since the maps were drawn (by a
    // panel, an undo, a pasted entry, an animation's frame) asks for them
    // again, as a new calculation does.
    const uint64_t settings = ShadowSettingsDigest(state, q, W, H);
    if (settings != cache->shadowsDrawnFor)
        cache->shadowsPending = 1;
    if (!cache->shadowsPending)
        return;
    const TaskBlock shadowMap = TaskLayoutOf(fractal)[TB_SHADOW_MAPS];
    const int mapWidth = (int)shadowMap.count1, mapHeight = (int)shadowMap.count2;
    bool anyDrawn = false;
    // Gives each shadow-casting light an emptied map of the right size and drops the others. A
    // light that casts shadows but is switched off keeps its empty map without counting as drawn.
    for (int i = 0; i < 8; ++i) {
        if (q->lights.shadow[i]) {
            Array2D* map = cache->MapRecord(i);
            bool ready = map && map->IsAllocated() && map->width == mapWidth && map->height == mapHeight &&
                         map->cellSize == 4;
            if (map && !ready)
                ready = AllocatePlane(map, shadowMap) && map->IsAllocated();
            if (ready) {
                float nothing = kNothingSeen;
                uint32_t bits;
                // Fill takes a 32-bit pattern, so the float's bits are copied over; a plain
                // conversion would change the value's representation.
                memcpy(&bits, &nothing, sizeof bits);
                map->Fill(bits);
                anyDrawn = anyDrawn || q->lights.enabled[i];
                continue;
            }
            // No memory (or an empty size): this light casts no shadow.
        }
        cache->DropMap(i);
    }
    // shadowsPending stays set here, so a later call looks again.
    if (!anyDrawn)
        return;

    double corner[3], stepX[3], stepY[3];
    ComputeViewPlane(q, W, H, corner, stepX, stepY);
    const double observer[3] = {q->Obs_x, q->Obs_y, q->Obs_z};
    // Places the far end of the streak on the same view ray: a shadowDepth of 10 gives 2, twice as
    // far from the observer as the surface.
    const double streak = 1 + q->shadowDepth / 10;
    const double half = q->shadowMapMultiplier / 2;
    const Array2D& plane = *task->plane0;
    const float* depth = static_cast<const float*>(plane.data);
    PassProgress progress = {fractal, -1};
    for (int y = 0; y < H && y < plane.height; ++y) {
        progress.BeforeRow(y, H);
        // The maps are half drawn at this point. shadowsPending is still set, so the next call
        // empties them and starts over.
        if (task->command)
            return;
        for (int x = 0; x < W && x < plane.width; ++x) {
            const float d = depth[y * plane.width + x];
            if (!(d > 0))
                continue;
            float A[3], B[3];
            for (int k = 0; k < 3; ++k) {
                double ray = corner[k] + x * stepX[k] + y * stepY[k] - observer[k];
                A[k] = (float)(observer[k] + d * ray);
                B[k] = (float)(observer[k] + streak * d * ray);
            }
            for (int i = 0; i < 8; ++i) {
                Array2D* map = cache->shadowMaps[i];
                if (!q->lights.enabled[i] || !q->lights.shadow[i] || !map)
                    continue;
                // TransformPointF reads the projection as a flat float array, so the layout of
                // AttractorProjection must not change on its own.
                const float* projection = reinterpret_cast<const float*>(&state.shadowProjections[i]);
                float pa[3] = {A[0], A[1], A[2]}, pb[3] = {B[0], B[1], B[2]}, a[3], b[3];
                TransformPointF(pa, a, projection);
                TransformPointF(pb, b, projection);
                // Surface points outside the light's frame are skipped; written this way the test
                // also rejects NaN.
                if (!(a[0] >= -1 && a[0] < 1 && a[1] >= -1 && a[1] < 1))
                    continue;
                DrawShadowStreak(*map, a, b, half);
            }
        }
    }
    cache->shadowsPending = 0;
    // This digest was taken before drawing, so a setting changed in the meantime still differs at
    // the next call.
    cache->shadowsDrawnFor = settings;
    PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
}
