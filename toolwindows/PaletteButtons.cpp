// The smooth check boxes of the palette editor (2016) and the alpha channel
// window (2036): each switches its curves of the current fractal between
// straight lines and cubic splines, shows the result and records the step.
#include "calc/colour/AlphaChannelWindow.h"
#include "calc/colour/PaletteEditor.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "toolwindows/ControlValues.h"

namespace {

// The files' "smooth=yes" reads as 3: a switched-on box stores the same.
int SmoothAfterClick(int id, int smooth)
{
    return CheckAfterClick(id, smooth != 0) ? 3 : 0;
}

}  // namespace

bool HandlePaletteButton(int id)
{
    if (id != 2016 && id != 2036)
        return false;
    Fractal* fractal = CurrentFractal();
    if (fractal == nullptr)
        return true;
    if (id == 2016) {
        fractal->palette.smooth = SmoothAfterClick(id, fractal->palette.smooth);
        ApplyPaletteChange(g_PaletteEditor, fractal, true);
        AddUndoStep(fractal, "Palette changed");
        return true;
    }
    // The alpha channel shapes escape-time pictures only.
    if (fractal->header->Type != FT_ESCAPETIME)
        return true;
    fractal->alphaChannel.smooth = SmoothAfterClick(id, fractal->alphaChannel.smooth);
    RefreshAlphaChannel(nullptr, fractal, true, true);
    AddUndoStep(fractal, "Alpha Channel changed");
    return true;
}
