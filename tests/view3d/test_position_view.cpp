// The position view on a hidden window (needs a display): items from the
// current fractal's 3D settings and back, the observer dragged in the front
// view keeping the top vector across the line of sight, disabled lights
// neither hit nor moved, and the zoom buttons on the perspective eye.
#include <gtest/gtest.h>

#include <math.h>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "tests/document/FolderTestSupport.h"
#include "document/Parameters3D.h"
#include "view3d/PositionView.h"

namespace {

class PositionViewTest : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        FractalFolder* folder = NewFolder("F");
        SetCurrentFolder(folder);
        fractal = Named("f");
        folder->AddFractal(fractal, false);
        folder->currentFractal = fractal;
        Parameters3D& p = *fractal->params3D;
        p.GLObsX = 0, p.GLObsY = 0, p.GLObsZ = 30;
        p.GLObsTopX = 0, p.GLObsTopY = 1, p.GLObsTopZ = 0;
        p.ViewpointX = p.ViewpointY = p.ViewpointZ = 0;
        window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 315, nullptr, nullptr, nullptr, nullptr);
        const HWND panes[POSITION_VIEWPORTS] = {};
        ASSERT_TRUE(g_PositionView.Start(window, panes, nullptr, nullptr, 400, 315));
        g_PositionView.Paint();
    }
    void TearDown() override
    {
        g_PositionView.Close();
        DestroyWindow(window);
        FolderFixture::TearDown();
    }
    PositionViewItem* Item(int kind, int light = -1)
    {
        for (ListNode* n = g_PositionView.items.GetHead(); n; n = n->next) {
            PositionViewItem* item = static_cast<PositionViewItem*>(n);
            if (item->itemKind == kind && (light < 0 || item->lightIndex == light))
                return item;
        }
        return nullptr;
    }
    Fractal* fractal = nullptr;
    HWND window = nullptr;
};

}  // namespace

TEST_F(PositionViewTest, ItemsFromTheSettings)
{
    EXPECT_EQ(g_PositionView.items.Count(), 11);
    const PositionViewItem* top = Item(PVI_TOP);
    ASSERT_NE(top, nullptr);
    EXPECT_DOUBLE_EQ(top->position[1], 2.5);
    EXPECT_DOUBLE_EQ(top->position[2], 30);
    EXPECT_EQ(Item(PVI_LIGHT, 0)->enabled, 1);
    EXPECT_EQ(Item(PVI_LIGHT, 2)->enabled, 0);
    EXPECT_DOUBLE_EQ(Item(PVI_LIGHT, 1)->position[2], -10);
}

// The observer dragged 20 pixels right in the front view moves in x only
// (z is the front view's depth); the top vector written back stays across
// the new line of sight; one undo step per drag step.
TEST_F(PositionViewTest, DraggingTheObserverKeepsTheTopAcross)
{
    PositionViewItem* observer = Item(PVI_OBSERVER);
    const int x = (int)lround(observer->screen[0][0]), y = (int)lround(observer->screen[0][1]);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 200);
    const int steps = fractal->undoSteps.Count();
    EXPECT_TRUE(g_PositionView.HandleMouse(x, y, PV_LEFT_DOWN, false));
    EXPECT_EQ(g_PositionView.dragMode, 1);
    g_PositionView.HandleMouse(x + 20, y, PV_MOVE, false);
    g_PositionView.HandleMouse(x + 20, y, PV_LEFT_UP, false);
    const Parameters3D& p = *fractal->params3D;
    EXPECT_GT(p.GLObsX, 1);
    EXPECT_NEAR(p.GLObsY, 0, 1e-6);
    EXPECT_DOUBLE_EQ(p.GLObsZ, 30);
    const double dot = p.GLObsTopX * (p.ViewpointX - p.GLObsX) + p.GLObsTopY * (p.ViewpointY - p.GLObsY) +
                       p.GLObsTopZ * (p.ViewpointZ - p.GLObsZ);
    EXPECT_NEAR(dot, 0, 1e-9);
    EXPECT_GT(p.GLObsTopY, 0) << "the top keeps its side";
    EXPECT_EQ(fractal->undoSteps.Count(), steps + 1);
    EXPECT_EQ(g_PositionView.dragMode, 0);
}

// A disabled light is not hit where it was drawn: a press there starts no
// drag and its position stays.
TEST_F(PositionViewTest, DisabledLightsAreNotHit)
{
    PositionViewItem* off = Item(PVI_LIGHT, 2);
    const double before[3] = {off->position[0], off->position[1], off->position[2]};
    for (int v = 0; v < 3; ++v) {
        const int x = (int)lround(off->screen[v][0]), y = (int)lround(off->screen[v][1]);
        if (g_PositionView.HandleMouse(x, y, PV_LEFT_DOWN, false)) {
            EXPECT_NE(g_PositionView.dragged, off) << v;
        }
        g_PositionView.HandleMouse(x + 15, y + 15, PV_MOVE, false);
        g_PositionView.HandleMouse(x + 15, y + 15, PV_LEFT_UP, false);
    }
    EXPECT_EQ(off->position[0], before[0]);
    EXPECT_EQ(off->position[1], before[1]);
    EXPECT_EQ(off->position[2], before[2]);
}

TEST_F(PositionViewTest, ZoomTenTimes)
{
    const double start = sqrt(14.5 * 14.5 + 15.125 * 15.125 + 45.7 * 45.7);
    for (int i = 0; i < 10; ++i)
        g_PositionView.Zoom(true);
    const double* e = g_PositionView.eye;
    EXPECT_NEAR(sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]), start / pow(1.1, 10), 1e-9);
    for (int i = 0; i < 10; ++i)
        g_PositionView.Zoom(false);
    EXPECT_NEAR(e[0], 14.5, 1e-9);
    EXPECT_NEAR(e[2], 45.7, 1e-9);
}
