// The main frame's toolbar strip, made once at start-up, and the places
// where the folder operations show folders and fractals in its two lists.
#pragma once

class PComboBox;

// Creates the toolbar strip (rebar, toolbar and the two lists) in the main
// frame once; later calls do nothing.
void CreateMainToolbar();
// The toolbar's list that shows the listing box (FOLDER_LISTING or
// FRACTAL_LISTING); null for another box or before the strip is made.
PComboBox* ListingCombo(int box);
