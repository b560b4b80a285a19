// Presets in the program: the library read at start-up from the presets
// file, the popup menu beside a formula slot's preset button, and applying
// a preset to the current fractal as one "Preset" undo step.
#pragma once

#include "foundation/Seam.h"

#include <windows.h>

class AttractorTransformation;
class Fractal;
class Preset;
class NodeList;

// "%s\Presets\Presets.par" of the data folder (the file system ignores
// case, so start-up's "presets.par" is the same file).
void PresetFilePath(char* path, size_t size);
// Start-up: reads the presets file into the library.
void LoadPresetLibrary();
// Writes the library back (after each change); false when it failed.
bool SavePresetLibrary();

// Applies the preset's entry over the fractal: only the parts it holds
// change (type, block, palette, image size stay), then the fractal is
// selected again and recalculated with the undo step "Preset". For an
// attractor a change into or out of a render mode that sums colours in
// planes brings or frees the task's four colour planes.
void ApplyPreset(Fractal* fractal, const Preset* preset);

// Shows the popup menu of the slot (type, kind mask) at the button's
// top-right corner and carries out the choice; the chosen id, 0 for none.
int ShowPresetMenu(int type, int mask, HWND button, int mode = 0, AttractorTransformation* row = nullptr);
// Carries out a menu id on the current fractal (Browse..., Define..., a
// preset).
void RunPresetMenuChoice(int id, int type, int mask, int mode = 0, AttractorTransformation* row = nullptr);
// The parameter windows' preset buttons (control id, type, kind mask,
// mode, attractor row): the menu beside the button.
void ShowPresetMenuOfControl(int id, int type, int mask, int mode, void* row, void* rowHolder);

// Binds the parameter windows' preset buttons and the definition window's
// list to the functions above.
void BindPresetMenus();
