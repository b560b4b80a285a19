// The program's glue between the tool windows, bound as at start-up: the
// camera controls move the light the page selected, the 3D view is told to
// reload water and sky, the Zoom window's sliders move the camera
// widget, the height curve's value appears beside it, and a Comments tab
// switch takes the edited template.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "app/CurveEvents.h"
#include "app/ControlEvents.h"
#include "app/HandlerBindings.h"
#include "document/FractalTask.h"
#include "document/TypeParameters.h"
#include "foundation/CurveKnot.h"
#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/View3DLayouts.h"
#include "toolwindows/ZoomWindow.h"
#include "ui/Toolkit.h"
#include "ui/widgets/DisplayField.h"
#include "ui/widgets/TabControl.h"
#include "view3d/CameraControls.h"
#include "view3d/CameraWidget.h"
#include "view3d/OpenGLRenderer.h"

namespace {

// The window layouts and a main frame, made once: real tool windows open
// over them.
bool PrepareToolWindows()
{
    static bool s_Built = BuildWindowLayouts();
    if (g_Toolkit.mainFrame == nullptr)
        g_Toolkit.mainFrame = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
    return s_Built;
}

class ToolWindowGlue : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        savedCamera = g_CameraControlHooks;
        BindToolWindowGlue();
    }
    void TearDown() override
    {
        g_CameraControlHooks = savedCamera;
        g_QuaternionSelectedLight = g_AttractorSelectedLight = 0;
        EditingFixture::TearDown();
    }

    CameraControlHooks savedCamera;
};

void Set3(double* v, double x, double y, double z)
{
    v[0] = x, v[1] = y, v[2] = z;
}

// A typed light distance scales the light the page selected, not light 0.
TEST_F(ToolWindowGlue, LightDistanceMovesTheSelectedLight)
{
    struct Case {
        int type, id;
        int* selected;
    } cases[] = {
        {FT_QUATERNION, 1331, &g_QuaternionSelectedLight},
        {FT_ATTRACTOR, 2478, &g_AttractorSelectedLight},
    };
    for (const Case& c : cases) {
        Fractal* f = Make(c.type);
        LightBlock* lights = c.type == FT_QUATERNION ? &TypeParameters<QuaternionParameters>(f)->lights
                                                     : &TypeParameters<AttractorParameters>(f)->lights;
        Set3(lights->position[0], 1, 2, 3);
        Set3(lights->position[2], 1, 2, 3);
        *c.selected = 2;
        ApplyTypedCameraValue(f, *FindCameraControl(c.id), 200, 1, 0);
        EXPECT_DOUBLE_EQ(2, lights->position[2][0]) << c.id;
        EXPECT_DOUBLE_EQ(6, lights->position[2][2]) << c.id;
        EXPECT_DOUBLE_EQ(1, lights->position[0][0]) << c.id << ": the unselected light stays";
        EXPECT_EQ("Light Position", LastUndo(f)) << c.id;
        *c.selected = 0;
    }
}

// A typed observer distance shows the moved observer on the quaternion
// page's view tab at once; the field itself rests at 100 again.
TEST_F(ToolWindowGlue, ObserverDistanceShowsTheMovedObserver)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    Set3(&q->Obs_x, 0, 0, -4);
    Set3(&q->Viewpoint_x, 0, 0, 0);
    controls.emplace_back(new PTabControl(window, window->hwnd, "View", 1201, 0, 0, 400, 300, NULL, true));
    const int savedTab = g_QuaternionPage.currentTab;
    g_QuaternionPage.currentTab = 1;
    PNumberEdit* z = Field(1337, "-4");
    g_QuaternionPositionPanel.observerZ = z;
    ApplyTypedCameraValue(f, *FindCameraControl(1227), 150, 1, 0);
    EXPECT_DOUBLE_EQ(-6, q->Obs_z);
    EXPECT_DOUBLE_EQ(-6, z->GetValue());
    g_QuaternionPositionPanel.observerZ = nullptr;
    g_QuaternionPage.currentTab = savedTab;
}

// Water and sky settings make the 3D view load their textures again and
// rebuild the lists that carry their colours.
TEST_F(ToolWindowGlue, WaterAndSkyEntriesReloadTheirTextures)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    ASSERT_NE(nullptr, f->params3D);
    OpenGLRenderer renderer(f);
    f->task->renderer = &renderer;
    const struct {
        int id;
        char* texture;
        uint8_t* rebuild;
    } cases[] = {
        {1495, renderer.waterTexture, &renderer.rebuildWater},
        {1506, renderer.skyTexture, &renderer.rebuildSky},
    };
    for (const auto& c : cases) {
        strcpy(renderer.waterTexture, "water.png");
        strcpy(renderer.skyTexture, "sky.png");
        renderer.rebuildWater = renderer.rebuildSky = 0;
        EditBound(c.id, Typed("0.5"));
        EXPECT_STREQ("", c.texture) << c.id;
        EXPECT_EQ(1, *c.rebuild) << c.id;
        EXPECT_EQ(1, renderer.rebuildWater + renderer.rebuildSky) << c.id << ": the other one is kept";
    }
    f->task->renderer = nullptr;
}

// The inverse of the angles the Zoom window shows gives them back.
TEST_F(ToolWindowGlue, ZoomAnglesAndCameraAreInverse)
{
    const double viewpoint[3] = {1, -2, 0.5};
    const double cases[][3] = {{0, 0, 0}, {30, 20, 0}, {-150, -60, 45}, {179, 89, -170}, {90, 0, 90}};
    for (const auto& angles : cases) {
        double observer[3], top[3], back[3];
        ZoomCameraFromAngles(viewpoint, 3, angles, observer, top);
        const double d[3] = {observer[0] - viewpoint[0], observer[1] - viewpoint[1], observer[2] - viewpoint[2]};
        EXPECT_NEAR(3, sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1e-9);
        EXPECT_NEAR(1, sqrt(top[0] * top[0] + top[1] * top[1] + top[2] * top[2]), 1e-9);
        ZoomViewAngles(observer, viewpoint, top, back);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(angles[i], back[i], 1e-7) << angles[0] << " " << angles[1] << " " << angles[2];
    }
}

// The Zoom window's H slider turns the widget's camera about the view
// point and keeps V and the roll; Alpha sets the opacity. No undo step.
// The sliders' fields report their numbers to their bound rows.
TEST_F(ToolWindowGlue, ZoomSlidersMoveTheCameraWidget)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    Set3(&q->Obs_x, 0, 0, -5);
    Set3(&q->Viewpoint_x, 0, 0, 0);
    Set3(&q->top_x, 0, 1, 0);
    CameraWidget widget(f);
    f->task->cameraWidget = &widget;
    widget.shown = 1;
    // A sphere round the view point through the camera: placing the camera
    // on it leaves the turned camera where it is.
    const double viewpoint[3] = {0, 0, 0};
    QuaternionWorldToCamera(q, viewpoint, widget.centre);
    widget.worldRadius = 4;
    const double start[3] = {10, 20, 5};
    ZoomCameraFromAngles(viewpoint, 4, start, widget.camera, widget.topVector);

    PNumberEdit* h = Field(471, "0");
    h->row = BoundRowOfId(471);
    ASSERT_TRUE(EditBoundControl(h, Typed("-40"), 1, 0));
    double angles[3];
    ZoomViewAngles(widget.camera, viewpoint, widget.topVector, angles);
    EXPECT_NEAR(-40, angles[0], 1e-6);
    EXPECT_NEAR(20, angles[1], 1e-6);
    EXPECT_NEAR(5, angles[2], 1e-6);

    PNumberEdit* alpha = Field(477, "0");
    alpha->row = BoundRowOfId(477);
    ASSERT_TRUE(EditBoundControl(alpha, Typed("40"), 1, 0));
    EXPECT_DOUBLE_EQ(0.4, widget.opacity);
    EXPECT_EQ("start", LastUndo(f));
    widget.Release();
    f->task->cameraWidget = nullptr;
}

// The pointer over a height curve shows the curve's height in the
// "Height:" text beside it; off the curve the text is bare again.
TEST_F(ToolWindowGlue, HeightCurveShowsTheHeightUnderThePointer)
{
    HWND height = CreateWindowExA(0, "STATIC", "Height:", WS_CHILD, 0, 0, 100, 20, window->hwnd, (HMENU)32766,
                                  NULL, NULL);
    PDisplayField* editor = new PDisplayField(window, window->hwnd, 425, 0, 30, 300, 200, NULL);
    controls.emplace_back(editor);
    // The editor stands in the 3D window's row of the height curve.
    g_View3DTransformations.display = editor;
    editor->SetXRange(0, 10);
    editor->knots->Append(new CurveKnot(0, 0));
    editor->knots->Append(new CurveKnot(10, 5));
    char text[64];
    ShowCurvePosition(editor, 4, 0);
    GetWindowTextA(height, text, sizeof text);
    EXPECT_STREQ("Height: 2", text);
    ShowCurvePosition(editor, 11, 0);
    GetWindowTextA(height, text, sizeof text);
    EXPECT_STREQ("Height:", text);
    g_View3DTransformations.display = nullptr;
    DestroyWindow(height);
}

// Text typed into the template page is taken by the next tab switch;
// later switches find nothing new to take. The page's own report of its
// text (on losing the focus) is taken at once, its CR LF lines kept as
// LF, and the comment expanded.
TEST_F(ToolWindowGlue, CommentsTabSwitchTakesTheEditedTemplate)
{
    ASSERT_TRUE(PrepareToolWindows());
    Fractal* f = Make(FT_ESCAPETIME);
    OpenToolWindow(WID_COMMENT);
    ShowCommentTab(f, 1);
    PControl* edit = g_CommentTemplate.templateText;
    ASSERT_NE(nullptr, edit);
    EXPECT_FALSE(CommentTemplateEdited()) << "the shown template is the fractal's";
    SetWindowTextA(edit->hwnd, "Typed by hand");
    SendMessageA(edit->hwnd, EM_SETMODIFY, TRUE, 0);

    HandleTabChanged(nullptr, 731, 2);
    ASSERT_NE(nullptr, f->commentTemplate);
    EXPECT_STREQ("Typed by hand", static_cast<const char*>(f->commentTemplate->GetData()));
    EXPECT_FALSE(CommentTemplateEdited());
    const char* elsewhere = "Changed elsewhere";
    f->commentTemplate->Reset((int)strlen(elsewhere) + 1);
    memcpy(f->commentTemplate->GetData(), elsewhere, strlen(elsewhere) + 1);
    HandleTabChanged(nullptr, 731, 0);
    EXPECT_STREQ(elsewhere, static_cast<const char*>(f->commentTemplate->GetData()));

    // The pages between made the template's control anew.
    ShowCommentTab(f, 1);
    edit = g_CommentTemplate.templateText;
    ASSERT_NE(nullptr, edit);
    SendMessageA(edit->hwnd, EM_SETMODIFY, TRUE, 0);
    ASSERT_TRUE(EditBoundControl(edit, TypedText("First\r\nSecond"), 1, 0));
    EXPECT_STREQ("First\nSecond", static_cast<const char*>(f->commentTemplate->GetData()));
    ASSERT_NE(nullptr, f->commentText);
    EXPECT_STREQ("First\nSecond", static_cast<const char*>(f->commentText->GetData()));
    EXPECT_FALSE(CommentTemplateEdited());

    CloseToolWindow(WID_COMMENT, true);
}

}  // namespace
