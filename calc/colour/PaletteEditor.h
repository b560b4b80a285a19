// The operations behind the palette editor window and its "Gradient" menu:
// switching the colour model and the knot mode, adding a knot where the
// user clicks a channel curve, the menu's check marks and the preview
// strips (the gradient, and for each channel the colours the selected
// knot runs through when only that channel changes). They act on the
// current fractal's palette; the window side implements
// PaletteEditorViews, and without it they change the palette only.
#pragma once

#include <stdint.h>

#include <vector>

#include "document/colour/Palette.h"

class Fractal;

// The actions the "Gradient" menu offers (the application's command rows
// hand them over).
enum PaletteMenuCommand {
    PALETTE_MENU_RGB,  // ..PALETTE_MENU_YUV: CM_RGB .. CM_YUV in model order
    PALETTE_MENU_CMY,
    PALETTE_MENU_HSV,
    PALETTE_MENU_HSL,
    PALETTE_MENU_YIQ,
    PALETTE_MENU_YUV,
    PALETTE_MENU_SIMPLIFY_SMALL,
    PALETTE_MENU_SIMPLIFY_MEDIUM,
    PALETTE_MENU_SIMPLIFY_LARGE,
    PALETTE_MENU_CHOOSE_PRESET,
    PALETTE_MENU_LOAD_PRESETS,
    PALETTE_MENU_CREATE_PRESET,
    PALETTE_MENU_KNOT_PER_COMPONENT,
    PALETTE_MENU_MOVE_KNOTS,
    PALETTE_MENU_SELECT_ALL,
    PALETTE_MENU_INVERT_SELECTION,
};
enum { PALETTE_STRIP_STEPS = 256 };

// The palette editor window as the operations see it.
class PaletteEditorViews : public PaletteEditorView {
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
    // The gradient strip: 3 bytes per pixel of the widest plot, made on
    // first use; gradientWidth pixels are valid: blue, green, red on deep
    // displays, one display-palette index per pixel (bytes
    // 0..gradientWidth-1) on 8-bit ones.
    std::vector<uint8_t> gradient;
    int gradientWidth = 0;
};

// The open palette editor (null while none); the window side sets it.
extern PaletteEditorViews* g_PaletteEditor;

// The current fractal's colour model (CM_RGB without one) and knot mode (0).
int GetCurrentColorModel();
int GetCurrentKnotMode();

// The stretch weights of the three channel rows for a colour model (an
// unknown model takes RGB's).
void PaletteChannelWeights(int model, int weights[3]);

// Rebuilds the fractal's palette and applies it; with redraw and an open
// editor each channel's plot is redrawn and its strips invalidated.
// Nothing for a null fractal.
void ApplyPaletteChange(PaletteEditorViews* editor, Fractal* fractal, bool redraw);
// Switches the current palette to model (nothing when it has it already
// and force is off): a palette of knot mode each is aligned into knot mode
// all first, every knot triple is converted; the editor's ranges, labels,
// row weights, previews and layout follow.
void SetPaletteColorModel(PaletteEditorViews* editor, int model, bool force);
// A click on an empty place (x, y) of channel's curve: in knot mode all a
// knot in every channel at the rounded x with the clicked colour (the table
// entry under the click, shifted by the offset, in the palette's model,
// with the clicked channel's component set to y); in knot mode each one
// knot in the channel. The new knots are selected, the palette applied and
// "Palette changed" recorded. The last knot added, or null.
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
