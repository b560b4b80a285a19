// The keys of a Fractint plasma entry, read into the program's plasma
// block. Fractint's plasma has one method, midpoint displacement, so the
// entry chooses it whatever the block held.
#include <stdio.h>
#include <strings.h>

#include "document/PlasmaParameters.h"
#include "document/TypeParameters.h"
#include "files/entry/OldKeyValues.h"

namespace {

// PARAMS=: grain (its displacement per pixel of distance), algorithm, seed
// (0 draws a new one each time) and a 16-bit flag.
void ReadPlasmaParams(PlasmaParameters* block, const char* value)
{
    double grain = 2, algorithm = 0, seed = 0;
    int count = sscanf(value, "%lf/%lf/%lf", &grain, &algorithm, &seed);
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
