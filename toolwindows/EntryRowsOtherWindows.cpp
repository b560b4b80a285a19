// The entry changes of the windows around the parameter pages: the layer
// properties (1150), the palette editor (2000), the alpha channel (2030),
// the comments (730) and the colour chooser's fields (1600). Colour components and opacities are bytes in
// the fractal: a typed 256 is kept as 255, never wrapped to 0.
#include <stdlib.h>
#include <string.h>

#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/TypeParameters.h"
#include "document/DocumentSettings.h"
#include "document/Undo.h"
#include "foundation/Buffers.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/ZoomWindow.h"
#include "ui/Control.h"

namespace {

Fractal* Base(Fractal* f)
{
    return f->baseFractal != nullptr ? f->baseFractal : f;
}

Layer* CurrentLayer(Fractal* f)
{
    Fractal* base = Base(f);
    LayeredParameters* block = TypeParameters<LayeredParameters>(base);
    if (block == nullptr)
        return nullptr;
    return block->currentLayer < 0 ? nullptr : static_cast<Layer*>(block->layers.GetAt(block->currentLayer));
}

#define LAYER(member) [](Fractal* f) -> void* { return CurrentLayer(f) ? static_cast<void*>(&CurrentLayer(f)->member) : nullptr; }

// Rows whose commit belongs to the base fractal (the layered fractal that
// merges the layers).
const EntryRow kRows[] = {
    {1156, EV_DOUBLE, LAYER(opacity), "Layer Opacity", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1166, EV_DOUBLE, LAYER(leftOffset), "Layer Position X", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1167, EV_DOUBLE, LAYER(bottomOffset), "Layer Position Y", EC_RECALCULATE_IF_CHANGED, 0, 0},
};

#undef LAYER

double Clamp(double v, double low, double high)
{
    return v < low ? low : v > high ? high : v;
}

// The palette editor's channel whose knot is selected for editing: the
// editor the user worked last, else the first.
int PaletteChannel()
{
    return g_EntryWindowHooks.paletteChannel();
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

bool PaletteEntry(Fractal* f, int id, int record)
{
    if (id < 2004 || id > 2015 || id == 2013 || id == 2014)
        return false;
    Palette& p = f->palette;
    PaletteEditorView* view = g_EntryWindowHooks.paletteView();
    int channel = PaletteChannel();
    CurveKnot* knot = p.selectedKnot[channel];
    double value = 0;
    if (id == 2015) {
        double rgb[3];
        if (knot == nullptr || !g_EntryWindowHooks.chooserColour(rgb))
            return true;
        for (int c = 0; c < 3; c++)
            p.SetKnotComponent(view, c, CM_RGB, knot, Clamp(rgb[c], 0, 255));
    } else {
        if (!ReadControlNumber(id, &value))
            return true;
        if (id <= 2005) {
            // The offset is a position along the 252 entries.
            p.offset = Clamp(value, 0, PALETTE_SIZE - 0.1);
        } else if (id <= 2008) {
            if (knot == nullptr)
                return true;
            p.SetKnotComponent(view, id - 2006, CM_RGB, knot, Clamp(value, 0, 255));
        } else if (id <= 2011) {
            if (knot == nullptr)
                return true;
            int component = id - 2009;
            bool hue = component == 0 && (p.colormodel == CM_HSV || p.colormodel == CM_HSL);
            p.SetKnotComponent(view, component, p.colormodel, knot, Clamp(value, 0, hue ? 360 : 255));
        } else if (id == 2012) {
            if (knot == nullptr)
                return true;
            MoveKnot(p.knots[channel], knot, Clamp((double)(int)value, 0, PALETTE_SIZE - 1));
        }
    }
    if (view != nullptr) {
        view->ApplyPaletteChange();
    } else {
        p.Rebuild();
        f->UpdatePalette();
    }
    g_EntryWindowHooks.showPaletteSelection();
    // A colour still dragged in the chooser is shown, recorded on release.
    if (id != 2015 || record)
        AddUndoStep(f, "Palette changed");
    return true;
}

bool AlphaEntry(Fractal* f, int id)
{
    if (id < 2032 || id > 2035)
        return false;
    AlphaChannel& a = f->alphaChannel;
    double value;
    if (!ReadControlNumber(id, &value))
        return true;
    if (id <= 2033) {
        a.offset = Clamp(value, 0, ALPHA_TABLE_SIZE - 0.01);
    } else if (a.selectedPoint == nullptr) {
        return true;
    } else if (id == 2034) {
        a.selectedPoint->y = Clamp((double)(int)value, 0, 255);
    } else {
        MoveKnot(a.points, a.selectedPoint, Clamp(value, 0, ALPHA_TABLE_SIZE));
    }
    AlphaChannelViews* views = g_EntryWindowHooks.alphaViews();
    if (views != nullptr) {
        RefreshAlphaChannel(views, f, true, true);
    } else {
        a.Resample();
        f->Recalculate();
    }
    g_EntryWindowHooks.showAlphaSelection();
    AddUndoStep(f, "Alpha Channel changed");
    return true;
}

// The comment text becomes the base fractal's comment template and is
// expanded at once.
bool CommentEntry(Fractal* f, int id)
{
    if (id != 733)
        return false;
    Fractal* base = Base(f);
    PControl* control = FindToolControl(id);
    if (control == nullptr)
        return true;
    char* text = control->GetTextCopy();
    if (text == nullptr)
        return true;
    // The control gives its lines with CR LF; the template keeps LF.
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (*in != '\r')
            *out++ = *in;
    *out = 0;
    int length = (int)strlen(text) + 1;
    if (base->commentTemplate == nullptr)
        base->commentTemplate = new GrowBuffer(length);
    base->commentTemplate->Reset(length);
    memcpy(base->commentTemplate->GetData(), text, length);
    free(text);
    // The page now shows the fractal's own text: the next tab switch has
    // nothing left to take.
    if (control->hwnd != nullptr)
        SendMessageA(control->hwnd, EM_SETMODIFY, FALSE, 0);
    base->ExpandCommentTemplate();
    AddUndoStep(base, "Comment changed");
    return true;
}

bool Special(Fractal* f, int id, int record, int recordOnly, const EntryValue* value)
{
    if (PaletteEntry(f, id, record) || AlphaEntry(f, id) || CommentEntry(f, id))
        return true;
    if (id >= 1601 && id <= 1606) {
        g_EntryWindowHooks.chooserField(id);
        return true;
    }
    if (id == 471 || id == 473 || id == 475 || id == 477) {
        MoveCameraWidgetBySlider(f, id);
        return true;
    }
    for (const EntryRow& row : kRows) {
        if (row.id != id)
            continue;
        if (ApplyEntryRow(f, row, record, recordOnly, value))
            CommitEntry(Base(f), row.commit, row.label, record, recordOnly);
        return true;
    }
    return false;
}

}  // namespace

// The rows are listed for FindEntryRow; Special applies them to the base
// fractal.
const EntryFamily g_OtherWindowEntries = {-1, kRows, sizeof kRows / sizeof kRows[0], &Special, nullptr};
