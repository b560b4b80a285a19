// What the Zoom window shows: the observer angles of a quaternion window's
// camera widget, its opacity and the neutral radius slider.
#pragma once

class Fractal;

// A vertical view angle in degrees folded into -90..90: beyond the pole
// the view looks back over it (120 is shown as 60, -120 as -60).
double FoldVerticalAngle(double degrees);

// The horizontal angle, the vertical angle (folded) and the roll about the
// view axis, in degrees, of a camera at observer looking at viewpoint with
// the top vector top (all in world coordinates).
void ZoomViewAngles(const double observer[3], const double viewpoint[3], const double top[3], double angles[3]);

// The window's refresh: the slider labels, then RefreshZoomAngles.
void RefreshZoomWindow(Fractal* fractal);
// The angle and opacity sliders from the fractal's camera widget; nothing
// without a task or a shown widget.
void RefreshZoomAngles(Fractal* fractal);

// Binds the refresh to the window's row.
void BindZoomWindow();
