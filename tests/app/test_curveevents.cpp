// The curve editors' glue: the knot drag (from the saved positions, cyclic
// wrap with the half-step below 0, limits of ordered and free editors, the
// nudge off an equal x), the band that is repainted, the palette channels
// moving together, knot creation by control id (with the height curve's)
// and the current knot's fields with wrapping and during a mouse drag; the
// Alpha Channel window's strips following its channel.
#include <gtest/gtest.h>

#include <math.h>
#include <string>
#include <vector>

#include "app/CurveEvents.h"
#include "app/HandlerBindings.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "document/FractalTask.h"
#include "document/colour/ColorModels.h"
#include "foundation/CurveKnot.h"
#include "tests/document/FolderTestSupport.h"
#include "document/Parameters3D.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/PaintedPanels.h"
#include "ui/Toolkit.h"
#include "ui/widgets/DisplayField.h"
#include "tests/toolwindows/ControlReading.h"

namespace {

std::vector<std::string> g_calls;

// 252 pixels over 0..251: one pixel is one unit of x; y 0..255 over 256.
void Place(CurveEditor& e, NodeList* list, bool cyclic, bool ordered)
{
    e.knots = list;
    e.SetXRange(0, 251);
    e.SetYRange(0, 255);
    e.plotLeft = e.plotTop = 0;
    e.plotWidth = 252;
    e.plotHeight = 256;
    e.plotRight = 251;
    e.plotBottom = 255;
    e.wrap = cyclic;
    e.period = 252;
    e.ownKeepOrder = ordered;
    e.keepOrder = &e.ownKeepOrder;
    e.focused = true;
}

// Placed as above; its repaints are recorded.
class Editor : public CurveEditor {
public:
    Editor() = default;
    Editor(NodeList* list, bool cyclic, bool ordered, int id = 425) { Bind(list, cyclic, ordered, id); }
    void Bind(NodeList* list, bool cyclic, bool ordered, int id)
    {
        controlId = id;
        Place(*this, list, cyclic, ordered);
    }
    void RedrawStrip(int l, int r) override
    {
        g_calls.push_back(std::to_string(controlId) + " " + std::to_string(l) + ".." + std::to_string(r));
    }
    void RedrawPlot() override { g_calls.push_back(std::to_string(controlId) + " plot"); }
};

// A drag step of one editor from the knots' present positions.
void Drag(CurveEditor& e, int dx, int dy, bool moveY, CurveBand* before, CurveBand* after)
{
    e.SaveKnotPositions();
    MoveKnotsOfEditor(e, dx, dy, moveY, before, after);
}

void Fill(NodeList* list, std::vector<double> xs, int selected)
{
    list->DeleteAllNodes();
    for (size_t i = 0; i < xs.size(); i++) {
        CurveKnot* k = new CurveKnot(xs[i], 100);
        k->selected = (int)i == selected;
        list->Append(k);
    }
}

std::vector<double> Xs(const NodeList& list)
{
    std::vector<double> xs;
    for (ListNode* n = list.GetHead(); n; n = n->next)
        xs.push_back(AsKnot(n)->x);
    return xs;
}

// Each case: knots, the selected one, the drag, the knots after (in order).
TEST(CurveDrag, WrapLimitsAndNudge)
{
    const struct {
        const char* what;
        bool cyclic, ordered;
        std::vector<double> xs;
        int selected, dx;
        std::vector<double> expected;
    } kCases[] = {
        {"cyclic: below 0 reappears near the end", true, false, {3, 100}, 0, -5, {100, 250}},
        {"cyclic: past the end starts again", true, false, {100, 250}, 1, 3, {1, 100}},
        {"cyclic: -0.5 .. 0 becomes 0, not the end", true, false, {0.5, 100}, 0, -1, {0, 100}},
        {"cyclic: just below -0.5 wraps", true, false, {0.4, 100}, 0, -1, {100, 251}},
        {"equal x moving right is nudged left", true, false, {10, 15, 100}, 0, 5, {14, 15, 100}},
        {"equal x moving left is nudged right", false, false, {10, 15, 100}, 1, -5, {10, 11, 100}},
        {"ordered: stops at the right neighbour", false, true, {10, 20, 30}, 1, 50, {10, 29, 30}},
        {"ordered: stops at the left neighbour", false, true, {10, 20, 30}, 1, -50, {10, 11, 30}},
        {"free: passes its neighbours", false, false, {10, 20, 30}, 0, 15, {20, 25, 30}},
        {"free: clamped to the range", false, false, {10, 20}, 1, 400, {10, 251}},
        {"free: not below the range", false, false, {10, 20}, 0, -400, {0, 20}},
    };
    NodeList knots;
    for (const auto& c : kCases) {
        Fill(&knots, c.xs, c.selected);
        Editor e(&knots, c.cyclic, c.ordered);
        CurveBand before, after;
        Drag(e, c.dx, 0, true, &before, &after);
        EXPECT_EQ(c.expected, Xs(knots)) << c.what;
    }
    knots.DeleteAllNodes();
}

// The editor passes the offset since the press at every step: each step
// starts from the saved position, so a drag of 5 then 10 pixels ends 10
// pixels away, not 15 (adding each step to the present position made the
// knot run away from the pointer).
TEST(CurveDrag, StepsStartFromTheSavedPosition)
{
    NodeList knots;
    Fill(&knots, {50, 200}, 0);
    Editor e(&knots, false, false);
    e.SaveKnotPositions();
    CurveBand before, after;
    for (int dx : {5, 10, 10, 3}) {
        MoveKnotsOfEditor(e, dx, -dx, true, &before, &after);
        EXPECT_EQ(50 + dx, AsKnot(knots.GetHead())->x) << dx;
        EXPECT_NEAR(100 + dx, AsKnot(knots.GetHead())->y, 1e-9) << dx;
    }
    EXPECT_TRUE(e.MovedSinceSaved());
    MoveKnotsOfEditor(e, 0, 0, true, &before, &after);
    EXPECT_FALSE(e.MovedSinceSaved());
    knots.DeleteAllNodes();
}

// The offset shifts the shown curve, not the stored x; y follows the
// pixels and stays in the y range; moveY false leaves y alone.
TEST(CurveDrag, OffsetAndY)
{
    NodeList knots;
    Fill(&knots, {50, 200}, 0);
    Editor e(&knots, true, false);
    double offset = 10;
    e.offset = &offset;
    CurveBand before, after;
    Drag(e, 5, -20, true, &before, &after);
    EXPECT_EQ(55, AsKnot(knots.GetHead())->x);
    EXPECT_NEAR(120, AsKnot(knots.GetHead())->y, 1e-9);
    Drag(e, 0, -500, true, &before, &after);
    EXPECT_EQ(255, AsKnot(knots.GetHead())->y);
    Drag(e, 0, 40, false, &before, &after);
    EXPECT_EQ(255, AsKnot(knots.GetHead())->y);
    knots.DeleteAllNodes();
}

// The band covers the neighbours' spans before and after; a single knot
// marks everything.
TEST(CurveDrag, ChangedBand)
{
    NodeList knots;
    Fill(&knots, {0, 51, 102, 153, 251}, 2);
    Editor e(&knots, false, false);
    CurveBand before, after;
    Drag(e, 60, 0, true, &before, &after);  // 102 -> 162, now between 153 and 251
    int low, high;
    ASSERT_TRUE(before.Extent(after, &low, &high));
    EXPECT_EQ(52, low);    // slot of 51
    EXPECT_EQ(255, high);  // slot of 251
    EXPECT_FALSE(before.marked[10]);

    Fill(&knots, {100}, 0);
    Drag(e, 1, 0, true, &before, &after);
    ASSERT_TRUE(before.Extent(after, &low, &high));
    EXPECT_EQ(0, low);
    EXPECT_EQ(255, high);
    knots.DeleteAllNodes();
}

// A palette channel editor as the palette editor window makes it (the
// glue finds it by its control id), placed like Editor, its repaints
// recorded.
class Channel : public PDisplayField {
public:
    Channel(HWND parent, int channel) : PDisplayField(nullptr, parent, PALETTE_CHANNEL_EDITOR + channel, 0, 0, 252, 256, nullptr)
    {
    }
    void RedrawStrip(int l, int r) override
    {
        g_calls.push_back(std::to_string(controlId) + " " + std::to_string(l) + ".." + std::to_string(r));
    }
    void RedrawPlot() override { g_calls.push_back(std::to_string(controlId) + " plot"); }
};

// The window layouts and a main frame, made once: the real palette editor
// and alpha channel windows open over them.
bool PrepareToolWindows()
{
    static bool s_Built = BuildWindowLayouts();
    if (g_Toolkit.mainFrame == nullptr)
        g_Toolkit.mainFrame = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
    return s_Built;
}

std::string Field(int id)
{
    char text[64] = "";
    ReadControlText(id, text, sizeof text);
    return text;
}

class CurveGlue : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        StartToolkitOnce();
        folder = NewFolder("F");
        SetCurrentFolder(folder);
        fractal = Named("f");
        folder->AddFractal(fractal, false);
        folder->currentFractal = fractal;
        g_calls.clear();
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        for (int c = 0; c < 3; c++) {
            Palette& p = fractal->palette;
            p.ClearKnots(c);
            p.InsertKnot(c, 0, 0);
            p.InsertKnot(c, 100, 128);
            p.InsertKnot(c, 200, 255);
            AsKnot(p.knots[c].GetAt(1))->selected = 1;
            p.selectedKnot[c] = AsKnot(p.knots[c].GetAt(1));
            channels[c] = new Channel(parent, c);
            Place(*channels[c], &p.knots[c], true, false);
            channels[c]->current = &p.selectedKnot[c];
        }
    }
    void TearDown() override
    {
        for (Channel* c : channels)
            delete c;
        DestroyWindow(parent);
        FolderFixture::TearDown();
    }
    FractalFolder* folder;
    Fractal* fractal;
    HWND parent;
    Channel* channels[3];
};

// Knot mode "all" drags the three channels together (y only in the
// dragged one) and repaints each; mode "each" only the dragged channel.
TEST_F(CurveGlue, PaletteChannelsMoveTogetherInKnotModeAll)
{
    fractal->palette.knotmode = KNOTMODE_ALL;
    for (Channel* e : channels)
        e->SaveKnotPositions();
    MoveSelectedKnots(channels[1], 10, -10);
    for (int c = 0; c < 3; c++) {
        CurveKnot* k = AsKnot(fractal->palette.knots[c].GetAt(1));
        EXPECT_EQ(110, k->x) << c;
        EXPECT_EQ(c == 1 ? 138.0 : 128.0, k->y) << c;
    }
    EXPECT_EQ(3u, g_calls.size());
    EXPECT_EQ("2002 0..200", g_calls.at(1));

    g_calls.clear();
    fractal->palette.knotmode = KNOTMODE_EACH;
    for (Channel* e : channels)
        e->SaveKnotPositions();
    MoveSelectedKnots(channels[2], -20, 0);
    EXPECT_EQ(90, AsKnot(fractal->palette.knots[2].GetAt(1))->x);
    EXPECT_EQ(110, AsKnot(fractal->palette.knots[0].GetAt(1))->x);
    EXPECT_EQ((std::vector<std::string>{"2003 0..200"}), g_calls);
}

TEST_F(CurveGlue, CreatePointByControlId)
{
    CurveKnot* knot = CreateCurvePoint(channels[1], 50, 77);
    ASSERT_NE(nullptr, knot);
    EXPECT_EQ(knot, fractal->palette.selectedKnot[1]);
    EXPECT_TRUE(knot->selected);
    EXPECT_EQ(4, fractal->palette.knots[1].Count());
    EXPECT_EQ(3, fractal->palette.knots[0].Count());
    EXPECT_EQ(nullptr, CreateCurvePoint(channels[1], 50, 10)) << "position taken";

    NodeList none;
    Editor alpha(&none, true, false, ALPHA_CURVE_EDITOR);
    Editor other(&none, false, true, 77);
    EXPECT_EQ(nullptr, CreateCurvePoint(&alpha, 10, 10)) << "no alpha window";
    EXPECT_EQ(nullptr, CreateCurvePoint(&other, 10, 10)) << "no curve of that id";
}

// The height curve's knot lands at the nearest whole position, becomes
// the current and only selected knot and records its undo step; with a
// calculation it commits "3D: Spline".
TEST_F(CurveGlue, HeightCurveKnot)
{
    NodeList heights;
    heights.Append(new CurveKnot(0, 0));
    heights.Append(new CurveKnot(100, 50));
    AsKnot(heights.GetHead())->selected = 1;
    Editor spline(&heights, false, true, HEIGHT_SPLINE_EDITOR);
    *spline.current = AsKnot(heights.GetHead());
    const int steps = fractal->undoSteps.Count();
    CurveKnot* knot = CreateCurvePoint(&spline, 40.6, 20);
    ASSERT_NE(nullptr, knot);
    EXPECT_EQ((std::vector<double>{0, 41, 100}), Xs(heights));
    EXPECT_EQ(knot, spline.Current());
    EXPECT_EQ(1, knot->selected);
    EXPECT_EQ(0, AsKnot(heights.GetHead())->selected);
    ASSERT_EQ(steps + 1, fractal->undoSteps.Count());
    EXPECT_STREQ("Height Field changed", fractal->undoSteps.GetTail()->name);
    EXPECT_EQ(nullptr, CreateCurvePoint(&spline, 41.2, 10)) << "position taken";

    // A shown fractal's own curve commits the new knot as "3D: Spline".
    FractalTask task;
    task.fractal = fractal;
    fractal->task = &task;
    fractal->params3D->ClearControlPoints();
    Editor own(fractal->params3D->ControlPointList, false, true, HEIGHT_SPLINE_EDITOR);
    own.current = &fractal->params3D->firstSelected;
    const int before = fractal->undoSteps.Count();
    ASSERT_NE(nullptr, CreateCurvePoint(&own, 70, 30));
    fractal->task = nullptr;
    EXPECT_GT(fractal->undoSteps.Count(), before);
    EXPECT_STREQ("3D: Spline", fractal->undoSteps.GetTail()->name);
    heights.DeleteAllNodes();
}

// The fields of the real palette editor and alpha channel windows: the
// palette index wraps past 251 and an RGB palette shows its HSV samples;
// the alpha index wraps by the editor's period.
TEST_F(CurveGlue, SelectionFieldsWrap)
{
    ASSERT_TRUE(PrepareToolWindows());
    BindPaletteEditorWindow();
    OpenToolWindow(WID_PALEDIT);
    RefreshPaletteEditorWindow(fractal);
    Palette& p = fractal->palette;
    p.colormodel = CM_RGB;
    p.Rebuild();
    p.offset = 200;  // knot 100 -> index 300 - 252 = 48
    const RGBQUAD c = p.colorTable[48];
    double rgb[3] = {p.modelValues[0][48], p.modelValues[1][48], p.modelValues[2][48]}, hsv[3];
    RgbToModel(CM_HSV, rgb, hsv);
    char expected[200];
    snprintf(expected, sizeof expected, "pos 100 rgb %d,%d,%d samples %.0f,%.0f,%.0f", c.rgbRed, c.rgbGreen,
             c.rgbBlue, hsv[0], hsv[1], hsv[2]);
    PDisplayField* red = PaletteChannelEditor(0);
    ASSERT_NE(nullptr, red);
    ASSERT_NE(channels[0], red) << "the window's own editor";
    auto shown = [] {
        return "pos " + Field(2012) + " rgb " + Field(2006) + "," + Field(2007) + "," + Field(2008) + " samples " +
               Field(2009) + "," + Field(2010) + "," + Field(2011);
    };
    red->focused = true;
    ShowCurveSelection(red);
    EXPECT_EQ(expected, shown());

    // Not the owner's focused editor: nothing.
    ShowTextIn(FindToolControl(2012), "");
    red->focused = false;
    ShowCurveSelection(red);
    EXPECT_EQ("", Field(2012));
    // Closed for good: a window kept for other controls (false) would stay
    // without any for the tests after.
    CloseToolWindow(WID_PALEDIT, true);

    OpenToolWindow(WID_ALPHAWIN);
    NodeList points;
    points.Append(new CurveKnot(5, 0));
    AsKnot(points.GetHead())->selected = 1;
    Editor alpha(&points, true, false, ALPHA_CURVE_EDITOR);
    alpha.period = 400;
    fractal->alphaChannel.offset = 398;  // 398 + 5 -> 3
    fractal->alphaChannel.alphaTable[3] = 77;
    ShowCurveSelection(&alpha);
    EXPECT_EQ("5", Field(2035));
    EXPECT_EQ("77", Field(2034));
    CloseToolWindow(WID_ALPHAWIN, true);
    points.DeleteAllNodes();
}

// A knot dragged with the mouse in the real palette editor: its fields
// follow it at every step, not only where the press was.
TEST_F(CurveGlue, DraggedKnotFieldsFollow)
{
    // The editor reaches the glue through the handlers the program binds.
    HandlerRecorder handlers;
    BindWidgetCallbacks();
    ASSERT_TRUE(PrepareToolWindows());
    BindPaletteEditorWindow();
    OpenToolWindow(WID_PALEDIT);
    fractal->palette.knotmode = KNOTMODE_EACH;
    fractal->palette.offset = 0;
    RefreshPaletteEditorWindow(fractal);
    PDisplayField* red = PaletteChannelEditor(0);
    ASSERT_NE(nullptr, red);
    CurveKnot* knot = AsKnot(fractal->palette.knots[0].GetAt(1));
    ASSERT_EQ(knot, red->Current());
    double px, py;
    red->ValueToPixel(knot->x, knot->y, &px, &py);
    const int x = (int)lround(px), y = (int)lround(py);
    SendMessageA(red->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ASSERT_EQ("100", Field(2012)) << "the pressed knot";
    for (int step : {12, 30}) {
        SendMessageA(red->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + step, y));
        EXPECT_NE(100, knot->x) << step;
        EXPECT_EQ(std::to_string((int)lround(knot->x)), Field(2012)) << step;
        const RGBQUAD c = fractal->palette.colorTable[(int)lround(knot->x)];
        EXPECT_EQ(std::to_string(c.rgbRed), Field(2006)) << step;
    }
    SendMessageA(red->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x + 30, y));
    CloseToolWindow(WID_PALEDIT, true);
}

// The bottom, middle and top of the insides of the Alpha Channel window's
// two strip panels, as their paint shows them; "none" while it is closed.
std::vector<COLORREF> AlphaStrips()
{
    std::vector<COLORREF> shown;
    for (PControl* control : {g_AlphaChannelMain.nop, g_AlphaChannelMain.nop2}) {
        if (control == nullptr || control->typeId != CT_NOP)
            return {};
        PNop* strip = static_cast<PNop*>(control);
        Canvas canvas(strip->width, strip->height, RGB(255, 0, 255));
        PaintNop(canvas.dc, strip, nullptr);
        const int x = strip->marginX + strip->innerWidth / 2;
        for (int y : {strip->marginY + strip->innerHeight - 1, strip->marginY + strip->innerHeight / 2, strip->marginY})
            shown.push_back(canvas.At(x, y));
    }
    return shown;
}

// Whether either strip panel waits to be painted again; both are made to
// wait for nothing.
bool AlphaStripsInvalidated()
{
    bool waiting = false;
    for (PControl* strip : {g_AlphaChannelMain.nop, g_AlphaChannelMain.nop2}) {
        waiting = GetUpdateRect(strip->hwnd, nullptr, FALSE) || waiting;
        ValidateRect(strip->hwnd, nullptr);
    }
    return waiting;
}

// The strips beside the alpha curve show the channel, its first entry at
// the bottom, and are painted again at each change of it: a point dragged
// in the curve, an undo, another fractal made current, the Smooth box.
// They were never painted: black inside, whatever the channel.
TEST_F(CurveGlue, TheAlphaStripsShowTheChannel)
{
    HandlerRecorder handlers;
    BindWidgetCallbacks();
    ASSERT_TRUE(PrepareToolWindows());
    BindOtherWindowContents();
    auto savedUpdate = g_Listings.updateToolWindow;
    g_Listings.updateToolWindow = &UpdateToolWindow;
    const int savedDepth = ScreenDepth, savedMode = DisplayMode;
    ScreenDepth = DisplayMode = 24;
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const std::vector<COLORREF> opaque(6, white), transparent(6, black);

    Fractal* escape = Named("e", FT_ESCAPETIME);
    folder->AddFractal(escape, false);
    SelectFractal(escape, true);
    AddUndoStep(escape, "Opened");
    OpenToolWindow(WID_ALPHAWIN);
    EXPECT_EQ(opaque, AlphaStrips());
    AlphaStripsInvalidated();

    // The channel's one point dragged to the bottom of the plot.
    PDisplayField* curve = static_cast<PDisplayField*>(FindToolControl(ALPHA_CURVE_EDITOR));
    ASSERT_NE(nullptr, curve);
    CurveKnot* point = AsKnot(escape->alphaChannel.points.GetHead());
    double px, py;
    curve->ValueToPixel(point->x, point->y, &px, &py);
    const int x = (int)lround(px), y = (int)lround(py);
    SendMessageA(curve->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(curve->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + 600));
    EXPECT_TRUE(AlphaStripsInvalidated()) << "during the drag";
    SendMessageA(curve->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y + 600));
    ASSERT_EQ(0, point->y);
    EXPECT_EQ(transparent, AlphaStrips());

    DoUndo(escape, 0);
    EXPECT_TRUE(AlphaStripsInvalidated()) << "after the undo";
    EXPECT_EQ(opaque, AlphaStrips()) << "after the undo";

    // Steps without smoothing: opaque, half, transparent along the entries.
    Fractal* other = Named("o", FT_ESCAPETIME);
    folder->AddFractal(other, false);
    AlphaChannel& steps = other->alphaChannel;
    steps.smooth = 0;
    const double points[][2] = {{120, 255}, {150, 128}, {250, 128}, {280, 0}, {399, 0}};
    for (const auto& p : points)
        steps.InsertPoint(p[0], p[1]);
    steps.Resample();
    SelectFractal(other, true);
    EXPECT_TRUE(AlphaStripsInvalidated()) << "another fractal";
    const COLORREF half = RGB(128, 128, 128);
    EXPECT_EQ((std::vector<COLORREF>{white, half, black, white, half, black}), AlphaStrips()) << "another fractal";
    // The Smooth box reshapes the channel between its points.
    EXPECT_TRUE(HandleButtonRequest(2036));
    EXPECT_TRUE(AlphaStripsInvalidated()) << "the Smooth box";

    CloseToolWindow(WID_ALPHAWIN, true);
    ScreenDepth = savedDepth;
    DisplayMode = savedMode;
    g_Listings.updateToolWindow = savedUpdate;
}

}  // namespace
