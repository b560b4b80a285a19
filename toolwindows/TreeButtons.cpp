// The fractal tree's commands act on the base fractal of the current
// fractal or on the current folder, with the document operations' own
// confirmations (message boxes through the toolkit's seam); the single
// commands 740-744 duplicate, stop, continue or reset the fractal and open
// the preset palettes.
#include "toolwindows/TreeButtons.h"

#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "files/settings/Settings.h"
#include "fractals/lsystem/LSystemCalculator.h"
#include "toolwindows/ToolWindows.h"

SEAM_GLOBAL(TreeCommandHooks, g_TreeCommandHooks);

namespace {

enum {
    OPEN_WINDOW = 206,
    DELETE_FRACTAL = 207,
    DELETE_FOLDER = 209,
    UNDO = 210,
    REDO = 211,
    NEW_LAYERED = 212,
    LOAD_FILE = 213,
    SAVE_FRACTAL = 214,
    PRINT = 215,
    SAVE_FOLDER = 218,
    SIZE_WINDOW = 219,
    CLOSE_WINDOW = 220,
    DUPLICATE = 740,
    STOP = 741,
    CONTINUE = 742,
    DEFAULT_VALUES = 743,
    PRESET_PALETTES = 744,
};

// The folder a new layered fractal goes into: the default parameter
// folder, the current one, or a new "Unnamed" folder that becomes the
// default.
FractalFolder* FolderForLayered()
{
    if (DefaultParameterFolder != nullptr)
        return DefaultParameterFolder;
    if (CurrentFolder != nullptr)
        return CurrentFolder;
    DefaultParameterFolder = new FractalFolder(ProjectFolder, "Unnamed", FOLDER_PARAMETERS, true, true);
    return DefaultParameterFolder;
}

// A layered fractal with one escape-time layer, in its window.
void NewLayeredFractal()
{
    FractalFolder* folder = FolderForLayered();
    Fractal* layered = new Fractal(FT_LAYERED, 0);
    folder->AddFractal(layered, false);
    SetCurrentFolder(folder);
    Fractal* first = new Fractal(FT_ESCAPETIME, 0);
    AddLayer(layered, first, true, true);
    folder->UpdateListings();
    g_OpenTask(layered, 0, 1, 1, 0, 1, 1);
    SelectFractal(layered, true);
}

void DefaultValues(Fractal* fractal)
{
    fractal->ResetTypeParameters();
    FitViewOnNextCalculation(fractal);
    fractal->CommitAndRecalculate(0, "Default values");
    SelectFractal(fractal, true);
}

}  // namespace

bool HandleTreeButton(int id)
{
    if ((id < OPEN_WINDOW || id > CLOSE_WINDOW) && (id < DUPLICATE || id > PRESET_PALETTES))
        return false;
    Fractal* current = CurrentFractal();
    Fractal* base = current != nullptr ? GetBaseFractal(current) : nullptr;
    const TreeCommandHooks& h = g_TreeCommandHooks;
    switch (id) {
    case NEW_LAYERED: NewLayeredFractal(); return true;
    case LOAD_FILE:
        h.loadFile();
        return true;
    case DELETE_FOLDER:
        if (CurrentFolder != nullptr)
            DeleteFolder(CurrentFolder, true, false);
        return true;
    case SAVE_FOLDER:
        if (CurrentFolder != nullptr)
            h.saveFolder(CurrentFolder);
        return true;
    case SIZE_WINDOW: ToggleToolWindow(WID_SIZE); return true;
    case PRESET_PALETTES:
        h.openPresetPalettes();
        return true;
    default: break;
    }
    if (base == nullptr)
        return true;
    switch (id) {
    case OPEN_WINDOW:
        g_OpenTask(base, 0, 1, 1, 0, 1, 1);
        break;
    case DELETE_FRACTAL:
        if (base->folder != nullptr)
            base->folder->DeleteEntry(base, true, true);
        break;
    case UNDO:
    case REDO:
        DoUndo(base, id == REDO);
        break;
    case SAVE_FRACTAL:
        h.saveFractal(base);
        break;
    case PRINT:
        h.printFractal(base);
        break;
    case CLOSE_WINDOW:
        g_CloseTask(base, 1, 1, 0);
        break;
    case DUPLICATE:
        h.duplicate(base);
        break;
    case STOP: base->StopWithLayers(); break;
    case CONTINUE: base->CalculateAllPasses(); break;
    case DEFAULT_VALUES: DefaultValues(current); break;
    default: break;
    }
    return true;
}
