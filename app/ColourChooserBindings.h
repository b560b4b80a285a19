// The colour chooser popup in the program: the colour buttons, the palette
// editor's gradient swatch and formula colour parameters open it on their
// colour; its wheel, bars and value fields report every change as an entry
// change of the control that asked, and the swatches show their colours.
#pragma once

void BindColourChooser();
