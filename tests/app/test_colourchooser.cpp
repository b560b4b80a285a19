// The colour chooser popup as the program binds it: a colour button (and
// the gradient swatch) opens it on the colour it edits; a typed value field
// or a drag in the wheel reaches that colour through the swatch's bound row,
// with its undo step only once the change is final, and the swatch shows
// the new colour. The chooser's value fields report to their own bound rows.
#include <gtest/gtest.h>

#include <string>

#include "app/ColourChooserBindings.h"
#include "app/HandlerBindings.h"
#include "app/Shutdown.h"
#include "document/TypeParameters.h"
#include "document/colour/Palette.h"
#include "document/EscapetimeParameters.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/Layouts.h"
#include "ui/PopupHolders.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/controls/NumberEdit.h"
#include "ui/widgets/ColorChooser.h"
#include "ui/widgets/ColorSelector.h"
#include "document/Parameters3D.h"
#include "tests/toolwindows/ControlReading.h"
#include "toolwindows/FormulaPaletteLayouts.h"

namespace {

class ColourChooser : public EditingFixture {
protected:
    static void SetUpTestSuite()
    {
        StartToolkitOnce();
        ASSERT_TRUE(BuildWindowLayouts());
    }
    void SetUp() override
    {
        EditingFixture::SetUp();
        savedUi = g_UiHandlers;
        if (g_Toolkit.mainFrame == nullptr) {
            ownFrame = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, false, false);
            g_Toolkit.mainFrame = ownFrame;
        }
        BindToolWindowHandlers();
        BindColourChooser();
        // The toolkit's reports reach the binder as the program binds them.
        g_UiHandlers.EditBoundControl = &EditBoundControl;
        g_UiHandlers.HandleEntryChanged = [](PControl* control, int, int, const EntryValue& value, int commit,
                                             int unchanged) { EditBoundControl(control, value, commit, unchanged); };
        g_UiHandlers.NumberFieldCommitted = [](HWND, int, double, int, int, int) {};
    }
    void TearDown() override
    {
        g_ColorChoosePopup.Close();
        g_UiHandlers = savedUi;
        if (ownFrame != nullptr) {
            g_Toolkit.mainFrame = nullptr;
            delete ownFrame;
        }
        EditingFixture::TearDown();
    }
    // Types text into one of the popup's value fields and commits it as a
    // user does (Enter): the field reports what it holds.
    static void Type(int fieldId, const char* text)
    {
        PControl* field = FindToolControl(fieldId);
        ASSERT_NE(nullptr, field);
        ASSERT_EQ(CT_NUMBEREDIT, field->typeId);
        field->SetText(text);
        OnNumberFieldCommitted(static_cast<PNumberEdit*>(field), 1, 1, 0);
    }

    UiHandlers savedUi = {};
    PFrameWindow* ownFrame = nullptr;
};

// Each kind of colour the chooser edits: opened on its colour, a typed red
// is stored (+0.5, truncated) with the control's undo label and shown on
// the control's swatch; green and blue stay as they were.
TEST_F(ColourChooser, TypedValueReachesTheColourThatAsked)
{
    struct Case {
        int id;
        int dims;
        const char* label;
        uint8_t* (*colour)(Fractal* f);
    } cases[] = {
        {434, 1, "3D: Background Color", [](Fractal* f) { return &f->params3D->Backgroundred; }},
        {1072, 0, "Solid Color",
         [](Fractal* f) {
             return TypeParameters<EscapetimeParameters>(f)->insideColouring.SolidColor;
         }},
    };
    for (const Case& c : cases) {
        Fractal* f = Make(FT_ESCAPETIME, c.dims);
        uint8_t* colour = c.colour(f);
        colour[0] = 10, colour[1] = 20, colour[2] = 30;
        PColorSelector swatch(window, window->hwnd, nullptr, c.id, 0, 0, 20, 20, 0);
        swatch.row = BoundRowOfId(c.id);

        PressControl(&swatch, c.id);
        ASSERT_TRUE(g_ColorChoosePopup.IsOpen()) << c.id;
        PColorChooser* chooser = g_ColorChoosePopup.Chooser();
        ASSERT_NE(nullptr, chooser);
        EXPECT_EQ(10, chooser->rgba[0]) << "the chooser shows the colour it was opened with";
        EXPECT_EQ(30, chooser->rgba[2]);
        double shown = 0;
        ASSERT_TRUE(ReadControlNumber(1604, &shown));
        EXPECT_EQ(10, shown) << "the R field shows it too";

        const int steps = f->undoSteps.Count();
        Type(1604, "200.6");
        EXPECT_EQ(201, colour[0]) << c.id;
        EXPECT_EQ(20, colour[1]);
        EXPECT_EQ(30, colour[2]);
        EXPECT_EQ(steps + 1, f->undoSteps.Count());
        EXPECT_EQ(c.label, LastUndo(f));
        EXPECT_FALSE(TakeRecordedCommands(f).empty()) << "the picture follows";
        EXPECT_EQ(201, swatch.red);
        EXPECT_EQ(30, swatch.blue);
        ASSERT_TRUE(ReadControlNumber(1601, &shown));
        EXPECT_NEAR(chooser->hsl[0], shown, 0.06) << "the other model's fields follow";
    }
}

// A drag shows the colour at once but records it only when released; the
// lightness field recomputes red, green and blue before they are stored.
TEST_F(ColourChooser, DragIsRecordedOnRelease)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    f->params3D->Backgroundred = f->params3D->Backgroundgreen = f->params3D->Backgroundblue = 100;
    PColorSelector swatch(window, window->hwnd, nullptr, 434, 0, 0, 20, 20, 0);
    swatch.row = BoundRowOfId(434);
    PressControl(&swatch, 434);
    PColorChooser* chooser = g_ColorChoosePopup.Chooser();
    ASSERT_NE(nullptr, chooser);
    const int steps = f->undoSteps.Count();
    chooser->rgba[0] = 50;
    chooser->Notify(0);
    EXPECT_EQ(50, f->params3D->Backgroundred);
    EXPECT_EQ(50, swatch.red) << "the swatch follows the drag";
    EXPECT_EQ(steps, f->undoSteps.Count());
    chooser->Notify(1);
    EXPECT_EQ(steps + 1, f->undoSteps.Count());

    Type(1603, "255");
    EXPECT_EQ(255, f->params3D->Backgroundred) << "lightness 255 is white";
    EXPECT_EQ(255, f->params3D->Backgroundblue);
    {
        ScriptedBoxes boxes;
        Type(1606, "abc");
        EXPECT_EQ(255, f->params3D->Backgroundblue) << "a text that is no number changes nothing";
        ASSERT_EQ(1u, boxes.Count()) << "and is refused aloud";
        EXPECT_EQ("Not a number", boxes.Shown()[0].title);
    }

    // Closing the popup (its close box, or losing the activation) lets the
    // holder go of it; the next click opens a new one on the new colour.
    ConfirmWindowClose(g_ColorChoosePopup.window);
    EXPECT_FALSE(g_ColorChoosePopup.IsOpen());
    PressControl(&swatch, 434);
    ASSERT_TRUE(g_ColorChoosePopup.IsOpen());
    EXPECT_EQ(255, g_ColorChoosePopup.Chooser()->rgba[0]);
}

// The palette editor's swatch opens the chooser titled for the gradient on
// the selected knot's entry; the chosen colour sets that knot, a byte kept
// at 255; a drag is shown at once and recorded on release.
TEST_F(ColourChooser, GradientSwatchSetsTheSelectedKnot)
{
    Fractal* f = Make(FT_ESCAPETIME);
    Palette& p = f->palette;
    p.Rebuild();
    ASSERT_NE(nullptr, p.selectedKnot[0]);
    PColorSelector swatch(window, window->hwnd, nullptr, 2015, 0, 0, 20, 20, 0);
    swatch.row = BoundRowOfId(2015);
    ASSERT_NE(nullptr, swatch.row);
    // The palette editor's record holds its swatch while the window is open.
    struct Held {
        explicit Held(PControl* c) { g_PaletteEditorMain.colorSelection = c; }
        ~Held() { g_PaletteEditorMain.colorSelection = nullptr; }
    } held(&swatch);
    UR_ButtonClicked(2015);
    ASSERT_TRUE(g_ColorChoosePopup.IsOpen());
    char title[64] = "";
    GetWindowTextA(g_ColorChoosePopup.window->hwnd, title, sizeof title);
    EXPECT_STREQ("Gradient Color", title);
    const int entry = (int)(p.offset + 0.5) + (int)p.selectedKnot[0]->x;
    EXPECT_EQ(p.colorTable[entry].rgbRed, g_ColorChoosePopup.Chooser()->rgba[0]);

    const int steps = f->undoSteps.Count();
    Type(1604, "240");
    EXPECT_EQ(240, p.colorTable[entry].rgbRed);
    EXPECT_EQ("Palette changed", LastUndo(f));
    EXPECT_EQ(steps + 1, f->undoSteps.Count());

    PColorChooser* chooser = g_ColorChoosePopup.Chooser();
    chooser->rgba[1] = 300;
    chooser->Notify(0);
    EXPECT_EQ(255, p.colorTable[entry].rgbGreen) << "kept at 255, not wrapped";
    EXPECT_EQ(steps + 1, f->undoSteps.Count()) << "a drag is not recorded";
    chooser->Notify(1);
    EXPECT_EQ(steps + 2, f->undoSteps.Count());
}

}  // namespace
