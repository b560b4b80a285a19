// The in-place rename of list rows: the layer list renames the layer's
// fractal, the preset list its preset (once the presets have a window).
#pragma once

// Row index of list listId was renamed to text.
void RenameListRow(int listId, int index, const char* text);
