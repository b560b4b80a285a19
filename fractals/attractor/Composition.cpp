// The attractor composition's frame: the record's per-image constants and
// light table, the background fill, the filter pass from shaded cells to
// image pixels and opacity cells, and the hand-out of row bands to the
// pixel workers (or the calling thread alone, with the same bytes).
#include "fractals/attractor/Composition.h"

#include <math.h>
#include <string.h>

#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Thread.h"

// Row and column offsets of the cells around a cell, nearest ring first. Entry 0 is the cell
// itself and entries 1 to 8 its direct neighbours, the ones ShadeSolid walks through.
int32_t g_NeighbourRows[NEIGHBOUR_SPIRAL_SIZE];
int32_t g_NeighbourColumns[NEIGHBOUR_SPIRAL_SIZE];

namespace {

const double kHalfPi = 1.5707963267948966;

// Planes without data never match, so this also serves as the test that both were allocated.
bool SameSize(const Array2D* a, const Array2D* b) {
    return a->data && b->data && a->width == b->width && a->height == b->height;
}

bool CommandPending(Fractal* fractal) { return fractal->task->command != 0; }

void FillLightTable(Fractal* fractal, LightEntry* entries) {
    const AttractorParameters* b = TypeParameters<AttractorParameters>(fractal);
    const LightBlock& l = b->lights;
    // Only enabled lights enter the sum and the maximum. The shares then add up to the strongest
    // single ambient: 0.4 and 0.2 become about 0.267 and 0.133, together 0.4, so adding lights
    // doesn't wash the picture out.
    double sum = 0, most = 0;
    for (int i = 0; i < 8; ++i)
        if (l.enabled[i]) {
            sum += l.ambient[i];
            if (l.ambient[i] > most)
                most = l.ambient[i];
        }
    for (int i = 0; i < 8; ++i) {
        LightEntry& e = entries[i];
        memset(&e, 0, sizeof e);
        double position[3];
        // The table holds camera coordinates, the space in which ShadeSolid has its points and
        // normals. A relative light is stored that way already, and only a world position has to
        // be converted.
        if (l.relative[i])
            memcpy(position, l.position[i], sizeof position);
        else
            AttractorWorldToCamera(b, l.position[i], position);
        for (int k = 0; k < 3; ++k) {
            e.position[k] = (float)position[k];
            e.specularColour[k] = l.specular[i][k] / 255.0;
            e.colour[k] = l.colour[i][k] / 255.0;
        }
        e.diffuse = (float)l.diffuse[i];
        // Lights without ambient share none (rather than 0 / 0).
        e.ambient = sum != 0 ? (float)(most * l.ambient[i] / sum) : 0.0f;
        // A stored reflection of 0 gives exactly 0, and larger values grow exponentially.
        e.reflection = (float)(exp(l.reflection[i]) - 1);
        e.shininess = (float)l.shiny[i];
        e.specular = (float)l.specularStrength[i];
        e.intensity = l.intensity[i];
        e.enabled = l.enabled[i];
        e.shadow = l.shadow[i];
    }
}

// The per-image constants; each guarded so that no cell meets a NaN or an
// infinity (empty images, densities at or below 1, opacity 0).
void FillComposeFields(Fractal* fractal, AttractorRenderRecord* r, float maxDensity) {
    const AttractorParameters* b = TypeParameters<AttractorParameters>(fractal);
    FractalTask* t = fractal->task;
    r->maxDensity = maxDensity;
    r->invMaxDensity = maxDensity > 0 ? 1.0f / maxDensity : 0.0f;
    // At a maximum of 1 the logarithm is 0 and its inverse infinite. The 0 used instead makes
    // LogShare return 0 for every cell.
    r->invLogMaxDensity = maxDensity > 1 ? (float)(1.0 / log(maxDensity)) : 0.0f;
    // Plasma reads the opacity as a percentage, the other modes as a plain factor.
    double o = r->renderMode == ARM_PLASMA ? b->opacity / 100 : b->opacity;
    // An opacity of 0.5 squares the density share, and larger ones flatten it. The infinity for 0
    // relies on BoundedPow, which turns it into 0 for shares below 1.
    r->opacityExponent = o != 0 ? 1.0 / o : HUGE_VAL;
    // Rises from 0 at opacity 0 towards 1: an opacity of 1 gives about 0.70. FlatColour and
    // ShadeSolid use it as their least opacity.
    r->opacityFloor = atan(2 * o) / kHalfPi;
    // Cancels the 1024 inside brightness when ShadeFlame multiplies the two, so they must be
    // changed together.
    r->toneScale = 1.0 / 1024;
    r->brightness = b->Brightness * b->Contrast * 1024 * 268 / 256;
    r->invGamma = b->Gamma != 0 ? 1.0 / b->Gamma : 1.0;
    int w3 = fractal->header->Width / 3;
    int s = b->Oversample + 1;
    double denominator = b->WhiteLevel * r->pointCount * b->Contrast;
    // The cast makes the whole product a double, so a wide image can't overflow an int. An image
    // less than 3 pixels wide has w3 = 0, hence a scale of 0, and ShadeFlame then shows the
    // background.
    r->whiteScale = denominator > 0 ? (double)w3 * w3 * s * s / denominator : 0;
    r->fractal = fractal;
    r->density = t->plane1;
    r->colour = t->plane0;
    for (int i = 0; i < 4; ++i)
        r->sums[i] = t->planes[i];
    r->shaded = t->plane8;
    r->depthCells.Clear();
    // The depths are the task's own values array seen as a plane of plane0's size; nothing is
    // copied. Since depth points at a member of this same record, a plain copy of the record would
    // still refer to the original.
    r->depthCells.data = t->values;
    r->depthCells.width = t->plane0->width;
    r->depthCells.height = t->plane0->height;
    r->depthCells.cellSize = 4;
    r->depth = &r->depthCells;
    r->lights = r->lightTable;
}

void FillBackground(Fractal* fractal, const AttractorRenderRecord* r) {
    const uint8_t* bg = TypeParameters<AttractorParameters>(fractal)->BackgroundColor;
    int height = fractal->header->Height;
    for (int y = 0; y < height; ++y) {
        // The stride counts pixels of 3 bytes, and the loop runs over the whole stride, so the
        // padding right of the image gets the background too.
        uint8_t* p = r->image + (size_t)y * r->stride * 3;
        for (int x = 0; x < r->stride; ++x, p += 3) {
            p[0] = bg[2];
            p[1] = bg[1];
            p[2] = bg[0];
        }
        if (CommandPending(fractal))
            return;
    }
}

// A band of rows ends early when a command arrives: the thread that
// handed it out waits for every band before it may answer, and a band of
// a large picture takes seconds while other calculations share the
// processors (a quit at exit went unanswered for that long).
void ShadeRows(const AttractorRenderRecord* r, int first, int last) {
    for (int y = first; y <= last && !CommandPending(r->fractal); ++y)
        for (int x = 0; x < r->depth->width; ++x)
            ShadeAttractorPixel(x, y, r);
}

void ComposeRows(const AttractorRenderRecord* r, int first, int last) {
    int width = r->fractal->header->Width;
    for (int y = first; y <= last && !CommandPending(r->fractal); ++y)
        for (int x = 0; x < width; ++x)
            ComposeAttractorPixel(x, y, r);
}

void Acknowledge(RowWorkerSlot* slot) {
    // The flag is set before the event, so a thread woken by the event finds the band finished
    // instead of waiting again.
    slot->workerDone = 1;
    SetEvent(slot->doneEvent);
}

DWORD PixelWorkerThread(Thread* thread) {
    AttractorPixelWorker(static_cast<RowWorkerSlot*>(thread->userData));
    return 0;
}

// Only for a slot that has acknowledged its last band. The rows and the state are written before
// workerDone is cleared, because that 0 is what lets the worker begin; clearing it earlier could
// start it on the old rows.
void HandOut(RowWorkerSlot* slot, int first, int last, int state) {
    slot->firstRow = first;
    slot->lastRow = last;
    slot->workerState = state;
    slot->workerDone = 0;
    SetEvent(slot->wakeEvent);
}

}  // namespace

// Each ring runs along its top row to the right, down the right column, back along the bottom row
// and up the left column, visiting each corner once. Ring r has 8r cells, so 14 rings and the
// centre fill 1 + 8 x 105 = 841 entries, which the tables must be able to hold.
void BuildNeighbourSpiral() {
    int k = 0;
    g_NeighbourRows[k] = 0, g_NeighbourColumns[k++] = 0;
    for (int r = 1; r <= 14; ++r) {
        for (int c = -r; c <= r; ++c)
            g_NeighbourRows[k] = -r, g_NeighbourColumns[k++] = c;
        for (int row = -r + 1; row <= r; ++row)
            g_NeighbourRows[k] = row, g_NeighbourColumns[k++] = r;
        for (int c = r - 1; c >= -r; --c)
            g_NeighbourRows[k] = r, g_NeighbourColumns[k++] = c;
        for (int row = r - 1; row >= -r + 1; --row)
            g_NeighbourRows[k] = row, g_NeighbourColumns[k++] = -r;
    }
}

void ComposeAttractorPixel(int x, int y, const AttractorRenderRecord* r) {
    const AttractorParameters* b = TypeParameters<AttractorParameters>(r->fractal);
    int s = b->Oversample + 1, n = r->filterSize;
    // An odd filter is centred on the cell and an even one reaches one cell further to the right
    // and down: size 3 covers -1..1, size 4 covers -1..2.
    int i0 = (n & 1) ? -(n / 2) : 1 - n / 2, i1 = i0 + n - 1;
    const float* weights = (const float*)r->fractal->task->plane7->data;
    const Array2D* shaded = r->shaded;
    float sum[4] = {0, 0, 0, 0};
    for (int i = i0; i <= i1; ++i) {
        // Pixel y starts s cells after the one before it, beyond the margin. The margin gives the
        // filter real cells to read around the image's edge; whatever still falls outside the
        // plane is skipped without rescaling the other weights.
        int row = y * s + ATTRACTOR_MARGIN + i;
        if (row < 0 || row >= shaded->height)
            continue;
        for (int j = i0; j <= i1; ++j) {
            float w = weights[(i - i0) * n + (j - i0)];
            int column = x * s + ATTRACTOR_MARGIN + j;
            // The negated comparison also drops a NaN weight. As only positive weights are added,
            // the sums can't be negative, and the rounding below needs just the upper limit.
            if (!(w >= 0.001f) || column < 0 || column >= shaded->width)
                continue;
            const uint8_t* cell = (const uint8_t*)shaded->data + ((size_t)row * shaded->width + column) * 4;
            for (int k = 0; k < 4; ++k)
                sum[k] += w * cell[k];
        }
    }
    uint8_t* pixel = r->image + ((size_t)y * r->stride + x) * 3;
    for (int k = 0; k < 3; ++k) {
        int v = (int)(sum[k] + 0.5f);
        pixel[k] = (uint8_t)(v > 255 ? 255 : v);
    }
    Array2D* oldz = r->fractal->task->oldz;
    if (oldz && oldz->data && x < oldz->width && y < oldz->height) {
        // The filtered opacity goes into the task's depth cells as a negative number: 255 gives
        // -256 and 0 gives -65536. A pixel beyond the size of oldz is skipped.
        int alpha = (int)(sum[3] + 0.5f);
        alpha = alpha > 255 ? 255 : alpha;
        ((int32_t*)oldz->data)[y * oldz->width + x] = (alpha - 256) * 256;
    }
}

void ComposeAttractorImage(Fractal* fractal, AttractorRenderRecord* r, RowWorkerSlot* workers) {
    FractalTask* t = fractal->task;
    const AttractorParameters* b = TypeParameters<AttractorParameters>(fractal);
    // Planes that could not be had (a huge size) leave nothing to compose.
    if (!t || !r->image || !t->values || !t->plane7->data || !SameSize(t->plane0, t->plane1) ||
        !SameSize(t->plane0, t->plane8))
        return;
    // only the modes that sum colours read the four sums; the task frees
    // them otherwise
    if (SumsColourPlanes(r->renderMode))
        for (int i = 0; i < 4; ++i)
            if (!SameSize(t->plane0, t->planes[i]))
                return;
    // The spiral, the gamma table and the light table are shared by all shading threads and only
    // read there, so they have to be complete before the first band is handed out.
    BuildNeighbourSpiral();
    for (int i = 0; i < 256; ++i)
        t->gammaTable[i] = (float)pow(i / 255.0, b->Gamma);
    FillLightTable(fractal, r->lightTable);
    FillBackground(fractal, r);
    if (CommandPending(fractal))
        return;
    // Starting from 0 makes an empty plane give 0, which FillComposeFields guards against. A NaN
    // density fails the comparison and is passed over.
    float maxDensity = 0;
    const Array2D* density = t->plane1;
    for (int y = 0; y < density->height; ++y) {
        const float* row = (const float*)density->data + (size_t)y * density->width;
        for (int x = 0; x < density->width; ++x)
            if (row[x] > maxDensity)
                maxDensity = row[x];
        if (CommandPending(fractal))
            return;
    }
    // The constants depend on the maximum, so this can't run before the scan has covered the whole
    // plane.
    FillComposeFields(fractal, r, maxDensity);

    if (workers && r->workerCount > 1) {
        // State 3 shades all plane rows, margins included, and state 4 filters them into image
        // rows. The second must not start before the first has ended, because a pixel's filter
        // reads cells from rows of other bands. DistributeAttractorRows returns only when its
        // bands are done, which keeps the two apart.
        DistributeAttractorRows(fractal, r, workers, r->depth->height, 3);
        if (!CommandPending(fractal))
            DistributeAttractorRows(fractal, r, workers, fractal->header->Height, 4);
        return;
    }
    for (int y = 0; y < r->depth->height; ++y) {
        ShadeRows(r, y, y);
        if (CommandPending(fractal))
            return;
    }
    for (int y = 0; y < fractal->header->Height; ++y) {
        ComposeRows(r, y, y);
        if (CommandPending(fractal))
            return;
    }
}

void DistributeAttractorRows(Fractal* fractal, AttractorRenderRecord* r, RowWorkerSlot* workers, int rows,
                             int state) {
    int count = r->workerCount < 1 ? 1 : (r->workerCount > WORKER_SLOTS ? WORKER_SLOTS : r->workerCount);
    int chunk = (rows / count) / 2;
    // About two bands for each worker, kept between 10 and 100 rows: 480 rows on 4 workers give
    // 60, 1000 rows are cut from 125 to 100, and 50 rows on 8 are raised from 3 to 10. Small bands
    // let quick workers take over more of the picture.
    chunk = chunk > 100 ? 100 : (chunk < 10 ? 10 : chunk);
    int next = 0, used = 0;
    // With few rows not every worker gets a band. used counts those that did, and the loops below
    // look at no other slot.
    for (int i = 0; i < count && next < rows; ++i, ++used) {
        HandOut(&workers[i], next, next + chunk - 1 < rows - 1 ? next + chunk - 1 : rows - 1, state);
        next += chunk;
    }
    HANDLE done = fractal->task->rowWorkerDoneEvent;
    while (!CommandPending(fractal) && next < rows) {
        for (int i = 0; i < used && next < rows; ++i)
            if (workers[i].workerDone == 1) {
                HandOut(&workers[i], next, next + chunk - 1 < rows - 1 ? next + chunk - 1 : rows - 1, state);
                next += chunk;
            }
        // All workers share one auto-reset event, so several signals can merge into one. The flags
        // decide, not the event, and the 1 ms limit makes sure they are looked at again.
        WaitForSingleObject(done, 1);
    }
    // Every band handed out is finished before the record may change.
    for (;;) {
        bool busy = false;
        // A slot is at rest when its state is 0 or when it has acknowledged this very state. After
        // a command the bands stop at their next row and still acknowledge, so this wait ends soon
        // in that case too.
        for (int i = 0; i < used; ++i)
            if (workers[i].workerState != 0 && !(workers[i].workerState == state && workers[i].workerDone == 1))
                busy = true;
        if (!busy)
            return;
        WaitForSingleObject(done, 1);
    }
}

void AttractorPixelWorker(RowWorkerSlot* slot) {
    // Exceptions masked, 64-bit precision, as on the calculation thread.
    unsigned short cw = 0x037F;
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
    for (;;) {
        // The state is read once for each pass, so the tests below all judge the same value even
        // if another thread changes the slot meanwhile.
        int state = slot->workerState;
        if (state == WORKER_QUIT)
            break;
        const AttractorRenderRecord* r = static_cast<const AttractorRenderRecord*>(slot->renderRecord);
        if (slot->workerDone == 0 && state == 1) {
            Acknowledge(slot);
        } else if (slot->workerDone == 0 && state == 3) {
            ShadeRows(r, slot->firstRow, slot->lastRow);
            Acknowledge(slot);
        } else if (slot->workerDone == 0 && state == 4) {
            ComposeRows(r, slot->firstRow, slot->lastRow);
            Acknowledge(slot);
        } else {
            // The wait is limited to 1 ms, so a changed state is noticed even without a signal.
            WaitForSingleObject(slot->wakeEvent, 1);
        }
    }
    // Acknowledges the quit as well, so that a thread waiting for this slot sees it finish.
    Acknowledge(slot);
}

bool StartAttractorPixelWorkers(Fractal* fractal, int count, AttractorRenderRecord* record) {
    FractalTask* t = fractal->task;
    // The events are created once and kept in the task for later starts. Both kinds reset
    // themselves, so one signal releases one wait.
    if (!t->rowWorkerDoneEvent)
        t->rowWorkerDoneEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    for (int i = 0; i < count; ++i) {
        RowWorkerSlot& slot = t->rowWorkers[i];
        slot.fractal = fractal;
        slot.renderRecord = record;
        slot.doneEvent = t->rowWorkerDoneEvent;
        if (!slot.wakeEvent)
            slot.wakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        // State 1 with workerDone already 1 matches no branch of the worker's loop, so a new
        // worker just waits until HandOut clears the flag. Both must be set before the thread
        // starts, since it reads them at once.
        slot.workerState = 1;
        slot.workerDone = 1;
        slot.thread = StartHelperThread(PixelWorkerThread, &slot);
        if (!slot.thread) {
            // Slots 0 to i - 1 are running at this point, and passing i ends exactly those,
            // leaving out the one that failed. The caller then gets false with no worker left.
            StopAttractorPixelWorkers(fractal, i);
            return false;
        }
    }
    return true;
}

// Must run before the render record is released, because the workers reach it through their slots.
void StopAttractorPixelWorkers(Fractal* fractal, int count) {
    FractalTask* t = fractal->task;
    // The worker ends right after its acknowledgement; the join waits for
    // the thread itself so that nothing outlives the record. Its rows run
    // no compiled code, so none is sent out of any.
    EndWorkers(t->rowWorkers, count, WorkerInterrupt());
    // State 0 marks a slot without a thread; DistributeAttractorRows counts it as not busy.
    for (int i = 0; i < count; ++i)
        t->rowWorkers[i].workerState = 0;
}
