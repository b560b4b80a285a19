// The colour chooser popup's bindings: where its changes go (the swatch's
// bound row, else the asking control's entry change; either stores the
// colour with that control's undo step) and how the swatches show colours.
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
    // A bound swatch takes the colour through the binder; the palette
    // editor's swatch and the formula colours through their entry change.
    g_UiHandlers.ColorChosen = [](void* target, PControl* swatch, int controlId, const double rgba[4], int commit) {
        EntryValue value;
        value.source = REPORTED_COLOUR;
        value.rgba = rgba;
        if (!EditBoundControl(swatch, value, commit, 0))
            UR_FractPic_EntryChanged(static_cast<Fractal*>(target), controlId, commit, 0, &value);
    };
    g_EntryWindowHooks.chooserField = [](int id) { g_ColorChoosePopup.FieldChanged(id); };
    g_EntryWindowHooks.showSwatch = [](int id, const uint8_t rgb[3]) {
        PControl* swatch = FindToolControl(id);
        if (swatch != nullptr && swatch->typeId == CT_COLORSELECTOR)
            static_cast<PColorSelector*>(swatch)->SetColorBytes(rgb[0], rgb[1], rgb[2]);
    };
}
