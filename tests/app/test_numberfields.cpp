// The relative camera fields and sliders on the toolkit's real number
// slider (needs a display): a typed value clamped before it acts, a
// distance moving the observer to its percentage of the distance and
// showing 100 again, an angle of 0 changing nothing, a thumb dragged back
// to the middle giving the saved camera exactly, one undo step for a whole
// movement and the field at rest after it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <math.h>
#include <memory>
#include <string>

#include "app/NumberFieldEvents.h"
#include "document/Fractal.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/WindowProcs.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/TrackBar.h"
#include "document/Parameters3D.h"

namespace {

// A plasma fractal with its 3D view on, the OpenGL observer at (3, 4, 0)
// from the viewpoint (0, 0, 0), its top (0, 0, 1), and the 3D window's
// number sliders made one at a time.
class CameraFields : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        StartToolkitOnce();
        fractal = new Fractal(FT_PLASMA, 0);
        fractal->header->Dims = 1;
        Parameters3D& p = *fractal->params3D;
        p.GLObsX = 3, p.GLObsY = 4, p.GLObsZ = 0;
        p.ViewpointX = p.ViewpointY = p.ViewpointZ = 0;
        p.GLObsTopX = 0, p.GLObsTopY = 0, p.GLObsTopZ = 1;
        current.reset(new CurrentFractalScope(fractal));
        saved = g_UiHandlers;
        g_UiHandlers.OnSliderTrack = &CameraSliderTrack;
        g_UiHandlers.OnSliderStep = &CameraSliderStep;
        g_UiHandlers.NumberFieldCommitted = &CameraFieldCommitted;
        window.reset(new PFrameWindow("3D", 2200, WT_TOOL, true, false, 0, 0, 400, 200, true, false));
    }
    void TearDown() override
    {
        slider.reset();
        window.reset();
        g_UiHandlers = saved;
        current.reset();
        delete fractal;
    }
    PNumberSlider* Make(int id, double minimum, double maximum, double rest)
    {
        slider.reset(new PNumberSlider(window.get(), NULL, "Camera", id, id + 1, 60, 10, 300, 24, minimum, maximum,
                                       90, -1, 60, NK_REAL, NS_RELATIVE, 0, false, 0, 0));
        slider->SetValue(rest, true, true);
        return slider.get();
    }
    // Types text into the field and presses Enter.
    void Type(const char* text)
    {
        slider->edit->SetText(text);
        OnNumberFieldCommitted(slider->edit, 1, 1, 0);
    }
    void Notify(int code, int position = 0)
    {
        RouteTrackbarScroll(MAKEWPARAM(code, position), (LPARAM)slider->TrackBar()->hwnd);
    }
    std::string Field()
    {
        char text[TEXT_BUFFER_SIZE];
        slider->edit->GetText(text);
        return text;
    }
    double Distance() const
    {
        const Parameters3D& p = *fractal->params3D;
        return sqrt(p.GLObsX * p.GLObsX + p.GLObsY * p.GLObsY + p.GLObsZ * p.GLObsZ);
    }
    Fractal* fractal = nullptr;
    std::unique_ptr<CurrentFractalScope> current;
    UiHandlers saved;
    std::unique_ptr<PFrameWindow> window;
    std::unique_ptr<PNumberSlider> slider;
};

}  // namespace

// 150 typed into the distance field: 1.5 times the distance, the same
// direction, the field shows 100. 0 in an angle field: nothing moves, the
// field shows 0. A value above the maximum is replaced by it before it
// acts: 500 in a field of 0..360 turns by 360, which is no turn (the turns
// take pi as 3.1415926535, so not quite exactly).
TEST_F(CameraFields, TypedValues)
{
    Make(1469, 0, 3600, 100);
    Type("150");
    EXPECT_NEAR(Distance(), 7.5, 1e-12);
    EXPECT_NEAR(fractal->params3D->GLObsX / fractal->params3D->GLObsY, 0.75, 1e-12);
    EXPECT_EQ("100", Field());

    const double x = fractal->params3D->GLObsX, y = fractal->params3D->GLObsY;
    Make(1465, -3600, 3600, 0);
    Type("0");
    EXPECT_EQ(fractal->params3D->GLObsX, x);
    EXPECT_EQ(fractal->params3D->GLObsY, y);
    EXPECT_EQ("0", Field());

    Make(1463, 0, 360, 0);
    Type("500");
    EXPECT_NEAR(fractal->params3D->GLObsX, x, 1e-6);
    EXPECT_NEAR(fractal->params3D->GLObsY, y, 1e-6);
    EXPECT_EQ("0", Field());
}

// A thumb moved away and dragged back to the middle gives the saved
// observer exactly (each step moves from the saved state); dragging
// records nothing, its end one undo step; then the thumb is back in the
// middle and the field at rest.
TEST_F(CameraFields, SliderMovement)
{
    Make(1465, -3600, 3600, 0);
    const Parameters3D saved = *fractal->params3D;
    const int stepsBefore = fractal->undoSteps.Count();
    Notify(TB_THUMBTRACK, 700);
    EXPECT_EQ("36", Field());
    EXPECT_NE(fractal->params3D->GLObsY, saved.GLObsY);
    Notify(TB_THUMBTRACK, 620);
    Notify(TB_THUMBTRACK, 500);
    EXPECT_EQ(fractal->params3D->GLObsX, saved.GLObsX);
    EXPECT_EQ(fractal->params3D->GLObsY, saved.GLObsY);
    EXPECT_EQ(fractal->params3D->GLObsZ, saved.GLObsZ);
    EXPECT_EQ(fractal->params3D->GLObsTopZ, saved.GLObsTopZ);
    EXPECT_EQ(fractal->undoSteps.Count(), stepsBefore) << "dragging records nothing";
    Notify(TB_THUMBTRACK, 800);
    Notify(TB_THUMBPOSITION, 800);
    slider->TrackBar()->SetPos(800);
    Notify(TB_ENDTRACK);
    EXPECT_EQ(fractal->undoSteps.Count(), stepsBefore + 1);
    EXPECT_EQ(500, slider->TrackBar()->GetPos());
    EXPECT_EQ("0", Field());
    // The move stayed: 54 degrees from the saved camera, at its distance.
    EXPECT_NE(fractal->params3D->GLObsY, saved.GLObsY);
    EXPECT_NEAR(Distance(), 5, 1e-9);
    // A key step is a movement of its own: one more step, moved from there.
    const double y = fractal->params3D->GLObsY;
    slider->TrackBar()->SetPos(510);
    Notify(TB_LINEDOWN);
    EXPECT_EQ(fractal->undoSteps.Count(), stepsBefore + 2);
    EXPECT_NE(fractal->params3D->GLObsY, y);
    EXPECT_EQ("0", Field());
}
