// Camera vector helpers. RotateByVectorPair expresses the vector in the
// frame of the two directions (Cramer's rule), turns it in their plane by
// the angle between them and builds it back, so the part along their normal
// is kept.
#include "animation/CameraVectors.h"

#include <math.h>

#include "foundation/Vector.h"

namespace {

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Length(const double v[3])
{
    return sqrt(Dot(v, v));
}

// v -= (v.d / d.d) d
void RemoveAlong(double v[3], const double d[3])
{
    // Dividing by d.d makes the length of d irrelevant, but d must not be the zero vector.
    double k = Dot(v, d) / Dot(d, d);
    for (int i = 0; i < 3; ++i)
        v[i] -= k * d[i];
}

void Scale(double v[3], double f)
{
    v[0] *= f;
    v[1] *= f;
    v[2] *= f;
}

}  // namespace

double AngleFromSides(double a, double b, double c)
{
    // Law of cosines solved for the angle between b and c, which must both be non-zero. Sides 5, 3
    // and 4 give (25 - 9 - 16) / -24 = 0, a right angle.
    double cosine = (a * a - b * b - c * c) / (-2 * b * c);
    if (cosine > 1)
        cosine = 1;
    if (cosine < -1)
        cosine = -1;
    return acos(cosine);
}

double TripleProduct(const double u[3], const double v[3], const double w[3])
{
    double vw[3];
    CrossProduct(v, w, vw);
    return Dot(u, vw);
}

void BuildOrthonormalFrame(const double a[3], const double b[3], double e1[3], double e2[3], double e3[3])
{
    double n[3];
    CrossProduct(a, b, n);
    for (int i = 0; i < 3; ++i) {
        e1[i] = a[i];
        e2[i] = b[i];
        e3[i] = n[i];
    }
    RemoveAlong(e2, e1);
    // The cross product is already perpendicular to b, so this only takes out rounding residue.
    // Parallel a and b would leave e3 without a length to divide by.
    RemoveAlong(e2, e3);
    Scale(e1, 1 / Length(e1));
    Scale(e2, 1 / Length(e2));
    Scale(e3, 1 / Length(e3));
}

void RotateInPlane(double v[3], double angle)
{
    double x = v[0], y = v[1];
    double r = sqrt(x * x + y * y);
    double polar;
    if (x == 0) {
        polar = y > 0 ? CAMERA_PLANE_HALF_PI : y < 0 ? -CAMERA_PLANE_HALF_PI : 0;
    } else {
        // atan covers only the right half plane, so a negative x needs half a turn more: (-1, 1)
        // gives -pi/4, then 3 pi/4.
        polar = atan(y / x);
        if (x < 0 && y > 0)
            polar += CAMERA_PI;
        else if (x < 0)
            polar -= CAMERA_PI;
    }
    v[0] = r * cos(polar + angle);
    v[1] = r * sin(polar + angle);
}

void OrthogonalizeUpVector(const double p[3], const double q[3], double up[3])
{
    double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    RemoveAlong(up, d);
    double w[3];
    CrossProduct(d, up, w);
    RemoveAlong(up, w);
    Scale(up, 1 / Length(up));
}

void RotateByVectorPair(const double a[3], const double b[3], const double v[3], double out[3])
{
    double ab[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    double dist = Length(ab);
    double phi = AngleFromSides(dist, Length(b), Length(a));
    // Parallel directions of different length pass the distance test, so the angle is tested too;
    // neither case has a usable normal for the frame.
    if (dist < 1e-6 || fabs(phi) < 1e-6) {
        for (int i = 0; i < 3; ++i)
            out[i] = v[i];
        return;
    }
    double e1[3], e2[3], e3[3];
    BuildOrthonormalFrame(a, b, e1, e2, e3);
    double det = TripleProduct(e1, e2, e3);
    // Coordinates of v in the frame. As e1 lies along a and e2 on b's side, adding phi turns a
    // towards b, while c[2], the part along the normal, stays. With a = (1,0,0), b = (0,1,0) and v
    // = a, c goes from (1,0,0) to (0,1,0), which is b. All of v is read before out is written, so
    // both may be the same array.
    double c[3] = {TripleProduct(v, e2, e3) / det, TripleProduct(e1, v, e3) / det, TripleProduct(e1, e2, v) / det};
    RotateInPlane(c, phi);
    for (int i = 0; i < 3; ++i)
        out[i] = c[0] * e1[i] + c[1] * e2[i] + c[2] * e3[i];
}
