// The entry changes of the current fractal, by window: each case types a
// value into the control of its id and checks the field it lands in, the
// undo label and the command the task is sent (4 recalculate, 6 redraw 3D,
// 7 recolour, 9 calculate on). Also the mended faults: big integers clamp
// instead of wrapping, corner fields land in the corner they are shown for,
// bytes never wrap to 0. The task is a recording one (its thread, new
// Thread( in RecordingTask.cpp, writes the commands down).
#include <math.h>

#include "calc/task/RecordingTask.h"
#include "compiler/CompileHost.h"
#include "document/EscapetimeParameters.h"
#include "document/Layer.h"
#include "document/PlainBlocks.h"
#include "document/PlasmaParameters.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/RequestRouting.h"
#include "document/Parameters3D.h"

namespace {

struct Case {
    int type;
    int id;
    const char* typed;
    double (*stored)(Fractal* f);
    double expected;
    const char* label;         // "" when no undo step is taken
    std::vector<int> commands; // what the task is sent (stops left out)
};

std::vector<int> WithoutStops(const std::vector<int>& commands)
{
    std::vector<int> kept;
    for (int c : commands)
        if (c != FTC_STOP)
            kept.push_back(c);
    return kept;
}

class EntryChanged : public EditingFixture {};

// One row of each commit kind and window family.
TEST_F(EntryChanged, TypedValuesReachTheirFieldWithTheirLabelAndCommit)
{
    const Case cases[] = {
        {FT_ESCAPETIME, 1003, "500", [](Fractal* f) { return (double)TypeParameters<EscapetimeParameters>(f)->MaxIter; }, 500,
         "Max Iterations", {FTC_RECALCULATE}},
        {FT_ESCAPETIME, 1066, "12.5",
         [](Fractal* f) { return TypeParameters<EscapetimeParameters>(f)->insideColouring.Density; }, 12.5, "Density",
         {FTC_RECOLOUR}},
        {FT_ESCAPETIME, 1083, "17",
         [](Fractal* f) { return (double)TypeParameters<EscapetimeParameters>(f)->outsideColouring.SolidOpacity; }, 17,
         "Solid Opacity", {FTC_RECALCULATE}},
        {FT_ESCAPETIME, 401, "0.25", [](Fractal* f) { return f->params3D->Intensity; }, 0.25, "3D: Light intensity",
         {FTC_REDRAW3D}},
        {FT_PLASMA, 553, "77", [](Fractal* f) { return (double)TypeParameters<PlasmaParameters>(f)->Seed; }, 77, "Seed",
         {FTC_RECALCULATE}},
        {FT_DYNAMICSYSTEM, 618, "0.02", [](Fractal* f) { return TypeParameters<DynamicSystemParameters>(f)->Delta; }, 0.02,
         "Delta", {FTC_RECALCULATE}},
        {FT_IFS, 886, "321.9", [](Fractal* f) { return (double)TypeParameters<IFSParameters>(f)->MaxIter; }, 321,
         "Max Iter", {FTC_RECALCULATE}},
        {FT_QUATERNION, 1217, "3", [](Fractal* f) { return TypeParameters<QuaternionParameters>(f)->HighresMult; }, 3,
         "Resolution", {FTC_RECALCULATE}},
        {FT_QUATERNION, 1350, "0.5", [](Fractal* f) { return TypeParameters<QuaternionParameters>(f)->roughness; }, 0.5,
         "Roughness", {FTC_RECOLOUR}},
        {FT_ATTRACTOR, 2413, "55", [](Fractal* f) { return TypeParameters<AttractorParameters>(f)->FieldOfView; }, 55,
         "Field of View", {FTC_CONTINUE}},
        {FT_ATTRACTOR, 2439, "0.3", [](Fractal* f) { return TypeParameters<AttractorParameters>(f)->weightThreshold; }, 0.3,
         "Weight Threshold", {}},
        {FT_ATTRACTOR, 2473, "2", [](Fractal* f) { return TypeParameters<AttractorParameters>(f)->FilterRadius; }, 2,
         "Filter radius", {FTC_RECOLOUR}},
        {FT_ATTRACTOR, 2487, "40", [](Fractal* f) { return TypeParameters<AttractorParameters>(f)->Randomness; }, 40, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Fractal* f = Make(c.type, c.id < 1000 && c.type == FT_ESCAPETIME ? 1 : 0);
        int steps = f->undoSteps.Count();
        if (BindingOfId(c.id) != nullptr) {
            EditBound(c.id, c.id == 1066 ? TypedText(c.typed) : Typed(c.typed));
        } else {
            Field(c.id, c.typed);
            HandleEntryChanged(c.id, 1, 0);
        }
        EXPECT_DOUBLE_EQ(c.expected, c.stored(f));
        if (c.label[0] != 0) {
            EXPECT_EQ(c.label, LastUndo(f));
            EXPECT_EQ(steps + 1, f->undoSteps.Count());
        } else {
            EXPECT_EQ(steps, f->undoSteps.Count());
        }
        EXPECT_EQ(c.commands, WithoutStops(TakeRecordedCommands(f)));
        controls.clear();
    }
}

// The value a control reports with its edit is the one stored: the control
// is not read back (here it holds another value, or there is none).
TEST_F(EntryChanged, ReportedValuesAreStoredWithoutReadingTheControl)
{
    Fractal* f = Make(FT_ESCAPETIME);
    Field(1003, "100");
    EntryValue number;
    number.source = REPORTED_NUMBER;
    number.number = 640;
    number.text = "640";
    EditBound(1003, number);
    EXPECT_EQ(640, TypeParameters<EscapetimeParameters>(f)->MaxIter);
    EXPECT_EQ("Max Iterations", LastUndo(f));
    controls.clear();
    EntryValue text;
    text.source = REPORTED_TEXT;
    text.text = "7.5";
    EditBound(1066, text);
    EXPECT_DOUBLE_EQ(7.5, TypeParameters<EscapetimeParameters>(f)->insideColouring.Density);
    EXPECT_EQ("Density", LastUndo(f));
}

// Integer fields whose limits reach 1e10 kept 99999999999 as a negative
// 32-bit number; now the value is clamped to the integer range first.
TEST_F(EntryChanged, IntegerFieldsClampToTheIntegerRange)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EditBound(1003, Typed("99999999999"));
    EXPECT_EQ(2147483647, TypeParameters<EscapetimeParameters>(f)->MaxIter);
    EXPECT_EQ(2147483647, TruncateToInt(1e300));
    EXPECT_EQ(-2147483647 - 1, TruncateToInt(-99999999999.0));
    EXPECT_EQ(-3, TruncateToInt(-3.9));
    EXPECT_EQ(0, TruncateToInt(NAN));
}

// Each corner field lands in the corner it is shown for: 1051 lies under
// "Bottom Right" (its real part), 1052 under "Top Left" (the imaginary).
TEST_F(EntryChanged, CornerFieldsSetTheCornerTheyShow)
{
    Fractal* f = Make(FT_ESCAPETIME);
    struct {
        int id;
        const char* text;
        BigNumber EscapetimeParameters::*corner;
        const char* label;
    } corners[] = {
        {1050, "-2.123456789012345678901", &EscapetimeParameters::TopLeftR, "Area: Top-Left Real"},
        {1051, "1.5", &EscapetimeParameters::BottomRightR, "Area: Bottom-Right Real"},
        {1052, "1.25", &EscapetimeParameters::TopLeftI, "Area: Top-Left Imag"},
        {1053, "-1.25", &EscapetimeParameters::BottomRightI, "Area: Bottom-Right Imag"},
    };
    for (const auto& c : corners) {
        EditBound(c.id, Typed(c.text));
        char text[64];
        FormatBigNumber(TypeParameters<EscapetimeParameters>(f)->*c.corner, text, 22, sizeof text);
        EXPECT_STREQ(c.text, text) << c.id;
        EXPECT_EQ(c.label, LastUndo(f));
    }
}

// A slider drag shows each step at once without an undo step; its release
// records one.
TEST_F(EntryChanged, SliderDragsShowEachStepAndRecordOnRelease)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    int steps = f->undoSteps.Count();
    EditBound(1569, Typed("10"), 0, 0);
    EditBound(1569, Typed("20"), 0, 0);
    EXPECT_EQ(steps, f->undoSteps.Count());
    EXPECT_EQ((std::vector<int>{FTC_REDRAW3D, FTC_REDRAW3D}), TakeRecordedCommands(f));
    EditBound(1569, Typed("20"), 1, 0);
    EXPECT_EQ(steps + 1, f->undoSteps.Count());
    EXPECT_EQ("Object Rotation X", LastUndo(f));
    EXPECT_DOUBLE_EQ(20, f->params3D->ObjectRotateX);

    // The plasma's mapping sliders recolour while dragged, record when
    // released and recolour then too.
    Fractal* p = Make(FT_PLASMA);
    steps = p->undoSteps.Count();
    EditBound(575, Typed("3"), 0, 0);
    EXPECT_DOUBLE_EQ(3, TypeParameters<PlasmaParameters>(p)->ColormodeSpeed);
    EXPECT_EQ(steps, p->undoSteps.Count());
    EXPECT_EQ(std::vector<int>{FTC_RECOLOUR}, TakeRecordedCommands(p));
    EditBound(575, Typed("3"), 1, 0);
    EXPECT_EQ("Speed", LastUndo(p));
    EXPECT_EQ(std::vector<int>{FTC_RECOLOUR}, TakeRecordedCommands(p));
}

// Colour components are bytes: the chooser's 255.6 rounds to 255, never to
// 256 stored as 0; what lies outside 0..255 is kept at its end. A colour
// still being dragged is stored without an undo step; its release records
// it under the swatch's label.
TEST_F(EntryChanged, ChosenColoursStayInsideTheByteRangeAndRecordOnRelease)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    const int steps = f->undoSteps.Count();
    EntryValue colour;
    colour.source = REPORTED_COLOUR;
    const double dragged[3] = {10.4, 20.5, 30};
    colour.rgba = dragged;
    EditBound(434, colour, 0);
    EXPECT_EQ(10, f->params3D->Backgroundred);
    EXPECT_EQ(21, f->params3D->Backgroundgreen);
    EXPECT_EQ(30, f->params3D->Backgroundblue);
    EXPECT_EQ(steps, f->undoSteps.Count());
    const double released[3] = {255.6, 300, -2};
    colour.rgba = released;
    EditBound(434, colour, 1);
    EXPECT_EQ(255, f->params3D->Backgroundred);
    EXPECT_EQ(255, f->params3D->Backgroundgreen);
    EXPECT_EQ(0, f->params3D->Backgroundblue);
    EXPECT_EQ("3D: Background Color", LastUndo(f));
    // A number reported to a swatch is no colour: nothing is stored.
    EditBound(434, Typed("7"), 1);
    EXPECT_EQ(255, f->params3D->Backgroundred);
}

// A fractal type without the height-field view keeps a 3D value but
// records nothing and redraws nothing.
TEST_F(EntryChanged, HeightFieldSettingsOfOtherTypesAreStoredOnly)
{
    Fractal* f = Make(FT_QUATERNION);
    int steps = f->undoSteps.Count();
    EditBound(401, Typed("0.4"));
    EXPECT_DOUBLE_EQ(0.4, f->params3D->Intensity);
    EXPECT_EQ(steps, f->undoSteps.Count());
    EXPECT_TRUE(TakeRecordedCommands(f).empty());
}

// A field of another type's window writes nothing into this fractal's
// block: the rows of a page serve fractals of its type only.
TEST_F(EntryChanged, PageRowsServeOnlyTheirType)
{
    Fractal* f = Make(FT_PLASMA);
    double before = TypeParameters<PlasmaParameters>(f)->Sigma;
    EditBound(1003, Typed("777"));
    EXPECT_DOUBLE_EQ(before, TypeParameters<PlasmaParameters>(f)->Sigma);
    EXPECT_TRUE(TakeRecordedCommands(f).empty());
    const ControlBinding* maxIter = BindingOfId(1003);
    ASSERT_NE(nullptr, maxIter);
    EXPECT_EQ(nullptr, maxIter->field(f));
    EXPECT_NE(nullptr, maxIter->field(Make(FT_ESCAPETIME)));
}

// The camera's fields keep the top vector perpendicular to the view, and a
// light's angle turns its position about the origin at the same distance,
// the position fields showing it.
TEST_F(EntryChanged, CameraAndLightFieldsKeepTheirGroupsConsistent)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    q->Obs_x = 0, q->Obs_y = 0, q->Obs_z = -5;
    q->Viewpoint_x = 0, q->Viewpoint_y = 0, q->Viewpoint_z = 0;
    q->top_x = 0, q->top_y = 1, q->top_z = 0;
    EditBound(1219, Typed("3"));  // view point y
    const double view[3] = {0, 3, 5};
    double dot = q->top_x * view[0] + q->top_y * view[1] + q->top_z * view[2];
    EXPECT_NEAR(0, dot, 1e-12);
    EXPECT_EQ("View Point", LastUndo(f));

    g_QuaternionSelectedLight = 1;
    q->lights.position[1][0] = 0, q->lights.position[1][1] = 0, q->lights.position[1][2] = -10;
    PNumberEdit* x = Field(1320, "0");
    PNumberEdit* horizontal = Field(1327, "0");
    g_QuaternionLightPanel.posX = x;
    g_QuaternionLightPanel.horizontal = horizontal;
    EditBound(1327, Typed("90"));  // horizontal angle: towards +x
    EXPECT_NEAR(10, q->lights.position[1][0], 1e-9);
    EXPECT_NEAR(0, q->lights.position[1][2], 1e-9);
    EXPECT_NEAR(10, x->GetValue(), 1e-9);
    EXPECT_EQ("Light Position", LastUndo(f));
    // A position typed turns the direction slider the other way.
    EditBound(1322, Typed("10"));  // z: the light now lies between +x and +z
    EXPECT_NEAR(10, q->lights.position[1][2], 1e-9);
    EXPECT_NEAR(135, horizontal->GetValue(), 1e-9);
    g_QuaternionLightPanel.posX = g_QuaternionLightPanel.horizontal = nullptr;
    g_QuaternionSelectedLight = 0;
}

// The layer fields change the current layer of the layered fractal and
// recalculate the layered fractal, also while its layer is current.
TEST_F(EntryChanged, LayerFieldsChangeTheCurrentLayer)
{
    Fractal* base = Make(FT_LAYERED);
    LayeredParameters* block = TypeParameters<LayeredParameters>(base);
    Layer* layer = new Layer();
    block->layers.Append(layer);
    block->currentLayer = 0;
    EditBound(1156, Typed("40"));
    EXPECT_DOUBLE_EQ(40, layer->opacity);
    EXPECT_EQ("Layer Opacity", LastUndo(base));
    EXPECT_EQ(std::vector<int>{FTC_RECALCULATE}, WithoutStops(TakeRecordedCommands(base)));

    // The layer's own fractal current: the layered fractal still takes it.
    Fractal* own = new Fractal(FT_ESCAPETIME, 0);
    own->baseFractal = base;
    layer->fractal = own;
    folder->currentFractal = own;
    EditBound(1166, Typed("-12"));
    EXPECT_DOUBLE_EQ(-12, layer->leftOffset);
    EXPECT_EQ("Layer Position X", LastUndo(base));
    EXPECT_EQ(std::vector<int>{FTC_RECALCULATE}, WithoutStops(TakeRecordedCommands(base)));
    folder->currentFractal = base;
}

}  // namespace
