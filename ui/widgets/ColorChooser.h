// The colour chooser (window class "vuzaz_colorchooser"): an HSL colour
// wheel (hue as the angle, counter-clockwise from red on the right,
// saturation as the distance from the centre) under a polar grid, a
// lightness bar and optionally an opacity bar over a checker picture. The
// wheel at lightness 128 is rendered once per size; a lightness change only
// maps its bytes through a table. Every change is reported to the target
// the colour chooser popup stored (live during a drag, final at its end).
// Layout, rendering and painting in ColorChooserRender.cpp, mouse and keys
// in ColorChooserInput.cpp.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/Control.h"
#include "ui/widgets/WidgetInput.h"

// The parts that take the keyboard (focusPart) and that a drag moves in
// (dragState).
enum { CHOOSER_WHEEL = 1, CHOOSER_LIGHTNESS = 2, CHOOSER_OPACITY = 3 };

// Formula-parameter colours (target ids from here on) are reported only
// when a change ends, not live.
enum { CHOOSER_FIRST_FORMULA_ID = 1000000 };

class PColorChooser : public PControl, public WidgetInput {
public:
    PColorChooser(PFrameWindow* owner, HWND parent, int controlId, int x, int y, int width, int height,
                  bool withOpacity);
    virtual ~PColorChooser();

    // 44 with the opacity bar, else 22: what the popup adds to its height.
    int GetExtraHeight() const { return withOpacity ? 44 : 22; }

    void Layout(int width, int height);
    // 0: all from rgba, no report; 1: rgba from hsl, value fields only (a
    // drag); 2: rgba from hsl, then markers, bars, wheel, repaint and a
    // final report; 3: the same from rgba.
    void Update(int mode);

    void RenderBaseWheel();
    void ApplyLightness(int lightness);
    void DrawGrid();
    void RenderLightnessBar();
    void RenderOpacityBar();
    // The colour at a point of a bar (lightness) or of the wheel (hue and
    // saturation); the rest of hsl is kept.
    void PointToColor(bool bar, int x, int y);
    // The marker position of a colour in the bar or the wheel.
    void ColorToPoint(bool bar, const double colour[3], double* x, double* y) const;
    void Paint(HDC dc);

    void OnMouse(int x, int y, int action) override;
    void OnKey(int code) override;
    // TAB inside the chooser: the next (previous) part; false when it
    // passes the last (first) part and the focus moves on.
    bool StepFocusPart(bool forward);

    // Reports a change to the popup's target (nothing without one).
    void Notify(int commit);
    bool InsideWheel(double x, double y) const;

    double rgba[4];  // 0..255
    double hsl[3];   // hue 0..360, saturation and lightness 0..255
    double wheelMarkerX, wheelMarkerY;  // -100: hidden
    int lightMarkerX, lightMarkerY, alphaMarkerX, alphaMarkerY;
    unsigned char swatch[100 * 50 * 3];  // the checker behind the opacity bar, top row first
    bool withOpacity;
    int dragState;
    int centreX, centreY, radius;
    int focusPart;
    HDC dc;
    HCURSOR cursor;  // null: the crosshair
    int pressX, pressY, grabX, grabY;
    int wheelLeft, wheelTop, size;
    int lightLeft, lightTop, opacityLeft, opacityTop;  // the bars are 20 x size
    // 24-bit bottom-up pixels (blue, green, red).
    std::vector<unsigned char> baseWheel, shownWheel, lightnessBar, opacityBar;

    // What the popup stores when it opens: the receiver of the reports, the
    // swatch it edits (null: none) and its control id; and the popup's
    // value fields, refreshed on changes.
    void* target;
    PControl* targetSwatch;
    int targetId;
    void (*showValues)(PColorChooser* chooser);
};

LRESULT CALLBACK ColorChooserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
