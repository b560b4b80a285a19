// The colour chooser popup's binding: its changes go to the bound row of
// the swatch it was opened for, which stores the colour with that
// control's undo step.
#include "app/ColourChooserBindings.h"

#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "ui/Control.h"
#include "ui/PopupHolders.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/ColorSelector.h"

void BindColourChooser()
{
    // The swatch the chooser was opened for takes the colour through its
    // bound row (a formula colour's included).
    g_UiHandlers.ColorChosen = [](void*, PControl* swatch, int, const double rgba[4], int commit) {
        EntryValue value;
        value.source = REPORTED_COLOUR;
        value.rgba = rgba;
        EditBoundControl(swatch, value, commit, 0);
    };
}
