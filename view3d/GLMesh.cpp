// The mesh of the OpenGL height field: the grid points with their colours
// in the renderer's work arrays, and quads with face normals and texture
// coordinates in display lists, one list per band of rows, built far band
// first so that drawing the lists in order goes from far to near.
#include "view3d/GLScene.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "view3d/HeightGrid.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"

namespace {

// Rows of quads per display list.
const int kBandRows = 8;

// Quad rows firstRow up to but not including lastRow. depth must remain the first member, because
// CompareDepthDescending reads the float at the start of the element.
struct Band {
    float depth;   // distance of its middle from the observer: the sort key
    int firstRow, lastRow;
};

// Makes room for the given number of points, keeping the arrays when they are already large
// enough. Growing discards the old contents, so the caller must fill the arrays again.
bool Reserve(OpenGLRenderer* r, int points)
{
    if (points <= r->gridCapacity && r->vertices)
        return true;
    free(r->vertices);
    free(r->normals);
    free(r->colours);
    r->vertices = (float*)calloc((size_t)points * 3, sizeof(float));
    r->normals = (float*)calloc((size_t)points * 3, sizeof(float));
    r->colours = (float*)calloc((size_t)points * 4, sizeof(float));
    // If one allocation fails, the capacity becomes 0, so the next request for points allocates
    // afresh; free accepts whichever pointers are null.
    r->gridCapacity = r->vertices && r->normals && r->colours ? points : 0;
    return r->gridCapacity != 0;
}

// Points are stored row by row, three floats each. The cast makes the index arithmetic wider than
// int on 64-bit builds.
const float* Vertex(const OpenGLRenderer* r, int columns, int c, int row)
{
    return r->vertices + 3 * ((size_t)row * columns + c);
}

// Mode 1 derives the coordinates from the point's position; otherwise they run evenly over the
// grid, so column 50 of 101 gives 0.5 before scale and start. The even case needs at least two
// columns and two rows.
void TexCoord(const Parameters3D& p, const OpenGLRenderer* r, int columns, int rows, int c, int row)
{
    double uv[2];
    if (p.TextureMapMode == 1) {
        const float* v = Vertex(r, columns, c, row);
        const double point[3] = {v[0], v[1], v[2]};
        SphericalTexCoord(p, point, uv);
    } else {
        uv[0] = (double)c / (columns - 1) * p.TextureScaleX + p.TextureStartX;
        uv[1] = (double)row / (rows - 1) * p.TextureScaleY + p.TextureStartY;
    }
    g_GL.glTexCoord2f((float)uv[0], (float)uv[1]);
}

// Colour and texture coordinates are current GL state that glVertex3f attaches to the vertex, so
// the vertex call must come last.
void Corner(const Parameters3D& p, const OpenGLRenderer* r, int columns, int rows, int c, int row)
{
    const float* colour = r->colours + 4 * ((size_t)row * columns + c);
    g_GL.glColor4f(colour[0], colour[1], colour[2], colour[3]);
    TexCoord(p, r, columns, rows, c, row);
    const float* v = Vertex(r, columns, c, row);
    g_GL.glVertex3f(v[0], v[1], v[2]);
}

}  // namespace

// Computes the grid and copies it as floats into the renderer's arrays, from which
// BuildHeightFieldList and DrawNurbsSurface read. False means that the grid or the memory could
// not be had.
bool BuildMeshGrid(Fractal* f, OpenGLRenderer* r)
{
    const Parameters3D& p = *f->params3D;
    HeightGrid grid;
    if (!ComputeHeightGrid(f, OpenGLGridSpec(f), &grid, &f->task->command))
        return false;
    if (!Reserve(r, grid.columns * grid.rows))
        return false;
    // Takes a colour value of 255 to MatColorMult; alpha comes from MatTransparency, where 1 is
    // opaque.
    const float scale = (float)(p.MatColorMult / 255);
    const float alpha = (float)p.MatTransparency;
    for (size_t i = 0; i < (size_t)grid.columns * grid.rows; ++i) {
        for (int k = 0; k < 3; ++k) {
            r->vertices[3 * i + k] = (float)grid.points[3 * i + k];
            r->colours[4 * i + k] = grid.colours[3 * i + k] * scale;
        }
        r->colours[4 * i + 3] = alpha;
    }
    return true;
}

// Reads the vertex and colour arrays as xSize by ySize points, so BuildMeshGrid must have
// succeeded just before.
bool BuildHeightFieldList(Fractal* f)
{
    OpenGLRenderer* r = static_cast<OpenGLRenderer*>(f->task->renderer);
    const Parameters3D& p = *f->params3D;
    const int columns = p.xSize, rows = p.ySize;
    const int quadRows = rows - 1;
    // Rounds up: 100 rows of points make 99 rows of quads and (99 + 7) / 8 = 13 bands, the last
    // with three rows.
    const int bandCount = (quadRows + kBandRows - 1) / kBandRows;
    // The lists are one contiguous range of names, so growing means deleting the old range and
    // asking for a new one. A smaller mesh keeps the larger range.
    if (bandCount > r->meshListCount) {
        if (r->meshListCount)
            g_GL.glDeleteLists(r->meshLists, r->meshListCount);
        r->meshLists = g_GL.glGenLists(bandCount);
        r->meshListCount = r->meshLists ? bandCount : 0;
        if (!r->meshLists)
            return false;
    }
    std::vector<Band> bands(bandCount);
    const double observer[3] = {p.GLObsX, p.GLObsY, p.GLObsZ};
    for (int b = 0; b < bandCount; ++b) {
        bands[b].firstRow = b * kBandRows;
        bands[b].lastRow = (b + 1) * kBandRows < quadRows ? (b + 1) * kBandRows : quadRows;
        // The middle point of the band stands for its whole depth.
        const float* middle = Vertex(r, columns, columns / 2, (bands[b].firstRow + bands[b].lastRow) / 2);
        double d2 = 0;
        for (int k = 0; k < 3; ++k)
            d2 += (middle[k] - observer[k]) * (middle[k] - observer[k]);
        bands[b].depth = (float)sqrt(d2);
    }
    // After the sort, list k holds the k-th farthest band. Blending needs this order, and it holds
    // for the observer position at the time of building.
    qsort(bands.data(), bands.size(), sizeof(Band), &CompareDepthDescending);
    // Lists left over from a larger mesh are emptied.
    for (int k = bandCount; k < r->meshListCount; ++k) {
        g_GL.glNewList(r->meshLists + k, GL_COMPILE);
        g_GL.glEndList();
    }
    for (int k = 0; k < bandCount; ++k) {
        g_GL.glNewList(r->meshLists + k, GL_COMPILE);
        g_GL.glBegin(GL_QUADS);
        for (int row = bands[k].firstRow; row < bands[k].lastRow; ++row) {
            for (int c = 0; c + 1 < columns; ++c) {
                // a, b and d are three corners of the quad; the one normal taken from them serves
                // its four vertices.
                const float* a = Vertex(r, columns, c, row);
                const float* b = Vertex(r, columns, c + 1, row);
                const float* d = Vertex(r, columns, c, row + 1);
                double n[3];
                // Rows run from the near edge (z +) to the far one: (b - a)
                // x (d - a) points up for a flat field.
                CrossNormalized(b[0] - a[0], b[1] - a[1], b[2] - a[2], d[0] - a[0], d[1] - a[1], d[2] - a[2], n);
                g_GL.glNormal3f((float)n[0], (float)n[1], (float)n[2]);
                Corner(p, r, columns, rows, c, row);
                Corner(p, r, columns, rows, c + 1, row);
                Corner(p, r, columns, rows, c + 1, row + 1);
                Corner(p, r, columns, rows, c, row + 1);
            }
        }
        g_GL.glEnd();
        g_GL.glEndList();
        // Checked after glEndList, so no list is left open. The bands not yet reached keep old
        // contents, which is why RenderGLScene leaves its rebuild flags set in this case.
        if (f->task->command)
            return false;
    }
    return true;
}
