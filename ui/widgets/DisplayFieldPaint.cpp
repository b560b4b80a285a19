// The curve editor's painting: the background (the palette's or the alpha
// channel's colours behind their curves, white elsewhere), the guide lines
// beside the current knot, the curve (a cubic spline, a dotted smooth curve
// that wraps around circular editors, or straight lines that cross the
// border from the last knot to the first), the knots and the frame. Only
// the columns of the update rectangle are sampled.
#include "document/Selection.h"
#include "ui/widgets/DisplayField.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "foundation/Spline.h"
#include "document/colour/AlphaChannel.h"
#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "ui/Toolkit.h"
#include "ui/widgets/WidgetFrame.h"

namespace {

// Paints a curve editor back to front: background, guide lines, curve, knots, frame. Paint limits
// the work to the update rectangle and hands a column range to the cubic and smooth painters,
// which turn each column into a value with ColumnValue and the curve's value back into a pixel
// with ValueToPixel. Both refill the editor's one spline object, so its kind, count and points
// must be set before Compute, and Compute must run before Evaluate. The smooth and straight
// painters send their segments through JoinHue, which breaks a hue line at the 0/360 border and
// relies on the plot clip that Paint has set.
int Pixel(double v)
{
    return (int)floor(v + 0.5);
}

// Column plotLeft gives xMin and column plotLeft + plotWidth - 1 gives xMax, so plotWidth must be
// above 1. With a range of 0 to 255 and 256 columns, each column is one unit.
double ColumnValue(const CurveEditor& e, int column)
{
    return e.xMin + (column - e.plotLeft) * (e.xMax - e.xMin) / (e.plotWidth - 1);
}

// One row of colours, one per column left..right-1, stretched over the
// plot's rows.
void FillColumns(HDC dc, const CurveEditor& e, int left, int right, const std::vector<COLORREF>& colours)
{
    const int w = right - left;
    if (w <= 0)
        return;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and get 16.
    std::vector<unsigned char> row(((w * 3 + 3) & ~3), 0);
    for (int i = 0; i < w; i++) {
        // A 24-bit bitmap stores blue first, while a COLORREF holds red in its lowest byte, so the
        // channels are written one by one.
        row[3 * i] = GetBValue(colours[i]);
        row[3 * i + 1] = GetGValue(colours[i]);
        row[3 * i + 2] = GetRValue(colours[i]);
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, left, e.plotTop, w, e.plotHeight, 0, 0, w, 1, row.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// The palette editor's gradient strip (g_PaletteGradient), pixel c of
// it at plot column c, over the plot's rows: blue, green, red per pixel on
// deep displays, indices into the selected display palette on 8-bit ones.
void FillGradientStrip(HDC dc, const CurveEditor& e, int left, int right)
{
    const GradientStrip* strip = g_PaletteGradient;
    if (strip == NULL)
        return;
    // The strip can be narrower than the plot; without this limit the copy below would read past
    // its last pixel.
    right = std::min(right, e.plotLeft + strip->gradientWidth);
    const int w = right - left;
    // A column before plotLeft would give a negative offset into the strip.
    if (w <= 0 || left < e.plotLeft)
        return;
    const bool indexed = ScreenDepth <= 8;
    const int bytes = indexed ? 1 : 3;
    std::vector<uint8_t> row(((w * bytes + 3) & ~3), 0);
    // With plotLeft 50 and left 60, the copy starts at byte 30 on a deep display and at byte 10 on
    // an 8-bit one.
    memcpy(row.data(), &strip->gradient[(size_t)(left - e.plotLeft) * bytes], (size_t)w * bytes);
    struct {
        BITMAPINFOHEADER header;
        // With DIB_PAL_COLORS the colour table holds 16-bit indices into the palette selected in
        // the device context, not colours. Entry i is i, so the strip's bytes reach the palette
        // unchanged; at 24 bits the table is not used.
        WORD indices[256];
    } info = {};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = w;
    info.header.biHeight = 1;
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)(8 * bytes);
    info.header.biCompression = BI_RGB;
    for (int i = 0; i < 256; i++)
        info.indices[i] = (WORD)i;
    StretchDIBits(dc, left, e.plotTop, w, e.plotHeight, 0, 0, w, 1, row.data(),
                  reinterpret_cast<BITMAPINFO*>(&info), indexed ? DIB_PAL_COLORS : DIB_RGB_COLORS, SRCCOPY);
}

void PaintBackground(HDC dc, const PDisplayField& e, const RECT& clip)
{
    // White goes down first because the gradient strip may cover only part of the clip, and the
    // other editors return right after it.
    FillRect(dc, &clip, (HBRUSH)GetStockObject(WHITE_BRUSH));
    Fractal* fractal = CurrentFractal();
    if (fractal == NULL || !(e.IsPaletteChannel() || e.controlId == ALPHA_CURVE_EDITOR))
        return;
    // The right bound is exclusive, hence plotRight + 1. If the clip misses the plot, left is not
    // below right and both fill functions return without drawing.
    const int left = std::max<int>(clip.left, e.plotLeft), right = std::min<int>(clip.right, e.plotRight + 1);
    if (e.IsPaletteChannel()) {
        FillGradientStrip(dc, e, left, right);
        return;
    }
    std::vector<COLORREF> colours;
    for (int c = left; c < right; c++) {
        // The rounded value is held within the table, since an editor's range may not match the
        // table's index range.
        const int index = std::min(std::max(Pixel(ColumnValue(e, c)), 0), ALPHA_TABLE_SIZE - 1);
        const int grey = fractal->alphaChannel.alphaTable[index];
        colours.push_back(RGB(grey, grey, grey));
    }
    FillColumns(dc, e, left, right, colours);
}

// True when the channel editor shows a palette in a hue-based colour model, whose values are
// treated as degrees on a circle of 360. Without a current fractal the answer is false.
bool IsHueChannel(const PDisplayField& e)
{
    Fractal* fractal = CurrentFractal();
    return e.controlId == PALETTE_CHANNEL_EDITOR && fractal != NULL &&
           (fractal->palette.colormodel == CM_HSV || fractal->palette.colormodel == CM_HSL);
}

// Joins two points of a hue curve: a step of 180 or more leaves through
// the top or bottom and comes back from the other side.
template <class Join>
void JoinHue(double x0, double y0, double x1, double y1, bool hue, Join join)
{
    // From 350 to 10 the drop is 340, so the second branch draws 350 to 370 and then -10 to 10
    // over the same x span. Each line is half outside the range, and what stays visible is the
    // short way through the border.
    if (hue && y1 - y0 >= 180) {
        join(x0, y0, x1, y1 - 360);
        join(x0, y0 + 360, x1, y1);
    } else if (hue && y0 - y1 >= 180) {
        join(x0, y0, x1, y1 + 360);
        join(x0, y0 - 360, x1, y1);
    } else {
        join(x0, y0, x1, y1);
    }
}

void PaintCubic(HDC dc, PDisplayField& e, int left, int right)
{
    Spline& spline = *e.spline;
    spline.SetKind(SPLINE_CUBIC);
    spline.SetCount(e.knots->Count());
    int i = 0;
    // This mode takes the knots' stored x, without the display offset that the smooth and straight
    // modes apply.
    for (ListNode* n = e.knots->GetHead(); n != NULL; n = n->next, i++) {
        spline.X()[i] = AsKnot(n)->x;
        spline.Y()[i] = AsKnot(n)->y;
    }
    spline.Compute(SPLINE_END_CLAMPED);
    HGDIOBJ old = SelectObject(dc, e.curvePen != NULL ? (HGDIOBJ)e.curvePen : GetStockObject(BLACK_PEN));
    // The columns are joined into one polyline. The column itself is the x pixel, so only py from
    // ValueToPixel is used.
    for (int c = left; c <= right; c++) {
        double x = ColumnValue(e, c), px, py;
        e.ValueToPixel(x, spline.Evaluate(x), &px, &py);
        if (c == left)
            MoveToEx(dc, c, Pixel(py), NULL);
        else
            LineTo(dc, c, Pixel(py));
    }
    SelectObject(dc, old);
}

void PaintSmooth(HDC dc, PDisplayField& e, int left, int right)
{
    std::vector<double> xs, ys;
    for (ListNode* n = e.knots->GetHead(); n != NULL; n = n->next) {
        xs.push_back(AsKnot(n)->x);
        ys.push_back(AsKnot(n)->y);
    }
    const size_t count = xs.size();
    if (e.wrap && count > 1) {
        // Two knots across each end continue the curve around the circle.
        std::vector<double> wx, wy;
        // With period 256 and knots at 10, 100 and 200, this puts -156 and -56 in front, and the
        // loop below adds 266 and 356 at the end. The curve then has the same neighbours on both
        // sides of the border. A single knot is left out above because count - 2 would underflow.
        for (size_t k = count - 2; k < count; k++) {
            wx.push_back(xs[k] - e.period);
            wy.push_back(ys[k]);
        }
        wx.insert(wx.end(), xs.begin(), xs.end());
        wy.insert(wy.end(), ys.begin(), ys.end());
        for (size_t k = 0; k < 2; k++) {
            wx.push_back(xs[k] + e.period);
            wy.push_back(ys[k]);
        }
        xs.swap(wx);
        ys.swap(wy);
    }
    const bool hue = IsHueChannel(e);
    if (hue)
        for (size_t k = 1; k < ys.size(); k++) {
            // Takes each hue the short way round from its already adjusted neighbour: 350 followed
            // by 10 becomes 350 followed by 370. Without it the spline would run back through all
            // the hues between. The loop repeats because the neighbour may have moved by several
            // turns.
            while (ys[k] - ys[k - 1] > 180)
                ys[k] -= 360;
            while (ys[k - 1] - ys[k] > 180)
                ys[k] += 360;
        }
    Spline& spline = *e.spline;
    spline.SetKind(SPLINE_HERMITE);
    spline.SetCount((int)xs.size());
    for (size_t k = 0; k < xs.size(); k++) {
        spline.X()[k] = xs[k];
        spline.Y()[k] = ys[k];
    }
    spline.Compute(SPLINE_END_CLAMPED);

    // One style is passed by pointer to every segment, so the dot phase can run on from column to
    // column instead of starting again in each short piece.
    DottedLineStyle style = {e.curvePen != NULL ? 1u : 0u, 0.0, e.dotStep, e.dotColor};
    e.dotPhase = 0;
    style.phase = e.dotPhase;
    bool first = true;
    double lastX = 0, lastY = 0;
    for (int c = left; c <= right; c++) {
        double shown = ColumnValue(e, c);
        // Goes from the shown position back to the stored one. With offset 30 and period 256,
        // shown 10 becomes -20 and then 236.
        double x = shown - e.Offset();
        if (e.wrap && x < 0)
            x += e.period;
        double y = spline.Evaluate(x);
        if (hue) {
            // The unwrapped hues can leave 0 to 360, and fmod keeps the sign, so -30 stays -30 and
            // becomes 330 below.
            y = fmod(y, 360.0);
            if (y < 0)
                y += 360;
        } else if (e.wrap) {
            // A spline can overshoot its knots, so the values of circular editors are held within
            // 0 to 255.
            y = std::min(std::max(y, 0.0), 255.0);
        }
        if (!first)
            JoinHue(lastX, lastY, shown, y, hue, [&](double ax, double ay, double bx, double by) {
                double px0, py0, px1, py1;
                e.ValueToPixel(ax, ay, &px0, &py0);
                e.ValueToPixel(bx, by, &px1, &py1);
                DrawDottedLine(dc, Pixel(px0), Pixel(py0), Pixel(px1), Pixel(py1), &style);
            });
        first = false;
        lastX = shown;
        lastY = y;
    }
    e.dotPhase = style.phase;
}

// Straight lines between the knots in the order they are shown; the last
// knot joins the first across the border, as if the curve went on past the
// range's maximum.
void PaintStraight(HDC dc, PDisplayField& e)
{
    std::vector<std::pair<double, double>> points;
    for (ListNode* n = e.knots->GetHead(); n != NULL; n = n->next)
        points.push_back({e.ShownX(AsKnot(n)), AsKnot(n)->y});
    // The display offset can move a knot across the border, so list order need not be
    // left-to-right order. The stable sort keeps list order for knots at the same x.
    std::stable_sort(points.begin(), points.end(),
                     [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
                         return a.first < b.first;
                     });
    const bool hue = IsHueChannel(e);
    HGDIOBJ old = SelectObject(dc, e.curvePen != NULL ? (HGDIOBJ)e.curvePen : GetStockObject(BLACK_PEN));
    auto line = [&](double ax, double ay, double bx, double by) {
        double px0, py0, px1, py1;
        e.ValueToPixel(ax, ay, &px0, &py0);
        e.ValueToPixel(bx, by, &px1, &py1);
        MoveToEx(dc, Pixel(px0), Pixel(py0), NULL);
        LineTo(dc, Pixel(px1), Pixel(py1));
    };
    for (size_t k = 1; k < points.size(); k++)
        JoinHue(points[k - 1].first, points[k - 1].second, points[k].first, points[k].second, hue, line);
    // Needs at least one knot; Paint returns early on an empty list.
    const std::pair<double, double> first = points.front(), last = points.back();
    const double beyond = first.first + e.xMax;  // the first knot past the right edge
    // Height at which the line from the last knot to the shifted first knot crosses xMax. With a
    // range of 0 to 400, first knot (40, 0) and last knot (360, 80), beyond is 440 and the height
    // is 80 - 80 * 40 / 80 = 40. The equality test avoids a division by zero.
    double rightEdge = beyond == last.first
                           ? last.second
                           : last.second + (first.second - last.second) * (e.xMax - last.first) / (beyond - last.first);
    JoinHue(last.first, last.second, e.xMax, rightEdge, hue, line);
    const double before = last.first - e.xMax + e.xMin;  // the last knot before the left edge
    // The mirror case at the left edge. In the same example before is -40 and the height is again
    // 40, so the two ends meet across the border.
    double leftEdge = before == first.first
                          ? first.second
                          : first.second + (last.second - first.second) * (e.xMin - first.first) / (before - first.first);
    JoinHue(first.first, first.second, e.xMin, leftEdge, hue, line);
    SelectObject(dc, old);
}

void PaintKnots(HDC dc, PDisplayField& e)
{
    HGDIOBJ oldBrush = SelectObject(dc, e.knotBrush);
    // The loop selects a pen for each knot, so the caller's pen is noted here and put back at the
    // end.
    HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);
    for (ListNode* n = e.knots->GetHead(); n != NULL; n = n->next) {
        const CurveKnot* knot = AsKnot(n);
        double px, py;
        e.ValueToPixel(e.ShownX(knot), knot->y, &px, &py);
        const int cx = NearestInt(px), cy = NearestInt(py);
        // An unselected knot is outlined in black even if it is the current one; the current pen
        // needs both states.
        HGDIOBJ pen = !knot->selected         ? GetStockObject(BLACK_PEN)
                      : knot == e.Current() ? (HGDIOBJ)e.currentPen
                                              : (HGDIOBJ)e.selectedPen;
        SelectObject(dc, pen);
        // Rectangle leaves out its right and bottom edges, so a knot covers six pixels each way,
        // from cx - 3 to cx + 2.
        Rectangle(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

}  // namespace

void PDisplayField::Paint(HDC target, const RECT& update)
{
    RECT all = {0, 0, width, height}, clip;
    if (knots->IsEmpty() || !IntersectRect(&clip, &update, &all))
        return;
    // The matching RestoreDC undoes the palette, background colour and clipping set in between.
    const int saved = SaveDC(target);
    SetBkColor(target, RGB(230, 240, 255));
    // The palette must be selected before the background is painted, because an 8-bit gradient
    // strip is drawn with indices into it.
    if (g_Toolkit.displayPalette != NULL) {
        SelectPalette(target, g_Toolkit.displayPalette, FALSE);
        RealizePalette(target);
    }
    PaintBackground(target, *this, clip);

    RECT plot = {plotLeft, plotTop, plotRight + 1, plotBottom + 1}, plotClip;
    if (IntersectRect(&plotClip, &plot, &clip)) {
        // Keeps the curve and guides inside the plot, which also cuts off the parts of hue lines
        // that JoinHue sends past the border.
        IntersectClipRect(target, plotClip.left, plotClip.top, plotClip.right, plotClip.bottom);
        CurveKnot* now = Current();
        if (now != NULL && now->selected) {
            double px, py;
            ValueToPixel(wrap ? ShownX(now) : now->x, now->y, &px, &py);
            HGDIOBJ old = SelectObject(target, guidePen);
            // Two lines, one pixel left and one pixel right of the knot's centre.
            for (int side = -1; side <= 1; side += 2) {
                MoveToEx(target, NearestInt(px) + side, 0, NULL);
                LineTo(target, NearestInt(px) + side, height);
            }
            SelectObject(target, old);
        }
        // One column either side keeps the joins of neighbouring strips.
        const int left = std::max<int>(plotClip.left - 1, plotLeft);
        // plotClip.right is exclusive, so it already names the extra column on this side.
        const int right = std::min<int>(plotClip.right, plotRight);
        if (*mode == CURVE_MODE_CUBIC)
            PaintCubic(target, *this, left, right);
        else if (*mode == CURVE_MODE_SMOOTH)
            PaintSmooth(target, *this, left, right);
        else
            PaintStraight(target, *this);
        // The plot clip is dropped so that a knot at the plot's edge is drawn whole, and the
        // update rectangle is then set as the clip again.
        SelectClipRgn(target, NULL);
        IntersectClipRect(target, clip.left, clip.top, clip.right, clip.bottom);
        PaintKnots(target, *this);
    }
    DrawWidgetFrame(target, all, GetFocus() == hwnd);
    RestoreDC(target, saved);
}
