// The colour chooser's mouse and keys. A marker is dragged from where it
// was grabbed; a press beside the markers moves the colour there first.
// The wheel marker stays on the circle: a drag outside pulls it onto the
// rim, an arrow key that leaves the circle walks back towards where the
// marker was. Formula-parameter colours report only when a drag ends.
#include "ui/widgets/ColorChooser.h"

#include <math.h>

#include "ui/KeyCodes.h"
#include "ui/widgets/CurveEditor.h"

namespace {

// Turns mouse and key input into colour changes for whichever part is being dragged or has the
// keyboard. OnMouse works as a small state machine on dragState: a press sets it and captures the
// mouse, moves act on it, and the release clears it. Moves and presses write hsl through
// PointToColor, use Update(1) for rgba and redraw just the pictures that depend on the change,
// while opacity goes straight into rgba[3]. OnKey changes hsl and leaves everything else to
// Update(2).
bool Near(int x, int y, int left, int row)
{
    return x - left >= -2 && x - left <= 22 && abs(y - row) < 3;
}

int Clamp(int v, int low, int high)
{
    return v < low ? low : v > high ? high : v;
}

}  // namespace

void PColorChooser::OnMouse(int x, int y, int action)
{
    const bool nearWheel = fabs(x - wheelMarkerX) <= 3 && fabs(y - wheelMarkerY) <= 3;
    const bool nearLight = Near(x, y, lightMarkerX, lightMarkerY);
    const bool nearAlpha = withOpacity && Near(x, y, alphaMarkerX, alphaMarkerY);
    cursor = nearWheel || nearLight || nearAlpha ? LoadCursorA(NULL, IDC_ARROW) : NULL;
    if (cursor != NULL)
        SetCursor(cursor);
    // Decides whether the drag moves below send Notify(0): id 999999 does, id 1000000 does not.
    const bool live = targetId < CHOOSER_FIRST_FORMULA_ID;

    // Grabbing a marker changes no colour. Storing both the press point and the marker keeps their
    // offset: a marker at 100 grabbed at 102 and moved to 110 lands on 108.
    if (action == MA_LEFT_DOWN && dragState == 0 && (nearWheel || nearLight || nearAlpha)) {
        dragState = nearWheel ? CHOOSER_WHEEL : nearLight ? CHOOSER_LIGHTNESS : CHOOSER_OPACITY;
        SetCapture(hwnd);
        pressX = x;
        pressY = y;
        grabX = nearWheel ? NearestInt(wheelMarkerX) : nearLight ? lightMarkerX : alphaMarkerX;
        grabY = nearWheel ? NearestInt(wheelMarkerY) : nearLight ? lightMarkerY : alphaMarkerY;
        return;
    }
    if (action == MA_LEFT_UP) {
        ReleaseCapture();
        // Both press branches require a dragState of 0, so without this reset no new drag could
        // start.
        dragState = 0;
        Notify(1);
        return;
    }
    if (action == MA_MOVE && dragState == CHOOSER_WHEEL) {
        double px = grabX + (x - pressX), py = grabY + (y - pressY);
        // The colour is taken from the unclamped point, so the hue follows the pointer's true
        // direction while PointToColor caps the saturation at 255.
        PointToColor(false, (int)px, (int)py);
        if (!InsideWheel(px, py)) {
            const double dx = px - centreX, dy = py - centreY, distance = sqrt(dx * dx + dy * dy);
            // Scales the offset to the rim and truncates towards the centre, so the marker cannot
            // land outside. With radius 94, an offset of (150, 100) has length 180.3 and becomes
            // (78, 52).
            px = centreX + (int)(dx * radius / distance);
            py = centreY + (int)(dy * radius / distance);
        }
        wheelMarkerX = px;
        wheelMarkerY = py;
        Update(1);
        // Both bars depend on hue and saturation and are redrawn; the wheel picture depends on
        // lightness alone and stays.
        RenderLightnessBar();
        RenderOpacityBar();
        if (live)
            Notify(0);
        InvalidateRect(hwnd, NULL, FALSE);
        return;
    }
    if (action == MA_MOVE && dragState == CHOOSER_LIGHTNESS) {
        const int row = y + grabY - pressY;
        PointToColor(true, x, row);
        // The marker stops inside the bar, but the colour uses the unclamped row, so lightness can
        // still reach 0 and 255.
        lightMarkerY = Clamp(row, lightTop + 1, lightTop + size - 2);
        Update(1);
        ApplyLightness(NearestInt(hsl[2]));
        RenderOpacityBar();
        InvalidateRect(hwnd, NULL, FALSE);
        if (live)
            Notify(0);
        return;
    }
    if (action == MA_MOVE && dragState == CHOOSER_OPACITY) {
        alphaMarkerY = Clamp(y + grabY - pressY, opacityTop + 1, opacityTop + size - 2);
        // Opacity falls from top to bottom: with size 192 and the marker 48 rows down, (1 -
        // 48/192) * 255 = 191.25.
        rgba[3] = (1 - (double)(alphaMarkerY - opacityTop) / size) * 255;
        InvalidateRect(hwnd, NULL, FALSE);
        if (live)
            Notify(0);
        return;
    }
    // Moves without a drag end here, having only updated the cursor.
    if (action != MA_LEFT_DOWN || dragState != 0)
        return;
    // A press beside the markers: the colour jumps to the pointer and the
    // drag goes on from there.
    int part = 0;
    if (InsideWheel(x, y)) {
        PointToColor(false, x, y);
        Update(1);
        RenderLightnessBar();
        RenderOpacityBar();
        wheelMarkerX = x;
        wheelMarkerY = y;
        part = CHOOSER_WHEEL;
    } else if (x >= lightLeft && x <= lightLeft + 20 && y >= lightTop && y <= lightTop + size) {
        PointToColor(true, x, y);
        lightMarkerY = Clamp(y, lightTop + 1, lightTop + size - 2);
        Update(1);
        ApplyLightness(NearestInt(hsl[2]));
        RenderOpacityBar();
        part = CHOOSER_LIGHTNESS;
    } else if (withOpacity && x >= opacityLeft && x <= opacityLeft + 20 && y >= opacityTop &&
               y <= opacityTop + size) {
        alphaMarkerY = Clamp(y, opacityTop + 1, opacityTop + size - 2);
        rgba[3] = (1 - (double)(alphaMarkerY - opacityTop) / size) * 255;
        part = CHOOSER_OPACITY;
    }
    if (part == 0)
        return;
    // The keyboard follows the mouse to the pressed part.
    focusPart = part;
    ::SetFocus(hwnd);
    InvalidateRect(hwnd, NULL, FALSE);
    dragState = part;
    Notify(0);
    cursor = LoadCursorA(NULL, IDC_ARROW);
    SetCursor(cursor);
    SetCapture(hwnd);
    pressX = x;
    pressY = y;
    // Taken after the marker has jumped, so the following moves continue from its new place.
    grabX = part == CHOOSER_WHEEL ? NearestInt(wheelMarkerX) : part == CHOOSER_LIGHTNESS ? lightMarkerX : alphaMarkerX;
    grabY = part == CHOOSER_WHEEL ? NearestInt(wheelMarkerY) : part == CHOOSER_LIGHTNESS ? lightMarkerY : alphaMarkerY;
}

void PColorChooser::OnKey(int code)
{
    if (focusPart == CHOOSER_OPACITY)
        return;
    if (focusPart == CHOOSER_LIGHTNESS) {
        double& l = hsl[2];
        switch (code) {
        // Steps stop at the ends of the range: 245 goes to 255 and, with KEY_NEXT, 10 goes to 0.
        case KEY_PRIOR: l = l + 16 >= 255 ? 255 : l + 16; break;
        case KEY_NEXT: l = l - 16 < 0 ? 0 : l - 16; break;
        case KEY_HOME: l = 255; break;
        case KEY_END: l = 0; break;
        case KEY_UP: l = l + 1 > 255 ? 255 : l + 1; break;
        case KEY_DOWN: l = l - 1 < 0 ? 0 : l - 1; break;
        }
        Update(2);
        return;
    }
    const int step = WidgetShiftDown() ? 10 : 1;
    int dx = 0, dy = 0;
    switch (code) {
    case KEY_UP: dy = -step; break;
    case KEY_DOWN: dy = step; break;
    case KEY_LEFT: dx = -step; break;
    case KEY_RIGHT: dx = step; break;
    }
    if (dx != 0 || dy != 0) {
        const double oldX = wheelMarkerX, oldY = wheelMarkerY;
        double x = oldX + dx, y = oldY + dy;
        // Back towards the old marker, a pixel at a time, never past it.
        const double length = sqrt((double)(dx * dx + dy * dy));
        // With a step of 10 and 4 pixels left to the rim, the tries are 10, 9, 8 and so on until 4
        // fits. At back == length the point is the old marker again.
        for (double back = 1; !InsideWheel(x, y) && back <= length; back++) {
            x = oldX + dx * (1 - back / length);
            y = oldY + dy * (1 - back / length);
        }
        // The marker is kept as a fraction after Update(2), hence the rounding to whole pixels.
        PointToColor(false, NearestInt(x), NearestInt(y));
    }
    Update(2);
}
