// The palette editor window (2000): its three channel curves bound to the
// current fractal's palette, the labels of the palette's colour model, the
// offset and the smooth box, and the window as the palette operations see
// it (g_PaletteEditor).
#pragma once

#include <stdint.h>

class Fractal;
class Palette;
class PaletteEditorView;

// Binds the channel curves to the fractal's palette and shows its model
// labels, offset and smooth mode; nothing while the window is closed or
// without a fractal.
void RefreshPaletteEditorWindow(Fractal* fractal);
// The offset slider shows the fractal's colour-cycling offset when the
// window is open and edits that fractal (the current one).
void ShowPaletteOffset(Fractal* fractal);
// The three channel labels of the colour model on the fields 2009-2011.
void SetColorModelLabels(int model);
// A palette change of the fractal the open editor shows goes through the
// editor, so that its smooth box, curves and previews follow; true when it
// did, false (nothing done) when the editor is closed or shows another.
bool ApplyPaletteInOpenEditor(Fractal* fractal);
// The gradient strip the channel curves show, made again for their width
// (after the window changed its size).
void RebuildPaletteEditorPreview();
// The palette editor while its window is open, else null.
PaletteEditorView* ShownPaletteEditor();
// The channel (0..2) worked last: the one whose curve editor the window
// focused; 0 while the window is closed or none was.
int PaletteChannelWorked();
// The colour of the palette entry under the knot selected in the channel
// worked last, as the editor's fields show it (the offset applied, wrapped
// at the end); false when that channel has no knot selected.
bool SelectedKnotColour(const Palette& palette, uint8_t rgb[3]);
// Makes the window the palette operations' editor (g_PaletteEditor) and
// its gradient strip the one the channel curves paint.
void BindPaletteEditorWindow();
