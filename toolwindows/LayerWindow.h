// The Layer Properties window: the layer list of the layered fractal that
// LayerListOwner names (document/Selection.h), its calculation status and
// the selected layer's properties. Every part of it asks that one owner of
// the current fractal; a refresh returns at once when the window is not
// open.
#pragma once

class Fractal;
class Layer;
struct LayeredParameters;

// The layer selected in the list of a layered fractal, null when none.
Layer* SelectedLayerOf(Fractal* layered);

// The window's refresh: its caption, the list of the owner's layers by
// name (the selection kept while it still exists), the status line, the
// buttons' states and the selected layer's merge mode, opacity, offsets
// and mask, all disabled without a selected layer.
void RefreshLayerList();
// Only the selected layer's properties anew, for an edit made outside the
// window (a Control drag in the picture moves its offsets).
void ShowSelectedLayerProperties();
// The status line of the window's layered fractal.
void ShowLayerCalcStatus(Fractal* layered);
