// Interpolation of key values in decimal numbers (spline, polyline and the
// Hermite curve, with the digits a deep zoom shares), time easing, and the
// top vector of a frame with its roll.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "animation/BigInterpolation.h"
#include "animation/CameraInterpolation.h"
#include "animation/KeyValues.h"
#include "foundation/bignum/BigNumber.h"

namespace {

// Knot values as decimal handles, with the arrays the functions work in.
struct Knots {
    explicit Knots(std::vector<double> times, std::vector<std::string> values) : x(times)
    {
        for (auto* set : {&Y, &M, &A, &B, &C})
            for (size_t i = 0; i < values.size(); i++)
                set->push_back(m_apm_init_mt());
        for (size_t i = 0; i < values.size(); i++)
            m_apm_set_string_mt(Y[i], values[i].c_str());
        work.assign(values.size() + 1, 0);
        d.assign(values.size() + 1, 0);
    }
    ~Knots()
    {
        for (auto* set : {&Y, &M, &A, &B, &C})
            for (M_APM h : *set)
                m_apm_free_mt(h);
    }
    int Last() const { return (int)x.size() - 1; }
    BigNumber Spline(double t, int smooth)
    {
        ComputeBigSplineSecondDerivatives(x.data(), Y.data(), M.data(), work.data(), Last(), 1);
        return EvaluateBigSpline(x.data(), Y.data(), M.data(), t, Last(), smooth);
    }
    BigNumber Hermite(double t)
    {
        ComputeBigHermiteCoefficients(x.data(), Y.data(), A.data(), B.data(), C.data(), d.data(), Last() + 1, 1);
        return EvaluateBigHermite(x.data(), Y.data(), A.data(), B.data(), C.data(), d.data(), t, Last() + 1, 1);
    }
    std::vector<double> x, work, d;
    std::vector<M_APM> Y, M, A, B, C;
};

double Difference(const BigNumber& a, const char* b)
{
    return (a - BigNumber(b)).ToDouble();
}

}  // namespace

TEST(BigKeyValues, TwoKeysInEveryMode)
{
    Knots k({0, 10}, {"0", "1"});
    EXPECT_EQ(Difference(k.Spline(5, 1), "0.5"), 0.0);
    EXPECT_EQ(Difference(k.Spline(5, 0), "0.5"), 0.0);
    // The Hermite curve has slope 0 at both keys.
    EXPECT_NEAR(k.Hermite(5).ToDouble(), 0.5, 1e-15);
    EXPECT_NEAR(k.Hermite(2).ToDouble(), 0.104, 1e-15);
}

TEST(BigKeyValues, EqualKeysGiveTheirValueExactly)
{
    const char* value = "0.12345678901234567890123456789012345678901234567890123";
    Knots k({0, 10, 25}, {value, value, value});
    for (double t : {0.0, 3.7, 10.0, 17.2}) {
        EXPECT_EQ(Difference(k.Spline(t, 1), value), 0.0);
        EXPECT_EQ(Difference(k.Spline(t, 0), value), 0.0);
        EXPECT_EQ(Difference(k.Hermite(t), value), 0.0);
    }
}

// Keys that share 50 digits: every mode keeps them between the keys. The
// Hermite curve once passed its value through a double and lost all but
// 15 of them.
TEST(BigKeyValues, SharedDigitsSurviveEveryMode)
{
    const std::string shared = "0.74364388703715870475219150611477416004499737591298";
    Knots k({0, 10, 30}, {shared + "1", shared + "5", shared + "3"});
    for (double t : {0.0, 4.0, 10.0, 21.5, 30.0}) {
        for (int mode = 0; mode < 3; mode++) {
            BigNumber v = mode < 2 ? k.Spline(t, mode) : k.Hermite(t);
            double offset = Difference(v, (shared + "0").c_str());
            EXPECT_GE(offset, 0.5e-51) << "t " << t << " mode " << mode;
            EXPECT_LE(offset, 6e-51) << "t " << t << " mode " << mode;
        }
    }
    // At the keys the values come back to the last digit.
    EXPECT_EQ(Difference(k.Spline(10, 1), (shared + "5").c_str()), 0.0);
    EXPECT_EQ(Difference(k.Hermite(10), (shared + "5").c_str()), 0.0);
    // The polyline half-way is the mean.
    EXPECT_EQ(Difference(k.Spline(5, 0), (shared + "3").c_str()), 0.0);
}

TEST(BigKeyValues, NaturalSplineEndsWithoutCurvature)
{
    Knots k({0, 10, 30}, {"1", "4", "2"});
    k.Spline(5, 1);
    EXPECT_EQ(HandleToDouble(k.M[0]), 0);
    EXPECT_EQ(HandleToDouble(k.M[2]), 0);
    EXPECT_LT(HandleToDouble(k.M[1]), 0);
    // The spline passes through the middle key.
    EXPECT_NEAR(k.Spline(10, 1).ToDouble(), 4.0, 1e-15);
}

// Easing: a value grows by a constant factor per frame between two keys;
// degenerate intervals and values that allow no logarithm keep plain time.
TEST(TimeEasing, ConstantFactorAndItsLimits)
{
    const double times[] = {0, 10};
    struct {
        int mode;
        double from, to, t, expected;
    } cases[] = {
        {0, 1, 1001, 5, 5},                          // no easing
        {3, 1, 1001, 5, sqrt(1000.0) / 100},         // value 1 + 1000^0.5 = 32.6
        {3, 1001, 1, 5, (1001 - 1 - sqrt(1000.0)) / 100},
        {3, 1.2, 1.5, 5, 5},                         // a difference below 1: plain t
        {3, 7, 7, 4, 4},                             // equal values
    };
    for (const auto& c : cases) {
        const double values[] = {c.from, c.to};
        EXPECT_NEAR(TimeEasing(c.mode, times, values, c.t, 2), c.expected, 1e-9)
            << "mode " << c.mode << " from " << c.from << " to " << c.to;
    }
    // The eased time lies within the interval at every frame.
    const double values[] = {1.2, 1.5};
    for (double t = 0; t <= 10; t += 1) {
        double eased = TimeEasing(3, times, values, t, 2);
        EXPECT_GE(eased, 0.0);
        EXPECT_LE(eased, 10.0);
    }
}

// Keys that differ only by a roll of 90 degrees roll by half of it half-way:
// the top vector turns about the view direction. It once turned about the
// normal of the key's and the frame's direction, which for equal
// directions is no turn at all.
TEST(CameraGeometry, FrameTopVectorRollsAboutTheViewDirection)
{
    const double direction[3] = {0, 0, -2}, top[3] = {0, 1, 0};
    const double p[3] = {0, 0, -2}, q[3] = {0, 0, 0};
    struct {
        double roll;
        double x, y;
    } cases[] = {{0, 0, 1}, {-0.78539816339, 0.70710678119, 0.70710678119}, {-1.5707963268, 1, 0},
                 {1.5707963268, -1, 0}};
    for (const auto& c : cases) {
        double out[3];
        InterpolateCameraTriple(out, c.roll, direction, top, p, q);
        OrthogonalizeUpVector(p, q, out);
        EXPECT_NEAR(out[0], c.x, 1e-9) << "roll " << c.roll;
        EXPECT_NEAR(out[1], c.y, 1e-9) << "roll " << c.roll;
        EXPECT_NEAR(out[2], 0, 1e-9) << "roll " << c.roll;
    }
    // A new view direction carries the top vector with it.
    const double sideways[3] = {2, 0, 0};
    double out[3];
    InterpolateCameraTriple(out, 0, direction, top, sideways, q);
    EXPECT_NEAR(out[0], 0, 1e-9);
    EXPECT_NEAR(out[1], 1, 1e-9);
    EXPECT_NEAR(out[2], 0, 1e-9);
}
