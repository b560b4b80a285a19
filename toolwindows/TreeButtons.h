// The fractal tree's commands (206-220) and the single commands 740-744:
// they have no controls of their own; the tree's activation, the program's
// menus and spxui send their ids as button clicks.
#pragma once

#include "foundation/Seam.h"

class Fractal;
class FractalFolder;

// The commands the program above the tool windows carries out; the
// application binds them (unbound in tests and tools they do nothing).
#define TREE_COMMAND_HOOKS_SLOTS(REQUIRED, OPTIONAL)        \
    /* 213: a file loaded by its extension */               \
    REQUIRED(loadFile, int())                               \
    /* 214: into a parameter file the user picks */         \
    REQUIRED(saveFractal, void(Fractal* base))              \
    /* 215 */                                               \
    REQUIRED(printFractal, void(Fractal* base))             \
    /* 218: as a parameter file the user picks */           \
    REQUIRED(saveFolder, void(FractalFolder* folder))       \
    /* 740 */                                               \
    REQUIRED(duplicate, void(Fractal* base))                \
    /* 744 */                                               \
    REQUIRED(openPresetPalettes, void())
SEAM_TABLE(TreeCommandHooks, TREE_COMMAND_HOOKS_SLOTS);
extern TreeCommandHooks g_TreeCommandHooks;

// Ids 206-220 and 740-744; false for every other id.
bool HandleTreeButton(int id);
