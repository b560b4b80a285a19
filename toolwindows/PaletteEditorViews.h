// The palette editor window's side of the palette operations: applying a
// change with its repaint, switching the colour model with the window's
// ranges, labels and row weights, the knots a click adds, the "Gradient"
// menu's commands and the preview strips (the gradient, and for each
// channel the colours the selected knot runs through when only that
// channel changes). They act on the current fractal's palette through
// calc/colour/PaletteEditor; the window implements PaletteEditorViews, and
// without it they change the palette only.
#pragma once

#include <stdint.h>

#include <vector>

#include "document/colour/Palette.h"
#include "calc/colour/PaletteEditor.h"
#include "ui/PaintedPanels.h"
#include "ui/widgets/DisplayField.h"

class Fractal;

// The channel strips are what the window's strip panels show.
enum { PALETTE_STRIP_STEPS = STRIP_ROWS };

// The palette editor window as the operations see it. Its gradient strip
// (the GradientStrip part, made on first use for the widest plot) is what
// the channel curves paint behind them.
class PaletteEditorViews : public PaletteEditorView, public GradientStrip {
public:
    // The editor shows the current fractal: rebuild, apply and redraw.
    void ApplyPaletteChange() override;

    // False while the window is closed (its controls do not exist).
    virtual bool IsOpen() = 0;
    // Both preview strips of the channel are invalidated.
    virtual void InvalidateChannelStrips(int channel) = 0;
    // The channel's curve editor takes values and y from 0 to top.
    virtual void SetChannelRange(int channel, double top) = 0;
    // The three channel labels for the colour model.
    virtual void SetChannelLabels(int model) = 0;
    // Stretch weights of the three channel rows of the window's grid; its
    // layouts are marked for a new computation.
    virtual void SetChannelWeights(int first, int second, int third) = 0;
    // The window's controls laid out again for its present size.
    virtual void LayoutControls() = 0;
    // The channel's selected knot in the editor's value fields.
    virtual void ShowSelection(int channel) = 0;
    // Plot width of the first channel editor, now and at the widest.
    virtual int PlotWidth() = 0;
    virtual int MaxPlotWidth() = 0;

    // The channel strips: 256 steps of blue, green, red per channel.
    uint8_t channelStrips[3][PALETTE_STRIP_STEPS][3] = {};
};

// The open palette editor (null while none); the window side sets it.
extern PaletteEditorViews* g_PaletteEditor;

// The stretch weights of the three channel rows for a colour model (an
// unknown model takes RGB's).
void PaletteChannelWeights(int model, int weights[3]);

// Rebuilds the fractal's palette and applies it; with redraw and an open
// editor each channel's plot is redrawn and its strips invalidated.
// Nothing for a null fractal.
void ApplyPaletteChange(PaletteEditorViews* editor, Fractal* fractal, bool redraw);
// Switches the current palette to model (see ConvertPaletteModel; nothing
// when it has it already and force is off); the editor's ranges, labels,
// row weights, previews and layout follow.
void SetPaletteColorModel(PaletteEditorViews* editor, int model, bool force);
// A click on an empty place (x, y) of channel's curve in the current
// palette (see InsertClickedPaletteKnots): the palette applied, the
// selection shown and "Palette changed" recorded. The last knot added, or
// null.
CurveKnot* AddPaletteKnot(PaletteEditorViews* editor, int channel, double x, double y);
// The channel strips (deep displays only), invalidated with invalidate.
void DrawPaletteChannelPreviews(PaletteEditorViews* editor, bool invalidate);
// The gradient strip from a 256-entry colour table, then the channel
// strips; nothing without an editor or a current fractal.
void BuildPalettePreview(PaletteEditorViews* editor, const RGBQUAD* table, bool invalidate);

// The "Gradient" menu's palette commands (model, simplify, knot modes,
// selection), each with its undo step "Palette changed" where it changes
// the palette. False for the ids that are not the palette's own.
bool HandlePaletteMenuCommand(PaletteEditorViews* editor, int id);
