// Small geometry of the OpenGL height field: normals, the bend of the flat
// field onto the world sphere, spherical texture coordinates and the sort
// order of mesh pieces.
#include "view3d/GLScene.h"

#include <math.h>

#include "document/Parameters3D.h"

// Computes (a, b, c) x (d, e, f) and scales it to unit length. Parallel or zero-length inputs
// leave the zero vector, since the division is skipped.
void CrossNormalized(double a, double b, double c, double d, double e, double f, double out[3])
{
    out[0] = b * f - c * e;
    out[1] = c * d - a * f;
    out[2] = a * e - b * d;
    double l = sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (l > 0)
        for (int i = 0; i < 3; ++i)
            out[i] /= l;
}

// Bends in place: the distance c from the y axis becomes arc length on a sphere of radius R
// centred at (0, -R, 0), and y becomes height along the radius. With R = 100, (0, 5, 0) gives
// scale 1.05 and comes back as y = 105 - 100 = 5. R must not be 0.
void BendToSphere(double R, double p[3])
{
    const double x = p[0], y = p[1], z = p[2];
    const double c = sqrt(x * x + z * z);
    double ground[3];
    if (c > 0) {
        const double s = R * sin(c / R);
        ground[0] = s * x / c;
        ground[1] = R * cos(c / R);
        ground[2] = s * z / c;
    } else {
        ground[0] = 0;
        ground[1] = R;
        ground[2] = 0;
    }
    const double scale = (R + y) / R;
    p[0] = ground[0] * scale;
    p[1] = ground[1] * scale - R;
    p[2] = ground[2] * scale;
}

void SphericalTexCoord(const Parameters3D& p, const double point[3], double uv[2])
{
    const double x = point[0], y = point[1] + p.ObjectSize, z = point[2];
    const double e = sqrt(x * x + y * y + z * z);
    // The same result as for a point straight above the centre, where both asin terms are 0.
    if (e == 0) {
        uv[0] = p.TextureScaleX + p.TextureStartX;
        uv[1] = p.TextureScaleY + p.TextureStartY;
        return;
    }
    uv[0] = 2 * p.TextureScaleX * (asin(x / e) / 3.1415926535 + 0.5) + p.TextureStartX;
    uv[1] = 2 * p.TextureScaleY * (asin(z / e) / 3.1415926535 + 0.5) + p.TextureStartY;
}

// A qsort comparison that reads just the float at the start of an element, so the sort key must be
// the first member.
int CompareDepthDescending(const void* a, const void* b)
{
    const float da = *static_cast<const float*>(a), db = *static_cast<const float*>(b);
    return da > db ? -1 : da < db ? 1 : 0;
}
