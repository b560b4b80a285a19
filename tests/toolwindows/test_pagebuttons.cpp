// The per-type page buttons pressed through HandleButtonRequest: each
// switch stores its check box in the block under its undo label with the
// command it ends with (the inside "Wrap palette" recolours, the outside
// one recalculates); the transformation buttons without a selected
// transformation change and record nothing, with the one chosen in the
// list they move and delete it; the clipping planes turn
// relative to the view point distance and back; the camera window's Ok
// takes the camera widget's view, Cancel leaves the view as it was; radio
// pairs act only on a change, light buttons select their light, a removed
// colouring formula empties its slot and the attractor keeps its last
// iteration formula.
#include "document/FormulaInstance.h"
#include "document/FractalTask.h"
#include "document/TypeParameters.h"
#include "view3d/CameraWidget.h"
#include "document/EscapetimeParameters.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/AttractorFormula.h"
#include "toolwindows/EntryChanged.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/FormulaSlots.h"
#include "ui/controls/CheckBox.h"

namespace {

class PageButtons : public EditingFixture {};

TEST_F(PageButtons, SwitchesStoreTheirBoxUnderTheirLabelAndCommand)
{
    struct Case {
        int type, id;
        int (*read)(Fractal* f);
        const char* label;
        int command;
    } const cases[] = {
        {FT_ESCAPETIME, 1071,
         [](Fractal* f) { return TypeParameters<EscapetimeParameters>(f)->insideColouring.WrapAround; },
         "Wrap palette", FTC_RECOLOUR},
        {FT_ESCAPETIME, 1078,
         [](Fractal* f) { return TypeParameters<EscapetimeParameters>(f)->outsideColouring.WrapAround; },
         "Wrap palette", FTC_RECALCULATE},
        {FT_DYNAMICSYSTEM, 632,
         [](Fractal* f) { return TypeParameters<DynamicSystemParameters>(f)->WrapAround; },
         "Wrap around", FTC_RECALCULATE},
        {FT_PLASMA, 574, [](Fractal* f) { return f->typeParameters->Stretch; }, "Stretching", FTC_RECALCULATE},
        {FT_IFS, 899, [](Fractal* f) { return TypeParameters<IFSParameters>(f)->WrapAround; },
         "Wrap around", FTC_RECALCULATE},
        {FT_QUATERNION, 1376,
         [](Fractal* f) { return TypeParameters<QuaternionParameters>(f)->insideOut; }, "Inside Out",
         FTC_RECALCULATE},
        {FT_QUATERNION, 1363, [](Fractal* f) { return TypeParameters<QuaternionParameters>(f)->AOOnly; },
         "AO Only On/Off", FTC_RECOLOUR},
        {FT_QUATERNION, 1384,
         [](Fractal* f) { return TypeParameters<QuaternionParameters>(f)->FogEnabled; },
         "Fog: Enabled On/Off", FTC_RECOLOUR},
        {FT_ATTRACTOR, 2420,
         [](Fractal* f) { return (int)TypeParameters<AttractorParameters>(f)->followObject; },
         "Follow object", FTC_RECALCULATE},
    };
    for (const Case& c : cases) {
        Fractal* f = Make(c.type);
        PCheckBox* box = Box(c.id, c.read(f) == 0);
        const int wanted = box->IsChecked() ? 1 : 0;
        // A bound switch reports its state to the binder; the others are
        // buttons that read their box.
        if (BindingOfId(c.id) != nullptr)
            EditBound(c.id, Checked(wanted != 0));
        else
            ASSERT_TRUE(HandleButtonRequest(c.id)) << c.id;
        EXPECT_EQ(wanted, c.read(f)) << c.id;
        EXPECT_EQ(c.label, LastUndo(f)) << c.id;
        EXPECT_TRUE(Sent(f, c.command)) << c.id;
        controls.pop_back();
    }
}

TEST_F(PageButtons, TransformationButtonsWithoutASelectionDoNothing)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    FormulaInstance* a = new FormulaInstance(f, "A", "test.ufm");
    FormulaInstance* b = new FormulaInstance(f, "B", "test.ufm");
    e->transformations.InsertAfter(a, e->transformations.GetTail());
    e->transformations.InsertAfter(b, a);
    // The escape-time buttons are bound rows: their press is the edit.
    for (int id : {1046, 1047, 1048}) {
        e->selectedTransformation = nullptr;
        EditBound(id, Checked(true));
        EXPECT_EQ(2, e->transformations.Count()) << id;
        EXPECT_EQ("start", LastUndo(f)) << id;
        EXPECT_TRUE(TakeRecordedCommands(f).empty()) << id;
    }
    // Chosen in the list, the last one: moving it down is no move either.
    EditBound(1044, Chosen(1, "B"));
    ASSERT_EQ(b, e->selectedTransformation);
    EXPECT_EQ("start", LastUndo(f));
    EditBound(1048, Checked(true));
    EXPECT_EQ("start", LastUndo(f));

    EditBound(1047, Checked(true));
    EXPECT_EQ(0, e->transformations.IndexOf(b));
    EXPECT_EQ("Transformation moved", LastUndo(f));
    EditBound(1046, Checked(true));
    EXPECT_EQ(1, e->transformations.Count());
    EXPECT_EQ(a, e->transformations.GetHead());
    EXPECT_EQ(nullptr, e->selectedTransformation);
    EXPECT_EQ("Transformation deleted", LastUndo(f));
    EXPECT_TRUE(Sent(f, FTC_RECALCULATE));

    Fractal* q = Make(FT_QUATERNION);
    SelectQuaternionTransformation(nullptr);
    const int before = TypeParameters<QuaternionParameters>(q)->transformations.Count();
    for (int id : {1245, 1246, 1247}) {
        ASSERT_TRUE(HandleButtonRequest(id));
        EXPECT_EQ(before, TypeParameters<QuaternionParameters>(q)->transformations.Count()) << id;
        EXPECT_EQ("start", LastUndo(q)) << id;
    }
}

TEST_F(PageButtons, ClippingPlanesTurnRelativeToTheViewPointDistanceAndBack)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    q->relativeToViewpoint = 0;
    q->Obs_x = 0, q->Obs_y = 0, q->Obs_z = 0;
    q->Viewpoint_x = 0, q->Viewpoint_y = 3, q->Viewpoint_z = 4;
    q->frontClippingPlane = 2.5;
    q->backClippingPlane = 10;
    EditBound(1302, Checked(true));
    EXPECT_EQ(1, q->relativeToViewpoint);
    EXPECT_DOUBLE_EQ(0.5, q->frontClippingPlane);
    EXPECT_DOUBLE_EQ(2, q->backClippingPlane);
    EXPECT_EQ("Relative Clipping Plane ", LastUndo(f));
    EXPECT_TRUE(Sent(f, FTC_RECOLOUR));

    // The same state again converts nothing.
    EditBound(1302, Checked(true));
    EXPECT_DOUBLE_EQ(0.5, q->frontClippingPlane);

    EditBound(1302, Checked(false));
    EXPECT_EQ(0, q->relativeToViewpoint);
    EXPECT_DOUBLE_EQ(2.5, q->frontClippingPlane);
    EXPECT_DOUBLE_EQ(10, q->backClippingPlane);
}

TEST_F(PageButtons, CameraOkTakesTheWidgetsViewAndCancelKeepsTheOldOne)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    // The recording task has no widget of its own: it borrows one.
    ASSERT_TRUE(f->task != nullptr && f->task->cameraWidget == nullptr);
    CameraWidget own(f);
    CameraWidget* widget = &own;
    f->task->cameraWidget = widget;
    auto place = [&] {
        q->Obs_x = 0, q->Obs_y = 0, q->Obs_z = -5;
        q->Viewpoint_x = 0, q->Viewpoint_y = 0, q->Viewpoint_z = 0;
        q->top_x = 0, q->top_y = 1, q->top_z = 0;
        widget->shown = 1;
        // One unit along the view from the observer, turned on its side.
        widget->cameraPoint[0] = 0, widget->cameraPoint[1] = 0, widget->cameraPoint[2] = 1;
        widget->topVector[0] = 1, widget->topVector[1] = 0, widget->topVector[2] = 0;
    };
    place();
    EditBound(482, Typed("1"));
    EXPECT_EQ(0, widget->shown);
    EXPECT_EQ(-5, q->Obs_z);
    EXPECT_EQ(1, q->top_y);
    EXPECT_EQ("start", LastUndo(f));

    place();
    EditBound(481, Typed("1"));
    EXPECT_EQ(0, widget->shown);
    EXPECT_DOUBLE_EQ(-4, q->Obs_z);
    EXPECT_DOUBLE_EQ(0, q->Obs_x);
    EXPECT_EQ(1, q->top_x);
    EXPECT_EQ(0, q->top_y);
    EXPECT_EQ("Modify View", LastUndo(f));
    EXPECT_TRUE(Sent(f, FTC_RECALCULATE));
    f->task->cameraWidget = nullptr;
}

TEST_F(PageButtons, RadioPairsActOnlyOnAChangeAndLightButtonsSelect)
{
    Fractal* f = Make(FT_QUATERNION);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    struct {
        int id;
        int* field;
        int wanted;
        const char* label;
    } const cases[] = {
        {1355, &q->LightModel, 1, "Light Model"},
        {1392, &q->FogAutoAdjust, 0, "Fog: Adjust Settings"},
        {1382, &q->DOFAutoAdjust, 1, "Depth of Field: Auto Adjust On/Off"},
    };
    // A bound radio or picture button reports its press to the binder.
    for (const auto& c : cases) {
        *c.field = 1 - c.wanted;
        AddUndoStep(f, "before");
        EditBound(c.id, Checked(true));
        EXPECT_EQ(c.wanted, *c.field) << c.id;
        EXPECT_EQ(c.label, LastUndo(f)) << c.id;
        // The same choice again records nothing, and a button turned off
        // chooses nothing.
        const int steps = f->undoSteps.Count();
        TakeRecordedCommands(f);
        EditBound(c.id, Checked(true));
        EditBound(c.id, Checked(false));
        EXPECT_EQ(steps, f->undoSteps.Count()) << c.id;
        EXPECT_TRUE(TakeRecordedCommands(f).empty()) << c.id;
    }

    // The light buttons of both pages share one hook: each selects its own
    // page's light.
    g_QuaternionSelectedLight = g_AttractorSelectedLight = 0;
    EditBound(1306, Checked(true));
    EXPECT_EQ(2, g_QuaternionSelectedLight);
    EXPECT_EQ(0, g_AttractorSelectedLight);
    g_QuaternionSelectedLight = 0;
    Fractal* a = Make(FT_ATTRACTOR);
    EditBound(2449, Checked(true));
    EXPECT_EQ("start", LastUndo(a));
    EXPECT_EQ(0, g_QuaternionSelectedLight);
    EXPECT_EQ(6, g_AttractorSelectedLight);
    g_QuaternionSelectedLight = g_AttractorSelectedLight = 0;
}

TEST_F(PageButtons, RemovedColouringEmptiesItsSlotAndTheLastAttractorFormulaStays)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    // Names without a compiled formula: the entry text (and so the undo
    // step) does not change, the slot and the recalculation show the work.
    e->outside.SetNames("colouring.ucl", "Stripes", "Stripes");
    e->inside.SetNames("colouring.ucl", "Rings", "Rings");
    EditBound(1080, Checked(true));
    EXPECT_STREQ("", e->outside.fileName);
    EXPECT_STREQ("", e->outside.entryName);
    EXPECT_EQ(0, e->outside.parameters.Count());
    EXPECT_STREQ("Rings", e->inside.entryName);
    EXPECT_TRUE(Sent(f, FTC_RECALCULATE));
    EditBound(1081, Checked(true));
    EXPECT_STREQ("", e->inside.entryName);
    EXPECT_TRUE(Sent(f, FTC_RECALCULATE));

    Fractal* a = Make(FT_ATTRACTOR);
    AttractorParameters* block = TypeParameters<AttractorParameters>(a);
    ASSERT_EQ(1, block->formulas.Count());
    block->currentFormula = static_cast<AttractorFormula*>(block->formulas.GetHead());
    const int steps = a->undoSteps.Count();
    // The remove, hide and search buttons are bound rows: their press or
    // state goes to the binder.
    EditBound(2486, Checked(true));
    EXPECT_EQ(1, block->formulas.Count());
    EXPECT_EQ(steps, a->undoSteps.Count()) << LastUndo(a);

    EditBound(2484, Checked(true));
    EXPECT_EQ(1, block->currentFormula->flags & 1);
    EXPECT_EQ("Iteration formulas", LastUndo(a));
    EditBound(2484, Checked(false));
    EXPECT_EQ(0, block->currentFormula->flags & 1);

    // With two, the shown one goes and the first is shown.
    AttractorFormula* first = block->currentFormula;
    AttractorFormula* second = new AttractorFormula();
    block->formulas.InsertAfter(second, first);
    block->currentFormula = second;
    EditBound(2486, Checked(true));
    ASSERT_EQ(1, block->formulas.Count());
    EXPECT_EQ(first, block->currentFormula);
    EXPECT_EQ("Iteration formulas", LastUndo(a));
    EXPECT_TRUE(Sent(a, FTC_RECALCULATE));
}

}  // namespace

// The attractor's Search keeps the search mode of its menu; with Shift held
// it walks from the current parameters, without from their defaults.
TEST_F(PageButtons, SearchStartsFromTheCurrentParametersOnlyWithShift)
{
    Fractal* f = Make(FT_ATTRACTOR);
    f->task->commandArgument = 0x502;
    BYTE keys[256];
    GetKeyboardState(keys);
    for (bool shift : {false, true}) {
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        EditBound(2442, Checked(true));
        EXPECT_EQ(shift ? 0x502 : 0x506, f->task->commandArgument) << shift;
        EXPECT_EQ((std::vector<int>{FTC_STOP, FTC_SEARCH}), TakeRecordedCommands(f)) << shift;
    }
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}
