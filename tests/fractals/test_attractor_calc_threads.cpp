// The attractor calculator on a windowless task: maps that send every point
// to one fixed point light exactly the pixels the camera projects them to,
// with one and with four workers; hidden maps draw nothing; a fixed seed
// repeats an image; a run reaches its point target; a stop through the
// task's thread (new Thread( of the task) is answered while the sender polls,
// and one pending during the set-up at the set-up's next step; bad maps give
// their result codes and messages.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <string.h>
#include <fstream>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/FractalTask.h"
#include "calc/escapetime/PixelRoutine.h"
#include "calc/task/Plot.h"
#include "calc/task/TaskLifecycle.h"
#include "compiler/CodeTemplate.h"
#include "compiler/FormulaCompiler.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "foundation/Guard.h"
#include "calc/task/TaskHooks.h"
#include "document/Fractal.h"
#include "formulas/FormulaKind.h"
#include "document/QuaternionParameters.h"
#include "document/AttractorFormula.h"
#include "fractals/attractor/AttractorProgram.h"
#include "tests/fractals/ShippedEntry.h"
#include "fractals/attractor/CalculateAttractor.h"
#include "fractals/attractor/CalculationPreview.h"
#include "view3d/OpenGLRenderer.h"
#include "tests/support/ImageParameters.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/Waits.h"

namespace {

// A map that sends every point to (x, y, z).
std::string FixedPointMap(double x, double y, double z)
{
    char text[200];
    snprintf(text, sizeof text, "fixed(ATTRACTOR)\n{\n\tvoid loop(void)\n\t{\n\t\tz = vector(%g, %g, %g);\n\t}\n}\n", x,
             y, z);
    return text;
}

const int kWidth = 48, kHeight = 36;
// Observer 5 in front of the origin, vertical field of view 60 degrees:
// one unit at the origin's distance spans kHeight / 2 / (5 tan 30°) pixels.
const double kPixelsPerUnit = kHeight / 2.0 / (5 * tan(3.14159265358979 / 6));

class Rig {
public:
    // A started task thread takes commands; the others never look at the
    // command word, so the tests call the calculator themselves.
    explicit Rig(int workers, double maxiter = 0.02, bool started = false)
    {
        InitProcessorFeatures();
        fixupTemplates();
        g_AttractorWorkers = workers;
        g_AttractorSeed = 4711;
        fractal = new Fractal(FT_ATTRACTOR, 0);
        fractal->header->Width = kWidth;
        fractal->header->Height = kHeight;
        block = TypeParameters<AttractorParameters>(fractal);
        block->formulas.DeleteAllNodes();
        block->colouring.parameters.DeleteAllNodes();
        block->colouring.functions.DeleteAllNodes();
        // white points of their own colour: the test palette has no colours
        block->colouring.holder->SetSource(
            "White(ATTRACTOR)\n{\n\tvoid loop(void)\n\t{\n\t\tpixelcolor = rgb(1, 1, 1);\n\t}\n}\n");
        block->colouring.SetNames("", "White", "White");
        block->Maxiter = maxiter;
        block->RenderMode = 2;   // Plasma shows the points' own colour
        block->weightRadius = 0;
        block->Oversample = 0;
        block->FilterRadius = 0.1;   // a 1 x 1 filter: one cell, one pixel
        block->Obs_x = block->Obs_y = 0, block->Obs_z = 5;
        block->Viewpoint_x = block->Viewpoint_y = block->Viewpoint_z = 0;
        block->top_x = block->top_z = 0, block->top_y = 1;
        block->FieldOfView = 60;
        block->followObject = 0;
        memset(block->BackgroundColor, 0, sizeof block->BackgroundColor);
        created = CreateFractalTask(fractal, 1, started ? 1 : 0, 0, 0, 0, 0);
        task = fractal->task;
    }
    ~Rig()
    {
        if (fractal->task)
            DeleteFractalTask(fractal, 0, 0, 0);
        delete fractal;
        g_AttractorWorkers = 0;
        g_AttractorSeed = 0;
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    AttractorTransformation* AddMap(const std::string& text, const char* name, int flags = 0)
    {
        AttractorFormula* formula = new AttractorFormula();
        formula->flags = flags;
        AttractorTransformation* t = new AttractorTransformation(formula);
        t->holder = new FormulaHolder(FK_ITERATION);
        if (!text.empty())
            t->holder->SetSource(text.c_str());
        strcpy(t->entryName, name);
        strcpy(t->foundName, name);
        formula->transformations.Append(t);
        block->formulas.Append(formula);
        return t;
    }

    // Pixels (x, row from the top) that differ from the black background.
    std::set<std::pair<int, int>> Lit() const
    {
        std::set<std::pair<int, int>> lit;
        int stride = fractal->GetImageStride();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = task->imageBits + ((size_t)y * stride + x) * 3;
                if (p[0] || p[1] || p[2])
                    lit.insert({x, kHeight - 1 - y});
            }
        return lit;
    }
    std::vector<unsigned char> Image() const
    {
        return std::vector<unsigned char>(task->imageBits,
                                          task->imageBits + (size_t)fractal->GetImageStride() * kHeight * 3);
    }

    Fractal* fractal;
    FractalTask* task;
    AttractorParameters* block;
    int created;
};

}  // namespace

TEST(AttractorCalculation, FixedPointsLightTheirProjectedPixels)
{
    const double x = 1.7, y = 1.0;
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(workers);
        Rig rig(workers);
        ASSERT_EQ(rig.created, 0);
        rig.AddMap(FixedPointMap(0, 0, 0), "origin");
        rig.AddMap(FixedPointMap(x, 0, 0), "right");
        rig.AddMap(FixedPointMap(0, y, 0), "up");
        ASSERT_EQ(CalculateAttractor(rig.fractal), 0);
        EXPECT_GE(rig.task->attractorPointCount, rig.block->Maxiter * 1e6);
        std::set<std::pair<int, int>> lit = rig.Lit();
        ASSERT_EQ(lit.size(), 3u);
        // the origin lies on the view's centre
        std::pair<int, int> origin(-1, -1);
        for (auto p : lit)
            if (abs(p.first - kWidth / 2) <= 1 && abs(p.second - kHeight / 2) <= 1)
                origin = p;
        ASSERT_NE(origin.first, -1) << "nothing at the centre";
        int rows = 0, columns = 0;
        for (auto p : lit) {
            if (p == origin)
                continue;
            if (p.second == origin.second) {
                // x = 1.7 goes sideways by its projected distance
                EXPECT_LT(fabs(abs(p.first - origin.first) - x * kPixelsPerUnit), 1.0) << p.first;
                ++rows;
            } else if (p.first == origin.first) {
                // y = 1 goes up (rows counted from the top get smaller)
                EXPECT_LT(fabs((origin.second - p.second) - y * kPixelsPerUnit), 1.0) << p.second;
                ++columns;
            }
        }
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(columns, 1);
    }
}

// A map whose point comes from an image parameter: calculated twice, it
// holds the texture uses of one calculation (one for each worker's block);
// its task closed, the texture goes and the next calculation reads the
// image changed on disk; the map deleted, its uses go with it. Before, each
// calculation added uses nothing released, and the image was read once.
TEST(AttractorCalculation, ImageParameterIsReadAgainOnceItsUsesAreGone)
{
    std::string path = WriteGreyImage("spx_attractor_texture.png", 2, 2, 255);
    Rig rig(2, 0.002);   // a few thousand points light the one pixel
    ASSERT_EQ(rig.created, 0);
    AttractorTransformation* t = rig.AddMap("image(ATTRACTOR)\n{\n\tparameter array pic[2] of double;\n"
                                            "\tvoid loop(void)\n\t{\n\t\tz = vector(pic[0, 0], 0, 0);\n\t}\n}\n",
                                            "image");
    t->owner = rig.fractal;
    AddImageParameter(&t->parameters, "pic", path);
    // How far the one lit pixel lies from the view's centre, in columns:
    // the point's x, 0 for a black image, one unit for a white one.
    auto pointColumn = [&] {
        std::set<std::pair<int, int>> lit = rig.Lit();
        EXPECT_EQ(lit.size(), 1u);
        return lit.empty() ? -1.0 : fabs(lit.begin()->first - kWidth / 2.0);
    };
    for (int k = 0; k < 2; ++k)
        ASSERT_EQ(CalculateAttractor(rig.fractal), 0);
    EXPECT_EQ(TextureUsesOf(rig.fractal), 2) << "a calculation again kept the last one's texture uses";
    EXPECT_LT(fabs(pointColumn() - kPixelsPerUnit), 1.5);

    DeleteFractalTask(rig.fractal, 0, 0, 0);
    EXPECT_FALSE(TextureLoaded(path)) << "the closed task left its texture loaded";
    WriteGreyImage("spx_attractor_texture.png", 2, 2, 0);
    ASSERT_EQ(CreateFractalTask(rig.fractal, 1, 0, 0, 0, 0, 0), 0);
    rig.task = rig.fractal->task;
    ASSERT_EQ(CalculateAttractor(rig.fractal), 0);
    EXPECT_LT(pointColumn(), 1.5) << "the image changed on disk was not read again";

    rig.block->formulas.DeleteAllNodes();
    EXPECT_FALSE(TextureLoaded(path)) << "the deleted map left its texture loaded";
    DeleteFileA(path.c_str());
}

TEST(AttractorCalculation, HiddenMapsAndTransformationsDrawNothing)
{
    Rig rig(2);
    ASSERT_EQ(rig.created, 0);
    rig.AddMap(FixedPointMap(0, 0, 0), "shown");
    rig.AddMap(FixedPointMap(1.5, 0, 0), "hidden map", ATTRACTOR_FORMULA_HIDDEN);
    AttractorTransformation* t = rig.AddMap(FixedPointMap(0, 1.5, 0), "hidden transformation");
    // a map whose only transformation is hidden leaves the point where it is
    t->hidden = 1;
    ASSERT_EQ(CalculateAttractor(rig.fractal), 0);
    EXPECT_EQ(rig.Lit().size(), 1u);
}

TEST(AttractorCalculation, FixedSeedRepeatsTheImage)
{
    std::vector<unsigned char> images[2];
    for (auto& image : images) {
        Rig rig(1);
        ASSERT_EQ(rig.created, 0);
        rig.AddMap(ShippedEntry("AttractorConstructor.sfm", "unitcube"), "unitcube");
        rig.block->Obs_x = 2, rig.block->Obs_y = 3;   // three faces in sight
        ASSERT_EQ(CalculateAttractor(rig.fractal), 0);
        image = rig.Image();
        EXPECT_GT(rig.Lit().size(), 100u) << "the cube fills a good part of the view";
    }
    EXPECT_TRUE(images[0] == images[1]);
}

TEST(AttractorCalculation, BadMapsGiveTheirResult)
{
    struct Case {
        const char* name;
        std::string text;
        int result;
        const char* stamp;   // the message the image carries
    } cases[] = {
        // every orbit escapes and restarts: the run would never reach its
        // target, so it ends with a message instead, a finished picture
        // of nothing (not a failure)
        {"escapes", "nan(ATTRACTOR)\n{\n\treal big;\n\tvoid loop(void)\n\t{\n\t\tbig = 1e300;\n\t\tz = (z + vector(1, 1, 1)) * big * big;\n\t\tz = z - z * 0.5 - z * 0.5;\n\t}\n}\n", 4,
         "No points: every orbit escapes"},
        {"missing", "", 1, "Cannot compile missing"},
        {"broken", "broken(ATTRACTOR)\n{\n\tvoid loop(void)\n\t{\n\t\tz = ;\n\t}\n}\n", 1, "Cannot compile broken"},
        // the lookup found no such formula (its found name says so)
        {"Not Found: lost", FixedPointMap(0, 0, 0), 1, "Not Found: lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(2);
        ASSERT_EQ(rig.created, 0);
        rig.AddMap(c.text, c.name);
        EXPECT_EQ(CalculateAttractor(rig.fractal), c.result);
        // the text stands straight in the image's padded rows: readable
        std::vector<unsigned char> expected = rig.Image();
        StampTextIntoImage(nullptr, expected.data(), c.stamp, rig.fractal->GetImageStride(), kHeight);
        EXPECT_FALSE(rig.Lit().empty());
        EXPECT_TRUE(rig.Image() == expected);
    }
}

namespace {

DWORD WINAPI CalculateOnThread(void* rig)
{
    Rig* r = static_cast<Rig*>(rig);
    return (DWORD)CalculateAttractor(r->fractal);
}

}  // namespace

// Two attractors render at the same time, each on its own thread and with
// pixel workers of its own (as two windows calculate): each stops its own
// workers, never the other's. (A render that stopped the other's workers
// left its own running, and the other waited for ever on rows no worker
// took.)
TEST(AttractorCalculation, AttractorsRenderingTogetherStopOnlyTheirOwnWorkers)
{
    Rig first(4, 0.1), second(4, 0.1);
    Rig* rigs[] = {&first, &second};
    for (Rig* rig : rigs) {
        ASSERT_EQ(rig->created, 0);
        rig->AddMap(ShippedEntry("AttractorConstructor.sfm", "unitcube"), "unitcube");
        rig->block->Obs_x = 2, rig->block->Obs_y = 3;
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        HANDLE threads[2];
        for (int i = 0; i < 2; ++i) {
            rigs[i]->task->attractorPointCount = 0;
            threads[i] = CreateThread(nullptr, 0, &CalculateOnThread, rigs[i], 0, nullptr);
            ASSERT_NE(threads[i], nullptr);
        }
        // A thread that never ends is a fault: the test cannot go on.
        if (WaitForMultipleObjects(2, threads, TRUE, 60000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "an attractor's render never ended";
            fflush(stdout);
            ExitProcess(3);
        }
        for (int i = 0; i < 2; ++i) {
            DWORD result = 99;
            GetExitCodeThread(threads[i], &result);
            CloseHandle(threads[i]);
            EXPECT_EQ(result, 0u) << "attractor " << i;
            EXPECT_GE(rigs[i]->task->attractorPointCount, rigs[i]->block->Maxiter * 1e6) << "attractor " << i;
            EXPECT_GT(rigs[i]->Lit().size(), 100u) << "attractor " << i;
            for (const RowWorkerSlot& slot : rigs[i]->task->rowWorkers)
                EXPECT_EQ(slot.thread, nullptr) << "attractor " << i << " left a pixel worker running";
        }
    }
}

// A fault that abandons a render, a fresh one or a redraw of the stored
// planes, reaches the guard outside with its place, and the render's
// pixel workers are stopped first (left waiting, they held a record that
// was gone).
TEST(AttractorCalculation, FaultInARenderStopsItsPixelWorkers)
{
    Rig rig(4);
    ASSERT_EQ(rig.created, 0);
    rig.AddMap(FixedPointMap(0, 0, 0), "origin");
    ASSERT_EQ(CalculateAttractor(rig.fractal), 0);
    auto drawImageRows = g_TaskHooks.drawImageRows;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"   // the write faults on purpose
    g_TaskHooks.drawImageRows = [](Fractal*, int, int) { *reinterpret_cast<volatile int*>(0x20) = 1; };
#pragma GCC diagnostic pop
    rig.task->window = reinterpret_cast<PFrameWindow*>(&rig);  // drawn into, through the faulting hook
    RendererLink* renderer = rig.task->renderer;
    rig.task->renderer = nullptr;   // no preview: the fault comes in the render itself
    rig.task->progress = 0.5;   // a redraw composes, then accumulates on
    for (bool redraw : {false, true}) {
        SCOPED_TRACE(redraw ? "redraw" : "calculation");
        ScriptedBoxes boxes;
        DWORD code = Guarded([&] {
            if (redraw)
                RedrawAttractor(rig.fractal);
            else
                CalculateAttractorGuarded(rig.fractal);
        });
        if (redraw) {
            EXPECT_EQ(code, (DWORD)EXCEPTION_ACCESS_VIOLATION);
            EXPECT_EQ(LastGuardedFault().target, 0x20u);
        } else {
            EXPECT_EQ(code, 0u) << "the calculation's own guard reports it";
            EXPECT_EQ(boxes.Count(), 1u);
        }
        for (const RowWorkerSlot& slot : rig.task->rowWorkers)
            EXPECT_EQ(slot.thread, nullptr) << "a pixel worker was left running";
    }
    rig.task->window = nullptr;
    rig.task->renderer = renderer;
    g_TaskHooks.drawImageRows = drawImageRows;
}

TEST(AttractorCalculation, StopThroughTheTaskThreadIsAnsweredQuickly)
{
    Rig rig(2, 1e6, true);   // far more points than the test waits for
    ASSERT_EQ(rig.created, 0);
    rig.AddMap(ShippedEntry("AttractorConstructor.sfm", "unitcube"), "unitcube");
    rig.fractal->Calculate();
    // A new task's progress reads -1 until its thread starts the run, 0 as
    // it starts: wait for points or progress past that.
    auto begun = [&] { return rig.task->attractorPointCount + rig.task->progress > 0.0; };
    const DWORD begin = GetTickCount();
    while (!begun() && GetTickCount() - begin < ScaledTimeout(60000))
        Sleep(10);
    ASSERT_TRUE(begun()) << "the run has begun: " << rig.task->attractorPointCount << " points, progress "
                         << rig.task->progress;
    // Quick in the sender's own polls: it gives up with the deadlock box
    // when they run out. The run's target is far beyond reach, so a stop
    // that waited for the end would never be answered.
    ScriptedBoxes boxes;
    rig.fractal->StopCalculation();
    EXPECT_EQ(boxes.Count(), 0u) << "the stop was not answered while the sender polled";
    EXPECT_EQ(rig.fractal->lastResult, 3);
    EXPECT_LT(rig.task->attractorPointCount, rig.block->Maxiter * 1000000.0);
}

// A command that comes while the calculation sets itself up (the planes of
// a new size cleared, the picture cleared, the workers started) is answered
// at the set-up's next step, not once the set-up is done, however big the
// picture: with a stop pending as the step begins, nothing the last run
// left is touched and no point is counted.
TEST(AttractorCalculation, StopDuringTheSetUpTouchesNothingMore)
{
    struct Case {
        const char* step;
        bool freshPlanes;
    } cases[] = {{"clearing the planes", true}, {"starting the render", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Rig rig(2);
        ASSERT_EQ(rig.created, 0);
        rig.AddMap(FixedPointMap(0, 0, 0), "origin");
        ASSERT_EQ(CalculateAttractor(rig.fractal), 0);
        FractalTask* task = rig.task;
        const size_t cells = (size_t)task->plane1->width * task->plane1->height;
        std::vector<std::pair<unsigned char*, size_t>> blocks = {
            {(unsigned char*)task->values, cells * sizeof(float)},
            {task->flags, cells},
            {task->imageBits, (size_t)rig.fractal->GetImageStride() * kHeight * 3}};
        for (Array2D* a : {task->plane0, task->plane1, task->planes[0], task->planes[1], task->planes[2],
                           task->planes[3]})
            blocks.push_back({(unsigned char*)a->data, (size_t)a->width * a->height * a->cellSize});
        for (auto& b : blocks) {
            ASSERT_NE(b.first, nullptr);
            memset(b.first, 0x5A, b.second);
        }
        const double points = task->attractorPointCount;
        task->attractorDataInvalid = c.freshPlanes ? 1 : 0;
        task->command = FTC_STOP;
        if (c.freshPlanes)
            PrepareAttractorBuffers(rig.fractal);
        else
            RenderAttractor(rig.fractal, false);
        for (size_t i = 0; i < blocks.size(); ++i) {
            const std::pair<unsigned char*, size_t>& b = blocks[i];
            EXPECT_EQ(std::count(b.first, b.first + b.second, 0x5A), (ptrdiff_t)b.second) << "block " << i;
        }
        EXPECT_EQ(task->attractorPointCount, points);
        EXPECT_EQ(task->attractorDataInvalid, c.freshPlanes ? 1 : 0) << "planes cleared in part are still invalid";
    }
}

// Without a window the preview still measures the object: the sphere is
// centred on the box in world coordinates (z not negated) and the shadow
// map of the light that casts shadows is sized to the image and written
// through the light camera that frames that sphere (depths within its
// radius of the centre); a light without shadows gets no map.
TEST(AttractorCalculation, WindowlessRunMeasuresTheObjectForTheShadows)
{
    Rig rig(1);
    ASSERT_EQ(rig.created, 0);
    rig.AddMap("box(ATTRACTOR)\n{\n\tvoid loop(void)\n\t{\n\t\tz = vector(random.real() * 2 - 1, "
               "random.real() * 2 - 1, random.real() * 2 + 2);\n\t}\n}\n",
               "box");
    rig.block->RenderMode = 3;
    LightBlock& lights = rig.block->lights;
    lights.enabled[0] = 1, lights.shadow[0] = 1, lights.relative[0] = 0;
    lights.position[0][0] = 0, lights.position[0][1] = 0, lights.position[0][2] = 10;
    lights.shadow[1] = 0;
    ASSERT_EQ(CalculateAttractor(rig.fractal), 0);

    OpenGLRenderer* renderer = AttractorRendererOf(rig.fractal);
    ASSERT_NE(renderer, nullptr);
    const PreviewCloud& cloud = renderer->cloud;
    EXPECT_NEAR(cloud.sphereCentre[0], 0, 0.3);
    EXPECT_NEAR(cloud.sphereCentre[1], 0, 0.3);
    EXPECT_NEAR(cloud.sphereCentre[2], 3, 0.3) << "the centre is a world point";
    EXPECT_GT(cloud.sphereRadius, 1.6);   // half the box's diagonal is 1.73
    EXPECT_LT(cloud.sphereRadius, 2.0);

    const Array2D& map = renderer->shadowMaps[0];
    ASSERT_NE(map.data, nullptr);
    EXPECT_EQ(map.width, kWidth);
    EXPECT_EQ(map.height, kHeight);
    const float* cells = static_cast<const float*>(map.data);
    int written = 0;
    float nearest = 1e20f;
    for (int i = 0; i < map.width * map.height; ++i)
        if (cells[i] != 1e20f) {
            ++written;
            nearest = std::min(nearest, cells[i]);
            ASSERT_LE(fabs(cells[i]), cloud.sphereRadius + 0.01) << i;
        }
    EXPECT_GT(written, map.width * map.height / 4) << "the box covers much of the light's view";
    EXPECT_NEAR(nearest, -1, 0.1) << "the face nearest to the light";
    EXPECT_EQ(renderer->shadowMaps[1].data, nullptr);
}
