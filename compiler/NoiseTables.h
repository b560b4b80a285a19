// The gradient-noise tables every compiled formula receives: built once at
// start from the runtime library's rand() seeded with 18237, so the same
// formula gives the same noise in every run, in the program and in the
// tools. The binders store their four addresses in the data block's words
// __G_perlinP, __G_perlinG3 and the two after them; the perlinNoise
// templates read the permutation and the 3D gradients.
#pragma once

#include <stdint.h>

enum { NOISE_TABLE_SIZE = 512, NOISE_TABLE_SIZE_PADDED = 514 };
extern int NoiseHash[NOISE_TABLE_SIZE];
extern float NoiseGradient1[NOISE_TABLE_SIZE];
// A permutation of 0..255 with entries 256..513 repeating 0..257, so that
// the lattice hashes P[P[x] + y] + z (each part 0..255, plus 1 at the far
// corner) need no wrap-around.
extern int NoisePermutation[NOISE_TABLE_SIZE_PADDED];
// Unit vectors (x, y, z, 0), or a zero one; 256..513 repeat 0..257.
extern float NoiseGradient3[NOISE_TABLE_SIZE_PADDED][4];

// Builds the tables once in a process (a later call does nothing); the
// first leaves the generator in 18237's stream (the program re-seeds it).
void InitNoiseTables();

// Writes the four table addresses in the data block's four words from
// words on: permutation, 3D gradients, hash, 1D gradients.
void StoreNoiseTables(uint8_t* words);
