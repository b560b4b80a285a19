// The height field as a smooth surface when GLU has no NURBS renderer (so
// under Wine): an order-3 (quadratic) B-spline surface over the grid points
// as control points, clamped uniform knots in both directions, tessellated
// into quads. The basis functions follow the Cox-de Boor recursion.
#include "view3d/GLScene.h"

#include <math.h>
#include <vector>

#include "view3d/OpenGLRenderer.h"

namespace {

const int kOrder = 3, kDegree = 2;

double Knot(int i, int n)
{
    // n control points: knots 0..n+2, three zeros, i / (n - 2) inside, three ones.
    if (i < kOrder)
        return 0;
    if (i >= n)
        return 1;
    return (double)(i - kDegree) / (n - kDegree);
}

// The span k (kDegree <= k <= n - 1) of u and its three non-zero basis
// values N[k-2..k].
int Basis(double u, int n, double N[kOrder])
{
    int k = kDegree + (int)floor(u * (n - kDegree));
    if (k > n - 1)
        k = n - 1;
    if (k < kDegree)
        k = kDegree;
    double left[kOrder], right[kOrder];
    N[0] = 1;
    for (int j = 1; j <= kDegree; ++j) {
        left[j] = u - Knot(k + 1 - j, n);
        right[j] = Knot(k + j, n) - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            double denominator = right[r + 1] + left[j - r];
            double t = denominator != 0 ? N[r] / denominator : 0;
            N[r] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        N[j] = saved;
    }
    return k;
}

struct Tessellation {
    int su, sv;                  // samples across and along
    std::vector<float> points;   // 3 per sample
    std::vector<float> colours;  // 4 per sample, empty without colours
};

}  // namespace

void EvaluateBSplineSurface(const float* control, int nu, int nv, int dimension, double u, double v, float* out)
{
    double Nu[kOrder], Nv[kOrder];
    const int ku = Basis(u, nu, Nu), kv = Basis(v, nv, Nv);
    for (int d = 0; d < dimension; ++d) {
        double sum = 0;
        for (int b = 0; b < kOrder; ++b)
            for (int a = 0; a < kOrder; ++a)
                sum += Nu[a] * Nv[b] * control[((size_t)(kv - kDegree + b) * nu + (ku - kDegree + a)) * dimension + d];
        out[d] = (float)sum;
    }
}

void DrawBSplineSurface(const float* vertices, const float* colours, int nu, int nv, const double* window,
                        int tolerance, int outline, volatile int* cancel)
{
    if (nu < kOrder || nv < kOrder)
        return;
    // A smaller tolerance asks for finer pieces, as GLU's sampling does.
    int perSpan = tolerance > 0 ? 400 / tolerance : 8;
    perSpan = perSpan < 1 ? 1 : perSpan > 8 ? 8 : perSpan;
    Tessellation t;
    t.su = (nu - kDegree) * perSpan + 1;
    t.sv = (nv - kDegree) * perSpan + 1;
    t.points.resize((size_t)t.su * t.sv * 3);
    if (colours)
        t.colours.resize((size_t)t.su * t.sv * 4);
    for (int j = 0; j < t.sv; ++j) {
        if (cancel && *cancel)
            return;
        for (int i = 0; i < t.su; ++i) {
            const double u = (double)i / (t.su - 1), v = (double)j / (t.sv - 1);
            EvaluateBSplineSurface(vertices, nu, nv, 3, u, v, &t.points[3 * ((size_t)j * t.su + i)]);
            if (colours)
                EvaluateBSplineSurface(colours, nu, nv, 4, u, v, &t.colours[4 * ((size_t)j * t.su + i)]);
        }
    }
    auto emit = [&](int i, int j) {
        const size_t k = (size_t)j * t.su + i;
        if (colours)
            g_GL.glColor4f(t.colours[4 * k], t.colours[4 * k + 1], t.colours[4 * k + 2], t.colours[4 * k + 3]);
        if (window)
            g_GL.glTexCoord2f((float)(window[0] + window[1] * i / (t.su - 1)),
                              (float)(window[2] + window[3] * j / (t.sv - 1)));
        g_GL.glVertex3f(t.points[3 * k], t.points[3 * k + 1], t.points[3 * k + 2]);
    };
    if (outline == 1) {
        // The patch's boundary: its four edge curves.
        g_GL.glBegin(GL_LINE_LOOP);
        for (int i = 0; i < t.su; ++i)
            emit(i, 0);
        for (int j = 1; j < t.sv; ++j)
            emit(t.su - 1, j);
        for (int i = t.su - 2; i >= 0; --i)
            emit(i, t.sv - 1);
        for (int j = t.sv - 2; j > 0; --j)
            emit(0, j);
        g_GL.glEnd();
        return;
    }
    g_GL.glBegin(GL_QUADS);
    for (int j = 0; j + 1 < t.sv; ++j)
        for (int i = 0; i + 1 < t.su; ++i) {
            const float* a = &t.points[3 * ((size_t)j * t.su + i)];
            const float* b = &t.points[3 * ((size_t)j * t.su + i + 1)];
            const float* d = &t.points[3 * ((size_t)(j + 1) * t.su + i)];
            double n[3];
            CrossNormalized(b[0] - a[0], b[1] - a[1], b[2] - a[2], d[0] - a[0], d[1] - a[1], d[2] - a[2], n);
            g_GL.glNormal3f((float)n[0], (float)n[1], (float)n[2]);
            emit(i, j);
            emit(i + 1, j);
            emit(i + 1, j + 1);
            emit(i, j + 1);
        }
    g_GL.glEnd();
}
