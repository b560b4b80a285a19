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

// What a fractal's task allocates, one row each: X(id, what it is). The
// task's sizing (calc/task/TaskBuffers.cpp) makes its buffers by the
// rows' sizes, and the estimate of an opening is their sum, so the two
// cannot drift apart.
#define TASK_BLOCKS(X)                                                                        \
    X(TB_CALCULATION_THREAD, "the calculation thread: its stack and the system's share")     \
    X(TB_TASK_RECORD, "the task record, locks, scratch rows, window and kernel objects")     \
    X(TB_COMPILER, "the formula compiler, its variable blocks and code blocks")              \
    X(TB_WORKER_SLOTS, "the worker slots' blocks and events")                                \
    X(TB_WORKER_RUNS, "each worker's history, records, compile and code while it runs")      \
    X(TB_HELPER_THREADS, "the helper threads a calculation runs (see TaskLayout)")           \
    X(TB_ORBIT_HISTORY, "the orbit history of a formula that reads oldz, per worker")        \
    X(TB_VALUES, "values")                                                                   \
    X(TB_FLAGS, "flags")                                                                     \
    X(TB_DEPTH, "plane0: the depth of a lit type")                                           \
    X(TB_PREVIOUS_DEPTH, "oldz: the previous depths of a lit type")                          \
    X(TB_OPACITY_CELLS, "oldz: the opacity cells of a plane calculation (SetupOldzBuffer)")  \
    X(TB_POINT_DEPTH, "plane1: the point depths of a type drawn by OpenGL")                  \
    X(TB_POINT_COLOURS, "plane8: its composed colours")                                      \
    X(TB_COLOUR_PLANES, "planes[0..3]: the colour sums of a summing render mode")            \
    X(TB_OCCLUSION, "plane2: the ambient occlusion of a lit type, and its work plane")       \
    X(TB_SHADOW_MAPS, "the shadow map of each light that casts shadows")                     \
    X(TB_DEPTH_OF_FIELD, "the sums of the depth-of-field pass")                              \
    X(TB_IMAGE, "the image")                                                                 \
    X(TB_SHADOW_IMAGE, "the 8-bit shadow of a 24-bit image on an 8-bit screen")              \
    X(TB_DITHER_ROWS, "the nine dithering rows")                                             \
    X(TB_IMAGE_3D, "the 3D image")                                                           \
    X(TB_IMAGE_3D8, "its 8-bit shadow")                                                      \
    X(TB_HEIGHTS, "the heights of the 3D view")                                              \
    X(TB_WORK_3D, "the software height field's rows (WORK_3D_ROWS per image row)")

#define TASK_BLOCK_ID(id, what) id,
enum TaskBlockId { TASK_BLOCKS(TASK_BLOCK_ID) TASK_BLOCK_COUNT };
#undef TASK_BLOCK_ID

// One block: copies x count1 x count2 cells of cellSize bytes; copies 0
// when the fractal's task has none.
struct TaskBlock {
    int64_t count1, count2, cellSize;
    int copies;
    uint64_t Bytes() const { return (uint64_t)copies * (uint64_t)(count1 * count2 * cellSize); }
};

// The software height field's work rows per image row, one block each.
enum { WORK_3D_BLOCKS = 6 };
extern const int kWork3DRows[WORK_3D_BLOCKS];

// What a fractal's task allocates at width x height. The calculators
// make their blocks (orbit history, occlusion, shadow maps, depth of
// field) by these rows too.
struct TaskLayout {
    TaskBlock blocks[TASK_BLOCK_COUNT];
    // The workers its calculation runs (0 for a type without workers).
    int workers;
    // The helper threads its calculation runs at most (TB_HELPER_THREADS
    // counts them): they come from the process's allowance, so an opening
    // of many tasks holds no more than the allowance.
    int helperThreads;
    const TaskBlock& operator[](TaskBlockId id) const { return blocks[id]; }
};
TaskLayout TaskLayoutOf(const Fractal* fractal, int width, int height);
// The same at the fractal's own size.
TaskLayout TaskLayoutOf(const Fractal* fractal);

// The workers a calculation runs: one more than the machine has
// processors, or the count a tool asks for (injected > 0), 1 to
// WORKER_SLOTS; WorkersFor the same for a number of processors.
int CalculationWorkers(int injected = 0);
int WorkersFor(int processors, int injected);

// The orbit history of a formula that reads oldz: MaxIter + 10 entries of
// entryBytes (a MaxIter below 1 runs with a budget of one iteration).
TaskBlock OrbitHistory(int maxIter, int entryBytes, int copies = 1);
// Whether one of the fractal's formulas reads the orbit history: it names
// oldz as a word (the compiler keeps no usage word for it).
bool ReadsOrbitHistory(const Fractal* fractal);
bool NamesOldz(const char* text);

// What one thread holds: its stack and what the system keeps for it (its
// environment block and, under Wine, a kernel stack of its own).
uint64_t ThreadBytes();

// The cost of an opening summed over its tasks, the helper threads of all
// of them counted up to the allowance.
class OpeningCost {
public:
    // One task at width x height (its layers not).
    void AddTask(const Fractal* fractal, int width, int height);
    // The fractal at its own size (the default size where it has none)
    // and every layer at any depth.
    void AddOpening(const Fractal* fractal);
    uint64_t Bytes() const;

private:
    uint64_t bytes_ = 0;
    int64_t helperThreads_ = 0;
};

// The bytes a fractal's task holds at width x height (TASK_BLOCKS). The
// fractal's own layers are not counted.
uint64_t TaskBytes(const Fractal* fractal, int width, int height);
// The cost of the fractal at its own size (the default size where it has
// none) with every layer at any depth.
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
