// The Zoom window follows the camera widget of a quaternion window: the
// angles under which the widget's camera sees the view point and the
// widget's opacity, which its sliders also set. The radius slider rests at
// 100 %: it scales the sphere relative to its size when the widget was placed.
#include "toolwindows/ZoomWindow.h"

#include <math.h>
#include <windows.h>

#include "document/FractalTask.h"
#include "compiler/CompileHost.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "view3d/CameraWidget.h"

namespace {

const double kDegreesPerRadian = 57.29577951308232;

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

double FoldVerticalAngle(double v)
{
    if (v > 90)
        return 180 - v;
    if (v < -90)
        return -v - 180;
    return v;
}

void ZoomViewAngles(const double observer[3], const double viewpoint[3], const double top[3], double angles[3])
{
    // d points from the view point to the camera; the vertical angle is
    // measured in the plane of d and the y axis, so it can pass the pole.
    const double d[3] = {observer[0] - viewpoint[0], observer[1] - viewpoint[1], observer[2] - viewpoint[2]};
    const double horizontal = atan2(d[0], d[2]);
    const double ahead = d[0] * sin(horizontal) + d[2] * cos(horizontal);
    angles[0] = horizontal * kDegreesPerRadian;
    angles[1] = FoldVerticalAngle(atan2(d[1], ahead) * kDegreesPerRadian);
    // The roll: the top vector against the upright top of the same view,
    // turned about the viewing direction.
    const double length = sqrt(Dot(d, d));
    if (length == 0) {
        angles[2] = 0;
        return;
    }
    const double forward[3] = {-d[0] / length, -d[1] / length, -d[2] / length};
    const double up[3] = {0, 1, 0};
    double right[3], upright[3], across[3];
    Cross(forward, up, right);
    Cross(right, forward, upright);
    Cross(upright, top, across);
    angles[2] = atan2(Dot(across, forward), Dot(upright, top)) * kDegreesPerRadian;
}

void ZoomCameraFromAngles(const double viewpoint[3], double distance, const double angles[3], double observer[3],
                          double top[3])
{
    const double h = angles[0] / kDegreesPerRadian, v = angles[1] / kDegreesPerRadian,
                 roll = angles[2] / kDegreesPerRadian;
    const double forward[3] = {-sin(h) * cos(v), -sin(v), -cos(h) * cos(v)};
    for (int i = 0; i < 3; ++i)
        observer[i] = viewpoint[i] - forward[i] * distance;
    // The upright top of this view, then turned by the roll about the
    // viewing direction, as ZoomViewAngles measures it.
    const double up[3] = {0, 1, 0};
    double right[3], upright[3], side[3];
    Cross(forward, up, right);
    Cross(right, forward, upright);
    const double length = sqrt(Dot(upright, upright));
    if (length == 0) {
        top[0] = 0, top[1] = 0, top[2] = 1;
        return;
    }
    for (double& c : upright)
        c /= length;
    Cross(forward, upright, side);
    for (int i = 0; i < 3; ++i)
        top[i] = upright[i] * cos(roll) + side[i] * sin(roll);
}

void MoveCameraWidgetBySlider(Fractal* f, int slider, double value)
{
    if (f == nullptr || f->task == nullptr || TypeParameters<QuaternionParameters>(f) == nullptr)
        return;
    CameraWidget* widget = f->task->cameraWidget;
    if (widget == nullptr || !widget->shown || slider < ZOOM_HORIZONTAL || slider > ZOOM_OPACITY)
        return;
    if (slider == ZOOM_OPACITY) {
        widget->opacity = value < 0 ? 0 : value > 100 ? 1 : value / 100;
    } else {
        const QuaternionParameters* block = TypeParameters<QuaternionParameters>(f);
        const double viewpoint[3] = {block->Viewpoint_x, block->Viewpoint_y, block->Viewpoint_z};
        double angles[3];
        ZoomViewAngles(widget->camera, viewpoint, widget->topVector, angles);
        angles[slider] = value;
        const double d[3] = {widget->camera[0] - viewpoint[0], widget->camera[1] - viewpoint[1],
                             widget->camera[2] - viewpoint[2]};
        double observer[3];
        ZoomCameraFromAngles(viewpoint, sqrt(Dot(d, d)), angles, observer, widget->topVector);
        widget->PlaceFromObserver(observer);
    }
    PFrameWindow* window = f->task->window;
    if (window != nullptr && window->hwnd != nullptr)
        InvalidateRect(window->hwnd, nullptr, FALSE);
}

void RefreshZoomAngles(Fractal* f)
{
    if (f == nullptr || f->task == nullptr || TypeParameters<QuaternionParameters>(f) == nullptr)
        return;
    const CameraWidget* widget = f->task->cameraWidget;
    if (widget == nullptr || !widget->shown)
        return;
    const QuaternionParameters* block = TypeParameters<QuaternionParameters>(f);
    const double viewpoint[3] = {block->Viewpoint_x, block->Viewpoint_y, block->Viewpoint_z};
    double angles[3];
    ZoomViewAngles(widget->camera, viewpoint, widget->topVector, angles);
    const ZoomMainControls& zoom = g_ZoomMain;
    ShowNumberIn(zoom.alpha, widget->opacity * 100);
    ShowNumberIn(zoom.h, angles[0]);
    ShowNumberIn(zoom.v, angles[1]);
    ShowNumberIn(zoom.r, angles[2]);
}

void RefreshZoomWindow(Fractal* f)
{
    const ZoomMainControls& zoom = g_ZoomMain;
    ShowSliderLabelsIn(zoom.h, "-180", "0", "180");
    ShowSliderLabelsIn(zoom.v, "-90", "0", "90");
    ShowSliderLabelsIn(zoom.r, "-180", "0", "180");
    ShowSliderLabelsIn(zoom.alpha, "0%", "50%", "100%");
    ShowSliderLabelsIn(zoom.radius, "50%", "100%", "150%");
    ShowNumberIn(zoom.radius, 100);
    RefreshZoomAngles(f);
}

void BindZoomWindow()
{
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_ZOOM))
        row->refresh = &RefreshZoomWindow;
}
