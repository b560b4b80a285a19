// One value gathered from every key of an animation, for the splines that
// carry it through the frames: the key times, a field of the keys' blocks,
// a layer's placement, and the time warp that lets a value grow by a
// constant factor per frame.
#pragma once

#include "foundation/bignum/Apm.h"

class NodeList;
class Fractal;

// The times of the non-layer keys (first 0, then the running sum of their
// frame gaps; truncated gaps with truncate) into times[] and their frame
// gaps into gaps[] (may be null). Returns the number of keys.
int GatherKeyTimes(const NodeList& keys, double times[], double gaps[], bool truncate = false);

// The block of a key that a parameter table walks (blockKind 0 the type's
// block, 2 the 3D settings, other values the fractal itself).
void* KeyBlock(Fractal* key, int blockKind);

// For every non-layer key: its time and the value at offset in its block
// (double as is; integer and choice as numbers; byte; a colour's byte at
// offset + channel). With logarithmic the natural logarithm is stored,
// unless some key's value is not above 0: then the values themselves.
// True when logarithms were stored. Returns through times/values; the
// number of keys in *count.
bool GatherKeyValues(int offset, int valueType, double times[], double values[], const NodeList& keys, int blockKind,
                     bool logarithmic, int channel, int* count);
// The same for an arbitrary-precision row, into existing handles.
int GatherKeyBigValues(int offset, double times[], M_APM values[], const NodeList& keys, int blockKind);
// For every non-layer key: the opacity (what 0), left offset (1) or bottom
// offset (2) of its layer number layer (0 when it has none).
int GatherLayerValues(int layer, int what, double times[], double values[], const NodeList& keys);

// The eased time for t with the row's easing mode: with mode & 3 the value
// between two keys changes by a constant factor per frame (values that
// differ by at most 1 keep t); other modes give t.
double TimeEasing(int easingMode, const double times[], const double values[], double t, int count);
