// The palette commands. Loading runs LoadPaletteFile for each chosen file
// on the load worker; the palette list is the worker's alone while the
// main thread sits in the progress dialog.
#include "app/PaletteCommands.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <string>

#include "app/LoadCommands.h"
#include "document/colour/Palette.h"
#include "calc/colour/PaletteEditor.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "files/PaletteFile.h"
#include "files/settings/Settings.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/Thread.h"
#include "toolwindows/PaletteEditorViews.h"
#include "ui/FileDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/TextInputDialog.h"

unsigned long LoadPalettesThread(Thread* thread)
{
    FileDialog* requester = &g_FileRequesters[FR_PALETTES];
    if (WorkerCancelState == LOAD_FROM_GENERAL_REQUESTER) {
        WorkerCancelState = LOAD_RUN;
        requester = &g_FileRequesters[FR_GENERAL_LOAD];
    }
    if (!WaitForLoadDialog(thread))
        return 0;
    char path[MAX_PATH];
    int count = 0;
    while (requester->GetPath(path, count, sizeof path) != NULL)
        count++;
    for (int i = 0; i < count && WorkerCancelState == LOAD_RUN; i++) {
        if (requester->GetPath(path, i, sizeof path) != NULL)
            LoadPaletteFile(path, NULL);
        g_ProgressDialog.fraction = (double)(i + 1) / count;
    }
    if (WorkerCancelState != LOAD_RUN)
        WorkerCancelState = LOAD_RUN;  // the answer to the abort; the dialog has ended already
    else
        g_ProgressDialog.Close();
    return 0;
}

void LoadPalettes()
{
    PrepareLoadRequesters();
    FileDialog& requester = g_FileRequesters[FR_PALETTES];
    if (!requester.Show(true))
        return;
    requester.RememberChosenFolder();
    WorkerCancelState = LOAD_RUN;
    RunLoadWorker(&LoadPalettesThread, "Loading palettes");
    requester.FreeResult();
}

// Only the first folder of the palette path is written to.
std::string PresetPaletteFolder()
{
    const char* end = strchr(PalettePath, ';');
    return end != nullptr ? std::string(PalettePath, end - PalettePath) : std::string(PalettePath);
}

Palette* CreatePresetPalette(const Palette& palette)
{
    if (g_TextInputDialog.Run("Create Preset Palette", "Please enter a name for the preset", "", "palette") != 0 ||
        g_TextInputDialog.result == nullptr || g_TextInputDialog.result[0] == '\0')
        return nullptr;
    char name[ListNode::NODE_NAME_SIZE];
    lstrcpynA(name, g_TextInputDialog.result, sizeof name);
    // The preset is written as NAME.map into the palette folder: a name
    // that would lead out of it, or that Windows takes for a device or
    // cannot hold in a file name, is refused before anything is changed.
    if (name[strcspn(name, "\\/:*?\"<>|")] != 0 || FileNameInFolder(name) != name) {
        char text[ListNode::NODE_NAME_SIZE + 120];
        snprintf(text, sizeof text,
                 "\"%s\" cannot be the name of a palette file.\nA name may not hold \\ / : * ? \" < > | "
                 "or name a device.",
                 name);
        PMessageBox(MB_STYLE_ERROR).Show("Create Preset Palette", text);
        return nullptr;
    }
    // A palette file whose reading refused an item holds what the palette
    // list does not: it is not written over, and nothing is changed.
    const std::string path = PresetPaletteFolder() + "\\" + name + ".map";
    if (WasReadInPart(path.c_str())) {
        std::string text = "The palette file " + path +
                           " was read with errors or only in part: the Messages window names what of it could not "
                           "be read.\nSaving the preset into this file would lose it, so the file is not written "
                           "over. Please give the preset another name.";
        PMessageBox(MB_STYLE_ERROR).Show("Create Preset Palette", text.c_str());
        return nullptr;
    }
    if (Palette* existing = static_cast<Palette*>(g_Palettes.FindNoCase(name))) {
        char text[ListNode::NODE_NAME_SIZE + 80];
        snprintf(text, sizeof text, "A preset palette named \"%s\" exists already.\nDo you want to update it?",
                 existing->name);
        if (PMessageBox(MB_STYLE_YESNO).Show("Updating Preset Palette", text) != IDYES)
            return nullptr;
        DeletePalette(existing, false);
    }
    Palette* preset = new Palette(&palette);
    preset->offset = palette.offset;
    preset->SetName(name);
    preset->Rebuild();
    g_Palettes.InsertSorted(preset, false);
    char fileName[ListNode::NODE_NAME_SIZE + 4];
    snprintf(fileName, sizeof fileName, "%s.map", name);
    SavePaletteFile(preset, PresetPaletteFolder().c_str(), fileName);
    return preset;
}

bool HandleGradientMenuCommand(int id)
{
    if (id == PALETTE_MENU_LOAD_PRESETS) {
        LoadPalettes();
        return true;
    }
    if (id == PALETTE_MENU_CREATE_PRESET) {
        if (Fractal* fractal = CurrentFractal())
            CreatePresetPalette(fractal->palette);
        return true;
    }
    return HandlePaletteMenuCommand(g_PaletteEditor, id);
}
