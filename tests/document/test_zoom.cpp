// Zooming and moving on fractals with a windowless task: the point under
// the pixel, rotated views, the animation's rectangles through the drawing
// seam, box zooms that do nothing, pass limits by the surviving values, a
// layered move, wheel turns over a layered picture, and the quaternion
// camera's zoom target.
#include <gtest/gtest.h>
#include <math.h>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/FractalTask.h"
#include "document/ImageSnapshot.h"
#include "calc/task/BareTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/Layer.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "ui/MouseWheel.h"

namespace {

// A plane fractal of w x h showing -2.5 .. 1.5 by 1.5 .. -1.5, with a task.
Fractal* PlaneFractal(int w = 640, int h = 480)
{
    PrepareDocumentModel();
    Fractal* f = new Fractal(FT_PLASMA, 0);
    f->header->Width = w;
    f->header->Height = h;
    f->typeParameters->SetCorners(-2.5, 1.5, 1.5, -1.5);
    EXPECT_NE(AttachBareTask(f), nullptr);
    return f;
}

void Free(Fractal* f)
{
    FreeBareTask(f);
    delete f;
}

double D(const BigNumber& b)
{
    return b.ToDouble();
}

void ExpectView(Fractal* f, double l, double t, double r, double b, const char* what)
{
    const ViewParameters* v = f->typeParameters;
    EXPECT_DOUBLE_EQ(D(v->TopLeftR), l) << what;
    EXPECT_DOUBLE_EQ(D(v->TopLeftI), t) << what;
    EXPECT_DOUBLE_EQ(D(v->BottomRightR), r) << what;
    EXPECT_DOUBLE_EQ(D(v->BottomRightI), b) << what;
}

TEST(Zoom, ZoomAtWorkedExamples)
{
    const struct {
        int type, col, row;
        double factor;
        double l, t, r, b;
        const char* what;
    } cases[] = {
        {FT_PLASMA, 320, 240, 2, -1.5, 0.75, 0.5, -0.75, "centre by 2: P = (-0.5, 0)"},
        {FT_PLASMA, 0, 0, 2, -3.5, 2.25, -1.5, 0.75, "top-left pixel by 2"},
        {FT_PLASMA, 7, 411, 0.5, -4.5, 3.0, 3.5, -3.0, "zooming out keeps the centre"},
        {FT_ESCAPETIME, 640, 480, 4, 1.0, -1.125, 2.0, -1.875, "bottom-right corner by 4"},
        {FT_ATTRACTOR, 320, 240, 2, -2.5, 1.5, 1.5, -1.5, "no zoom-box flag: unchanged"},
    };
    PrepareDocumentModel();
    for (const auto& c : cases) {
        Fractal* f = new Fractal(c.type, 0);
        f->header->Width = 640;
        f->header->Height = 480;
        f->typeParameters->SetCorners(-2.5, 1.5, 1.5, -1.5);
        f->ZoomAt(c.col, c.row, c.factor);
        ExpectView(f, c.l, c.t, c.r, c.b, c.what);
        delete f;
    }
}

// Turning back uses pi with ten decimals: a rotated view zoomed by 1 turns
// by Angle x (pi - 3.1415926535) / 180, moving each corner by about 1.5e-11
// of its distance from the rotation centre (Angle 30).
TEST(Zoom, RotatedViewTurnsBackWithShortPi)
{
    Fractal* f = PlaneFractal();
    f->typeParameters->Angle = 30;
    BigNumber x0[3], y0[3], x1[3], y1[3], cx, cy;
    f->GetViewCorners(x0, y0);
    f->GetRotationCentre(x0, y0, cx, cy);
    f->ZoomAt(320, 240, 1);
    f->GetViewCorners(x1, y1);
    for (int i = 0; i < 3; ++i) {
        double moved = hypot(D(x1[i] - x0[i]), D(y1[i] - y0[i]));
        double distance = hypot(D(x0[i] - cx), D(y0[i] - cy));
        EXPECT_NEAR(moved / distance, 30 * (3.141592653589793 - 3.1415926535) / 180, 1e-13) << i;
    }
    Free(f);
}

// The drawing seam of the animation, recorded.
struct Stretch {
    int dx, dy, dw, dh, sx, sy, sw, sh;
};
std::vector<Stretch> g_stretches;
std::vector<RECT> g_black;
DWORD g_now;

DWORD StepClock()
{
    return g_now += 20;
}

struct AnimationRecorder {
    AnimationRecorder()
    {
        saved = g_ZoomDisplay;
        savedTick = g_TickCount.Get();
        g_stretches.clear();
        g_black.clear();
        g_ZoomDisplay.beginFrames = [](Fractal*) { return true; };
        g_ZoomDisplay.paintBlack = [](Fractal*, int x0, int y0, int x1, int y1) {
            g_black.push_back(RECT{x0, y0, x1, y1});
        };
        g_ZoomDisplay.stretchImage = [](Fractal*, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
            g_stretches.push_back(Stretch{dx, dy, dw, dh, sx, sy, sw, sh});
        };
        g_TickCount = &StepClock;
    }
    ~AnimationRecorder()
    {
        g_ZoomDisplay = saved;
        g_TickCount = savedTick;
    }
    ZoomDisplay saved;
    DWORD (*savedTick)();
};

// A clock of 20 ms per call and ZoomSpeed 50 give frames at u = 1, after
// 20 and 40 ms, and the final frame u = 10000.
TEST(Zoom, AnimationRectangles)
{
    AnimationRecorder recorder;
    Fractal* f = PlaneFractal();
    f->Zoom(320, 240, 1, 0.5);
    ASSERT_EQ(g_stretches.size(), 4u);
    // Zooming out: the whole image shrinks to half about the centre, and
    // the last frame's four margins frame it.
    const Stretch& out = g_stretches.back();
    EXPECT_EQ(out.dx, 160);
    EXPECT_EQ(out.dy, 120);
    EXPECT_EQ(out.dw, 320);
    EXPECT_EQ(out.dh, 240);
    EXPECT_EQ(out.sw, 640);
    ASSERT_GE(g_black.size(), 4u);
    RECT left = g_black[g_black.size() - 4];
    EXPECT_EQ(left.right, 159);
    EXPECT_EQ(g_black.back().top, 361);

    // Zooming in by 2 at (160, 120): the first frame still shows about the
    // whole image, the last the quarter of the image about the pixel
    // (columns 0..319, rows 0..239 from the top), stretched over the whole
    // window.
    g_stretches.clear();
    f->Zoom(160, 120, 1, 2);
    ASSERT_EQ(g_stretches.size(), 4u);
    EXPECT_NEAR(g_stretches.front().sw, 640, 4);
    const Stretch& in = g_stretches.back();
    EXPECT_NEAR(in.sx, 0, 2);
    EXPECT_NEAR(in.sw, 320, 4);
    EXPECT_NEAR(in.sy, 240, 2);   // bottom-up rows
    EXPECT_NEAR(in.sh, 240, 4);
    EXPECT_EQ(in.dx, 0);
    EXPECT_EQ(in.dw, 640);

    // Without AnimatedZoom nothing is drawn.
    g_stretches.clear();
    g_AnimatedZoom = 0;
    f->Zoom(160, 120, 1, 2);
    g_AnimatedZoom = 1;
    EXPECT_TRUE(g_stretches.empty());
    Free(f);
}

// The click zoom clears the whole (Width + 1) x Height buffers, names its
// step by the factor (exactly 1 counts as in), and while a wheel snapshot
// is pending only recalculates.
TEST(Zoom, ClickZoomClearsRecordsAndHonoursSnapshot)
{
    Fractal* f = PlaneFractal(64, 48);
    const struct {
        double factor;
        const char* step;
    } cases[] = {{1.0, "Zoomed in"}, {0.9, "Zoomed out"}, {3.0, "Zoomed in"}};
    size_t cells = (size_t)f->GetBufferWidth() * 48;
    for (const auto& c : cases) {
        for (size_t i = 0; i < cells; ++i)
            f->task->values[i] = 1.0f;
        f->Zoom(10, 10, 0, c.factor);
        EXPECT_EQ(f->task->values[cells - 1], 0.0f) << c.factor;   // the spare column too
        ASSERT_NE(f->undoCursor, nullptr);
        EXPECT_STREQ(f->undoCursor->name, c.step);
    }
    int steps = f->undoSteps.Count();
    BigNumber left = f->typeParameters->TopLeftR;
    f->task->snapshot = new ImageSnapshot(f);
    f->Zoom(10, 10, 0, 2);
    EXPECT_TRUE(f->typeParameters->TopLeftR == left);
    EXPECT_EQ(f->undoSteps.Count(), steps);
    EXPECT_EQ(f->task->snapshot, nullptr);
    Free(f);
}

TEST(Zoom, BoxZoomsThatDoNothing)
{
    const struct {
        int box[4];   // x1, x2, y1, y2
        int shown;
        const char* what;
    } cases[] = {
        {{100, 100, 50, 200}, 1, "x1 = x2"},
        {{100, 300, 50, 50}, 1, "y1 = y2"},
        {{100, 300, 50, 200}, 0, "box not shown"},
        {{-10000, 300, 50, 200}, 1, "no box"},
    };
    for (const auto& c : cases) {
        Fractal* f = PlaneFractal();
        memcpy(f->task->selectionBox, c.box, sizeof c.box);
        f->task->selectionBoxShown = c.shown;
        f->ZoomToBox(1);
        ExpectView(f, -2.5, 1.5, 1.5, -1.5, c.what);
        EXPECT_EQ(f->task->selectionBox[1], c.box[1]) << c.what << ": the box stays";
        EXPECT_EQ(f->undoSteps.Count(), 0) << c.what;
        Free(f);
    }
    // A box zoom removes the box.
    Fractal* f = PlaneFractal();
    int box[4] = {100, 300, 50, 200};
    memcpy(f->task->selectionBox, box, sizeof box);
    f->task->selectionBoxShown = 1;
    f->ZoomToBox(0);
    EXPECT_EQ(f->task->selectionBox[0], -10000);
    EXPECT_EQ(f->task->selectionBoxShown, 0);
    EXPECT_STREQ(f->undoCursor->name, "Zooming out");
    Free(f);
}

// On a completely calculated 64 x 48 image (65 x 48 values) the pass limit
// follows the share of values that survive the shift; a shift of Width - 10
// or more clears everything.
TEST(Zoom, MovePassLimitBySurvivingValues)
{
    const struct {
        int dx, dy, passLimit;
    } cases[] = {
        {0, 0, 1}, {44, 0, 2}, {50, 30, 3}, {52, 35, 4}, {54, 0, 4}, {-20, -10, 1},
    };
    for (const auto& c : cases) {
        Fractal* f = PlaneFractal(64, 48);
        size_t cells = (size_t)f->GetBufferWidth() * 48;
        for (size_t i = 0; i < cells; ++i)
            f->task->values[i] = 1.0f;
        f->Move(c.dx, c.dy, 1);
        EXPECT_EQ(f->task->passLimit, c.passLimit) << c.dx << "," << c.dy;
        EXPECT_EQ(f->task->command, FTC_CONTINUE);
        EXPECT_EQ(f->task->rowsMoved, 1);
        // Moving the content right and down shows what lay left and above.
        double step = 4.0 / 64;
        ExpectView(f, -2.5 - c.dx * step, 1.5 + c.dy * step * 0.75 * 64 / 48, 1.5 - c.dx * step,
                   -1.5 + c.dy * step * 0.75 * 64 / 48, "moved view");
        Free(f);
    }
}

// Each view change on every type, at 8 bits where the type draws them and
// at 24: a type whose window zooms or moves by it records one step and
// changes the view its entry holds (the plane's corners, a quaternion's
// camera); any other keeps its entry and records nothing. The changes now run
// through one walk for every type: none may stumble over a type's buffers.
TEST(Zoom, EveryTypeAtBothDepths)
{
    PrepareDocumentModel();
    LoadShippedFormulas();
    const int types[] = {FT_PLASMA,  FT_DYNAMICSYSTEM, FT_LSYSTEM, FT_IFS,      FT_ESCAPETIME,
                         FT_LAYERED, FT_QUATERNION,    FT_IMAGE,   FT_ATTRACTOR};
    const struct {
        const char* what;
        bool (*applies)(const Fractal*);
        void (*change)(Fractal*);
    } changes[] = {
        {"click zoom", [](const Fractal* f) { return KindOf(f).zoomBox; },
         [](Fractal* f) { f->Zoom(20, 10, 0, 2.0); }},
        {"box zoom", [](const Fractal* f) { return KindOf(f).zoomBox; },
         [](Fractal* f) {
             const int box[4] = {8, 40, 6, 30};
             memcpy(f->task->selectionBox, box, sizeof box);
             f->task->selectionBoxShown = 1;
             f->ZoomToBox(1);
         }},
        {"drag", [](const Fractal* f) { return KindOf(f).moveByDragging || HasOwnRenderer(f); },
         [](Fractal* f) { f->Move(5, 3, 1); }},
    };
    for (int type : types)
        for (int depth : {8, 24}) {
            if (depth == 8 && KindOf(type).trueColour)
                continue;
            for (const auto& c : changes) {
                SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(type) + ", " + std::to_string(depth) +
                             " bits");
                Fractal* f = new Fractal(type, 0);
                f->header->Width = 64;
                f->header->Height = 48;
                f->header->DisplayDepth = depth;
                ASSERT_NE(AttachBareTask(f), nullptr);
                char* before = f->GetParameterText();
                ASSERT_NE(before, nullptr);
                const int steps = f->undoSteps.Count();
                c.change(f);
                char* after = f->GetParameterText();
                ASSERT_NE(after, nullptr);
                // A layered fractal's view is its layers' (it has none here).
                const bool inEntry = KindOf(f).viewArea || HasOwnRenderer(f);
                EXPECT_EQ(c.applies(f) && inEntry, strcmp(before, after) != 0);
                EXPECT_EQ(steps + (c.applies(f) ? 1 : 0), f->undoSteps.Count());
                free(before);
                free(after);
                Free(f);
            }
        }
}

// A layered move moves each following layer, records one "Moving fractal"
// on the layered fractal and none per layer.
TEST(Zoom, LayeredMoveRecordsOneStep)
{
    PrepareDocumentModel();
    Fractal* base = new Fractal(FT_LAYERED, 0);
    base->header->Width = 64;
    base->header->Height = 48;
    ASSERT_NE(AttachBareTask(base), nullptr);
    LayeredParameters* block = TypeParameters<LayeredParameters>(base);
    std::vector<Fractal*> layers;
    for (int i = 0; i < 2; ++i) {
        Fractal* lf = PlaneFractal(64, 48);
        Layer* layer = new Layer();
        layer->fractal = lf;
        lf->layer = layer;
        lf->baseFractal = base;
        block->layers.Append(layer);
        layers.push_back(lf);
    }
    base->Move(8, 0, 1);
    EXPECT_EQ(base->undoSteps.Count(), 1);
    EXPECT_STREQ(base->undoCursor->name, "Moving fractal");
    for (Fractal* lf : layers) {
        EXPECT_EQ(lf->undoSteps.Count(), 0);
        EXPECT_DOUBLE_EQ(D(lf->typeParameters->TopLeftR), -3.0);
    }
    while (ListNode* n = block->layers.GetHead()) {
        block->layers.Remove(n);
        Layer* layer = static_cast<Layer*>(n);
        layer->fractal->baseFractal = nullptr;
        layer->fractal->layer = nullptr;
        Free(layer->fractal);
        delete layer;
    }
    Free(base);
}

// A layered fractal of windowless fractals, the layered fractal first;
// frees them all.
class LayerPicture {
public:
    LayerPicture(int w, int h) { outer = Make(FT_LAYERED, w, h); }
    // A layer of layered at whole pixels left, bottom of its picture.
    Fractal* Add(Fractal* layered, int type, int w, int h, int left, int bottom)
    {
        Fractal* f = Make(type, w, h);
        Layer* layer = new Layer();
        layer->fractal = f;
        layer->leftOffset = left;
        layer->bottomOffset = bottom;
        f->layer = layer;
        f->baseFractal = layered;
        TypeParameters<LayeredParameters>(layered)->layers.Append(layer);
        return f;
    }
    ~LayerPicture()
    {
        for (size_t i = all.size(); i-- > 0;) {
            Fractal* f = all[i];
            if (Layer* layer = f->layer) {
                TypeParameters<LayeredParameters>(f->baseFractal)->layers.Remove(layer);
                f->layer = nullptr;
                f->baseFractal = nullptr;
                layer->fractal = nullptr;
                delete layer;
            }
            Free(f);
        }
    }
    Fractal* outer = nullptr;
    std::vector<Fractal*> all;

private:
    Fractal* Make(int type, int w, int h)
    {
        Fractal* f = new Fractal(type, 0);
        f->header->Width = w;
        f->header->Height = h;
        EXPECT_NE(AttachBareTask(f), nullptr);
        all.push_back(f);
        return f;
    }
};

// One axis of a map of pixels: a x pixel + b.
struct AxisMap {
    long double a = 1, b = 0;
    long double operator()(long double pixel) const { return a * pixel + b; }
};

// Every zoom of a layered picture (wheel turns, click zooms in and out,
// box zooms in and out) zooms it as one at every depth, whatever a layer's
// size and offsets: after the zooms, each fractal's view shows at each
// pixel what the layered fractal's own zooms of its pixels put there,
// worked out here in long double from each zoom's rule (a wheel turn
// brings the point one fifth of the way from the centre to the pointer to
// the centre, a backward turn and a click zoom out zoom about the centre,
// a click zoom in about the pixel clicked, a box zoom in fills the picture
// with the box, one out puts the picture into the box) and the
// composition's (a layer's rows line up with the picture's at the bottom).
// Each layer zoomed about its own pointer lay 41 pixels off after ten
// forward turns at offset 40; a backward turn about its own centre slid it
// 6.7 pixels, and layers that coincided stood 8 pixels apart after one turn
// in and one out. A click or box zoom that brought each layer's own pixel
// under the point or box to its centre put it its offsets off, and took a
// layer lower than the picture a row count off.
TEST(Zoom, EveryZoomZoomsTheLayeredPictureAsOne)
{
    PrepareDocumentModel();
    // One zoom of the outer picture: the pointer or pixel (rows from the
    // top) and its factor, or a box (corners, rows from the top).
    enum Kind { NONE, WHEEL_IN, WHEEL_OUT, CLICK, BOX_IN, BOX_OUT };
    struct Step {
        Kind kind;
        int x, y;
        double factor;
        int x2, y2;
    };
    const struct {
        const char* what;
        int times;
        Step steps[3];
    } cases[] = {
        {"ten wheel turns in and ten out", 10, {{WHEEL_IN, 150, 30}, {WHEEL_OUT}}},
        {"one wheel turn in and one out", 1, {{WHEEL_IN, 37, 81}, {WHEEL_OUT}}},
        {"click zooms in", 1, {{CLICK, 150, 30, 2.0}, {CLICK, 37, 81, 3.0}}},
        {"click zooms out", 2, {{CLICK, 150, 30, 1 / 2.0}, {CLICK, 37, 81, 1 / 3.0}}},
        {"click in, out, in", 1, {{CLICK, 60, 70, 4.0}, {CLICK, 10, 10, 1 / 2.0}, {CLICK, 190, 5, 2.5}}},
        {"a box zoom in off the centre", 1, {{BOX_IN, 120, 10, 0, 180, 40}}},
        {"a box zoom out off the centre", 1, {{BOX_OUT, 20, 55, 0, 90, 95}}},
        {"box zooms in and out", 2, {{BOX_IN, 30, 60, 0, 110, 90}, {BOX_OUT, 140, 5, 0, 190, 70}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int W = 200, H = 100;
        LayerPicture picture(W, H);
        Fractal* outer = picture.outer;
        // Shifted shows what Base shows, 40 pixels to the right and 25
        // lower: its pixel (col, row) is Base's (col + 40, row + 25).
        Fractal* base = picture.Add(outer, FT_PLASMA, W, H, 0, 0);
        Fractal* shifted = picture.Add(outer, FT_PLASMA, W, H, 40, -25);
        picture.Add(outer, FT_PLASMA, 120, 90, -25, 10);
        Fractal* mid = picture.Add(outer, FT_LAYERED, 160, 80, 30, 20);
        picture.Add(mid, FT_PLASMA, 100, 60, 40, -25);
        picture.Add(mid, FT_PLASMA, 160, 80, -25, 40);
        base->typeParameters->SetCorners(-2.5, 1.5, 1.5, -1.5);
        shifted->typeParameters->SetCorners(-2.5 + 40 * 0.02, 1.5 - 25 * 0.03, 1.5 + 40 * 0.02, -1.5 - 25 * 0.03);
        outer->typeParameters->SetCorners(-2, 1, 2, -1);
        for (size_t i = 3; i < picture.all.size(); ++i)
            picture.all[i]->typeParameters->SetCorners(-1 - 0.1 * i, 0.5 + 0.2 * i, 1.5, -0.7);

        // Each fractal: its offsets from the outer picture's pixels (rows
        // from the top), its size and its view before the zooms.
        struct Start {
            int dx, dy, w, h;
            long double left, top, right, bottom;
        };
        std::vector<Start> starts;
        for (Fractal* f : picture.all) {
            int left = 0, bottom = 0;
            for (const Fractal* g = f; g->layer; g = g->baseFractal) {
                left += (int)g->layer->leftOffset;
                bottom += (int)g->layer->bottomOffset;
            }
            const int w = f->header->Width, h = f->header->Height;
            // Stored rows from the bottom: the layer's row r is the
            // picture's r + bottom.
            const ViewParameters* v = f->typeParameters;
            starts.push_back({left, (H - 1 - bottom) - (h - 1), w, h, D(v->TopLeftR), D(v->TopLeftI),
                              D(v->BottomRightR), D(v->BottomRightI)});
        }

        // The outer picture's pixels now to those before the zooms; each
        // zoom's new pixel p was the old pixel a p + b.
        AxisMap columns, rows;
        auto then = [](AxisMap& m, long double a, long double b) { m = {m.a * a, m(b)}; };
        auto zoom = [&](const Step& s) {
            long double k = 1.2L, pc = W / 2, pr = H / 2;
            switch (s.kind) {
            case NONE: return;
            case WHEEL_IN:
            case WHEEL_OUT:
                WheelZoomAt(outer, s.x, s.y, s.kind == WHEEL_IN);
                if (s.kind == WHEEL_IN) {
                    const int up = H - 1 - s.y;
                    pc = (int)((s.x - W / 2) * 0.2 + W / 2);
                    pr = H - 1 - (int)((up - H / 2) * 0.2 + H / 2);
                } else {
                    k = 1 / 1.2L;
                }
                break;
            case CLICK:
                outer->Zoom(s.x, s.y, 0, s.factor);
                k = s.factor;
                if (s.factor >= 1)
                    pc = s.x, pr = s.y;
                break;
            case BOX_IN:
            case BOX_OUT: {
                const int box[4] = {s.x, s.x2, s.y, s.y2};
                memcpy(outer->task->selectionBox, box, sizeof box);
                outer->task->selectionBoxShown = 1;
                outer->ZoomToBox(s.kind == BOX_IN);
                const long double across = (long double)(s.x2 - s.x) / W, down = (long double)(s.y2 - s.y) / H;
                if (s.kind == BOX_IN) {
                    then(columns, across, s.x);
                    then(rows, down, s.y);
                } else {
                    then(columns, 1 / across, -s.x / across);
                    then(rows, 1 / down, -s.y / down);
                }
                return;
            }
            }
            // The new pixel p was the old pixel P + (p - centre) / k.
            then(columns, 1 / k, pc - W / 2.0L / k);
            then(rows, 1 / k, pr - H / 2.0L / k);
        };
        for (const Step& s : c.steps)
            for (int i = 0; i < c.times; ++i)
                zoom(s);

        bool boxed = false;
        for (const Step& s : c.steps)
            boxed = boxed || s.kind == BOX_IN || s.kind == BOX_OUT;
        for (size_t i = 0; i < picture.all.size(); ++i) {
            // A box zoom leaves a layered fractal's own view, which shows
            // nothing, as it is.
            if (boxed && !KindOf(picture.all[i]).viewArea)
                continue;
            const Start& s = starts[i];
            const ViewParameters* v = picture.all[i]->typeParameters;
            // The view's corners are its pixels (0, 0) and (w, h).
            const long double expected[4] = {
                s.left + (s.right - s.left) * (columns(0 + s.dx) - s.dx) / s.w,
                s.top + (s.bottom - s.top) * (rows(0 + s.dy) - s.dy) / s.h,
                s.left + (s.right - s.left) * (columns(s.w + s.dx) - s.dx) / s.w,
                s.top + (s.bottom - s.top) * (rows(s.h + s.dy) - s.dy) / s.h,
            };
            const long double actual[4] = {D(v->TopLeftR), D(v->TopLeftI), D(v->BottomRightR), D(v->BottomRightI)};
            const long double pixel[2] = {(actual[2] - actual[0]) / s.w, (actual[3] - actual[1]) / s.h};
            for (int k = 0; k < 4; ++k)
                EXPECT_LT(fabsl((actual[k] - expected[k]) / pixel[k % 2]), 0.5L)
                    << "fractal " << i << " at offsets " << s.dx << ", " << s.dy << ": corner value " << k
                    << " is " << (double)actual[k] << ", the picture puts " << (double)expected[k];
        }

        // Base and Shifted still show the same point at the picture's
        // centre and corners.
        const ViewParameters* b = base->typeParameters;
        const ViewParameters* t = shifted->typeParameters;
        const double bw = D(b->BottomRightR - b->TopLeftR) / W, bh = D(b->BottomRightI - b->TopLeftI) / H;
        const double tw = D(t->BottomRightR - t->TopLeftR) / W, th = D(t->BottomRightI - t->TopLeftI) / H;
        const int points[][2] = {{100, 50}, {40, 25}, {199, 99}};
        for (const auto& p : points) {
            const double re = D(b->TopLeftR) + bw * p[0], im = D(b->TopLeftI) + bh * p[1];
            const double shiftedRe = D(t->TopLeftR) + tw * (p[0] - 40), shiftedIm = D(t->TopLeftI) + th * (p[1] - 25);
            EXPECT_LT(hypot((re - shiftedRe) / bw, (im - shiftedIm) / bh), 1.0)
                << "Base and Shifted part at the picture's pixel " << p[0] << ", " << p[1];
        }
    }
}

// The quaternion zoom aims at the surface under the pixel; a background
// pixel within 2 s of a hit aims at the same target, later at the viewpoint.
TEST(Zoom, QuaternionZoomTarget)
{
    PrepareDocumentModel();
    DWORD (*savedTick)() = g_TickCount.Get();
    g_TickCount = [] { return g_now; };
    Fractal* f = new Fractal(FT_QUATERNION, 0);
    f->header->Width = 64;
    f->header->Height = 48;
    ASSERT_NE(AttachBareTask(f), nullptr);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    // A hit half way along the ray of a pixel in the upper left part.
    float* depth = static_cast<float*>(f->task->plane0->data);
    int col = 10, row = 5;
    depth[(47 - row) * f->GetBufferWidth() + col] = 0.5f;
    g_now = 100000;
    f->ZoomAt(col, row, 2);
    EXPECT_EQ(q->zoomTargetTime, 100000);
    double target[3] = {q->zoomTarget[0], q->zoomTarget[1], q->zoomTarget[2]};
    // Upper left of the image: above and to the left of the viewpoint as
    // the camera looks (top vector +y, looking along +z).
    EXPECT_GT(target[1], q->Viewpoint_y - 1e-9);
    EXPECT_LT(target[0], 0.0);

    // Background 1.5 s later: the same target, the observer on its way there.
    double before[3] = {q->Obs_x, q->Obs_y, q->Obs_z};
    g_now += 1500;
    f->ZoomAt(40, 40, 2);
    EXPECT_EQ(q->zoomTargetTime, (int)g_now);
    double a[3] = {target[0] - before[0], target[1] - before[1], target[2] - before[2]};
    double b[3] = {q->Obs_x - before[0], q->Obs_y - before[1], q->Obs_z - before[2]};
    double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    EXPECT_NEAR(hypot(hypot(cross[0], cross[1]), cross[2]), 0.0, 1e-9);
    EXPECT_GT(b[0] * a[0] + b[1] * a[1] + b[2] * a[2], 0.0);

    // 2.5 s later the target is the viewpoint: the observer moves towards it.
    g_now += 2500;
    int lastTime = q->zoomTargetTime;
    double v[3] = {q->Viewpoint_x, q->Viewpoint_y, q->Viewpoint_z};
    double o[3] = {q->Obs_x, q->Obs_y, q->Obs_z};
    f->ZoomAt(40, 40, 2);
    EXPECT_EQ(q->zoomTargetTime, lastTime);
    double share = 1 - 1 / (log(2.0) + 1);
    EXPECT_NEAR(q->Obs_z, o[2] + (v[2] - o[2]) * share, 1e-12);

    // A column one past the right edge is no pixel: the depth that lies
    // after its row's last one (the next row's first) is no hit.
    g_now += 2500;
    depth[(47 - 20) * f->GetBufferWidth() + 64] = 0.5f;
    f->ZoomAt(64, 20, 2);
    EXPECT_EQ(q->zoomTargetTime, lastTime);
    FreeBareTask(f);
    delete f;
    g_TickCount = savedTick;
}

}  // namespace
