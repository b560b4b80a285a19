// The curve editor widget (window class "vuzaz_displayfield"): draws a
// curve through its knots over a plot and lets the user select, add, drag,
// nudge and delete knots with mouse and keyboard. It edits data of its
// owner (palette channels, the alpha channel, the height curve), bound
// through CurveEditor's pointers, and reports through the curve callbacks
// of g_UiHandlers. The palette's three channel editors act as one while the
// palette's knots are linked. Input in DisplayFieldInput.cpp, painting in
// DisplayFieldPaint.cpp.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <vector>

#include "foundation/List.h"
#include "ui/Control.h"
#include "ui/PaintedPanels.h"
#include "ui/widgets/CurveEditor.h"
#include "ui/widgets/WidgetInput.h"

class Spline;

// dragState values.
enum { CURVE_IDLE = 0, CURVE_DRAGGING_KNOTS = 1, CURVE_DRAWING_BAND = 2 };

class PDisplayField : public PControl, public ListNode, public CurveEditor, public WidgetInput {
public:
    // partner: a text control that shows the position under the pointer
    // (null: none).
    PDisplayField(PFrameWindow* owner, HWND parent, int controlId, int x, int y, int width, int height,
                  PControl* partner);
    virtual ~PDisplayField();
    // Both bases keep the control id (the same value).
    using CurveEditor::controlId;

    void SetPartner(PControl* control) { partner = control; }

    // Repaints: the area of a knot (its column or its square), the whole
    // field at once, a full-height strip at once.
    void RedrawKnot(const CurveKnot* knot, bool fullHeight) override;
    void RedrawPlot() override;
    void RedrawStrip(int x0, int x1) override;

    void DeselectAll();
    // Marks the knots from start up to end (wrapping, end not marked).
    void SelectRange(CurveKnot* start, CurveKnot* end);
    // The position under the pointer in the partner and to the callback.
    void ShowPosition(double x, double y);
    // An undo step on the current fractal; text null: the editor's own.
    void RecordUndo(const char* text);

    // Input (DisplayFieldInput.cpp): a MouseAction at client pixels, and a
    // KeyCode.
    void OnMouse(int x, int y, int action) override;
    void OnKey(int code) override;

    // Painting (DisplayFieldPaint.cpp) into dc, clipped to update.
    void Paint(HDC dc, const RECT& update);
    // Paints the area through the backing bitmap onto the window at once.
    void PaintNow(const RECT& area);
    void MakeBacking(int w, int h);

    // The editors a selection or deletion reaches: the palette's three
    // channel editors while its knots are linked, else this one.
    std::vector<PDisplayField*> Peers();
    bool IsLinked() const;

    double dragStartX, dragStartY;
    Spline* spline;
    HPEN curvePen;  // null: black
    double dotPhase, dotStep;
    COLORREF dotColor;
    int bandX0, bandY0, bandX1, bandY1;
    int dragState;
    PControl* partner;
    HDC dc;  // the window's own device context (CS_OWNDC)
    HBITMAP backing;
    HPEN guidePen;
    HBRUSH knotBrush;
    HPEN selectedPen, currentPen;

private:
    // Input helpers (DisplayFieldInput.cpp).
    CurveKnot* HitKnot(int x, int y);
    void PressKnot(CurveKnot* knot, bool shift, int x, int y);
    void EndBand(bool shift);
    void DrawBand();
    int SelectKnotsInBand();
    void AddKnotAt(double vx, double vy);
    void StepCurrent(bool forward, bool shift);
    void JumpCurrent(bool home, bool shift);
    void MoveByKey(int code);
    void SaveAllPositions();
    // The knot of each peer at the index of knot in this editor (peers
    // that lack it are skipped).
    void ForEachPeerKnot(const CurveKnot* knot, void (*action)(PDisplayField*, CurveKnot*));
    // Clears the selection of the peers that hold a twin of knot.
    void DeselectPeersOf(const CurveKnot* knot);
};

// The palette editor's curve editor of channel 0..2 (the last made with
// that control id), null while none exists.
PDisplayField* PaletteChannelEditor(int channel);

// The gradient strip the palette channels paint behind their curves: 3
// bytes per pixel, gradientWidth pixels valid, pixel c at plot column c:
// blue, green, red on deep displays, one display-palette index per pixel
// (bytes 0..gradientWidth-1) on 8-bit ones.
struct GradientStrip {
    std::vector<uint8_t> gradient;
    int gradientWidth = 0;
};
// The strip of the palette editor, which sets it; null: the channels paint
// white.
extern const GradientStrip* g_PaletteGradient;

LRESULT CALLBACK DisplayFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
