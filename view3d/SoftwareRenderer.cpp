// The software renderer of height fields. It reads the middle column, then
// one column to the right and one to the left per step, each mapped
// through the height curve (and mixed with an overlay), projected, shaded
// against its inner neighbour and coloured into the 3D image. The window
// gets the finished strips every 10 steps; a new command ends the drawing
// within a column.
#include "document/Selection.h"
#include "view3d/SoftwareView.h"

#include <string.h>
#include <vector>

#include "foundation/Spline.h"
#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "document/Parameters3D.h"

namespace {

// Turns a fractal's height values into a lit 3D picture, column by column, using scratch buffers
// that belong to the task. DrawHeightField first checks those buffers, then prepares the overlay,
// the height curve and the smoothed heights, because ColumnReader depends on them for each column
// it delivers. The last column read on either side is kept, since a column can only be shaded
// together with its neighbour. Shading and colouring communicate through the task's intensity and
// position arrays, so each shaded column must be coloured before the next is shaded.
enum { STRIP_STEPS = 10, PROGRESS_STEPS = 32 };

// The overlay of a height field, when it is switched on and its fractal
// exists with a task; its height curve is ready.
bool FindOverlay(Fractal* f, OverlaySource* o, std::vector<HeightSample>& samples)
{
    const Parameters3D& p = *f->params3D;
    if (p.Overlay != 1 || !f->folder)
        return false;
    // One byte longer than the field, so a name that fills OvlName completely still ends in a
    // zero.
    char name[sizeof p.OvlName + 1];
    memcpy(name, p.OvlName, sizeof p.OvlName);
    name[sizeof p.OvlName] = 0;
    Fractal* overlay = static_cast<Fractal*>(f->folder->fractals.Find(name));
    // A fractal naming itself as overlay is refused, as is one whose task lacks values or a height
    // curve.
    if (!overlay || overlay == f || !overlay->task || !overlay->task->values || !overlay->params3D ||
        !overlay->task->heightSpline)
        return false;
    o->fractal = overlay;
    o->heights = HeightBufferOf(overlay);
    o->height = overlay->header->Height;
    o->width = overlay->GetBufferWidth() - 2;
    // The overlay keeps a bare pointer into this vector, so the caller must keep the vector alive
    // and unresized while columns are read.
    samples.assign(o->height > 0 ? o->height : 1, HeightSample{});
    o->samples = samples.data();
    PrepareHeightSpline(overlay, overlay->task->heightSpline);
    return o->width > 0 && o->height > 0;
}

struct ColumnReader {
    Fractal* f;
    const float* heights;
    const OverlaySource* overlay;   // null without one
    int count;

    // Reads, maps and projects one column; false outside the image.
    bool Read(int column, HeightSample* samples) const
    {
        if (!GetHeightColumn(f, samples, column, heights))
            return false;
        const int type = f->params3D->OvlType;
        // Types 0 and 2 mix the overlay in before the curve, so the curve maps the mixed heights;
        // other types mix it into heights already mapped.
        const bool overlayFirst = overlay && (type == 0 || type == 2);
        if (overlayFirst)
            GetOverlayColumn(f, *overlay, samples, column, count);
        ApplyHeightSpline(f, samples, count, 1);
        if (overlay && !overlayFirst)
            GetOverlayColumn(f, *overlay, samples, column, count);
        ProjectColumn(*f->params3D, samples, count);
        return true;
    }
};

void DrawColumns(Fractal* f, int first, int last)
{
    // Both ends are inclusive, and an empty range is normal: once the right side is finished,
    // drawnRight equals width and the closing call asks for width to width - 1.
    if (first <= last)
        g_TaskHooks.drawImageColumns(f, first, last);
}

}  // namespace

void DrawHeightField(Fractal* f)
{
    FractalTask* t = f->task;
    if (!t || !t->values || !t->image3D || !f->params3D || !t->heightSpline)
        return;
    for (int i : {0, 1, 2, 3, 4})
        if (!t->work3D[i])
            return;
    const Parameters3D& p = *f->params3D;
    const int width = f->header->Width, height = f->header->Height;
    OverlaySource overlay = {};
    std::vector<HeightSample> overlaySamples;
    const bool withOverlay = FindOverlay(f, &overlay, overlaySamples);
    if (f->header->DisplayDepth == 8 && ScreenDepth == 8 && CurrentFractal() == f &&
        !DisplayShowsFractalColors)
        f->UpdatePalette();
    PrepareHeightSpline(f, t->heightSpline);
    if (t->command)
        return;
    g_TaskHooks.drawImageRows(f, 0, height - 1);
    // The buffer is marked valid only after a complete pass, so smoothing broken off by a command
    // is done again at the next drawing.
    if (p.Smooth && t->heights && !t->heightsValid) {
        if (!SmoothHeights(f, t->heights))
            return;
        t->heightsValid = 1;
    }
    if (ScreenDepth <= 8)
        ZeroDitherErrors(f);

    HeightSample* work = static_cast<HeightSample*>(t->work3D[0]);
    HeightSample* leftEdge = static_cast<HeightSample*>(t->work3D[3]);
    HeightSample* rightEdge = static_cast<HeightSample*>(t->work3D[4]);
    float* intensity = static_cast<float*>(t->work3D[1]);
    float* position = static_cast<float*>(t->work3D[2]);
    const ShadeLight light = PrepareShadeLight(p);
    const ColumnReader reader = {f, HeightBufferOf(f), withOverlay ? &overlay : nullptr, height};

    // A width of 640 gives 319, and so does 641.
    const int middle = (int)(width / 2.0 - 1);
    // Smoothing leaves the progress at 1.0, so it starts again here.
    t->progress = 0;
    if (!reader.Read(middle, leftEdge))
        return;
    // Both sides start from the middle column, which is itself coloured by the first step to the
    // right.
    memcpy(rightEdge, leftEdge, sizeof(HeightSample) * height);
    int coloured = 0, drawnLeft = middle, drawnRight = middle;
    for (int j = 1; j <= width / 2 + 1; ++j) {
        int right = middle + j, left = middle - j;
        if (reader.Read(right, work)) {
            if (t->command)
                return;
            // The result belongs to the left column of the pair: here that is the previous edge,
            // hence right - 1 below, while on the left side it is the column just read.
            ShadeColumns(p, light, rightEdge, work, intensity, position, height);
            if (t->command)
                return;
            ColourColumn3D(f, right - 1);
            ++coloured;
            // The work buffer is reused by the left side at once, so the column is saved as the
            // new edge first.
            memcpy(rightEdge, work, sizeof(HeightSample) * height);
        }
        if (reader.Read(left, work)) {
            if (t->command)
                return;
            ShadeColumns(p, light, work, leftEdge, intensity, position, height);
            if (t->command)
                return;
            ColourColumn3D(f, left);
            ++coloured;
            memcpy(leftEdge, work, sizeof(HeightSample) * height);
        }
        t->progress = (double)(coloured < width ? coloured : width) / width;
        // With width 640, step 10 has left 309 and right 329: it shows 309 to 318 and 319 to 328,
        // and the next strips join on at 308 and 329. Column right itself waits, as it is not
        // coloured yet.
        if (j % STRIP_STEPS == 0) {
            DrawColumns(f, left > 0 ? left : 0, drawnLeft - 1);
            DrawColumns(f, drawnRight, right - 1 < width - 1 ? right - 1 : width - 1);
            drawnLeft = left > 0 ? left : 0;
            drawnRight = right - 1 < width - 1 ? right : width;
        }
        if (j % PROGRESS_STEPS == 0)
            PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);
    }
    // Shows what was coloured after the last full strip.
    DrawColumns(f, 0, drawnLeft - 1);
    DrawColumns(f, drawnRight, width - 1);
    t->progress = 1.0;
    PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);
}
