// The colour chooser's pictures: its layout, the wheel at lightness 128
// (rendered once per size), the shown wheel mapped from it through a
// 256-entry table with the polar grid over it, the two bars with their
// tick rows, the mapping between points and colours, and the painting.
#include "ui/widgets/ColorChooser.h"

#include <math.h>

#include <algorithm>

#include "document/colour/ColorModels.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/CurveEditor.h"
#include "ui/widgets/WidgetFrame.h"

namespace {

// Draws the chooser into four 24-bit pixel buffers and copies them to the window. Layout derives
// all positions from the window size, allocates the buffers, renders the base wheel and calls
// Update(0) to fill in the rest. ApplyLightness builds the shown wheel from the base wheel, which
// it leaves untouched, and then draws the grid over it. PointToColor and ColorToPoint convert
// between window points and hsl, and Paint only combines finished pictures with markers and the
// focus frame. Buffer row 0 is the bottom of the picture, whereas window coordinates grow
// downwards.
const double kPi = 3.14159265358979323846;

// The index counts pixels, not bytes, and is not checked, so callers must keep it within the
// buffer.
void SetBgr(std::vector<unsigned char>& pixels, int index, int r, int g, int b)
{
    pixels[3 * index] = (unsigned char)b;
    pixels[3 * index + 1] = (unsigned char)g;
    pixels[3 * index + 2] = (unsigned char)r;
}

// Rounds halves up for positive values and clamps: 127.5 gives 128, 300 gives 255.
int Byte(double v)
{
    int b = (int)(v + 0.5);
    return b < 0 ? 0 : b > 255 ? 255 : b;
}

// The colour of hue, saturation and lightness (0..360, 0..255, 0..255).
void HslBytes(double hue, double saturation, double lightness, int rgb[3])
{
    const double hslColour[3] = {hue, saturation, lightness};
    double out[3];
    HslToRgb(hslColour, out);
    for (int i = 0; i < 3; i++)
        rgb[i] = Byte(out[i]);
}

// Every third pixel of 16 rows spaced size/16 apart, in the colour
// opposite the row's lightness, so the ticks show on any bar.
void DrawTicks(std::vector<unsigned char>& bar, int size, double hue)
{
    // Turns the hue by half a circle and wraps it below 360: 90 gives 270, 200 gives 20.
    const double complement = hue + 180 >= 360 ? hue + 180 - 360 : hue + 180;
    for (double y = 0; y < size; y += size / 16.0) {
        const int row = NearestInt(y);
        // The last y can round up to size, which would write past the end of the bar.
        if (row >= size)
            break;
        int rgb[3];
        // Row 0 is the dark end of the lightness bar, so its tick gets lightness 255 and the top
        // tick rows get dark ones.
        HslBytes(complement, 128, 255 - NearestInt(y * 255 / (size - 1)), rgb);
        for (int column = 0; column < 20; column += 3)
            SetBgr(bar, row * 20 + column, rgb[0], rgb[1], rgb[2]);
    }
}

BITMAPINFO Header(int w, int h)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A black line between two white ones stays visible on any bar colour. LineTo leaves out its end
// point, so each line covers exactly the 20 bar columns.
void MarkerLines(HDC dc, int left, int row)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
    for (int dy = -1; dy <= 1; dy += 2) {
        MoveToEx(dc, left, row + dy, NULL);
        LineTo(dc, left + 20, row + dy);
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, left, row, NULL);
    LineTo(dc, left + 20, row);
    SelectObject(dc, old);
}

}  // namespace

void PColorChooser::Layout(int w, int h)
{
    // Kept before the minimum is applied, because the vertical centring below uses the real
    // height.
    const int windowHeight = h;
    w = std::max(w, 100);
    h = std::max(h, 80);
    const int extra = GetExtraHeight();
    int leftOffset = 0, topOffset = 0;
    // With w 300, h 200 and extra 44, 244 < 300 gives a left offset of (300 - 244) / 2 = 28. With
    // w 200 and h 300 the wheel is fitted to 156 and moved down by 72.
    if (extra + h < w) {
        leftOffset = (w - extra - h) / 2;
    } else {
        // A narrow window: the wheel follows the width, centred vertically
        // in the window as it is (a window under the minimum height too).
        const int fitted = w - extra;
        topOffset = (windowHeight - fitted) / 2;
        h = fitted;
    }
    // A multiple of 4 makes each wheel row size * 3 bytes long with no padding, as a DIB needs
    // rows aligned to 4 bytes; the bars' 60-byte rows fit as well. Height 200 gives size 192.
    size = (h / 4) * 4 - 8;
    if (size < 8)
        size = 8;
    wheelLeft = leftOffset + 3;
    wheelTop = topOffset + 3;
    centreX = wheelLeft + size / 2;
    centreY = wheelTop + size / 2;
    radius = size / 2 - 2;
    lightLeft = wheelLeft + size + 10;
    lightTop = wheelTop;
    opacityLeft = lightLeft + 30;
    opacityTop = wheelTop;
    wheelMarkerX = wheelMarkerY = -100;
    lightMarkerX = lightMarkerY = alphaMarkerX = alphaMarkerY = -100;
    baseWheel.assign((size_t)size * size * 3, 0);
    shownWheel.assign((size_t)size * size * 3, 0);
    lightnessBar.assign((size_t)20 * size * 3, 0);
    opacityBar.assign((size_t)20 * size * 3, 0);
    // The base wheel must exist before Update(0), whose ApplyLightness reads it. Update(0) also
    // puts the markers back from rgba, so the colour survives a resize.
    RenderBaseWheel();
    Update(0);
}

void PColorChooser::RenderBaseWheel()
{
    int faceRed, faceGreen, faceBlue;
    ColorRefToRgb(GetSysColor(COLOR_BTNFACE), &faceRed, &faceGreen, &faceBlue);
    const double r2 = (double)radius * radius;
    for (int row = 0; row < size; row++)
        for (int column = 0; column < size; column++) {
            const int dx = column - size / 2, dy = row - size / 2;
            const int index = row * size + column;
            if (dx * dx + dy * dy > r2) {
                // Pixels outside the circle take the button face colour that Paint fills the
                // background with, so the square's corners do not show.
                SetBgr(baseWheel, index, faceRed, faceGreen, faceBlue);
                continue;
            }
            // HslToRgbUnit takes the hue in sixths of a circle: straight up gives 1.5, straight
            // down gives -1.5 and becomes 4.5. Its output is the first argument, the reverse of
            // HslToRgb.
            double hue = atan2((double)dy, (double)dx) * 3 / kPi;
            if (hue < 0)
                hue += 6;
            const double unit[3] = {hue, sqrt((double)(dx * dx + dy * dy)) / radius, 0.5};
            double rgb[3];
            HslToRgbUnit(rgb, unit);
            // Halves go to the even neighbour, as the FPU rounds.
            SetBgr(baseWheel, index, (int)lrint(rgb[0] * 255), (int)lrint(rgb[1] * 255), (int)lrint(rgb[2] * 255));
        }
}

void PColorChooser::ApplyLightness(int lightness)
{
    unsigned char table[256];
    // At a fixed hue and saturation each channel is linear in lightness on either side of the
    // middle, so one table serves all pixels. A base value of 100 becomes 50 at lightness 64,
    // stays 100 at 128 and becomes 177 at 192.
    for (int v = 0; v < 256; v++)
        table[v] = (unsigned char)(lightness >= 128 ? v + (255 - v) * (lightness - 128) / 128 : v * lightness / 128);
    const double r2 = (double)radius * radius;
    for (int row = 0; row < size; row++)
        for (int column = 0; column < size; column++) {
            const int dx = column - size / 2, dy = row - size / 2, index = 3 * (row * size + column);
            const bool inside = dx * dx + dy * dy <= r2;
            for (int c = 0; c < 3; c++)
                shownWheel[index + c] = inside ? table[baseWheel[index + c]] : baseWheel[index + c];
        }
    // The grid comes last, since the loop above overwrites every pixel; its colours therefore do
    // not change with lightness.
    DrawGrid();
}

void PColorChooser::DrawGrid()
{
    auto plot = [&](double r, double angle, int red, int green, int blue) {
        const int column = NearestInt(r * cos(angle)) + size / 2, row = NearestInt(r * sin(angle)) + size / 2;
        if (column >= 0 && column < size && row >= 0 && row < size)
            SetBgr(shownWheel, row * size + column, red, green, blue);
    };
    const double step = radius / 8.0;
    for (int ring = 1; ring <= 8 && step > 0; ring++) {
        const double r = ring * step;
        // An angle step of 4 / r is an arc of 4 pixels, so the dots are equally spaced on all
        // eight rings.
        for (double angle = 0; angle < 2 * kPi; angle += 4 / r)
            plot(r, angle, 92, 92, 92);
    }
    // Twelve spokes, 30 degrees apart, with a dot every 3 pixels; they overwrite ring dots where
    // they meet.
    for (int spoke = 0; spoke < 12; spoke++)
        for (int d = 0; d <= radius; d += 3)
            plot(d, spoke * kPi / 6, 92, 32, 16);
}

void PColorChooser::RenderLightnessBar()
{
    for (int row = 0; row < size; row++) {
        int rgb[3];
        // Uses only hue and saturation, which is why a lightness drag need not redraw this bar.
        HslBytes(hsl[0], hsl[1], NearestInt(row * 255.0 / (size - 1)), rgb);
        for (int column = 0; column < 20; column++)
            SetBgr(lightnessBar, row * 20 + column, rgb[0], rgb[1], rgb[2]);
    }
    DrawTicks(lightnessBar, size, hsl[0]);
}

void PColorChooser::RenderOpacityBar()
{
    for (int row = 0; row < size; row++) {
        // The bottom row shows the plain checker and the top nearly the full colour; halfway,
        // checker 200 and colour 100 give 150. The bar does not depend on rgba[3], so an opacity
        // drag leaves it alone.
        const double share = (double)row / size;
        for (int column = 0; column < 20; column++) {
            const unsigned char* image = swatch + 3 * ((row % 50) * 100 + column);  // blue, green, red
            const int blue = (int)(image[0] + (rgba[2] - image[0]) * share);
            const int green = (int)(image[1] + (rgba[1] - image[1]) * share);
            const int red = (int)(image[2] + (rgba[0] - image[2]) * share);
            SetBgr(opacityBar, row * 20 + column, red, green, blue);
        }
    }
    DrawTicks(opacityBar, size, hsl[0]);
}

// Changes hsl only; rgba stays stale until the caller runs Update(1) or Update(2).
void PColorChooser::PointToColor(bool bar, int x, int y)
{
    if (bar) {
        const double v = (y - lightTop) * 255.0 / (size - 1);
        hsl[2] = 255 - std::min(std::max(v, 0.0), 255.0);
        return;
    }
    // dy is flipped because window rows grow downwards. With radius 94, a point 47 pixels above
    // the centre gives hue 90 and saturation 127.5; the centre itself gives 0 for both.
    const double dx = x - (wheelLeft + size / 2), dy = (wheelTop + size / 2) - y;
    const double distance = sqrt(dx * dx + dy * dy);
    hsl[1] = distance > radius ? 255 : distance / radius * 255;
    double hue = atan2(dy, dx) * 180 / kPi;
    hsl[0] = hue < 0 ? hue + 360 : hue;
}

void PColorChooser::ColorToPoint(bool bar, const double colour[3], double* x, double* y) const
{
    if (bar) {
        *x = lightLeft;
        *y = NearestInt(lightTop + size * (1 - colour[2] / 255));
        return;
    }
    // The inverse of PointToColor for the wheel, left unrounded so that repeated conversions do
    // not drift.
    const double r = radius * colour[1] / 255, angle = colour[0] * kPi / 180;
    *x = centreX + r * cos(angle);
    *y = centreY - r * sin(angle);
}

// The parameter hides the member of the same name: here target is the device context, not the
// receiver of the reports.
void PColorChooser::Paint(HDC target)
{
    HDC memory = CreateCompatibleDC(target);
    // Made compatible with target, since a new memory DC holds a monochrome bitmap and would yield
    // a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));

    BITMAPINFO wheel = Header(size, size), barHeader = Header(20, size);
    SetDIBitsToDevice(memory, wheelLeft, wheelTop, size, size, 0, 0, 0, size, shownWheel.data(), &wheel,
                      DIB_RGB_COLORS);
    StretchDIBits(memory, lightLeft, lightTop, 20, size, 0, 0, 20, size, lightnessBar.data(), &barHeader,
                  DIB_RGB_COLORS, SRCCOPY);
    if (withOpacity)
        StretchDIBits(memory, opacityLeft, opacityTop, 20, size, 0, 0, 20, size, opacityBar.data(), &barHeader,
                      DIB_RGB_COLORS, SRCCOPY);

    // Positions of -100 mean hidden, so a marker not yet placed is skipped.
    if (wheelMarkerX > -50) {
        const int cx = NearestInt(wheelMarkerX), cy = NearestInt(wheelMarkerY);
        HGDIOBJ oldPen = SelectObject(memory, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(NULL_BRUSH));
        Ellipse(memory, cx - 4, cy - 4, cx + 4, cy + 4);
        SelectObject(memory, oldBrush);
        SelectObject(memory, oldPen);
    }
    if (lightMarkerY > -50)
        MarkerLines(memory, lightLeft, lightMarkerY);
    if (withOpacity && alphaMarkerY > -50)
        MarkerLines(memory, opacityLeft, alphaMarkerY);

    if (GetFocus() == hwnd) {
        const int left = focusPart == CHOOSER_WHEEL ? wheelLeft : focusPart == CHOOSER_LIGHTNESS ? lightLeft : opacityLeft;
        const int partWidth = focusPart == CHOOSER_WHEEL ? size : 20;
        // wheelTop serves all three parts, because Layout gives the bars the same top as the
        // wheel.
        RECT frame = {left - 3, wheelTop - 3, left + partWidth + 3, wheelTop + size + 3};
        DrawWidgetFrame(memory, frame, true);
    }
    BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
