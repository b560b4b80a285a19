// The renames the in-place editor of a list asks for, by list id.
#include "toolwindows/ListRenames.h"

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "files/PresetLibrary.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/PresetButtons.h"

// The list id decides what the index counts: listed presets or the layers of the current owner.
// Other ids are ignored. The text must not be null, as its first character is read.
void RenameListRow(int listId, int index, const char* text)
{
    if (listId == PresetDefinitionsMainControls::plusPId) {
        Preset* preset = g_PresetLibrary.GetListedPreset(index);
        if (preset == nullptr || text[0] == 0)
            return;
        // The name is set first, so that both the refilled list and the saved library carry it.
        preset->SetName(text);
        g_PresetLibrary.RefreshList();
        g_SavePresetLibrary();
        return;
    }
    if (listId != LayersMainControls::layersId || index < 0 || CurrentFolder == NULL)
        return;
    // The layer itself has no name here; its fractal is renamed, provided the owner has layers and
    // this one has a fractal.
    const LayeredParameters* block = LayersOf(LayerListOwner());
    Layer* layer = block != NULL ? static_cast<Layer*>(block->layers.GetAt(index)) : NULL;
    if (layer != NULL && layer->fractal != NULL)
        layer->fractal->Rename(text, false);
}
