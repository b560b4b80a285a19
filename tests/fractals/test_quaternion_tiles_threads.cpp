// The tile loop with real worker threads (helper threads running
// QuaternionWorker): one and two workers give the same depth plane, which
// follows the ball's geometry, and so do workers that get no thread; a stop
// reaches a worker deep inside compiled code (MaxIter 2,000,000,000) and is
// answered before that ray ends, for a lone worker as for the whole loop.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <string.h>
#include <memory>
#include <vector>

#include "document/FractalTask.h"
#include "compiler/CompileHost.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "fractals/quaternion/QuaternionMarch.h"
#include "fractals/quaternion/QuaternionTiles.h"
#include "QuaternionFormulaFixture.h"
#include "tests/support/FullAddressSpace.h"
#include "tests/support/Waits.h"

namespace {

const char kBall[] =
    "Ball(QUATERNION) {\n void init(void) { z = pixel; }\n void loop(void) { z = z; }\n"
    " bool bailout(void) { return(|z| < 1); }\n}\n";

// The workers of a run over the fixture's compiled formula: each with its
// own copy of the data blocks, its slot and its thread.
struct Workers {
    QuaternionFormulaFixture& f;
    QuaternionRun run;
    std::vector<std::unique_ptr<AlignedBuffer>> blocks;

    Workers(QuaternionFormulaFixture& fixture, int count) : f(fixture)
    {
        memset(&run, 0, sizeof run);
        run.fractal = f.fractal;
        run.task = f.task;
        run.block = f.q;
        run.workerCount = count;
        run.width = f.fractal->header->Width;
        run.height = f.fractal->header->Height;
        run.right = run.width;
        run.bottom = run.height - 1;
        run.lastWriteback = GetTickCount();
        FractalTask* task = f.task;
        task->rowWorkBuffer = new GrowBuffer(1000);
        // A stop is raised only inside the task's code buffers.
        task->codeBuffer = &f.colourCode;
        task->codeBuffer2 = &f.iterateCode;
        task->codeBuffer3 = &f.transformCode;
        task->workerDoneEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        for (int k = 0; k < count; ++k) {
            QuaternionRay& ray = run.workers[k].ray;
            ray = f.ray;
            blocks.emplace_back(new AlignedBuffer(*f.formulaData));
            blocks.emplace_back(new AlignedBuffer(f.transformData));
            ray.formulaData = blocks[2 * k]->GetBase();
            ray.transformData = blocks[2 * k + 1]->GetBase();
            WorkerSlot& slot = task->workers[k];
            memset(&slot, 0, sizeof slot);
            slot.fractal = f.fractal;
            slot.doneEvent = task->workerDoneEvent;
            slot.wakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
            slot.workerIndex = k;
            AttachQuaternionRun(&slot, &run);
        }
    }
    ~Workers()
    {
        Stop();
        FreeTileSchedule(&run);
        for (int k = 0; k < run.workerCount; ++k)
            CloseHandle(f.task->workers[k].wakeEvent);
        CloseHandle(f.task->workerDoneEvent);
        f.task->workerDoneEvent = nullptr;
        delete f.task->rowWorkBuffer;
        f.task->rowWorkBuffer = nullptr;
        f.task->codeBuffer = f.task->codeBuffer2 = f.task->codeBuffer3 = nullptr;
    }
    void Start()
    {
        for (int k = 0; k < run.workerCount; ++k) {
            WorkerSlot& slot = f.task->workers[k];
            slot.workerState = 1;
            slot.workerDone = 0;
            slot.thread = StartHelperThread(&QuaternionWorker, &slot);
        }
    }
    // Quits every worker and joins its thread.
    void Stop()
    {
        for (int k = 0; k < run.workerCount; ++k) {
            WorkerSlot& slot = f.task->workers[k];
            if (!slot.thread)
                continue;
            slot.workerState = WORKER_QUIT;
            SetEvent(slot.wakeEvent);
            while (WaitForSingleObject(slot.thread->handle, 1) == WAIT_TIMEOUT)
                InterruptQuaternionWorkers(&run);
            EndHelperThread(slot.thread);
            slot.thread = nullptr;
        }
    }
    // The whole loop as the calculation runs it: workers started on their
    // first tiles, the loop, the workers stopped.
    bool Loop()
    {
        if (!run.schedule.tiles) {
            EXPECT_TRUE(BuildTileSchedule(&run));
        }
        EXPECT_TRUE(StartQuaternionWorkers(&run));
        bool finished = RunTileLoop(&run, QuaternionLoopHooks());
        StopQuaternionWorkers(&run);
        return finished;
    }
};

std::vector<float> DepthPlane(const QuaternionFormulaFixture& f)
{
    const Array2D* p = f.task->plane0;
    const float* d = static_cast<const float*>(p->data);
    return std::vector<float>(d, d + p->width * p->height);
}

}  // namespace

// The same tile layout (one tile per row for one and two workers) gives
// the same depths; every pixel is calculated and the depths off the
// silhouette meet the ball where the camera's rays do.
TEST(QuaternionTileLoop, OneAndTwoWorkersAgree)
{
    std::vector<float> planes[2];
    for (int n = 1; n <= 2; ++n) {
        QuaternionFormulaFixture f(24, 18);
        ASSERT_TRUE(f.Compile(kBall));
        Workers w(f, n);
        ASSERT_TRUE(w.Loop());
        EXPECT_EQ(w.run.schedule.tileCount, w.run.tilesDone);
        for (int k = 0; k < w.run.schedule.tileCount; ++k)
            EXPECT_EQ(3, w.run.schedule.tiles[k].state) << k;
        planes[n - 1] = DepthPlane(f);

        const int pw = f.task->plane0->width;
        int surface = 0;
        for (int row = 0; row < 18; ++row)
            for (int x = 0; x < 24; ++x) {
                const float d = planes[n - 1][row * pw + x];
                EXPECT_NE(0.0f, d) << x << "," << row;
                // The plain ray-sphere meeting (slice through the origin: a unit ball).
                double o[3], dir[3];
                for (int i = 0; i < 3; ++i) {
                    o[i] = f.ray.observer[i];
                    dir[i] = f.ray.corner[i] + x * f.ray.stepX[i] + row * f.ray.stepY[i] - o[i];
                }
                const double a = dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2];
                const double b = dir[0] * o[0] + dir[1] * o[1] + dir[2] * o[2];
                const double c = o[0] * o[0] + o[1] * o[1] + o[2] * o[2] - 1.0;
                const double disc = b * b - a * c;
                if (disc > 0.02 * a) {
                    EXPECT_NEAR((-b - sqrt(disc)) / a, d, 1e-4) << x << "," << row;
                    ++surface;
                } else if (disc < -0.02 * a) {
                    EXPECT_EQ(-1.0f, d) << x << "," << row;
                }
            }
        EXPECT_GT(surface, 20);
    }
    EXPECT_EQ(planes[0], planes[1]);
    DeleteAllMessages();
}

// A worker inside a ray of 2,000,000,000 iterations leaves the compiled code
// when interrupted, before the ray ends; its tile is abandoned.
TEST(QuaternionTileLoop, StopReachesWorkerInsideCompiledCode)
{
    QuaternionFormulaFixture f(24, 18);
    f.q->MaxIter = 2000000000;
    ASSERT_TRUE(f.Compile(kBall));
    Workers w(f, 1);
    ASSERT_TRUE(BuildTileSchedule(&w.run));
    // The start row's middle tile: its rays meet the ball.
    ASSERT_EQ(0, CopyTileToWorker(&w.run, 8, 0));
    w.Start();
    WorkerSlot& slot = f.task->workers[0];
    const DWORD begin = GetTickCount();
    while (!w.run.workers[0].inCompiledCode && GetTickCount() - begin < ScaledTimeout(20000))
        Sleep(1);
    ASSERT_TRUE(w.run.workers[0].inCompiledCode);
    Sleep(50);   // deep in the iteration of the first ray that hit
    ASSERT_EQ(0, slot.workerDone);

    // Prompt means inside the ray it was marching: that ray never ends by
    // itself, so a stop that waited for the compiled code to return would
    // see the worker finish no ray at all (and the wait below time out).
    const int rays = w.run.workers[0].raysMarched;
    const DWORD asked = GetTickCount();
    while (!slot.workerDone && GetTickCount() - asked < ScaledTimeout(60000)) {
        InterruptQuaternionWorkers(&w.run);
        WaitForSingleObject(f.task->workerDoneEvent, 1);
    }
    EXPECT_EQ(1, slot.workerDone);
    EXPECT_EQ(rays, w.run.workers[0].raysMarched) << "the ray was finished, not left";
    EXPECT_EQ(1, w.run.workers[0].stopped);
    EXPECT_EQ(0, w.run.workers[0].inCompiledCode);
    DeleteAllMessages();
}

// A command ends the loop at its next 1 ms wait: the loop answers false and
// the workers, stopped inside compiled code, end without finishing a ray.
TEST(QuaternionTileLoop, CommandAbortsTheLoop)
{
    QuaternionFormulaFixture f(24, 18);
    f.q->MaxIter = 2000000000;
    ASSERT_TRUE(f.Compile(kBall));
    Workers w(f, 2);
    ASSERT_TRUE(BuildTileSchedule(&w.run));
    ASSERT_EQ(0, CopyTileToWorker(&w.run, 7, 0));
    ASSERT_EQ(0, CopyTileToWorker(&w.run, 8, 1));
    w.Start();
    const DWORD begin = GetTickCount();
    while (!(w.run.workers[0].inCompiledCode && w.run.workers[1].inCompiledCode) && GetTickCount() - begin < ScaledTimeout(20000))
        Sleep(1);
    Sleep(50);
    f.task->command = FTC_STOP;
    // The rays being marched never end by themselves: the loop and the
    // workers ending at all, with no further ray marched and both workers
    // stopped, is the prompt answer. The wait only catches a hang.
    const int rays = w.run.workers[0].raysMarched + w.run.workers[1].raysMarched;
    bool returned = false;
    ASSERT_TRUE(ReturnsWithin([&] { returned = RunTileLoop(&w.run, QuaternionLoopHooks()); }, 60000));
    EXPECT_FALSE(returned);
    EXPECT_EQ(1, w.run.aborted);
    // The loop itself sent them out: nobody else interrupts them here.
    const DWORD asked = GetTickCount();
    while (!(f.task->workers[0].workerDone && f.task->workers[1].workerDone) &&
           GetTickCount() - asked < ScaledTimeout(60000))
        WaitForSingleObject(f.task->workerDoneEvent, 1);
    w.Stop();
    EXPECT_EQ(rays, w.run.workers[0].raysMarched + w.run.workers[1].raysMarched);
    EXPECT_EQ(1, w.run.workers[0].stopped);
    EXPECT_EQ(1, w.run.workers[1].stopped);
    f.task->command = 0;
    DeleteAllMessages();
}

namespace {

// Sets the command word once 20 scaled seconds have passed, unless told to
// end first: a loop that waits for a worker that never marches ends with
// the test's failure instead of hanging the run.
struct Watchdog {
    FractalTask* task;
    HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread;
    explicit Watchdog(FractalTask* t) : task(t)
    {
        thread = CreateThread(nullptr, 0, &Watch, this, 0, nullptr);
    }
    ~Watchdog()
    {
        SetEvent(ended);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(ended);
    }
    static DWORD WINAPI Watch(LPVOID p)
    {
        Watchdog* w = static_cast<Watchdog*>(p);
        if (WaitForSingleObject(w->ended, ScaledTimeout(20000)) == WAIT_TIMEOUT)
            w->task->command = FTC_STOP;
        return 0;
    }
};

// Takes every grant of the helper allowance but `left`, for a test's time.
struct AllowanceTaken {
    int taken = 0;
    explicit AllowanceTaken(int left)
    {
        while (HelperThreadAllowance() - HelperThreadsInUse() > left && TakeHelperThread())
            ++taken;
    }
    ~AllowanceTaken()
    {
        while (taken-- > 0)
            ReturnHelperThread();
    }
};

}  // namespace

// Workers that get no thread (the allowance used up by other calculations,
// or no room left for a stack once hundreds of layers took the address
// space) keep no tile: the other workers and the calculating thread march
// their tiles, and the picture is the one three threaded workers make.
// Before, such a worker kept its first tile and the loop waited for it
// until a command came.
TEST(QuaternionTileLoop, WorkersWithoutAThreadLeaveTheirTilesToTheOthers)
{
    std::vector<float> threaded;
    {
        QuaternionFormulaFixture f(24, 18);
        ASSERT_TRUE(f.Compile(kBall));
        Workers w(f, 3);
        ASSERT_TRUE(w.Loop());
        threaded = DepthPlane(f);
    }
    for (const char* without : {"two of the three threads", "every thread"}) {
        SCOPED_TRACE(without);
        const bool none = without[0] == 'e';
        QuaternionFormulaFixture f(24, 18);
        ASSERT_TRUE(f.Compile(kBall));
        Workers w(f, 3);
        ASSERT_TRUE(BuildTileSchedule(&w.run));
        Watchdog watchdog(f.task);
        bool finished = false;
        if (none) {
            FullAddressSpace full;
            ASSERT_FALSE(FullAddressSpace::ThreadCanStart()) << "the address space was not filled";
            finished = w.Loop();
        } else {
            AllowanceTaken taken(1);
            finished = w.Loop();
        }
        EXPECT_TRUE(finished) << "the loop waited for a worker without a thread";
        EXPECT_EQ(w.run.schedule.tileCount, w.run.tilesDone);
        EXPECT_EQ(threaded, DepthPlane(f));
        EXPECT_EQ(HelperThreadsInUse(), 0) << "a grant was not given back";
        f.task->command = 0;
    }
    DeleteAllMessages();
}
