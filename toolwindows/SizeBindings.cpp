// The Fractal Size window's binding list (the BIND lines of its table file)
// and the hooks its rows name. The Fractal page shows the picture of the
// current layer of a layered fractal; the scroll-bar switches and the size
// commands act on the base fractal, whose one undo step "Size changed"
// brings the old state back; the preset radios carry their preset.
#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/Undo.h"
#include "foundation/ImageFilter.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/SizeButtons.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/controls/ComboBox.h"

#include <stdio.h>

namespace {

// The picture the Fractal page shows: a layered fractal's current layer.
Fractal* Picture(Fractal* fractal)
{
    Layer* layer = SelectedLayerOf(fractal);
    return layer != nullptr && layer->fractal != nullptr ? layer->fractal : fractal;
}

// Image filters smooth 24-bit pictures of the types that allow them.
bool FilterAllowed(const FractalHeader* h)
{
    return KindOf(h->Type).imageFilter && h->DisplayDepth == 24;
}

PComboBox* AsCombo(PControl* control)
{
    return control != nullptr && control->typeId == CT_COMBOBOX ? static_cast<PComboBox*>(control) : nullptr;
}

// The scroll-bar switch of either page: the base fractal takes the mode.
void EditScrollbarMode(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    Fractal* base = f != nullptr ? GetBaseFractal(f) : nullptr;
    double checked = 0;
    if (base == nullptr || !ReportedNumber(value, &checked))
        return;
    const int on = checked != 0;
    if (on == (base->header->Scrollbar != 0))
        return;
    base->SetScrollbarMode(on);
    AddUndoStep(base, b.label);
}
const BindingHook kScrollbarModeHook = {"ScrollbarMode", &EditScrollbarMode, nullptr};

// The filter chosen by its place in the list of image filters ("None"
// first); the window shows the new filter's steps.
void EditImageFilterMode(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    double chosen = 0;
    if (f == nullptr || !ReportedNumber(value, &chosen))
        return;
    const int index = (int)chosen;
    f->StopCalculation();
    f->header->ImageFilter = index <= 0 ? nullptr : static_cast<ImageFilter*>(g_ImageFilters.GetAt(index - 1));
    UpdateToolWindow(WID_SIZE);
    CommitEntry(f, b.commit, b.label, 1, 0);
}

void ShowImageFilterMode(Fractal* f, const ControlBinding&, PControl* control)
{
    PComboBox* mode = AsCombo(control);
    if (mode == nullptr || f == nullptr)
        return;
    const FractalHeader* h = Picture(f)->header;
    mode->ResetContent();
    mode->AddString("None");
    int selected = 0, position = 1;
    for (ListNode* n = g_ImageFilters.GetHead(); n != nullptr; n = n->next, position++) {
        mode->AddString(n->name);
        if (n == h->ImageFilter)
            selected = position;
    }
    mode->SetCurSel(selected);
    mode->Enable(FilterAllowed(h));
}
const BindingHook kImageFilterModeHook = {"ImageFilterMode", &EditImageFilterMode, &ShowImageFilterMode};

// The steps 1 to the filter's side; a step beyond the side shows the last.
void ShowImageFilterStep(Fractal* f, const ControlBinding&, PControl* control)
{
    PComboBox* step = AsCombo(control);
    if (step == nullptr || f == nullptr)
        return;
    const FractalHeader* h = Picture(f)->header;
    step->ResetContent();
    const int side = h->ImageFilter != nullptr ? h->ImageFilter->GetSide() : 0;
    for (int i = 1; i <= side; i++) {
        char text[16];
        snprintf(text, sizeof text, "%d", i);
        step->AddString(text);
    }
    if (side > 0)
        step->SetCurSel((h->FilterStep < side ? h->FilterStep : side) - 1);
    step->Enable(FilterAllowed(h) && side > 0);
}
const BindingHook kImageFilterStepHook = {"ImageFilterStep", nullptr, &ShowImageFilterStep};

// A preset radio stands for the preset its row carries (-1: "&Custom", no
// preset) and is checked while the page's fractal has that size exactly; a
// click gives the picture or the work area the preset size.
template <bool kWorkArea>
void EditPresetSize(Fractal*, const ControlBinding& b, const EntryValue& value, int, int)
{
    double on = 0;
    if (ReportedNumber(value, &on) && on != 0)
        ApplyPresetSize(b.choice, kWorkArea);
}
template <bool kWorkArea>
void ShowPresetSize(Fractal* f, const ControlBinding& b, PControl* control)
{
    if (f == nullptr)
        return;
    int width = 0, height = 0;
    if (kWorkArea) {
        width = GetBaseFractal(f)->header->Width;
        height = GetBaseFractal(f)->header->Height;
    } else {
        Picture(f)->GetPictureSize(width, height);
    }
    ShowCheckIn(control, SizePresetIndex(width, height) == b.choice);
}
const BindingHook kPictureSizeHook = {"PictureSize", &EditPresetSize<false>, &ShowPresetSize<false>};
const BindingHook kWorkAreaSizeHook = {"WorkAreaSize", &EditPresetSize<true>, &ShowPresetSize<true>};
PRESS_HOOK(ApplyPictureSize, ApplyTypedSize(false));
PRESS_HOOK(ApplyWorkAreaSize, ApplyTypedSize(true));

#define TYPED_SIZE(member) [](Fractal*) -> void* { return &g_TypedSize.member; }
#define HEADER(member) [](Fractal* f) -> void* { return f != nullptr ? &f->header->member : nullptr; }
#define PICTURE(member) [](Fractal* f) -> void* { return f != nullptr ? &Picture(f)->header->member : nullptr; }
#define BASE(member) [](Fractal* f) -> void* { return f != nullptr ? &GetBaseFractal(f)->header->member : nullptr; }

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/SizeTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#include "document/FractalKinds.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_SizeBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
