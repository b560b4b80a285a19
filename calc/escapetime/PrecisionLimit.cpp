// The depth at which the calculation's numbers stop telling neighbouring
// pixels apart. Measured in arbitrary precision, so that a view far past
// the limit (or past the range of a double) is judged as surely as one just
// at it.
#include "calc/escapetime/PrecisionLimit.h"

#include "document/Fractal.h"
#include "document/TypeParameters.h"
#include "foundation/bignum/BigNumber.h"

const char kPrecisionLimitStatus[] = "Zoomed past the calculation's precision: the picture shows blocks, not detail";
const char kPrecisionLimitMessage[] =
    "\"%s\" is zoomed in further than the calculation can follow. The pixels are computed with 80-bit "
    "numbers, which cannot tell neighbouring pixels apart at this depth, so the picture turns blocky "
    "and then one flat colour. The view itself keeps every digit: zoom out to see detail again.";

namespace {

BigNumber Larger(const BigNumber& a, const BigNumber& b)
{
    return a > b ? a : b;
}

}  // namespace

bool SpacingBeyondPrecision(const BigNumber& spacing, const BigNumber& magnitude)
{
    // 2^63: a spacing of two units in the last place of a 64-bit mantissa.
    static const BigNumber kMantissa("9223372036854775808");
    // The smallest normal double: the steps are held in doubles.
    static const BigNumber kSmallestNormal("2.2250738585072014e-308");
    const BigNumber step = spacing.Abs();
    return step * kMantissa < magnitude.Abs() || step < kSmallestNormal;
}

bool ViewBeyondPrecision(const Fractal* fractal)
{
    if (TypeParameters<EscapetimeParameters>(fractal) == nullptr || fractal->header->Width <= 0 ||
        fractal->header->Height <= 0)
        return false;
    BigNumber x[3], y[3];
    fractal->GetViewCorners(x, y);
    // Corners: top left, top right, bottom right. A step's larger
    // coordinate stands for its length (within a factor of the root of 2).
    const BigNumber across = Larger((x[1] - x[0]).Abs(), (y[1] - y[0]).Abs()) / BigNumber(fractal->header->Width);
    const BigNumber down = Larger((x[2] - x[1]).Abs(), (y[2] - y[1]).Abs()) / BigNumber(fractal->header->Height);
    const BigNumber half("0.5");
    const BigNumber centreRe = (x[0] + x[2]) * half, centreIm = (y[0] + y[2]) * half;
    return SpacingBeyondPrecision(across < down ? across : down, Larger(centreRe.Abs(), centreIm.Abs()));
}
