// The Fractal Size window shows the size of the current fractal (of the
// current layer's fractal in a layered one) with the preset that matches
// it exactly, else "&Custom"; the scroll-bar switch and the image filter.
// Only layered fractals have a work area: for every other type its page
// says so and hides its controls.
#include <stdio.h>

#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "foundation/ImageFilter.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/SizeButtons.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/controls/ComboBox.h"

namespace {

enum {
    SIZE_TAB = 715,
    LAYERS_TOO = 716,
    WIDTH = 693,
    HEIGHT = 694,
    SCROLLBARS = 695,
    FILTER_STEP = 696,
    FILTER_MODE = 697,
    WORK_WIDTH = 711,
    WORK_HEIGHT = 712,
    WORK_SCROLLBARS = 713,
};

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

// The preset radios of one page: the one of the exact size, else Custom.
void ShowSize(int width, int height, bool workArea)
{
    const int chosen = SizePresetId(SizePresetIndex(width, height), workArea);
    for (int i = 0; i < SIZE_PRESET_COUNT; i++)
        WriteControlCheck(SizePresetId(i, workArea), SizePresetId(i, workArea) == chosen);
    WriteControlCheck(workArea ? SIZE_WORK_CUSTOM_ID : SIZE_CUSTOM_ID,
                      chosen == (workArea ? SIZE_WORK_CUSTOM_ID : SIZE_CUSTOM_ID));
    WriteControlNumber(workArea ? WORK_WIDTH : WIDTH, width);
    WriteControlNumber(workArea ? WORK_HEIGHT : HEIGHT, height);
}

PComboBox* Combo(int id)
{
    PControl* c = FindToolControl(id);
    return c != nullptr && c->typeId == CT_COMBOBOX ? static_cast<PComboBox*>(c) : nullptr;
}

void ShowImageFilter(Fractal* fractal)
{
    PComboBox* mode = Combo(FILTER_MODE);
    PComboBox* step = Combo(FILTER_STEP);
    if (mode == nullptr || step == nullptr)
        return;
    const FractalHeader* h = fractal->header;
    mode->ResetContent();
    mode->AddString("None");
    int selected = 0, position = 1;
    for (ListNode* n = g_ImageFilters.GetHead(); n != nullptr; n = n->next, position++) {
        mode->AddString(n->name);
        if (n == h->ImageFilter)
            selected = position;
    }
    mode->SetCurSel(selected);
    step->ResetContent();
    const int size = h->ImageFilter != nullptr ? h->ImageFilter->GetSide() : 0;
    for (int i = 1; i <= size; i++) {
        char text[16];
        snprintf(text, sizeof text, "%d", i);
        step->AddString(text);
    }
    if (size > 0)
        step->SetCurSel((h->FilterStep < size ? h->FilterStep : size) - 1);
    const int type = h->Type;
    const bool allowed = type >= 0 && type < TYPE_FLAG_CODES && TypeFlag(TF_IMAGE_FILTER, type) != 0 &&
                         h->DisplayDepth == 24;
    mode->Enable(allowed);
    step->Enable(allowed && size > 0);
}

void ShowFractalPage(Fractal* fractal)
{
    Fractal* shown = ShownFractal(fractal);
    ShowSize(shown->header->Width, shown->header->Height, false);
    WriteControlCheck(SCROLLBARS, shown->header->Scrollbar != 0);
    WriteControlCheck(LAYERS_TOO, g_SizeApplyToAll != 0);
    ShowImageFilter(shown);
}

// Every control of the Work Area page but its text is shown only for a
// layered fractal.
void ShowWorkAreaPage(Fractal* fractal)
{
    const bool layered = LayersOf(fractal) != nullptr;
    const ControlDescriptor* page = nullptr;
    if (const ControlDescriptor* main = MainTableOfWindow(WID_SIZE))
        if (const TabPageEntry* pages = static_cast<const TabPageEntry*>(main->extra))
            for (; pages->caption != nullptr; pages++)
                if (pages->pageIndex == 1)
                    page = pages->table;
    for (const ControlDescriptor* row = page; row != nullptr && row->type != 0; row++) {
        PControl* control = row->variable != nullptr ? *row->variable : nullptr;
        if (control == nullptr)
            continue;
        if (row->type == CT_TEXTFIELD)
            control->SetText(layered ? "" : kNoWorkArea);
        else
            control->Show(layered);
    }
    if (!layered)
        return;
    ShowSize(fractal->header->Width, fractal->header->Height, true);
    WriteControlCheck(WORK_SCROLLBARS, fractal->header->Scrollbar != 0);
    WriteControlCheck(LAYERS_TOO, g_SizeApplyToAll != 0);
}

}  // namespace

void ShowSizeTab(Fractal* fractal, int n)
{
    if (n < 0 || n > 1)
        return;
    g_SizeTab = n;
    WriteControlTab(SIZE_TAB, n);
    if (fractal == nullptr)
        return;
    if (n == 0)
        ShowFractalPage(fractal);
    else
        ShowWorkAreaPage(GetBaseFractal(fractal));
}

void RefreshSizeWindow(Fractal* fractal)
{
    if (!IsToolWindowOpen(WID_SIZE) || fractal == nullptr)
        return;
    ShowSizeTab(fractal, g_SizeTab);
}
