// The palette editor's colour swatch (2015): a click opens the colour
// chooser on the colour of the selected knot's palette entry; the chosen
// colour comes back to the swatch's bound row and sets the knot.
#include "document/colour/Palette.h"
#include "calc/colour/PaletteEditor.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "ui/PopupHolders.h"

bool HandleGradientColourButton(int id)
{
    if (id != 2015)
        return false;
    Fractal* fractal = CurrentFractal();
    if (fractal == nullptr)
        return true;
    uint8_t rgb[3];
    if (!SelectedKnotColour(fractal->palette, rgb))
        return true;
    // No window to go beside: the popup goes beside the swatch itself, and
    // reports the chosen colour with it.
    g_ColorChoosePopup.OpenRgb(fractal, "Gradient Color", id, rgb, nullptr, g_PaletteEditorMain.colorSelection);
    return true;
}
