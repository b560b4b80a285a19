// The palette editor window's contents and its side of the palette
// operations: the channel curves edit the current fractal's knot lists in
// place, so every operation on the palette shows once the curves repaint.
#include "toolwindows/PaletteEditorWindow.h"

#include <windows.h>

#include "calc/colour/ColorModels.h"
#include "calc/colour/PaletteEditor.h"
#include "document/Fractal.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/controls/Label.h"
#include "ui/MenuBar.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/NumberEdit.h"
#include "ui/widgets/DisplayField.h"

namespace {

enum { OFFSET_FIELD = 2005, SMOOTH_BOX = 2016, FIRST_MODEL_FIELD = 2009 };

// The dotted pens of the three curves.
const COLORREF kCurveDots[3] = {4266480, 2009612, 15745305};

class PaletteEditorWindow : public PaletteEditorViews {
public:
    bool IsOpen() override { return IsToolWindowOpen(WID_PALEDIT); }
    void RedrawChannel(int channel) override
    {
        if (PDisplayField* editor = PaletteChannelEditor(channel))
            editor->RedrawPlot();
    }
    void InvalidateChannelStrips(int channel) override
    {
        if (PDisplayField* editor = PaletteChannelEditor(channel))
            InvalidateRect(editor->hwnd, NULL, FALSE);
    }
    void SetChannelRange(int channel, double top) override
    {
        if (PDisplayField* editor = PaletteChannelEditor(channel)) {
            editor->SetYRange(0, top);
            editor->SetValueRange(0, top);
        }
    }
    void SetChannelLabels(int model) override { SetColorModelLabels(model); }
    // The rows keep the heights of the window's grid.
    void SetChannelWeights(int, int, int) override {}
    void LayoutControls() override
    {
        for (int c = 0; c < 3; c++)
            RedrawChannel(c);
    }
    void ShowSelection(int channel) override
    {
        PDisplayField* editor = PaletteChannelEditor(channel);
        if (editor != NULL && g_UiHandlers.ShowCurveSelection != NULL)
            g_UiHandlers.ShowCurveSelection(editor);
    }
    // The marks go to every menu that carries the commands (the window's
    // context menu among them).
    void CheckMenuRadio(int first, int last, int item) override
    {
        if (g_Toolkit.menuBar != NULL)
            g_Toolkit.menuBar->CheckRadioItem(item, first, last);
    }
    void CheckMenuItem(int item, bool checked) override
    {
        if (g_Toolkit.menuBar != NULL)
            g_Toolkit.menuBar->CheckItem(item, checked);
    }
    int PlotWidth() override
    {
        PDisplayField* editor = PaletteChannelEditor(0);
        return editor != NULL ? editor->plotWidth : 0;
    }
    int MaxPlotWidth() override
    {
        int widest = GetSystemMetrics(SM_CXSCREEN);
        return widest > PlotWidth() ? widest : PlotWidth();
    }
};

PaletteEditorWindow g_Window;

void BindChannel(PDisplayField* editor, Palette& palette, int channel)
{
    editor->SetXRange(0, 255);
    editor->wrap = true;
    editor->period = PALETTE_SIZE;
    editor->mode = &palette.smooth;
    editor->knots = &palette.knots[channel];
    editor->offset = &palette.offset;
    editor->current = &palette.selectedKnot[channel];
    editor->keepOrder = &palette.dragknotmode;
    editor->dotColor = kCurveDots[channel];
    editor->RedrawPlot();
}

}  // namespace

void SetColorModelLabels(int model)
{
    const char* const* labels = ColorModelLabels(model);
    for (int c = 0; c < 3; c++) {
        PControl* control = FindToolControl(FIRST_MODEL_FIELD + c);
        PNumberEdit* field = control != NULL && control->typeId == CT_NUMBEREDIT ? static_cast<PNumberEdit*>(control)
                                                                                  : NULL;
        if (field != NULL && field->label != NULL)
            SetWindowTextA(field->label->hwnd, labels[c]);
    }
}

void RefreshPaletteEditorWindow(Fractal* fractal)
{
    if (fractal == NULL || !IsToolWindowOpen(WID_PALEDIT))
        return;
    Palette& palette = fractal->palette;
    for (int c = 0; c < 3; c++) {
        PDisplayField* editor = PaletteChannelEditor(c);
        if (editor == NULL)
            continue;
        const bool hue = c == 0 && (palette.colormodel == CM_HSV || palette.colormodel == CM_HSL);
        g_Window.SetChannelRange(c, hue ? 359 : 255);
        BindChannel(editor, palette, c);
    }
    SetColorModelLabels(palette.colormodel);
    WriteControlNumber(OFFSET_FIELD, palette.offset);
    WriteControlCheck(SMOOTH_BOX, palette.smooth != 0);
    UpdatePaletteMenu(&g_Window);
}

void BindPaletteEditorWindow()
{
    g_PaletteEditor = &g_Window;
}
