// The camera vector helpers: the angle from three sides (never NaN from
// rounding), the plane rotation's quadrants, the rotation carried by a
// change of direction, and the up-vector repair.
#include <gtest/gtest.h>

#include <math.h>

#include "animation/CameraVectors.h"

TEST(CameraVectors, AngleFromSides)
{
    EXPECT_NEAR(AngleFromSides(sqrt(2.0), 1, 1), 3.14159265358979 / 2, 1e-12);
    // Equal vectors: a = 0 with b = c gives a cosine of exactly 1; a
    // cosine a hair above 1 through rounding gives 0, not NaN.
    EXPECT_EQ(AngleFromSides(0, 0.1 + 0.2, 0.3), 0.0);
    EXPECT_NEAR(AngleFromSides(2, 1, 1), 3.14159265358979, 1e-7);
    EXPECT_DOUBLE_EQ(TripleProduct((const double[3]){1, 0, 0}, (const double[3]){0, 1, 0},
                                   (const double[3]){0, 0, 1}),
                     1);
}

TEST(CameraVectors, RotateInPlane)
{
    double v[3] = {-1, 0, 7};
    RotateInPlane(v, 0);
    EXPECT_NEAR(v[0], -1, 1e-9);
    EXPECT_NEAR(v[1], 0, 1e-9);
    EXPECT_EQ(v[2], 7);
    double w[3] = {0, 1, 0};
    RotateInPlane(w, 3.14159265358979 / 2);
    EXPECT_NEAR(w[0], -1, 1e-9);
    EXPECT_NEAR(w[1], 0, 1e-9);
    // Second quadrant: atan gives the angle minus pi, so pi is added.
    double q[3] = {-1, 1, 0};
    RotateInPlane(q, 3.14159265358979 / 4);
    EXPECT_NEAR(q[0], -sqrt(2.0), 1e-9);
    EXPECT_NEAR(q[1], 0, 1e-9);
}

// x turning into y turns x into y and leaves z; equal directions change
// nothing; the length of the turned vector stays.
TEST(CameraVectors, RotateByVectorPair)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 2, 0}, z[3] = {0, 0, 1};
    double out[3];
    RotateByVectorPair(x, y, x, out);
    EXPECT_NEAR(out[0], 0, 1e-9);
    EXPECT_NEAR(out[1], 1, 1e-9);
    EXPECT_NEAR(out[2], 0, 1e-9);
    RotateByVectorPair(x, y, z, out);
    EXPECT_NEAR(out[0], 0, 1e-9);
    EXPECT_NEAR(out[1], 0, 1e-9);
    EXPECT_NEAR(out[2], 1, 1e-9);
    const double v[3] = {0.3, -0.4, 2};
    RotateByVectorPair(x, x, v, out);
    EXPECT_EQ(out[0], v[0]);
    EXPECT_EQ(out[1], v[1]);
    EXPECT_EQ(out[2], v[2]);
    const double a[3] = {1, 1, 0}, b[3] = {0, 1, 1};
    RotateByVectorPair(a, b, v, out);
    EXPECT_NEAR(sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]), sqrt(0.09 + 0.16 + 4), 1e-9);
    // The first direction itself goes to the second one.
    RotateByVectorPair(a, b, a, out);
    EXPECT_NEAR(out[0], 0, 1e-9);
    EXPECT_NEAR(out[1], 1, 1e-9);
    EXPECT_NEAR(out[2], 1, 1e-9);
}

TEST(CameraVectors, OrthogonalizeUpVector)
{
    const double p[3] = {0, 0, 10}, q[3] = {0, 0, 0};
    double up[3] = {0, 2, 0};
    OrthogonalizeUpVector(p, q, up);
    EXPECT_NEAR(up[1], 1, 1e-12);
    double tilted[3] = {0, 1, 1};
    OrthogonalizeUpVector(p, q, tilted);
    EXPECT_NEAR(tilted[0], 0, 1e-12);
    EXPECT_NEAR(tilted[1], 1, 1e-12);
    EXPECT_NEAR(tilted[2], 0, 1e-12);
}
