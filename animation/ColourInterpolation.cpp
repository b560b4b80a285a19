// Palette, alpha channel and height curve of a frame. The palette and the
// alpha table are interpolated entry by entry over all keys, each key read
// from its own offset on, and the offsets themselves travel the shorter way
// round the table (250 to 2 passes through 252, not back through 126).
// The height curve's control points follow a clamped cubic spline.
#include "document/Animation.h"

#include <math.h>
#include <string.h>

#include <vector>

#include "animation/KeyValues.h"
#include "foundation/Spline.h"
#include "document/colour/AlphaChannel.h"
#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "document/Fractal.h"
#include "document/Parameters3D.h"

namespace {

// Consecutive offsets brought within half a period of each other.
void Unwrap(double* offsets, int count, double period)
{
    // Each offset is compared with its already shifted predecessor, so shifts carry on along the
    // keys. With period 100, the offsets 90, 5, 20 become 90, 105, 120. Results may leave the
    // table's range; Wrap brings the interpolated value back.
    for (int k = 1; k < count; k++) {
        while (offsets[k] - offsets[k - 1] > period / 2)
            offsets[k] -= period;
        while (offsets[k] - offsets[k - 1] < -period / 2)
            offsets[k] += period;
    }
}

double Wrap(double v, double period)
{
    // fmod keeps the sign of v, so a negative remainder is lifted by one period: -6 with period
    // 100 becomes 94.
    v = fmod(v, period);
    return v < 0 ? v + period : v;
}

double Clamp(double v, double low, double high)
{
    return v < low ? low : v > high ? high : v;
}

Fractal* KeyAt(const NodeList& keys, int k)
{
    // Walks from the first key on each call and gives null when k lies past the last key; the
    // callers keep k below the non-layer count.
    Fractal* key = FirstKey(keys);
    while (key && k-- > 0)
        key = static_cast<Fractal*>(ListNode::NextNonLayer(key));
    return key;
}

}  // namespace

bool Animation::InterpolatePalette(Palette* palette, double time)
{
    // The palette is rebuilt in place, so its table is kept here for the comparison that decides
    // the return value.
    RGBQUAD old[PALETTE_SIZE];
    memcpy(old, palette->colorTable, sizeof old);
    int count = keys.CountNonLayers();
    if (count < 1)
        return false;
    // The work set has to exist before its columns are fetched and must last until the final
    // SplineValue call, which is handed no arrays of its own.
    NewWorkSet(count);
    double* times = workSet->doubles[InterpolationWorkSet::TIMES];
    double* values = workSet->doubles[InterpolationWorkSet::VALUES];
    double* offsets = workSet->doubles[InterpolationWorkSet::OFFSETS];
    GatherKeyTimes(keys, times, nullptr, true);
    std::vector<const Palette*> palettes;
    for (int k = 0; k < count; k++) {
        palettes.push_back(&KeyAt(keys, k)->palette);
        offsets[k] = palettes[k]->offset;
    }
    uint8_t colours[PALETTE_SIZE][3];
    for (int i = 0; i < PALETTE_SIZE; i++) {
        for (int c = 0; c < 3; c++) {
            for (int k = 0; k < count; k++) {
                // Entry i is counted from the key's offset, cut to a whole number, and runs on at
                // the table's start. In a table of 100, offset 95 and i = 10 read entry 5.
                const RGBQUAD& e = palettes[k]->colorTable[((int)palettes[k]->offset + i) % PALETTE_SIZE];
                values[k] = c == 0 ? e.rgbRed : c == 1 ? e.rgbGreen : e.rgbBlue;
            }
            // A spline can overshoot the key values, so the result is clamped before the cast; 256
            // would otherwise turn into 0 in a byte. Fractions are cut off, not rounded.
            colours[i][c] = (uint8_t)Clamp((double)(int)SplineValue(count, time), 0, 255);
        }
    }
    Unwrap(offsets, count, PALETTE_SIZE);
    // The values column is shared with the colours, so the offsets may go in only after the last
    // colour has been evaluated.
    memcpy(values, offsets, count * sizeof(double));
    palette->offset = Wrap(SplineValue(count, time), PALETTE_SIZE);
    FreeWorkSet();

    palette->ClearKnots(-1);
    palette->knotmode = KNOTMODE_ALL;
    palette->colormodel = CM_RGB;   // the knots hold red, green and blue
    // Each table entry becomes a knot in all three channels, so the rebuild has an interpolated
    // colour at every index.
    for (int i = 0; i < PALETTE_SIZE; i++)
        for (int c = 0; c < 3; c++)
            palette->knots[c].Append(new CurveKnot(i, colours[i][c]));
    for (int c = 0; c < 3; c++) {
        palette->selectedKnot[c] = AsKnot(palette->knots[c].GetHead());
        if (palette->selectedKnot[c])
            palette->selectedKnot[c]->selected = 1;
    }
    palette->Rebuild();
    // Only colours count as a change; the new offset is stored but not compared here.
    for (int i = 0; i < PALETTE_SIZE; i++) {
        const RGBQUAD& a = old[i];
        const RGBQUAD& b = palette->colorTable[i];
        if (a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue)
            return true;
    }
    return false;
}

bool Animation::InterpolateAlphaChannel(AlphaChannel* alpha, double time)
{
    int count = keys.CountNonLayers();
    if (count < 1)
        return false;
    NewWorkSet(count);
    double* times = workSet->doubles[InterpolationWorkSet::TIMES];
    double* values = workSet->doubles[InterpolationWorkSet::VALUES];
    double* offsets = workSet->doubles[InterpolationWorkSet::OFFSETS];
    GatherKeyTimes(keys, times, nullptr, true);
    std::vector<const AlphaChannel*> channels;
    for (int k = 0; k < count; k++) {
        channels.push_back(&KeyAt(keys, k)->alphaChannel);
        offsets[k] = channels[k]->offset;
    }
    std::vector<double> levels(ALPHA_TABLE_SIZE);
    bool changed = false;
    for (int i = 0; i < ALPHA_TABLE_SIZE; i++) {
        for (int k = 0; k < count; k++)
            values[k] = channels[k]->alphaTable[(i + (int)channels[k]->offset) % ALPHA_TABLE_SIZE];
        // The level keeps its fraction for the curve points, while the change test uses the byte
        // it would become: 99.7 against a stored 99 is no change.
        levels[i] = Clamp(SplineValue(count, time), 0, 255);
        changed |= alpha->alphaTable[i] != (uint8_t)(int)levels[i];
    }
    Unwrap(offsets, count, ALPHA_TABLE_SIZE);
    memcpy(values, offsets, count * sizeof(double));
    // The offset is written before the early return below, so it follows the animation even when
    // the function reports no change.
    alpha->offset = Wrap(SplineValue(count, time), ALPHA_TABLE_SIZE);
    FreeWorkSet();
    // With an unchanged table the existing points and the selection are left as they are.
    if (!changed)
        return false;
    alpha->Clear();
    for (int i = 0; i < ALPHA_TABLE_SIZE; i++)
        alpha->points.Append(new CurveKnot(i, levels[i]));
    alpha->Resample();
    alpha->Simplify(4.0);
    alpha->selectedPoint = AsKnot(alpha->points.GetHead());
    if (alpha->selectedPoint)
        alpha->selectedPoint->selected = 1;
    return true;
}

bool Animation::InterpolateHeightCurve(Fractal* target, int frame)
{
    Fractal* first = FirstKey(keys);
    if (!first || !first->params3D || !target->params3D || !spline)
        return false;
    int count = keys.CountNonLayers();
    std::vector<double> times(count + 1);
    GatherKeyTimes(keys, times.data(), nullptr);
    spline->SetKind(SPLINE_CUBIC);
    bool moved = false;
    int index = 0;
    // The first key's list sets how many control points are handled, and the loop ends early when
    // the target has fewer. Points are matched between keys by their index alone.
    for (ListNode* p = first->params3D->ControlPointList->GetHead(); p; p = p->next, index++) {
        CurveKnot* own = AsKnot(target->params3D->ControlPointList->GetAt(index));
        if (!own)
            break;
        for (int axis = 0; axis < 2; axis++) {
            // One spline object serves both axes of every point, so it is refilled and computed
            // again for each.
            spline->SetCount(count);
            int k = 0;
            for (ListNode* n = first; n; n = ListNode::NextNonLayer(n), k++) {
                const Fractal* key = static_cast<const Fractal*>(n);
                CurveKnot* knot = key->params3D ? AsKnot(key->params3D->ControlPointList->GetAt(index)) : nullptr;
                spline->X()[k] = times[k];
                // A key without this point, or without 3D settings, contributes the target's
                // current coordinate, so the spline still has a value at every key time.
                spline->Y()[k] = knot ? (axis == 0 ? knot->x : knot->y) : (axis == 0 ? own->x : own->y);
            }
            spline->Compute(SPLINE_END_CLAMPED);
            // Frame 1 is evaluated at time 0.
            double v = spline->Evaluate(frame - 1);
            double& field = axis == 0 ? own->x : own->y;
            // The comparison has to come before the store below, which overwrites the old
            // coordinate.
            if (fabs(field - v) > 1e-20)
                moved = true;
            field = v;
        }
    }
    return moved;
}
