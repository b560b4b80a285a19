// The value fields of the palette editor and the alpha channel window:
// what the curve glue shows of the current knot, and the window the
// palette operations repaint.
#pragma once

// Binds the curve glue's window slots for both windows.
void BindPaletteEditorFields();
