// The colour chooser popup's bindings: who opens it and where its changes
// go (the swatch's bound row, else the formula colour's entry change;
// either stores the colour with that control's undo step).
#include "app/ColourChooserBindings.h"

#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ColourButtons.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/RequestRouting.h"
#include "ui/Control.h"
#include "ui/PopupHolders.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/ColorSelector.h"

namespace {

// The gradient's lone swatch: the popup goes beside the swatch itself.
const int kGradientSwatch = 2015;

}  // namespace

void BindColourChooser()
{
    g_ColourButtonHooks.openChooser = [](Fractal* f, const char* title, int id, const uint8_t rgb[3]) {
        // The gradient's swatch gets no window to go beside: the popup
        // goes beside the swatch itself.
        PControl* button = FindToolControl(id);
        PFrameWindow* anchor = button != nullptr && id != kGradientSwatch ? button->GetOwner() : nullptr;
        g_ColorChoosePopup.OpenRgb(f, title, id, rgb, anchor, button);
    };
    g_FormulaColourPopup.open = [](int id, const double colour[4]) {
        g_ColorChoosePopup.Open(CurrentFractal(), "Choose a Color",
                                id, colour, nullptr);
    };
    g_FormulaColourPopup.colour = [](double colour[4]) { return g_ColorChoosePopup.GetColour(colour); };
    // A swatch takes the colour through its bound row; the formula colours
    // through their slot's entry change.
    g_UiHandlers.ColorChosen = [](void* target, PControl* swatch, int controlId, const double rgba[4], int commit) {
        EntryValue value;
        value.source = REPORTED_COLOUR;
        value.rgba = rgba;
        if (!EditBoundControl(swatch, value, commit, 0))
            UR_FractPic_EntryChanged(static_cast<Fractal*>(target), controlId, commit, 0);
    };
}
