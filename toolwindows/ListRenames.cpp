// The renames the in-place editor of a list asks for, by list id.
#include "toolwindows/ListRenames.h"

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"

enum { LAYER_LIST = 1152 };

void RenameListRow(int listId, int index, const char* text)
{
    if (listId != LAYER_LIST || index < 0 || CurrentFolder == NULL)
        return;
    const LayeredParameters* block = LayersOf(GetBaseFractal(CurrentFolder->currentFractal));
    Layer* layer = block != NULL ? static_cast<Layer*>(block->layers.GetAt(index)) : NULL;
    if (layer != NULL && layer->fractal != NULL)
        layer->fractal->Rename(text, false);
}
