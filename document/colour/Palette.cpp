// The palette record: construction, copying, knot insertion and the
// rebuild of the 252-entry colour table from the three channel curves.
// The rebuild closes each curve on itself (two knots copied past each end,
// shifted by 252) so that the gradient wraps without a seam, and takes hue
// channels the short way round the colour circle.
#include "document/colour/Palette.h"

#include <math.h>
#include <string.h>

#include "foundation/Spline.h"
#include "document/colour/ClosedCurve.h"
#include "document/colour/ColorModels.h"

namespace {

// In these models channel 0 is an angle in degrees, so Rebuild unwraps and wraps it instead of
// clamping it to 255.
bool IsHueModel(int model) { return model == CM_HSV || model == CM_HSL; }

// Truncated toward zero; NaN gives 0.
inline uint8_t ToByte(double v)
{
    return !(v > 0) ? 0 : v >= 255 ? 255 : (uint8_t)v;
}

inline double Clamp255(double v)
{
    // Written as !(v > 0) so that NaN also becomes 0 and does not reach modelValues.
    return !(v > 0) ? 0 : v > 255 ? 255 : v;
}

// Neighbouring hue knots never differ by more than 180 degrees, so the
// curve takes the shorter way about the colour circle.
void UnwrapHues(Spline* s)
{
    // Works left to right, each knot against its already shifted predecessor: 350, 10, 20 becomes
    // 350, 370, 380. Values may leave 0..360 here; WrapHue brings the evaluated curve back.
    double* y = s->Y();
    for (int k = 1; k < s->GetCount(); k++) {
        if (!isfinite(y[k]) || !isfinite(y[k - 1]))
            continue;
        // Whole turns at once: a knot read as 1e300 degrees would take for
        // ever one turn at a time.
        double step = y[k] - y[k - 1];
        // A step of exactly 180 stays. For 340 the ceil is 1, so one turn comes off and the step
        // becomes -20.
        if (step > 180)
            y[k] -= 360 * ceil((step - 180) / 360);
        else if (step < -180)
            y[k] += 360 * ceil((-180 - step) / 360);
    }
}

void SelectKnot(CurveKnot*& slot, CurveKnot* knot)
{
    // Keeps the slot and the knot's own flag in step. The flag of a previously selected knot is
    // not cleared here; the caller must do that.
    slot = knot;
    if (knot)
        knot->selected = 1;
}

}  // namespace

// Into 0 <= h < 360; a hue that is not finite becomes 0.
static double WrapHue(double h)
{
    if (!isfinite(h))
        return 0;
    // fmod keeps the sign of h, so -20 stays -20 and needs the turn added to become 340.
    h = fmod(h, 360.0);
    return h < 0 ? h + 360 : h;
}

void Palette::InitEmpty(const char* paletteName)
{
    // Creates no knots: each constructor adds its own afterwards and then calls Rebuild.
    SetName(paletteName);
    smooth = 0;
    colormodel = CM_RGB;
    knotmode = KNOTMODE_EACH;
    dragknotmode = 0;
    offset = 0;
    pendingIndex = 0;
    for (int c = 0; c < 3; c++)
        selectedKnot[c] = nullptr;
    memset(colorTable, 0, sizeof colorTable);
    for (RGBQUAD& e : colorTable)
        e.rgbReserved = 1;
    memset(modelValues, 0, sizeof modelValues);
}

void Palette::SetTable(const uint8_t rgb[][3])
{
    // Fills all 256 entries. Rebuild later overwrites 0..251, so the colours given for 252..255
    // are the ones that last.
    for (int i = 0; i < PALETTE_TABLE_SIZE; i++) {
        colorTable[i].rgbRed = rgb[i][0];
        colorTable[i].rgbGreen = rgb[i][1];
        colorTable[i].rgbBlue = rgb[i][2];
        colorTable[i].rgbReserved = 1;
    }
}

Palette::Palette()
{
    InitEmpty("Palette");
    for (int c = 0; c < 3; c++) {
        CurveKnot* k = new CurveKnot(0, 0);
        knots[c].Append(k);
        SelectKnot(selectedKnot[c], k);
    }
    Rebuild();
}

Palette::Palette(const Palette* other)
{
    InitEmpty(other ? other->name : "empty palette");
    if (!other) {
        for (int c = 0; c < 3; c++) {
            CurveKnot* k = new CurveKnot(0, 0);
            knots[c].Append(k);
            SelectKnot(selectedKnot[c], k);
        }
    } else {
        colormodel = other->colormodel;
        knotmode = other->knotmode;
        dragknotmode = other->dragknotmode;
        smooth = other->smooth;
        // Of the copied table, entries 252..255 are what survives the Rebuild below, which
        // recomputes the rest with offset 0.
        memcpy(colorTable, other->colorTable, sizeof colorTable);
        for (RGBQUAD& e : colorTable)
            e.rgbReserved = 1;
        CopyKnotsFrom(*other, false);
    }
    Rebuild();
}

Palette::Palette(const uint8_t rgb[][3], const uint8_t knotFlags[])
{
    InitEmpty("");
    SetTable(rgb);
    static const uint8_t kChannelBit[3] = { 4, 2, 1 };
    // Positions run in the outer loop in ascending order, so appending keeps each channel's list
    // sorted by x.
    for (int i = 0; i < PALETTE_SIZE; i++)
        for (int c = 0; c < 3; c++)
            if (knotFlags[i] & kChannelBit[c])
                knots[c].Append(new CurveKnot(i, rgb[i][c]));
    for (int c = 0; c < 3; c++)
        SelectKnot(selectedKnot[c], AsKnot(knots[c].GetHead()));
    Rebuild();
}

Palette::Palette(const uint8_t rgb[][3])
{
    InitEmpty("Palette");
    if (rgb) {
        SetTable(rgb);
        for (int c = 0; c < 3; c++)
            for (int i = 0; i < PALETTE_SIZE; i++)
                knots[c].Append(new CurveKnot(i, rgb[i][c]));
    } else {
        for (int c = 0; c < 3; c++)
            knots[c].Append(new CurveKnot(0, 0));
    }
    for (int c = 0; c < 3; c++)
        SelectKnot(selectedKnot[c], AsKnot(knots[c].GetHead()));
    Rebuild();
}

Palette::~Palette()
{
    ClearKnots(-1);
}

void Palette::ClearKnots(int channel)
{
    for (int c = 0; c < 3; c++) {
        if (channel != -1 && channel != c)
            continue;
        // The selection points into the list, so it must be cleared together with the nodes.
        knots[c].DeleteAllNodes();
        selectedKnot[c] = nullptr;
    }
}

void Palette::CopyKnotsFrom(const Palette& other, bool selectFirstWhenNone)
{
    for (int c = 0; c < 3; c++) {
        CurveKnot* sel = CopyKnotList(knots[c], other.knots[c], other.selectedKnot[c]);
        if (!sel && selectFirstWhenNone)
            sel = AsKnot(knots[c].GetHead());
        // Flags are cleared before selecting, so at most one knot per channel ends up flagged, the
        // one in selectedKnot.
        for (ListNode* k = knots[c].GetHead(); k; k = k->next)
            AsKnot(k)->selected = 0;
        SelectKnot(selectedKnot[c], sel);
    }
}

void Palette::CopyFrom(const Palette& other)
{
    // Copying onto itself would delete the source's knots in ClearKnots before they could be
    // copied.
    if (&other == this)
        return;
    ClearKnots(-1);
    memcpy(colorTable, other.colorTable, sizeof colorTable);
    for (RGBQUAD& e : colorTable)
        e.rgbReserved = 1;
    CopyKnotsFrom(other, true);
    // These fields must be set before Rebuild, which reads offset, smooth and colormodel.
    offset = other.offset;
    smooth = other.smooth;
    colormodel = other.colormodel;
    knotmode = other.knotmode;
    Rebuild();
}

CurveKnot* Palette::InsertKnot(int channel, double x, double y)
{
    if (channel < 0 || channel > 2)
        return nullptr;
    // The range check uses the rounded position: 251.4 is accepted as 251, 251.5 is refused as
    // 252. The knot itself keeps the unrounded x.
    long long r = (long long)(x + 0.5);
    if (r < 0 || r >= PALETTE_SIZE)
        return nullptr;
    // Stays null when no knot lies further right; the new knot then belongs at the end to keep the
    // list ascending.
    ListNode* before = nullptr;
    for (ListNode* k = knots[channel].GetHead(); k; k = k->next) {
        if (AsKnot(k)->x == (double)r)
            return nullptr;
        if (AsKnot(k)->x > (double)r) {
            before = k;
            break;
        }
    }
    CurveKnot* knot = new CurveKnot(x, y);
    knots[channel].InsertBefore(knot, before);
    return knot;
}

void Palette::Rebuild()
{
    Spline** splines = ChannelSplines();
    for (int c = 0; c < 3; c++) {
        // Without a spline for every channel the table and model values stay as they were.
        if (!splines[c])
            return;
        LoadClosedCurve(splines[c], knots[c], smooth, PALETTE_SIZE);
    }
    bool hue = IsHueModel(colormodel);
    // Must come after loading and before Compute, since it changes the y values the curves are
    // fitted through.
    if (hue && splines[0]->GetCount() > 1)
        UnwrapHues(splines[0]);
    int shift = TableShift(offset, PALETTE_SIZE);
    for (int c = 0; c < 3; c++)
        splines[c]->Compute(SPLINE_END_NATURAL);

    // i is the position on the curves, j the table entry it lands in: with a shift of 10, position
    // 250 goes to entry 8. modelValues uses the same j, so SetKnotComponent finds an entry's model
    // value beside its colour.
    for (int i = 0; i < PALETTE_SIZE; i++) {
        double v[3];
        for (int c = 0; c < 3; c++)
            v[c] = splines[c]->Evaluate(i);
        // A cubic curve can overshoot its knots, hence the clamping. A hue must wrap instead, as
        // degrees above 255 are valid.
        v[0] = hue ? WrapHue(v[0]) : Clamp255(v[0]);
        v[1] = Clamp255(v[1]);
        v[2] = Clamp255(v[2]);
        int j = (i + shift) % PALETTE_SIZE;
        for (int c = 0; c < 3; c++)
            modelValues[c][j] = v[c];
        double rgb[3] = { 0, 0, 0 };
        ModelToRgb(colormodel, v, rgb);
        colorTable[j].rgbRed = ToByte(rgb[0]);
        colorTable[j].rgbGreen = ToByte(rgb[1]);
        colorTable[j].rgbBlue = ToByte(rgb[2]);
        colorTable[j].rgbReserved = 1;
    }
}
