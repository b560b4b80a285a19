// The palette editor window's contents and its side of the palette
// operations: the channel curves edit the current fractal's knot lists in
// place, so every operation on the palette shows once the curves repaint;
// the strips beside each curve show the operations' channel previews, and
// the channel rows take the weights of the palette's colour model.
#include "toolwindows/PaletteEditorWindow.h"

#include <windows.h>

#include "document/colour/ColorModels.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/controls/Label.h"
#include "ui/FrameWindow.h"
#include "ui/PaintedPanels.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/NumberEdit.h"
#include "ui/widgets/DisplayField.h"

namespace {

// The dotted pens of the three curves.
const COLORREF kCurveDots[3] = {4266480, 2009612, 15745305};

// The grid lines of the three channel rows.
const int kChannelRowLines[3] = {L_30PX_W5_A, L_30PX_W5_B, L_30PX_W5_C};

// One of the two strips beside a channel's curve (side 0 left, 1 right),
// as the table builds them; null while the window is closed.
PControl* ChannelStrip(int channel, int side)
{
    // The table holds the addresses of the control variables, not the controls themselves, so each
    // call reads the control that exists now.
    PControl* const* const strips[3][2] = {
        {&g_PaletteEditorMain.nop, &g_PaletteEditorMain.nop2},
        {&g_PaletteEditorMain.nop3, &g_PaletteEditorMain.nop4},
        {&g_PaletteEditorMain.nop5, &g_PaletteEditorMain.nop6},
    };
    // A channel or side out of range gives null as well, so callers need only the one null test.
    return channel >= 0 && channel < 3 && side >= 0 && side < 2 ? *strips[channel][side] : NULL;
}

// Turns the palette operations' requests into calls on the window's controls. Controls are looked
// up again on each call and passed over when missing, so the methods below that reach a curve or
// strip do nothing to it while it does not exist.
class PaletteEditorWindow : public PaletteEditorViews {
public:
    bool IsOpen() override { return IsToolWindowOpen(WID_PALEDIT); }
    void RedrawChannel(int channel) override
    {
        if (PDisplayField* editor = PaletteChannelEditor(channel))
            editor->RedrawPlot();
    }
    void InvalidateChannelStrips(int channel) override
    {
        for (int side = 0; side < 2; side++) {
            PControl* strip = ChannelStrip(channel, side);
            if (strip != NULL && strip->hwnd != NULL)
                InvalidateRect(strip->hwnd, NULL, FALSE);
        }
    }
    void SetChannelRange(int channel, double top) override
    {
        if (PDisplayField* editor = PaletteChannelEditor(channel)) {
            // The plot's axis and the accepted values get the same bounds, so a knot's height and
            // its number stay in agreement.
            editor->SetYRange(0, top);
            editor->SetValueRange(0, top);
        }
    }
    void SetChannelLabels(int model) override { SetColorModelLabels(model); }
    // The three rows' lines are the window's own, so their weights can
    // change without touching any other window's grid.
    void SetChannelWeights(int first, int second, int third) override
    {
        const int weights[3] = {first, second, third};
        for (int row = 0; row < 3; row++)
            if (GridLineSpec* line = WindowGridLine(kChannelRowLines[row]))
                line->weight = weights[row];
        // The control table ends with a row of type 0. The new weights show only after a layout,
        // so a caller follows this with LayoutControls.
        for (const ControlDescriptor* row = PaletteEditorMainTable; row->type != 0; row++)
            if (row->grid != NULL) {
                row->grid->Invalidate();
                row->grid->lastWidth = -1;
            }
    }
    void LayoutControls() override
    {
        ToolWindowEntry* entry = FindToolWindowEntry(WID_PALEDIT);
        PFrameWindow* window = entry != NULL ? *entry->definition->slot : NULL;
        if (window != NULL && window->hwnd != NULL) {
            RECT client;
            GetClientRect(window->hwnd, &client);
            // A client rectangle starts at 0, 0, so right and bottom are its width and height.
            LayoutToolWindow(window, client.right, client.bottom);
        }
        // Curves and strips are repainted even when no window was found to lay out.
        for (int c = 0; c < 3; c++) {
            RedrawChannel(c);
            InvalidateChannelStrips(c);
        }
    }
    void ShowSelection(int channel) override
    {
        PDisplayField* editor = PaletteChannelEditor(channel);
        if (editor != NULL)
            g_UiHandlers.ShowCurveSelection(editor);
    }
    int PlotWidth() override
    {
        PDisplayField* editor = PaletteChannelEditor(0);
        return editor != NULL ? editor->plotWidth : 0;
    }
    int MaxPlotWidth() override
    {
        int widest = GetSystemMetrics(SM_CXSCREEN);
        // The screen width is the primary monitor's, so a window stretched over two can have a
        // wider plot: with 1920 for the screen and a plot of 2500, the result is 2500.
        return widest > PlotWidth() ? widest : PlotWidth();
    }
};

// The one instance lives for the whole run, so the strip arrays that the controls point into
// outlast each window.
PaletteEditorWindow g_Window;

// The strips are nops of the table, made anew with each window: each
// pair is given its channel's strip, which the operations keep up to date.
void AttachStrips()
{
    for (int c = 0; c < 3; c++)
        for (int side = 0; side < 2; side++) {
            PControl* strip = ChannelStrip(c, side);
            // Both sides of a channel share one array, so filling it once serves the pair. The
            // type test above guards the cast.
            if (strip != NULL && strip->typeId == CT_NOP)
                static_cast<PNop*>(strip)->strip = g_Window.channelStrips[c];
        }
}

// The editor receives pointers into the palette, not copies: knots and selection are the channel's
// own, while smooth mode, offset and drag mode are shared by the three channels. The palette must
// outlive the binding, and another fractal's palette needs a new one.
void BindChannel(PDisplayField* editor, Palette& palette, int channel)
{
    editor->SetXRange(0, 255);
    editor->wrap = true;
    editor->period = PALETTE_SIZE;
    editor->mode = &palette.smooth;
    editor->knots = &palette.knots[channel];
    editor->offset = &palette.offset;
    editor->current = &palette.selectedKnot[channel];
    editor->keepOrder = &palette.dragknotmode;
    editor->dotColor = kCurveDots[channel];
    // Redrawn last, once the pointers and ranges set above are in place.
    editor->RedrawPlot();
}

}  // namespace

void SetColorModelLabels(int model)
{
    const char* const* labels = ColorModelLabels(model);
    PControl* const fields[3] = {g_PaletteEditorMain.hue, g_PaletteEditorMain.saturation, g_PaletteEditorMain.luminance};
    for (int c = 0; c < 3; c++) {
        PControl* control = fields[c];
        PNumberEdit* field = control != NULL && control->typeId == CT_NUMBEREDIT ? static_cast<PNumberEdit*>(control)
                                                                                  : NULL;
        if (field != NULL && field->label != NULL)
            SetWindowTextA(field->label->hwnd, labels[c]);
    }
}

void RefreshPaletteEditorWindow(Fractal* fractal)
{
    if (fractal == NULL || !IsToolWindowOpen(WID_PALEDIT))
        return;
    Palette& palette = fractal->palette;
    for (int c = 0; c < 3; c++) {
        PDisplayField* editor = PaletteChannelEditor(c);
        if (editor == NULL)
            continue;
        // Hue is an angle in degrees, so the first channel of HSV and HSL runs to 359; the other
        // channels, and all three of other models, run to 255.
        const bool hue = c == 0 && (palette.colormodel == CM_HSV || palette.colormodel == CM_HSL);
        // The range goes before the binding, because BindChannel ends by drawing the plot.
        g_Window.SetChannelRange(c, hue ? 359 : 255);
        BindChannel(editor, palette, c);
    }
    SetColorModelLabels(palette.colormodel);
    // The rows follow a model the palette took elsewhere (a loaded file,
    // undo, another fractal).
    int weights[3];
    PaletteChannelWeights(palette.colormodel, weights);
    // The weights are compared first so that an ordinary refresh does not lay the whole window out
    // again.
    bool rowsChange = false;
    for (int row = 0; row < 3; row++) {
        const GridLineSpec* line = GridLineAt(kChannelRowLines[row]);
        rowsChange = rowsChange || (line != NULL && line->weight != weights[row]);
    }
    if (rowsChange) {
        g_Window.SetChannelWeights(weights[0], weights[1], weights[2]);
        g_Window.LayoutControls();
    }
    // The strips are attached before the preview is built, so that the repaint it asks for finds
    // their colours.
    AttachStrips();
    BuildPalettePreview(&g_Window, palette.colorTable, true);
    ShowBoundRows(fractal, PaletteEditorMainTable);
    ShowCheckIn(g_PaletteEditorMain.smooth, palette.smooth != 0);
}

bool ApplyPaletteInOpenEditor(Fractal* fractal)
{
    // The curves are bound to the current fractal's palette, so a change to any other fractal is
    // left to the caller.
    if (fractal == NULL || !IsToolWindowOpen(WID_PALEDIT) || fractal != CurrentFractal())
        return false;
    ShowCheckIn(g_PaletteEditorMain.smooth, fractal->palette.smooth != 0);
    ApplyPaletteChange(&g_Window, fractal, true);
    return true;
}

void ShowPaletteOffset(Fractal* fractal)
{
    if (fractal != NULL && fractal == CurrentFractal() && IsToolWindowOpen(WID_PALEDIT))
        ShowNumberIn(g_PaletteEditorMain.position, fractal->palette.offset);
}

void RebuildPaletteEditorPreview()
{
    Fractal* fractal = CurrentFractal();
    if (fractal == NULL || !IsToolWindowOpen(WID_PALEDIT))
        return;
    // The gradient is made before the curves are redrawn, since they paint it behind them.
    BuildPalettePreview(&g_Window, fractal->palette.colorTable, true);
    for (int c = 0; c < 3; c++)
        g_Window.RedrawChannel(c);
}

PaletteEditorView* ShownPaletteEditor()
{
    // The pointer stays set after the window closes, so being open is tested separately.
    return g_PaletteEditor != nullptr && g_PaletteEditor->IsOpen() ? g_PaletteEditor : nullptr;
}

int PaletteChannelWorked()
{
    for (int c = 0; c < 3; c++)
        if (PDisplayField* editor = PaletteChannelEditor(c))
            if (editor->focused)
                return c;
    // Without a focused curve the first channel counts as the one worked.
    return 0;
}

bool SelectedKnotColour(const Palette& palette, uint8_t rgb[3])
{
    const CurveKnot* knot = palette.selectedKnot[PaletteChannelWorked()];
    // rgb is left untouched in this case, so the caller must check the result before using it.
    if (knot == nullptr)
        return false;
    // The offset is rounded and the knot's position truncated before they are added. In a table of
    // 256, offset 250.6 and a knot at 10 give 251 + 10 = 261, which wraps to entry 5.
    int index = ((int)(palette.offset + 0.5) + (int)knot->x) % PALETTE_SIZE;
    // The remainder of a negative sum is negative in C++; adding the size brings it back into the
    // table, so -3 becomes 253 of 256.
    if (index < 0)
        index += PALETTE_SIZE;
    const RGBQUAD& entry = palette.colorTable[index];
    // RGBQUAD stores blue first, so the parts are copied by name into red, green, blue order.
    rgb[0] = entry.rgbRed;
    rgb[1] = entry.rgbGreen;
    rgb[2] = entry.rgbBlue;
    return true;
}

void BindPaletteEditorWindow()
{
    // One object serves both pointers, so the gradient the operations build is the one the curves
    // paint. Until this has run, ShownPaletteEditor finds no editor even if the window is open.
    g_PaletteEditor = &g_Window;
    g_PaletteGradient = &g_Window;
}
