// Binds the contents of the tool windows other than the parameter, 3D and
// Zoom windows to their table rows and tab pages, and holds the binding list
// of their BIND lines with the hooks those rows name: the layer
// properties edit the layer chosen in the list, and the layered fractal,
// which merges the layers, records and recalculates, also while one of its
// layers is the current fractal; the palette editor's and the alpha
// channel's fields and the palette's swatch edit their curves, which are
// drawn again at once; the comment template is the base fractal's; the
// colour chooser's own fields go to the open chooser. The layer list
// makes the chosen layer current, and the preset palette list gives the
// current fractal the palette picked.
// Colour components and opacities are bytes in the fractal: a typed 256 is
// kept as 255, never wrapped to 0.
#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ColourCycling.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/PresetButtons.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/PopupHolders.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/DisplayField.h"

namespace {

// A layer row's field is that of the layer selected in the list of the
// layered fractal it is given: the list owner, which merges the layers and
// so records and recalculates their edits (never the current fractal,
// which may be the selected layer itself).
#define LAYER(member)                                                          \
    [](Fractal* layered) -> void* {                                            \
        Layer* layer = SelectedLayerOf(layered);                               \
        return layer != nullptr ? static_cast<void*>(&layer->member) : nullptr; \
    }

void EditLayer(Fractal*, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    ControlBinding plain = b;
    plain.hook = nullptr;
    EditBinding(LayerListOwner(), plain, value, record, recordOnly);
}
const BindingHook kLayerHook = {"Layer", &EditLayer, nullptr};

// A click that leaves the state as it was does nothing; a change is shown
// in the list, which draws a mask layer's row apart.
void EditLayerMask(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    Layer* layer = SelectedLayerOf(LayerListOwner());
    double checked = 0;
    if (layer == nullptr || !ReportedNumber(value, &checked) || (checked != 0) == (layer->mask != 0))
        return;
    EditLayer(f, b, value, record, recordOnly);
    RefreshLayerList();
}
const BindingHook kLayerMaskHook = {"LayerMask", &EditLayerMask, nullptr};

// A layer's window that the layered fractal opened hidden is shown one
// cascade step off the layered fractal's window, where a new fractal
// window goes, so that it does not cover the merged picture. False when
// there is no hidden window to show.
bool ShowHiddenLayerWindow(Fractal* base, FractalTask* task)
{
    PFrameWindow* window = task->window;
    if (window == nullptr || window->hwnd == nullptr || IsWindowVisible(window->hwnd))
        return false;
    PFrameWindow* parent = base->task != nullptr ? base->task->window : nullptr;
    if (parent != nullptr && parent->hwnd != nullptr) {
        int x = 0, y = 0;
        parent->GetPosition(&x, &y, false);
        const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        window->Move(x + step, y + step);
    }
    window->Show(true);
    task->windowHidden = 0;
    return true;
}

// The layer chosen in the list becomes the current fractal; a double click
// opens the chosen layer's window when it has none shown and calculates
// the layered fractal anew.
void PickLayer(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    Fractal* base = LayerListOwner();
    LayeredParameters* block = LayersOf(base);
    if (block == nullptr)
        return;
    if (value.source == REPORTED_DOUBLE_CLICK) {
        Layer* layer = SelectedLayerOf(base);
        if (layer == nullptr || layer->fractal == nullptr)
            return;
        if (layer->fractal->task == nullptr)
            PictureToTask(layer->fractal, 0, 1, 1, 0, 1, 1);
        else if (!ShowHiddenLayerWindow(base, layer->fractal->task))
            return;
        layer->windowShown = 1;
        RefreshLayerList();
        base->Recalculate();
        return;
    }
    int row = -1;
    if (!PickedRow(value, &row))
        return;
    Layer* layer = static_cast<Layer*>(block->layers.GetAt(row));
    if (layer == nullptr)
        return;
    block->currentLayer = row;
    RefreshLayerList();
    if (layer->fractal != nullptr)
        SetCurrentFractal(layer->fractal, false);
}
const BindingHook kLayerPickHook = {"LayerPick", &PickLayer, nullptr};

// A palette picked in the preset palette list goes to the current fractal.
PICK_HOOK(PresetPalette, g_ListWindowHooks.applyPresetPalette(row));

double Clamp(double v, double low, double high)
{
    return v < low ? low : v > high ? high : v;
}

// Moves a knot to x in its channel's list, keeping the list ordered.
void MoveKnot(NodeList& knots, CurveKnot* knot, double x)
{
    knots.Remove(knot);
    knot->x = x;
    ListNode* after = nullptr;
    for (ListNode* k = knots.GetHead(); k != nullptr && static_cast<CurveKnot*>(k)->x <= x; k = k->next)
        after = k;
    if (after != nullptr)
        knots.InsertAfter(knot, after);
    else
        knots.Prepend(knot);
}

#define PALETTE(member) [](Fractal* f) -> void* { return f != nullptr ? &f->palette.member : nullptr; }
#define ALPHA(member) [](Fractal* f) -> void* { return f != nullptr ? &f->alphaChannel.member : nullptr; }

enum CurvePart { CURVE_OFFSET, CURVE_POSITION, CURVE_RGB, CURVE_MODEL, CURVE_OPACITY };

// A binding's part of the palette: the knot edited is the one selected in
// the channel worked last; without one only the offset takes a value.
void EditPalette(Fractal* f, const ControlBinding& b, const EntryValue& value, int part)
{
    double number = 0;
    if (f == nullptr || !ReportedNumber(value, &number))
        return;
    Palette& p = f->palette;
    PaletteEditorView* view = ShownPaletteEditor();
    const int channel = PaletteChannelWorked();
    CurveKnot* knot = p.selectedKnot[channel];
    if (part == CURVE_OFFSET) {
        // A position along the 252 entries.
        p.offset = Clamp(number, 0, PALETTE_SIZE - 0.1);
    } else if (knot == nullptr) {
        return;
    } else if (part == CURVE_POSITION) {
        MoveKnot(p.knots[channel], knot, Clamp((double)(int)number, 0, PALETTE_SIZE - 1));
    } else if (part == CURVE_RGB) {
        p.SetKnotComponent(view, b.choice, CM_RGB, knot, Clamp(number, 0, 255));
    } else {
        const bool hue = b.choice == 0 && (p.colormodel == CM_HSV || p.colormodel == CM_HSL);
        p.SetKnotComponent(view, b.choice, p.colormodel, knot, Clamp(number, 0, hue ? 360 : 255));
    }
    ShowPaletteEdited(f);
    AddUndoStep(f, b.label);
}

// A hook per field: the edit of the curve's part.
#define CURVE_HOOK(name, edit, part)                                                                   \
    void Edit##name(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)             \
    {                                                                                                  \
        edit(f, b, value, part);                                                                       \
    }                                                                                                  \
    const BindingHook k##name##Hook = {#name, &Edit##name, nullptr};
CURVE_HOOK(PaletteOffset, EditPalette, CURVE_OFFSET)
CURVE_HOOK(KnotIndex, EditPalette, CURVE_POSITION)
CURVE_HOOK(KnotRgb, EditPalette, CURVE_RGB)
CURVE_HOOK(KnotModel, EditPalette, CURVE_MODEL)

// The colour the chooser reports for the swatch goes to the knot selected
// in the channel worked last. A colour still dragged in the chooser is
// shown, recorded on release.
void EditPaletteSwatch(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int)
{
    if (f == nullptr || value.source != REPORTED_COLOUR || value.rgba == nullptr)
        return;
    Palette& p = f->palette;
    CurveKnot* knot = p.selectedKnot[PaletteChannelWorked()];
    if (knot == nullptr)
        return;
    PaletteEditorView* view = ShownPaletteEditor();
    for (int c = 0; c < 3; c++)
        p.SetKnotComponent(view, c, CM_RGB, knot, Clamp(value.rgba[c], 0, 255));
    ShowPaletteEdited(f);
    if (record)
        AddUndoStep(f, b.label);
}
// The swatch shows the colour of the knot it edits.
void ShowPaletteSwatch(Fractal* f, const ControlBinding&, PControl* control)
{
    uint8_t rgb[3] = {0, 0, 0};
    if (f != nullptr)
        SelectedKnotColour(f->palette, rgb);
    ShowSwatchIn(control, rgb);
}
const BindingHook kPaletteSwatchHook = {"PaletteSwatch", &EditPaletteSwatch, &ShowPaletteSwatch};

// The template's text is the base fractal's, expanded at once.
void EditCommentTemplate(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    if (f != nullptr && value.text != nullptr)
        TakeCommentTemplate(f, value.text, b.label);
}
const BindingHook kCommentTemplateHook = {"CommentTemplate", &EditCommentTemplate, nullptr};

// A value field of the colour chooser (the row's choice: H, S, L, R, G, B)
// goes to the open chooser, which reports its colour on; no fractal needed.
void EditChooserField(Fractal*, const ControlBinding& b, const EntryValue& value, int, int)
{
    double number = 0;
    if (ReportedNumber(value, &number))
        g_ColorChoosePopup.FieldChanged(b.choice, number);
}
const BindingHook kChooserFieldHook = {"ChooserField", &EditChooserField, nullptr};

// A binding's part of the alpha channel: its offset, or the selected
// point's position or opacity. The channel is sampled again and the
// picture calculated anew.
void EditAlpha(Fractal* f, const ControlBinding& b, const EntryValue& value, int part)
{
    double number = 0;
    if (f == nullptr || !ReportedNumber(value, &number))
        return;
    AlphaChannel& a = f->alphaChannel;
    if (part == CURVE_OFFSET)
        a.offset = Clamp(number, 0, ALPHA_TABLE_SIZE - 0.01);
    else if (a.selectedPoint == nullptr)
        return;
    else if (part == CURVE_OPACITY)
        a.selectedPoint->y = Clamp((double)(int)number, 0, 255);
    else
        MoveKnot(a.points, a.selectedPoint, Clamp(number, 0, ALPHA_TABLE_SIZE));
    AlphaChannelViews* views = OpenAlphaChannelViews();
    if (views != nullptr) {
        RefreshAlphaChannel(views, f, true, true);
        views->ShowSelection();
    } else {
        a.Resample();
        f->Recalculate();
    }
    AddUndoStep(f, b.label);
}

CURVE_HOOK(AlphaOffset, EditAlpha, CURVE_OFFSET)
CURVE_HOOK(AlphaPosition, EditAlpha, CURVE_POSITION)
CURVE_HOOK(AlphaOpacity, EditAlpha, CURVE_OPACITY)

const BoundRow kRows[] = {
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#define LAYOUT_DATA "toolwindows/tables/LayersTables.h"
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#define LAYOUT_DATA "toolwindows/tables/PaletteEditorTables.h"
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#define LAYOUT_DATA "toolwindows/tables/AlphaChannelTables.h"
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#define LAYOUT_DATA "toolwindows/tables/CommentTables.h"
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#define LAYOUT_DATA "toolwindows/tables/ColorChooserTables.h"
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#define LAYOUT_DATA "toolwindows/tables/ColorCyclingTables.h"
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#define LAYOUT_DATA "toolwindows/tables/PresetPalettesTables.h"
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

void ShowPaletteEdited(Fractal* fractal)
{
    if (PaletteEditorView* view = ShownPaletteEditor()) {
        view->ApplyPaletteChange();
    } else {
        fractal->palette.Rebuild();
        fractal->UpdatePalette();
    }
    // Only the focused channel's editor fills the fields.
    for (int c = 0; c < 3; c++)
        if (PDisplayField* editor = PaletteChannelEditor(c))
            g_UiHandlers.ShowCurveSelection(editor);
}

const BindingList g_OtherWindowBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};

void BindOtherWindowContents()
{
    struct Binding {
        int id;
        ToolWindowRefresh refresh;
    } bindings[] = {
        {WID_TIP, &RefreshTipWindow},
        {WID_PROPERTY, &RefreshOptionsWindow},
        {WID_COLORCYCLE, &RefreshColorCyclingWindow},
        {WID_PALEDIT, &RefreshPaletteEditorWindow},
        {WID_ALPHAWIN, &RefreshAlphaWindow},
        {WID_FRACTALTREE, &RefreshFractalTree},
        {WID_COMMENT, &RefreshCommentWindow},
        {WID_SIZE, &RefreshSizeWindow},
        {WID_PRESETDEF, &RefreshPresetDefinitionWindow},
    };
    for (const Binding& b : bindings)
        if (ToolWindowEntry* row = FindToolWindowEntry(b.id))
            row->refresh = b.refresh;
    BindPaletteEditorWindow();
}
