// The escape-time calculator and its interactive road: passes of halving
// step from the middle row outwards, each row calculated on a private copy
// (the main thread may shift the buffers meanwhile), coloured as blocks and
// guessed into the pixels not calculated yet; blocks whose corners agree
// are filled without calculating them. The finish hands written-back
// parameters to the fractal and reports invalid results.
#include "calc/escapetime/EscapeTimeRun.h"
#include "calc/escapetime/FilterRoad.h"
#include "calc/escapetime/RenderJobRoad.h"

#include <stdlib.h>
#include <string.h>
#include <vector>

#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "calc/colour/ColourMapping.h"
#include "calc/task/FractalThread.h"
#include "calc/task/Reports.h"
#include "calc/task/TaskHooks.h"
#include "compiler/ParameterTransfer.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Thread.h"
#include "calc/layers/LayeredCalculation.h"

// Runs one escape-time calculation from set-up to clean-up. CalculateEscapeTime fills an
// EscapeTimeRun, lets SetUpEscapeTime prepare its context, sends it down one of three roads and
// hands the outcome to Finish. On the interactive road PassWalk picks the rows, and CalculateRow
// copies a row out under the row lock, calculates it unlocked and copies it back under the lock.
// The task's value, flag and opacity-cell buffers carry results from pass to pass, with
// PF_CALCULATED marking what later passes may skip. Taking the lock also fails on a waiting
// command, so a stop can reach the road between rows.
EscapeTimeStatistics g_EscapeTimeStatistics = {};

namespace {

// A fractal that is its own baseFractal does not count as a layer.
bool IsLayer(const Fractal* f)
{
    return f->baseFractal != nullptr && f->baseFractal != f;
}

void PostProgress(Fractal* f)
{
    PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);
}

// Null means the task has no opacity cells, which callers have to allow for. Rows are spaced by
// the array's own width, not by GetBufferWidth.
uint32_t* CellRow(FractalTask* task, int row)
{
    Array2D* cells = task->oldz;
    if (!cells || !cells->IsAllocated())
        return nullptr;
    return static_cast<uint32_t*>(cells->data) + (size_t)row * cells->width;
}

// Draws buffer rows first..last (clipped) into a shown window.
void DrawRows(Fractal* f, int first, int last)
{
    FractalTask* task = f->task;
    if (!task->window || task->windowHidden)
        return;
    int top = f->header->Height - 1;
    if (first < 0)
        first = 0;
    if (last > top)
        last = top;
    // A side that is already drawn to its end asks for an empty range, such as 0 to -1 at the end
    // of a pass of step 1.
    if (first <= last)
        g_TaskHooks.drawImageRows(f, first, last);
}

void NotifyParent(Fractal* f, int upperFrom, int upperTo, int lowerFrom, int lowerTo)
{
    if (IsLayer(f))

        NotifyLayeredParent(f, upperFrom, upperTo, lowerFrom, lowerTo);
}

// The row copy the calculation works on: values, opacity cells and flags
// of columns x0..x1.
class RowCopy {
public:
    RowCopy(FractalTask* task, int x0, int x1) : task(task), x0(x0), n(x1 - x0 + 1)
    {
        // One block holds n floats, n cells and n flag bytes in this order, which keeps the
        // four-byte items ahead of the bytes: for 640 columns the cells start at byte 2560 and the
        // flags at 5120.
        int bytes = 9 * n + 16;
        uint8_t* data = nullptr;
        if (task->rowWorkBuffer) {
            task->rowWorkBuffer->Reserve(bytes);
            // Success is judged by the capacity reached. If the shared work buffer is absent or
            // still too small, the copy falls back to its own vector.
            if (task->rowWorkBuffer->GetCapacity() >= bytes)
                data = static_cast<uint8_t*>(task->rowWorkBuffer->GetData());
        }
        if (!data) {
            own.resize((size_t)bytes);
            data = own.data();
        }
        values = reinterpret_cast<float*>(data);
        cells = reinterpret_cast<uint32_t*>(data + 4 * n);
        flags = data + 8 * n;
    }

    // Take and Give must run under the row lock, because the main thread may shift the buffers.
    void Take(int row, int bufferWidth)
    {
        size_t at = (size_t)row * bufferWidth + x0;
        memcpy(values, task->values + at, 4 * (size_t)n);
        memcpy(flags, task->flags + at, (size_t)n);
        uint32_t* cellRow = CellRow(task, row);
        hasCells = cellRow != nullptr;
        if (hasCells)
            memcpy(cells, cellRow + x0, 4 * (size_t)n);
    }

    void Give(int row, int bufferWidth)
    {
        size_t at = (size_t)row * bufferWidth + x0;
        memcpy(task->values + at, values, 4 * (size_t)n);
        memcpy(task->flags + at, flags, (size_t)n);
        uint32_t* cellRow = CellRow(task, row);
        // Cells go back only if Take found some as well; otherwise the copy's cell area was never
        // filled.
        if (cellRow && hasCells)
            memcpy(cellRow + x0, cells, 4 * (size_t)n);
    }

    // Points the context at the copy, indexed by column.
    void Aim(LineContext* c) const
    {
        // Moving the pointers back by x0 lets the row calculation index by image column: column x0
        // reaches element 0 of the copy.
        c->values = values - x0;
        c->flags = flags - x0;
        c->cells = hasCells ? cells - x0 : nullptr;
    }

private:
    FractalTask* task;
    int x0, n;
    std::vector<uint8_t> own;
    float* values;
    uint32_t* cells;
    uint8_t* flags;
    bool hasCells = false;
};

// The recorded count of a filled pixel is that of its source pixel (the
// record shares the buffers' row length).
void CopyCount(size_t from, size_t to)
{
    if (g_IterationRecord.counts)
        g_IterationRecord.counts[to] = g_IterationRecord.counts[from];
}

// One row of a pass: 0 done, 3 a command stopped it.
int CalculateRow(EscapeTimeRun* run, RowCopy& copy, int row, int step)
{
    Fractal* f = run->fractal;
    FractalTask* task = run->task;
    int bufferWidth = f->GetBufferWidth();
    if (!TakeRowLock(f))
        return 3;
    copy.Take(row, bufferWidth);
    // Releasing clears rowsMoved, so a non-zero value at the second lock comes from a shift made
    // while this row was being calculated.
    ReleaseRowLock(f);

    LineContext& c = run->context;
    c.row = row;
    copy.Aim(&c);
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    const int stopped = CalculateLineGuarded(&c);
    QueryPerformanceCounter(&after);
    g_EscapeTimeStatistics.rowTicks += after.QuadPart - before.QuadPart;
    // A stopped row is not given back. Its new pixels are lost, but the buffers' flags still show
    // them as not calculated, so a continued calculation picks them up.
    if (stopped != 0)
        return 3;

    if (!TakeRowLock(f))
        return 3;
    // A shift of the buffers meanwhile moved the row away: the copy
    // belongs to the old view and is dropped.
    if (task->rowsMoved == 0)
        copy.Give(row, bufferWidth);
    ReleaseRowLock(f);

    ColorizeEscapeTimeLine(f, run->x0, row, run->x1 - run->x0, f->header->DisplayDepth > 8 ? 1 : 0, step, nullptr);
    FillBlock(f, run->x0, row, run->x1 - run->x0, step);
    return 0;
}

int InteractiveRoad(EscapeTimeRun* run)
{
    Fractal* f = run->fractal;
    FractalTask* task = run->task;
    EscapetimeParameters* block = run->block;
    LineContext& c = run->context;
    RowCopy copy(task, run->x0, run->x1);
    int height = f->header->Height;
    // The step halves down to 1: start pass 4 gives 8, 4, 2, 1. A finer pass meets the coarser
    // pass's pixels again and skips them by their flag.
    for (int t = 1 << (run->startPass - 1); t >= 1; t /= 2) {
        c.step = t;
        if (f->dither)
            ZeroDitherErrors(f);
        PassWalk walk(height, run->y0, run->y1, t);
        // These two bound what is already drawn. With height 480 and step 4 the walk starts at
        // rows 236 and 240, so they start at 239 and 240. After one round lower is 232 and upper
        // 244, and rows 235 to 239 and 240 to 244 are drawn.
        int lastLower = walk.lower + t - 1, lastUpper = walk.upper;
        task->lastDisplayTick = GetTickCount();
        while (walk.More()) {
            // Capping the counter at the total keeps the progress from passing 1.
            if (c.pixelCounter > run->progressTotal)
                c.pixelCounter = (int)run->progressTotal;
            task->progress = c.pixelCounter / run->progressTotal;
            int row;
            if (walk.TakeLower(&row) && CalculateRow(run, copy, row, t) != 0)
                return 3;
            if (walk.TakeUpper(&row) && CalculateRow(run, copy, row, t) != 0)
                return 3;
            // The unsigned difference stays right when the tick counter wraps around to 0.
            if ((DWORD)(GetTickCount() - task->lastDisplayTick) >= (DWORD)DrawingSpeed) {
                PostProgress(f);
                NotifyParent(f, lastUpper, walk.upper - 1, walk.lower + t, lastLower);
                DrawRows(f, walk.lower + t - 1, lastLower);
                DrawRows(f, lastUpper, walk.upper);
                lastLower = walk.lower + t - 1;
                lastUpper = walk.upper;
                task->lastDisplayTick = GetTickCount();
            }
        }
        // The rest of the pass goes out whatever DrawingSpeed says, so a pass shorter than the
        // interval is shown too.
        PostProgress(f);
        NotifyParent(f, lastUpper, run->y1, run->y0, lastLower);
        DrawRows(f, lastUpper, run->y1);
        DrawRows(f, run->y0, lastLower);
        // Setting 1 fills blocks once, after step 2, so only the last pass is shortened. Setting 2
        // does it after each pass, which saves more but relies on corners that lie further apart.
        if ((block->Eliminate == 1 && t == 2) || block->Eliminate == 2)
            EliminateBlocks(f, run->x0, run->y0, run->x1, run->y1, t);
        // Dithering comes after elimination has settled the pass's pixels, so rows drawn before it
        // have to be drawn again.
        if (f->dither) {
            DitherFractalImage(f);
            if (!IsLayer(f))
                DrawRows(f, run->y0, run->y1);
        }
    }
    return 0;
}

// Runs after every successful set-up, a stopped calculation included. The written-back parameters
// must be read from the blocks before FreeArrays_Normal releases the arrays that belong to them.
void Finish(EscapeTimeRun* run, int result)
{
    Fractal* f = run->fractal;
    FractalTask* task = run->task;
    if (result == 0) {
        task->progress = 1.0;
        PostProgress(f);
    }
    uint8_t* chainBlocks[2] = {task->varBlock2 ? task->varBlock2->GetBase() : nullptr, nullptr};
    // No null test is needed here: the set-up returns 0 only if varBlock exists and has a base.
    uint8_t* mainBlocks[2] = {task->varBlock->GetBase(), nullptr};
    HandleWritebackParametersEscape(chainBlocks[0] ? chainBlocks : nullptr, mainBlocks, reinterpret_cast<WPARAM>(f),
                                    f);
    CheckInvalidOp(f, run->context.invalidCounter);
    if (task->smallBuffer)
        FreeArrays_Normal(task->smallBuffer->GetData(), chainBlocks[0], mainBlocks[0]);
    free(run->orbit);
    run->orbit = nullptr;
    g_EscapeTimeStatistics.evaluations = run->context.evaluations;
    g_EscapeTimeStatistics.invalid = run->context.invalidCounter;
    g_EscapeTimeStatistics.context = run->context;
}

}  // namespace

// The middle row belongs to the upper side, so no row is taken twice in a pass. Height 480, rows 0
// to 479 and step 64 give 176, 112, 48 below and 240, 304, 368, 432 above.
PassWalk::PassWalk(int height, int y0, int y1, int step)
    : lower(height / 2 - step), upper(height / 2), y0(y0), y1(y1), step(step)
{
}

bool PassWalk::More() const
{
    return upper <= y1 || lower >= y0;
}

// When this side is done, row stays untouched; the other side may still have rows, which is why
// More tests both.
bool PassWalk::TakeLower(int* row)
{
    if (lower < y0)
        return false;
    *row = lower;
    lower -= step;
    return true;
}

bool PassWalk::TakeUpper(int* row)
{
    if (upper > y1)
        return false;
    *row = upper;
    upper += step;
    return true;
}

// With 6 passes a fresh calculation starts at pass 7, that is step 64. The lower bound matters
// because callers shift 1 by p0 - 1, which must not be negative.
int StartPass(int lastCalculateCommand, int passLimit, int passes)
{
    int p0 = lastCalculateCommand == FTC_CONTINUE ? passLimit : passes + 1;
    if (p0 > passes + 1)
        p0 = passes + 1;
    if (p0 < 1)
        p0 = 1;
    return p0;
}

double ProgressTotal(int startPass, int height, int x0, int y0, int x1, int y1)
{
    int m = height / 2;
    double total = 0;
    for (int t = 1 << (startPass - 1); t >= 1; t /= 2) {
        // Integer division counts the rows PassWalk takes. For height 480, rows 0 to 479 and step
        // 64, 176 / 64 gives 2 and 239 / 64 gives 3; one starting row per side makes 7.
        double rows = (m - t - y0) / t + (y1 - m) / t + 2;
        double cols = (x1 - x0) / t + 1;
        total += rows * cols;
    }
    // The road divides by this total, so it must not be 0.
    return total > 0 ? total : 1;
}

int ChooseEscapeTimeRoad(const Fractal* f)
{
    // The filter is tested first, so a render job with a 24-bit filtered image takes the filter
    // road as well.
    if (f->header->DisplayDepth == 24 && f->header->ImageFilter)
        return ROAD_IMAGE_FILTER;
    if (f->renderJob && f->header->Dims == 0)
        return ROAD_RENDER_JOB;
    return ROAD_INTERACTIVE;
}

void FillBlock(Fractal* f, int x0, int row, int count, int step)
{
    FractalTask* task = f->task;
    int bufferWidth = f->GetBufferWidth();
    int width = f->header->Width, height = f->header->Height;
    for (int x = x0; x < x0 + count; x += step) {
        size_t from = (size_t)row * bufferWidth + x;
        float value = task->values[from];
        // Without PF_CALCULATED the copied value remains a guess, which a later pass replaces.
        uint8_t flag = task->flags[from] & ~PF_CALCULATED;
        uint32_t* sourceCells = CellRow(task, row);
        uint32_t cell = sourceCells ? sourceCells[x] : 0;
        for (int yy = row; yy < row + step && yy < height; ++yy) {
            uint32_t* cells = CellRow(task, yy);
            for (int xx = x; xx < x + step && xx < width; ++xx) {
                size_t at = (size_t)yy * bufferWidth + xx;
                // Pixels that already count as calculated, such as those filled by elimination,
                // outrank a guess.
                if (task->flags[at] & PF_CALCULATED)
                    continue;
                task->values[at] = value;
                task->flags[at] = flag;
                if (cells)
                    cells[xx] = cell;
                CopyCount(from, at);
            }
        }
    }
}

void EliminateBlocks(Fractal* f, int x0, int y0, int x1, int y1, int step)
{
    if (step <= 1)
        return;
    FractalTask* task = f->task;
    int bufferWidth = f->GetBufferWidth();
    // Values are compared as bit patterns, so two NaNs with the same bits agree, which a float
    // comparison would deny.
    auto bits = [&](int x, int y) {
        uint32_t v;
        memcpy(&v, &task->values[(size_t)y * bufferWidth + x], 4);
        return v;
    };
    auto flag = [&](int x, int y) { return task->flags[(size_t)y * bufferWidth + x]; };
    auto cell = [&](int x, int y) {
        uint32_t* row = CellRow(task, y);
        return row ? row[x] : 0u;
    };
    // The far corners must lie inside the area, so strips narrower than a step at its upper and
    // right edges are left to the passes: from row 0 to 479 with step 64 the last block starts at
    // 384.
    for (int y = y0; y + step <= y1; y += step) {
        for (int x = x0; x + step <= x1; x += step) {
            uint32_t v = bits(x, y);
            if (v == 0)
                continue;
            uint32_t c = cell(x, y);
            uint8_t fl = flag(x, y);
            const int cx[3] = {x + step, x + step, x};
            const int cy[3] = {y, y + step, y + step};
            bool same = true;
            for (int k = 0; k < 3 && same; ++k)
                same = bits(cx[k], cy[k]) == v && cell(cx[k], cy[k]) == c && flag(cx[k], cy[k]) == fl;
            if (!same)
                continue;
            float value;
            memcpy(&value, &v, 4);
            for (int yy = y; yy <= y + step; ++yy) {
                uint32_t* cells = CellRow(task, yy);
                for (int xx = x; xx <= x + step; ++xx) {
                    size_t at = (size_t)yy * bufferWidth + xx;
                    bool corner = (xx == x || xx == x + step) && (yy == y || yy == y + step);
                    task->values[at] = value;
                    // Filled pixels inherit PF_CALCULATED from the corners, so later passes skip
                    // them, and PF_ELIMINATED tells them from really calculated ones. The corners
                    // keep their plain flag because the neighbouring blocks still compare it.
                    task->flags[at] = corner ? fl : (uint8_t)(fl | PF_ELIMINATED);
                    CopyCount((size_t)y * bufferWidth + x, at);
                    if (cells)
                        cells[xx] = c;
                }
            }
        }
    }
}

int CalculateEscapeTime(Fractal* fractal, int x0, int y0, int x1, int y1)
{
    EscapeTimeRun run;
    run.fractal = fractal;
    run.task = fractal->task;
    run.block = TypeParameters<EscapetimeParameters>(fractal);
    run.x0 = x0;
    run.y0 = y0;
    run.x1 = x1;
    run.y1 = y1;
    // Cleared before the first possible return, so a call that gives up early leaves no counts or
    // text of the previous one.
    g_EscapeTimeStatistics.evaluations = 0;
    g_EscapeTimeStatistics.invalid = 0;
    g_EscapeTimeStatistics.rowTicks = 0;
    g_EscapeTimeStatistics.shownText[0] = 0;
    if (!run.task || !run.block)
        return 1;
    // A render job's task keeps no image buffers: its road calculates into
    // the job's image store. Every other road needs the value and flag rows.
    int road = ChooseEscapeTimeRoad(fractal);
    if (road != ROAD_RENDER_JOB && (!run.task->values || !run.task->flags))
        return 1;
    LARGE_INTEGER before, after, frequency;
    QueryPerformanceCounter(&before);
    int result = SetUpEscapeTime(&run);
    QueryPerformanceCounter(&after);
    QueryPerformanceFrequency(&frequency);
    g_EscapeTimeStatistics.setupSeconds = (double)(after.QuadPart - before.QuadPart) / (double)frequency.QuadPart;
    // A failed set-up has already released what it made, so Finish must not run.
    if (result != 0)
        return result;
    if (road == ROAD_IMAGE_FILTER)
        result = CalculateImageFilterRoad(fractal, &run.context, x0, y0, x1, y1);
    else if (road == ROAD_RENDER_JOB)
        result = CalculateRenderJobRoad(fractal, &run.context, x0, y0, x1, y1);
    else
        result = InteractiveRoad(&run);
    Finish(&run, result);
    return result;
}

bool TakeRowLock(Fractal* f)
{
    BusyLock* lock = f->task->rowLock;
    // A task without a row lock passes at once.
    return !lock || WaitForLockOrCommand(f, lock, false) != 0;
}

void ReleaseRowLock(Fractal* f)
{
    // Cleared while the lock is still held: after Unlock a new shift could set rowsMoved, and the
    // clear would wipe it out.
    f->task->rowsMoved = 0;
    if (f->task->rowLock)
        f->task->rowLock->Unlock();
}
