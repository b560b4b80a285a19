// Cameras between key frames (with the vector helpers of CameraVectors.h):
// the gatherers that
// turn every key's camera into numbers for the splines (coordinates,
// distance, a roll angle that never jumps by more than half a turn, light
// positions), and the top vector of a frame rebuilt from its roll angle.
#pragma once

#include <stdint.h>

#include "animation/CameraVectors.h"

class Fractal;
class NodeList;

// The top vector of a frame looking from p to q: the key's reference top b
// carried from its reference direction a to p - q, then rolled about the
// view direction by angle.
void InterpolateCameraTriple(double out[3], double angle, const double a[3], const double b[3], const double p[3],
                             const double q[3]);

// The camera of a key as the gatherers read it: observer, viewpoint, top
// vector and eight lights with their flags, either the quaternion or
// attractor block (type camera) or the 3D settings (observer camera).
struct CameraFields {
    double* observer;
    double* viewpoint;
    double* top;
    double* light[8];
    uint8_t* lightFlag[8];
};
bool TypeCamera(Fractal* f, CameraFields* out);
bool ObserverCamera(Fractal* f, CameraFields* out);

// A camera's observer, top vector and eight light positions, kept before
// a frame step changes them.
struct CameraState {
    double observer[3];
    double top[3];
    double light[8][3];
};
void CaptureCamera(const CameraFields& c, CameraState* out);

// Per key, the reference direction and top vector of the roll angle.
struct CameraReference {
    double direction[3];
    double top[3];
};

// Kinds of the type cameras' gatherers; for kinds 5 and above light L is
// (kind - 5) / 4 and the sub-kind (kind - 5) % 4 + 5.
enum CameraQuantity {
    CAM_OBSERVER_X = 0, CAM_OBSERVER_Y = 1, CAM_OBSERVER_Z = 2,
    CAM_DISTANCE = 3,        // observer to viewpoint
    CAM_ROLL = 4,            // also fills the keys' references
    CAM_LIGHT_X = 5, CAM_LIGHT_Y = 6, CAM_LIGHT_Z = 7,
    CAM_LIGHT_DISTANCE = 8,  // from the origin
};
// Kinds of GatherObserverValues beside 0-4.
enum ObserverQuantity {
    OBS_LIGHT_X = 10, OBS_LIGHT_Y = 11, OBS_LIGHT_Z = 12,
    OBS_LIGHT_DISTANCE = 13, // from the viewpoint
};

// Key times into x[] (first 0, then the running sum of the frame gaps) and
// one camera quantity per non-layer key into y[]; references (may be null)
// receive the roll's reference vectors. The number of keys minus one.
int GatherQuaternionCameraValues(int kind, double x[], double y[], const NodeList& keys,
                                 CameraReference* references = nullptr);
int GatherAttractorCameraValues(int kind, double x[], double y[], const NodeList& keys,
                                CameraReference* references = nullptr);
int GatherObserverValues(int kind, int light, double x[], double y[], const NodeList& keys,
                         CameraReference* references = nullptr);
