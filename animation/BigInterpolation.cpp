// Arbitrary-precision key interpolation. Times and time weights are
// doubles that enter the decimal arithmetic with 16 fixed decimals; the
// key values never leave the decimal numbers. Wherever a weight multiplies
// a key value, the weights of a segment are made to add up exactly (the
// second is the interval less the first), so that a centre shared by 50
// digits keeps them: only differences of key values meet rounded weights.
#include "animation/BigInterpolation.h"

#include <math.h>
#include <stdio.h>

#include "document/Fractal.h"
#include "foundation/List.h"

namespace {

// A temporary handle, freed when it goes out of scope.
class Temp {
public:
    Temp() : h(m_apm_init_mt()) {}
    explicit Temp(double fixed16) : h(m_apm_init_mt()) { SetFixed16(h, fixed16); }
    ~Temp() { m_apm_free_mt(h); }
    Temp(const Temp&) = delete;
    Temp& operator=(const Temp&) = delete;
    operator M_APM() const { return h; }

private:
    M_APM h;
};

const int kPlaces = 60;

// A double with all its digits ("%.17E"): the Hermite coefficients are
// differences of key values over times and may be far below 1e-16.
void SetExact(M_APM handle, double value)
{
    char text[40];
    snprintf(text, sizeof text, "%.17E", value);
    m_apm_set_string_mt(handle, text);
}

BigNumber FromHandle(M_APM handle)
{
    BigNumber value;
    value.Detach();
    m_apm_copy_mt(value.Handle(), handle);
    return value;
}

bool AllEqual(M_APM Y[], int last)
{
    for (int i = 1; i <= last; i++)
        if (m_apm_compare_mt(Y[i], Y[0]) != 0)
            return false;
    return true;
}

// Y[j-1] + (Y[j] - Y[j-1]) * fraction
BigNumber Polyline(M_APM low, M_APM high, double fraction)
{
    Temp difference, step(fraction), result;
    m_apm_subtract_mt(difference, high, low);
    m_apm_multiply_mt(result, difference, step);
    m_apm_add_mt(difference, low, result);
    return FromHandle(difference);
}

// The first j from 1 with x[j-1] <= t <= x[j]; last when t lies beyond.
int FindInterval(const double x[], double t, int last)
{
    for (int j = 1; j <= last; j++)
        if (x[j - 1] <= t && t <= x[j])
            return j;
    return last;
}

double KeyGap(const ListNode* key)
{
    return key->key;
}

void StoreLogarithm(M_APM target, const BigNumber& value)
{
    char text[400];
    snprintf(text, sizeof text, "%.20lf", log(fabs(value.ToDouble())));
    m_apm_set_string_mt(target, text);
}

}  // namespace

void SetFixed16(M_APM handle, double value)
{
    char text[400];
    snprintf(text, sizeof text, "%.16lf", value);
    m_apm_set_string_mt(handle, text);
}

double HandleToDouble(M_APM handle)
{
    char text[128];
    m_apm_to_string_mt(text, 30, handle);
    double value = 0;
    sscanf(text, "%lf", &value);
    return value;
}

int GatherKeyViewValues(int kind, double x[], M_APM Y[], const NodeList& keys)
{
    static const BigNumber half("0.5");
    int i = 0;
    ListNode* node = keys.GetHead();
    if (node && node->kind == NODE_KIND_LAYER)
        node = ListNode::NextNonLayer(node);
    for (; node; node = ListNode::NextNonLayer(node), i++) {
        x[i] = i == 0 ? 0.0 : x[i - 1] + KeyGap(node);
        const Fractal* key = static_cast<const Fractal*>(node);
        const ViewParameters* v = key->typeParameters;
        if (!v)
            continue;
        BigNumber cx = (v->TopLeftR + v->BottomRightR) * half;
        BigNumber cy = (v->TopLeftI + v->BottomRightI) * half;
        switch (kind) {
        case KVQ_CENTRE_X: m_apm_copy_mt(Y[i], cx.Handle()); break;
        case KVQ_CENTRE_Y: m_apm_copy_mt(Y[i], cy.Handle()); break;
        case KVQ_LOG_HALF_WIDTH: StoreLogarithm(Y[i], (v->BottomRightR - v->TopLeftR) * half); break;
        case KVQ_LOG_HALF_HEIGHT: StoreLogarithm(Y[i], (v->TopLeftI - v->BottomRightI) * half); break;
        case KVQ_LOG_CORNER_X: StoreLogarithm(Y[i], v->TopRightR - cx); break;
        case KVQ_LOG_CORNER_Y: StoreLogarithm(Y[i], v->TopRightI - cy); break;
        default: break;
        }
    }
    return i - 1;
}

void ComputeBigSplineSecondDerivatives(const double x[], M_APM Y[], M_APM M[], double work[], int n, int enabled)
{
    if (!enabled || n <= 1)
        return;
    Temp zero, six, difference, s, sPrev, factor, product, term;
    m_apm_set_string_mt(zero, "0");
    m_apm_set_string_mt(six, "6");
    m_apm_copy_mt(M[0], zero);
    m_apm_copy_mt(M[n], zero);
    double q = 0, hPrev = x[1] - x[0];
    m_apm_subtract_mt(difference, Y[1], Y[0]);
    SetFixed16(factor, 1.0 / hPrev);
    m_apm_multiply_mt(sPrev, difference, factor);
    for (int k = 1; k < n; k++) {
        double h = x[k + 1] - x[k];
        m_apm_subtract_mt(difference, Y[k + 1], Y[k]);
        SetFixed16(factor, 1.0 / h);
        m_apm_multiply_mt(s, difference, factor);
        work[k] = 2 * (h + hPrev) - hPrev * q;
        m_apm_subtract_mt(difference, s, sPrev);
        m_apm_multiply_mt(term, six, difference);
        SetFixed16(factor, q);
        m_apm_multiply_mt(product, factor, M[k - 1]);
        m_apm_subtract_mt(difference, term, product);
        m_apm_round_mt(M[k], kPlaces, difference);
        m_apm_round_mt(sPrev, kPlaces, s);
        hPrev = h;
        q = h / work[k];
    }
    for (int i = n - 1; i >= 1; i--) {
        SetFixed16(factor, x[i + 1] - x[i]);
        m_apm_multiply_mt(product, factor, M[i + 1]);
        m_apm_subtract_mt(difference, M[i], product);
        SetFixed16(factor, 1.0 / work[i]);
        m_apm_multiply_mt(product, difference, factor);
        m_apm_round_mt(M[i], kPlaces, product);
    }
}

BigNumber EvaluateBigSpline(const double x[], M_APM Y[], M_APM M[], double t, int n, int spline)
{
    if (n < 1 || AllEqual(Y, n))
        return FromHandle(Y[0]);
    if (n == 1)
        return Polyline(Y[0], Y[1], (t - x[0]) / (x[1] - x[0]));
    int j = FindInterval(x, t, n);
    if (t > x[j])
        t = x[j];
    double h = x[j] - x[j - 1], A = x[j] - t, B = t - x[j - 1];
    if (!spline)
        return Polyline(Y[j - 1], Y[j], B / h);
    // The weights of the two key values add up to the interval exactly.
    Temp hd(h), bd(B), ad, r, sixth(h / 6), cubeA(A * A * A / (6 * h)), cubeB(B * B * B / (6 * h));
    Temp sum, product, inner, partial;
    m_apm_subtract_mt(ad, hd, bd);
    m_apm_reciprocal_mt(r, kPlaces, hd);
    m_apm_multiply_mt(sum, cubeA, M[j - 1]);
    m_apm_multiply_mt(product, cubeB, M[j]);
    m_apm_add_mt(partial, sum, product);
    // (Y[j] r - M[j] h/6) B
    m_apm_multiply_mt(inner, Y[j], r);
    m_apm_multiply_mt(product, M[j], sixth);
    m_apm_subtract_mt(sum, inner, product);
    m_apm_multiply_mt(product, sum, bd);
    m_apm_add_mt(sum, partial, product);
    // (Y[j-1] r - M[j-1] h/6) A
    m_apm_multiply_mt(inner, Y[j - 1], r);
    m_apm_multiply_mt(product, M[j - 1], sixth);
    m_apm_subtract_mt(partial, inner, product);
    m_apm_multiply_mt(product, partial, ad);
    m_apm_add_mt(partial, sum, product);
    m_apm_round_mt(sum, kPlaces, partial);
    return FromHandle(sum);
}

void ComputeBigHermiteCoefficients(const double x[], M_APM Y[], M_APM a[], M_APM b[], M_APM c[], double d[], int count,
                                   int enabled)
{
    if (!enabled || count <= 1)
        return;
    Temp difference;
    auto secant = [&](int i) {
        m_apm_subtract_mt(difference, Y[i + 1], Y[i]);
        return HandleToDouble(difference) / (x[i + 1] - x[i]);
    };
    for (int i = 0; i + 1 < count; i++) {
        double dx = x[i + 1] - x[i];
        double s = secant(i);
        double m0 = 0, m1 = 0;
        if (i > 0) {
            double sPrev = secant(i - 1);
            m0 = sPrev + dx * (s - sPrev) / (x[i + 1] - x[i - 1]);
        }
        if (i + 2 < count) {
            double sNext = secant(i + 1);
            m1 = s + (x[i + 2] - x[i + 1]) * (sNext - s) / (x[i + 2] - x[i]);
        }
        // The cubic in powers of u = t - x[i]: it meets the segment's end
        // values and slopes like the curve in absolute time, without the
        // cancellation of large powers of late key times.
        SetExact(a[i], (m0 + m1 - 2 * s) / (dx * dx));
        SetExact(b[i], (3 * s - 2 * m0 - m1) / dx);
        SetExact(c[i], m0);
        d[i] = HandleToDouble(Y[i]);
    }
}

BigNumber EvaluateBigHermite(const double x[], M_APM Y[], M_APM a[], M_APM b[], M_APM c[], const double d[], double t,
                             int count, int hermite)
{
    int last = count - 1;
    if (last < 1 || AllEqual(Y, last))
        return FromHandle(Y[0]);
    if (!hermite) {
        int j = FindInterval(x, t, last);
        if (t > x[j])
            t = x[j];
        return Polyline(Y[j - 1], Y[j], (t - x[j - 1]) / (x[j] - x[j - 1]));
    }
    if (t <= x[0])
        return FromHandle(Y[0]);
    if (t >= x[last])
        return FromHandle(Y[last]);
    int i = 0;
    while (i + 1 < last && t >= x[i + 1])
        i++;
    if (t == x[i])
        return FromHandle(Y[i]);
    double u = t - x[i];
    double increment = ((HandleToDouble(a[i]) * u + HandleToDouble(b[i])) * u + HandleToDouble(c[i])) * u;
    Temp step, result;
    SetExact(step, increment);
    m_apm_add_mt(result, Y[i], step);
    return FromHandle(result);
}
