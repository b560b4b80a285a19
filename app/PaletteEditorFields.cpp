// The curve glue's view of the palette editor and the alpha channel window:
// the selected knot's index, colour and model values in the palette
// editor's fields, the selected point's index and opacity in the alpha
// window's (their sliders show the offsets), and the palette editor's
// channel strips follow the selected knot.
#include "app/PaletteEditorFields.h"

#include "app/CurveEvents.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/widgets/CurveEditor.h"

void ShowCurveFields(int controlId, const CurveFields& fields)
{
    if (controlId == ALPHA_CURVE_EDITOR) {
        ShowTextIn(g_AlphaChannelMain.index, fields.position.c_str());
        ShowTextIn(g_AlphaChannelMain.opacity, fields.value.c_str());
        ShowAlphaBlend(fields.grey);
        return;
    }
    const PaletteEditorMainControls& editor = g_PaletteEditorMain;
    ShowTextIn(editor.index, fields.position.c_str());
    ShowTextIn(editor.red, fields.red.c_str());
    ShowTextIn(editor.green, fields.green.c_str());
    ShowTextIn(editor.blue, fields.blue.c_str());
    PControl* const model[3] = {editor.hue, editor.saturation, editor.luminance};
    for (int c = 0; c < 3; c++)
        ShowTextIn(model[c], fields.samples[c].c_str());
    const uint8_t rgb[3] = {GetRValue(fields.swatch), GetGValue(fields.swatch), GetBValue(fields.swatch)};
    ShowSwatchIn(editor.colorSelection, rgb);
}

void RedrawPalettePreviews()
{
    if (g_PaletteEditor != nullptr && g_PaletteEditor->IsOpen())
        DrawPaletteChannelPreviews(g_PaletteEditor, true);
}
