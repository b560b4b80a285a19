// The pieces of the software height-field view: the light of one surface
// point against values worked out by hand, the oblique projection, and the
// floating horizons of a column pair (hidden samples stay hidden, rows
// between samples interpolated, rows outside the image clipped, the walk
// from the far end when the observer is behind), and an escape-time
// column that has no block to read.
#include <gtest/gtest.h>

#include <math.h>
#include <vector>

#include "calc/task/BareTask.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/FractalType.h"
#include "document/Parameters3D.h"
#include "view3d/HeightField.h"
#include "view3d/SoftwareView.h"

namespace {

// Light and viewer along the axes by their angles: vertical light 90 puts
// the light on the height axis, observer 90 the viewer there too.
ShadeLight Light(double lightV, double lightH, double observer, double reflection = 2)
{
    Parameters3D p(FT_ESCAPETIME);
    p.LightVAngle = lightV;
    p.LightHAngle = lightH;
    p.ObserverVAngle = observer;
    p.Reflection = reflection;
    return PrepareShadeLight(p);   // Ambient 0.2, Diffuse 0.8
}

}  // namespace

// Each case is a normal, light and viewer worked out by hand. Catches a
// wrong component order of the normal, a missing flip towards the viewer,
// a wrong reflection vector, the specular exponent and the clamp.
TEST(SoftwareView, ShadePointByHand)
{
    const double s30 = sqrt(3.0) / 2;
    const struct {
        const char* what;
        ShadeLight light;
        float a, b, c;
        double expected;
    } cases[] = {
        {"flat, light and viewer overhead: full light", Light(90, 0, 90), 5, 5, 5, 1.0},
        {"flat, grazing light: ambient only", Light(0, 0, 90), 5, 5, 5, 0.2},
        {"slope along the column", Light(90, 0, 90), 1, 0, 0, 0.2 + 0.8 * (sqrt(2.0) * 0.8 / 2)},
        {"seen from below: the normal turns round, dark", Light(90, 0, -90), 5, 5, 5, 0.0},
        {"specular exponent 1", Light(90, 0, 60, 1), 0, 0, 0, 0.2 + 0.8 * (0.2 * s30 + 0.8)},
        {"specular exponent 2.5", Light(90, 0, 60, 2.5), 0, 0, 0,
         0.2 + 0.8 * (0.2 * exp(log(s30 + 1e-7) * 2.5) + 0.8)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ShadePoint(c.light, c.a, c.b, c.c), c.expected, 2e-6) << c.what;
}

// Row of sample i = trunc(count / 150 x cos(a) x height + 100 / 150 x
// sin(a) x YStretch x i): heights alone at angle 0, the row index alone at
// 90, towards zero for negatives.
TEST(SoftwareView, ProjectColumn)
{
    Parameters3D p(FT_ESCAPETIME);
    p.YStretch = 1.5;
    std::vector<HeightSample> s(150);
    for (int i = 0; i < 150; ++i)
        s[i].height = i == 1 ? -0.5f : i == 2 ? 7.9f : 1.9f;
    p.ObserverVAngle = 0;
    ProjectColumn(p, s.data(), 150);
    EXPECT_EQ(s[0].row, 1);
    EXPECT_EQ(s[1].row, 0);
    EXPECT_EQ(s[2].row, 7);
    p.ObserverVAngle = 90;
    ProjectColumn(p, s.data(), 150);
    EXPECT_EQ(s[3].row, 3);      // 100 / 150 x 1.5 x 3, and a hair of cos x height
    EXPECT_EQ(s[10].row, 10);
    p.ObserverVAngle = 30;
    for (auto& x : s)
        x.height = 10;
    ProjectColumn(p, s.data(), 300);
    EXPECT_EQ(s[6].row, (int)(2 * cos(30 * 3.1415926535 / 180) * 10 + 100 / 150.0 * 0.5 * 1.5 * 6));
}

// The horizons of one column pair. rows are the samples' screen rows;
// every sample pair has its own slope, so each has its own light.
TEST(SoftwareView, HorizonsHideAndInterpolate)
{
    const struct {
        const char* what;
        double observer;
        std::vector<int> rows;
        std::vector<int> filled;   // 1 where a row must be drawn
    } cases[] = {
        // Sample 3 (row 1) lies below the upper horizon and above the
        // lower one: hidden. The start row 0 stays empty.
        {"rising with a hidden sample", 30, {0, 2, 4, 1, 5, 5}, {0, 1, 1, 1, 1, 1}},
        // Falling below the start: the lower horizon draws rows 0..2.
        {"falling below the start", 30, {3, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}},
        // A sample beyond the image fills what lies in it, nothing more.
        {"leaving the image", 30, {0, 10, 10, 10, 10, 10}, {0, 1, 1, 1, 1, 1}},
        // From behind the walk starts at sample count - 2 (row 5) and goes
        // down to sample 0: rows 4 and 3, then 2..0 by the lower horizon;
        // samples 2 and 1 lie beyond the image and above it. Sample 5 is
        // never read.
        {"from behind", 120, {0, 9, 9, 3, 5, 0}, {1, 1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters3D p(FT_ESCAPETIME);
        p.ObserverVAngle = c.observer;
        const ShadeLight light = PrepareShadeLight(p);
        const int n = (int)c.rows.size();
        std::vector<HeightSample> left(n), right(n);
        for (int i = 0; i < n; ++i) {
            left[i] = HeightSample{(float)(i * i), (float)(10 * i), 0, 1, c.rows[i]};
            right[i] = HeightSample{0, 0, 0, 1, 0};
        }
        std::vector<float> intensity(n), position(n);
        ShadeColumns(p, light, left.data(), right.data(), intensity.data(), position.data(), n);
        for (int r = 0; r < n; ++r)
            EXPECT_EQ(intensity[r] != EMPTY_ROW, c.filled[r] != 0) << "row " << r;
    }
    // The rows of the rising case: each drawn sample's own light and
    // position, the row between linearly between its neighbours.
    Parameters3D p(FT_ESCAPETIME);
    const ShadeLight light = PrepareShadeLight(p);
    std::vector<HeightSample> left(6), right(6);
    const int rows[6] = {0, 2, 4, 1, 5, 5};
    for (int i = 0; i < 6; ++i) {
        left[i] = HeightSample{(float)(i * i), (float)(10 * i), 0, 1, rows[i]};
        right[i] = HeightSample{0, 0, 0, 1, 0};
    }
    std::vector<float> intensity(6), position(6);
    ShadeColumns(p, light, left.data(), right.data(), intensity.data(), position.data(), 6);
    auto pair = [&](int m) { return ShadePoint(light, left[m].height, left[m + 1].height, right[m + 1].height); };
    // Sample i lights pair i - 1.
    EXPECT_FLOAT_EQ(intensity[2], pair(0));
    EXPECT_FLOAT_EQ(position[2], 10);
    EXPECT_FLOAT_EQ(intensity[4], pair(1));
    EXPECT_FLOAT_EQ(intensity[3], (pair(0) + pair(1)) / 2);
    EXPECT_FLOAT_EQ(position[3], 15);
    // Row 1 lies between the start and sample 1, not at the hidden sample 3.
    EXPECT_FLOAT_EQ(position[1], 5);
    EXPECT_FLOAT_EQ(intensity[1], pair(0));
    EXPECT_FLOAT_EQ(intensity[5], pair(3));
}

// The observer's angle folds into -179..180 before the test.
TEST(SoftwareView, ObserverBehind)
{
    const struct {
        double angle;
        bool behind;
    } cases[] = {{30, false}, {90, false}, {91, true}, {120, true}, {-100, true}, {270, false}, {450, false},
                 {-260, true}, {180, true}};
    for (const auto& c : cases) {
        Parameters3D p(FT_ESCAPETIME);
        p.ObserverVAngle = c.angle;
        EXPECT_EQ(IsObserverBehind(p), c.behind) << c.angle;
    }
}

// An escape-time column is read through the type's colourings: a fractal
// without its block gives no column (it read the missing block's).
TEST(SoftwareView, EscapeTimeColumnNeedsItsBlock)
{
    Fractal escape(FT_ESCAPETIME, 0);
    escape.header->Width = 8;
    escape.header->Height = 4;
    ASSERT_NE(nullptr, AttachBareTask(&escape));
    std::vector<HeightSample> samples(4);
    const float* heights = escape.task->values;
    EXPECT_TRUE(GetEscapeTimeHeightColumn(&escape, samples.data(), 2, heights));
    ViewParameters* block = escape.typeParameters;
    escape.typeParameters = nullptr;
    EXPECT_FALSE(GetEscapeTimeHeightColumn(&escape, samples.data(), 2, heights));
    EXPECT_FALSE(GetHeightColumn(&escape, samples.data(), 2, heights));
    escape.typeParameters = block;
    FreeBareTask(&escape);
}
