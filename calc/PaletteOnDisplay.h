// The display palette's side of a fractal's palette change: the first
// change makes the palette every window shares; on 8-bit screens later
// changes animate its entries and make the fractal windows take them.
#pragma once

#include <windows.h>

class Fractal;

// After Fractal::ApplyPalette settled the colour tables: colours is the
// fractal's table (255 entries are used), changed non-zero when its first
// 252 entries differ from the display table's former ones.
void ShowPaletteOnDisplay(Fractal* fractal, const RGBQUAD* colours, int changed);

// The fractal's window shows its 3D view (the 3D flag, a finished first
// pass and a 3D image or renderer data). The fractal has a task.
bool ShowsView3D(const Fractal* fractal);
