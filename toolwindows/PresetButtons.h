// The Presets window's buttons and what they do to the preset library.
#pragma once

#include "foundation/Seam.h"

class Fractal;
class Preset;

// Appends a preset made of the fractal: the whole fractal (a full preset)
// or its formula slot of the listed kind; null when nothing was made.
Preset* AddPresetOf(Fractal* fractal, bool whole);
// Moves the listed preset of row before its listed predecessor (up) or
// after its listed successor; false when there is none.
bool MovePreset(int row, bool up);

// The Presets window's refresh: its list is emptied (the preset menu's
// "Define..." fills it with the presets of the slot it came from).
void RefreshPresetDefinitionWindow(Fractal* fractal);

// Without the application (tests, tools) there is no presets file to write:
// the save counts as done.
inline bool NoPresetFile() { return true; }

// Writes the library to the presets file; false when it failed. Bound by the
// application.
extern Required<bool(), &NoPresetFile> g_SavePresetLibrary;
