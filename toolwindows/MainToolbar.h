// The main frame's toolbar strip, made once at start-up, and the places
// where the folder operations show folders and fractals in its two lists.
#pragma once

// Creates the toolbar strip (rebar, toolbar and the two lists) in the main
// frame once; later calls do nothing.
void CreateMainToolbar();
// Binds the listing hooks of the folder and fractal lists (reset, add,
// select, redraw, the lists' font) to the toolbar's two lists.
void BindToolbarListings();
