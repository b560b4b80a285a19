// The keys of a Fractint plasma entry, read into the program's plasma
// block. Fractint's plasma has one method, midpoint displacement, so the
// entry chooses it whatever the block held.
#include <stdio.h>
#include <strings.h>

#include "document/PlasmaParameters.h"
#include "document/TypeParameters.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/OldKeyValues.h"

namespace {

// PARAMS=: grain (its displacement per pixel of distance), algorithm, seed
// (0 draws a new one each time) and a 16-bit flag.
void ReadPlasmaParams(PlasmaParameters* block, const char* value)
{
    double n[3] = {2, 0, 0};
    int count = 0;
    if (!ReadRealParts(value, n, 3, &count))
        return;
    const double grain = n[0], seed = n[2];
    if (count >= 1 && grain > 0)
        block->Sigma = grain * 0.2;
    block->H = 0;
    block->Method = 0;
    if (count >= 3 && seed != 0)
        block->Seed = (int)seed;
}

}  // namespace

int ReadFractintPlasmaKey(Fractal* fractal, const char* key, const char* value)
{
    PlasmaParameters* block = TypeParameters<PlasmaParameters>(fractal);
    if (block == nullptr || strcasecmp(key, "PARAMS") != 0)
        return 0;
    ReadPlasmaParams(block, value);
    return 1;
}
