// The palette commands of the menus: "Load Palettes" (the chosen files read
// on a worker behind the progress dialog into the loaded palettes; the
// general "Load..." hands its ".map" and ".ugr" files to the same worker)
// and the palette editor's "Gradient" menu.
#pragma once

class Palette;
class Thread;

// Asks for palette files and loads them.
void LoadPalettes();
// Its worker: the files of the palette requester, or of the general one
// when WorkerCancelState is 2, one by one until an abort; closes the
// progress dialog when all were read. Returns 0.
unsigned long LoadPalettesThread(Thread* thread);

// An action of the "Gradient" menu (PaletteMenuCommand): the palette
// operations on the current fractal, "Load Presets" and "Create Preset".
// False for other actions; Choose Preset, the preset palette popup, is the menu's
// (app/PresetPalettes.h).
bool HandleGradientMenuCommand(int id);

// "Create Preset": asks for a name (an existing preset of that name is
// replaced only when the user agrees), puts a copy of palette into the
// loaded palettes in name order and writes it as NAME.map into the first
// folder of the palette path. The new preset, or null when cancelled.
Palette* CreatePresetPalette(const Palette& palette);
