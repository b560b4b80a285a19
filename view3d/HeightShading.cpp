// Lighting and hidden surfaces of the software view. Each pair of
// neighbouring columns is shaded sample by sample; a sample above the
// upper horizon or below the lower one is visible and the rows it skipped
// are filled by linear interpolation from the previous visible sample.
#include "view3d/SoftwareView.h"

#include <math.h>
#include <string.h>

#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "document/colour/ColorModels.h"
#include "calc/colour/OtherColouring.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/Parameters3D.h"

namespace {

const double kDegree = 3.1415926535 / 180;

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The exponents 1, 2 and 3 are multiplied out; others go through the logarithm. ShadePoint passes
// no negative s, which the logarithm could not take.
double Specular(double s, double exponent)
{
    if (exponent == 1)
        return s;
    if (exponent == 2)
        return s * s;
    if (exponent == 3)
        return s * s * s;
    // The 1e-7 keeps the logarithm finite when s is 0.
    return exp(log(s + 1e-7) * exponent);
}

// One visible sample: where it lies and what it carries.
struct RowValue {
    int row;
    float intensity, position;
};

// Linear blend of the positions unless one is a direct colour, which is
// not blended but taken from the nearer end.
float BlendPosition(float a, float b, float t)
{
    // A direct colour is a packed code, so a mean of two would decode to an unrelated colour. At t
    // = 0.25 the result is a, at 0.5 it is b.
    if (IsDirectColourPosition(a) || IsDirectColourPosition(b))
        return t < 0.5f ? a : b;
    return a + (b - a) * t;
}

// Writes the value at row, and the rows strictly between from and row
// interpolated from previous (whose row is from), clipped to 0..count-1.
void Fill(float* intensity, float* position, int count, const RowValue& previous, const RowValue& current,
          int firstBetween, int lastBetween)
{
    // A sample outside the image is not written, yet its row still serves as an end of the
    // interpolation, so a slope keeps its gradient up to the image edge.
    if (current.row >= 0 && current.row < count) {
        intensity[current.row] = current.intensity;
        position[current.row] = current.position;
    }
    if (firstBetween < 0)
        firstBetween = 0;
    if (lastBetween > count - 1)
        lastBetween = count - 1;
    // The span is negative when the walk goes down, but so is r - previous.row, and t stays
    // between 0 and 1. ShadeColumns calls this just when the two rows differ, so the division
    // holds.
    const double span = current.row - previous.row;
    for (int r = firstBetween; r <= lastBetween; ++r) {
        float t = (float)((r - previous.row) / span);
        intensity[r] = previous.intensity + (current.intensity - previous.intensity) * t;
        position[r] = BlendPosition(previous.position, current.position, t);
    }
}

float SamplePosition(const HeightSample& s)
{
    return s.kind == 0 ? DirectColourPosition(s.colour) : s.position;
}

}  // namespace

// Packs a 24-bit colour into the float that otherwise holds a palette position, by moving it to -2
// and below: 0x000100 becomes -258. Palette positions must therefore stay above -2.
float DirectColourPosition(uint32_t colour)
{
    return -2.0f - (float)(colour & 0xFFFFFF);
}

bool IsDirectColourPosition(float position)
{
    return position <= -2.0f;
}

// Undoes DirectColourPosition: -258 gives 256, which is 0x000100. The result means something just
// for positions that IsDirectColourPosition accepts.
uint32_t DirectColourOf(float position)
{
    return (uint32_t)(-2.0f - position) & 0xFFFFFF;
}

// Turns the angles from degrees into two unit vectors. Component 0 points up, 1 runs along the
// column and 2 across the columns; a vertical light angle of 90 gives about (1, 0, 0), light from
// straight above. The viewer has no part across the columns.
ShadeLight PrepareShadeLight(const Parameters3D& p)
{
    ShadeLight l;
    const double lh = p.LightHAngle * kDegree, lv = p.LightVAngle * kDegree, o = p.ObserverVAngle * kDegree;
    l.light[0] = sin(lv);
    l.light[1] = -cos(lv) * cos(lh);
    l.light[2] = cos(lv) * sin(lh);
    l.viewer[0] = sin(o);
    l.viewer[1] = -cos(o);
    l.viewer[2] = 0;
    l.ambient = p.Ambient;
    l.diffuse = p.Diffuse;
    l.reflection = p.Reflection;
    return l;
}

// a and b are neighbouring heights in one column and c lies beside b in the next column. Their
// differences over a step of 1 give the surface normal; equal heights give (1, 0, 0).
float ShadePoint(const ShadeLight& l, float a, float b, float c)
{
    const double along = (double)a - b, across = (double)b - c;
    const double length = sqrt(along * along + across * across + 1);
    double n[3] = {1 / length, along / length, across / length};
    // The normal is turned to the viewer's side, so a surface seen from below is lit by the side
    // that is seen.
    if (Dot(n, l.viewer) < 0)
        for (double& x : n)
            x = -x;
    // d is twice the cosine between normal and light: the factor the mirror formula needs, halved
    // again in the diffuse term.
    const double d = 2 * Dot(n, l.light);
    double reflected[3];
    for (int i = 0; i < 3; ++i)
        reflected[i] = d * n[i] - l.light[i];
    double s = Dot(l.viewer, reflected);
    s = s < 0 ? 0 : Specular(s, l.reflection);
    // With ambient 0.2, diffuse 0.5, no highlight and the light along the normal (d = 2), v is 0.2
    // + 0.8 x 0.5 = 0.6. A light behind the surface makes d negative and can darken it below the
    // ambient level, hence the clip at 0.
    double v = l.ambient + (1 - l.ambient) * ((1 - l.diffuse) * s + d * l.diffuse / 2);
    return (float)(v < 0 ? 0 : v > 1 ? 1 : v);
}

bool IsObserverBehind(const Parameters3D& p)
{
    // The angle is cut to whole degrees and brought into -179..180: 200 becomes -160 and is
    // behind, 270 becomes -90 and is not. 90.9 counts as 90, so it is not behind either.
    long long a = (long long)p.ObserverVAngle % 360;
    if (a > 180)
        a -= 360;
    if (a < -179)
        a += 360;
    return a > 90 || a < -90;
}

void ShadeColumns(const Parameters3D& p, const ShadeLight& light, const HeightSample* left,
                  const HeightSample* right, float* intensity, float* position, int count)
{
    for (int r = 0; r < count; ++r)
        intensity[r] = position[r] = EMPTY_ROW;
    if (count < 3)
        return;
    const bool behind = IsObserverBehind(p);
    // The walk goes from the observer outwards, so nearer samples set the horizons that hide
    // farther ones. With count 5 it starts at 0 and visits 1, 2, 3, or from behind starts at 3 and
    // visits 2, 1, 0.
    const int start = behind ? count - 2 : 0;
    const int first = behind ? count - 3 : 1, last = behind ? 0 : count - 2, step = behind ? -1 : 1;
    // The starting sample only opens the horizons: its own row stays empty,
    // and it lends the first walked sample's light to the rows between.
    auto pairOf = [&](int i) { return behind ? i : i - 1; };
    // m is the lower index of the pair formed by the sample and the one walked just before it, in
    // either direction.
    auto shade = [&](int m) { return ShadePoint(light, left[m].height, left[m + 1].height, right[m + 1].height); };
    RowValue previous = {left[start].row, shade(pairOf(first)), SamplePosition(left[start])};
    int upper = previous.row, lower = previous.row;
    for (int i = first; behind ? i >= last : i <= last; i += step) {
        const RowValue current = {left[i].row, shade(pairOf(i)), SamplePosition(left[i])};
        const int r = current.row;
        // Samples still below the image leave the horizon alone, and once it has passed the top
        // nothing more is drawn upwards. Filling starts above the horizon, so rows of nearer
        // samples are not overwritten.
        if (r > upper && upper < count && r >= 0) {
            Fill(intensity, position, count, previous, current, upper + 1, (r - 1 < count - 1 ? r - 1 : count - 1));
            upper = r;
        } else if (r < lower && lower >= 0 && r < count) {
            Fill(intensity, position, count, previous, current, (r + 1 > 0 ? r + 1 : 0), lower - 1);
            lower = r;
        }
        // Hidden samples also become previous. With the horizon at 20, a hidden sample at row 12
        // and the next at 24, rows 21 to 23 are filled and row 21 gets t = 9 / 12 = 0.75.
        previous = current;
    }
}

void ColourColumn3D(Fractal* f, int x)
{
    FractalTask* t = f->task;
    const Parameters3D& p = *f->params3D;
    // Both buffers hold one column, indexed by row alone, so they must contain column x when this
    // is called.
    const float* intensity = static_cast<const float*>(t->work3D[1]);
    const float* position = static_cast<const float*>(t->work3D[2]);
    const int height = f->header->Height, stride = f->GetImageStride();
    const bool shadow = ScreenDepth <= 8 && t->image3D8;
    const double saturation = p.Saturation * 0.01, value = p.Value * 0.01;
    for (int y = 0; y < height; ++y) {
        int rgb[3];
        if (intensity[y] == EMPTY_ROW) {
            rgb[0] = p.Backgroundred;
            rgb[1] = p.Backgroundgreen;
            rgb[2] = p.Backgroundblue;
        } else {
            if (p.Drawmode == 1) {
                rgb[0] = p.ColorRed;
                rgb[1] = p.ColorGreen;
                rgb[2] = p.ColorBlue;
            } else if (IsDirectColourPosition(position[y])) {
                uint32_t c = DirectColourOf(position[y]);
                rgb[0] = (c >> 16) & 0xFF;
                rgb[1] = (c >> 8) & 0xFF;
                rgb[2] = c & 0xFF;
            } else {
                InterpolatePaletteColor(t->dib.colors, rgb, position[y]);
            }
            int32_t in[3] = {rgb[0], rgb[1], rgb[2]}, hsv[3];
            RgbToHsvInt(in, hsv);
            const double i = intensity[y] * 255.0f;
            // The light replaces a share of saturation and value while the hue stays. With Value
            // 25, a colour value of 200 and intensity 0.5 the sum is 0.75 x 200 + 0.25 x 127.5 =
            // 181.875, cut to 181 when Intensity is 1.
            hsv[1] = (int32_t)((1 - saturation) * hsv[1] + i * saturation);
            hsv[2] = (int32_t)(((1 - value) * hsv[2] + i * value) * p.Intensity);
            int32_t out[3];
            HsvToRgbInt(out, hsv);
            for (int k = 0; k < 3; ++k)
                rgb[k] = out[k] < 0 ? 0 : out[k] > 255 ? 255 : out[k];
        }
        // The stride counts pixels: it is multiplied by 3 for the blue, green, red bytes here and
        // used as it is for the 8-bit image.
        uint8_t* pixel = t->image3D + ((size_t)y * stride + x) * 3;
        pixel[0] = (uint8_t)rgb[2];
        pixel[1] = (uint8_t)rgb[1];
        pixel[2] = (uint8_t)rgb[0];
        if (shadow)
            t->image3D8[(size_t)y * stride + x] = (uint8_t)DitherIndexOf(rgb[0], rgb[1], rgb[2]);
    }
    if (shadow)
        DitherImageColumn(f, x >= f->header->Width / 2 - 1, x);
}
