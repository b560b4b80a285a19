// The relative camera fields and sliders: a typed value clamped before it
// acts, a distance field moving the observer to its percentage of the
// distance and showing 100 again, an angle of 0 changing nothing, a thumb
// dragged back to the middle giving the saved camera exactly, and one undo
// step per slider movement. Fake field and slider views stand in for the
// toolkit's controls.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "app/NumberFieldEvents.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "tests/document/DocumentTestSupport.h"
#include "view3d/Parameters3D.h"

namespace {

class FakeField : public NumberFieldView {
public:
    FakeField(int id, double min, double max, double value) : id(id), min(min), max(max), shown(value) {}
    int ControlId() const override { return id; }
    bool IsInteger() const override { return false; }
    double Minimum() const override { return min; }
    double Maximum() const override { return max; }
    bool Value(double* v) const override
    {
        *v = shown;
        return true;
    }
    void ShowValue(double v) override { shown = v; }
    int id;
    double min, max, shown;
};

class FakeSlider : public NumberSliderView {
public:
    FakeSlider(int id, double range) : field(id, -1e7, 1e7, 0), range(range) {}
    NumberFieldView& Field() override { return field; }
    bool IsPlainTrackbar() const override { return false; }
    int ScaleMode() const override { return SLIDER_RELATIVE_LINEAR; }
    bool Logarithmic() const override { return false; }
    double Exponent() const override { return 1; }
    double Range() const override { return range; }
    double& StartValue() override { return start; }
    double& LastPosition() override { return last; }
    void SetThumb(int position) override { thumb = position; }
    FakeField field;
    double range;
    double start = SLIDER_IDLE, last = 0;
    int thumb = 500;
};

Fractal* g_fractal = nullptr;

// A plasma fractal with its 3D view on, the OpenGL observer at (3, 4, 0)
// from the viewpoint (0, 0, 0), its top (0, 1, 0).
struct OpenGLCamera : testing::Test {
    void SetUp() override
    {
        PrepareDocumentModel();
        fractal = new Fractal(FT_PLASMA, 0);
        fractal->header->Dims = 1;
        Parameters3D& p = *fractal->params3D;
        p.GLObsX = 3, p.GLObsY = 4, p.GLObsZ = 0;
        p.ViewpointX = p.ViewpointY = p.ViewpointZ = 0;
        p.GLObsTopX = 0, p.GLObsTopY = 0, p.GLObsTopZ = 1;
        g_fractal = fractal;
        g_NumberFieldFractal = [] { return g_fractal; };
    }
    void TearDown() override
    {
        g_NumberFieldFractal = nullptr;
        delete fractal;
    }
    double Distance() const
    {
        const Parameters3D& p = *fractal->params3D;
        return sqrt(p.GLObsX * p.GLObsX + p.GLObsY * p.GLObsY + p.GLObsZ * p.GLObsZ);
    }
    Fractal* fractal = nullptr;
};

}  // namespace

// 150 typed into the distance field: 1.5 times the distance, the same
// direction, the field shows 100. 0 in an angle field: nothing moves, the
// field shows 0. A value above the maximum is replaced by it before it
// acts: 500 in a field of 0..360 turns by 360, which is no turn.
TEST_F(OpenGLCamera, TypedValues)
{
    FakeField distance(1469, 0, 1000, 150);
    OnNumberFieldCommitted(distance, 1, 1, 0);
    EXPECT_NEAR(Distance(), 7.5, 1e-12);
    EXPECT_NEAR(fractal->params3D->GLObsX / fractal->params3D->GLObsY, 0.75, 1e-12);
    EXPECT_EQ(distance.shown, 100);

    const double x = fractal->params3D->GLObsX, y = fractal->params3D->GLObsY;
    FakeField angle(1465, -360, 360, 0);
    OnNumberFieldCommitted(angle, 1, 1, 0);
    EXPECT_EQ(fractal->params3D->GLObsX, x);
    EXPECT_EQ(fractal->params3D->GLObsY, y);
    EXPECT_EQ(angle.shown, 0);

    FakeField clamped(1463, 0, 360, 500);
    OnNumberFieldCommitted(clamped, 0, 1, 0);
    EXPECT_EQ(clamped.shown, 360) << "clamped and shown before anything acts";
    OnNumberFieldCommitted(clamped, 1, 1, 0);
    // (The turns take pi as 3.1415926535: a full turn is not quite one.)
    EXPECT_NEAR(fractal->params3D->GLObsX, x, 1e-6);
    EXPECT_NEAR(fractal->params3D->GLObsY, y, 1e-6);
    EXPECT_EQ(clamped.shown, 0);
}

// A thumb moved away and dragged back to the middle gives the saved
// observer exactly (each step moves from the saved state); the dragging
// (record 0, as the trackbar reports it) records nothing, the release one
// undo step for the whole movement; it puts the thumb back to the middle
// and the field back to its rest value.
TEST_F(OpenGLCamera, SliderMovement)
{
    FakeSlider slider(1465, 90);
    const Parameters3D saved = *fractal->params3D;
    const int stepsBefore = fractal->undoSteps.Count();
    OnSliderTrack(slider, 700, 0);
    EXPECT_NE(slider.start, SLIDER_IDLE);
    EXPECT_NEAR(slider.field.shown, 36, 1e-9);
    EXPECT_NE(fractal->params3D->GLObsY, saved.GLObsY);
    OnSliderTrack(slider, 620, 0);
    OnSliderTrack(slider, 500, 0);
    EXPECT_EQ(fractal->params3D->GLObsX, saved.GLObsX);
    EXPECT_EQ(fractal->params3D->GLObsY, saved.GLObsY);
    EXPECT_EQ(fractal->params3D->GLObsZ, saved.GLObsZ);
    EXPECT_EQ(fractal->params3D->GLObsTopZ, saved.GLObsTopZ);
    EXPECT_EQ(fractal->undoSteps.Count(), stepsBefore) << "tracking records nothing";
    OnSliderTrack(slider, 800, 0);
    OnSliderStep(slider, 800, 1);
    EXPECT_EQ(fractal->undoSteps.Count(), stepsBefore + 1);
    EXPECT_EQ(slider.start, SLIDER_IDLE);
    EXPECT_EQ(slider.thumb, 500);
    EXPECT_EQ(slider.field.shown, 0);
    EXPECT_EQ(slider.last, -9999.0);
    // The move stayed: 54 degrees from the saved camera.
    EXPECT_NE(fractal->params3D->GLObsY, saved.GLObsY);
    EXPECT_NEAR(Distance(), 5, 1e-9);
}
