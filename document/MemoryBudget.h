// What an open fractal costs and how much one opening may take. A 32-bit
// process has 2 GB of address space, and every open fractal, each layer of
// a layered one included, holds a calculation thread (its stack reserved)
// and buffers of its image size. The limits of the readers count layers;
// this rule counts what they cost, so that the program, the animation run
// and the tools refuse up front, with one message, what cannot be held.
#pragma once

#include <stdint.h>
#include <string>

#include "foundation/Seam.h"

class Fractal;

// The bytes one opening (a fractal with all its layers) may take. The
// program binds the real budget; tests lower it.
uint64_t DefaultOpenBudget();
extern Required<uint64_t(), &DefaultOpenBudget> g_OpenBudget;

// The budget the program binds: about half the address space, the other
// half left to the program, its formulas and the fractals already open.
enum : uint64_t { PROGRAM_OPEN_BUDGET = 1024ull << 20 };

// The bytes a fractal's task holds at width x height: thread stack, task
// record and blocks, per-pixel buffers, image, 3D buffers. The fractal's
// own layers are not counted.
uint64_t TaskBytes(const Fractal* fractal, int width, int height);
// TaskBytes at the fractal's own size (the default size where it has
// none), plus that of every layer at any depth.
uint64_t OpenBytes(const Fractal* fractal);

// Megabytes, rounded up, as the messages give them.
unsigned MegabytesOf(uint64_t bytes);

// Empty when opening the fractal keeps within g_OpenBudget; else the
// message that says why it is not opened.
std::string OpenRefusal(const Fractal* fractal);
// The words every refusal of a cost past the budget shares: "SUBJECT [with
// its N layers] needs about ... MB ...: OUTCOME".
std::string CostRefusal(const std::string& subject, int layers, uint64_t cost, int width, int height,
                        const char* outcome);
// Empty when the layered fractal (counted from its outermost layered
// fractal) with a layer costing layerBytes more keeps within the budget;
// else the message that says why the layer is not added.
std::string LayerRefusal(const Fractal* outermost, const Fractal* layer, uint64_t layerBytes);
