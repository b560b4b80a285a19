// The L-system calculator: expands the axiom of the fractal's formula to
// MaxIter levels and lets the turtle draw every character of the last
// level as it is reached, without building the expanded string.
#pragma once

class Fractal;
struct LSystemDrawContext;

// The most levels one expansion nests (12 bytes each): far beyond any
// depth that draws something, and within a 32-bit program's memory.
enum { MAX_LSYSTEM_LEVELS = 1000000 };
// The most characters the expanded string may hold (it is never built, but
// each character costs a turtle step): rules that multiply the string
// beyond this are refused at once instead of running for hours.
enum { MAX_LSYSTEM_LENGTH = 100000000 };

// 0 finished, 1 the formula is not in g_LSystemFormulas, 2 not enough
// memory (the rules nest deeper than MAX_LSYSTEM_LEVELS or expand to more
// than MAX_LSYSTEM_LENGTH characters at the fractal's depth; reported as
// every calculator reports it), 3 stopped.
int CalculateLSystem(Fractal* fractal);
// The fractal's next calculation first measures its drawing and sets the
// view to it (a new fractal, a changed depth); other types never take it.
void FitViewOnNextCalculation(Fractal* fractal);
// The calculator-table form of CalculateLSystem (the area is not used).
int CalculateLSystemArea(Fractal* fractal, int x0, int y0, int x1, int y1);
// Expands string from depth to the context's maximum depth; 0, 2 (more
// than MAX_LSYSTEM_LEVELS levels or MAX_LSYSTEM_LENGTH characters would be
// needed) or 3. Works with its own
// stack of levels, so deep recursions never touch the thread's stack.
int ExpandLSystem(LSystemDrawContext* context, const char* string, int depth);
