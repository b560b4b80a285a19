// The palette editing operations. Knot triples are converted between
// colour models through RGB; a palette must be in knot mode all before its
// model changes, since a colour exists only where all three channels have
// a knot.
#include "calc/colour/PaletteEditor.h"

#include "document/colour/ColorModels.h"
#include "document/Fractal.h"
#include "document/Selection.h"

namespace {

// Converts, inserts and selects palette knots directly in the Palette passed in. The knots live in
// three linked lists, one per channel; conversion walks these lists in step, so equal positions
// must belong to one colour. A click instead reads its colour from the colour table as it was last
// built, and each knot it adds becomes its channel's selectedKnot.
int EntryIndex(long long entry)
{
    return entry < 0 ? 0 : entry > PALETTE_SIZE - 1 ? PALETTE_SIZE - 1 : (int)entry;
}

void SelectAsOnly(Palette& p, int channel, CurveKnot* knot)
{
    if (p.selectedKnot[channel])
        p.selectedKnot[channel]->selected = 0;
    knot->selected = 1;
    p.selectedKnot[channel] = knot;
}

void ConvertKnots(Palette& p, int from, int to)
{
    // Pairs knots by list position, not by x, and stops at the shortest list; lists that are not
    // aligned would mix unrelated values into one colour.
    ListNode* k[3] = {p.knots[0].GetHead(), p.knots[1].GetHead(), p.knots[2].GetHead()};
    for (; k[0] && k[1] && k[2]; k[0] = k[0]->next, k[1] = k[1]->next, k[2] = k[2]->next) {
        double values[3] = {AsKnot(k[0])->y, AsKnot(k[1])->y, AsKnot(k[2])->y};
        double rgb[3] = {0, 0, 0}, converted[3] = {0, 0, 0};
        ModelToRgb(from, values, rgb);
        RgbToModel(to, rgb, converted);
        for (int c = 0; c < 3; c++)
            AsKnot(k[c])->y = converted[c];
    }
}

}  // namespace

int GetCurrentColorModel()
{
    Fractal* f = CurrentFractal();
    return f ? f->palette.colormodel : CM_RGB;
}

int GetCurrentKnotMode()
{
    Fractal* f = CurrentFractal();
    return f ? f->palette.knotmode : 0;
}

void ConvertPaletteModel(Palette& p, int model, PaletteEditorView* editor)
{
    if (model == p.colormodel)
        return;
    // Aligning comes before ConvertKnots and while colormodel still names the old model, because
    // the y values are still in it.
    if (p.knotmode == KNOTMODE_EACH) {
        p.knotmode = KNOTMODE_ALL;
        p.AlignKnots(editor);
    }
    ConvertKnots(p, p.colormodel, model);
    p.colormodel = model;
}

CurveKnot* InsertClickedPaletteKnots(Palette& p, int channel, double x, double y)
{
    if (channel < 0 || channel > 2)
        return nullptr;
    long long xv = (long long)(x + 0.5), yv = (long long)(y + 0.5);
    // The offset shifts just the table lookup; the knot itself goes to xv. A sum past the end
    // wraps once, and EntryIndex clamps whatever is still out of range.
    long long entry = xv + (long long)(p.offset + 0.5);
    if (entry >= PALETTE_SIZE)
        entry -= PALETTE_SIZE;
    const RGBQUAD& e = p.colorTable[EntryIndex(entry)];
    double rgb[3] = {(double)e.rgbRed, (double)e.rgbGreen, (double)e.rgbBlue};
    double colour[3] = {rgb[0], rgb[1], rgb[2]};
    RgbToModel(p.colormodel, rgb, colour);
    colour[channel] = (double)yv;

    CurveKnot* last = nullptr;
    bool all = p.knotmode == KNOTMODE_ALL;
    for (int c = 0; c < 3; c++) {
        if (!all && c != channel)
            continue;
        CurveKnot* knot = p.InsertKnot(c, (double)xv, colour[c]);
        // A refused insertion skips this channel alone, so last keeps the knot of an earlier one.
        if (!knot)
            continue;
        SelectAsOnly(p, c, knot);
        last = knot;
    }
    return last;
}

void SelectPaletteKnots(Palette& p, bool invert)
{
    for (int c = 0; c < 3; c++)
        for (ListNode* n = p.knots[c].GetHead(); n; n = n->next)
            AsKnot(n)->selected = invert ? !AsKnot(n)->selected : 1;
}
