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
#include "toolwindows/EntryChanged.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/CurveEditor.h"

void ShowCurveFields(int controlId, const CurveFields& fields)
{
    if (controlId == ALPHA_CURVE_EDITOR) {
        WriteControlText(2035, fields.position.c_str());
        WriteControlText(2034, fields.value.c_str());
        ShowAlphaBlend(fields.grey);
        return;
    }
    WriteControlText(2012, fields.position.c_str());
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

PaletteEditorView* ShownPaletteEditor()
{
    return g_PaletteEditor != nullptr && g_PaletteEditor->IsOpen() ? g_PaletteEditor : nullptr;
}

void RedrawPalettePreviews()
{
    if (g_PaletteEditor != nullptr && g_PaletteEditor->IsOpen())
        DrawPaletteChannelPreviews(g_PaletteEditor, true);
}

void BindPaletteEditorFields()
{
    g_EntryWindowHooks.showAlphaSelection = [] {
        if (AlphaChannelViews* views = OpenAlphaChannelViews())
            views->ShowSelection();
    };
}
