// The run record's link to the worker slots, and the way to a block's
// surface cache, which the block owns (a copied block starts with a new
// one: its planes are not rendered yet).
#include "fractals/quaternion/QuaternionRun.h"
#include <string.h>
#include "document/FractalTask.h"
#include "document/QuaternionParameters.h"

static_assert(sizeof(QuaternionRun*) <= sizeof(((WorkerSlot*)nullptr)->calculatorArea2),
              "the run pointer fits in the slot's calculator area");

void AttachQuaternionRun(WorkerSlot* slot, QuaternionRun* run)
{
    memcpy(slot->calculatorArea2, &run, sizeof run);
}

QuaternionRun* QuaternionRunOf(const WorkerSlot* slot)
{
    QuaternionRun* run;
    memcpy(&run, slot->calculatorArea2, sizeof run);
    return run;
}

QuaternionSurfaceCache* QuaternionCacheOf(const QuaternionParameters* block)
{
    // The passes write the cache of a block they only read otherwise.
    return block ? &const_cast<QuaternionParameters*>(block)->surfaces : nullptr;
}
