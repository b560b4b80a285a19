// Gradient noise computed the plain way from the program's noise tables:
// the reference the perlinNoise templates and compiled formulas are
// compared with. Corner (i, j, k) of the lattice cube takes gradient
// P[P[X + i] + Y + j] + Z + k; the dot products are blended by the fade
// curve t^3 (t (6 t - 15) + 10).
#pragma once

#include <math.h>

#include "compiler/NoiseTables.h"

inline long double NoiseFade(long double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

inline long double NoiseLerp(long double t, long double a, long double b)
{
    return a + t * (b - a);
}

inline long double Noise(long double x, long double y, long double z)
{
    const int* p = NoisePermutation;
    long double fx = floorl(x), fy = floorl(y), fz = floorl(z);
    int X = (int)(((long long)fx) & 255), Y = (int)(((long long)fy) & 255), Z = (int)(((long long)fz) & 255);
    x -= fx;
    y -= fy;
    z -= fz;
    auto grad = [&](int i, int j, int k) {
        const float* g = NoiseGradient3[p[p[X + i] + Y + j] + Z + k];
        return g[0] * (x - i) + g[1] * (y - j) + g[2] * (z - k);
    };
    long double u = NoiseFade(x), v = NoiseFade(y), w = NoiseFade(z);
    long double front = NoiseLerp(v, NoiseLerp(u, grad(0, 0, 0), grad(1, 0, 0)),
                                  NoiseLerp(u, grad(0, 1, 0), grad(1, 1, 0)));
    long double back = NoiseLerp(v, NoiseLerp(u, grad(0, 0, 1), grad(1, 0, 1)),
                                 NoiseLerp(u, grad(0, 1, 1), grad(1, 1, 1)));
    return NoiseLerp(w, front, back);
}

// perlinNoise3: three noise values, at the point and at two fixed offsets.
inline void Noise3(long double x, long double y, long double z, long double out[3])
{
    out[0] = Noise(x, y, z);
    out[1] = Noise(x + 123, y + 45, z + 67);
    out[2] = Noise(x + 89, y + 210, z + 154);
}
