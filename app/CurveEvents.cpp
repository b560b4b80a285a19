// The curve editors' glue. A drag moves each selected knot from where it
// was when the drag began (its saved position) by the pointer's offset
// since the press, wraps (circular editors) and clamps it between its
// limits, and puts it back in x order, nudged off any knot at the same x so
// two knots never share a position. Only the band of the plot the curve
// changed in is repainted: the spans around the moved knots before and
// after the move.
#include "app/CurveEvents.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "foundation/Spline.h"
#include "document/FractalTask.h"
#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "foundation/CurveKnot.h"
#include "app/PaletteEditorFields.h"
#include "foundation/Util.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/Control.h"
#include "ui/widgets/DisplayField.h"

namespace {

// The "Height:" text beside a height-curve editor carries no id of its
// own: it is found among the editor's sibling controls by its caption.
const char kHeightCaption[] = "Height:";

// Returning TRUE goes on to the next child window and FALSE ends the enumeration, so only the
// first matching caption is rewritten.
BOOL CALLBACK ShowInHeightCaption(HWND child, LPARAM text)
{
    char caption[64];
    // A caption that already shows a value still passes, because the rewritten text begins with
    // "Height:" again.
    if (GetDlgCtrlID(child) != 32766 || GetWindowTextA(child, caption, sizeof caption) <= 0 ||
        !StartsWith(caption, kHeightCaption))
        return TRUE;
    const char* value = reinterpret_cast<const char*>(text);
    // "0.5" gives "Height: 0.5"; an empty value gives the bare caption without a trailing space.
    std::string shown = *value ? std::string(kHeightCaption) + " " + value : std::string(kHeightCaption);
    SetWindowTextA(child, shown.c_str());
    return FALSE;
}

// The height curves' editors are the 3D window's and its object page's.
void ShowHeightValue(int controlId, const char* text)
{
    PControl* editor = nullptr;
    for (PControl* shown : {g_View3DTransformations.display, g_View3DGLObject.heightDisplay})
        if (shown != nullptr && shown->controlId == controlId)
            editor = shown;
    if (editor == nullptr || editor->hwnd == nullptr)
        return;
    HWND page = GetParent(editor->hwnd);
    if (page != nullptr)
        EnumChildWindows(page, &ShowInHeightCaption, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int PaletteChannel(const CurveEditor* editor)
{
    // The three channel editors have consecutive ids, so the difference is the channel, 0 to 2.
    // Callers take a negative answer as "not a palette editor".
    int channel = editor->controlId - PALETTE_CHANNEL_EDITOR;
    return channel >= 0 && channel < 3 ? channel : -1;
}

double Span(double a, double b)
{
    // An empty range counts as 1 wide, so the mappings below never divide by zero.
    return b != a ? b - a : 1.0;
}

// The editor's value mapping without its clamping: a drag may carry a knot
// past the ends of a circular editor.
double XToPixel(const CurveEditor& e, double x)
{
    // The first and last pixel columns stand for xMin and xMax, hence plotWidth - 1. With plotLeft
    // 10, plotWidth 256 and a range of 0 to 255, x = 100 lands on pixel 110.
    return e.plotLeft + (e.plotWidth - 1) * (x - e.xMin) / Span(e.xMin, e.xMax);
}

double YToPixel(const CurveEditor& e, double y)
{
    // Pixels count downwards while values grow upwards, so the distance is taken off plotBottom.
    return e.plotBottom - (e.plotHeight - 1) * (y - e.yMin) / Span(e.yMin, e.yMax);
}

double PixelToX(const CurveEditor& e, double px)
{
    // The inverse of XToPixel; a plot one pixel wide divides by 1 instead of 0.
    return e.xMin + (px - e.plotLeft) * Span(e.xMin, e.xMax) / (e.plotWidth > 1 ? e.plotWidth - 1 : 1);
}

double PixelToY(const CurveEditor& e, double py)
{
    return e.yMin + (e.plotBottom - py) * Span(e.yMin, e.yMax) / (e.plotHeight > 1 ? e.plotHeight - 1 : 1);
}

int Slot(const CurveEditor& editor, double x)
{
    // Rounds to the nearest of the 256 samples: in a range of 0 to 399, x = 100 gives 63.9 and so
    // slot 64. The clamp below keeps positions outside the range within the marked array.
    int slot = (int)floor((x - editor.xMin) * 255.0 / Span(editor.xMin, editor.xMax) + 0.5);
    return slot < 0 ? 0 : slot > 255 ? 255 : slot;
}

void MarkSpan(CurveBand* band, const CurveEditor& editor, double from, double to)
{
    // Both ends are included, so equal positions still mark one slot; a span whose end lies before
    // its start marks nothing.
    for (int s = Slot(editor, from); s <= Slot(editor, to); s++)
        band->marked[s] = true;
}

// The span from the knot's left neighbour to its right one; in circular
// editors the neighbours of the ends are the other ends across the seam.
void MarkAround(CurveBand* band, const CurveEditor& editor, const CurveKnot* knot)
{
    const CurveKnot* prev = AsKnot(knot->prev);
    const CurveKnot* next = AsKnot(knot->next);
    // An end knot without a neighbour reaches to the edge of the range. In a circular editor of 0
    // to 399 with knots at 20, 200 and 380, the knot at 20 marks 0 to 200 and, across the seam,
    // 380 to 399.
    double from = prev != NULL ? prev->x : editor.xMin;
    double to = next != NULL ? next->x : editor.xMax;
    if (editor.wrap && prev == NULL)
        MarkSpan(band, editor, AsKnot(editor.knots->GetTail())->x, editor.xMax);
    if (editor.wrap && next == NULL)
        MarkSpan(band, editor, editor.xMin, AsKnot(editor.knots->GetHead())->x);
    MarkSpan(band, editor, from, to);
}

bool EqualsAnother(const CurveEditor& editor, const CurveKnot* knot)
{
    // The knot itself is skipped by its address, so this works while it is in the list. The
    // comparison is exact: 100 and 100.5 count as different positions.
    for (ListNode* n = editor.knots->GetHead(); n != NULL; n = n->next)
        if (n != knot && AsKnot(n)->x == knot->x)
            return true;
    return false;
}

// A whole position on the circle; -0.5 up to 0 is 0, not the end.
double Wrap(double x, double period)
{
    if (x >= -0.5 && x < 0)
        return 0;
    // With a period of 400, 399.6 rounds to 400 and becomes 0, while -3.2 rounds to -3 and becomes
    // 397. fmod keeps the sign of its first argument, hence the correction in the return.
    x = fmod(floor(x + 0.5), period);
    return x < 0 ? x + period : x;
}

void InsertInOrder(NodeList* knots, CurveKnot* knot)
{
    // Relies on the list being sorted and the knot being out of it. A knot goes behind others of
    // the same x; the caller resolves such ties.
    for (ListNode* n = knots->GetHead(); n != NULL; n = n->next)
        if (AsKnot(n)->x > knot->x) {
            knots->InsertBefore(knot, n);
            return;
        }
    knots->Append(knot);
}

std::string Format(const char* format, double value)
{
    char text[32];
    snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatInt(int value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return text;
}

// The knot the owner's fields show: the current one, else the first
// selected.
CurveKnot* ShownKnot(const CurveEditor* editor)
{
    if (editor->Current() != NULL)
        return editor->Current();
    for (ListNode* n = editor->knots->GetHead(); n != NULL; n = n->next)
        if (AsKnot(n)->selected)
            return AsKnot(n);
    return NULL;
}

int Round(double v)
{
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut
    // towards zero.
    return (int)floor(v + 0.5);
}

// The editors a palette change reaches: the three channel editors in knot
// mode "all" of the current fractal, else the editor alone.
std::vector<CurveEditor*> LinkedEditors(CurveEditor* editor)
{
    std::vector<CurveEditor*> editors;
    if (PaletteChannel(editor) >= 0 && GetCurrentKnotMode() == KNOTMODE_ALL) {
        for (int c = 0; c < 3; c++)
            if (CurveEditor* e = PaletteChannelEditor(c))
                editors.push_back(e);
    }
    // Also reached in mode "all" when no channel editor exists, so the result holds at least the
    // editor passed in.
    if (editors.empty())
        editors.push_back(editor);
    return editors;
}

void ApplyPalette(Fractal* fractal)
{
    // With a palette editor shown, its view carries out the change; without one, only the
    // fractal's palette is rebuilt.
    PaletteEditorView* view = ShownPaletteEditor();
    if (view != NULL)
        view->ApplyPaletteChange();
    else
        fractal->palette.Rebuild();
}

AlphaChannelViews* AlphaViews()
{
    return OpenAlphaChannelViews();
}

// The height curve changed: the next render of the OpenGL view takes its
// mesh heights through it again (the renderer's second rebuild flag).
bool MarkHeightsForRebuild(Fractal* fractal)
{
    if (fractal == NULL || fractal->task == NULL)
        return false;
    // A task without a renderer still answers true: the answer tells callers that the fractal and
    // its task exist, not that a flag was set.
    if (fractal->task->renderer != NULL)
        fractal->task->renderer->rebuild[1] = 1;
    return true;
}

CurveKnot* AddHeightKnot(CurveEditor* editor, Fractal* fractal, double x, double y)
{
    if (!editor->IsPositionFree(NearestInt(x), NULL))
        return NULL;
    CurveKnot* knot = editor->AddKnot(x, y);
    // The new knot becomes the only selected one, so a drag that follows moves no knot selected
    // earlier.
    for (ListNode* n = editor->knots->GetHead(); n != NULL; n = n->next)
        AsKnot(n)->selected = 0;
    knot->selected = 1;
    *editor->current = knot;
    if (MarkHeightsForRebuild(fractal))
        fractal->Commit3DChange(0, "3D: Spline");
    // Recorded even when the fractal has no task and the 3D commit above was skipped.
    AddUndoStep(fractal, "Height Field changed");
    return knot;
}

}  // namespace

void CurveBand::Mark(const CurveEditor& editor)
{
    // With a single knot there are no neighbours to bound the change, so the whole plot counts as
    // touched. Marks are only added here; the caller starts from an empty band.
    if (editor.knots->Count() <= 1) {
        for (bool& m : marked)
            m = true;
        return;
    }
    // The list is in x order, so the first selected knot met is the leftmost and the last one met
    // the rightmost.
    const CurveKnot *leftmost = NULL, *rightmost = NULL;
    for (ListNode* n = editor.knots->GetHead(); n != NULL; n = n->next)
        if (AsKnot(n)->selected) {
            if (leftmost == NULL)
                leftmost = AsKnot(n);
            rightmost = AsKnot(n);
        }
    if (leftmost == NULL)
        return;
    MarkAround(this, editor, leftmost);
    MarkAround(this, editor, rightmost);
}

bool CurveBand::Extent(const CurveBand& other, int* low, int* high) const
{
    *low = 256;
    *high = -1;
    // Takes both bands together: marks at 10 to 20 in one and 40 to 50 in the other give 10 and
    // 50, gap included. Without marks, high stays -1 and the answer is false.
    for (int s = 0; s < 256; s++)
        if (marked[s] || other.marked[s]) {
            if (*low > s)
                *low = s;
            *high = s;
        }
    return *high >= 0;
}

// dx and dy are totals since the press, applied to the saved positions, so steps do not add up: a
// call with 5 and then one with 8 leaves the knot 8 pixels from its start. The order matters: mark
// the old band, take the limits, remove the knots, insert them again, mark the new band.
void MoveKnotsOfEditor(CurveEditor& editor, int dx, int dy, bool moveY, CurveBand* before, CurveBand* after)
{
    *before = CurveBand{};
    *after = CurveBand{};
    before->Mark(editor);
    // Limits from the unselected neighbours, taken before any knot leaves;
    // those neighbours never move during the drag.
    std::vector<CurveKnot*> moving;
    for (ListNode* n = editor.knots->GetHead(); n != NULL; n = n->next) {
        CurveKnot* knot = AsKnot(n);
        if (!knot->selected)
            continue;
        // The whole range is the limit unless the editor keeps its knots in order. Then, with
        // knots at 50, 100, 120 and 200 and the middle two selected, both get 50 to 200, so
        // selected knots do not limit each other.
        knot->minX = editor.xMin;
        knot->maxX = editor.xMax;
        if (editor.KeepsOrder()) {
            for (ListNode* p = knot->prev; p != NULL; p = p->prev)
                if (!AsKnot(p)->selected) {
                    knot->minX = AsKnot(p)->x;
                    break;
                }
            for (ListNode* q = knot->next; q != NULL; q = q->next)
                if (!AsKnot(q)->selected) {
                    knot->maxX = AsKnot(q)->x;
                    break;
                }
        }
        moving.push_back(knot);
    }
    // Removed only after the walk above, which follows the next pointers. With all of them out, a
    // moving knot is compared only with resting knots and those already put back, not with old
    // places of the others.
    for (CurveKnot* knot : moving)
        editor.knots->Remove(knot);

    const double offset = editor.Offset();
    for (CurveKnot* knot : moving) {
        // The offset is added to reach the shown position and taken off again for the stored one.
        // At one pixel per unit, savedX 390, offset 20 and dx 15 give 410, 425 and then 405, which
        // a period of 400 wraps to 5.
        double x = PixelToX(editor, XToPixel(editor, knot->savedX + offset) + dx) - offset;
        if (moveY) {
            double y = PixelToY(editor, YToPixel(editor, knot->savedY) + dy);
            knot->y = y < editor.yMin ? editor.yMin : y > editor.yMax ? editor.yMax : y;
        }
        // Wrapping comes before clamping; the other way round, a knot dragged over the seam would
        // stop at the end of the range.
        if (editor.wrap && editor.period > 0)
            x = Wrap(x, editor.period);
        knot->x = x < knot->minX ? knot->minX : x > knot->maxX ? knot->maxX : x;
        InsertInOrder(editor.knots, knot);
        // A knot that lands on another steps back against the drag: dragged right onto a taken 120
        // it tries 119, then 118. Dragged left, or only up or down, it steps to the right.
        double nudge = dx > 0 ? -1.0 : 1.0;
        while (EqualsAnother(editor, knot)) {
            // Taken out and inserted again at each step, since a new x, above all a wrapped one,
            // may belong elsewhere in the order.
            editor.knots->Remove(knot);
            knot->x += nudge;
            if (editor.wrap && editor.period > 0)
                knot->x = Wrap(knot->x, editor.period);
            InsertInOrder(editor.knots, knot);
        }
    }
    after->Mark(editor);
}

CurveKnot* CreateCurvePoint(CurveEditor* editor, double x, double y)
{
    Fractal* fractal = CurrentFractal();
    if (editor == NULL || fractal == NULL)
        return NULL;
    int channel = PaletteChannel(editor);
    // The ids are tried in turn: palette channels first, then the alpha editor while its views are
    // open, then the height curves.
    if (channel >= 0)
        return AddPaletteKnot(g_PaletteEditor, channel, x, y);
    if (editor->controlId == ALPHA_CURVE_EDITOR && AlphaViews() != NULL)
        return AddAlphaPoint(AlphaViews(), x, y);
    if (editor->IsHeightCurve())
        return AddHeightKnot(editor, fractal, x, y);
    return NULL;
}

void ShowCurvePosition(CurveEditor* editor, double x, double y)
{
    if (editor == NULL || !editor->IsHeightCurve())
        return;
    // Without knots there is no curve to evaluate, so the caption loses its value as it does
    // outside the range.
    if (x < editor->xMin || x > editor->xMax || editor->knots->IsEmpty()) {
        ShowHeightValue(editor->controlId, "");
        return;
    }
    // The value of the cubic curve the editor draws.
    Spline spline(NULL, SPLINE_CUBIC);
    // The count is set before the arrays are filled, and Compute needs all the points before
    // Evaluate can give a value.
    spline.SetCount(editor->knots->Count());
    int i = 0;
    for (ListNode* n = editor->knots->GetHead(); n != NULL; n = n->next, i++) {
        spline.X()[i] = AsKnot(n)->x;
        spline.Y()[i] = AsKnot(n)->y;
    }
    spline.Compute(SPLINE_END_CLAMPED);
    char text[32];
    // Three significant digits: 0.12345 shows as 0.123 and 12.345 as 12.3.
    snprintf(text, sizeof text, "%.3lg", spline.Evaluate(x));
    ShowHeightValue(editor->controlId, text);
}

void MoveSelectedKnots(CurveEditor* editor, int dx, int dy)
{
    Fractal* fractal = CurrentFractal();
    if (editor == NULL)
        return;
    std::vector<CurveEditor*> editors = LinkedEditors(editor);
    std::vector<CurveBand> before(editors.size()), after(editors.size());
    for (size_t i = 0; i < editors.size(); i++)
        MoveKnotsOfEditor(*editors[i], dx, dy, editors[i] == editor, &before[i], &after[i]);

    // The palette or alpha table is renewed before the fields are filled at the end, because
    // ShowCurveSelection reads its colours and greys from those tables.
    if (PaletteChannel(editor) >= 0 && fractal != NULL)
        ApplyPalette(fractal);
    else if (editor->controlId == ALPHA_CURVE_EDITOR && AlphaViews() != NULL)
        RefreshAlphaChannel(AlphaViews(), fractal, false, true);
    else if (editor->IsHeightCurve())
        editor->RedrawPlot();

    for (size_t i = 0; i < editors.size(); i++) {
        int low, high;
        // An editor with several knots but none selected has no marks and needs no repaint.
        if (!before[i].Extent(after[i], &low, &high))
            continue;
        const CurveEditor& e = *editors[i];
        double range = e.xMax - e.xMin;
        // Turns slots back into pixels, rounding outwards so that partly covered columns are
        // repainted too. With plotLeft 10, plotWidth 256 and a range of 0 to 255, slots 20 to 60
        // give the strip 30 to 70.
        int left = (int)floor(XToPixel(e, e.xMin + low * range / 255.0));
        int right = (int)ceil(XToPixel(e, e.xMin + high * range / 255.0));
        editors[i]->RedrawStrip(left, right);
    }
    // The fields follow the dragged knot, step by step.
    ShowCurveSelection(editor);
}

void CurveKnotsChanged(CurveEditor* editor, int change)
{
    Fractal* fractal = CurrentFractal();
    if (editor == NULL)
        return;
    // A move only refreshes the 3D view, without a commit, and needs nothing here for the palette
    // and alpha editors. Every other change value takes the path of a deletion below.
    if (change == CURVE_KNOTS_MOVED) {
        if (editor->IsHeightCurve() && MarkHeightsForRebuild(fractal))
            fractal->Redraw3D();
        return;
    }
    if (editor->IsHeightCurve()) {
        if (MarkHeightsForRebuild(fractal))
            fractal->Commit3DChange(0, "3D: Spline");
        editor->RedrawPlot();
    } else if (editor->controlId == ALPHA_CURVE_EDITOR) {
        if (AlphaViews() != NULL && fractal != NULL)
            RefreshAlphaChannel(AlphaViews(), fractal, false, true);
        editor->RedrawPlot();
    } else if (PaletteChannel(editor) >= 0) {
        if (fractal != NULL)
            ApplyPalette(fractal);
        for (int c = 0; c < 3; c++) {
            // A channel without an editor repaints the changed one instead, so that one is redrawn
            // even when no channel editor is found.
            CurveEditor* e = PaletteChannelEditor(c);
            (e != NULL ? e : editor)->RedrawPlot();
        }
    } else {
        editor->RedrawPlot();
    }
}

void ShowCurveSelection(CurveEditor* editor)
{
    Fractal* fractal = CurrentFractal();
    if (editor == NULL || !editor->focused || fractal == NULL)
        return;
    // Without a current or selected knot the fields keep what they show.
    CurveKnot* knot = ShownKnot(editor);
    if (knot == NULL)
        return;
    CurveFields fields{};
    fields.position = FormatInt(Round(knot->x));
    int channel = PaletteChannel(editor);
    if (channel >= 0) {
        RedrawPalettePreviews();
        const Palette& palette = fractal->palette;
        // The table entry under the knot: an offset of PALETTE_SIZE - 10 and a knot at 30 give
        // entry 20. One subtraction covers a single turn; an index still outside the table leaves
        // the fields unchanged.
        int index = Round(palette.offset) + Round(knot->x);
        if (index > PALETTE_SIZE - 1)
            index -= PALETTE_SIZE;
        if (index < 0 || index >= PALETTE_SIZE)
            return;
        const RGBQUAD& colour = palette.colorTable[index];
        fields.swatch = RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
        fields.red = FormatInt(colour.rgbRed);
        fields.green = FormatInt(colour.rgbGreen);
        fields.blue = FormatInt(colour.rgbBlue);
        double samples[3] = {palette.modelValues[0][index], palette.modelValues[1][index],
                             palette.modelValues[2][index]};
        // For an RGB palette the samples are shown as HSV, since the red, green and blue fields
        // already give the colour itself. The values are copied first because samples receives the
        // result.
        if (palette.colormodel == CM_RGB) {
            double rgb[3] = {samples[0], samples[1], samples[2]};
            RgbToModel(CM_HSV, rgb, samples);
        }
        for (int c = 0; c < 3; c++)
            fields.samples[c] = Format("%.0lf", samples[c]);
    } else if (editor->controlId == ALPHA_CURVE_EDITOR) {
        const AlphaChannel& alpha = fractal->alphaChannel;
        int period = editor->period > 0 ? editor->period : ALPHA_TABLE_SIZE;
        // With a period of 400, offset 390 and a knot at 25 give 415 and so 15. The remainder of a
        // negative sum is negative: -20 becomes 380 through the correction below.
        int index = (Round(alpha.offset) + Round(knot->x)) % period;
        if (index < 0)
            index += period;
        // The period may be longer than the table, so an index inside the period can still lie
        // past the table's end.
        if (index >= ALPHA_TABLE_SIZE)
            return;
        fields.grey = alpha.alphaTable[index];
        fields.value = FormatInt(fields.grey);
    } else {
        // Height curves have no value fields here; their value goes to the caption through
        // ShowCurvePosition.
        return;
    }
    ShowCurveFields(editor->controlId, fields);
}
