// Fractals on the clipboard: a fractal's parameter entry as CF_TEXT, and a
// text that reads as an entry made into a new fractal or a new layer.
#pragma once

class Fractal;

// Puts the fractal's entry (with its name line, CR LF line ends) on the
// clipboard; false when the clipboard could not take it.
bool CopyFractalToClipboard(Fractal* fractal);
// Whether the text is taken for a fractal: it holds "FRACTAL:" or "TYPE="
// (without case).
bool IsFractalText(const char* text);
// Reads the text as an entry: into a new fractal of the folder for new
// fractals whose window opens, or with layered (a layered fractal) into a
// new layer of it committed as "Layer added". The new fractal, or null
// when the text is no fractal or the layered fractal refuses the layer
// (AddLayer's box says why).
Fractal* PasteFractalText(const char* text, Fractal* layered);
// The same with the CF_TEXT of the clipboard.
Fractal* PasteFractalFromClipboard(Fractal* layered);
