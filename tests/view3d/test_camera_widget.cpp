// The camera widget's record: what a new widget holds, and that releasing
// a shown widget gives back its overlay and its tooltips exactly once.
#include <gtest/gtest.h>

#include <windows.h>

#include "document/TypeParameters.h"
#include "view3d/CameraWidget.h"

namespace {

int g_tooltipRemovals = 0;
void CountRemoval(CameraWidget*) { ++g_tooltipRemovals; }

// Gives the widget a real overlay, as showing it does.
void GiveOverlay(CameraWidget& w, int r)
{
    w.overlayWidth = (2 * r + 4) & ~3;
    w.overlayHeight = 2 * r + 2;
    w.header.biSize = sizeof w.header;
    w.header.biWidth = w.overlayWidth;
    w.header.biHeight = w.overlayHeight;
    w.header.biPlanes = 1;
    w.header.biBitCount = 32;
    w.header.biCompression = BI_RGB;
    w.memoryDC = CreateCompatibleDC(nullptr);
    w.overlayBitmap = CreateDIBSection(w.memoryDC, reinterpret_cast<BITMAPINFO*>(&w.header), DIB_RGB_COLORS,
                                       &w.bits, nullptr, 0);
    SelectObject(w.memoryDC, w.overlayBitmap);
    w.shown = 1;
}

}  // namespace

TEST(CameraWidget, StartsHiddenWithItsDefaults)
{
    CameraWidget w(nullptr);
    EXPECT_EQ(w.shown, 0);
    EXPECT_EQ(w.radius, 66);
    EXPECT_EQ(w.opacity, 0.75);
    EXPECT_EQ(w.dragMode, 0);
    EXPECT_EQ(w.memoryDC, nullptr);
    EXPECT_EQ(w.bits, nullptr);
    EXPECT_EQ(w.tooltipsRegistered, 0);
}

TEST(CameraWidget, ReleaseFreesTheOverlayAndTooltipsOnce)
{
    g_RemoveCameraTooltips = CountRemoval;
    g_tooltipRemovals = 0;
    {
        CameraWidget w(nullptr);
        w.Hide();   // hidden: nothing to give back
        EXPECT_EQ(g_tooltipRemovals, 0);
        GiveOverlay(w, 10);
        ASSERT_NE(w.bits, nullptr);
        HBITMAP bitmap = w.overlayBitmap;
        w.tooltipsRegistered = 1;
        w.Hide();
        EXPECT_EQ(w.shown, 0);
        EXPECT_EQ(w.memoryDC, nullptr);
        EXPECT_EQ(w.overlayBitmap, nullptr);
        EXPECT_EQ(w.bits, nullptr);
        EXPECT_EQ(w.overlayWidth, 0);
        EXPECT_EQ(w.header.biBitCount, 0);
        EXPECT_EQ(w.tooltipsRegistered, 0);
        EXPECT_EQ(g_tooltipRemovals, 1);
        EXPECT_EQ(GetObjectType(bitmap), 0u);   // deleted
        w.Release();
        EXPECT_EQ(g_tooltipRemovals, 1);
        // Deleting a shown widget releases it.
        GiveOverlay(w, 3);
        w.tooltipsRegistered = 1;
    }
    EXPECT_EQ(g_tooltipRemovals, 2);
    g_RemoveCameraTooltips = nullptr;
}

#include <math.h>

#include "document/FractalTask.h"
#include "calc/task/BareTask.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"

namespace {

// A quaternion of 160 x 120 looking along +z at a synthetic surface: every
// pixel's ray meets it at fraction 0.5, except a background corner.
struct SyntheticQuaternion {
    Fractal fractal{FT_QUATERNION, 0};
    FractalTask* task = nullptr;
    SyntheticQuaternion()
    {
        fractal.header->Width = 160;
        fractal.header->Height = 120;
        QuaternionParameters* q = TypeParameters<QuaternionParameters>(&fractal);
        q->Obs_x = 0, q->Obs_y = 0, q->Obs_z = -4;
        q->Viewpoint_x = q->Viewpoint_y = q->Viewpoint_z = 0;
        q->top_x = 0, q->top_y = 1, q->top_z = 0;
        task = AttachBareTask(&fractal);
        float* depth = static_cast<float*>(task->plane0->data);
        const int pw = task->plane0->width;
        for (int r = 0; r < 120; ++r)
            for (int x = 0; x < 160; ++x)
                depth[r * pw + x] = x < 20 && r < 20 ? -1.0f : 0.5f;
    }
    ~SyntheticQuaternion()
    {
        widget.Release();
        FreeBareTask(&fractal);
    }
    CameraWidget& Widget() { return widget; }
    CameraWidget widget{&fractal};
};

double Distance(int x0, int y0, int x1, int y1)
{
    return hypot(x1 - x0, y1 - y0);
}

}  // namespace

// Control+click on background shows nothing; on the object the sphere's
// overlay is clear outside its circle and beyond the image's edge, and its
// colours are premultiplied by their alpha, as AlphaBlend with
// AC_SRC_ALPHA expects (they were not: light spots of the sphere showed
// brighter than the object behind them).
TEST(CameraWidget, SphereOverlay)
{
    SyntheticQuaternion q;
    ASSERT_NE(q.task, nullptr);
    CameraWidget& w = q.Widget();
    EXPECT_FALSE(w.Show(5, 5, 20)) << "background";
    EXPECT_EQ(w.shown, 0);
    ASSERT_TRUE(w.Show(80, 60, 20));
    EXPECT_EQ(w.shown, 1);
    EXPECT_GT(w.worldRadius, 0);
    const uint32_t* px = static_cast<const uint32_t*>(w.bits);
    int opaque = 0;
    for (int r = 0; r < w.overlayHeight; ++r)
        for (int c = 0; c < w.overlayWidth; ++c) {
            const uint32_t v = px[r * w.overlayWidth + c];
            const uint32_t alpha = v >> 24;
            if (hypot(c - 20, r - 20) > 20.0) {
                EXPECT_EQ(v, 0u) << c << "," << r;
            }
            EXPECT_LE((v >> 16) & 0xFF, alpha);
            EXPECT_LE((v >> 8) & 0xFF, alpha);
            EXPECT_LE(v & 0xFF, alpha);
            opaque += alpha > 0;
        }
    EXPECT_GT(opaque, 100);
    // Near the left edge: the columns left of the image stay clear.
    ASSERT_TRUE(w.Show(3, 60, 20));
    px = static_cast<const uint32_t*>(w.bits);
    for (int r = 0; r < w.overlayHeight; ++r)
        for (int c = 0; c < 17; ++c)
            EXPECT_EQ(px[r * w.overlayWidth + c], 0u);
}

// The widget's camera comes from the quaternion block: a quaternion
// without its block shows none (it dereferenced the missing block).
TEST(CameraWidget, NoWidgetWithoutTheBlock)
{
    SyntheticQuaternion q;
    ASSERT_NE(q.task, nullptr);
    ViewParameters* block = q.fractal.typeParameters;
    q.fractal.typeParameters = nullptr;
    EXPECT_FALSE(q.Widget().Show(80, 60, 20));
    EXPECT_EQ(q.Widget().shown, 0);
    q.fractal.typeParameters = block;
}

// The camera handle dragged far outside stays on the rim; the top handle
// keeps within 10 pixels of it; a larger sphere keeps the camera on the
// same half and in the same direction from the centre.
TEST(CameraWidget, HandlesFollowTheirLimits)
{
    SyntheticQuaternion q;
    CameraWidget& w = q.Widget();
    ASSERT_TRUE(w.Show(80, 60, 30));
    const double none[3] = {0, 0, 0};
    const int cx = 80, cy = 120 - 1 - 60;
    w.MoveCamera(80 + 12, cy - 5, 1, none, none, 1);
    EXPECT_EQ(w.cameraHandle[0], 92);
    EXPECT_EQ(w.cameraHandle[1], cy - 5);
    EXPECT_LE(Distance(w.cameraHandle[0], w.cameraHandle[1], w.topHandle[0], w.topHandle[1]), 10.5);
    w.MoveCamera(159, 0, 1, none, none, 1);
    const double rim = Distance(cx, cy, w.cameraHandle[0], w.cameraHandle[1]);
    EXPECT_LE(rim, 30.0);
    EXPECT_GE(rim, 27.0);
    EXPECT_LE(Distance(w.cameraHandle[0], w.cameraHandle[1], w.topHandle[0], w.topHandle[1]), 10.5);
    // Carried along: the top vector of a move from the saved camera stays
    // a unit vector.
    double saved[3] = {w.camera[0], w.camera[1], w.camera[2]}, top[3] = {w.topVector[0], w.topVector[1], w.topVector[2]};
    w.MoveCamera(cx - 10, cy + 8, 1, saved, top, 0);
    EXPECT_NEAR(hypot(hypot(w.topVector[0], w.topVector[1]), w.topVector[2]), 1.0, 1e-9);
    // Enlarging: the same direction and half.
    w.MoveCamera(cx + 15, cy - 9, 0, none, none, 1);
    const int front = w.front;
    const double angle = atan2(w.cameraHandle[1] - cy, w.cameraHandle[0] - cx);
    const double share = Distance(cx, cy, w.cameraHandle[0], w.cameraHandle[1]) / 30;
    w.BeginDrag();
    w.SetRadius(50);
    EXPECT_EQ(w.radius, 50);
    EXPECT_EQ(w.front, front);
    EXPECT_NEAR(atan2(w.cameraHandle[1] - cy, w.cameraHandle[0] - cx), angle, 0.05);
    EXPECT_NEAR(Distance(cx, cy, w.cameraHandle[0], w.cameraHandle[1]) / 50, share, 0.05);
}
