// Interpolation of one view quantity over all keys of an animation with
// arbitrary-precision values: the keys' centres and (the logarithms of)
// their half extents gathered per key, a natural cubic spline whose second
// derivatives are decimal numbers, and a cubic Hermite mode. A deep zoom
// keeps every digit of its centre between the keys.
#pragma once

#include "foundation/bignum/BigNumber.h"

class NodeList;

// What GatherKeyViewValues reads of a key's view.
enum KeyViewQuantity {
    KVQ_CENTRE_X = 8,        // (TopLeftR + BottomRightR) / 2, exact
    KVQ_CENTRE_Y = 9,        // (TopLeftI + BottomRightI) / 2, exact
    KVQ_LOG_HALF_WIDTH = 10, // ln |BottomRightR - TopLeftR| / 2
    KVQ_LOG_HALF_HEIGHT = 11,// ln |TopLeftI - BottomRightI| / 2
    KVQ_LOG_CORNER_X = 12,   // ln |TopRightR - centre x|
    KVQ_LOG_CORNER_Y = 13,   // ln |TopRightI - centre y|
};

// The key times of the non-layer keys (first 0, then the running sum of
// the keys' frame gaps) into x[] and the quantity of each key's view into
// the existing handles Y[]. Returns the number of keys minus one.
int GatherKeyViewValues(int kind, double x[], M_APM Y[], const NodeList& keys);

// Natural cubic spline through knots 0..n: second derivatives into the
// handles M[] (work[] takes the eliminated diagonal). Nothing with enabled
// 0 or fewer than three knots.
void ComputeBigSplineSecondDerivatives(const double x[], M_APM Y[], M_APM M[], double work[], int n, int enabled);
// The value at t (within the knot times) of knots 0..n: the cubic when
// spline is non-zero, else the polyline.
BigNumber EvaluateBigSpline(const double x[], M_APM Y[], M_APM M[], double t, int n, int spline);

// Cubic Hermite curve through count knots, slope 0 at both ends and the
// interval-weighted mean of the neighbouring secants at the inner knots.
// Per segment i the increment over Y[i] is a[i] u^3 + b[i] u^2 + c[i] u
// with u = t - x[i]; d[i] keeps Y[i] as a double. Nothing with enabled 0
// or fewer than two knots.
void ComputeBigHermiteCoefficients(const double x[], M_APM Y[], M_APM a[], M_APM b[], M_APM c[], double d[], int count,
                                   int enabled);
// The value at t: the key's own value plus the curve's increment, so that
// no digit of the key passes through a double; hermite 0 is the polyline.
BigNumber EvaluateBigHermite(const double x[], M_APM Y[], M_APM a[], M_APM b[], M_APM c[], const double d[], double t,
                             int count, int hermite);

// A handle set from a double printed as "%.16lf" (16 fixed decimals).
void SetFixed16(M_APM handle, double value);
// A handle's value as a double (printed with 30 decimals, read back).
double HandleToDouble(M_APM handle);
