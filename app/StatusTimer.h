// The work of the main frame's timers for fractal windows: timer 1000
// keeps the status bar's progress, times and image size up to date, clears
// the hint and applies a pending window resize; timer 1001 steps colour
// cycling. The texts and the arithmetic are plain functions for the tests.
#pragma once
#include <windows.h>

#include "toolwindows/ColourCycling.h"
#include "ui/ChildSizing.h"

class Fractal;
class PFrameWindow;

// Ids of the main frame's timers.
enum {
    TIMER_STATUS = 1000,         // every 100 ms: status bar and window upkeep
    TIMER_COLOUR_CYCLING = 1001, // colour cycling, while it runs
};

// The work of the main frame's timers, called on WM_TIMER with the timer id.
void UpdateStatusOnTimer(int timerId);
// Shows the progress, times and image size of the fractal the status bar
// follows (the current one when its window is the active fractal window,
// else the outermost fractal it is a layer of) when they changed, and sets
// its window's title from the same reading.
void ShowStatusProgress();

// The status-bar texts of a calculation at progress (0..1) after elapsed ms.
struct ProgressTexts {
    char percent[32];     // "42% done"
    char elapsed[48];     // "Elapsed: h:mm:ss.mmm"
    char remaining[48];   // "Remaining: h:mm:ss.mmm" or "Remaining: unknown"
};
void FormatProgressTexts(double progress, int elapsedMs, ProgressTexts* texts);


// Palette entries to move after elapsedMs: elapsed x speed / 1000 when less
// than limitMs passed since the last step (a longer pause moves nothing),
// negative when cycling downwards.
double ColourCyclingStep(DWORD elapsedMs, double speed, int up, DWORD limitMs);
// offset + step wrapped into [0, 252).
double WrapPaletteOffset(double offset, double step);

// The image size for a window client: the client's own width (at least
// 1), the height at least 10.
void ImageSizeForClient(int clientWidth, int clientHeight, int* width, int* height);
// Applies a pending resize once the left button is up: the image takes the
// client size, the old picture stretched until it is recalculated.
void FinishFractalWindowResize();
