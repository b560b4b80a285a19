// The contents of windows that change size: a tool window's controls are
// laid out again for the new client size; a fractal window scrolls (fixed
// size), resizes its OpenGL view, or shows its old picture stretched until
// the mouse button is released and the new size is calculated. Sizing
// keeps a tool window at least as large as its layout needs, and the
// colour chooser popup in proportion.
#pragma once

#include <windows.h>

class Fractal;
class PFrameWindow;
struct ControlDescriptor;

// The fractal whose window is being dragged to a new size, null when none.
// Forgotten when that fractal is destroyed.
extern Fractal* PendingResizeFractal;
// Whether the pending resize stopped a calculation that was running or
// about to run: a resize that ends at the old size must start it again.
extern bool PendingResizeStoppedCalculation;
void ForgetPendingResize(Fractal* fractal);
// A calculation of the fractal or of one of its layers, at any depth, runs
// or waits to run: a stop would leave it unfinished.
bool CalculationUnderway(const Fractal* fractal);

// WM_SIZE with the new client size.
void ResizeWindowContents(PFrameWindow* window, int width, int height);
// WM_SIZING: edge the WMSZ value, rect the proposed outer rectangle,
// changed in place. False (nothing changed) for windows without a table.
bool ApplyMinimumWindowSize(PFrameWindow* window, int edge, RECT* rect);

// Whether a fractal window's new client size is one to act on: at least
// 50 wide or more than 50 high, and not 0 high.
bool IsUsableFractalWindowSize(int width, int height);

// The smallest size a table's grids allow: the largest minimum width and
// height over the grids of its rows.
void MinimumGridSize(const ControlDescriptor* table, int* width, int* height);

// The colour chooser popup's outer size that keeps the chooser's cell
// `extra` pixels wider than high: for a width, or for a height.
void ChooserHeightForWidth(const ControlDescriptor* table, int width, int* outWidth, int* outHeight);
void ChooserWidthForHeight(const ControlDescriptor* table, int height, int* outWidth, int* outHeight);
