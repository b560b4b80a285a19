// The 3D vector helpers of camera moves: the angle of a triangle from its
// sides, the triple product, an orthonormal frame from two vectors, the
// plane rotation of a vector's x and y, the repair of an up vector, and the
// rotation that carries a vector along when a direction turns into another.
// The animation's camera interpolation and the camera widget share them.
// Vectors are three doubles; angles are radians.
#pragma once

// The shortened constants the camera moves use as they stand.
const double CAMERA_PI = 3.1415926535;
const double CAMERA_HALF_PI = 1.5707963268;
const double CAMERA_PLANE_HALF_PI = 1.57079632675;
const double CAMERA_TWO_PI = 6.283185307;

// The angle opposite side a of a triangle with sides a, b and c; the cosine
// is clamped to [-1, 1], so rounding never gives a NaN. With a = |u - v|,
// b = |v| and c = |u| it is the angle between u and v.
double AngleFromSides(double a, double b, double c);

// u . (v x w): the determinant of the three vectors.
double TripleProduct(const double u[3], const double v[3], const double w[3]);

// e1 along a, e2 = b made perpendicular to a (and to a x b), e3 = a x b,
// each of unit length.
void BuildOrthonormalFrame(const double a[3], const double b[3], double e1[3], double e2[3], double e3[3]);

// Turns (v.x, v.y) by angle about the origin; v.z stays.
void RotateInPlane(double v[3], double angle);

// Makes up perpendicular to the view direction p - q and of unit length.
void OrthogonalizeUpVector(const double p[3], const double q[3], double up[3]);

// out = v turned by the rotation that turns the direction of a into that
// of b (about their common normal); out = v when a and b are (nearly) the
// same direction. out may be v.
void RotateByVectorPair(const double a[3], const double b[3], const double v[3], double out[3]);
