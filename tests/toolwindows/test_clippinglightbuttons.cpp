// Adjust fits the quaternion's clipping planes around the depths the last
// picture found (nothing without two different depths); a light's Relative
// switch (a bound row of both light pages) converts the selected light's
// position between world and camera coordinates and back, and a switch that
// already says what the light is changes and records nothing.
#include <math.h>

#include "document/FractalTask.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "fractals/attractor/Camera.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/EntryChanged.h"

namespace {

class ClippingLightButtons : public EditingFixture {};

TEST_F(ClippingLightButtons, AdjustFitsThePlanesAroundTheSurface)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    q->frontClippingPlane = 0;
    q->backClippingPlane = 10;

    // No surface yet: the planes stay and nothing is recorded.
    ASSERT_TRUE(HandleButtonRequest(1303));
    EXPECT_EQ(10, q->backClippingPlane);
    EXPECT_EQ("start", LastUndo(f));

    ASSERT_NE(nullptr, f->task->plane0->Allocate(4, 2, 4));
    float* d = static_cast<float*>(f->task->plane0->data);
    d[1] = 0.4f;  // 4 world units away
    d[5] = 0.6f;  // 6; every other pixel shows no surface
    ASSERT_TRUE(HandleButtonRequest(1303));
    EXPECT_NEAR(4 - 0.1, q->frontClippingPlane, 1e-5);
    EXPECT_NEAR(6 + 0.1, q->backClippingPlane, 1e-5);
    EXPECT_EQ("Adjust Clipping Plane", LastUndo(f));
    EXPECT_TRUE(Sent(f, FTC_RECALCULATE));

    // One depth only: nothing to fit.
    d[5] = 0.4f;
    ASSERT_TRUE(HandleButtonRequest(1303));
    EXPECT_NEAR(6.1, q->backClippingPlane, 1e-5);
    f->task->plane0->Free();
}

TEST_F(ClippingLightButtons, RelativeLightsKeepTheirPlaceInTheWorld)
{
    struct Case {
        int type, id;
        int* selected;
    } const cases[] = {
        {FT_QUATERNION, 1333, &g_QuaternionSelectedLight},
        {FT_ATTRACTOR, 2480, &g_AttractorSelectedLight},
    };
    for (const Case& c : cases) {
        Fractal* f = Make(c.type);
        LightBlock& lights = c.type == FT_QUATERNION ? TypeParameters<QuaternionParameters>(f)->lights
                                                      : TypeParameters<AttractorParameters>(f)->lights;
        const int saved = *c.selected;
        *c.selected = 2;
        const double world[3] = {1.5, -2, 3.25};
        for (int k = 0; k < 3; ++k)
            lights.position[2][k] = world[k];
        lights.relative[2] = 0;
        double camera[3];
        if (c.type == FT_QUATERNION)
            QuaternionWorldToCamera(TypeParameters<QuaternionParameters>(f), world, camera);
        else
            AttractorWorldToCamera(TypeParameters<AttractorParameters>(f), world, camera);

        EditBound(c.id, Checked(true));
        EXPECT_EQ(1, lights.relative[2]) << c.id;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(camera[k], lights.position[2][k], 1e-9) << c.id;
        EXPECT_EQ("Light Relative", LastUndo(f)) << c.id;
        EXPECT_TRUE(Sent(f, FTC_RECOLOUR)) << c.id;

        // Reported on again: no second conversion.
        EditBound(c.id, Checked(true));
        EXPECT_NEAR(camera[0], lights.position[2][0], 1e-9) << c.id;
        EXPECT_EQ(2, f->undoSteps.Count()) << c.id;

        EditBound(c.id, Checked(false));
        EXPECT_EQ(0, lights.relative[2]) << c.id;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(world[k], lights.position[2][k], 1e-9) << c.id;
        *c.selected = saved;
    }
}

}  // namespace
