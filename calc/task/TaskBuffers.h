// The per-pixel buffers of a fractal task follow the image size, the bits
// per pixel and the 3D settings: sizing (values, flags, work planes, image
// with its 8-bit shadow and dithering rows, 3D images and heights), the
// change of size and of colour depth of an open fractal, snapshots and
// markers. Sizes come from parameter files, so every size is computed in
// 64 bits and one that is negative, overflows or is too large fails whole.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "document/DocumentSettings.h"

class Fractal;
struct Array2D;
struct TaskBitmapInfo;
struct TaskBlock;

// g_DefaultImageWidth and g_DefaultImageHeight: document/DocumentSettings.h.

// Bytes of count1 x count2 x cellSize, computed in 64 bits; false (and 0)
// when a factor is not positive or the product exceeds the largest block
// the program ever asks for.
bool BufferBytes(int64_t count1, int64_t count2, int64_t cellSize, size_t* bytes);

// What a task and its calculators allocate is made by the rows of its
// layout (TaskLayoutOf, document/MemoryBudget.h), the rows the estimate of
// an opening sums. One copy of a row's block, zeroed; null when its size
// is unusable or there is no memory for it.
void* ZeroedBlock(const TaskBlock& block);
// The plane made as the row says (freed when the task has none of it);
// false when it could not be made.
bool AllocatePlane(Array2D* plane, const TaskBlock& block);

// Makes the task's buffers for width x height: 0, or 1 when an allocation
// failed or a size is unusable (then every buffer is freed).
int SetTaskImageSize(Fractal* fractal, int width, int height);
// The image (8-bit images black, index 252), the 8-bit shadow of a 24-bit
// image on an 8-bit screen and the nine dithering rows; 1 when any failed
// (the caller frees).
int AllocateImage(Fractal* fractal, int width, int height);
void FreeImage(Fractal* fractal);
// The software 3D images and the heights while the 3D view is on; 0 or 1.
int Allocate3DBuffers(Fractal* fractal, int width, int height);
void Free3DBuffers(Fractal* fractal);
// Frees every buffer of the task (the records of the work planes stay).
void FreeTaskBuffers(Fractal* fractal, int keepParents);

// A bitmap header of width x height with planes and bits per pixel (70
// pixels per metre, 256 colours used, 50 important); the colours stay.
void InitTaskBitmapHeader(TaskBitmapInfo* info, int width, int height, int planes, int bits);
// The same header for a new width and height.
void ResizeTaskBitmapHeader(TaskBitmapInfo* info, int width, int height);
