// The OpenGL scene's pieces: the bend onto the world sphere, the lights
// handed to OpenGL (enabled lights on consecutive GL lights), the
// quadratic B-spline surface used when GLU has no NURBS renderer, and the
// levels of the exported height image. The lights need a display
// (tools/test.sh starts Xvfb).
#include <gtest/gtest.h>

#include <math.h>

#include "document/Fractal.h"
#include "view3d/Export3D.h"
#include "view3d/GLScene.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"

// A flat point at arc length c from the top lands on the sphere of radius
// R that touches the origin, y above it; the centre stays where it is.
TEST(GLScene, BendToSphere)
{
    const double R = 100;
    double top[3] = {0, 5, 0};
    BendToSphere(R, top);
    EXPECT_DOUBLE_EQ(top[0], 0);
    EXPECT_DOUBLE_EQ(top[1], 5);
    EXPECT_DOUBLE_EQ(top[2], 0);
    // A quarter of the circumference along x: the side of the sphere.
    double side[3] = {R * 3.14159265358979 / 2, 2, 0};
    BendToSphere(R, side);
    EXPECT_NEAR(side[0], R + 2, 1e-9);
    EXPECT_NEAR(side[1], -R, 1e-9);
    EXPECT_NEAR(side[2], 0, 1e-9);
    // Any point: its distance from the sphere's centre is R + y, its
    // direction keeps the ground direction.
    double p[3] = {30, -4, -40};
    BendToSphere(R, p);
    EXPECT_NEAR(sqrt(p[0] * p[0] + (p[1] + R) * (p[1] + R) + p[2] * p[2]), R - 4, 1e-9);
    EXPECT_NEAR(p[2] / p[0], -40.0 / 30, 1e-12);
    EXPECT_NEAR(acos((p[1] + R) / (R - 4)) * R, 50, 1e-9);
}

// With only light 3 on, GL_LIGHT0 gets light 3's colours, factors and
// position (w 1 when positional) and lights 1..7 are off; with none on
// the state stays and the answer is false.
TEST(GLScene, OnlyLightThreeFillsLightZero)
{
    Fractal fractal(FT_IMAGE, 0);
    OpenGLRenderer renderer(&fractal);
    ASSERT_TRUE(renderer.Create(8, 8, nullptr));
    ASSERT_TRUE(renderer.MakeCurrent());
    g_GL.glMatrixMode(GL_MODELVIEW);
    g_GL.glLoadIdentity();
    Parameters3D p(FT_ESCAPETIME);
    p.EnableLight1 = 0;
    p.EnableLight3 = 1;
    p.Light3AmbientR = 255, p.Light3AmbientG = 51, p.Light3AmbientB = 0;
    p.Light3AmbientMult = 0.5;
    p.Light3DiffuseR = 102, p.Light3DiffuseG = 204, p.Light3DiffuseB = 255;
    p.PositionalLight3 = 1;
    p.LightPos3X = 1, p.LightPos3Y = 2, p.LightPos3Z = 3;
    g_GL.glEnable(GL_LIGHT5);
    ASSERT_TRUE(SetupGLLights(p));
    GLfloat v[4];
    g_GL.glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    EXPECT_NEAR(v[0], 0.5, 1e-6);
    EXPECT_NEAR(v[1], 0.1, 1e-6);
    EXPECT_NEAR(v[2], 0.0, 1e-6);
    g_GL.glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    EXPECT_NEAR(v[0], 0.4, 1e-6);
    EXPECT_NEAR(v[1], 0.8, 1e-6);
    EXPECT_NEAR(v[2], 1.0, 1e-6);
    g_GL.glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    EXPECT_FLOAT_EQ(v[0], 1);
    EXPECT_FLOAT_EQ(v[1], 2);
    EXPECT_FLOAT_EQ(v[2], 3);
    EXPECT_FLOAT_EQ(v[3], 1);
    EXPECT_TRUE(g_GL.glIsEnabled(GL_LIGHT0));
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(g_GL.glIsEnabled(GL_LIGHT0 + i)) << i;
    // A directional light has w 0.
    p.PositionalLight3 = 0;
    SetupGLLights(p);
    g_GL.glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    EXPECT_FLOAT_EQ(v[3], 0);
    // No light: nothing changes.
    p.EnableLight3 = 0;
    g_GL.glEnable(GL_LIGHT6);
    EXPECT_FALSE(SetupGLLights(p));
    EXPECT_TRUE(g_GL.glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(g_GL.glIsEnabled(GL_LIGHT6));
    renderer.DoneCurrent();
}

// The clamped quadratic surface passes through its corner control points,
// is a quadratic Bezier patch over three points, and keeps a plane flat.
TEST(GLScene, BSplineSurface)
{
    // 4 x 3 control points of a bumpy field: x = column, z = row.
    float control[3][4][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            control[r][c][0] = (float)c;
            control[r][c][1] = (float)((c * 7 + r * 3) % 5);
            control[r][c][2] = (float)r;
        }
    float out[3];
    EvaluateBSplineSurface(&control[0][0][0], 4, 3, 3, 0, 0, out);
    EXPECT_FLOAT_EQ(out[1], control[0][0][1]);
    EvaluateBSplineSurface(&control[0][0][0], 4, 3, 3, 1, 1, out);
    EXPECT_FLOAT_EQ(out[0], 3);
    EXPECT_FLOAT_EQ(out[1], control[2][3][1]);
    EXPECT_FLOAT_EQ(out[2], 2);
    // Along the rows (3 points, one span): (P0 + 2 P1 + P2) / 4 at 0.5.
    EvaluateBSplineSurface(&control[0][0][0], 4, 3, 3, 0, 0.5, out);
    EXPECT_FLOAT_EQ(out[1], (control[0][0][1] + 2 * control[1][0][1] + control[2][0][1]) / 4);
    EXPECT_FLOAT_EQ(out[2], 1);
    // A plane stays a plane.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            control[r][c][1] = 2 * c - r + 1;
    for (double u : {0.1, 0.37, 0.8})
        for (double v : {0.2, 0.6}) {
            EvaluateBSplineSurface(&control[0][0][0], 4, 3, 3, u, v, out);
            EXPECT_NEAR(out[1], 2 * out[0] - out[2] + 1, 1e-5);
        }
}

// The lowest height maps to 0 and the highest to 65535; a flat field
// (nothing between its lowest and highest) maps to 0 instead of dividing
// 0 by 0.
TEST(GLScene, HeightLevels)
{
    EXPECT_EQ(HeightLevel(-3, -3, 5), 0u);
    EXPECT_EQ(HeightLevel(5, -3, 5), 65535u);
    EXPECT_EQ(HeightLevel(1, -3, 5), 32768u);
    EXPECT_EQ(HeightLevel(2, 2, 2), 0u);
}
