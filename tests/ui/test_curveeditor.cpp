// The curve editor widget driven by real window messages: a drag follows
// the pointer (it moved from the saved positions, not adding each step to
// the last), clicks record no undo step, the hit test, adding knots, the
// rubber band, the keys (a knot always stays; no current knot does
// nothing), linked palette channels that lack a knot, and the painting of
// wrapped knots.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/HandlerBindings.h"
#include "document/DocumentSettings.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/widgets/DisplayField.h"
#include "document/Parameters3D.h"

namespace {

// A 300 x 200 editor: the plot runs from pixel 3 to 296 across and 3 to 196
// down, so with x over 0..293 and y over 0..193 a unit is a pixel: x at
// column 3 + x, y at row 196 - y.
class CurveEditorTest : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        StartToolkitOnce();
        saved = g_UiHandlers;
        BindWidgetCallbacks();
        folder = NewFolder("F");
        SetCurrentFolder(folder);
        fractal = Named("f");
        folder->AddFractal(fractal, false);
        folder->currentFractal = fractal;
        window = new PFrameWindow("curves", 4242, WT_TOOL, false, false, 0, 0, 360, 260, false, false);
    }
    void TearDown() override
    {
        delete window;  // deletes its curve editors
        g_UiHandlers = saved;
        FolderFixture::TearDown();
    }

    // The height-curve editors are bound to the fractal's height curve, so
    // that its undo steps see the knots change.
    PDisplayField* Editor(std::initializer_list<std::pair<double, double>> knots, int current, int id = 77)
    {
        PDisplayField* e = new PDisplayField(window, window->hwnd, id, 10, 10, 300, 200, NULL);
        if (e->IsHeightCurve()) {
            fractal->params3D->ClearControlPoints();
            e->knots = fractal->params3D->ControlPointList;
            e->current = &fractal->params3D->firstSelected;
        }
        e->SetXRange(0, 293);
        e->SetYRange(0, 193);
        e->ownMode = CURVE_MODE_CUBIC;
        for (const auto& k : knots)
            e->knots->Append(new CurveKnot(k.first, k.second));
        *e->current = AsKnot(e->knots->GetAt(current));
        if (*e->current != NULL)
            (*e->current)->selected = 1;
        return e;
    }

    static void Mouse(PDisplayField* e, UINT message, int x, int y, WPARAM keys = 0)
    {
        if (message != WM_LBUTTONUP && message != WM_MOUSEMOVE)
            keys |= MK_LBUTTON;
        SendMessageA(e->hwnd, message, keys, MAKELPARAM(x, y));
    }
    static void Drag(PDisplayField* e, int x0, int y0, int x1, int y1, WPARAM keys = 0)
    {
        Mouse(e, WM_LBUTTONDOWN, x0, y0, keys);
        Mouse(e, WM_MOUSEMOVE, x1, y1, keys | MK_LBUTTON);
        Mouse(e, WM_LBUTTONUP, x1, y1, keys);
    }
    static void Key(PDisplayField* e, WPARAM key, bool shift = false, bool ctrl = false)
    {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(state);
        SendMessageA(e->hwnd, WM_KEYDOWN, key, 1);
        state[VK_SHIFT] = state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }
    // "x:y" per knot, "s" selected, "c" current.
    static std::string Knots(const CurveEditor* e)
    {
        std::string out;
        for (ListNode* n = e->knots->GetHead(); n != NULL; n = n->next) {
            char text[64];
            snprintf(text, sizeof text, "%s%g:%g%s%s", out.empty() ? "" : " ", AsKnot(n)->x, AsKnot(n)->y,
                     AsKnot(n)->selected ? "s" : "", AsKnot(n) == e->Current() ? "c" : "");
            out += text;
        }
        return out;
    }
    int UndoSteps() const { return fractal->undoSteps.Count(); }

    UiHandlers saved;
    FractalFolder* folder = nullptr;
    Fractal* fractal = nullptr;
    PFrameWindow* window = nullptr;
};

// Every move goes from where the knot was at the press: two moves to the
// same place leave the knot there. The release records one undo step; a
// click on a knot that moves nothing records none.
TEST_F(CurveEditorTest, ADragFollowsThePointerAndAClickRecordsNothing)
{
    PDisplayField* e = Editor({{50, 50}, {150, 100}}, 1, HEIGHT_SPLINE_EDITOR);
    Mouse(e, WM_LBUTTONDOWN, 53, 146);
    Mouse(e, WM_MOUSEMOVE, 63, 146, MK_LBUTTON);
    Mouse(e, WM_MOUSEMOVE, 73, 126, MK_LBUTTON);
    Mouse(e, WM_MOUSEMOVE, 73, 126, MK_LBUTTON);
    EXPECT_EQ("70:70sc 150:100", Knots(e));
    Mouse(e, WM_LBUTTONUP, 73, 126);
    ASSERT_EQ(1, UndoSteps());
    EXPECT_STREQ("Height Field changed", fractal->undoSteps.GetTail()->name);

    Drag(e, 153, 96, 153, 96);
    EXPECT_EQ("70:70 150:100sc", Knots(e)) << "the click makes the knot current";
    EXPECT_EQ(1, UndoSteps()) << "a click is no change";
}

// The first of two knots within 5 pixels wins; a double click or a
// press with Ctrl adds a knot where none lies within 0.01; the band
// selects what it covers (with Shift added to the selection) and an empty
// band shrinks the selection to the current knot.
TEST_F(CurveEditorTest, HitTestAddingAndTheBand)
{
    PDisplayField* e = Editor({{50, 50}, {53, 50}}, 1);
    Drag(e, 58, 146, 58, 146);
    EXPECT_EQ("50:50sc 53:50", Knots(e));

    PDisplayField* add = Editor({{20, 20}}, 0, HEIGHT_SPLINE_EDITOR);
    Mouse(add, WM_LBUTTONDBLCLK, 103, 96);
    Mouse(add, WM_LBUTTONUP, 103, 96);
    Drag(add, 153, 146, 153, 146, MK_CONTROL);
    EXPECT_EQ("20:20 100:100 150:50sc", Knots(add)) << "added knots become current";
    Mouse(add, WM_LBUTTONDBLCLK, 103, 96);
    Mouse(add, WM_LBUTTONUP, 103, 96);
    EXPECT_EQ(3, add->knots->Count()) << "a double click on a knot adds none";
    EXPECT_EQ(2, UndoSteps());

    PDisplayField* band = Editor({{20, 20}, {40, 40}, {60, 60}}, 0);
    Drag(band, 33, 190, 53, 10);
    EXPECT_EQ("20:20 40:40sc 60:60", Knots(band)) << "the current knot left the selection";
    Drag(band, 53, 190, 73, 10, MK_SHIFT);
    EXPECT_EQ("20:20 40:40sc 60:60s", Knots(band));
    Drag(band, 200, 190, 220, 180);
    EXPECT_EQ("20:20 40:40sc 60:60", Knots(band));
    EXPECT_EQ(2, UndoSteps()) << "band selections record nothing";
}

TEST_F(CurveEditorTest, Keys)
{
    PDisplayField* e = Editor({{20, 20}, {40, 40}, {60, 60}}, 1);
    Key(e, VK_DELETE);
    EXPECT_EQ("20:20 60:60sc", Knots(e)) << "the knot after the deleted one becomes current";
    Key(e, VK_RIGHT, false, true);
    EXPECT_EQ("20:20sc 60:60", Knots(e)) << "Ctrl+Right wraps to the first knot";
    Key(e, VK_LEFT, false, true);
    EXPECT_EQ("20:20 60:60sc", Knots(e));
    Key(e, VK_HOME, true);
    EXPECT_EQ("20:20sc 60:60s", Knots(e)) << "Shift+Home selects from the first to the old current";
    Key(e, VK_RIGHT);
    Key(e, VK_UP);
    EXPECT_EQ("21:21sc 61:61s", Knots(e)) << "plain arrows move the selection";
    Key(e, VK_DELETE);
    Key(e, VK_BACK);
    EXPECT_EQ("61:61sc", Knots(e)) << "the last knot stays";

    // A unit narrower than a pixel: the knot still moves a whole pixel.
    PDisplayField* fine = Editor({{100, 10}}, 0);
    fine->SetXRange(0, 2930);
    Key(fine, VK_RIGHT);
    EXPECT_NEAR(110, AsKnot(fine->knots->GetHead())->x, 1e-9);

    // Without a current knot no key has anything to work on.
    PDisplayField* none = Editor({{10, 10}, {30, 30}}, 0);
    *none->current = NULL;
    for (WPARAM key : {VK_DELETE, VK_RIGHT, VK_HOME, VK_NEXT})
        Key(none, key);
    Key(none, VK_RIGHT, false, true);
    EXPECT_EQ("10:10s 30:30", Knots(none));
}

// In knot mode "all" the three channel editors act on the knot of the same
// index; a channel that lacks it is left alone.
TEST_F(CurveEditorTest, LinkedChannelsSkipAChannelWithoutTheKnot)
{
    Palette& palette = fractal->palette;
    palette.knotmode = KNOTMODE_ALL;
    PDisplayField* channels[3];
    for (int c = 0; c < 3; c++) {
        palette.ClearKnots(c);
        channels[c] = new PDisplayField(window, window->hwnd, PALETTE_CHANNEL_EDITOR + c, 10, 10, 300, 200, NULL);
        PDisplayField* e = channels[c];
        e->knots = &palette.knots[c];
        e->current = &palette.selectedKnot[c];
        e->offset = &palette.offset;
        e->wrap = true;
        e->period = 252;
        e->SetXRange(0, 251);
        e->SetYRange(0, 255);
        const int count = c == 2 ? 1 : 3;
        for (int k = 0; k < count; k++)
            palette.InsertKnot(c, 10 + 100 * k, 100);
        palette.selectedKnot[c] = AsKnot(palette.knots[c].GetHead());
        palette.selectedKnot[c]->selected = 1;
    }
    double px, py;
    channels[0]->ValueToPixel(210, 100, &px, &py);
    Drag(channels[0], NearestInt(px), NearestInt(py), NearestInt(px), NearestInt(py));
    EXPECT_EQ("10:100 110:100 210:100sc", Knots(channels[0]));
    EXPECT_EQ("10:100 110:100 210:100sc", Knots(channels[1]));
    EXPECT_EQ("10:100sc", Knots(channels[2])) << "the channel without a third knot";
    Key(channels[0], VK_DELETE);
    EXPECT_EQ(2, palette.knots[0].Count());
    EXPECT_EQ(2, palette.knots[1].Count());
    EXPECT_EQ(1, palette.knots[2].Count());
}

// A palette offset that carries a knot past 251 shows it at its position
// less 252; the position text of a palette channel is a whole number.
TEST_F(CurveEditorTest, WrappedKnotsAndThePositionText)
{
    HWND text = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 230, 100, 20, window->hwnd, NULL, NULL, NULL);
    PControl partner;
    partner.hwnd = text;
    PDisplayField* e = Editor({{240, 100}}, 0, PALETTE_CHANNEL_EDITOR);
    e->SetPartner(&partner);
    e->wrap = true;
    e->period = 252;
    e->SetXRange(0, 251);
    e->SetYRange(0, 255);
    e->ownOffset = 20;
    double px, py;
    e->ValueToPixel(8, 100, &px, &py);

    // The knot's square in a painting of the whole editor.
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    e->Paint(dc, RECT{0, 0, 300, 200});
    const int cx = NearestInt(px), cy = NearestInt(py);
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, cx, cy) & 0xFFFFFF);
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, cx - 3, cy) & 0xFFFFFF) << "the current knot's outline";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    Mouse(e, WM_MOUSEMOVE, 100, 100);
    char shown[32] = "";
    GetWindowTextA(text, shown, sizeof shown);
    double x, y;
    e->PixelToValue(100, 100, &x, &y);
    EXPECT_EQ(std::to_string(NearestInt(x)), shown);
    partner.hwnd = NULL;
    DestroyWindow(text);
}

// The palette channels paint the gradient strip the palette editor built
// (its pixel c at plot column c, white past its width) behind the curve,
// not colours of their own: blue, green, red on deep displays, indices
// into the selected display palette on 8-bit ones.
TEST_F(CurveEditorTest, PaletteChannelsPaintTheGradientStrip)
{
    GradientStrip views;
    const GradientStrip* const savedStrip = g_PaletteGradient;
    const int savedDepth = ScreenDepth;
    const HPALETTE savedPalette = g_Toolkit.displayPalette;
    g_PaletteGradient = &views;
    for (int i = 0; i < 256; i++)
        fractal->palette.colorTable[i] = RGBQUAD{0, 0, 255, 0};  // red, which the strip must hide
    PDisplayField* e = Editor({{200, 240}}, 0, PALETTE_CHANNEL_EDITOR);
    e->SetXRange(0, 251);
    e->SetYRange(0, 255);
    views.gradientWidth = 200;
    views.gradient.assign(294 * 3, 0);

    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const int row = e->plotTop + 20;
    auto paintedAt = [&](int column) {
        e->Paint(dc, RECT{0, 0, 300, 200});
        return GetPixel(dc, e->plotLeft + column, row) & 0xFFFFFF;
    };

    for (int c = 0; c < 200; c++) {
        views.gradient[3 * c] = (uint8_t)c;
        views.gradient[3 * c + 1] = (uint8_t)(255 - c);
        views.gradient[3 * c + 2] = 7;
    }
    EXPECT_EQ(RGB(7, 205, 50), paintedAt(50));
    EXPECT_EQ(RGB(7, 105, 150), paintedAt(150));
    EXPECT_EQ(RGB(255, 255, 255), paintedAt(250)) << "past the strip's width";

    ScreenDepth = 8;
    struct {
        WORD version, count;
        PALETTEENTRY entries[256];
    } logical = {0x300, 256, {}};
    for (int i = 0; i < 256; i++)
        logical.entries[i] = PALETTEENTRY{(BYTE)i, 40, (BYTE)(255 - i), 0};
    g_Toolkit.displayPalette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
    for (int c = 0; c < 200; c++)
        views.gradient[c] = (uint8_t)(c < 100 ? 30 : 220);
    EXPECT_EQ(RGB(30, 40, 225), paintedAt(50));
    EXPECT_EQ(RGB(220, 40, 35), paintedAt(150));

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(g_Toolkit.displayPalette);
    g_Toolkit.displayPalette = savedPalette;
    ScreenDepth = savedDepth;
    g_PaletteGradient = savedStrip;
}

}  // namespace
