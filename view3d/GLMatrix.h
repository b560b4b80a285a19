// Column-major 4 x 4 matrices as OpenGL takes them, made here rather than
// through GLU: the perspective and orthographic projections, the look-at
// camera, and projecting and unprojecting points through them (the
// position view's markers and drags).
#pragma once

void IdentityMatrix(double m[16]);
// out = a * b (out may be a or b).
void MultiplyMatrices(const double a[16], const double b[16], double out[16]);
// As gluPerspective: vertical field of view in degrees.
void PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar, double m[16]);
void OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar, double m[16]);
// As gluLookAt.
void LookAtMatrix(const double eye[3], const double centre[3], const double up[3], double m[16]);
// Window coordinates (x, y from the viewport's bottom left, depth 0..1)
// of a point; false when it lies at w = 0.
bool ProjectPoint(const double point[3], const double modelView[16], const double projection[16],
                  const int viewport[4], double window[3]);
// The point at window coordinates; false for a singular matrix.
bool UnprojectPoint(const double window[3], const double modelView[16], const double projection[16],
                    const int viewport[4], double point[3]);
