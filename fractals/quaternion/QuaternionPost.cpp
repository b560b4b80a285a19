// Fog and depth of field over the shaded quaternion picture, and the
// automatic fog range and focal plane measured from the depth plane. The
// passes walk every pixel up to the image stride; a padding pixel reads the
// depth cell its position falls on, and past the plane's end it counts as
// a pixel without surface.
#include "fractals/quaternion/QuaternionPost.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

#include "document/FractalTask.h"
#include "calc/task/FractalThread.h"
#include "calc/task/Plot.h"
#include "calc/task/TaskBuffers.h"
#include "document/Fractal.h"
#include "document/MemoryBudget.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "fractals/quaternion/QuaternionProgress.h"

namespace {

// The kernel is 2 * 50 + 1 cells wide, so it has an exact centre. RADIUS_CAP limits a blurred
// pixel to a square of 31 x 31 targets.
enum { KERNEL_SIZE = 101, KERNEL_CENTRE = 50, RADIUS_CAP = 15 };

// The depth of image pixel (x, y), x up to the stride: cell y x planeWidth + x
// of the plane, -1 past its end.
float DepthAt(const Array2D* plane, int x, int y)
{
    // Example with a plane 5 wide and 4 high: x = 5 in row 1 is cell 10, the first of row 2, while
    // x = 5 in row 3 is cell 20 and gives -1.
    size_t cell = (size_t)y * plane->width + x;
    if (cell >= (size_t)plane->width * plane->height)
        return -1.0f;
    return static_cast<const float*>(plane->data)[cell];
}

// The progress of a row pass: posts a change of more than 1 % and answers
// whether a command ends the pass.
struct RowProgress {
    Fractal* fractal;
    // Below 0, so that the first row is posted as well.
    double lastPosted = -1.0;

    bool Row(int y, int height)
    {
        FractalTask* task = fractal->task;
        const double done = height > 1 ? (double)y / (height - 1) : 0.0;
        SetQuaternionProgress(task, done);
        if (done > lastPosted + 0.01) {
            PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
            lastPosted = done;
        }
        return CommandPending(task);
    }

    // Both passes call this after a stop too, so the bar is completed and the plot window redrawn
    // in either case.
    void End()
    {
        FractalTask* task = fractal->task;
        SetQuaternionProgress(task, 1.0);
        PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
        if (task->window)

            g_PlotWindow.invalidate(fractal, nullptr);
    }
};

// Also checks typeParameters, which the two image passes dereference straight after this test.
bool HasDepthAndImage(Fractal* fractal)
{
    FractalTask* task = fractal ? fractal->task : nullptr;
    return task && task->plane0 && task->plane0->IsAllocated() && task->image3D && fractal->typeParameters;
}

}  // namespace

void AutoAdjustFog(QuaternionParameters* block, Fractal* fractal, uint8_t post)
{
    if (!block || !HasDepthAndImage(fractal))
        return;
    const Array2D* plane = fractal->task->plane0;
    const float* d = static_cast<const float*>(plane->data);
    double nearest = 1e10, farthest = 0;
    for (size_t i = 0, n = (size_t)plane->width * plane->height; i < n; ++i)
        if (d[i] > 0) {
            if (d[i] < nearest)
                nearest = d[i];
            if (d[i] > farthest)
                farthest = d[i];
        }
    // Covers a plane without surface (0 against 1e10) and one with a single depth, for which no
    // range can be derived. The block keeps its old values.
    if (farthest <= nearest)
        return;
    // Depths are fractions; backClippingPlane turns them into the distances ApplyFog compares
    // with. For depths 0.5 to 1 and a factor of 10, n = 5 and f = 10, so the fog runs from 6 to
    // 18.
    double n = nearest * block->backClippingPlane, f = farthest * block->backClippingPlane;
    block->FogFront = n + 0.2 * (f - n);
    block->FogBack = 1.8 * f;
    // Chosen so that the exponential fog reaches 1 - 0.4 = 60 % at FogBack. In the example the
    // density is 0.916 / 12, about 0.076.
    block->FogDensity = -log(0.4) / (block->FogBack - block->FogFront);
    if (post)
        PostToMainFrame(UM_QUATERNION_FOG_RANGE, (WPARAM)fractal, 0);
}

void AutoFocus(QuaternionParameters* block, Fractal* fractal, uint8_t post)
{
    if (!block || !HasDepthAndImage(fractal))
        return;
    const Array2D* plane = fractal->task->plane0;
    const float* d = static_cast<const float*>(plane->data);
    int w = plane->width, h = fractal->header->Height;
    if (h > plane->height)
        h = plane->height;
    // Measures the middle fifth in each direction: with a width of 640 these are columns 256 to
    // 383. Below 5 pixels the window is empty and nothing is changed.
    int w5 = w / 5, h5 = h / 5;
    int x0 = (w - w5) / 2, y0 = (h - h5) / 2;
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y0 + h5; ++y)
        for (int x = x0; x < x0 + w5; ++x) {
            float depth = d[(size_t)y * w + x];
            if (depth > 0) {
                sum += depth * block->backClippingPlane;
                ++count;
            }
        }
    if (count == 0)
        return;
    block->DOFPlaneDistance = sum / count;
    // Half the plane distance keeps P - F in ApplyDepthOfField away from zero. Depths of 0.4 and
    // 0.6 with a factor of 10 give a plane at 5 and a focal length of 2.5.
    block->DOFFocalLength = block->DOFPlaneDistance * 0.5;
    if (post)
        PostToMainFrame(UM_QUATERNION_AUTO_VALUES, (WPARAM)fractal, 0);
}

// Blends the picture in place, so a second call fogs the already fogged colours, and a stop leaves
// the rows done so far changed.
void ApplyFog(Fractal* fractal)
{
    if (!HasDepthAndImage(fractal))
        return;
    QuaternionParameters* b = TypeParameters<QuaternionParameters>(fractal);
    if (!b->FogEnabled)
        return;
    FractalTask* task = fractal->task;
    const Array2D* plane = task->plane0;
    int stride = fractal->GetImageStride(), height = fractal->header->Height;
    // The small addend prevents a division by zero; with the three weights at 0 the fog share is 0
    // and the surface colours stay.
    double s = b->FogLinear + b->FogSquare + b->FogExp + 0.0001;
    double wLin = b->FogLinear / s, wSq = b->FogSquare / s, wExp = b->FogExp / s;
    // In the byte order of the image's pixels: blue, green, red.
    const double fog[3] = {(double)b->FogBlue, (double)b->FogGreen, (double)b->FogRed};
    RowProgress progress{fractal};
    for (int y = 0; y < height; ++y) {
        if (progress.Row(y, height))
            break;
        unsigned char* pixel = task->image3D + (size_t)y * stride * 3;
        for (int x = 0; x < stride; ++x, pixel += 3) {
            float d = DepthAt(plane, x, y);
            // Background takes the plain fog colour, whatever the weights are.
            if (d <= 0) {
                for (int c = 0; c < 3; ++c)
                    pixel[c] = (unsigned char)fog[c];
                continue;
            }
            float dist = (float)(d * b->backClippingPlane);
            double lin = 0, e = 0;
            if (dist >= b->FogFront) {
                // Linear share from 0 at FogFront to 1 at FogBack. In a range of 6 to 18, a
                // distance of 12 gives 1 - 6 / 12 = 0.5, and the square term 0.25.
                lin = dist > b->FogBack ? 1.0 : 1.0 - (b->FogBack - dist) / (b->FogBack - b->FogFront);
                e = wExp > 0 ? 1.0 - exp(-(dist - b->FogFront) * b->FogDensity) : 0.0;
            }
            double f = wLin * lin + wSq * lin * lin + wExp * e;
            for (int c = 0; c < 3; ++c) {
                double v = fog[c] * f + pixel[c] * (1 - f) + 0.5;
                pixel[c] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : (int)v);
            }
        }
    }
    progress.End();
}

const float* DepthOfFieldKernel()
{
    // Built on first use and kept from then on; callers must not free it. It is assigned only once
    // complete, so a failed allocation is tried again next time.
    static float* kernel = nullptr;
    if (kernel)
        return kernel;
    float* k = static_cast<float*>(malloc(sizeof(float) * KERNEL_SIZE * KERNEL_SIZE));
    if (!k)
        return nullptr;
    for (int dy = -KERNEL_CENTRE; dy <= KERNEL_CENTRE; ++dy)
        for (int dx = -KERNEL_CENTRE; dx <= KERNEL_CENTRE; ++dx) {
            int r2 = dx * dx + dy * dy;
            // Zero outside the circle of radius 50, otherwise falling slowly from the centre to
            // about 68 % at the rim. The constant factor cancels out when ApplyDepthOfField
            // divides by the weight sum.
            double w = r2 > KERNEL_CENTRE * KERNEL_CENTRE ? 0.0 : exp(-sqrt((double)r2) / 128) * 0.0024867959858108648;
            k[(dy + KERNEL_CENTRE) * KERNEL_SIZE + dx + KERNEL_CENTRE] = (float)w;
        }
    kernel = k;
    return kernel;
}

// The limit comes from the uncapped radius: a circle of 20 gives radius 15 and limit 400. Targets
// beyond 15 that still pass the limit get weight 0 from the kernel, so the spot stays round.
void DepthOfFieldRadius(double coc, int* radius, int* limit)
{
    // a circle of confusion beyond any image is as good as 1,000 pixels;
    // this also keeps infinities and NaN out of the integer conversion
    if (!(coc < 1000))
        coc = 1000;
    int r = (int)(coc + 0.5);
    *limit = r * r;
    *radius = r < RADIUS_CAP ? r : RADIUS_CAP;
}

// Spreads each pixel's colour over its blur circle into separate sums and writes the image in a
// last step. Rows still to be read are therefore unblurred, and a stop leaves the picture as it
// was.
void ApplyDepthOfField(Fractal* fractal)
{
    if (!HasDepthAndImage(fractal))
        return;
    QuaternionParameters* b = TypeParameters<QuaternionParameters>(fractal);
    if (!b->DOFEnabled)
        return;
    const float* kernel = DepthOfFieldKernel();
    if (!kernel)
        return;
    FractalTask* task = fractal->task;
    const Array2D* plane = task->plane0;
    int width = fractal->header->Width, height = fractal->header->Height, stride = fractal->GetImageStride();
    size_t cells = (size_t)stride * height;
    // blue, green, red and weight sums, the task's layout's row; without
    // them the pass is skipped
    float* sums = static_cast<float*>(ZeroedBlock(TaskLayoutOf(fractal)[TB_DEPTH_OF_FIELD]));
    if (!sums)
        return;
    float* sumB = sums;
    float* sumG = sums + cells;
    float* sumR = sums + 2 * cells;
    float* weight = sums + 3 * cells;

    double c0[3], cx[3], cy[3];
    ComputePixelSteps(b, width, height, c0, cx, cy);
    double P = b->DOFPlaneDistance, A = b->DOFAperture, F = b->DOFFocalLength;
    RowProgress progress{fractal};
    bool stopped = false;
    for (int y = 0; y < height && !stopped; ++y) {
        if (progress.Row(y, height)) {
            stopped = true;
            break;
        }
        const unsigned char* row = task->image3D + (size_t)y * stride * 3;
        for (int x = 0; x < stride; ++x) {
            float d = DepthAt(plane, x, y);
            double coc;
            float ds;
            if (d > 0) {
                double v[3];
                for (int i = 0; i < 3; ++i)
                    v[i] = d * (c0[i] + x * cx[i] + y * cy[i]);
                double D = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                // Lens formula for the blur circle, 0 at the focal plane. With P = 10, F = 5, A =
                // 2 and D = 20 it is 10 * 2 * 5 / (5 * 20) = 1. P equal to F gives infinity or
                // NaN, which DepthOfFieldRadius replaces.
                coc = fabs((D - P) * A * F / ((P - F) * D));
                ds = d;
            } else {
                // Background gets a fixed small blur. Its huge depth fails the test in splat
                // against surface targets, so it spreads over other background alone.
                coc = 2;
                ds = 1e20f;
            }
            int radius, limit;
            DepthOfFieldRadius(coc, &radius, &limit);
            float blue = row[x * 3], green = row[x * 3 + 1], red = row[x * 3 + 2];
            auto splat = [&](int tx, int ty, float w) {
                float dt = DepthAt(plane, tx, ty);
                // A colour may spread onto background or onto surface that is not clearly nearer.
                // From depth 0.5 it reaches targets at 0.45 and beyond, while one at 0.4 keeps its
                // edge.
                if (!(dt <= 0 || 0.9f * ds <= dt))
                    return;
                size_t t = (size_t)ty * stride + tx;
                sumB[t] += blue * w;
                sumG[t] += green * w;
                sumR[t] += red * w;
                weight[t] += w;
            };
            // Handled apart because the scale below would divide by zero.
            if (radius == 0) {
                splat(x, y, kernel[KERNEL_CENTRE * KERNEL_SIZE + KERNEL_CENTRE]);
                continue;
            }
            // Stretches the circle over the whole kernel: with radius 5 the scale is 10, so dy =
            // -5 reads kernel row 0 and dy = 2 row 70.
            float scale = 50.0f / radius;
            for (int dy = radius; dy >= -radius; --dy) {
                int ty = y + dy;
                if (ty < 0 || ty >= height)
                    continue;
                int ky = KERNEL_CENTRE + (int)lrintf(dy * scale);
                for (int dx = -radius; dx <= radius; ++dx) {
                    int tx = x + dx;
                    if (dx * dx + dy * dy > limit || tx < 0 || tx >= stride)
                        continue;
                    int kx = KERNEL_CENTRE + (int)lrintf(dx * scale);
                    splat(tx, ty, kernel[ky * KERNEL_SIZE + kx]);
                }
            }
        }
    }
    if (!stopped)
        for (size_t t = 0; t < cells; ++t) {
            // Dividing by the weight sum restores the brightness, however many splats a pixel
            // received.
            float k = weight[t] > 0 ? 1.0f / weight[t] : 1.0f;
            unsigned char* pixel = task->image3D + t * 3;
            const float channel[3] = {sumB[t], sumG[t], sumR[t]};
            for (int c = 0; c < 3; ++c) {
                int v = (int)(k * channel[c] + 0.5f);
                pixel[c] = (unsigned char)(v > 255 ? 255 : v < 0 ? 0 : v);
            }
        }
    free(sums);
    progress.End();
}
