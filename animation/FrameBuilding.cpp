// Building the fractal of one frame: the two keys around the frame are
// found on the time axis (frame N at time N - 1, gaps counted in whole
// frames), and every part of the fractal is set to its value at that time,
// each step reporting what changed so that the caller can recalculate,
// recolour or only redraw the 3D view. The same walk with verify checks a
// new key against its neighbour.
#include "document/Animation.h"

#include <string.h>

#include "animation/CameraInterpolation.h"
#include "animation/KeyValues.h"
#include "foundation/Spline.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "foundation/MessageBox.h"
#include "document/Parameters3D.h"

namespace {

const char kTypeMismatch[] =
    "The keyframe does not fit to the others already in the list.\nThe fractal is of different type or subtype.";
const char kFilterMismatch[] =
    "The keyframe does not fit to the others already in the list.\nThe Image Manipulation filter does not match.";

// The work set lives for one step, whichever way the step ends.
struct WorkSetScope {
    explicit WorkSetScope(Animation* a) : animation(a) {}
    ~WorkSetScope() { animation->FreeWorkSet(); }
    Animation* animation;
};

}  // namespace

Fractal* Animation::BuildFrame(Fractal* target, int frame, const char* name, int* result)
{
    Fractal* first = FirstKey(keys);
    if (frame <= 0 || !first)
        return nullptr;
    if (frame == 1 && !target) {
        Fractal* copy = new Fractal(*first);
        copy->kind = 0;
        copy->SetName(name);
        return copy;
    }
    int count = 1;
    for (ListNode* prev = first, *key = ListNode::NextNonLayer(first); key;
         prev = key, key = ListNode::NextNonLayer(key)) {
        int end = (int)(count + FrameGap(key));
        if (end < frame) {
            count = end;
            continue;
        }
        int whole = (int)FrameGap(key);
        double fraction = whole > 0 ? (double)(whole + frame - end) / whole : 1.0;
        bool made = !target;
        if (made) {
            target = new Fractal(*static_cast<Fractal*>(prev));
            target->kind = 0;
        }
        int mask = InterpolateKeys(static_cast<Fractal*>(prev), static_cast<Fractal*>(key), fraction, target, frame, 0);
        if (result)
            *result = mask;
        if (made)
            target->SetName(name);
        return target;
    }
    return nullptr;
}

int Animation::CheckTypes(Fractal* previous, Fractal* next, int verify)
{
    const FractalHeader* p = previous->header;
    const FractalHeader* n = next->header;
    if (p->Type != n->Type || p->Subtype != n->Subtype) {
        if (verify)
            g_InfoBox.Show("Verifying keyframe", kTypeMismatch);
        return 0;
    }
    if (p->ImageFilter != n->ImageFilter || p->FilterStep != n->FilterStep) {
        if (verify)
            g_InfoBox.Show("Verifying keyframe", kFilterMismatch);
        return 0;
    }
    return 1;
}

void Animation::KeyInterval(Fractal* previous, double* t0, double* t1) const
{
    double time = 0;
    ListNode* n = FirstKey(keys);
    for (; n && n != previous; n = ListNode::NextNonLayer(n)) {
        ListNode* next = ListNode::NextNonLayer(n);
        if (next)
            time += FrameGap(next);
    }
    *t0 = time;
    ListNode* after = n ? ListNode::NextNonLayer(n) : nullptr;
    *t1 = after ? time + FrameGap(after) : time + 1;
}

int Animation::InterpolateLayers(Fractal* target, double time)
{
    LayeredParameters* block = LayersOf(target);
    if (!block)
        return 0;
    double* times = workSet->doubles[InterpolationWorkSet::TIMES];
    double* values = workSet->doubles[InterpolationWorkSet::VALUES];
    int changed = 0, index = 0;
    for (ListNode* n = block->layers.GetHead(); n; n = n->next, index++) {
        Layer* layer = static_cast<Layer*>(n);
        double* fields[3] = {&layer->opacity, &layer->leftOffset, &layer->bottomOffset};
        for (int what = 0; what < 3; what++) {
            int count = GatherLayerValues(index, what, times, values, keys);
            double v = SplineValue(count, time);
            if (what == 0)
                v = v < 0 ? 0 : v > 100 ? 100 : v;
            if (*fields[what] != v)
                changed = 7;
            *fields[what] = v;
        }
    }
    return changed;
}

int Animation::InterpolateKeys(Fractal* previous, Fractal* next, double fraction, Fractal* target, int frame,
                               int verify)
{
    if (!verify && !spline)
        spline = new Spline(nullptr, SPLINE_CUBIC);
    if (!next)
        return 0;
    if (!previous)
        return 7;
    if (!CheckTypes(previous, next, verify))
        return 0;
    // A check compares the new key with the key before it only; gathering
    // every key's values for it made adding keys one by one quadratic.
    int keyCount = verify ? 0 : keys.CountNonLayers();
    NewWorkSet(keyCount);
    workSet->MakeHandles();
    WorkSetScope scope(this);
    double time = frame - 1;
    int type = next->header->Type;

    // The cameras as they were: the parameter rows below write their
    // fields too.
    CameraState typeCamera, observerCamera;
    CameraFields fields;
    bool hasTypeCamera = TypeCamera(target, &fields);
    if (hasTypeCamera)
        CaptureCamera(fields, &typeCamera);
    bool hasObserver = ObserverCamera(target, &fields);
    if (hasObserver)
        CaptureCamera(fields, &observerCamera);

    int result = InterpolateParameterTable(GetParameterTable(type), previous->typeParameters, next->typeParameters,
                                           target->typeParameters, time, keyCount, verify, BLOCK_TYPE);
    if (result == 0)
        return 0;
    if (!verify && KindOf(type).layered)
        result |= InterpolateLayers(target, time);
    int formulas = InterpolateFormulas(previous, next, target, verify, time, keyCount);
    if (formulas < 0)
        return 0;
    result |= formulas;
    if (!verify && KindOf(type).cameraAndLights)
        result |= InterpolateCamera(previous, next, target, fraction, hasTypeCamera ? &typeCamera : nullptr);
    if (KindOf(type).viewArea) {
        if (verify) {
            if (CheckOrientation(next) != 0 || CheckOrientation(previous) != 0)
                return 0;
        } else {
            result |= InterpolateView(previous, target, fraction, keyCount);
        }
    }
    if (!verify) {
        if (KindOf(type).ownRenderer)
            target->header->Dims = 1;
        else if (!target->baseFractal)
            target->header->Dims = Dimension;
    }
    int dims = InterpolateParameterTable(GetDimsTable(), previous->params3D, next->params3D, target->params3D, time,
                                         keyCount, verify, BLOCK_3D);
    if (dims == 0)
        return 0;
    // A frame that changes only 3D settings must still be redrawn.
    result |= dims;
    if (!verify) {
        if (target->params3D && target->params3D->Mode3D != 0 && Dimension != 0)
            result |= InterpolateObserver(target, time, hasObserver ? &observerCamera : nullptr);
        if (InterpolateHeightCurve(target, frame))
            result |= FRAME_REDRAW3D;
    }
    return result;
}
