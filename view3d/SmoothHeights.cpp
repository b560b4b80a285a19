// The smoothed height buffer of the 3D views: every pixel becomes the mean
// of its 11 x 11 neighbourhood weighted by 1 / (1 + |dx| + |dy|), edge
// pixels over the neighbours inside the image only. It reads a copy of the
// values so that it never sees a row half written.
#include "view3d/HeightField.h"

#include <stdlib.h>
#include <string.h>
#include <vector>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"

namespace {

const int kReach = 5;

float Weight(int dx, int dy)
{
    return 1.0f / (1.0f + (float)abs(dx) + (float)abs(dy));
}

struct WeightTable {
    float w[2 * kReach + 1][2 * kReach + 1];
};

WeightTable MakeWeights()
{
    WeightTable t;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx)
            t.w[dy + kReach][dx + kReach] = Weight(dx, dy);
    return t;
}

// One smoothed row y of the image into out (a row of stride floats).
void SmoothRow(const float* values, float* out, int y, int width, int height, int stride)
{
    static const WeightTable table = MakeWeights();
    const auto& weights = table.w;
    const int y0 = y - kReach < 0 ? 0 : y - kReach;
    const int y1 = y + kReach >= height ? height - 1 : y + kReach;
    for (int x = 0; x < width; ++x) {
        const int x0 = x - kReach < 0 ? 0 : x - kReach;
        const int x1 = x + kReach >= width ? width - 1 : x + kReach;
        float sum = 0, total = 0;
        for (int ny = y0; ny <= y1; ++ny) {
            const float* w = weights[ny - y + kReach] + kReach - x;
            const float* row = values + (size_t)ny * stride;
            for (int nx = x0; nx <= x1; ++nx) {
                sum += row[nx] * w[nx];
                total += w[nx];
            }
        }
        out[x] = sum / total;
    }
    for (int x = width; x < stride; ++x)
        out[x] = values[(size_t)y * stride + x];
}

}  // namespace

bool SmoothHeightRows(const float* values, float* out, int width, int height, int stride, volatile int* cancel)
{
    for (int y = 0; y < height; ++y) {
        if (cancel && *cancel)
            return false;
        SmoothRow(values, out + (size_t)y * stride, y, width, height, stride);
    }
    return true;
}

bool SmoothHeights(Fractal* f, float* out)
{
    FractalTask* t = f->task;
    if (!t || !t->values || !out)
        return false;
    const int stride = f->GetBufferWidth(), width = f->header->Width, height = f->header->Height;
    std::vector<float> copy(t->values, t->values + (size_t)stride * height);
    for (int y = 0; y < height; ++y) {
        if (t->command)
            return false;
        t->progress = (double)y / height;
        SmoothRow(copy.data(), out + (size_t)y * stride, y, width, height, stride);
    }
    t->progress = 1.0;
    PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);
    return true;
}
