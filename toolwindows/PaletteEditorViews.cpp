// The palette editor window's side of the operations on the current
// fractal's palette: the palette is changed by calc/colour/PaletteEditor,
// then applied and shown here. The strips show 252 gradient entries across
// the plot's width, and for each channel the 256 colours the selected knot
// would take if only that channel changed.
#include "toolwindows/PaletteEditorViews.h"

#include <math.h>

#include "calc/DisplayPalette.h"
#include "document/colour/ColorModels.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "document/Undo.h"

// Carries out palette edits that come from the menu, a clicked knot or a colour model change, and
// fills the pixel buffers behind the editor's gradient and channel strips. An edit changes the
// current fractal's palette first, then ApplyPaletteChange rebuilds it and passes it to the
// fractal, then the editor's views are redrawn. An undo step, where one is recorded, comes last.
// The editor may be null or closed: the palette still changes and the drawing is skipped.
PaletteEditorViews* g_PaletteEditor = nullptr;

namespace {

const char kUndoText[] = "Palette changed";

// In these two models channel 0 is an angle in degrees, so its range and its strip are scaled
// differently from the 0 to 255 channels.
bool IsHue(int model)
{
    return model == CM_HSV || model == CM_HSL;
}

uint8_t ByteOf(double v)
{
    // Written as !(v > 0) so that a NaN also gives 0. Both limits are tested before the cast,
    // which would be undefined for a value outside the byte range; fractions are cut, so 254.9
    // gives 254.
    return !(v > 0) ? 0 : v >= 255 ? 255 : (uint8_t)v;
}

int EntryIndex(long long entry)
{
    return entry < 0 ? 0 : entry > PALETTE_SIZE - 1 ? PALETTE_SIZE - 1 : (int)entry;
}

void RedrawPlots(PaletteEditorViews* editor)
{
    if (editor && editor->IsOpen())
        for (int c = 0; c < 3; c++)
            editor->RedrawChannel(c);
}

void Simplify(PaletteEditorViews* editor, Fractal* fractal, double tolerance)
{
    fractal->palette.Simplify(tolerance);
    ApplyPaletteChange(editor, fractal, true);
    RedrawPlots(editor);
    AddUndoStep(fractal, kUndoText);
}

// Select all (invert false) or invert the selection, in every channel.
void ChangeSelection(PaletteEditorViews* editor, Palette& p, bool invert)
{
    // Selecting leaves the curves as they are, so the plots are redrawn without rebuilding the
    // palette or recording an undo step.
    SelectPaletteKnots(p, invert);
    RedrawPlots(editor);
}

}  // namespace

// The :: is needed because the method's own name hides the free function with three parameters.
void PaletteEditorViews::ApplyPaletteChange()
{
    ::ApplyPaletteChange(this, CurrentFractal(), true);
}

// Hue needs the most room, the channels of the video models the least.
void PaletteChannelWeights(int model, int weights[3])
{
    static const int kWeights[COLOR_MODEL_COUNT][3] = {
        {5, 5, 5}, {5, 5, 5}, {4, 3, 3}, {3, 2, 3}, {3, 3, 3}, {3, 3, 3},
    };
    // An unknown model takes the RGB row, so the table is never read out of bounds.
    int m = model >= 0 && model < COLOR_MODEL_COUNT ? model : CM_RGB;
    for (int c = 0; c < 3; c++)
        weights[c] = kWeights[m][c];
}

void ApplyPaletteChange(PaletteEditorViews* editor, Fractal* fractal, bool redraw)
{
    if (!fractal)
        return;
    // The rebuild has to precede ApplyPalette, or the fractal would be given the colours from
    // before the edit.
    fractal->palette.Rebuild();
    fractal->ApplyPalette();
    if (redraw && editor && editor->IsOpen())
        for (int c = 0; c < 3; c++) {
            editor->RedrawChannel(c);
            editor->InvalidateChannelStrips(c);
        }
}

void SetPaletteColorModel(PaletteEditorViews* editor, int model, bool force)
{
    Fractal* fractal = CurrentFractal();
    if (!fractal || model < 0 || model >= COLOR_MODEL_COUNT)
        return;
    Palette& p = fractal->palette;
    // Choosing the model already in use does nothing unless force is set, which sets up the
    // editor's range, labels and weights again.
    if (model == p.colormodel && !force)
        return;
    ConvertPaletteModel(p, model, editor);
    if (editor) {
        editor->SetChannelRange(0, IsHue(model) ? 359 : 255);
        editor->SetChannelLabels(model);
        int weights[3];
        PaletteChannelWeights(model, weights);
        editor->SetChannelWeights(weights[0], weights[1], weights[2]);
    }
    ApplyPaletteChange(editor, fractal, true);
    if (editor) {
        // ApplyPaletteChange has already invalidated an open editor's strips, so they are only
        // filled here. The layout follows because the channel weights may have changed.
        DrawPaletteChannelPreviews(editor, false);
        editor->LayoutControls();
    }
}

CurveKnot* AddPaletteKnot(PaletteEditorViews* editor, int channel, double x, double y)
{
    Fractal* fractal = CurrentFractal();
    if (!fractal)
        return nullptr;
    // Null means that no knot was inserted; the function then leaves without applying or recording
    // anything.
    CurveKnot* last = InsertClickedPaletteKnots(fractal->palette, channel, x, y);
    if (!last)
        return nullptr;
    bool all = fractal->palette.knotmode == KNOTMODE_ALL;
    ApplyPaletteChange(editor, fractal, true);
    if (editor && editor->IsOpen()) {
        editor->ShowSelection(channel);
        for (int c = 0; c < 3; c++)
            if (all || c == channel)
                editor->RedrawChannel(c);
    }
    AddUndoStep(fractal, kUndoText);
    return last;
}

void DrawPaletteChannelPreviews(PaletteEditorViews* editor, bool invalidate)
{
    Fractal* fractal = CurrentFractal();
    if (!editor || !fractal || ScreenDepth <= 8)
        return;
    const Palette& p = fractal->palette;
    for (int i = 0; i < 3; i++) {
        const CurveKnot* selected = p.selectedKnot[i];
        double shifted = selected ? selected->ShiftedX(p.offset, true, PALETTE_SIZE) : 0;
        // Rounds to the nearest entry: a knot shifted to 10.6 reads entry 11. Without a selected
        // knot the strip is based on entry 0.
        int index = EntryIndex((long long)(shifted + 0.5));
        for (int k = 0; k < PALETTE_STRIP_STEPS; k++) {
            double colour[3] = {p.modelValues[0][index], p.modelValues[1][index], p.modelValues[2][index]};
            // Only channel i is swept. Hue spreads the full circle over the strip, so with 256
            // steps k = 128 is 180 degrees; other channels use k itself.
            colour[i] = i == 0 && IsHue(p.colormodel) ? k * 360.0 / PALETTE_STRIP_STEPS : (double)k;
            double rgb[3] = {0, 0, 0};
            ModelToRgb(p.colormodel, colour, rgb);
            editor->channelStrips[i][k][0] = ByteOf(rgb[2]);
            editor->channelStrips[i][k][1] = ByteOf(rgb[1]);
            editor->channelStrips[i][k][2] = ByteOf(rgb[0]);
        }
        if (invalidate)
            editor->InvalidateChannelStrips(i);
    }
}

void BuildPalettePreview(PaletteEditorViews* editor, const RGBQUAD* table, bool invalidate)
{
    Fractal* fractal = CurrentFractal();
    if (!editor || !fractal || !table)
        return;
    int widest = editor->MaxPlotWidth();
    // Allocated once for the widest plot at three bytes a pixel. Clamping w to that width keeps
    // the loop below inside the buffer.
    if (editor->gradient.empty() && widest > 0)
        editor->gradient.assign((size_t)widest * 3, 0);
    int w = editor->PlotWidth();
    w = w < 0 ? 0 : w > widest ? widest : w;
    editor->gradientWidth = w;
    bool eightBitScreen = ScreenDepth <= 8;
    bool eightBitFractal = fractal->header->DisplayDepth == 8;
    for (int c = 0; c < w; c++) {
        // Rounding can pass the last entry: with w = 1000, column 999 gives 252, which EntryIndex
        // brings back to 251.
        int e = EntryIndex((long long)((double)c / w * PALETTE_SIZE + 0.5));
        const RGBQUAD& colour = table[e];
        if (eightBitScreen && eightBitFractal) {
            // An 8-bit screen takes one byte a pixel: the entry number itself for an 8-bit
            // fractal, else a dither lookup.
            editor->gradient[c] = (uint8_t)e;
        } else if (eightBitScreen) {
            // Packs the top four bits of each component into a 12-bit index: red 255, green 128,
            // blue 0 gives 15, 8, 0, so 3968.
            int cube = (colour.rgbRed >> 4) << 8 | (colour.rgbGreen >> 4) << 4 | colour.rgbBlue >> 4;
            editor->gradient[c] = DitherLookup()[cube];
        } else {
            uint8_t* pixel = &editor->gradient[3 * c];
            pixel[0] = colour.rgbBlue;
            pixel[1] = colour.rgbGreen;
            pixel[2] = colour.rgbRed;
        }
    }
    if (!eightBitScreen)
        DrawPaletteChannelPreviews(editor, invalidate);
}

bool HandlePaletteMenuCommand(PaletteEditorViews* editor, int id)
{
    Fractal* fractal = CurrentFractal();
    bool ownId = (id >= PALETTE_MENU_RGB && id <= PALETTE_MENU_SIMPLIFY_LARGE) ||
                 (id >= PALETTE_MENU_KNOT_PER_COMPONENT && id <= PALETTE_MENU_INVERT_SELECTION);
    if (!ownId)
        return false;
    // The id belongs to this menu, so it counts as handled even with no fractal to change.
    if (!fractal)
        return true;
    Palette& p = fractal->palette;
    switch (id) {
    case PALETTE_MENU_SIMPLIFY_SMALL: Simplify(editor, fractal, 4); break;
    case PALETTE_MENU_SIMPLIFY_MEDIUM: Simplify(editor, fractal, 10); break;
    case PALETTE_MENU_SIMPLIFY_LARGE: Simplify(editor, fractal, 20); break;
    case PALETTE_MENU_KNOT_PER_COMPONENT:
        p.knotmode = p.knotmode == KNOTMODE_ALL ? KNOTMODE_EACH : KNOTMODE_ALL;
        p.AlignKnots(editor);
        AddUndoStep(fractal, kUndoText);
        break;
    case PALETTE_MENU_MOVE_KNOTS:
        // A change of drag mode leaves the colours alone, so nothing is applied or recorded.
        p.dragknotmode = p.dragknotmode == 1 ? 0 : 1;
        break;
    case PALETTE_MENU_SELECT_ALL: ChangeSelection(editor, p, false); break;
    case PALETTE_MENU_INVERT_SELECTION: ChangeSelection(editor, p, true); break;
    default:
        // The remaining ids count up from PALETTE_MENU_RGB in the order of the model numbers;
        // SetPaletteColorModel ignores a number outside the models.
        SetPaletteColorModel(editor, id - PALETTE_MENU_RGB, false);
        AddUndoStep(fractal, kUndoText);
        break;
    }
    return true;
}
