// An 8-bit screen shows one system palette for every program, so the
// program keeps one logical palette (DisplayPalette) for all its windows
// and changes its entries in place rather than making a new one, realising
// it again in the main window: the windows keep their palette selected and
// only need to take it up (a 1 x 1 redraw) or, where the mapping of their
// pixels changed, to be repainted. Deep screens need the palette only to
// exist.
#include "calc/PaletteOnDisplay.h"

#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Parameters3D.h"

namespace {

enum { FRACTAL_ENTRIES = 252, PALETTE_ENTRIES = 255 };

// Entries below 252 carry the fractal's gradient. AnimatePalette would
// change only reserved entries, which Wine cannot show (see
// FillDisplayPaletteEntries): the entries are set and realised instead.
void AnimateEntries(const RGBQUAD* colours, int count)
{
    PALETTEENTRY entries[256];
    for (int i = 0; i < count; i++)
        entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
    SetPaletteEntries(DisplayPalette, 0, count, entries);
    RealiseDisplayPalette();
}

bool SameColours(const PALETTEENTRY* a, const PALETTEENTRY* b)
{
    for (int i = 0; i < FRACTAL_ENTRIES; i++)
        if (a[i].peRed != b[i].peRed || a[i].peGreen != b[i].peGreen || a[i].peBlue != b[i].peBlue)
            return false;
    return true;
}

bool HoldsFixedColours(const PALETTEENTRY* entries)
{
    for (int i = 0; i < FRACTAL_ENTRIES; i++) {
        const RGBQUAD& c = FixedDisplayColors()[i];
        if (entries[i].peRed != c.rgbRed || entries[i].peGreen != c.rgbGreen || entries[i].peBlue != c.rgbBlue)
            return false;
    }
    return true;
}

template <class Visit>
void ForEachFractalWindow(Visit visit)
{
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        for (ListNode* m = static_cast<FractalFolder*>(n)->fractals.GetHead(); m; m = m->next) {
            Fractal* f = static_cast<Fractal*>(m);
            if (f->task && f->task->window)
                visit(f);
        }
}

// A one-pixel redraw is enough for a window to realise the changed palette.
void RealiseInEveryWindow()
{
    ForEachFractalWindow([](Fractal* f) { DrawFractalWindow(f, 0, 0); });
}

}  // namespace

bool ShowsView3D(const Fractal* f)
{
    const FractalTask* t = f->task;
    return f->header->Dims == 1 && t->calculationState >= CS_IMAGE_DONE &&
           (t->image3D || (t->renderer && t->renderer->data));
}

void ShowPaletteOnDisplay(Fractal* fractal, const RGBQUAD* colours, int changed)
{
    // A dithered picture needs the colour cube it was dithered into.
    if (fractal->dither && DisplayPalette == NULL)
        SelectDisplayPalette(FixedDisplayColors(), PALETTE_ENTRIES);
    if (DisplayPalette == NULL) {
        SelectDisplayPalette(colours, PALETTE_ENTRIES);
        return;
    }
    if (ScreenDepth != 8)
        return;
    PALETTEENTRY before[256], after[256];
    GetPaletteEntries(DisplayPalette, 0, FRACTAL_ENTRIES, before);
    const bool view3D = fractal->task && ShowsView3D(fractal);
    if (fractal->header->DisplayDepth == 8 && !view3D) {
        AnimateEntries(colours, PALETTE_ENTRIES);
        DisplayShowsFractalColors = 1;
    } else {
        // Shaded 3D views and 24-bit pictures are dithered into the cube.
        AnimateEntries(FixedDisplayColors(), FRACTAL_ENTRIES);
        if (fractal->header->DisplayDepth == 8)
            DisplayShowsFractalColors = 0;
    }
    GetPaletteEntries(DisplayPalette, 0, FRACTAL_ENTRIES, after);
    if (SameColours(before, after) && !changed)
        return;
    const bool wasFixed = HoldsFixedColours(before), isFixed = HoldsFixedColours(after);
    if (wasFixed == isFixed && !changed) {
        if (wasFixed)
            return;
        RealiseInEveryWindow();
        ForEachFractalWindow([](Fractal* f) {
            if (ShowsView3D(f))
                DrawFractalWindow(f, 0, 1);
        });
        return;
    }
    RealiseInEveryWindow();
    if (view3D) {
        DrawFractalWindow(fractal, 0, 1);
        if (fractal->params3D && fractal->params3D->Drawmode == 0 && changed)
            fractal->Recolour();
    }
    ForEachFractalWindow([fractal](Fractal* f) {
        if (f != fractal)
            DrawFractalWindow(f, 0, 1);
    });
}
