// Copying what a calculation left from one task into another. A block's
// size comes from the layout row the task's sizing made it by, so that a
// copy reads and writes exactly what was made: an 8-bit picture is one
// byte a pixel, the values have a cell more than the picture a row (an
// attractor's more still), the 3D image has rows of the padded width.
#include "calc/task/CalculatedData.h"

#include <string.h>

#include "calc/task/TaskBuffers.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"

namespace {

// The task's buffers that hold what a calculation left, by their rows.
const struct {
    TaskBlockId id;
    void* (*of)(const FractalTask* task);
} kCalculatedBlocks[] = {
    {TB_VALUES, [](const FractalTask* t) -> void* { return t->values; }},
    {TB_FLAGS, [](const FractalTask* t) -> void* { return t->flags; }},
    {TB_IMAGE, [](const FractalTask* t) -> void* { return t->imageBits; }},
    {TB_IMAGE_3D, [](const FractalTask* t) -> void* { return t->image3D; }},
};

void* BlockOf(const FractalTask* task, TaskBlockId id)
{
    for (const auto& block : kCalculatedBlocks)
        if (block.id == id)
            return block.of(task);
    return nullptr;
}

bool SameCells(const Array2D& a, const Array2D& b)
{
    return a.width == b.width && a.height == b.height && a.cellSize == b.cellSize;
}

}  // namespace

size_t MadeBytes(const Fractal* fractal, TaskBlockId id)
{
    const FractalTask* task = fractal->task;
    if (task == nullptr || BlockOf(task, id) == nullptr)
        return 0;
    const TaskLayout layout = id == TB_IMAGE_3D ? TaskLayoutOf(fractal, task->size3DWidth, task->size3DHeight)
                                                : TaskLayoutOf(fractal);
    const TaskBlock& block = layout[id];
    size_t bytes = 0;
    return block.copies > 0 && BufferBytes(block.count1, block.count2, block.cellSize, &bytes) ? bytes : 0;
}

bool SameCalculatedBlocks(const Fractal* a, const Fractal* b)
{
    if (a->task == nullptr || b->task == nullptr)
        return false;
    for (const auto& block : kCalculatedBlocks)
        if (MadeBytes(a, block.id) != MadeBytes(b, block.id))
            return false;
    for (int i = 0; i < 10; i++) {
        const Array2D& x = a->task->arrays[i];
        const Array2D& y = b->task->arrays[i];
        if (x.IsAllocated() && y.IsAllocated() && !SameCells(x, y))
            return false;
    }
    return true;
}

void CopyCalculatedBlocks(const Fractal* from, Fractal* to)
{
    const FractalTask* source = from->task;
    FractalTask* target = to->task;
    for (const auto& block : kCalculatedBlocks) {
        const size_t held = MadeBytes(from, block.id), room = MadeBytes(to, block.id);
        const size_t bytes = held < room ? held : room;
        if (bytes > 0)
            memcpy(block.of(target), block.of(source), bytes);
    }
    for (int i = 0; i < 10; i++) {
        const Array2D& cells = source->arrays[i];
        Array2D& copy = target->arrays[i];
        if (!cells.IsAllocated())
            continue;
        if (!copy.IsAllocated() && !copy.Allocate(cells.width, cells.height, cells.cellSize))
            continue;
        if (SameCells(cells, copy))
            memcpy(copy.data, cells.data, (size_t)cells.width * cells.height * cells.cellSize);
    }
    // An attractor's planes are sums over the points it has counted: the
    // count goes with them, or the copy's recolour would take its planes
    // for none and count afresh, and so does what its colour plane holds
    // (the points' own colours or indexes into the palette). The mark of a started accumulation stays
    // the task's own: it says that the task's own calculation compiled its
    // program and bound its workers' blocks, which the copy's never did.
    target->attractorPointCount = source->attractorPointCount;
    target->attractorDataInvalid = source->attractorDataInvalid;
    target->attractorOwnColours = source->attractorOwnColours;
    if (source->renderer && target->renderer)
        target->renderer->TakeCalculated(*source->renderer);
    // The opacity cells copied are made for the source's size, as the
    // target's are now.
    if (source->oldz->IsAllocated() && SameCells(*source->oldz, *target->oldz)) {
        target->oldzRows = source->oldzRows;
        target->oldzRows2 = source->oldzRows2;
    }
}
