// The calculator of the attractor fractal: compiles the colouring and every
// used transformation, assembles the attractor program, binds one variable
// block per worker, accumulates the points the workers produce into the
// task's planes and composes the image from them, now and then and at the end.
#pragma once

#include <stdint.h>

class CompileHost;
class Fractal;
class NodeList;

// Process-wide settings the tools and tests inject: a positive worker count
// replaces processors + 1 (at most 32); a non-zero seed replaces every
// GetTickCount seed of the workers.
extern int g_AttractorWorkers;
extern unsigned g_AttractorSeed;

// Binds the variable block of an attractor fractal's formula at compile
// time (constants, sizes, camera, seeds of worker 0), so that the compile
// folds what the calculation will see; other hosts are left alone.
void BindAttractorVariablesForCompiler(CompileHost* fractal, uint8_t* base, NodeList* symbols);

// 0 finished; 1 the colouring or a transformation cannot be used or does
// not compile (the reason is stamped into the image); 2 not enough memory;
// 3 stopped by a command; 4 finished with no point to show, every orbit
// escaping (the image says so).
int CalculateAttractor(Fractal* fractal);
// CalculateAttractor under the exception guard: after an exception the
// pixel workers are stopped and joined, the failure is reported and 2 is
// returned (a stop request gives 3 and no report).
int CalculateAttractorGuarded(Fractal* fractal);
// The calculator entry of the calculation thread's dispatch.
int CalculateAttractorArea(Fractal* fractal, int x0, int y0, int x1, int y1);

// Clears the planes of a fresh accumulation and renders from nothing.
// True when every orbit escaped (nothing to show).
bool PrepareAttractorBuffers(Fractal* fractal);
// Accumulates until Maxiter x 1,000,000 points or a command; with redraw
// it first composes what the planes hold (and stops there when the last
// calculation finished). A redraw of a task whose own calculation has not
// bound its point workers composes only, touching none of their blocks.
// True when every orbit escaped.
bool RenderAttractor(Fractal* fractal, bool redraw);
// Recolours from the stored planes, going on with the accumulation where
// the task's own calculation left it; planes of a finished accumulation
// taken from another fractal are composed as they are. Without either it
// calculates.
void RedrawAttractor(Fractal* fractal);
