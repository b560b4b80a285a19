// What a calculation left in a fractal's task (values, flags, image, 3D
// image, work planes, an attractor's count of points and what its renderer
// keeps for the composition), copied into the task of another fractal of the
// same picture, as a duplicate takes its source's picture without
// calculating it again. Each block is measured by the row of the task's
// layout it was made by (TASK_BLOCKS), never by the pixels it shows.
#pragma once

#include <stddef.h>

#include "document/MemoryBudget.h"

class Fractal;

// The bytes of the fractal's block of one row as the task's sizing made
// it: one copy at the picture's size, the 3D image at the size it was made
// for; 0 where the task has none.
size_t MadeBytes(const Fractal* fractal, TaskBlockId id);
// Whether what the calculation left in one fractal's task fits the other's
// blocks as they were made: the same bytes for the values, flags, image and
// 3D image, and the same cells for each work plane both hold.
bool SameCalculatedBlocks(const Fractal* a, const Fractal* b);
// Copies what the calculation left in one fractal's task into the other's,
// each block by the size it was made with and never more than either
// holds; a work plane only the source holds is made in the target first,
// at the source's size.
void CopyCalculatedBlocks(const Fractal* from, Fractal* to);
