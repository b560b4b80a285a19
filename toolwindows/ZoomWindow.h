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

// The inverse of ZoomViewAngles: the observer at distance from viewpoint
// and the unit top vector of a camera seen under the angles (horizontal,
// vertical, roll in degrees).
void ZoomCameraFromAngles(const double viewpoint[3], double distance, const double angles[3], double observer[3],
                          double top[3]);

// The camera sliders of the window, in the order of ZoomViewAngles'
// angles, then the opacity.
enum ZoomSlider { ZOOM_HORIZONTAL, ZOOM_VERTICAL, ZOOM_ROLL, ZOOM_OPACITY };
// A camera slider of the window reported its value: H and V turn the
// widget's camera about the view point, R rolls its top vector about the
// viewing direction, Alpha sets the sphere's opacity in percent; the
// widget is placed again and the fractal window repainted. The widget
// only previews a view, so no undo step is recorded. Nothing without a
// shown widget.
void MoveCameraWidgetBySlider(Fractal* fractal, int slider, double value);

// The window's refresh: the slider labels, then RefreshZoomAngles.
void RefreshZoomWindow(Fractal* fractal);
// The angle and opacity sliders from the fractal's camera widget; nothing
// without a task or a shown widget.
void RefreshZoomAngles(Fractal* fractal);

// Binds the refresh to the window's row.
void BindZoomWindow();
