// The colour swatch: construction with its label, painting (bevel, face,
// swatch, the hatch of a disabled selector) and its input.
#include "ui/widgets/ColorSelector.h"

#include <string.h>

#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/controls/Label.h"
#include "ui/widgets/WidgetFrame.h"

// Shows one colour as a small pressable swatch, with an optional text label to its left. The
// colour lives both as three integers and as a brush, which SetColorBytes replaces together before
// asking for a repaint. Paint uses the brush and the inner rectangle that SetSize keeps 3 pixels
// inside the control. The window procedure turns a left press, Enter or Space into PressControl
// and leaves it to the receiver what happens next.
void ColorRefToRgb(COLORREF colour, int* red, int* green, int* blue)
{
    *red = GetRValue(colour);
    *green = GetGValue(colour);
    *blue = GetBValue(colour);
}

// Blue comes first, the order of 24-bit pixels: 0x00FF8040 gives 255, 128, 64.
void ColorRefToBgrArray(COLORREF colour, int array[3])
{
    array[0] = (colour >> 16) & 0xFF;
    array[1] = (colour >> 8) & 0xFF;
    array[2] = colour & 0xFF;
}

PColorSelector::PColorSelector(PFrameWindow* ownerWindow, HWND parent, const char* labelText, int id, int left,
                               int top, int w, int h, int flags)
    : red(0), green(0), blue(0), square((flags & COLOR_SELECTOR_SQUARE) != 0), innerLeft(3), innerTop(3),
      innerWidth(w - 6), innerHeight(h - 6), colorBrush(CreateSolidBrush(RGB(255, 255, 255))), label(NULL)
{
    HWND window = CreateWindowExA(0, "vuzaz_colorselector", NULL, WS_CHILD | WS_VISIBLE | WS_GROUP, left, top, w,
                                  h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_COLORSELECTOR, ownerWindow, id, left, top, w, h, parent, false, true);
    SetSize(w, h);
    if ((flags & COLOR_SELECTOR_LABEL) && labelText != NULL) {
        const int textWidth = MeasureText(labelText, 1);
        const int fontHeight = GuiFont() != NULL ? (int)GuiFont()->charHeight : 13;
        // The label is a sibling window under the same parent, not a child, so it has to be moved
        // and deleted separately. Its right edge ends 4 pixels before the swatch, and half the
        // height difference centres it: with h 24 and a font height of 13 it starts 6 pixels below
        // top.
        label = new PLabel(ownerWindow, parent, labelText, left - textWidth - 8, (h - fontHeight) / 2 + top + 1,
                           textWidth + 4, fontHeight, SS_RIGHT, 0);
    }
}

PColorSelector::~PColorSelector()
{
    ReleaseWindowObject();
    DropChildRecord();
    // The label may be null here, which delete accepts.
    delete label;
    DeleteObject(colorBrush);
}

HDWP PColorSelector::SetBounds(int newX, int newY, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = PControl::SetBounds(newX, newY, w, h, show, enable, hdwp);
    // Runs after the base class call and works from the x and y fields. The label moves at once
    // through SetWindowPos and is not part of the deferred batch in hdwp.
    if (label != NULL)
        SetWindowPos(label->hwnd, NULL, x - label->width - 2, y + 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
}

void PColorSelector::Enable(int enabled)
{
    EnableWindow(hwnd, enabled != 0);
    // The disabled look is drawn by Paint, so a change of state needs a repaint.
    InvalidateRect(hwnd, NULL, TRUE);
}

// Expects 0 to 255 for each part: RGB keeps only the low byte, while the fields store the values
// as given.
void PColorSelector::SetColorBytes(int r, int g, int b)
{
    red = r;
    green = g;
    blue = b;
    // The old brush must be freed before the handle is overwritten, or each colour change would
    // leak a GDI object. Paint never leaves it selected.
    DeleteObject(colorBrush);
    colorBrush = CreateSolidBrush(RGB(r, g, b));
    InvalidateRect(hwnd, NULL, TRUE);
}

void PColorSelector::SetColor(double r, double g, double b)
{
    // Takes parts from 0 to 1 and truncates: 0.5 gives 127, 1.0 gives 255.
    SetColorBytes((int)(r * 255), (int)(g * 255), (int)(b * 255));
}

void PColorSelector::SetSize(int w, int h)
{
    width = w;
    height = h;
    innerLeft = innerTop = 3;
    innerWidth = w - 6;
    innerHeight = h - 6;
}

void PColorSelector::Paint(HDC dc)
{
    RECT frame = {0, 0, width, height};
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const COLORREF light = RGB(192, 192, 192), grey = RGB(128, 128, 128);
    // With the focus the bevel colours change places, which is how the focused swatch is told
    // apart.
    if (GetFocus() == hwnd)
        DrawBevel(dc, frame, light, black, white, grey);
    else
        DrawBevel(dc, frame, grey, white, black, light);
    RECT face = {2, 2, width - 2, height - 2};
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, colorBrush);
    // Rectangle and Ellipse leave out their right and bottom edges: a width of 30 gives right =
    // 26, so the shape ends at column 25.
    const int right = innerLeft + innerWidth - 1, bottom = innerTop + innerHeight - 1;
    if (square)
        Rectangle(dc, innerLeft, innerTop, right, bottom);
    else
        Ellipse(dc, innerLeft, innerTop, right, bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    // Dots every second pixel of every second row, a quarter of the inner area, over the round
    // shape's corners too.
    if (!IsWindowEnabled(hwnd))
        for (int row = innerTop; row < innerTop + innerHeight; row += 2)
            for (int column = innerLeft; column < innerLeft + innerWidth; column += 2)
                SetPixelV(dc, column, row, RGB(187, 222, 255));
}

LRESULT CALLBACK ColorSelectorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PColorSelector* selector = static_cast<PColorSelector*>(static_cast<PControl*>(WindowObject(hwnd)));
    // Messages sent during CreateWindowExA come before Attach, so there is no object to serve them
    // yet.
    if (selector == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        selector->Paint(dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        selector->SetSize(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (HandleFocusKeys(selector->owner, hwnd, message, wParam, false))
            return 0;
        if (g_UiHandlers.HandleControlKey(selector->owner, (int)wParam))
            return 0;
        break;
    case WM_CHAR:
        // WM_CHAR carries characters, not key codes, but Enter, Space and Escape have the same
        // value in both.
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            PressControl(selector, selector->controlId);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            if (selector->owner != NULL)
                SetFocus(selector->owner->hwnd);
            return 0;
        }
        if (HandleFocusKeys(selector->owner, hwnd, message, wParam, false))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        // The button state is stored before PressControl hands over to the receiver. The swatch
        // reacts to the press, not the release.
        StoreMouseButtons(wParam);
        PressControl(selector, selector->controlId);
        return 0;
    default:
        if (MouseCodeOf(message) >= 0)
            StoreMouseButtons(wParam);
        break;
    }
    // A handler called above may have destroyed the window, so the handle is checked before
    // default processing.
    return IsWindow(hwnd) ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
}
