// Colouring of the other fractal types: the colour-mode positions, blocks
// and rectangles cut at the image, 8-bit indices, the quaternion row and
// attractor sample rules, and the gradient helpers at awkward positions.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "calc/colour/ColourMapping.h"
#include "calc/colour/OtherColouring.h"
#include "calc/task/FractalThread.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/calc/ColourTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

// Pixels lie in memory as blue, green, red while the expected colour is given as red, green, blue,
// so byte 2 is checked against rgb[0].
void ExpectBgr(const uint8_t* p, const int rgb[3])
{
    EXPECT_EQ(p[2], rgb[0]);
    EXPECT_EQ(p[1], rgb[1]);
    EXPECT_EQ(p[0], rgb[2]);
}

// The speed must come back unchanged in each mode; only the scale depends on the mode. With speed
// 2 and acceleration 5 both linear and sinus expect 3, while log and arctan divide by an
// exponential.
TEST(TransferScale, FollowsTheColourMode)
{
    ViewParameters v;
    v.ColormodeSpeed = 2;
    v.ColormodeAccel = 5;
    struct Case {
        int type;
        double scale;
    } cases[] = {{COLOURMODE_LOG, 2000 / exp(4.0)}, {COLOURMODE_ARCTAN, 3000 / exp(2.0)}, {COLOURMODE_LINEAR, 3},
                 {COLOURMODE_SINUS, 3}};
    for (const Case& c : cases) {
        v.ColormodeType = c.type;
        double speed, scale;
        GetTransferScale(&v, &speed, &scale);
        EXPECT_EQ(speed, 2);
        EXPECT_NEAR(scale, c.scale, 1e-9) << c.type;
    }
    v.ColormodeType = COLOURMODE_LOG;
    double speed, scale;
    GetTransferScale(&v, &speed, &scale);
    // The log scale once more as a plain number, 2000 / 54.598 = 36.63, so that the check does not
    // rest on the exp expression alone.
    EXPECT_NEAR(scale, 36.63, 0.005);
}

TEST(ColourModePosition, WrapsBandsAndGuards)
{
    // Linear divides the magnitude by the speed (10 / 2 = 5) and wraps at 252 (300 - 252 = 48). In
    // the sinus case sin(5.0) is about -0.959, which gives -144.4 and, one turn up, 107.6.
    // Smoothing 4 rounds down to a multiple of 4, so 5.9 and 7.99 share position 4.
    struct Case {
        const char* what;
        int type;
        double speed, smoothing, value, position;
    } cases[] = {
        {"Linear speed 2: 10 gives 5", COLOURMODE_LINEAR, 2, 0, 10, 5},
        {"Linear speed 2: -10 gives 5 too", COLOURMODE_LINEAR, 2, 0, -10, 5},
        {"Linear wraps at 252", COLOURMODE_LINEAR, 1, 0, 300, 48},
        {"Sinus: a negative sine wraps into the gradient", COLOURMODE_SINUS, 1, 0, 500,
         sin(5.0) * 0.6 * 251 + 252},
        {"smoothing 4: 5.9 gives 4", COLOURMODE_LINEAR, 1, 4, 5.9, 4},
        {"smoothing 4: 7.99 gives 4", COLOURMODE_LINEAR, 1, 4, 7.99, 4},
        {"an infinite value gives 0", COLOURMODE_LINEAR, 1, 0, INFINITY, 0},
        {"NaN gives 0", COLOURMODE_LOG, 1, 0, NAN, 0},
    };
    for (const Case& c : cases) {
        // A new record for each case, so no setting carries over from the case before.
        ViewParameters v;
        v.ColormodeType = c.type;
        v.ColormodeSpeed = c.speed;
        v.ColorSmoothing = c.smoothing;
        EXPECT_NEAR(ColourModePosition(&v, c.value), c.position, 1e-9) << c.what;
    }
}

class OtherColouringTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite builds its TestTask.
    static void SetUpTestSuite() { PrepareDocumentModel(); }
};

// A plasma row in blocks of 2 from column 3 of a 5 x 3 image: columns 3, 4
// of rows 1 and 2; column 5 (stride padding) and row 0 stay.
TEST_F(OtherColouringTest, PlasmaRowsFillBlocksCutAtTheImage)
{
    TestTask t(5, 3, 24, 24, FT_PLASMA);
    ASSERT_EQ(t.sized, 0);
    FillTestGradient(t.task->dib.colors);
    t.fractal->typeParameters->ColormodeType = COLOURMODE_LINEAR;
    t.fractal->typeParameters->ColormodeSpeed = 1;
    int bw = t.fractal->GetBufferWidth();
    // The cell of column 3 in row 1, the corner of the block. 100.25 is exact in a float and lies
    // between two gradient entries, so interpolation is tested as well.
    t.task->values[bw + 3] = 100.25f;
    // A known fill of 9 in every byte, padding included, shows afterwards which pixels were left
    // alone.
    memset(t.task->imageBits, 9, (size_t)t.Stride() * 3 * 3);
    // The span runs to column 10, far past the width of 5, and the block is 2 high from row 1, so
    // it ends exactly at the last row. Only the cut at column 5 keeps the padding unwritten.
    ColorizeLine(t.fractal, 3, 1, 10, 1, 2);
    int rgb[3];
    ReferenceColour(t.task->dib.colors, 100.25, rgb);
    for (int y = 1; y < 3; ++y)
        for (int x = 3; x < 5; ++x) ExpectBgr(t.Rgb(x, y), rgb);
    const int untouched[3] = {9, 9, 9};
    ExpectBgr(t.Rgb(5, 1), untouched);
    ExpectBgr(t.Rgb(3, 0), untouched);
}

// The recolour step of the calculation thread colours every row by the
// colour mode, from the task's current colour table: a new palette shows
// in every pixel, the stride padding stays.
TEST_F(OtherColouringTest, RecolourStepColoursEveryRowWithTheNewTable)
{
    TestTask t(5, 3, 24, 24, FT_PLASMA);
    ASSERT_EQ(t.sized, 0);
    t.fractal->typeParameters->ColormodeType = COLOURMODE_LINEAR;
    t.fractal->typeParameters->ColormodeSpeed = 1;
    const int bw = t.fractal->GetBufferWidth();
    // The values are exact in a float and reach at most 20 * 4 + 3.5 * 2 = 87, so no position
    // wraps and each pixel of the image has its own.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) t.task->values[y * bw + x] = 20.0f * x + 3.5f * y;
    FillTestGradient(t.task->dib.colors);
    memset(t.task->imageBits, 9, (size_t)t.Stride() * 3 * 3);
    RecolourAllLines(t.fractal, 0);
    // The first round checks what RecolourAllLines drew with the original table, the second what
    // RecolourFractal drew after the table was reversed at the end of the first.
    for (int round = 0; round < 2; ++round) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                int rgb[3];
                ReferenceColour(t.task->dib.colors, 20.0 * x + 3.5 * y, rgb);
                ExpectBgr(t.Rgb(x, y), rgb);
            }
        const int padding[3] = {9, 9, 9};
        ExpectBgr(t.Rgb(5, 2), padding);
        // A picked palette: the reversed gradient.
        RGBQUAD reversed[256];
        memcpy(reversed, t.task->dib.colors, sizeof reversed);
        // Read from the copy: in place, entry 126 would take entry 125, which is already
        // overwritten. Entries 252 to 255 lie outside the gradient and stay.
        for (int e = 0; e < 252; ++e) t.task->dib.colors[e] = reversed[251 - e];
        RecolourFractal(t.fractal, nullptr);
    }
}

// 8-bit images get gradient indices: 251.6 rounds to 252, which is 0.
TEST_F(OtherColouringTest, EightBitImagesGetIndices)
{
    TestTask t(4, 2, 8, 24, FT_PLASMA);
    ASSERT_EQ(t.sized, 0);
    t.fractal->typeParameters->ColormodeType = COLOURMODE_LINEAR;
    t.fractal->typeParameters->ColormodeSpeed = 1;
    // 10.4 gives index 10 and 10.5 gives 11, so halves round up and not to the even neighbour.
    const float values[] = {251.6f, 10.4f, 10.5f, 0};
    memcpy(t.task->values, values, sizeof values);
    ColorizeLine(t.fractal, 0, 0, 4, 0, 1);
    EXPECT_EQ(t.task->imageBits[0], 0);
    EXPECT_EQ(t.task->imageBits[1], 10);
    EXPECT_EQ(t.task->imageBits[2], 11);
    ColorizeRect(t.fractal, -3, -3, 100, 100, 0);   // cut at the image; nothing written outside it
    EXPECT_EQ(t.task->imageBits[0], 0);
    // One byte per pixel here, so this is the last byte of the second row. The test never sets it;
    // 252 is what the set-up left there.
    EXPECT_EQ(t.task->imageBits[t.Stride() * 2 - 1], 252);   // padding of the last row keeps its fill
}

// Quaternion rows: None shows the solid colour, PF_SOLID the packed value,
// a negative value the solid colour, others the transfer and the range.
TEST_F(OtherColouringTest, QuaternionRows)
{
    TestTask t(6, 1, 24, 24, FT_QUATERNION);
    ASSERT_EQ(t.sized, 0);
    FillTestGradient(t.task->dib.colors);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(t.fractal);
    q->Transfer = TRANSFER_LINEAR;
    q->Density = 1, q->Accel = 1, q->Smooth = 0, q->Offset = 0, q->WrapAround = 0;
    memcpy(q->SolidColor, "\x0A\x0B\x0C", 3);
    // The top byte FF sets the sign bit, so the flag has to be looked at before the test for
    // negative values; otherwise this pixel would show the solid colour instead of 1, 2, 3.
    uint32_t packed = 0xFF010203u;   // reads as a negative float
    float packedValue;
    memcpy(&packedValue, &packed, 4);
    // With linear transfer and density 1 the position is value * 252: 0.5 gives 126, 0.25 gives
    // 63, and 3.0 gives 756, which is held at 251 because WrapAround is off. NaN takes entry 0.
    const float values[] = {0.5f, packedValue, -1.0f, 3.0f, NAN, 0.25f};
    const uint8_t flags[] = {0, PF_SOLID, 0, 0, 0, 0};
    memcpy(t.task->values, values, sizeof values);
    memcpy(t.task->flags, flags, sizeof flags);
    ColorizeQuaternionLine(t.fractal, 0, 0, 6);
    const int solid[3] = {10, 11, 12}, fromCell[3] = {1, 2, 3};
    int at126[3], at251[3], at0[3], at63[3];
    ReferenceColour(t.task->dib.colors, 126, at126);
    ReferenceColour(t.task->dib.colors, 251, at251);
    ReferenceColour(t.task->dib.colors, 0, at0);
    ReferenceColour(t.task->dib.colors, 63, at63);
    ExpectBgr(t.Rgb(0, 0), at126);
    ExpectBgr(t.Rgb(1, 0), fromCell);
    ExpectBgr(t.Rgb(2, 0), solid);
    ExpectBgr(t.Rgb(3, 0), at251);   // 756 without repeat
    ExpectBgr(t.Rgb(4, 0), at0);
    ExpectBgr(t.Rgb(5, 0), at63);
    q->Transfer = TRANSFER_NONE;
    ColorizeQuaternionLine(t.fractal, 0, 0, 6);
    // Transfer None wins over PF_SOLID too: the pixel that showed its packed colour above now
    // shows the solid one.
    ExpectBgr(t.Rgb(1, 0), solid);
}

// Attractor samples: direct colours, the solid colour below 0, offset and
// wrap with the cap at 1e6.
TEST_F(OtherColouringTest, AttractorSamples)
{
    TestTask t(2, 2, 24, 24, FT_ATTRACTOR);
    ASSERT_EQ(t.sized, 0);
    FillTestGradient(t.task->dib.colors);
    AttractorParameters* a = TypeParameters<AttractorParameters>(t.fractal);
    a->Transfer = TRANSFER_LINEAR;
    a->Density = 1, a->Accel = 1, a->Smooth = 0, a->Offset = 10, a->WrapAround = 1;
    memcpy(a->SolidColor, "\x05\x06\x07", 3);
    // With a zero top byte these bits read as a tiny positive float, which as an ordinary sample
    // would land at about the offset, 10. Only PF_DIRECT makes them a colour.
    uint32_t packed = 0x00A0B0C0u;
    float direct;
    memcpy(&direct, &packed, 4);
    // 0.5 gives 0.5 * 252 + 10 = 136. The cap comes after the offset: 1e12 ends at 1e6, and 1e6 -
    // 3968 * 252 = 64, not 74. A negative sample takes the solid colour although wrapping is on.
    struct Case {
        const char* what;
        float value;
        uint8_t flags;
        double position;   // -1: the solid colour, -2: the packed colour
    } cases[] = {
        {"0.5 plus offset 10", 0.5f, 0, 136},
        {"PF_DIRECT takes the value's bits", direct, PF_DIRECT, -2},
        {"below 0: the solid colour", -0.5f, 0, -1},
        {"above 1e9 capped at 1e6 and wrapped", 1e12f, 0, fmod(1e6, 252)},
        {"NaN counts as 0", NAN, 0, 10},
    };
    for (const Case& c : cases) {
        int rgb[3], expected[3];
        // The result comes as red, green, blue, not in the byte order of the image, so it is
        // compared index by index.
        MapAttractorColor(t.fractal, c.value, c.flags, rgb);
        if (c.position == -1)
            expected[0] = 5, expected[1] = 6, expected[2] = 7;
        else if (c.position == -2)
            expected[0] = 0xA0, expected[1] = 0xB0, expected[2] = 0xC0;
        else
            ReferenceColour(t.task->dib.colors, c.position, expected);
        EXPECT_EQ(rgb[0], expected[0]) << c.what;
        EXPECT_EQ(rgb[1], expected[1]) << c.what;
        EXPECT_EQ(rgb[2], expected[2]) << c.what;
    }
}

TEST(GradientHelpers, InterpolatePaletteColourWrapsAnyPosition)
{
    RGBQUAD table[256];
    FillTestGradient(table);
    // Negative positions wrap upward: -1 gives 251 and -253.25 + 504 gives 250.75. NaN, infinity
    // and the huge but finite -1e300 all fall back to entry 0, which keeps the table index in
    // range.
    struct Case {
        double position, expected;
    } cases[] = {{-1, 251}, {252 + 126.5, 126.5}, {-253.25, 250.75}, {NAN, 0}, {-1e300, 0}, {INFINITY, 0}};
    for (const Case& c : cases) {
        int rgb[3], expected[3];
        InterpolatePaletteColor(table, rgb, c.position);
        ReferenceColour(table, c.expected, expected);
        EXPECT_EQ(rgb[0], expected[0]) << c.position;
        EXPECT_EQ(rgb[2], expected[2]) << c.position;
    }
}

TEST(GradientHelpers, BlendRgbClampsOnlyAboveOne)
{
    const int a[3] = {10, 100, 200}, b[3] = {20, 50, 0};
    // A weight of 2 counts as 1 and gives b. At 0.25 the results 12.5 and 87.5 round up to 13 and
    // 88. A weight of -1 is not clamped but extrapolates away from b: 200 + 200 = 400, so a caller
    // with a negative weight can get components above 255.
    struct Case {
        double t;
        int expected[3];
    } cases[] = {{2, {20, 50, 0}}, {0.5, {15, 75, 100}}, {0.25, {13, 88, 150}}, {-1, {0, 150, 400}}};
    for (const Case& c : cases) {
        int out[3];
        BlendRgb(a, b, out, c.t);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], c.expected[k]) << c.t;
    }
}

}  // namespace
