// The fractal tree's commands (206-220) and the single commands 740-744:
// they have no controls of their own; the tree's activation, the program's
// menus and spxui send their ids as button clicks.
#pragma once

class Fractal;
class FractalFolder;

// The commands the program above the tool windows carries out; each is
// skipped while null.
struct TreeCommandHooks {
    int (*loadFile)();                          // 213: a file loaded by its extension
    void (*saveFractal)(Fractal* base);         // 214: into a parameter file the user picks
    void (*printFractal)(Fractal* base);        // 215
    void (*saveFolder)(FractalFolder* folder);  // 218: as a parameter file the user picks
    void (*duplicate)(Fractal* base);           // 740
    void (*openPresetPalettes)();               // 744
};
extern TreeCommandHooks g_TreeCommandHooks;

// Ids 206-220 and 740-744; false for every other id.
bool HandleTreeButton(int id);
