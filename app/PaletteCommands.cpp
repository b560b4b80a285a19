// The palette commands. Loading runs LoadPaletteFile for each chosen file
// on the load worker; the palette list is the worker's alone while the
// main thread sits in the progress dialog.
#include "app/PaletteCommands.h"

#include <windows.h>

#include "app/LoadCommands.h"
#include "calc/colour/PaletteEditor.h"
#include "files/PaletteFile.h"
#include "foundation/FileUtil.h"
#include "foundation/Thread.h"
#include "ui/FileDialog.h"
#include "ui/ProgressDialog.h"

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

bool HandleGradientMenuCommand(int id)
{
    if (id == PALETTE_MENU_LOAD_PRESETS) {
        LoadPalettes();
        return true;
    }
    return HandlePaletteMenuCommand(g_PaletteEditor, id);
}
