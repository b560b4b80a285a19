// The height field as a Wavefront OBJ mesh and as the 16-bit height image
// of the POV-Ray scene. Both sample the export grid: every pixel for the
// software view, xSize x ySize points bent onto the world sphere for the
// OpenGL view. OBJ quads share no vertices: each writes its own four
// normal and vertex lines, then its face.
#include "view3d/Export3D.h"

#include <math.h>
#include <stdio.h>
#include <vector>

#include "document/Fractal.h"
#include "files/image/ImageWrite.h"
#include "foundation/FileUtil.h"
#include "foundation/Progress.h"
#include "view3d/GLScene.h"
#include "view3d/HeightGrid.h"

namespace {

// The grid of the export; false with WorkerErrorCode set when it cannot
// be had (a cancel leaves the code alone).
bool ExportGrid(Fractal* f, HeightGrid* grid)
{
    if (ComputeHeightGrid(f, ExportGridSpec(f), grid, &WorkerCancelState))
        return true;
    if (!WorkerCancelState)
        WorkerErrorCode = 2;
    return false;
}

void FaceNormal(const HeightGrid& g, int c, int r, double n[3])
{
    const double* a = g.Point(c, r);
    const double* b = g.Point(c + 1, r);
    const double* d = g.Point(c, r + 1);
    CrossNormalized(b[0] - a[0], b[1] - a[1], b[2] - a[2], d[0] - a[0], d[1] - a[1], d[2] - a[2], n);
}

// Vertex normals: the mean of the face normals of the quads around a point.
std::vector<double> VertexNormals(const HeightGrid& g)
{
    const int n = g.columns, m = g.rows;
    std::vector<double> faces((size_t)(n - 1) * (m - 1) * 3), normals((size_t)n * m * 3, 0.0);
    for (int r = 0; r + 1 < m; ++r)
        for (int c = 0; c + 1 < n; ++c)
            FaceNormal(g, c, r, &faces[3 * ((size_t)r * (n - 1) + c)]);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c) {
            double* out = &normals[3 * ((size_t)r * n + c)];
            for (int dr = -1; dr <= 0; ++dr)
                for (int dc = -1; dc <= 0; ++dc) {
                    int qr = r + dr, qc = c + dc;
                    if (qr < 0 || qc < 0 || qr >= m - 1 || qc >= n - 1)
                        continue;
                    for (int k = 0; k < 3; ++k)
                        out[k] += faces[3 * ((size_t)qr * (n - 1) + qc) + k];
                }
            double l = sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
            if (l > 0)
                for (int k = 0; k < 3; ++k)
                    out[k] /= l;
        }
    return normals;
}

}  // namespace

unsigned HeightLevel(double v, double min, double max)
{
    if (!(max > min))
        return 0;
    double level = (v - min) / (max - min) * 65535 + 0.5;
    return level < 0 ? 0 : level > 65535 ? 65535 : (unsigned)level;
}

bool ExportObj(Fractal* f, const char* path)
{
    HeightGrid g;
    if (!ExportGrid(f, &g))
        return false;
    FILE* file = OpenReplacement(path, "w");
    if (!file) {
        WorkerErrorCode = 1;
        return false;
    }
    const std::vector<double> normals = VertexNormals(g);
    int vertex = 0;
    bool ok = true;
    for (int r = 0; r + 1 < g.rows && ok; ++r) {
        if (WorkerCancelState)
            break;
        g_Progress.step((double)r / (g.rows - 1));
        for (int c = 0; c + 1 < g.columns; ++c) {
            const int corners[4][2] = {{c, r}, {c + 1, r}, {c + 1, r + 1}, {c, r + 1}};
            for (const auto& corner : corners) {
                const double* n = &normals[3 * ((size_t)corner[1] * g.columns + corner[0])];
                const double* p = g.Point(corner[0], corner[1]);
                fprintf(file, "vn %.2lf %.2lf %.2lf\n", n[0], n[1], n[2]);
                fprintf(file, "v %.2lf %.2lf %.2lf\n", p[0], p[1], p[2]);
            }
            fprintf(file, "f %d//%d %d//%d %d//%d %d//%d\n", vertex + 1, vertex + 1, vertex + 2, vertex + 2,
                    vertex + 3, vertex + 3, vertex + 4, vertex + 4);
            fprintf(file, "# Element number %d %d\n", c, r);
            vertex += 4;
        }
        ok = !ferror(file);
    }
    // A cancelled export keeps the old file, as a failed one does.
    if (!FinishReplacement(file, path, ok && !WorkerCancelState)) {
        if (!WorkerCancelState)
            WorkerErrorCode = 2;
        return false;
    }
    return true;
}

bool ExportHeightFieldPngs(Fractal* f, const char* path)
{
    HeightGrid g;
    if (!ExportGrid(f, &g) || WorkerCancelState)
        return false;
    double min = 1e300, max = -1e300;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            double y = g.Point(c, r)[1];
            min = y < min ? y : min;
            max = y > max ? y : max;
        }
    std::vector<unsigned char> pixels((size_t)g.columns * g.rows * 3);
    std::vector<unsigned char*> rows(g.rows);
    for (int t = 0; t < g.rows; ++t) {
        // The image's top row is the last grid row.
        const int r = g.rows - 1 - t;
        unsigned char* row = &pixels[(size_t)t * g.columns * 3];
        rows[t] = row;
        for (int c = 0; c < g.columns; ++c) {
            unsigned v = HeightLevel(g.Point(c, r)[1], min, max);
            row[3 * c] = 0;                        // blue
            row[3 * c + 1] = (unsigned char)(v & 0xFF);   // green: low byte
            row[3 * c + 2] = (unsigned char)(v >> 8);     // red: high byte
        }
    }
    return WritePngFile(rows.data(), g.columns, g.rows, 3, path, nullptr, nullptr, false);
}
