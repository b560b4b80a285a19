// The L-system turtle: each command character moves, turns, recolours or
// saves the turtle; 'F' and 'D' draw a line into the image in the palette
// colour of the turtle's colour wrapped into 0..251.
#include "fractals/lsystem/LSystemTurtle.h"

#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include "document/FractalTask.h"
#include "calc/task/DrawTrace.h"
#include "calc/task/Plot.h"
#include "document/Fractal.h"
#include "fractals/dynsys/PixelClip.h"

namespace {

const double kPi = 3.141592653589793;
bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

int PaletteColour(double colour)
{
    if (!isfinite(colour))
        return 0;
    int c = (int)fmod(trunc(colour), 252.0);
    return c < 0 ? c + 252 : c;
}

// Not inlined, so that every caller gets the coordinates rounded to
// doubles alike: the pixel boxes below rely on the mapping being one
// function.
__attribute__((noinline)) void ToPixel(const LSystemDrawContext* cx, double x, double y, double* col, double* row)
{
    const FractalHeader* h = cx->fractal->header;
    *col = (x - cx->left) * h->Width / (cx->right - cx->left);
    *row = (y - cx->bottom) * h->Height / (cx->top - cx->bottom);
}

bool SameBits(const double* a, const double* b)
{
    return memcmp(a, b, sizeof *a) == 0;
}

// The span of coordinates around the ones of pixel n on one axis (origin
// and extent of the view, size in pixels), estimated and pulled inwards by
// a small margin; whether it holds pixel n is for the caller to confirm.
void EstimatedSpan(int n, double origin, double extent, int size, double* lo, double* hi)
{
    // Pixel coordinates truncate toward zero: pixel n covers [n, n + 1)
    // above zero, (n - 1, n] below it and (-1, 1) at zero.
    const double low = n > 0 ? n : n - 1.0, high = n < 0 ? n : n + 1.0;
    const double a = origin + low * extent / size, b = origin + high * extent / size;
    *lo = a < b ? a : b;
    *hi = a < b ? b : a;
    const double margin = (*hi - *lo) / 1024;
    *lo += margin;
    *hi -= margin;
}

// The box of turtle coordinates that map to pixel (column, row): the
// mapping is monotonic on each axis, so when both corners of a box map to
// the pixel, every point between them does. No box (an empty one) when the
// corners do not confirm or the pixel lies near the edge of the reach.
void MakePixelBox(LSystemDrawContext* cx, int column, int row)
{
    TurtleStepCache& k = cx->cache;
    k.haveBox = false;
    const FractalHeader* h = cx->fractal->header;
    if (abs(column) >= kPixelReach - 2 || abs(row) >= kPixelReach - 2 || h->Width < 1 || h->Height < 1)
        return;
    double x0, x1, y0, y1;
    EstimatedSpan(column, cx->left, cx->right - cx->left, h->Width, &x0, &x1);
    EstimatedSpan(row, cx->bottom, cx->top - cx->bottom, h->Height, &y0, &y1);
    if (!(x0 <= x1 && y0 <= y1))
        return;
    double c0, r0, c1, r1;
    ToPixel(cx, x0, y0, &c0, &r0);
    ToPixel(cx, x1, y1, &c1, &r1);
    const double reach = kPixelReach;
    if (!(fabs(c0) < reach && fabs(c1) < reach && fabs(r0) < reach && fabs(r1) < reach))
        return;
    if ((int)c0 != column || (int)c1 != column || (int)r0 != row || (int)r1 != row)
        return;
    k.boxLeft = x0;
    k.boxRight = x1;
    k.boxBottom = y0;
    k.boxTop = y1;
    k.boxColumn = column;
    k.boxRow = row;
    k.haveBox = true;
}

// The bounds beyond which a turtle coordinate lies at least a pixel off
// the image: below low or above high on its axis, whatever the direction
// of the mapping, confirmed through the mapping. False when the view gives
// none (an empty or unmappable view).
bool OffImageBounds(LSystemDrawContext* cx, double origin, double extent, int size, bool column, double* low,
                    double* high)
{
    if (size < 1)
        return false;
    const double a = origin + -2.5 * extent / size, b = origin + (size + 1.5) * extent / size;
    *low = a < b ? a : b;
    *high = a < b ? b : a;
    double c0, r0, c1, r1;
    ToPixel(cx, *low, *low, &c0, &r0);
    ToPixel(cx, *high, *high, &c1, &r1);
    const double p0 = column ? c0 : r0, p1 = column ? c1 : r1;
    return (p0 <= -2 && p1 >= size + 1) || (p0 >= size + 1 && p1 <= -2);
}

void MakeOffImageBounds(LSystemDrawContext* cx)
{
    TurtleStepCache& k = cx->cache;
    const FractalHeader* h = cx->fractal->header;
    k.offImage = OffImageBounds(cx, cx->left, cx->right - cx->left, h->Width, true, &k.offLeft, &k.offRight) &&
                         OffImageBounds(cx, cx->bottom, cx->top - cx->bottom, h->Height, false, &k.offBottom,
                                        &k.offTop)
                     ? 1
                     : 2;
}

// Both ends a pixel or more off the image on the same side: the segment
// between them draws nothing (a pixel of margin keeps the clip's rounding
// and the line routine's interpolation on that side).
bool OffImageTogether(LSystemDrawContext* cx, double x0, double y0, double x1, double y1)
{
    TurtleStepCache& k = cx->cache;
    if (!k.offImage)
        MakeOffImageBounds(cx);
    if (k.offImage != 1)
        return false;
    return (x0 <= k.offLeft && x1 <= k.offLeft) || (x0 >= k.offRight && x1 >= k.offRight) ||
           (y0 <= k.offBottom && y1 <= k.offBottom) || (y0 >= k.offTop && y1 >= k.offTop);
}

bool InPixelBox(const TurtleStepCache& k, double x, double y)
{
    return k.haveBox && x >= k.boxLeft && x <= k.boxRight && y >= k.boxBottom && y <= k.boxTop;
}

int CachedPaletteColour(LSystemDrawContext* cx, const double* colour)
{
    TurtleStepCache& k = cx->cache;
    if (!k.haveColour || !SameBits(&k.colour, colour)) {
        k.colour = *colour;
        k.index = PaletteColour(*colour);
        k.haveColour = true;
    }
    return k.index;
}

// A segment through the pixel mapping, the clip and the line routines.
// Steps shorter than a pixel make the box of their end pixel, so that the
// steps after them within that pixel need none of this.
void DrawSegment(LSystemDrawContext* cx, double x0, double y0, double x1, double y1, int colour)
{
    TurtleStepCache& k = cx->cache;
    Fractal* f = cx->fractal;
    double c0, r0, c1, r1;
    ToPixel(cx, x0, y0, &c0, &r0);
    ToPixel(cx, x1, y1, &c1, &r1);
    if (fabs(c1 - c0) < 1 && fabs(r1 - r0) < 1 && fabs(c1) < kPixelReach && fabs(r1) < kPixelReach) {
        const int column = (int)c1, row = (int)r1;
        if (!k.haveBox || column != k.boxColumn || row != k.boxRow)
            MakePixelBox(cx, column, row);
    }
    if (ClipToPixelReach(&c0, &r0, &c1, &r1)) {
        MoveTo(f, cx->dc, (int)c0, (int)r0);
        DrawLine(f, cx->dc, (int)c1, (int)r1, colour);
    }
}

// One step of the turtle's length along direction, drawn or not. Long runs
// of steps are what an expanded L-system is made of: the direction's cosine
// and sine come from the step before when the direction is the same; a
// step that starts and ends in the box of one pixel draws nothing and only
// moves the pen there, as the line routines would; a step wholly off the
// image on one side draws nothing either (the pen stays: the turtle always
// places it before it draws).
void Widen(LSystemDrawContext* cx, double x, double y)
{
    if (!isfinite(x) || !isfinite(y))
        return;
    if (!cx->measured) {
        cx->lowX = cx->highX = x;
        cx->lowY = cx->highY = y;
        cx->measured = true;
        return;
    }
    cx->lowX = x < cx->lowX ? x : cx->lowX;
    cx->highX = x > cx->highX ? x : cx->highX;
    cx->lowY = y < cx->lowY ? y : cx->lowY;
    cx->highY = y > cx->highY ? y : cx->highY;
}

void Step(LSystemDrawContext* cx, const double* direction, bool draw)
{
    TurtleState& t = cx->turtle;
    TurtleStepCache& k = cx->cache;
    if (!k.haveDirection || !SameBits(&k.direction, direction)) {
        k.direction = *direction;
        k.cosine = cos(*direction);
        k.sine = sin(*direction);
        k.haveDirection = true;
    }
    const double x0 = t.x, y0 = t.y;
    t.x += k.cosine * t.length;
    t.y += k.sine * t.length;
    if (!draw)
        return;
    if (cx->measuring) {
        Widen(cx, x0, y0);
        Widen(cx, t.x, t.y);
        return;
    }
    int c = CachedPaletteColour(cx, &t.colour);
    Fractal* f = cx->fractal;
    const RGBQUAD& e = f->task->dib.colors[c];
    if (f->task->penColour[0] != e.rgbRed || f->task->penColour[1] != e.rgbGreen ||
        f->task->penColour[2] != e.rgbBlue)
        SelectPaletteColor(f, cx->dc, c);
    if (!cx->dc && InPixelBox(k, x0, y0) && InPixelBox(k, t.x, t.y)) {
        f->task->penX = k.boxColumn;
        f->task->penY = k.boxRow;
    } else if (cx->dc || !OffImageTogether(cx, x0, y0, t.x, t.y)) {
        DrawSegment(cx, x0, y0, t.x, t.y, c);
    }
    const double v[5] = { x0, y0, t.x, t.y, (double)c };
    g_DrawTrace(v, 5);
}

}  // namespace

double ReadLSystemNumber(const char* string, int position, int* last)
{
    int end = position;
    while (IsNumberChar(string[end]))
        end++;
    *last = end - 1;
    char run[100];
    int n = end - position;
    if (n > 99)
        n = 99;
    memcpy(run, string + position, n);
    run[n] = 0;
    double value = 0.0;
    if (n == 0 || sscanf(run, "%lf", &value) != 1)
        value = 0.0;
    return value;
}

int DrawLSystemString(LSystemDrawContext* cx, const char* s, int length)
{
    TurtleState& t = cx->turtle;
    int i = 0;
    for (; i < length; i++) {
        int last = i;
        switch (s[i]) {
        case 'F': Step(cx, &t.direction, true); break;
        case 'G': Step(cx, &t.direction, false); break;
        case 'D': Step(cx, &t.freeDirection, true); break;
        case 'M': Step(cx, &t.freeDirection, false); break;
        case '+': t.direction += t.swap ? -t.angleStep : t.angleStep; break;
        case '-': t.direction += t.swap ? t.angleStep : -t.angleStep; break;
        case '|': t.direction += kPi; break;
        case '!': t.swap = !t.swap; break;
        case '\\': {
            double d = ReadLSystemNumber(s, i + 1, &last) * kPi / 180.0;
            t.freeDirection += t.swap ? -d : d;
            i = last;
            break;
        }
        case '/': {
            double d = ReadLSystemNumber(s, i + 1, &last) * kPi / 180.0;
            t.freeDirection += t.swap ? d : -d;
            i = last;
            break;
        }
        case 'C': t.colour = ReadLSystemNumber(s, i + 1, &last); i = last; break;
        case '<': t.colour += ReadLSystemNumber(s, i + 1, &last); i = last; break;
        case '>': t.colour -= ReadLSystemNumber(s, i + 1, &last); i = last; break;
        case '@': {
            bool reciprocal = false, root = false;
            for (int k = 1; k <= 2 && s[i + k]; k++) {
                reciprocal |= s[i + k] == 'I';
                root |= s[i + k] == 'Q';
            }
            int j = i + 1;
            while (s[j] == 'I' || s[j] == 'Q')
                j++;
            double v = ReadLSystemNumber(s, j, &last);
            if (reciprocal)
                v = 1.0 / v;
            if (root)
                v = sqrt(v);
            t.length *= v;
            i = last;
            break;
        }
        case '[':
            if (cx->saved >= TURTLE_STACK_USED) {
                cx->saved = 0;
                return length;
            }
            cx->stack[cx->saved++] = t;
            break;
        case ']':
            if (cx->saved > 0)
                t = cx->stack[--cx->saved];
            break;
        default: break;
        }
    }
    return i - length;
}
