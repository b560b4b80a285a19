// The preset palettes in the program: the popup list of the loaded
// palettes opened from the toolbar, the "Gradient" menu and the palette
// editor, and the palette picked there applied to the current fractal.
#pragma once

class Fractal;
class Palette;

// The fractal's palette becomes a copy of palette, shown at once (an
// OpenGL 3D view rebuilds its colours; a fractal not yet calculated is
// calculated), with the undo step "Palette changed". Nothing without a
// fractal or a palette.
void ApplyPresetPalette(Fractal* fractal, Palette* palette);
// Opens the popup beside the palette editor when it is open, else at the
// mouse pointer.
void OpenPresetPalettes();
// The list's selection applies the palette; the toolbar, menu and close
// handling reach the popup.
void BindPresetPalettes();
