// The curve glue's view of the palette editor and the alpha channel window:
// the selected knot's position, colour and model values in the palette
// editor's fields, the selected point's position and opacity in the alpha
// window's.
#include "app/PaletteEditorFields.h"

#include "app/CurveEvents.h"
#include "calc/colour/PaletteEditor.h"
#include "toolwindows/ControlValues.h"
#include "ui/Control.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/CurveEditor.h"

namespace {

void ShowFields(int controlId, const CurveFields& fields)
{
    if (controlId == ALPHA_CURVE_EDITOR) {
        WriteControlText(2033, fields.position.c_str());
        WriteControlText(2034, fields.value.c_str());
        return;
    }
    WriteControlText(2005, fields.position.c_str());
    WriteControlText(2006, fields.red.c_str());
    WriteControlText(2007, fields.green.c_str());
    WriteControlText(2008, fields.blue.c_str());
    for (int c = 0; c < 3; c++)
        WriteControlText(2009 + c, fields.samples[c].c_str());
    PControl* swatch = FindToolControl(2015);
    if (swatch != nullptr && swatch->typeId == CT_COLORSELECTOR)
        static_cast<PColorSelector*>(swatch)->SetColorBytes(GetRValue(fields.swatch), GetGValue(fields.swatch),
                                                           GetBValue(fields.swatch));
}

}  // namespace

void BindPaletteEditorFields()
{
    g_CurveEditorWindows.paletteView = []() -> PaletteEditorView* {
        return g_PaletteEditor != nullptr && g_PaletteEditor->IsOpen() ? g_PaletteEditor : nullptr;
    };
    g_CurveEditorWindows.showFields = &ShowFields;
}
