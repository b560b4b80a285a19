// Reading the height field: one column of samples from the calculated
// values (escape-time pixels through their colouring settings, the other
// types through their colour mode), the height curve, the software view's
// oblique projection and the overlay of another fractal's heights.
#include "document/TypeParameters.h"
#include "view3d/HeightField.h"

#include <math.h>
#include <string.h>

#include "foundation/Spline.h"
#include "document/FractalTask.h"
#include "calc/colour/ColourMapping.h"
#include "calc/colour/OtherColouring.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Parameters3D.h"

namespace {

const double kPositionCap = 214748364700.0;
// A scaled value above this is cut to it and bypasses the transfer function in EscapePosition.
const double kHeightCap = 1e9;

uint32_t PackedColour(const uint8_t rgba[4])
{
    // The fourth byte is dropped: {1, 2, 3, 255} gives 0x010203.
    return (uint32_t)rgba[0] << 16 | (uint32_t)rgba[1] << 8 | rgba[2];
}

// The mean of the three colour bytes of a packed colour.
float ColourHeight(uint32_t colour)
{
    return (float)(((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF)) / 3.0f;
}

uint32_t CellColour(float cell)
{
    // The cell's bits are the colour itself, not a number to convert, so they are copied
    // unchanged; the top byte is masked off.
    uint32_t bits;
    memcpy(&bits, &cell, sizeof bits);
    return bits & 0xFFFFFF;
}

// The gradient position of an escape-time value under one colouring.
double EscapePosition(const ColouringSettings& s, double value)
{
    double v = value * s.Density;
    // Written as a negated test so that NaN becomes 0 as well as negative values.
    if (!(v >= 0))
        v = 0;
    if (v > kHeightCap)
        v = kHeightCap;
    else
        v = TransferDouble(s.Mapping, v, s.Accel);
    // One unit of the transferred value spans 252 gradient positions: 0.5 with Offset 10 gives
    // 136. Only results outside 0..252 need the wrap.
    double p = v * 252 + s.Offset;
    if (p < 0 || p >= 252)
        p = WrapGradientPosition(p, s.WrapAround, kPositionCap);
    // Cuts the position down to a multiple of Smooth, which makes bands: 136 with Smooth 10
    // becomes 130. Zero or less leaves it continuous and avoids the division.
    if (s.Smooth > 0)
        p = trunc(p / s.Smooth) * s.Smooth;
    return p;
}

// The fixed setting of pixels the transformation coloured.
ColouringSettings TransformationSetting()
{
    // The linear mapping keeps these pixels on the gradient path of GetEscapeTimeHeightColumn, so
    // the zeroed solid colour is not read there. Smooth 1 drops the fraction of the position.
    ColouringSettings s;
    s.Density = s.Accel = s.Smooth = s.Offset = 1;
    s.Mapping = TRANSFER_LINEAR;
    s.WrapAround = 1;
    memset(s.SolidColor, 0, sizeof s.SolidColor);
    s.SolidOpacity = 0;
    return s;
}

// Both column readers rely on this before they index values. Rows are not tested here: the readers
// run over the header's Height.
bool ColumnInRange(const Fractal* f, int column)
{
    return column >= 0 && column < f->GetBufferWidth() && f->task && f->task->values;
}

}  // namespace

float* HeightBufferOf(Fractal* f)
{
    FractalTask* t = f->task;
    if (!t)
        return nullptr;
    // The smoothed buffer counts only while heightsValid is set; otherwise the raw values serve.
    // The task keeps ownership of either buffer.
    if (t->heights && t->heightsValid && f->params3D && f->params3D->Smooth)
        return t->heights;
    return t->values;
}

// Heights come from the buffer passed in, but colours and positions always come from the task's
// values, so smoothing changes the relief and not the colouring. The caller's samples must hold
// the header's Height entries.
bool GetEscapeTimeHeightColumn(Fractal* f, HeightSample* samples, int column, const float* heights)
{
    const EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    if (!e || !ColumnInRange(f, column))
        return false;
    const ColouringSettings fixed = TransformationSetting();
    const FractalTask* t = f->task;
    const int stride = f->GetBufferWidth();
    for (int row = 0; row < f->header->Height; ++row) {
        size_t cell = (size_t)row * stride + column;
        // Without a flags array each pixel counts as 0 and takes the outside colouring.
        uint8_t flags = t->flags ? t->flags[cell] : 0;
        HeightSample& s = samples[row];
        s.row = 0;
        s.position = 0;
        // These cells hold a packed colour instead of a value, so the height is the mean of its
        // bytes, 0..255, and the heights buffer is ignored.
        if (flags & (PF_SOLID | PF_DIRECT)) {
            s.colour = CellColour(t->values[cell]);
            s.kind = 0;
            s.height = ColourHeight(s.colour);
            continue;
        }
        // Inside alone picks the inside colouring, map-solid alone the fixed one; neither or both
        // together fall to the outside colouring.
        const ColouringSettings& setting = (flags & (PF_INSIDE | PF_MAPSOLID)) == PF_INSIDE ? e->insideColouring
                                           : (flags & (PF_INSIDE | PF_MAPSOLID)) == PF_MAPSOLID ? fixed
                                                                                              : e->outsideColouring;
        if (setting.Mapping == TRANSFER_NONE) {
            s.colour = PackedColour(setting.SolidColor);
            s.kind = 0;
            s.height = ColourHeight(s.colour);
            continue;
        }
        s.position = (float)EscapePosition(setting, t->values[cell]);
        s.colour = 0;
        s.kind = 1;
        // Scaled by 252 to match the gradient's length: a value of 0.5 stands 126 high.
        s.height = heights[cell] * 252.0f;
    }
    return true;
}

bool GetHeightColumn(Fractal* f, HeightSample* samples, int column, const float* heights)
{
    // Escape-time pixels need their flags and colouring settings, so they go to their own reader;
    // the rest below use the colour mode.
    if (KindOf(f).complexPlane && f->typeParameters)
        return GetEscapeTimeHeightColumn(f, samples, column, heights);
    if (!ColumnInRange(f, column) || !f->typeParameters)
        return false;
    const ViewParameters* view = f->typeParameters;
    const int stride = f->GetBufferWidth();
    const bool landscape = KindOf(f).landscape;
    for (int row = 0; row < f->header->Height; ++row) {
        size_t cell = (size_t)row * stride + column;
        HeightSample& s = samples[row];
        s.row = 0;
        s.colour = 0;
        s.kind = 1;
        s.position = (float)ColourModePosition(view, f->task->values[cell]);
        // Taken as it is, without the factor 252 of the escape-time reader.
        float h = heights[cell];
        // An IFS-like type marks what it never reached with -1: far away.
        s.height = (h == -1.0f && !landscape) ? 10000000.0f : h;
    }
    return true;
}

void PrepareHeightSpline(Fractal* f, Spline* spline)
{
    const NodeList* knots = f->params3D ? f->params3D->ControlPointList : nullptr;
    int n = knots ? knots->Count() : 0;
    spline->SetKind(SPLINE_CUBIC);
    // The count is set before the knots are written through X() and Y(), and Compute comes last
    // because it works from them. Without a knot list the count is 0.
    spline->SetCount(n);
    int i = 0;
    for (ListNode* node = knots ? knots->GetHead() : nullptr; node; node = node->next, ++i) {
        const CurveKnot* k = static_cast<const CurveKnot*>(node);
        spline->X()[i] = k->x;
        spline->Y()[i] = k->y;
    }
    spline->Compute(SPLINE_END_NATURAL);
    if (f->task)
        f->task->heightSplineKnots = n;
}

void ApplyHeightSpline(const Parameters3D& p, const Spline* spline, HeightSample* samples, int count, int mode)
{
    // Heights are replaced in place, so a second call would send them through the curve again.
    for (int i = 0; i < count; ++i) {
        float h = (float)spline->Evaluate(samples[i].height);
        if (mode == 1) {
            // With 101 rows, FrontMult 1 and BackMult 2, row 50 gets the factor 1.5; UpDown 10 and
            // a curve value of 20 then give 45. A single row takes FrontMult, avoiding a division
            // by zero.
            float f = count > 1 ? (float)i / (float)(count - 1) : 0.0f;
            float factor = (float)p.FrontMult * (1.0f - f) + (float)p.BackMult * f;
            h = factor * ((float)p.UpDown + h);
        }
        samples[i].height = h;
    }
}

void ApplyHeightSpline(Fractal* f, HeightSample* samples, int count, int mode)
{
    // Without a task, spline or settings the heights stay raw and no error is reported.
    if (f->task && f->task->heightSpline && f->params3D)
        ApplyHeightSpline(*f->params3D, f->task->heightSpline, samples, count, mode);
}

void ProjectColumn(const Parameters3D& p, HeightSample* samples, int count)
{
    // Example: 300 rows, 30 degrees and YStretch 1 give up = 1.732 and along = 0.333, so height
    // 100 at row 30 lands on screen row 183.
    double a = p.ObserverVAngle * 3.1415926535 / 180;
    double up = count / 150.0 * cos(a);
    double along = 100.0 / 150.0 * sin(a) * p.YStretch;
    for (int i = 0; i < count; ++i)
        samples[i].row = (int)(up * samples[i].height + along * i);
}

int MirrorIndex(int c, int size)
{
    if (size <= 1)
        return 0;
    // The end points are not doubled: size 5 has period 8 and reads 0 1 2 3 4 3 2 1, so index 5
    // gives 3 and -1 gives 1. Sizes up to 1 return early since their period would not be positive.
    int period = 2 * size - 2;
    c %= period;
    if (c < 0)
        c += period;
    return c >= size ? period - c : c;
}

void GetOverlayColumn(Fractal* f, const OverlaySource& o, HeightSample* samples, int column, int count)
{
    Fractal* overlay = o.fractal;
    const Parameters3D& p = *f->params3D;
    if (!overlay || !overlay->task || o.width <= 0 || o.height <= 0 || !o.samples)
        return;
    const int oc = MirrorIndex(column, o.width);
    const int type = p.OvlType;
    if (type == 2 || type == 3) {
        // Without a 3D image the overlay's heights are 0 before any curve.
        const uint8_t* image = overlay->task->image3D;
        const size_t rowBytes = (size_t)overlay->GetImageStride() * 3;
        for (int r = 0; r < o.height; ++r) {
            float brightest = 0;
            if (image) {
                const uint8_t* px = image + r * rowBytes + (size_t)oc * 3;
                uint8_t m = px[0] > px[1] ? px[0] : px[1];
                brightest = m > px[2] ? m : px[2];
            }
            o.samples[r].height = brightest;
            o.samples[r].kind = 1;
            o.samples[r].row = 0;
        }
    } else if (!GetHeightColumn(overlay, o.samples, oc, o.heights)) {
        // An unreadable overlay column leaves the caller's samples unmixed.
        return;
    }
    if (type == 1 || type == 3)
        ApplyHeightSpline(overlay, o.samples, o.height, 1);
    // An overlay height of -10 with OvlFactor2 0.5 adds 5, since its sign is dropped.
    for (int r = 0; r < count; ++r) {
        float oh = o.samples[MirrorIndex(r, o.height)].height;
        samples[r].height = fabsf(oh) * (float)p.OvlFactor2 + samples[r].height * (float)p.OvlFactor1;
    }
}
