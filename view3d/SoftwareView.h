// The software view of a height field: one directional light over the
// surface between neighbouring columns, a floating horizon that hides what
// nearer parts cover, colouring in integer HSV, and the renderer that walks
// the columns outwards from the middle into the task's 24-bit 3D image.
#pragma once

#include "view3d/HeightField.h"

class Fractal;
class Parameters3D;

// The empty marker of the per-row intensity and position arrays.
const float EMPTY_ROW = -999.0f;

// What ShadePoint needs of the settings: the light and viewer directions,
// ordered (height, along the column, across the columns), and the
// ambient, diffuse and specular settings.
struct ShadeLight {
    double light[3];
    double viewer[3];
    double ambient, diffuse, reflection;
};
ShadeLight PrepareShadeLight(const Parameters3D& p3d);

// The lit intensity 0..1 of the surface through heights a, b (along the
// column) and c (across to the next column).
float ShadePoint(const ShadeLight& light, float a, float b, float c);

// The observer's vertical angle, folded into -179..180, exceeds 90 degrees.
bool IsObserverBehind(const Parameters3D& p3d);

// Fills intensity and position (one entry per 3D-image row, count rows)
// for the left column of a pair, with the horizon walk from the near end
// (from the far end when the observer is behind). Rows that no sample
// reaches stay EMPTY_ROW. Direct-colour samples put their colour into the
// position as DirectColourPosition.
void ShadeColumns(const Parameters3D& p3d, const ShadeLight& light, const HeightSample* left,
                  const HeightSample* right, float* intensity, float* position, int count);

// A direct colour carried in a position entry, and back.
float DirectColourPosition(uint32_t colour);
bool IsDirectColourPosition(float position);
uint32_t DirectColourOf(float position);

// Writes column x of the 3D image from the per-row arrays (the task's
// work3D[1] and [2]) and, on an 8-bit display, its shadow column.
void ColourColumn3D(Fractal* fractal, int column);

// The software renderer; returns early (no error) when a command arrives.
void DrawHeightField(Fractal* fractal);
