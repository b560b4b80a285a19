// The image-filter road: K x K windows of samples on an S-times finer grid
// are calculated like pixels, coloured one by one and folded through the
// image filter's kernel into the pixel's colour. The K rows of each kind
// slide upwards with the image row, so rows shared with the next window
// (S < K) keep their samples; within a row, neighbouring windows find
// shared samples by their done bytes.
#include "calc/escapetime/FilterRoad.h"

#include <string.h>
#include <vector>

#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "calc/colour/ColourMapping.h"
#include "calc/escapetime/EscapeTimeRun.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "foundation/ImageFilter.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Thread.h"
#include "calc/layers/LayeredCalculation.h"

namespace {

// A fractal without a base, or one that is its own base, is not a layer, so NotifyParent does
// nothing for it.
bool IsLayer(const Fractal* f)
{
    return f->baseFractal != nullptr && f->baseFractal != f;
}

void PostProgress(Fractal* f)
{
    PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);
}

void NotifyParent(Fractal* f, int upperFrom, int upperTo, int lowerFrom, int lowerTo)
{
    if (IsLayer(f))

        NotifyLayeredParent(f, upperFrom, upperTo, lowerFrom, lowerTo);
}

// Gives null when the task has no allocated cell plane, so callers test the result before they
// read or write cells.
uint32_t* CellRow(FractalTask* task, int row)
{
    Array2D* cells = task->oldz;
    if (!cells || !cells->IsAllocated())
        return nullptr;
    return static_cast<uint32_t*>(cells->data) + (size_t)row * cells->width;
}

// The K window rows of every kind. Row pointers are rotated when the
// window moves up a row; the storage stays put.
struct WindowRows {
    // length counts samples, not bytes; colourStore alone takes three bytes a sample. The row
    // pointers below aim into this object's own vectors, so a plain copy would still point at the
    // original's storage.
    int side, length;
    std::vector<uint8_t> colourStore, doneStore, flagStore;
    std::vector<float> valueStore;
    std::vector<uint32_t> cellStore;
    uint8_t* colour[ImageFilter::MAX_SIDE];
    uint8_t* done[ImageFilter::MAX_SIDE];
    uint8_t* flags[ImageFilter::MAX_SIDE];
    float* values[ImageFilter::MAX_SIDE];
    uint32_t* cells[ImageFilter::MAX_SIDE];

    WindowRows(int side, int length) : side(side), length(length)
    {
        colourStore.assign((size_t)side * length * 3, 0);
        doneStore.assign((size_t)side * length, 0);
        flagStore.assign((size_t)side * length, 0);
        valueStore.assign((size_t)side * length, 0.0f);
        cellStore.assign((size_t)side * length, 0);
        for (int j = 0; j < side; ++j) {
            colour[j] = &colourStore[(size_t)j * length * 3];
            done[j] = &doneStore[(size_t)j * length];
            flags[j] = &flagStore[(size_t)j * length];
            values[j] = &valueStore[(size_t)j * length];
            cells[j] = &cellStore[(size_t)j * length];
        }
    }

    // The next image row's window: row j + step is this row j; the rows
    // that come in are emptied.
    void Advance(int step)
    {
        // With step >= side the windows share no row, so every sample is dropped. The return also
        // keeps the loop below from running past done[side - 1] when step is larger than side.
        if (step >= side) {
            memset(doneStore.data(), 0, doneStore.size());
            return;
        }
        Rotate(colour, step);
        Rotate(done, step);
        Rotate(flags, step);
        Rotate(values, step);
        Rotate(cells, step);
        // Only done needs clearing: the road resets flags and cells itself for samples that are
        // not done. With K = 5 and S = 2, old rows 0, 1, 2 become 2, 3, 4, and old rows 3 and 4
        // come round as the empty rows 0 and 1.
        for (int j = 0; j < step; ++j)
            memset(done[j], 0, (size_t)length);
    }

    template <class T> void Rotate(T** rows, int step)
    {
        T* old[ImageFilter::MAX_SIDE];
        for (int j = 0; j < side; ++j)
            old[j] = rows[j];
        for (int j = 0; j < side; ++j)
            rows[(j + step) % side] = old[j];
    }
};

}  // namespace

uint32_t FilteredOpacityHalf(const uint8_t* a, uint32_t v)
{
    // Stretches 0..65535 over the indices 0..399. For v = 32768, t is about 199.503, so with
    // a[199] = 100 and a[200] = 110 the result is 105.03 * 257, truncated to 26992.
    double t = v / 65535.0 * 399.0;
    int k = (int)t;
    double f = t - k;
    if (k == 400)
        k = 0;
    else if (k == 401)
        k = 1;
    // The last entry's neighbour wraps to entry 0, but v = 65535 gives f = 0 there, so the result
    // is a[399] alone.
    int next = k + 1 == 400 ? 0 : k + 1;
    return (uint32_t)(((a[next] - a[k]) * f + a[k]) * 65535.0 / 255.0);
}

int FoldFilteredChannel(const ImageFilter* filter, const double* samples)
{
    double v = filter->Apply(samples);
    // Written as a negated comparison so that NaN also ends as 0 instead of reaching the cast to
    // int.
    if (!(v > 0.0))
        return 0;
    if (v > 255.0)
        return 255;
    return (int)v;
}

int CalculateImageFilterRoad(Fractal* f, LineContext* context, int x0, int y0, int x1, int y1)
{
    FractalTask* task = f->task;
    const ImageFilter* filter = f->header->ImageFilter;
    if (!task || !task->imageBits || !filter)
        return 0;
    const int K = filter->GetSide();
    const int S = f->header->FilterStep > 0 ? f->header->FilterStep : 1;
    // Index of the centre sample in both directions: 2 for K = 5, and 1 for an even K = 4.
    const int h = (K - 1) / 2;
    const int width = f->header->Width, height = f->header->Height;
    const int bufferWidth = f->GetBufferWidth();
    const int rowBytes = 3 * f->GetImageStride();
    // The last window ends at sample S * (width - 1) + K - 1, which is below n, so S * x + i stays
    // inside a row for every x below width.
    const int n = width * S + K;
    WindowRows w(K, n);

    // The copy of the image row and the columns calculated in it.
    const int count = x1 - x0 + 1;
    std::vector<float> rowValues((size_t)count);
    std::vector<uint32_t> rowCells((size_t)count);
    std::vector<uint8_t> rowFlags((size_t)count), calculated((size_t)count);

    if (f->dither)
        for (int i = 3; i < 9; ++i)
            if (task->ditherRows[i])
                memset(task->ditherRows[i], 0, sizeof(float) * (size_t)width);

    // The samples run through the ordinary line calculation with a private copy of the context. It
    // lives across all rows, so its counters add up. Row stays 0 because each window row's offset
    // is put into origin instead.
    LineContext sample = *context;
    sample.step = 1;
    sample.row = 0;
    sample.columnStep[0] = context->columnStep[0] / S;
    sample.columnStep[1] = context->columnStep[1] / S;
    sample.rowStep[0] = context->rowStep[0] / S;
    sample.rowStep[1] = context->rowStep[1] / S;

    task->lastDisplayTick = GetTickCount();
    const double total = (double)width * height;
    int pixels = 0;
    int drawn = 0;
    int result = 0;
    for (int r = y0; r <= y1 && result == 0; ++r) {
        // total covers the whole image whatever rectangle is asked for; the clamp keeps progress
        // at 1 or below.
        task->progress = (pixels < total ? pixels : total) / total;
        if (!TakeRowLock(f)) {
            result = 3;
            break;
        }
        size_t at = (size_t)r * bufferWidth + x0;
        // The row is worked on in copies, so the lock is not held while samples are calculated.
        // Columns skipped below go back with the contents they had.
        memcpy(rowValues.data(), task->values + at, 4 * (size_t)count);
        memcpy(rowFlags.data(), task->flags + at, (size_t)count);
        uint32_t* cellRow = CellRow(task, r);
        if (cellRow)
            memcpy(rowCells.data(), cellRow + x0, 4 * (size_t)count);
        ReleaseRowLock(f);

        for (int x = x0; x <= x1; ++x) {
            ++pixels;
            if (CommandPending(task)) {
                result = 3;
                break;
            }
            int c = x - x0;
            // The pixel keeps its value, cell and image colour. Its samples stay uncalculated, and
            // a neighbouring window that needs some of them finds them not done and calculates
            // them itself.
            if (rowFlags[c] & PF_CALCULATED) {
                calculated[c] = 0;
                continue;
            }
            calculated[c] = 1;
            for (int j = 0; j < K; ++j) {
                bool any = false;
                // Samples already done are marked as calculated, the others start from clean flags
                // and cells. With K = 5 and S = 2, x = 10 covers samples 20..24 and x = 11 covers
                // 22..26, so only 25 and 26 can be new in a row. Where the neighbours were
                // calculated too, a pixel costs 4 new samples out of 25.
                for (int i = 0; i < K; ++i) {
                    int q = S * x + i;
                    if (w.done[j][q]) {
                        w.flags[j][q] |= PF_CALCULATED;
                        continue;
                    }
                    w.flags[j][q] = 0;
                    w.cells[j][q] = 0;
                    any = true;
                }
                if (!any)
                    continue;
                // Sample q of window row j lies at column (q - h) / S and
                // row r + (h - j) / S.
                sample.x0 = S * x;
                sample.x1 = S * x + K - 1;
                // Numbers the fine rows from the top: j = 0 of image row height - 1 gives 1, each
                // further j one more, each lower image row S more. A row shared by two windows
                // thus gets the same number from both.
                sample.height = (height - r - 1) * S + j + 1;
                // Shifting by h puts sample S * x + h of window row h exactly on pixel (x, r),
                // whatever S is.
                for (int d = 0; d < 2; ++d)
                    sample.origin[d] = context->origin[d] + (long double)r * context->rowStep[d] +
                                       (long double)(h - j) * sample.rowStep[d] -
                                       (long double)h * sample.columnStep[d];
                sample.values = w.values[j];
                sample.flags = w.flags[j];
                sample.cells = w.cells[j];
                int stopped = CalculateLineGuarded(&sample);
                // The caller's counter is in image pixels, not in samples, and is brought up to
                // date even when the calculation was stopped.
                context->pixelCounter = pixels;
                if (stopped) {
                    result = 3;
                    break;
                }
            }
            if (result)
                break;
            int centre = S * x + h;
            // The centre sample is the pixel's own point, so it supplies the stored value and
            // flags. They are read before the colouring call, which is handed the same flag rows;
            // the cell is read after it.
            rowValues[c] = w.values[h][centre];
            rowFlags[c] = w.flags[h][centre];
            // Nothing else in this function sets a done byte, so the sharing between windows rests
            // on this call, which also gets the colour rows the fold reads later.
            MapFilteredSamples(f, x, w.values, w.cells, w.flags, w.colour, w.done);
            uint32_t cell = w.cells[h][centre];
            // The low half is kept and the high half goes through the alpha table. The result goes
            // to rowCells only, since w.cells may serve the next windows and must not be mapped
            // twice.
            rowCells[c] = (cell & 0xFFFFu) | (FilteredOpacityHalf(f->alphaChannel.alphaTable, cell >> 16) << 16);
        }
        // Copied back before the test of result, so the counts of a stopped row reach the caller
        // too. That row itself is neither stored nor painted, and its pixels are not marked as
        // calculated in the task.
        context->startThreshold = sample.startThreshold;
        context->escapeSum = sample.escapeSum;
        context->escapeCount = sample.escapeCount;
        context->invalidCounter = sample.invalidCounter;
        context->evaluations = sample.evaluations;
        if (result)
            break;

        if (!TakeRowLock(f)) {
            result = 3;
            break;
        }
        // The offsets were worked out before the lock was released, so the row is written back
        // only while rowsMoved is 0.
        if (task->rowsMoved == 0) {
            memcpy(task->values + at, rowValues.data(), 4 * (size_t)count);
            memcpy(task->flags + at, rowFlags.data(), (size_t)count);
            if (cellRow)
                memcpy(cellRow + x0, rowCells.data(), 4 * (size_t)count);
        }
        ReleaseRowLock(f);

        uint8_t* image = task->imageBits + (size_t)r * rowBytes;
        // Folding waits until the row is complete, but must come before Advance, which turns the
        // window rows away from row r.
        for (int x = x0; x <= x1; ++x) {
            if (!calculated[x - x0])
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                double samples[ImageFilter::MAX_VALUES];
                for (int j = 0; j < K; ++j)
                    for (int i = 0; i < K; ++i)
                        samples[j * K + i] = w.colour[j][3 * (S * x + i) + ch];
                // Samples hold red, green, blue; the image blue, green, red.
                image[3 * x + 2 - ch] = (uint8_t)FoldFilteredChannel(filter, samples);
            }
        }

        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if ((DWORD)(GetTickCount() - task->lastDisplayTick) >= (DWORD)DrawingSpeed) {
            PostProgress(f);
            NotifyParent(f, drawn, r - 1, drawn, r - 1);
            DrawVisibleRows(f, drawn, r);
            // Row r opens the next range, because the parent has been told only of rows up to r -
            // 1.
            drawn = r;
            task->lastDisplayTick = GetTickCount();
        }
        w.Advance(S);
    }
    if (result)
        return result;
    PostProgress(f);
    NotifyParent(f, drawn, y1, drawn, y1);
    DrawVisibleRows(f, drawn, y1);
    // Dithering works on the finished image, so it runs once at the end and all rows are drawn
    // again; a stopped run has already returned.
    if (f->dither) {
        DitherFractalImage(f);
        DrawVisibleRows(f, y0, y1);
    }
    return 0;
}
