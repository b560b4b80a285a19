// The alpha channel window's contents and its side of the alpha
// operations: the curve edits the fractal's point list in place, so an
// operation shows once the curve repaints.
#include "toolwindows/AlphaChannelContents.h"

#include <windows.h>

#include "document/colour/AlphaChannel.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/PaintedPanels.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/DisplayField.h"
#include "document/FractalKinds.h"

namespace {

// The plot keeps a knot's width clear of the frame: the channel's usual
// points lie on its edges (opaque at the top, the first at position 0) and
// would hide under it, the curve along the frame's own line.
const int kPlotInset = 6;

PDisplayField* AlphaCurve()
{
    PControl* control = g_AlphaChannelMain.curve;
    return control != NULL && control->typeId == CT_DISPLAYFIELD ? static_cast<PDisplayField*>(control) : NULL;
}

class AlphaChannelWindow : public AlphaChannelViews {
public:
    Fractal* ShownFractal() override { return CurrentFractal(); }
    bool IsOpen() override { return IsToolWindowOpen(WID_ALPHAWIN); }
    int PlotWidth() override
    {
        PDisplayField* curve = AlphaCurve();
        return curve != NULL ? curve->plotWidth : 0;
    }
    int MaxPlotWidth() override
    {
        int widest = GetSystemMetrics(SM_CXSCREEN);
        return widest > PlotWidth() ? widest : PlotWidth();
    }
    void RedrawPlot() override
    {
        if (PDisplayField* curve = AlphaCurve())
            curve->RedrawPlot();
    }
    void InvalidateStrips() override
    {
        for (PControl* strip : {g_AlphaChannelMain.nop, g_AlphaChannelMain.nop2})
            if (strip != NULL && strip->hwnd != NULL)
                InvalidateRect(strip->hwnd, NULL, FALSE);
    }
    void ShowSelection() override
    {
        PDisplayField* curve = AlphaCurve();
        if (curve != NULL)
            g_UiHandlers.ShowCurveSelection(curve);
    }
};

AlphaChannelWindow g_Window;

}  // namespace

AlphaChannelViews* OpenAlphaChannelViews()
{
    return g_Window.IsOpen() ? &g_Window : NULL;
}

void RefreshAlphaWindow(Fractal* fractal)
{
    if (fractal == NULL || !HasAlphaChannel(fractal) || !IsToolWindowOpen(WID_ALPHAWIN))
        return;
    AlphaChannel& channel = fractal->alphaChannel;
    if (channel.selectedPoint == NULL && channel.points.GetHead() != NULL) {
        channel.selectedPoint = static_cast<CurveKnot*>(channel.points.GetHead());
        channel.selectedPoint->selected = 1;
    }
    if (PDisplayField* curve = AlphaCurve()) {
        // Positions run over the 400 samples of the table, values 0..255.
        curve->SetXRange(0, ALPHA_TABLE_SIZE - 1);
        curve->SetYRange(0, 255);
        curve->SetValueRange(0, 255);
        curve->wrap = true;
        curve->period = ALPHA_TABLE_SIZE;
        curve->mode = &channel.smooth;
        curve->knots = &channel.points;
        curve->offset = &channel.offset;
        curve->current = &channel.selectedPoint;
        curve->keepOrder = &channel.dragknotmode;
        curve->dotColor = 4266480;
        if (curve->plotLeft != kPlotInset && curve->hwnd != NULL) {
            curve->plotLeft = curve->plotTop = kPlotInset;
            RECT client;
            GetClientRect(curve->hwnd, &client);
            curve->OnResize(client.right, client.bottom);
        }
        // The window's one curve: its fields show the selected point.
        curve->focused = true;
        curve->RedrawPlot();
        g_Window.ShowSelection();
    }
    ShowBoundRows(fractal, AlphaChannelMainTable);
    ShowCheckIn(g_AlphaChannelMain.smooth, channel.smooth != 0);
    // The panels are made anew with each window.
    for (PControl* strip : {g_AlphaChannelMain.nop, g_AlphaChannelMain.nop2})
        if (strip != NULL && strip->typeId == CT_NOP)
            static_cast<PNop*>(strip)->strip = g_Window.stripRows;
    BuildAlphaStrip(&g_Window, fractal);
}

void ShowAlphaBlend(int opacity)
{
    PControl* preview = IsToolWindowOpen(WID_ALPHAWIN) ? g_AlphaChannelMain.nop3 : NULL;
    if (preview != NULL && preview->typeId == CT_NOP)
        static_cast<PNop*>(preview)->SetBlend(opacity);
}
