// The Fractal Size window shows the size of the current fractal (of the
// current layer's fractal in a layered one) with the preset that matches
// it exactly, else "&Custom"; its bound rows (the preset radios, the typed
// sizes, the scroll-bar switch, the image filter) are shown by the binder.
// Only layered fractals have a work area: for every other type its page
// says so and hides its controls.
#include <stdio.h>

#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/SizeButtons.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"

namespace {

const char kNoWorkArea[] =
    "This fractal type is a base type.\nBase types don't have a work area.\n\nOnly Layered Fractals have a work "
    "area\nfor the fractals contained in them.";

int g_SizeTab = 0;

// The fractal the Fractal page shows: a layered fractal's current layer.
Fractal* ShownFractal(Fractal* fractal)
{
    Layer* layer = SelectedLayerOf(fractal);
    return layer != nullptr && layer->fractal != nullptr ? layer->fractal : fractal;
}

// Every control of the Work Area page but its text is shown only for a
// layered fractal.
void ShowWorkAreaPage(Fractal* base)
{
    const bool layered = LayersOf(base) != nullptr;
    for (const ControlDescriptor* row = SizeWorkAreaTable; row->type != 0; row++) {
        PControl* control = row->variable != nullptr ? *row->variable : nullptr;
        if (control == nullptr)
            continue;
        if (row->type == CT_TEXTFIELD)
            control->SetText(layered ? "" : kNoWorkArea);
        else
            control->Show(layered);
    }
}

}  // namespace

void ShowSizeTab(Fractal* fractal, int n)
{
    if (n < 0 || n > 1)
        return;
    g_SizeTab = n;
    ShowTabIn(g_SizeMain.tab, n);
    if (fractal == nullptr)
        return;
    // The typed sizes start from the fractal's, then every bound field
    // shows its value.
    Fractal* shown = ShownFractal(fractal);
    Fractal* base = GetBaseFractal(fractal);
    int width = 0, height = 0;
    shown->GetPictureSize(width, height);
    g_TypedSize = {width, height, base->header->Width, base->header->Height};
    ShowBoundRows(fractal, SizeMainTable);
    if (n == 1)
        ShowWorkAreaPage(base);
}

void RefreshSizeWindow(Fractal* fractal)
{
    if (!IsToolWindowOpen(WID_SIZE) || fractal == nullptr)
        return;
    ShowSizeTab(fractal, g_SizeTab);
}
