// The 3D Parameters window's contents in real tool windows: the renderer
// picks the tab set (the other set keeps no controls), each set comes back
// on the tab it was left on, a tab shows the fractal's 3D values and the
// overlay type follows its switch, a swatch shows its own colour, the
// height curve display edits the fractal's knots over its ranges and Reset
// brings the default ranges back, the buttons act through their rows; and
// the Zoom window's view angles with the vertical angle folded back over
// the pole.
#include <math.h>

#include "tests/toolwindows/EditingFixture.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/TransformationWindow.h"
#include "toolwindows/View3DLayouts.h"
#include "toolwindows/ZoomWindow.h"
#include "ui/Font.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/DisplayField.h"
#include "document/Parameters3D.h"
#include "tests/toolwindows/ControlReading.h"

namespace {

class TransformationWindow : public EditingFixture {
protected:
    static void SetUpTestSuite()
    {
        StartToolWindowEnvironment();
        BindTransformationWindow();
    }
    static void TearDownTestSuite() { EndToolWindowEnvironment(); }
    void TearDown() override
    {
        CloseToolWindow(WID_DIMS, true);
        g_TransformationPage = TransformationPage();
        EditingFixture::TearDown();
    }
    static bool Built(int id) { return FindToolControl(id) != nullptr; }
    static double Number(int id)
    {
        double value = NAN;
        ReadControlNumber(id, &value);
        return value;
    }
};

TEST_F(TransformationWindow, TheRendererPicksTheTabSetAndEachSetKeepsItsTab)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    f->params3D->ObserverVAngle = 33;
    f->params3D->Overlay = 0;
    OpenToolWindow(WID_DIMS);
    ASSERT_TRUE(Built(414)) << "the software tabs first";
    EXPECT_TRUE(Built(405));
    EXPECT_EQ(33, Number(405));
    EXPECT_EQ(1, ReadCheckIn(FindToolControl(1460)));
    EXPECT_EQ(0, ReadCheckIn(FindToolControl(1461)));

    (&f->params3D->ColorRed)[0] = 10;
    (&f->params3D->ColorRed)[1] = 20;
    (&f->params3D->ColorRed)[2] = 30;
    g_TransformationPage.ShowTab(f, 2);
    EXPECT_TRUE(Built(452));
    EXPECT_FALSE(IsWindowEnabled(FindToolControl(452)->hwnd)) << "overlay type while overlay is off";
    // The object colour's swatch shows the fractal's colour, not the
    // background's.
    PControl* swatch = g_View3DColors.objectColor;
    ASSERT_TRUE(swatch != nullptr && swatch->typeId == CT_COLORSELECTOR);
    const PColorSelector* colour = static_cast<PColorSelector*>(swatch);
    EXPECT_EQ(10, colour->red);
    EXPECT_EQ(20, colour->green);
    EXPECT_EQ(30, colour->blue);

    f->params3D->Mode3D = 1;
    f->params3D->ViewpointY = 2.5;
    RefreshTransformationWindow(f);
    EXPECT_EQ(1, ReadCheckIn(FindToolControl(1461)));
    EXPECT_TRUE(Built(1471)) << "the OpenGL View tab";
    EXPECT_EQ(2.5, Number(1472));
    EXPECT_FALSE(Built(452)) << "the software set keeps no page";
    EXPECT_FALSE(IsWindowVisible(FindToolControl(414)->hwnd));
    EXPECT_TRUE(IsWindowVisible(FindToolControl(1462)->hwnd));
    // The Object tab's height curve display edits the fractal's knots over
    // the stored range; Reset brings the type's default range back.
    const double defaultMax = Parameters3D(FT_ESCAPETIME).XRangeMax;
    f->params3D->XRangeMax = defaultMax + 50;
    g_TransformationPage.ShowTab(f, 2);
    PControl* control = g_View3DGLObject.heightDisplay;
    ASSERT_TRUE(control != nullptr && control->typeId == CT_DISPLAYFIELD);
    PDisplayField* display = static_cast<PDisplayField*>(control);
    EXPECT_EQ(f->params3D->ControlPointList, display->knots);
    EXPECT_EQ(defaultMax + 50, display->xMax);
    EXPECT_EQ(defaultMax + 50, Number(1563));
    PControl* reset = g_View3DGLObject.reset;
    ASSERT_TRUE(reset != nullptr && reset->row != nullptr && reset->row->binding != nullptr);
    EditBinding(f, *reset->row->binding, Typed("1"), 1, 0);
    EXPECT_EQ(defaultMax, f->params3D->XRangeMax);
    EXPECT_EQ(defaultMax, display->xMax);
    EXPECT_EQ(defaultMax, Number(1563));

    g_TransformationPage.ShowTab(f, 4);
    EXPECT_TRUE(Built(1512));

    f->params3D->Mode3D = 0;
    f->params3D->Overlay = 1;
    RefreshTransformationWindow(f);
    EXPECT_EQ(2, g_TransformationPage.softwareTab);
    ASSERT_TRUE(Built(452)) << "back on Colors";
    EXPECT_TRUE(IsWindowEnabled(FindToolControl(452)->hwnd));
    EXPECT_FALSE(Built(1512));

    f->params3D->Mode3D = 1;
    RefreshTransformationWindow(f);
    EXPECT_TRUE(Built(1512)) << "back on Water/Sky";
    EXPECT_EQ(4, g_TransformationPage.openGLTab);

    // The buttons act through their rows, as a press reports them: a
    // light's button selects the light (and shows itself pressed), a radio
    // button stores its choice and the page shows the controls of the new
    // draw mode.
    const auto saved = g_UiHandlers.HandleEntryChanged.Get();
    g_UiHandlers.HandleEntryChanged = [](PControl* c, int, int, const EntryValue& value, int commit, int unchanged) {
        EditBoundControl(c, value, commit, unchanged);
    };
    g_TransformationPage.ShowTab(f, 1);
    ASSERT_NE(nullptr, g_View3DGLLight.selectLight3);
    PressControl(g_View3DGLLight.selectLight3, g_View3DGLLight.selectLight3->controlId);
    EXPECT_EQ(2, g_DimsSelectedLight);
    ASSERT_NE(nullptr, g_View3DGLLight.selectLight3);
    EXPECT_TRUE(SendMessageA(g_View3DGLLight.selectLight3->hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_FALSE(SendMessageA(g_View3DGLLight.selectLight1->hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED);
    f->params3D->Polygontype = 0;
    g_TransformationPage.ShowTab(f, 2);
    ASSERT_NE(nullptr, g_View3DGLObject.nurbs);
    SendMessageA(g_View3DGLObject.nurbs->hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(1, f->params3D->Polygontype);
    EXPECT_EQ("3D: Draw Mode", LastUndo(f));
    EXPECT_TRUE(IsWindowVisible(g_View3DGLObject.nurbsMode->hwnd));
    EXPECT_FALSE(IsWindowVisible(g_View3DGLObject.pointMode->hwnd));
    g_UiHandlers.HandleEntryChanged = saved;
    g_DimsSelectedLight = 0;
}

TEST(ZoomWindow, ViewAnglesFoldTheVerticalAngleBackOverThePole)
{
    struct {
        double v, shown;
    } const folds[] = {{120, 60}, {-120, -60}, {90, 90}, {-90, -90}, {45, 45}, {180, 0}};
    for (const auto& c : folds)
        EXPECT_EQ(c.shown, FoldVerticalAngle(c.v)) << c.v;

    // A camera in front of (on +z), right of (+x) and above the view point.
    const double viewpoint[3] = {1, 1, 1};
    struct {
        double observer[3];
        double top[3];
        double h, v, r;
    } const views[] = {
        {{1, 1, 5}, {0, 1, 0}, 0, 0, 0},
        {{5, 1, 1}, {0, 1, 0}, 90, 0, 0},
        {{1, 5, 1 + 1e-12}, {0, 0, -1}, 0, 90, 0},
        {{1, 1 + 4, 5}, {0, 1, 0}, 0, 45, 0},
        {{1, 1, 5}, {1, 0, 0}, 0, 0, 90},
    };
    for (const auto& c : views) {
        double angles[3];
        ZoomViewAngles(c.observer, viewpoint, c.top, angles);
        EXPECT_NEAR(c.h, angles[0], 1e-6) << c.observer[0] << " " << c.observer[1] << " " << c.observer[2];
        EXPECT_NEAR(c.v, angles[1], 1e-6) << c.observer[0] << " " << c.observer[1] << " " << c.observer[2];
        if (c.v < 89) {
            EXPECT_NEAR(c.r, angles[2], 1e-6) << c.top[0] << " " << c.top[1] << " " << c.top[2];
        }
    }
}

}  // namespace
