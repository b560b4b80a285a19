// The rows of a parameter table through the frames: each animatable field
// gathered from every key and splined at the frame's time (doubles and
// integers, bytes and colours clamped to 0..255, decimals in arbitrary
// precision), or set by its rule (zero, the next key's value, the value
// that must match in all keys, which a new key is asked to adopt).
#include "animation/KeyValues.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "document/Animation.h"
#include "animation/BigInterpolation.h"
#include "foundation/Spline.h"
#include "document/Fractal.h"
#include "document/Layers.h"
#include "document/ParameterDescriptor.h"
#include "foundation/MessageBox.h"

namespace {

// Animation rules of a row (its sub-kind).
enum { RULE_INTERPOLATE = 0, RULE_ZERO = 1, RULE_NEXT = 2, RULE_MATCH = 3, RULE_SECTION = -1 };

// Copies the bytes out because a field sits at a running sum of widths and need not be aligned.
// The channel counts for colours alone; a type without a number reads as 0.
double ReadNumber(const char* field, int valueType, int channel)
{
    switch (valueType) {
    case PT_DOUBLE: { double v; memcpy(&v, field, 8); return v; }
    case PT_INT: case PT_CHOICE: { int32_t v; memcpy(&v, field, 4); return v; }
    case PT_BYTE: return (uint8_t)field[0];
    case PT_RGB: case PT_RGBA: return (uint8_t)field[channel];
    default: return 0;
    }
}

BigNumber& BigField(char* field)
{
    return *reinterpret_cast<BigNumber*>(field);
}

// Doubles and decimals are compared with a tolerance, the rest exactly. Text is compared up to its
// terminator, so leftover bytes behind it make no difference.
bool Differ(const ParameterDescriptor& row, char* a, char* b)
{
    switch (row.valueType) {
    case PT_DOUBLE: return fabs(ReadNumber(a, PT_DOUBLE, 0) - ReadNumber(b, PT_DOUBLE, 0)) > 1e-12;
    case PT_INT: case PT_CHOICE: return ReadNumber(a, PT_INT, 0) != ReadNumber(b, PT_INT, 0);
    case PT_BYTE: case PT_RGB: case PT_RGBA: case PT_BLOB: case PT_BLOB2:
        return memcmp(a, b, DescriptorFieldWidth(row)) != 0;
    case PT_TEXT: return strncmp(a, b, row.size) != 0;
    case PT_BIGNUMBER: {
        static const BigNumber tolerance("1e-30");
        return (BigField(a) - BigField(b)).Abs() > tolerance;
    }
    default: return false;
    }
}

// Copies the field; true when the target's value changed.
bool CopyField(const ParameterDescriptor& row, char* to, char* from)
{
    // Has to be asked before the copy. The byte comparison catches doubles too close for Differ:
    // 1e-15 against 3e-15 is within its 1e-12, yet counts as changed here.
    bool changed = Differ(row, to, from) || (row.valueType == PT_DOUBLE && memcmp(to, from, 8) != 0);
    // A decimal is an object around an M_APM handle, so it goes through its own assignment and not
    // a byte copy.
    if (row.valueType == PT_BIGNUMBER)
        BigField(to) = BigField(from);
    else if (row.valueType != PT_END)
        memcpy(to, from, DescriptorFieldWidth(row));
    return changed;
}

// Looks at the old contents before clearing them, as the result tells whether anything but zero
// was there. A row without width has nothing to clear.
bool ZeroField(const ParameterDescriptor& row, char* to)
{
    if (row.valueType == PT_BIGNUMBER) {
        bool changed = BigField(to).Sign() != 0;
        BigField(to) = 0;
        return changed;
    }
    int width = DescriptorFieldWidth(row);
    if (width <= 0)
        return false;
    bool changed = false;
    for (int i = 0; i < width; i++)
        changed |= to[i] != 0;
    memset(to, 0, width);
    return changed;
}

// The must-match question: Yes makes the new key take the old value.
bool AskToAdopt(const ParameterDescriptor& row)
{
    char text[400];
    snprintf(text, sizeof text, "The following parameter does not match:\n%s\nShould the new picture be adjusted to the old?",
             row.displayName ? row.displayName : "");
    PMessageBox question(MB_STYLE_YESNOCANCEL);
    // No, Cancel and a closed box count alike as a refusal, which ends the table walk with 0.
    return question.Show("Checking AnimKey...", text) == IDYES;
}

// Callers add 0.5 and truncate afterwards; with the upper limit at 255 the sum is at most 255.5,
// which still fits a byte.
double ClampByte(double v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

}  // namespace

// A key's gap is its distance from the key before, so the first key's gap does not enter the
// times: gaps 10, 20, 30 give times 0, 20, 50. The arrays must have room for the non-layer keys.
int GatherKeyTimes(const NodeList& keys, double times[], double gaps[], bool truncate)
{
    int count = 0;
    for (ListNode* n = FirstKey(keys); n; n = ListNode::NextNonLayer(n), count++) {
        double gap = truncate ? (double)(int)FrameGap(n) : FrameGap(n);
        times[count] = count == 0 ? 0.0 : times[count - 1] + gap;
        // Stored untruncated even when the times are built from whole frames.
        if (gaps)
            gaps[count] = FrameGap(n);
    }
    return count;
}

void* KeyBlock(Fractal* key, int blockKind)
{
    if (blockKind == BLOCK_TYPE)
        return key->typeParameters;
    if (blockKind == BLOCK_3D)
        return key->params3D;
    return key;
}

bool GatherKeyValues(int offset, int valueType, double times[], double values[], const NodeList& keys, int blockKind,
                     bool logarithmic, int channel, int* count)
{
    int n = GatherKeyTimes(keys, times, nullptr);
    int k = 0;
    for (ListNode* node = FirstKey(keys); node; node = ListNode::NextNonLayer(node), k++) {
        const char* block = static_cast<const char*>(KeyBlock(static_cast<Fractal*>(node), blockKind));
        values[k] = block ? ReadNumber(block + offset, valueType, channel) : 0.0;
        // One value at or below 0 rules out logarithms for the whole row, since the spline cannot
        // mix both scales. A key without the block counts as 0 and does the same.
        if (values[k] <= 0)
            logarithmic = false;
    }
    if (logarithmic)
        for (int i = 0; i < n; i++)
            values[i] = log(values[i]);
    *count = n;
    // On true the caller must apply exp to what it splines from these values.
    return logarithmic;
}

int GatherKeyBigValues(int offset, double times[], M_APM values[], const NodeList& keys, int blockKind)
{
    int n = GatherKeyTimes(keys, times, nullptr);
    int k = 0;
    for (ListNode* node = FirstKey(keys); node; node = ListNode::NextNonLayer(node), k++) {
        char* block = static_cast<char*>(KeyBlock(static_cast<Fractal*>(node), blockKind));
        // Copies the digits into the caller's handle, so later work on the values leaves the key's
        // own number alone.
        if (block)
            m_apm_copy_mt(values[k], BigField(block + offset).Handle());
    }
    return n;
}

// The quantity is tested in order: 0, then 1, and any other number takes the bottom offset.
int GatherLayerValues(int layer, int what, double times[], double values[], const NodeList& keys)
{
    int n = GatherKeyTimes(keys, times, nullptr);
    int k = 0;
    for (ListNode* node = FirstKey(keys); node; node = ListNode::NextNonLayer(node), k++) {
        values[k] = 0;
        LayeredParameters* block = LayersOf(static_cast<Fractal*>(node));
        Layer* record = block ? static_cast<Layer*>(block->layers.GetAt(layer)) : nullptr;
        if (record)
            values[k] = what == 0 ? record->opacity : what == 1 ? record->leftOffset : record->bottomOffset;
    }
    return n;
}

double TimeEasing(int easingMode, const double T[], const double V[], double t, int count)
{
    if ((easingMode & 3) == 0)
        return t;
    for (int i = 1; i < count; i++) {
        // Both ends belong to the interval, so a time exactly on an inner key is handled by the
        // interval before it. A time outside the keys comes back unchanged.
        if (!(T[i - 1] <= t && t <= T[i]))
            continue;
        double rise = V[i] - V[i - 1];
        double D = fabs(rise);
        // Values that differ by at most 1 have no factor to grow by: the
        // warp would leave the interval.
        if (D <= 1)
            return t;
        double u = (t - T[i - 1]) / (T[i] - T[i - 1]);
        // The exponential is measured from the smaller value, so the change is slow near it. Over
        // times 0 to 10 at t = 5, a rise from 0 to 100 gives c = 10 and time 1; a fall from 100 to
        // 0 gives c = 10 and time 9.
        double c = rise > 0 ? V[i - 1] + exp(u * log(D)) : V[i] + exp((1 - u) * log(D));
        return T[i - 1] + (c - V[i - 1]) / rise * (T[i] - T[i - 1]);
    }
    return t;
}

// Works on the times and values the last gathering left in the shared work set, so it must follow
// that gathering directly. The solver takes the index of the last key, not the count.
double Animation::SplineValue(int keyCount, double t)
{
    InterpolationWorkSet* w = workSet;
    double* x = w->doubles[InterpolationWorkSet::TIMES];
    double* y = w->doubles[InterpolationWorkSet::VALUES];
    double* M = w->doubles[InterpolationWorkSet::SECOND_DERIVATIVES];
    double* work = w->doubles[InterpolationWorkSet::SOLVER_WORK];
    int n = keyCount - 1;
    int smooth = Interpolation != 0;
    ComputeSplineSecondDerivatives(x, y, M, work, n, smooth);
    return EvaluateSplineArraysRounded(x, y, M, t, n, smooth);
}

// Returns 0 when a mismatch is refused, otherwise FRAME_BUILT plus the group bits of the rows
// whose target field changed. With verify the next key may be altered, and splined rows are left
// alone.
int Animation::InterpolateParameterTable(const ParameterDescriptor* table, void* previous, void* next, void* target,
                                         double time, int keyCount, int verify, int blockKind)
{
    if (!table || !previous || !next || !target)
        return FRAME_BUILT;
    char* pBlock = static_cast<char*>(previous);
    char* nBlock = static_cast<char*>(next);
    char* tBlock = static_cast<char*>(target);
    double* times = workSet->doubles[InterpolationWorkSet::TIMES];
    double* values = workSet->doubles[InterpolationWorkSet::VALUES];
    int mask = FRAME_BUILT;
    int offset = 0;
    // The offset advances in the loop header so that rows skipped by continue are counted too;
    // otherwise the fields behind them would be read from the wrong place.
    for (const ParameterDescriptor* row = table; row->valueType != PT_END; offset += DescriptorFieldWidth(*row), row++) {
        if (row->animatable != 1 || row->subKind == RULE_SECTION)
            continue;
        char* p = pBlock + offset;
        char* n = nBlock + offset;
        char* t = tBlock + offset;
        bool changed = false;
        switch (row->subKind) {
        case RULE_MATCH:
            if (verify && Differ(*row, n, p)) {
                if (!AskToAdopt(*row))
                    return 0;
                CopyField(*row, n, p);
            }
            changed = CopyField(*row, t, p);
            break;
        case RULE_ZERO:
            changed = ZeroField(*row, t);
            break;
        case RULE_NEXT:
            changed = CopyField(*row, t, n);
            break;
        default:
            if (verify)
                break;
            switch (row->valueType) {
            case PT_DOUBLE: case PT_INT: case PT_CHOICE: case PT_BYTE: {
                int count = 0;
                // Easing 4 asks for logarithms and has neither of the low bits, so TimeEasing then
                // returns the time as it is; the two methods do not combine.
                bool logs = GatherKeyValues(offset, row->valueType, times, values, keys, blockKind, row->easing == 4, 0,
                                            &count);
                double eased = TimeEasing(row->easing, times, values, time, count);
                double v = SplineValue(count, eased);
                if (logs)
                    v = exp(v);
                if (row->valueType == PT_BYTE) {
                    // Bytes are held to 0..255 alone; the row's minimum and maximum are applied
                    // further down to the other types.
                    uint8_t b = (uint8_t)(int)(ClampByte(v) + 0.5);
                    changed = *(uint8_t*)t != b;
                    *(uint8_t*)t = b;
                    break;
                }
                // The limits are in plain units, so they come after exp has undone the logarithm.
                if (v < row->minimum)
                    v = row->minimum;
                if (v > row->maximum)
                    v = row->maximum;
                if (row->valueType == PT_DOUBLE) {
                    changed = memcmp(t, &v, 8) != 0;
                    memcpy(t, &v, 8);
                } else {
                    int32_t i = (int32_t)(v + 0.5);
                    changed = memcmp(t, &i, 4) != 0;
                    memcpy(t, &i, 4);
                }
                break;
            }
            case PT_RGB: case PT_RGBA: {
                int channels = row->valueType == PT_RGB ? 3 : 4;
                // Each channel is gathered, eased and splined by itself, since the next one
                // overwrites the same arrays. With easing, two channels of a colour can therefore
                // be taken at different times.
                for (int c = 0; c < channels; c++) {
                    int count = 0;
                    GatherKeyValues(offset, row->valueType, times, values, keys, blockKind, false, c, &count);
                    double eased = TimeEasing(row->easing, times, values, time, count);
                    uint8_t b = (uint8_t)(int)(ClampByte(SplineValue(count, eased)) + 0.5);
                    changed |= (uint8_t)t[c] != b;
                    t[c] = (char)b;
                }
                break;
            }
            case PT_BIGNUMBER: {
                M_APM* Y = workSet->handles[InterpolationWorkSet::BIG_VALUES];
                M_APM* M = workSet->handles[InterpolationWorkSet::BIG_A];
                int count = GatherKeyBigValues(offset, times, Y, keys, blockKind);
                // Decimals use the frame's time directly: neither the row's easing nor its limits
                // apply here.
                ComputeBigSplineSecondDerivatives(times, Y, M, workSet->doubles[InterpolationWorkSet::SOLVER_WORK],
                                                  count - 1, Interpolation);
                BigNumber v = EvaluateBigSpline(times, Y, M, time, count - 1, Interpolation);
                static const BigNumber tolerance("1e-25");
                // The tolerance decides only whether a change is reported; the new value is stored
                // either way.
                changed = (v - BigField(t)).Abs() > tolerance;
                BigField(t) = v;
                break;
            }
            default:
                break;
            }
        }
        if (changed)
            mask |= row->group;
    }
    return mask;
}
