// Camera interpolation helpers. The roll angle of a key is measured against
// the previous key's top vector carried along with the change of view
// direction, so that a camera that only turns its direction has roll 0 and
// consecutive angles are unwrapped by whole turns.
#include "animation/CameraInterpolation.h"

#include <math.h>
#include <string.h>

#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/List.h"
#include "foundation/Vector.h"
#include "document/Parameters3D.h"

namespace {

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Length(const double a[3])
{
    return sqrt(Dot(a, a));
}

void Subtract(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = a[i] - b[i];
}

double Distance(const double a[3], const double b[3])
{
    double d[3];
    Subtract(a, b, d);
    return Length(d);
}

// The angle between u and v.
double AngleBetween(const double u[3], const double v[3])
{
    return AngleFromSides(Distance(u, v), Length(v), Length(u));
}

// v turned about the axis by angle (right-hand rule).
void RotateAbout(const double axis[3], const double v[3], double angle, double out[3])
{
    double k[3] = {axis[0], axis[1], axis[2]};
    double length = Length(k);
    if (length <= 0) {
        memcpy(out, v, 3 * sizeof(double));
        return;
    }
    for (double& c : k)
        c /= length;
    double kv[3];
    CrossProduct(k, v, kv);
    double along = Dot(k, v), cosine = cos(angle), sine = sin(angle);
    for (int i = 0; i < 3; i++)
        out[i] = v[i] * cosine + kv[i] * sine + k[i] * along * (1 - cosine);
}

double FrameGapOf(const ListNode* key)
{
    return key->key;
}

// The first non-layer node of a key list.
ListNode* FirstNonLayer(const NodeList& keys)
{
    ListNode* n = keys.GetHead();
    if (n && n->kind == NODE_KIND_LAYER)
        n = ListNode::NextNonLayer(n);
    return n;
}

// The roll of key k (k > 0) against the previous key's references; fills
// the key's own references. The raw angle before unwrapping.
double RollAngle(const double direction[3], const double top[3], const CameraReference& previous,
                 CameraReference* own, double threshold)
{
    double carried[3];
    RotateByVectorPair(previous.direction, direction, previous.top, carried);
    double psi = AngleBetween(carried, top);
    if (Distance(carried, top) < 1e-6 || fabs(psi) < threshold) {
        psi = 0;
    } else {
        double normal[3];
        CrossProduct(direction, carried, normal);
        if (Distance(normal, top) >= 1e-6 && AngleBetween(normal, top) > CAMERA_HALF_PI)
            psi = -psi;
    }
    memcpy(own->direction, direction, sizeof own->direction);
    memcpy(own->top, carried, sizeof own->top);
    return -psi;
}

typedef bool (*CameraOf)(Fractal* f, CameraFields* out);

// The shared walk of the gatherers. lightCentre: the light distances are
// taken from the origin (false) or from the viewpoint (true).
int GatherCamera(CameraOf camera, int kind, int light, double x[], double y[], const NodeList& keys,
                 CameraReference* references, double rollThreshold, bool fromViewpoint)
{
    CameraReference scratch[2];
    int k = 0;
    for (ListNode* n = FirstNonLayer(keys); n; n = ListNode::NextNonLayer(n), k++) {
        x[k] = k == 0 ? 0.0 : x[k - 1] + FrameGapOf(n);
        CameraFields c;
        if (!camera(static_cast<Fractal*>(n), &c)) {
            y[k] = 0;
            continue;
        }
        double direction[3];
        Subtract(c.observer, c.viewpoint, direction);
        switch (kind) {
        case CAM_OBSERVER_X:
        case CAM_OBSERVER_Y:
        case CAM_OBSERVER_Z:
            y[k] = c.observer[kind];
            break;
        case CAM_DISTANCE:
            y[k] = Length(direction);
            break;
        case CAM_ROLL: {
            CameraReference* own = references ? &references[k] : &scratch[k & 1];
            const CameraReference* previous = references ? &references[k - 1] : &scratch[(k - 1) & 1];
            if (k == 0) {
                memcpy(own->direction, direction, sizeof own->direction);
                memcpy(own->top, c.top, sizeof own->top);
                y[k] = 0;
                break;
            }
            y[k] = RollAngle(direction, c.top, *previous, own, rollThreshold);
            while (y[k] - y[k - 1] > CAMERA_PI)
                y[k] -= CAMERA_TWO_PI;
            while (y[k] - y[k - 1] < -CAMERA_PI)
                y[k] += CAMERA_TWO_PI;
            break;
        }
        default: {
            const double* p = c.light[light];
            if (kind == CAM_LIGHT_X || kind == OBS_LIGHT_X)
                y[k] = p[0];
            else if (kind == CAM_LIGHT_Y || kind == OBS_LIGHT_Y)
                y[k] = p[1];
            else if (kind == CAM_LIGHT_Z || kind == OBS_LIGHT_Z)
                y[k] = p[2];
            else {
                static const double origin[3] = {0, 0, 0};
                y[k] = Distance(p, fromViewpoint ? c.viewpoint : origin);
            }
            break;
        }
        }
    }
    return k - 1;
}

// Kinds 5 and above of the type cameras: light and sub-kind.
void SplitLightKind(int* kind, int* light)
{
    *light = 0;
    if (*kind >= CAM_LIGHT_X) {
        *light = (*kind - CAM_LIGHT_X) / 4;
        *kind = (*kind - CAM_LIGHT_X) % 4 + CAM_LIGHT_X;
    }
}

// The camera a key's block keeps; false for a key of another type.
template <class Block>
bool BlockCamera(Fractal* f, CameraFields* out)
{
    Block* b = TypeParameters<Block>(f);
    if (b == nullptr)
        return false;
    out->observer = &b->Obs_x;
    out->viewpoint = &b->Viewpoint_x;
    out->top = &b->top_x;
    for (int i = 0; i < 8; i++) {
        out->light[i] = b->lights.position[i];
        out->lightFlag[i] = &b->lights.enabled[i];
    }
    return true;
}

// The types whose blocks keep a camera of their own.
const struct {
    int type;
    bool (*camera)(Fractal* f, CameraFields* out);
} kTypeCameras[] = {
    {FT_QUATERNION, BlockCamera<QuaternionParameters>},
    {FT_ATTRACTOR, BlockCamera<AttractorParameters>},
};

}  // namespace

// The top vector is first carried from the key's reference direction to
// the frame's, then turned about the frame's view direction by the roll:
// a turn about the common normal of the two directions would leave keys
// that differ only by a roll without any roll in between.
void InterpolateCameraTriple(double out[3], double angle, const double a[3], const double b[3], const double p[3],
                             const double q[3])
{
    double d[3];
    Subtract(p, q, d);
    double carried[3];
    RotateByVectorPair(a, d, b, carried);
    RotateAbout(d, carried, -angle, out);
}

void CaptureCamera(const CameraFields& c, CameraState* out)
{
    memcpy(out->observer, c.observer, sizeof out->observer);
    memcpy(out->top, c.top, sizeof out->top);
    for (int i = 0; i < 8; i++)
        memcpy(out->light[i], c.light[i], sizeof out->light[i]);
}

bool TypeCamera(Fractal* f, CameraFields* out)
{
    const auto* row = TypeRowOf(kTypeCameras, f);
    return row != nullptr && row->camera(f, out);
}

bool ObserverCamera(Fractal* f, CameraFields* out)
{
    Parameters3D* p = f ? f->params3D : nullptr;
    if (!p)
        return false;
    out->observer = &p->GLObsX;
    out->viewpoint = &p->ViewpointX;
    out->top = &p->GLObsTopX;
    double* lights[8] = {&p->LightPos1X, &p->LightPos2X, &p->LightPos3X, &p->LightPos4X,
                         &p->LightPos5X, &p->LightPos6X, &p->LightPos7X, &p->LightPos8X};
    uint8_t* flags[8] = {&p->EnableLight1, &p->EnableLight2, &p->EnableLight3, &p->EnableLight4,
                         &p->EnableLight5, &p->EnableLight6, &p->EnableLight7, &p->EnableLight8};
    for (int i = 0; i < 8; i++) {
        out->light[i] = lights[i];
        out->lightFlag[i] = flags[i];
    }
    return true;
}

int GatherQuaternionCameraValues(int kind, double x[], double y[], const NodeList& keys, CameraReference* references)
{
    int light = 0;
    SplitLightKind(&kind, &light);
    return GatherCamera(&BlockCamera<QuaternionParameters>, kind, light, x, y, keys, references, 1e-5, false);
}

int GatherAttractorCameraValues(int kind, double x[], double y[], const NodeList& keys, CameraReference* references)
{
    int light = 0;
    SplitLightKind(&kind, &light);
    return GatherCamera(&BlockCamera<AttractorParameters>, kind, light, x, y, keys, references, 1e-5, false);
}

int GatherObserverValues(int kind, int light, double x[], double y[], const NodeList& keys,
                         CameraReference* references)
{
    return GatherCamera(&ObserverCamera, kind, light, x, y, keys, references, 1e-6, true);
}
