// A height field sampled on a grid of points in 3D: what the OpenGL mesh
// and the OBJ and height-image export are made of. Grid row j is image row
// j from the bottom; heights go through the height curve alone.
#pragma once

#include <stdint.h>
#include <vector>

class Fractal;

struct HeightGridSpec {
    int columns, rows;        // grid points across and along
    double objectSize;        // O: x spans about -O .. O
    double xDivisor;          // x = c x 2 O / xDivisor - O
    bool bend;                // bend onto the world sphere
    double worldRadius;
};

struct HeightGrid {
    int columns = 0, rows = 0;
    std::vector<double> points;    // x, y, z per point, row by row
    std::vector<uint8_t> colours;  // red, green, blue per point
    const double* Point(int c, int r) const { return &points[3 * ((size_t)r * columns + c)]; }
    const uint8_t* Colour(int c, int r) const { return &colours[3 * ((size_t)r * columns + c)]; }
};

// The grid spec of the OpenGL view (xSize x ySize, x spanning -O .. O,
// bent) and of the export (with 3DMode 0 every pixel, O = 10, not bent).
HeightGridSpec OpenGLGridSpec(const Fractal* fractal);
HeightGridSpec ExportGridSpec(const Fractal* fractal);

// Samples the fractal's height field on the grid: z runs from E / 2 down
// to -E / 2 over the rows (E = 2 O x image height / width), y = O x height
// / 10. False when the fractal has no calculated data, the grid cannot be
// had, or cancel (may be null) became non-zero.
bool ComputeHeightGrid(Fractal* fractal, const HeightGridSpec& spec, HeightGrid* grid, volatile int* cancel);
