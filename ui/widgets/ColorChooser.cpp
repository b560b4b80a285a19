// The colour chooser's life, its updates from either colour form, its
// reports and its window procedure.
#include "ui/widgets/ColorChooser.h"

#include <string.h>

#include "document/colour/ColorModels.h"
#include "ui/FrameWindow.h"
#include "ui/PaintedPanels.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/CurveEditor.h"

namespace {

// Keeps one colour in two forms, rgba and hsl, and runs the chooser window around it. Update
// converts whichever form changed into the other, then brings the markers, bars and wheel into
// step, and Notify hands rgba to the stored target. The window procedure offers messages to the
// shared widget input first and handles painting, sizing, focus and the cursor itself. Layout has
// to run before any rendering, because it sizes the pixel buffers that the render methods fill.
enum { SWATCH_IMAGE = 28023 };

}  // namespace

PColorChooser::PColorChooser(PFrameWindow* ownerWindow, HWND parent, int id, int left, int top, int w, int h,
                             bool opacity)
    : rgba{60, 128, 190, 255}, hsl{0, 0, 0}, wheelMarkerX(-100), wheelMarkerY(-100), lightMarkerX(-100),
      lightMarkerY(-100), alphaMarkerX(-100), alphaMarkerY(-100), withOpacity(opacity), dragState(0), centreX(0),
      centreY(0), radius(0), focusPart(CHOOSER_WHEEL), dc(NULL), cursor(NULL), pressX(0), pressY(0), grabX(0),
      grabY(0), wheelLeft(0), wheelTop(0), size(0), lightLeft(0), lightTop(0), opacityLeft(0), opacityTop(0),
      target(NULL), targetSwatch(NULL), targetId(0), showValues(NULL)
{
    // RenderOpacityBar reads these pixels even when the chooser has no opacity bar, so they need
    // defined values although no bitmap is loaded then.
    memset(swatch, 0, sizeof swatch);
    if (withOpacity)
        LoadBitmapRgb(SWATCH_IMAGE, 100, 50, swatch);
    width = w;
    height = h;
    // Messages sent inside CreateWindowExA arrive before Attach, so the first layout is made here
    // by hand; Update skips its repaint while hwnd is null.
    Layout(w, h);
    HWND window = CreateWindowExA(0, "vuzaz_colorchooser", NULL, WS_CHILD | WS_VISIBLE | WS_GROUP, left, top, w, h,
                                  parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_COLORCHOOSER, ownerWindow, id, left, top, w, h, parent, false, true);
    if (hwnd != NULL)
        dc = GetDC(hwnd);
}

PColorChooser::~PColorChooser()
{
    ReleaseWindowObject();
    DropChildRecord();
    if (dc != NULL)
        ReleaseDC(hwnd, dc);
}

void PColorChooser::Notify(int commit)
{
    if (target != NULL)
        g_UiHandlers.ColorChosen(target, targetSwatch, targetId, rgba, commit);
}

bool PColorChooser::InsideWheel(double x, double y) const
{
    const double dx = x - centreX, dy = y - centreY;
    return dx * dx + dy * dy <= (double)radius * radius;
}

void PColorChooser::Update(int mode)
{
    // A drag places its own marker, so this mode returns before the markers are recomputed; the
    // caller must redraw the bars or wheel that depend on the change.
    if (mode == 1) {
        HslToRgb(hsl, rgba);
        if (showValues != NULL)
            showValues(this);
        return;
    }
    if (mode == 2)
        HslToRgb(hsl, rgba);
    else
        RgbToHsl(rgba, hsl);
    if (showValues != NULL)
        showValues(this);
    ColorToPoint(false, hsl, &wheelMarkerX, &wheelMarkerY);
    // The top of the bar is lightness 255: with size 192, lightness 64 gives 192 * (1 - 64/255) =
    // 143.8, so the marker sits 144 rows down.
    lightMarkerY = NearestInt(lightTop + size * (1 - hsl[2] / 255));
    if (mode == 0) {
        lightMarkerX = lightLeft;
        alphaMarkerX = opacityLeft;
        alphaMarkerY = NearestInt(opacityTop + size * (1 - rgba[3] / 255));
    }
    RenderLightnessBar();
    RenderOpacityBar();
    ApplyLightness(NearestInt(hsl[2]));
    if (hwnd != NULL)
        InvalidateRect(hwnd, NULL, FALSE);
    if (mode != 0)
        Notify(1);
}

bool PColorChooser::StepFocusPart(bool forward)
{
    const int last = withOpacity ? CHOOSER_OPACITY : CHOOSER_LIGHTNESS;
    // Leaving at either end resets the part to the wheel, so the next visit starts there in both
    // directions.
    if (forward ? focusPart >= last : focusPart <= CHOOSER_WHEEL) {
        focusPart = CHOOSER_WHEEL;
        return false;
    }
    focusPart += forward ? 1 : -1;
    InvalidateRect(hwnd, NULL, FALSE);
    return true;
}

LRESULT CALLBACK ColorChooserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PColorChooser* chooser = static_cast<PColorChooser*>(static_cast<PControl*>(WindowObject(hwnd)));
    if (chooser == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result;
    if (HandleWidgetInput(chooser, chooser, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        chooser->Paint(dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    // Paint covers the whole client area from a memory bitmap, so erasing first would only
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        chooser->width = LOWORD(lParam);
        chooser->height = HIWORD(lParam);
        chooser->Layout(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    // OnMouse leaves an arrow in cursor while the pointer is near a marker and null elsewhere.
    case WM_SETCURSOR:
        SetCursor(chooser->cursor != NULL ? chooser->cursor : LoadCursorA(NULL, IDC_CROSS));
        return 0;
    }
    return DefaultWidgetProc(hwnd, message, wParam, lParam);
}
