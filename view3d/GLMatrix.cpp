// Matrix helpers of the OpenGL views (column-major, as glLoadMatrixd).
#include "view3d/GLMatrix.h"

#include <math.h>
#include <string.h>

namespace {

// A zero vector stays zero instead of being divided by its length.
void Normalize(double v[3])
{
    double l = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= l;
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Element (r, c) is m[c * 4 + r], so a row is gathered in steps of four. out must not be the same
// array as in, which is still read while out is filled.
void Transform(const double m[16], const double in[4], double out[4])
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

// General 4 x 4 inverse by cofactors; false when singular.
bool Invert(const double m[16], double out[16])
{
    // The transposed cofactors are collected apart from out, so out may be m itself and stays
    // untouched when the matrix is singular.
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands the determinant along the first column (m[0] to m[3]), reusing four cofactors
    // already computed. Exact zero alone counts as singular.
    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0)
        return false;
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] / det;
    return true;
}

}  // namespace

void IdentityMatrix(double m[16])
{
    memset(m, 0, 16 * sizeof(double));
    m[0] = m[5] = m[10] = m[15] = 1;
}

void MultiplyMatrices(const double a[16], const double b[16], double out[16])
{
    // The product is built in a local array because elements of a and b are needed until the last
    // sum. Applied to a point, the result acts as b first and then a.
    double r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r[c * 4 + row] = a[row] * b[c * 4] + a[4 + row] * b[c * 4 + 1] + a[8 + row] * b[c * 4 + 2] +
                             a[12 + row] * b[c * 4 + 3];
    memcpy(out, r, sizeof r);
}

void PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar, double m[16])
{
    // The cotangent of half the angle; dividing by 360 rather than 180 does the halving along with
    // the change to radians. A field of 90 degrees gives f = 1.
    double f = 1 / tan(fovy * 3.14159265358979323846 / 360);
    memset(m, 0, 16 * sizeof(double));
    m[0] = f / aspect;
    m[5] = f;
    // Together with m[14] this maps z = -zNear to depth -1 and z = -zFar to +1 after the division
    // by w, which m[11] sets to -z. For near 1 and far 3 the terms are -2 and -3: z = -3 gives 3 /
    // 3 = 1. The two distances must differ.
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1;
    m[14] = 2 * zFar * zNear / (zNear - zFar);
}

// Maps the box to -1..1 on each axis, with the view looking along -z. For l = 0 and r = 10 the
// scale is 0.2 and the shift -1, so x = 10 lands on 1. The two bounds of an axis must differ.
void OrthoMatrix(double l, double r, double b, double t, double n, double f, double m[16])
{
    IdentityMatrix(m);
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
}

// Builds the camera axes from the view direction and the up vector, and stores them as the rows of
// the rotation. up need not be perpendicular to the view, but it must not be parallel to it: side
// would then be zero and the matrix singular.
void LookAtMatrix(const double eye[3], const double centre[3], const double up[3], double m[16])
{
    double forward[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    Normalize(forward);
    double side[3], top[3];
    Cross(forward, up, side);
    Normalize(side);
    // Needs no normalizing, as side and forward are perpendicular unit vectors. It replaces up by
    // the exact vertical of the view.
    Cross(side, forward, top);
    IdentityMatrix(m);
    for (int i = 0; i < 3; ++i) {
        m[i * 4] = side[i];
        m[i * 4 + 1] = top[i];
        m[i * 4 + 2] = -forward[i];
    }
    // The translation is the negated eye position expressed in the camera axes, which brings the
    // eye to the origin.
    m[12] = -(side[0] * eye[0] + side[1] * eye[1] + side[2] * eye[2]);
    m[13] = -(top[0] * eye[0] + top[1] * eye[1] + top[2] * eye[2]);
    m[14] = forward[0] * eye[0] + forward[1] * eye[1] + forward[2] * eye[2];
}

bool ProjectPoint(const double point[3], const double modelView[16], const double projection[16],
                  const int viewport[4], double window[3])
{
    double in[4] = {point[0], point[1], point[2], 1}, eye[4], clip[4];
    Transform(modelView, in, eye);
    Transform(projection, eye, clip);
    if (clip[3] == 0)
        return false;
    // The perspective division: visible points end up within -1..1 on each axis.
    for (int i = 0; i < 3; ++i)
        clip[i] /= clip[3];
    // From -1..1 to the viewport: with x = 0 and a viewport starting at 0 and 200 wide, the result
    // is 100.
    window[0] = viewport[0] + (clip[0] + 1) * viewport[2] / 2;
    window[1] = viewport[1] + (clip[1] + 1) * viewport[3] / 2;
    window[2] = (clip[2] + 1) / 2;
    return true;
}

bool UnprojectPoint(const double window[3], const double modelView[16], const double projection[16],
                    const int viewport[4], double point[3])
{
    double both[16], inverse[16];
    // The model-view matrix acts first, so it stands on the right. Inverting the product undoes
    // both steps of ProjectPoint at once.
    MultiplyMatrices(projection, modelView, both);
    if (!Invert(both, inverse))
        return false;
    // Reverses the viewport mapping: x = 150 in a viewport from 0 with width 200 gives 0.5. Width
    // and height must not be 0.
    double in[4] = {(window[0] - viewport[0]) * 2 / viewport[2] - 1, (window[1] - viewport[1]) * 2 / viewport[3] - 1,
                    window[2] * 2 - 1, 1};
    double out[4];
    Transform(inverse, in, out);
    // A result at w = 0 has no finite position, so this also returns false; point is left
    // unchanged on either failure.
    if (out[3] == 0)
        return false;
    for (int i = 0; i < 3; ++i)
        point[i] = out[i] / out[3];
    return true;
}
