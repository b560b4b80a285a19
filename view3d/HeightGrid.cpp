// Sampling a height field on a grid: each grid column reads the image
// column nearest to it once (heights through the curve alone), each grid
// row takes the nearest image row of it.
#include "view3d/HeightGrid.h"

#include <math.h>
#include <new>

#include "foundation/Spline.h"
#include "document/FractalTask.h"
#include "calc/colour/OtherColouring.h"
#include "document/Fractal.h"
#include "view3d/GLScene.h"
#include "view3d/HeightField.h"
#include "document/Parameters3D.h"

namespace {

// Largest grid side: beyond it a grid is refused rather than allocated.
const int kMaxGridSide = 8192;

int Nearest(int i, int gridPoints, int imagePoints)
{
    // One grid point has no spacing to divide by. Otherwise both ends meet exactly: with 4 points
    // over 6 pixels, i = 0..3 reads 0, 2, 3, 5.
    if (gridPoints <= 1)
        return 0;
    return (int)floor((double)i * (imagePoints - 1) / (gridPoints - 1) + 0.5);
}

}  // namespace

HeightGridSpec OpenGLGridSpec(const Fractal* f)
{
    const Parameters3D& p = *f->params3D;
    HeightGridSpec s;
    s.columns = p.xSize;
    s.rows = p.ySize;
    s.objectSize = p.ObjectSize;
    // Dividing by one less than the columns puts the last one exactly at +ObjectSize.
    s.xDivisor = p.xSize - 1;
    s.bend = true;
    s.worldRadius = p.WorldRadius;
    return s;
}

HeightGridSpec ExportGridSpec(const Fractal* f)
{
    const Parameters3D& p = *f->params3D;
    const bool openGL = p.Mode3D != 0;
    HeightGridSpec s;
    s.columns = openGL ? p.xSize : f->header->Width;
    s.rows = openGL ? p.ySize : f->header->Height;
    s.objectSize = openGL ? p.ObjectSize : 10;
    // Here the divisor is the full column count, so the last column stops one step short: 100
    // columns and size 10 end at 9.8, not 10.
    s.xDivisor = s.columns;
    s.bend = openGL;
    s.worldRadius = p.WorldRadius;
    return s;
}

bool ComputeHeightGrid(Fractal* f, const HeightGridSpec& spec, HeightGrid* grid, volatile int* cancel)
{
    FractalTask* t = f->task;
    const int width = f->header->Width, height = f->header->Height;
    // At least two points each way keep the divisions by columns - 1 and rows - 1 valid.
    if (!t || !t->values || !t->heightSpline || !f->params3D || width < 1 || height < 1 || spec.columns < 2 ||
        spec.rows < 2 || spec.columns > kMaxGridSide || spec.rows > kMaxGridSide)
        return false;
    // E is the depth that keeps the image's proportions: 400 x 300 with size 10 gives a width of
    // 20 and a depth of 15.
    const double O = spec.objectSize, E = 2 * O * height / width;
    try {
        grid->points.assign((size_t)spec.columns * spec.rows * 3, 0.0);
        grid->colours.assign((size_t)spec.columns * spec.rows * 3, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    grid->columns = spec.columns;
    grid->rows = spec.rows;
    std::vector<HeightSample> samples(height);
    // Must come before the column loop, which maps heights through this spline. It reloads the
    // task's own spline from the current knots.
    PrepareHeightSpline(f, t->heightSpline);
    const float* heights = HeightBufferOf(f);
    for (int c = 0; c < spec.columns; ++c) {
        // Stopping here, or on an unreadable column, leaves the grid partly filled; its contents
        // count only when true is returned.
        if (cancel && *cancel)
            return false;
        if (!GetHeightColumn(f, samples.data(), Nearest(c, spec.columns, width), heights))
            return false;
        // Mode 2 applies the curve without the front and back factors, which belong to mode 1.
        ApplyHeightSpline(f, samples.data(), height, 2);
        for (int r = 0; r < spec.rows; ++r) {
            const HeightSample& s = samples[Nearest(r, spec.rows, height)];
            double* point = &grid->points[3 * ((size_t)r * spec.columns + c)];
            point[0] = c * 2 * O / spec.xDivisor - O;
            point[1] = O * s.height / 10;
            // Row 0, the bottom image row, lies at +E/2 and the last at -E/2.
            point[2] = E / 2 - E * r / (spec.rows - 1);
            // Bending comes last because it needs the flat x, y and z together.
            if (spec.bend)
                BendToSphere(spec.worldRadius, point);
            uint8_t* colour = &grid->colours[3 * ((size_t)r * spec.columns + c)];
            int rgb[3];
            if (s.kind == 1) {
                // A gradient position is looked up in the task's palette; a direct colour is only
                // unpacked below.
                InterpolatePaletteColor(t->dib.colors, rgb, s.position);
            } else {
                rgb[0] = (s.colour >> 16) & 0xFF;
                rgb[1] = (s.colour >> 8) & 0xFF;
                rgb[2] = s.colour & 0xFF;
            }
            for (int k = 0; k < 3; ++k)
                colour[k] = (uint8_t)rgb[k];
        }
    }
    return true;
}
