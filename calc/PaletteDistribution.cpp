// After a fractal's palette changed: settle the display colour tables,
// hand the new colours to every window that shows them, and decide for the
// changed fractal whether it must be recalculated (its colouring formulas
// depend on the colours), recoloured or merely repainted. The display
// palette itself follows in PaletteOnDisplay.
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include <string.h>
#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "calc/PaletteOnDisplay.h"
#include "document/Selection.h"
#include "document/Parameters3D.h"

namespace {

bool FirstEntriesDiffer(const RGBQUAD* a, const RGBQUAD* b)
{
    return memcmp(a, b, 252 * sizeof(RGBQUAD)) != 0;
}

bool UsesColoursInFormulas(const Fractal* f)
{
    return KindOf(f).formulaSlots && (f->task->outsideColouringMark || f->task->insideColouringMark);
}

void SetRendererFlag(Fractal* f, int index)
{
    if (f->task->renderer)
        f->task->renderer->rebuild[index] = 1;
}

// The changed fractal's reaction to new colours.
void ReactToNewColours(Fractal* f)
{
    int b = f->header->DisplayDepth, s = ScreenDepth;
    bool depth8on24 = b == 8 && s == 24;
    if (!depth8on24 && !(b == 24 && (s == 8 || s == 24)))
        return;
    bool view3D = ShowsView3D(f);
    if (!depth8on24 && HasCameraAndLights(f))
        view3D = false;
    if (view3D) {
        const Parameters3D* p = f->params3D;
        if (p && (p->Drawmode != 0 || p->Mode3D != 0) && !HasOwnRenderer(f)) {
            if (p->Mode3D == 1 && f->task->renderer) {
                f->task->renderer->rebuild[0] = 1;
                f->task->renderer->rebuild[2] = 1;
                if (_stricmp(f->task->renderer->loadedTexture, "<Fractal Image>") == 0)
                    f->task->renderer->loadedTexture[0] = 0;
            }
            if (UsesColoursInFormulas(f))
                f->Recalculate();
            else
                f->Redraw3D();
        } else if (UsesColoursInFormulas(f)) {
            f->Recalculate();
        } else {
            f->Recolour();
        }
        return;
    }
    if (UsesColoursInFormulas(f)) {
        f->Recalculate();
        return;
    }
    if (HasOpenGLView(f))
        SetRendererFlag(f, 1);
    if (depth8on24) {
        DrawFractalWindow(f, 0, 1);
    } else {
        f->Recolour();
    }
}

}  // namespace

void Fractal::ApplyPalette()
{
    RGBQUAD* table = palette.colorTable;
    const RGBQUAD fixed[3] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {127, 127, 127, 0}};
    memcpy(table + 252, fixed, sizeof fixed);
    int changed = FirstEntriesDiffer(table, DisplayColorTable) ? 1 : 0;
    memcpy(DisplayColorTable, header->DisplayDepth == 8 ? table : FixedDisplayColors(), sizeof DisplayColorTable);
    int depth = header->DisplayDepth;
    int compare = depth == 24 || (depth == 8 && ScreenDepth == 24) ? 1 : 0;
    DistributePalette(this, table, compare);
    ShowPaletteOnDisplay(this, table, changed);
    // The editor shows the current fractal's palette only.
    if (this == CurrentFractal())
        g_PaletteApplied(table);
}

void Fractal::DistributePalette(Fractal* changedFractal, const RGBQUAD* colours, int compare)
{
    // The changed fractal takes the colours whether or not a folder holds
    // it (the command-line tools calculate fractals of no folder).
    bool changed = false;
    FractalTask* own = changedFractal->task;
    if (own && changedFractal->suppressDrawing != 1) {
        changed = compare && FirstEntriesDiffer(own->dib.colors, colours);
        memcpy(own->dib.colors, colours, sizeof own->dib.colors);
    }
    bool changed8 = changedFractal->header->DisplayDepth == 8 && ScreenDepth == 8;
    for (ListNode* fn = FolderList.GetHead(); fn; fn = fn->next) {
        FractalFolder* folder = static_cast<FractalFolder*>(fn);
        for (ListNode* n = folder->fractals.GetHead(); n; n = n->next) {
            Fractal* f = static_cast<Fractal*>(n);
            if (f == changedFractal || !f->task || f->suppressDrawing == 1)
                continue;
            if (changed8 && f->header->DisplayDepth == 8)
                memcpy(f->task->dib.colors, colours, sizeof f->task->dib.colors);
        }
    }
    if (!changed || !own)
        return;
    own->passLimit = 2;
    ReactToNewColours(changedFractal);
}
