// The view area of a frame, in arbitrary precision: the centre and the
// logarithms of the half extents are splined over all keys. Between two
// keys of a zoom the centre travels in proportion to the view size it
// passes (most of the way while the view is wide), so that the point zoomed
// into stays in the picture; the Hermite mode moves it by the curve alone.
#include "document/Animation.h"

#include <math.h>

#include "animation/BigInterpolation.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "foundation/MessageBox.h"

namespace {

// A corner set to value; 7 when it moved by more than offset / 1e6.
int SetCorner(BigNumber& corner, const BigNumber& value, double offset)
{
    bool moved = fabs((value - corner).ToDouble()) > fabs(offset) / 1000000.0;
    corner = value;
    return moved ? 7 : 0;
}

}  // namespace

// One view quantity of every key, splined (or Hermite-interpolated) and
// evaluated at the given times.
class ViewCurve {
public:
    ViewCurve(InterpolationWorkSet* w, const NodeList& keys, int kind, int interpolation)
        : x(w->doubles[InterpolationWorkSet::TIMES]), Y(w->handles[InterpolationWorkSet::BIG_VALUES]),
          A(w->handles[InterpolationWorkSet::BIG_A]), B(w->handles[InterpolationWorkSet::BIG_B]),
          C(w->handles[InterpolationWorkSet::BIG_C]), d(w->doubles[InterpolationWorkSet::VALUES]),
          mode(interpolation)
    {
        n = GatherKeyViewValues(kind, x, Y, keys);
        if (mode < 2)
            ComputeBigSplineSecondDerivatives(x, Y, A, w->doubles[InterpolationWorkSet::SOLVER_WORK], n, mode);
        else
            ComputeBigHermiteCoefficients(x, Y, A, B, C, d, n + 1, 1);
    }
    BigNumber At(double t) const
    {
        return mode < 2 ? EvaluateBigSpline(x, Y, A, t, n, mode) : EvaluateBigHermite(x, Y, A, B, C, d, t, n + 1, 1);
    }
    double ExpAt(double t) const { return exp(At(t).ToDouble()); }

private:
    double* x;
    M_APM *Y, *A, *B, *C;
    double* d;
    int mode, n;
};

int Animation::InterpolateView(Fractal* previous, Fractal* target, double fraction, int keyCount)
{
    ViewParameters* view = target->typeParameters;
    if (!view || keyCount < 1)
        return 0;
    double t0, t1;
    KeyInterval(previous, &t0, &t1);
    double at = t0 + fraction * (t1 - t0);
    int result = 0;

    // The pace: how much of the interval's summed view width lies behind.
    double q = fraction;
    double hw, hh;
    {
        ViewCurve width(workSet, keys, KVQ_LOG_HALF_WIDTH, Interpolation);
        if (Interpolation < 2) {
            double whole = 0, passed = 0;
            for (double v = t0 + 1; v <= t1 + 0.01; v += 1) {
                double w = width.ExpAt(v);
                whole += w;
                if (v <= at + 0.01)
                    passed += w;
            }
            q = whole > 0 ? passed / whole : fraction;
        }
        hw = width.ExpAt(at);
    }
    hh = ViewCurve(workSet, keys, KVQ_LOG_HALF_HEIGHT, Interpolation).ExpAt(at);
    double centreTime = Interpolation < 2 ? t0 + q * (t1 - t0) : at;
    BigNumber cx = ViewCurve(workSet, keys, KVQ_CENTRE_X, Interpolation).At(centreTime);
    BigNumber cy = ViewCurve(workSet, keys, KVQ_CENTRE_Y, Interpolation).At(centreTime);

    if (!KindOf(target).rectangleKeys && view->Stretch) {
        // The corner keeps the side of the centre it has in the key before.
        const ViewParameters* key = previous->typeParameters;
        static const BigNumber half("0.5");
        double sideX = ((key->TopRightR - (key->TopLeftR + key->BottomRightR) * half).Sign() < 0) ? -1 : 1;
        double sideY = ((key->TopRightI - (key->TopLeftI + key->BottomRightI) * half).Sign() < 0) ? -1 : 1;
        double dx = sideX * ViewCurve(workSet, keys, KVQ_LOG_CORNER_X, Interpolation).ExpAt(at);
        double dy = sideY * ViewCurve(workSet, keys, KVQ_LOG_CORNER_Y, Interpolation).ExpAt(at);
        result |= SetCorner(view->TopRightR, cx + BigNumber(dx), dx);
        result |= SetCorner(view->TopRightI, cy + BigNumber(dy), dy);
    }
    BigNumber halfWidth(hw), halfHeight(hh);
    result |= SetCorner(view->BottomRightR, cx + halfWidth, hw);
    result |= SetCorner(view->BottomRightI, cy - halfHeight, hh);
    result |= SetCorner(view->TopLeftR, cx - halfWidth, hw);
    result |= SetCorner(view->TopLeftI, cy + halfHeight, hh);
    return result;
}

int Animation::CheckOrientation(Fractal* fractal)
{
    ViewParameters* v = fractal->typeParameters;
    if (!v)
        return 0;
    bool flipX = (v->BottomRightR - v->TopLeftR).Sign() < 0;
    bool flipY = (v->TopLeftI - v->BottomRightI).Sign() < 0;
    if (!flipX && !flipY)
        return 0;
    PMessageBox question(MB_STYLE_YESNOCANCEL);
    if (question.Show("Checking Animation Keyframe...",
                      "Picture is twisted...\nRight-Left or Top-Bottom is negativ.\nShould I exchange the values?") !=
        IDYES)
        return 1;
    if (flipX) {
        BigNumber keep = v->TopLeftR;
        v->TopLeftR = v->BottomRightR;
        v->BottomRightR = keep;
    }
    if (flipY) {
        BigNumber keep = v->TopLeftI;
        v->TopLeftI = v->BottomRightI;
        v->BottomRightI = keep;
    }
    return 0;
}
