// The height field of a 2D fractal as the 3D views read it: one sample per
// image row of an image column (height, gradient position or direct colour,
// screen row), the column readers of both kinds of fractal, the height
// curve, the software view's projection, the overlay of another fractal's
// heights, and the smoothed height buffer. The software renderer, the
// OpenGL mesh, the export and the position view all read columns here.
#pragma once

#include <stdint.h>

class Fractal;
class Parameters3D;
class Spline;

// One sample of a column: image row i of the column, counted from the
// bottom (the buffers' order).
struct HeightSample {
    float height;      // the raw height, later the curve-mapped height
    float position;    // gradient position 0..252 (kind 1)
    uint32_t colour;   // 0x00RRGGBB (kind 0)
    int32_t kind;      // 1: gradient position; 0: direct colour
    int32_t row;       // screen row of the 3D image (ProjectColumn)
};
static_assert(sizeof(HeightSample) == 20, "a height sample is 20 bytes");

// The buffer the heights come from: the smoothed heights when the task has
// them, they are filled and Smooth is on; else the calculated values.
float* HeightBufferOf(Fractal* fractal);

// Fills one sample per image row of the column from heights (rows of the
// buffer width); false when the column lies outside the buffer width or
// the fractal lacks its parameter block. Escape-time fractals read
// GetEscapeTimeHeightColumn.
bool GetHeightColumn(Fractal* fractal, HeightSample* samples, int column, const float* heights);
bool GetEscapeTimeHeightColumn(Fractal* fractal, HeightSample* samples, int column, const float* heights);

// Loads the height curve's knots into the spline as a cubic and computes
// it; the task keeps the knot count it was given.
void PrepareHeightSpline(Fractal* fractal, Spline* spline);

// height = curve(height); mode 1 also (UpDown + height) times the factor
// that runs from FrontMult at the first row to BackMult at the last, in
// single precision.
void ApplyHeightSpline(const Parameters3D& p3d, const Spline* spline, HeightSample* samples, int count, int mode);
// Through the fractal's own task spline and settings.
void ApplyHeightSpline(Fractal* fractal, HeightSample* samples, int count, int mode);

// Screen row of every sample of the software view: trunc(count / 150 x
// cos(a) x height + 100 / 150 x sin(a) x YStretch x i), a the observer's
// vertical angle, count the image height.
void ProjectColumn(const Parameters3D& p3d, HeightSample* samples, int count);

// The overlay fractal of a height field and what its heights come from.
struct OverlaySource {
    Fractal* fractal;       // the overlay, with a task
    const float* heights;   // its smoothed or value buffer
    int width, height;      // width = its buffer width - 2
    HeightSample* samples;  // a work array of its height
};
// Mixes the overlay's heights into the samples of column: the overlay's
// column and rows are mirrored into its size; OvlType 2 and 3 take the
// brightest byte of its 24-bit 3D image, 0 and 1 its own height column,
// 1 and 3 then its own curve. height = |overlay| x OvlFactor2 + height x
// OvlFactor1.
void GetOverlayColumn(Fractal* fractal, const OverlaySource& overlay, HeightSample* samples, int column,
                      int count);

// The index c mirrored into 0..size-1: c mod (2 size - 2), folded back
// from the far end.
int MirrorIndex(int c, int size);

// Fills out (the buffer width x height floats) with the 11 x 11 weighted
// mean of the values (weight 1 / (1 + |dx| + |dy|), only neighbours inside
// the image). Stops before a row when the task's command word is set;
// false then (out not complete).
bool SmoothHeights(Fractal* fractal, float* out);
// The same on plain rows; cancel (may be null) is polled before each row.
bool SmoothHeightRows(const float* values, float* out, int width, int height, int stride,
                      volatile int* cancel);
