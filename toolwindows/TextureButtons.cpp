// The 3D window's three texture buttons (object, water, sky): an open
// dialog with a picture preview, starting in the current texture's folder.
// A chosen path longer than the settings' name field is refused with a
// message, so a stored name is never cut to a different file.
#include <stdio.h>
#include <string.h>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "foundation/MessageBox.h"
#include "toolwindows/EntryChanged.h"
#include "ui/FileDialog.h"
#include "ui/ImagePreviewDialog.h"
#include "document/Parameters3D.h"

namespace {

const char kTitle[] = "Select a texture...";

struct TextureButton {
    int id;
    char* (*name)(Parameters3D* p);
    int reload;
    const char* label;
    int size;
};

const TextureButton kButtons[] = {
    {1476, [](Parameters3D* p) { return p->Texturename; }, EF_RELOAD_TEXTURE, "3D: Texture",
     (int)sizeof(Parameters3D::Texturename)},
    {1494, [](Parameters3D* p) { return p->WaterTexName; }, EF_RELOAD_WATER, "3D: Water Texture",
     (int)sizeof(Parameters3D::WaterTexName)},
    {1505, [](Parameters3D* p) { return p->SkyTexName; }, EF_RELOAD_SKY, "3D: Sky Texture",
     (int)sizeof(Parameters3D::SkyTexName)},
};

// The folder part of a path (up to its last backslash or slash), empty
// when the path names none.
void FolderOf(const char* path, char* folder, size_t size)
{
    snprintf(folder, size, "%s", path);
    char* cut = nullptr;
    for (char* c = folder; *c != 0; c++)
        if (*c == '\\' || *c == '/')
            cut = c;
    if (cut != nullptr)
        *cut = 0;
    else
        folder[0] = 0;
}

}  // namespace

bool HandleTextureButton(int id)
{
    const TextureButton* button = nullptr;
    for (const TextureButton& b : kButtons)
        if (b.id == id)
            button = &b;
    if (button == nullptr)
        return false;
    Fractal* f = CurrentFractal();
    if (f == nullptr || f->params3D == nullptr)
        return true;
    char* name = button->name(f->params3D);
    ImagePreviewDialog preview;
    preview.Prepare();
    preview.dialog->SetTitle(kTitle);
    char folder[FILE_DIALOG_TEXT_SIZE];
    FolderOf(name, folder, sizeof folder);
    preview.dialog->SetInitialDir(folder);
    const int chosen = preview.dialog->Show(true);
    g_ImagePreviewDialog = nullptr;
    if (!chosen)
        return true;
    static char path[FILE_DIALOG_RESULT_SIZE];
    if (preview.dialog->GetPath(path, 0, sizeof path) == nullptr)
        return true;
    if ((int)strlen(path) >= button->size) {
        char text[200];
        snprintf(text, sizeof text, "The path of the texture is longer than %d characters: the texture stays as it was.",
                 button->size - 1);
        PMessageBox(MB_STYLE_ERROR).Show(kTitle, text);
        return true;
    }
    memcpy(name, path, strlen(path) + 1);
    MarkReloads(f, button->reload);
    f->Commit3DChange(0, button->label);
    return true;
}
