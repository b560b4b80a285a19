// The alpha channel record: its opaque default, the resampling of the
// 400-entry table (straight curve, offset, clamping, no points, smooth
// values from files), the copy, which leaves the offset to the caller, and
// the thinning out of points.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/DisplayPalette.h"
#include "document/colour/AlphaChannel.h"
#include "document/colour/Palette.h"
#include "compiler/CompileHost.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "tests/calc/AlphaChannelTestSupport.h"

namespace {

std::vector<uint8_t> Table(const AlphaChannel& a)
{
    return std::vector<uint8_t>(a.alphaTable, a.alphaTable + ALPHA_TABLE_SIZE);
}

}  // namespace

TEST(AlphaChannel, NewChannelIsOpaque)
{
    AlphaChannel a;
    EXPECT_STREQ(a.name, "empty alpha channel");
    ASSERT_EQ(a.points.Count(), 1);
    const CurveKnot* p = AsKnot(a.points.GetHead());
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 255);
    EXPECT_EQ(a.selectedPoint, p);
    EXPECT_TRUE(p->selected);
    for (int i = 0; i < ALPHA_TABLE_SIZE; i++)
        ASSERT_EQ(a.alphaTable[i], 255);
    a.Resample();
    for (int i = 0; i < ALPHA_TABLE_SIZE; i++) {
        ASSERT_EQ(a.alphaTable[i], 255);
        ASSERT_EQ(a.alphaValues[i], 255.0f);
    }
}

TEST(AlphaChannel, Resample)
{
    AlphaChannel a;
    SetPoints(a, { { 0, 0 }, { 128, 128 } });
    a.Resample();
    for (int k = 0; k <= 128; k++)
        ASSERT_EQ(a.alphaTable[k], k) << k;
    EXPECT_EQ(a.alphaTable[264], 64);        // halfway back down to 0 at 400

    a.offset = 100;
    a.Resample();
    EXPECT_EQ(a.alphaTable[100], 0);
    EXPECT_EQ(a.alphaTable[228], 128);
    a.offset = -300.5;                      // rounds to -300, taken modulo 400
    a.Resample();
    EXPECT_EQ(a.alphaTable[100], 0);

    // Values are clamped; the float table keeps the fraction the byte drops.
    a.offset = 0;
    SetPoints(a, { { 0, -20 }, { 200, 300.5 } });
    a.Resample();
    EXPECT_EQ(a.alphaTable[0], 0);
    EXPECT_EQ(a.alphaTable[200], 255);
    SetPoints(a, { { 0, 10.75 } });
    a.Resample();
    EXPECT_EQ(a.alphaTable[399], 10);
    EXPECT_FLOAT_EQ(a.alphaValues[399], 10.75f);

    // Without points the table is opaque again instead of stale.
    a.Clear();
    a.Resample();
    EXPECT_EQ(a.alphaTable[0], 255);
    EXPECT_EQ(a.selectedPoint, nullptr);
}

TEST(AlphaChannel, CopyFrom)
{
    std::unique_ptr<AlphaChannel> source(new AlphaChannel());
    source->SetName("Fade");
    source->smooth = 1;
    source->dragknotmode = 1;
    source->offset = 50;
    SetPoints(*source, { { 0, 10 }, { 150, 200 }, { 300, 40 } });
    source->selectedPoint = AsKnot(source->points.GetAt(1));
    source->Resample();
    uint8_t table[ALPHA_TABLE_SIZE];
    memcpy(table, source->alphaTable, sizeof table);

    AlphaChannel copy;
    copy.Clear();
    copy.CopyFrom(source.get());
    source.reset();
    EXPECT_STREQ(copy.name, "Fade");
    EXPECT_EQ(copy.smooth, 1);
    EXPECT_EQ(copy.dragknotmode, 1);
    EXPECT_EQ(copy.offset, 0);
    EXPECT_EQ(memcmp(copy.alphaTable, table, sizeof table), 0);
    ASSERT_EQ(copy.points.Count(), 3);
    EXPECT_EQ(copy.selectedPoint, AsKnot(copy.points.GetAt(1)));
    EXPECT_EQ(AsKnot(copy.points.GetTail())->y, 40);

    copy.CopyFrom(&copy);
    EXPECT_EQ(copy.points.Count(), 3);
    copy.Clear();
    copy.CopyFrom(nullptr);
    EXPECT_STREQ(copy.name, "empty alpha channel");
    EXPECT_EQ(copy.points.Count(), 1);
    EXPECT_EQ(copy.alphaTable[123], 255);
}

// Files store "smooth=yes" as 3, which draws the cubic curve; offsets from
// files may be huge or NaN and are taken modulo 400 (NaN as 0).
TEST(AlphaChannel, SmoothValuesAndOffsetsFromFiles)
{
    AlphaChannel a;
    SetPoints(a, { { 0, 0 }, { 100, 200 }, { 250, 30 } });
    auto table = [&a](int smooth, double offset) {
        a.smooth = smooth;
        a.offset = offset;
        a.Resample();
        return Table(a);
    };
    EXPECT_EQ(table(3, 0), table(1, 0));
    EXPECT_NE(table(1, 0), table(0, 0));
    EXPECT_EQ(table(0, 400e6 + 30), table(0, 30));
    EXPECT_EQ(table(0, NAN), table(0, 0));
}

// Simplify in passes. The ends are measured against their wrap neighbours
// shifted by 400, so a ramp keeps its ends; a point goes only when no
// neighbour within two places lies closer to its line.
TEST(AlphaChannel, Simplify)
{
    struct Case {
        const char* what;
        PointList points;
        double tolerance;
        PointList left;
    };
    const Case cases[] = {
        { "ramp keeps its ends", { { 0, 0 }, { 100, 100 }, { 200, 200 } }, 4, { { 0, 0 }, { 200, 200 } } },
        { "two points stay", { { 0, 0 }, { 100, 255 } }, 1000, { { 0, 0 }, { 100, 255 } } },
        { "flat curve thins to one point", { { 0, 50 }, { 100, 50 }, { 200, 50 }, { 300, 50 } }, 1,
          { { 300, 50 } } },
        { "peak loses only the flat point", { { 0, 0 }, { 100, 0 }, { 200, 255 }, { 300, 0 } }, 4,
          { { 100, 0 }, { 200, 255 }, { 300, 0 } } },
        // Pass 1 removes only (100, 0) at deviation 1: (0, 0) at 8 is under
        // the tolerance too but waits for its closer neighbour. Pass 2 then
        // takes (0, 0), pass 3 (200, 0), and the two extremes remain.
        { "closer neighbour goes first", { { 0, 0 }, { 50, 10 }, { 100, 0 }, { 150, -12 }, { 200, 0 } }, 9,
          { { 50, 10 }, { 150, -12 } } },
    };
    for (const Case& c : cases) {
        AlphaChannel a;
        SetPoints(a, {});
        for (const auto& p : c.points)
            a.points.Append(new CurveKnot(p.first, p.second));
        a.Resample();
        std::vector<uint8_t> before = Table(a);
        int removed = a.Simplify(c.tolerance);
        EXPECT_EQ(Points(a), c.left) << c.what;
        EXPECT_EQ(removed, (int)(c.points.size() - c.left.size())) << c.what;
        if (c.tolerance < 5) {
            a.Resample();
            EXPECT_EQ(Table(a), before) << c.what << ": the shape changed";
        }
    }

    // A removed selected point hands the selection to its successor.
    AlphaChannel a;
    SetPoints(a, { { 0, 0 }, { 100, 100 }, { 200, 200 } });
    a.selectedPoint = AsKnot(a.points.GetAt(1));
    a.Simplify(4);
    EXPECT_EQ(a.selectedPoint, AsKnot(a.points.GetTail()));
    EXPECT_TRUE(a.selectedPoint->selected);
}
