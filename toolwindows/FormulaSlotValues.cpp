// The requesters of a formula row's buttons: a texture file chosen in the
// open-file requester with the picture preview below it, and the colour
// chooser on a colour row's colour. What they choose comes back through
// the row's binding (the chooser reports to the row's swatch).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "compiler/FormulaSymbol.h"
#include "document/Selection.h"
#include "files/image/ImageRead.h"
#include "foundation/Buffers.h"
#include "foundation/FileUtil.h"
#include "toolwindows/FormulaSlots.h"
#include "ui/Control.h"
#include "ui/FileDialog.h"
#include "ui/ImagePreviewDialog.h"
#include "ui/PopupHolders.h"

namespace {

// The texture requester with the picture preview below it: starts at the
// current name (in the texture folder) and answers the chosen path
// relative to that folder.
bool ChooseTexture(const char* current, char* textOut)
{
    char start[MAX_PATH * 2];
    snprintf(start, sizeof start, "%s\\%s", g_TexturePath, current != nullptr ? current : "");
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    const char* slash = strrchr(start, '\\');
    if (slash != nullptr) {
        lstrcpynA(folder, start, (int)(slash - start) + 1);
        lstrcpynA(name, slash + 1, sizeof name);
    }
    FileDialog dialog;
    dialog.SetTitle("Select a texture...");
    dialog.SetFilter("PNG (*.png) or JPEG (*.jpg;*.jpeg;*.jif)\0*.png;*.jpg;*.jpeg;*.jif\0\0");
    dialog.request.lpstrDefExt = "jpg";
    dialog.SetInitialDir(folder);
    dialog.SetFileName(name);
    dialog.SetMode(FD_OPEN);
    ImagePreviewDialog preview;
    preview.AttachTo(&dialog);
    if (!dialog.Show(true))
        return false;
    char path[MAX_PATH];
    if (dialog.GetPath(path, 0, sizeof path) == nullptr)
        return false;
    char* relative = MakeRelativePath(g_TexturePath, path);
    lstrcpynA(textOut, relative != nullptr ? relative : path, MAX_PATH);
    free(relative);
    return true;
}

}  // namespace

bool ChooseFormulaTexture(FormulaSlotControls* row, const FormulaSymbol* symbol, char* textOut)
{
    const char* current = symbol != nullptr && symbol->enumList != nullptr
                              ? static_cast<const char*>(symbol->enumList->GetData())
                              : row->listText;
    if (!ChooseTexture(current, textOut))
        return false;
    if (row->controls[0] != nullptr)
        row->controls[0]->SetText(textOut);
    return true;
}

void OpenFormulaColourChooser(FormulaSlotControls* row, const FormulaSymbol* symbol)
{
    double colour[4];
    for (int i = 0; i < 4; i++)
        colour[i] = (int)((symbol != nullptr ? symbol->value[i] : row->values[i]) * 255);
    g_ColorChoosePopup.Open(CurrentFractal(), "Choose a Color", row->firstId, colour, nullptr, row->controls[0]);
}
