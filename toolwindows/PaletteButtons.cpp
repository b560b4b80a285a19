// The smooth check boxes of the palette editor (2016) and the alpha channel
// window (2036): each switches its curves of the current fractal between
// straight lines and cubic splines, shows the result and records the step.
// The editor's Color Picker (2013) takes the colour of any screen pixel
// under the pointer into the selected knots.
#include "document/colour/ColorModels.h"
#include "calc/colour/PaletteEditor.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/PaletteEditorViews.h"
#include "ui/controls/BitmapButton.h"
#include "document/FractalKinds.h"

namespace {

enum { COLOR_PICKER = 2013 };

// The picking writes the colour under the pointer into the selected knot
// of each channel, in the palette's colour model; a cancel puts the kept
// values back. Either end records "Palette changed".
class PalettePicker : public ColourPickSink {
public:
    void Start(Fractal* picked)
    {
        fractal = picked;
        for (int c = 0; c < 3; c++)
            kept[c] = fractal->palette.selectedKnot[c] != nullptr ? fractal->palette.selectedKnot[c]->y : 0;
    }
    void Picked(COLORREF colour) override
    {
        if (fractal != CurrentFractal() || fractal == nullptr)
            return;
        const double rgb[3] = {(double)GetRValue(colour), (double)GetGValue(colour), (double)GetBValue(colour)};
        double values[3] = {rgb[0], rgb[1], rgb[2]};
        RgbToModel(fractal->palette.colormodel, rgb, values);
        Show(values);
    }
    void Ended(bool cancelled) override
    {
        if (fractal != CurrentFractal() || fractal == nullptr)
            return;
        if (cancelled)
            Show(kept);
        AddUndoStep(fractal, "Palette changed");
        fractal = nullptr;
    }

private:
    void Show(const double values[3])
    {
        Palette& palette = fractal->palette;
        for (int c = 0; c < 3; c++)
            if (palette.selectedKnot[c] != nullptr)
                palette.selectedKnot[c]->y = values[c];
        ApplyPaletteChange(g_PaletteEditor, fractal, true);
        if (g_PaletteEditor != nullptr && g_PaletteEditor->IsOpen())
            for (int c = 0; c < 3; c++)
                g_PaletteEditor->ShowSelection(c);
        DrawPaletteChannelPreviews(g_PaletteEditor, true);
    }

    Fractal* fractal = nullptr;
    double kept[3] = {};
};

PalettePicker g_PalettePicker;

void StartColourPicker(Fractal* fractal)
{
    PControl* control = g_PaletteEditorMain.colorPicker;
    if (control == nullptr || control->typeId != CT_BITMAPBUTTON)
        return;
    PBitmapButton* button = static_cast<PBitmapButton*>(control);
    if (button->pickState == 1) {
        button->EndPicking(false);
        return;
    }
    fractal->palette.AlignKnots(g_PaletteEditor);
    ApplyPaletteChange(g_PaletteEditor, fractal, true);
    DrawPaletteChannelPreviews(g_PaletteEditor, true);
    g_PalettePicker.Start(fractal);
    button->StartPicking(&g_PalettePicker);
}

// The files' "smooth=yes" reads as 3: a switched-on box stores the same.
int SmoothAfterClick(PControl* box, int smooth)
{
    return CheckAfterClick(box, smooth != 0) ? 3 : 0;
}

}  // namespace

bool HandlePaletteButton(int id)
{
    if (id != 2016 && id != 2036 && id != COLOR_PICKER)
        return false;
    Fractal* fractal = CurrentFractal();
    if (fractal == nullptr)
        return true;
    if (id == COLOR_PICKER) {
        StartColourPicker(fractal);
        return true;
    }
    if (id == 2016) {
        fractal->palette.smooth = SmoothAfterClick(g_PaletteEditorMain.smooth, fractal->palette.smooth);
        ApplyPaletteChange(g_PaletteEditor, fractal, true);
        AddUndoStep(fractal, "Palette changed");
        return true;
    }
    // The alpha channel shapes escape-time pictures only.
    if (!HasAlphaChannel(fractal))
        return true;
    fractal->alphaChannel.smooth = SmoothAfterClick(g_AlphaChannelMain.smooth, fractal->alphaChannel.smooth);
    RefreshAlphaChannel(OpenAlphaChannelViews(), fractal, true, true);
    AddUndoStep(fractal, "Alpha Channel changed");
    return true;
}
