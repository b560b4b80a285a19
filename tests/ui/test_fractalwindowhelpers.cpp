#include <gtest/gtest.h>
#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "ui/FractalWindowHelpers.h"
#include "ui/FrameWindow.h"

TEST(FractalWindowCoordinates, ScrollPositionsAreTheImageOriginOfTheWindow)
{
    PFrameWindow window;
    window.hScrollPos = 30;
    window.vScrollPos = 7;

    int x = 100, y = 50;
    ImageToWindow(&window, x, y);
    EXPECT_EQ(70, x);
    EXPECT_EQ(43, y);
    WindowToImage(&window, x, y);
    EXPECT_EQ(100, x);
    EXPECT_EQ(50, y);

    // An image point left of and above the shown part lies outside the window.
    x = 10, y = 0;
    ImageToWindow(&window, x, y);
    EXPECT_EQ(-20, x);
    EXPECT_EQ(-7, y);
}

// A layer at any depth belongs to the outermost layered fractal (its
// window, undo steps and size); its layer list is its direct one's. The
// start once opened the layered layer one level up from the layer chosen
// at depth 2, which has no window of its own.
TEST(GetBaseFractal, LayerAtAnyDepthGivesTheOutermostItsListTheDirectOne)
{
    Fractal outer, mid, inner, plain;
    mid.baseFractal = &outer;
    inner.baseFractal = &mid;
    const struct {
        Fractal* fractal;
        Fractal* base;
        Fractal* direct;
    } cases[] = {{&inner, &outer, &mid}, {&mid, &outer, &outer}, {&outer, &outer, &outer},
                 {&plain, &plain, &plain}, {nullptr, nullptr, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.base, GetBaseFractal(c.fractal));
        EXPECT_EQ(c.direct, DirectLayeredParent(c.fractal));
    }
    mid.baseFractal = inner.baseFractal = nullptr;
}
