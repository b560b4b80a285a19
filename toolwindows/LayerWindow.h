// The Layer Properties window: the layer list of the layered fractal, its
// calculation status and the selected layer's properties. Every refresh
// works on the base fractal when given a layer and returns at once when
// the window is not open.
#pragma once

class Fractal;
class Layer;
struct LayeredParameters;

// The layered fractal the window shows (a layer's DirectLayeredParent,
// whose layer list holds it), null when the fractal is neither layered
// nor a layer.
Fractal* LayeredBaseOf(Fractal* fractal);
// The layer selected in the list of a layered fractal, null when none.
Layer* SelectedLayerOf(Fractal* layered);

// The window's refresh function: the list of layer names (the selection
// kept while it still exists), the status line and the buttons' and the
// property controls' states.
void RefreshLayerList(Fractal* fractal);
// The status line of the window's layered fractal.
void ShowLayerCalcStatus(Fractal* layered);
// The selected layer's merge mode, opacity, offsets and mask, and the
// check marks of the layer menu; all disabled without a selected layer.
void RefreshLayerProperties(Fractal* layered);
