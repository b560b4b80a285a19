// The OpenGL view of a height field: a frame (material, textures kept in
// step with their names, the scene, the read-back), the scene itself
// (camera, fog, lights, mesh or B-spline surface, sky dome and water plane,
// each in display lists rebuilt only when flagged) and the geometry the
// mesh, the export and the position view share.
#pragma once

#include <stdint.h>

class Fractal;
class Parameters3D;
class OpenGLRenderer;

// ----- Frame and scene (GLScene.cpp)
// One frame on the fractal's calculation thread; ends early, without
// error, when a command arrives.
void DrawOpenGL3D(Fractal* fractal);
void RenderGLScene(Fractal* fractal);

// ----- Lights (GLLights.cpp)
// The enabled lights of the settings on consecutive OpenGL lights from
// GL_LIGHT0, the rest off, and the light model. False (nothing changed)
// when no light is enabled. The context must be current.
bool SetupGLLights(const Parameters3D& p3d);

// ----- Geometry (GLGeometry.cpp)
// The unit vector of (a, b, c) x (d, e, f).
void CrossNormalized(double a, double b, double c, double d, double e, double f, double out[3]);
// Bends a flat point onto the sphere of radius R whose top touches the
// origin: at arc length sqrt(x^2 + z^2) from the top, y above its surface.
void BendToSphere(double radius, double point[3]);
// The spherical texture coordinate of a mesh point (u, v).
void SphericalTexCoord(const Parameters3D& p3d, const double point[3], double uv[2]);
// qsort order of mesh pieces by their leading float depth, largest first.
int CompareDepthDescending(const void* a, const void* b);

// ----- Mesh (GLMesh.cpp)
// The grid of the height field the mesh is made of: xSize x ySize points
// over the image, heights through the curve alone, colours from the
// gradient or the direct colour. Into the renderer's work arrays; false
// when a command arrived or nothing could be had.
bool BuildMeshGrid(Fractal* fractal, OpenGLRenderer* renderer);
// The grid's quads into the renderer's mesh lists, sorted far to near.
bool BuildHeightFieldList(Fractal* fractal);
// The order-3 B-spline surface through the grid points as control points.
void DrawNurbsSurface(Fractal* fractal);

// ----- Sky and water (GLSkyWater.cpp)
struct SurfaceLook {
    int type;              // bit 0: colour gradient, bit 1: texture
    unsigned texture;      // 0 when not loaded
    uint8_t nearColour[3], farColour[3];   // zenith and horizon for the sky
    double startX, scaleX, startY, scaleY;
};
void BuildSkyList(unsigned list, const SurfaceLook& look, double radius, int around, int up);
void BuildWaterList(unsigned list, const SurfaceLook& look, double level, int segmentsX, int segmentsZ,
                    double objectSize, double worldRadius, double transparency);

// ----- Order-3 B-spline surfaces (BSplineSurface.cpp), for when GLU gives
// no NURBS renderer.
// The point of the surface of nu x nv control points (dimension floats
// each, rows of nu points) at parameters u, v in 0..1, with the clamped
// uniform knots (three zeros, i / (n - 2) inside, three ones).
void EvaluateBSplineSurface(const float* control, int nu, int nv, int dimension, double u, double v, float* out);
// Tessellates and draws the surface: vertices (3 floats), optional colours
// (4 floats) and texture window; samples per span from the tolerance.
// outline 1 draws the patch boundary only, else quads.
void DrawBSplineSurface(const float* vertices, const float* colours, int nu, int nv, const double* textureWindow,
                        int tolerance, int outline, volatile int* cancel);
