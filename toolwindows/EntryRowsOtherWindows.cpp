// The entry changes of the windows around the parameter pages that the
// binder does not serve yet: the palette editor's swatch (2000), the
// comment template (730) and the colour chooser's fields (1600). A colour
// component is a byte in the fractal: 256 is kept as 255, never wrapped.
#include <stdlib.h>
#include <string.h>

#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/TypeParameters.h"
#include "document/DocumentSettings.h"
#include "document/Undo.h"
#include "foundation/Buffers.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ZoomWindow.h"
#include "ui/Control.h"

namespace {

Fractal* Base(Fractal* f)
{
    return f->baseFractal != nullptr ? f->baseFractal : f;
}

// The colour chosen for the palette editor's swatch goes to the knot
// selected in the channel worked last. A colour still dragged in the
// chooser is shown, recorded on release.
bool PaletteSwatchEntry(Fractal* f, int id, int record, const EntryValue* value)
{
    if (id != 2015)
        return false;
    Palette& p = f->palette;
    PaletteEditorView* view = g_EntryWindowHooks.paletteView();
    CurveKnot* knot = p.selectedKnot[g_EntryWindowHooks.paletteChannel()];
    if (knot == nullptr || value == nullptr || value->source != REPORTED_COLOUR || value->rgba == nullptr)
        return true;
    const double* rgb = value->rgba;
    for (int c = 0; c < 3; c++)
        p.SetKnotComponent(view, c, CM_RGB, knot, rgb[c] < 0 ? 0 : rgb[c] > 255 ? 255 : rgb[c]);
    ShowPaletteEdited(f);
    if (record)
        AddUndoStep(f, "Palette changed");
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
    if (PaletteSwatchEntry(f, id, record, value) || CommentEntry(f, id))
        return true;
    if (id >= 1601 && id <= 1606) {
        g_EntryWindowHooks.chooserField(id);
        return true;
    }
    if (id == 471 || id == 473 || id == 475 || id == 477) {
        MoveCameraWidgetBySlider(f, id);
        return true;
    }
    return false;
}

}  // namespace

const EntryFamily g_OtherWindowEntries = {-1, nullptr, 0, &Special, nullptr};
