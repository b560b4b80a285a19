// The relative camera controls of the parameter windows: fields and
// sliders whose value is an angle or a distance in percent applied to a
// camera (quaternion, attractor, the OpenGL height field), a light
// position or the camera widget's radius, always from the state saved when
// the movement began. Typed values apply once and the field returns to its
// rest value (0 or 100); a slider applies continuously from its saved state
// and records one undo step at its end.
#pragma once

#include "foundation/Seam.h"

class Fractal;

// What a control moves.
enum CameraControlTarget {
    CC_QUATERNION_VIEW,   // 1221, 1223, 1225, 1227
    CC_OPENGL_VIEW,       // 1463, 1465, 1467, 1469
    CC_ATTRACTOR_VIEW,    // 2402, 2404, 2406, 2408
    CC_ATTRACTOR_LIGHT,   // 2478
    CC_QUATERNION_LIGHT,  // 1331
    CC_WIDGET_RADIUS,     // 479
};

// How it moves it.
enum CameraControlMotion { CC_ANGLE1, CC_ANGLE2, CC_ANGLE3, CC_DISTANCE };

struct CameraControl {
    int id;
    int target;       // CameraControlTarget
    int motion;       // CameraControlMotion
    double rest;      // the value the field shows between movements
};

// The control of an id, or null for ids that are no relative camera control.
const CameraControl* FindCameraControl(int id);

// What the controls need of the windows; the application binds them.
#define CAMERA_CONTROL_HOOKS_SLOTS(REQUIRED, OPTIONAL)                         \
    /* The light selected on the attractor's or the quaternion's light page */ \
    /* (0..7). */                                                              \
    REQUIRED(selectedLight, int(int target))                                   \
    /* After a move: the windows that show the target's values refresh */      \
    /* (view tabs, light fields, the 3D fields with the position view, the */  \
    /* Zoom window's angles) and, for the widget, its fractal window. */       \
    REQUIRED(refresh, void(Fractal* fractal, int target))
SEAM_TABLE(CameraControlHooks, CAMERA_CONTROL_HOOKS_SLOTS);
extern CameraControlHooks g_CameraControlHooks;

// Saves what the control moves: the camera (observer, viewpoint, top) or
// the selected light's position, or the widget's radius and handle.
void SaveCameraControlState(Fractal* fractal, const CameraControl& control);
// Moves the target from the saved state by value (degrees, or percent of
// the saved distance or radius).
void MoveFromSavedState(Fractal* fractal, const CameraControl& control, double value);

// A typed value (the field committed with final 1): stops the calculation
// unless recordOnly, saves, moves, commits with its undo label and
// refreshes; the caller shows the rest value again.
void ApplyTypedCameraValue(Fractal* fractal, const CameraControl& control, double value, int record,
                           int recordOnly);
// A slider step of a movement: the move from the saved state, then the
// target's apply routine (record and recordOnly as given).
void ApplySliderCameraValue(Fractal* fractal, const CameraControl& control, double value, int record,
                            int recordOnly);
