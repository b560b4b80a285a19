// The calculators that draw anywhere in their image (IFS, L-system, dynamic
// system, plasma by both methods) as layers of a layered fractal: each tells
// the parent of its whole image at its end, and of its rows while it runs
// (a layered fractal would otherwise show nothing of the layer until it
// finished); their progress reports name the fractal, since the frame
// drops any other. The clock is the test's, so a run is as long as it says.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <vector>

#include "calc/layers/LayeredCalculation.h"
#include "document/DocumentHooks.h"
#include "document/Layer.h"
#include "document/PlainBlocks.h"
#include "document/PlasmaParameters.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Services.h"
#include "fractals/dynsys/DynamicSystem.h"
#include "fractals/ifs/CalculateIfs.h"
#include "fractals/lsystem/LSystemCalculator.h"
#include "fractals/plasma/Plasma.h"
#include "tests/fractals/DrawingTestSupport.h"

namespace {

// The parent "has a window": only its presence counts, it is never used.
PFrameWindow* const kSomeWindow = reinterpret_cast<PFrameWindow*>(static_cast<uintptr_t>(16));

struct Post {
    UINT message;
    WPARAM wParam;
};
std::vector<Post> g_Posts;
// The task told to stop when its parent hears of it: a stopped calculation
// heard of it before its end.
FractalTask* g_StopOnNotice = nullptr;

bool RecordPost(UINT message, WPARAM wParam, LPARAM)
{
    g_Posts.push_back({message, wParam});
    if (message == UM_PROGRESS)
        TakeProgressMessage(wParam);
    if (message == UM_LAYER_LINES_DONE) {
        // Taken as the frame takes it: the next notice may come.
        reinterpret_cast<Fractal*>(wParam)->pendingLayerNotices = 0;
        if (g_StopOnNotice != nullptr)
            g_StopOnNotice->command = FTC_STOP;
    }
    return true;
}

DWORD g_Now = 0, g_Step = 0;
DWORD TestClock()
{
    return g_Now += g_Step;
}

const char* const kIfsMap[IFS_COEFFICIENTS] = {"0.5", nullptr, nullptr, nullptr, "0.5", nullptr, nullptr,
                                               nullptr, "1",   "0.25",  "0.25",  nullptr, "1"};

// The formulas the IFS and L-system layers name, listed for the test.
struct ListedFormulas {
    ListedFormulas() : ifs(new IfsFormula("LayerMaps")), lsystem(new LSystemFormula("LayerCurve"))
    {
        auto* t = new IfsTransformation();
        for (int i = 0; i < IFS_COEFFICIENTS; i++)
            t->SetText(i, kIfsMap[i]);
        CompileIfsTransformation(t, "LayerMaps", 1);
        ifs->transformations.Append(t);
        g_IfsFormulas.InsertSorted(ifs, false);
        lsystem->SetAxiom("F--F--F");
        lsystem->SetRules("F=F+F--F+F");
        lsystem->angleDivisor = 6;
        g_LSystemFormulas.InsertSorted(lsystem, false);
    }
    ~ListedFormulas()
    {
        g_IfsFormulas.Remove(ifs);
        delete ifs;
        g_LSystemFormulas.Remove(lsystem);
        delete lsystem;
    }
    IfsFormula* ifs;
    LSystemFormula* lsystem;
};

// A layer of a layered parent of its size, and the recorders bound.
struct LayerOfParent {
    LayerOfParent(int type, int width, int height)
        : parent(FT_LAYERED, 0, width, height, 24), child(type, 0, width, height),
          savedPost(Services().postToMainFrame.Get()), savedClock(g_TickCount.Get())
    {
        parent.task->window = kSomeWindow;
        parent.fractal->pendingLayerNotices = 0;
        layer.fractal = child.fractal;
        child.fractal->baseFractal = parent.fractal;
        child.fractal->layer = &layer;
        g_Posts.clear();
        Services().postToMainFrame = &RecordPost;
        g_TickCount = &TestClock;
    }
    ~LayerOfParent()
    {
        g_TickCount = savedClock;
        Services().postToMainFrame = savedPost;
        g_StopOnNotice = nullptr;
        for (int row = 0; row < parent.Height(); row++)
            LayeredRowDirty(parent.fractal, row, true);
        child.fractal->baseFractal = nullptr;
        child.fractal->layer = nullptr;
        layer.fractal = nullptr;
        parent.task->window = nullptr;
    }
    int Posted(UINT message, WPARAM wParam) const
    {
        int n = 0;
        for (const Post& p : g_Posts)
            n += p.message == message && p.wParam == wParam;
        return n;
    }
    int Posted(UINT message) const
    {
        int n = 0;
        for (const Post& p : g_Posts)
            n += p.message == message;
        return n;
    }

    DrawingFractal parent, child;
    Layer layer;
    bool (*savedPost)(UINT, WPARAM, LPARAM);
    DWORD (*savedClock)();
};

struct Calculator {
    const char* what;
    int type;
    void (*prepare)(Fractal* fractal);
    int (*calculate)(Fractal* fractal);
    bool postsProgress;
};

const Calculator kCalculators[] = {
    {"IFS", FT_IFS,
     [](Fractal* f) {
         IFSParameters* p = TypeParameters<IFSParameters>(f);
         snprintf(p->Formula, sizeof p->Formula, "LayerMaps");
         p->MaxIter = 3000;
     },
     [](Fractal* f) { return CalculateIfs(f, 0, 0, 0, 0); }, true},
    {"L-system", FT_LSYSTEM,
     [](Fractal* f) {
         LSystemParameters* p = TypeParameters<LSystemParameters>(f);
         snprintf(p->Formula, sizeof p->Formula, "LayerCurve");
         p->MaxIter = 4;
     },
     &CalculateLSystem, false},
    {"dynamic system", FT_DYNAMICSYSTEM,
     [](Fractal* f) {
         DynamicSystemParameters* p = TypeParameters<DynamicSystemParameters>(f);
         p->Time = 50.0;
         p->Delta = 0.5;
     },
     &CalculateDynamicSystem, true},
    {"plasma by midpoints", FT_PLASMA, [](Fractal*) {}, &CalculatePlasma, false},
    {"plasma by fBm", FT_PLASMA, [](Fractal* f) { TypeParameters<PlasmaParameters>(f)->Method = 1; },
     &CalculatePlasma, true},
};

}  // namespace

// At its end each calculator marks every row of the parent and posts the
// parent's notice: the clock stands still and the image is too small for
// the plasma's coloured rectangles, so only the end can have told it. A
// long run (the clock moves on at every reading) tells it before: the
// stop the first notice asks for ends the calculation early.
TEST(LayerReports, EveryDrawingCalculatorTellsItsParentWhileItRunsAndAtItsEnd)
{
    ListedFormulas formulas;
    for (const Calculator& c : kCalculators) {
        SCOPED_TRACE(c.what);
        {
            LayerOfParent l(c.type, 20, 15);
            c.prepare(l.child.fractal);
            g_Step = 0;
            ASSERT_EQ(0, c.calculate(l.child.fractal));
            EXPECT_GE(l.Posted(UM_LAYER_LINES_DONE, (WPARAM)l.parent.fractal), 1);
            EXPECT_EQ(l.Posted(UM_LAYER_LINES_DONE), l.Posted(UM_LAYER_LINES_DONE, (WPARAM)l.parent.fractal));
            int unmarked = 0;
            for (int row = 0; row < l.parent.Height(); row++)
                unmarked += LayeredRowDirty(l.parent.fractal, row, false) ? 0 : 1;
            EXPECT_EQ(0, unmarked) << "rows of the parent not marked";
            // The frame shows a progress report only for the fractal it names.
            if (c.postsProgress) {
                EXPECT_GE(l.Posted(UM_PROGRESS, (WPARAM)l.child.fractal), 1);
            }
            EXPECT_EQ(l.Posted(UM_PROGRESS), l.Posted(UM_PROGRESS, (WPARAM)l.child.fractal));
        }
        LayerOfParent l(c.type, 64, 48);
        c.prepare(l.child.fractal);
        g_Step = 100;
        g_StopOnNotice = l.child.task;
        EXPECT_EQ(3, c.calculate(l.child.fractal)) << "a long run";
        EXPECT_GE(l.Posted(UM_LAYER_LINES_DONE, (WPARAM)l.parent.fractal), 1);
    }
}
