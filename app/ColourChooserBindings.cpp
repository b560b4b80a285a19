// The colour chooser popup's binding: where its changes go (the swatch's
// bound row, else the formula colour's entry change; either stores the
// colour with that control's undo step).
#include "app/ColourChooserBindings.h"

#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/RequestRouting.h"
#include "ui/Control.h"
#include "ui/PopupHolders.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/ColorSelector.h"

void BindColourChooser()
{
    // A bound swatch takes the colour through the binder; a formula colour
    // through its slot's entry change.
    g_UiHandlers.ColorChosen = [](void* target, PControl* swatch, int controlId, const double rgba[4], int commit) {
        EntryValue value;
        value.source = REPORTED_COLOUR;
        value.rgba = rgba;
        if (!EditBoundControl(swatch, value, commit, 0))
            UR_FractPic_EntryChanged(static_cast<Fractal*>(target), controlId, commit, 0);
    };
}
