// The bare task allocates only what the view operations touch; the full
// sizing of an open fractal's buffers is SetTaskImageSize's.
#include "calc/task/BareTask.h"
#include <stdlib.h>
#include <string.h>
#include "document/FractalTask.h"
#include "document/ImageSnapshot.h"
#include "document/Fractal.h"
#include "foundation/Thread.h"
#include "document/FractalKinds.h"

// Builds a fractal's task by hand and takes it down again: the blocks are sized from the buffer
// width, height and image stride, and a task that could be made only in part goes through the same
// teardown that callers use.
FractalTask* AttachBareTask(Fractal* fractal)
{
    if (!fractal)
        return nullptr;
    if (fractal->task)
        return fractal->task;
    int width = fractal->GetBufferWidth(), height = fractal->header->Height;
    int stride = fractal->GetImageStride();
    if (width <= 1 || height <= 0)
        return nullptr;
    FractalTask* t = new FractalTask();
    t->fractal = fractal;
    // Hooked in before the allocations, since FreeBareTask finds the task through the fractal and
    // must be able to undo a failure below.
    fractal->task = t;
    size_t cells = (size_t)width * height;
    // Image rows are stride pixels long, not width cells: stride 640 and height 480 give 307200
    // bytes at depth 8, otherwise 921600.
    size_t imageBytes = (size_t)stride * height * (fractal->header->DisplayDepth == 8 ? 1 : 3);
    t->values = static_cast<float*>(calloc(cells, sizeof(float)));
    t->flags = static_cast<unsigned char*>(calloc(cells, 1));
    t->imageBits = static_cast<unsigned char*>(malloc(imageBytes));
    t->rowLock = new BusyLock();
    bool ok = t->values && t->flags && t->imageBits;
    if (t->imageBits)
        memset(t->imageBits, fractal->header->DisplayDepth == 8 ? 252 : 0, imageBytes);
    if (ok && HasOwnRenderer(fractal)) {
        t->image3D = static_cast<unsigned char*>(calloc((size_t)stride * height, 3));
        ok = t->plane0->Allocate(width, height, sizeof(float)) && t->image3D;
    }
    if (!ok) {
        FreeBareTask(fractal);
        return nullptr;
    }
    return t;
}

// Copes with a partly made task, as free and delete accept null. The cleared pointer lets a later
// AttachBareTask build a new one.
void FreeBareTask(Fractal* fractal)
{
    FractalTask* t = fractal ? fractal->task : nullptr;
    if (!t)
        return;
    free(t->values);
    free(t->flags);
    free(t->imageBits);
    free(t->image3D);
    for (Array2D& plane : t->arrays)
        plane.Free();
    delete t->rowLock;
    delete t->snapshot;
    delete t;
    fractal->task = nullptr;
}
