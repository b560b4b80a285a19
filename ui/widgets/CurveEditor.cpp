// The windowless part of the curve editor: ranges, mapping and the knot
// operations.
#include "ui/widgets/CurveEditor.h"

#include <math.h>

// Maps curve values to plot pixels and back, and works on a sorted knot list with one current
// knot. The data are reached through pointers that start at the object's own members, so once an
// owner rebinds them the same methods act on the owner's list. OnResize has to run with a real
// size before either mapping, because the plot width and height start at zero. SaveKnotPositions
// takes the snapshot that MovedSinceSaved later compares with.
CurveEditor::CurveEditor()
    : controlId(0), yMin(0), yMax(100), valueMin(-500), valueMax(500), xMin(0), xMax(256),
      mode(&ownMode), knots(&ownKnots), offset(&ownOffset), current(&ownCurrent),
      keepOrder(&ownKeepOrder), wrap(false), period(0), plotLeft(3), plotTop(3), plotRight(0),
      plotBottom(0), plotWidth(0), plotHeight(0), focused(false), ownMode(0), ownOffset(0),
      ownCurrent(nullptr), ownKeepOrder(0)
{
}

CurveEditor::~CurveEditor()
{
    ownKnots.DeleteAllNodes();
}

void CurveEditor::OnResize(int width, int height)
{
    // The right and bottom edges are inclusive: a width of 100 with plotLeft 3 gives plotRight 96
    // and plotWidth 94, columns 3 to 96.
    plotRight = width - plotLeft - 1;
    plotBottom = height - plotTop - 1;
    plotWidth = plotRight - plotLeft + 1;
    plotHeight = plotBottom - plotTop + 1;
}

// A plot of n pixels has n - 1 steps, so xMax lands exactly on plotRight; y runs upwards, so yMin
// lands on plotBottom. With plotLeft 3, plotWidth 94 and a range of 0..256, x = 128 gives 3 + 93 *
// 0.5 = 49.5. Neither range may be empty, as its length is the divisor.
void CurveEditor::ValueToPixel(double x, double y, double* px, double* py) const
{
    *px = plotLeft + (plotWidth - 1) * (x - xMin) / (xMax - xMin);
    *py = plotBottom - (plotHeight - 1) * (y - yMin) / (yMax - yMin);
}

void CurveEditor::PixelToValue(double px, double py, double* x, double* y) const
{
    double vx = xMin + (px - plotLeft) * (xMax - xMin) / (plotWidth - 1);
    double vy = yMin + (plotBottom - py) * (yMax - yMin) / (plotHeight - 1);
    *x = vx < xMin ? xMin : vx > xMax ? xMax : vx;
    *y = vy < yMin ? yMin : vy > yMax ? yMax : vy;
}

CurveKnot* CurveEditor::AddKnot(double x, double y)
{
    // The list is searched with the rounded position: 10.6 becomes 11 and goes before the first
    // knot beyond 11.
    CurveKnot* knot = new CurveKnot(NearestInt(x), y);
    for (ListNode* n = knots->GetHead(); n != nullptr; n = n->next)
        if (AsKnot(n)->x > knot->x) {
            knots->InsertBefore(knot, n);
            return knot;
        }
    knots->Append(knot);
    return knot;
}

bool CurveEditor::IsPositionFree(double x, const CurveKnot* ignored) const
{
    for (ListNode* n = knots->GetHead(); n != nullptr; n = n->next)
        if (n != ignored && fabs(AsKnot(n)->x - x) < 0.01)
            return false;
    return true;
}

namespace {

// The shown position as the first/last-knot search takes it: the offset
// added unrounded, less one period when wrapping past it.
double SearchPosition(const CurveEditor& editor, const CurveKnot* knot)
{
    // With period 360 and offset 300, a knot at 100 gives 400 and is taken as 40.
    double shown = knot->x + editor.Offset();
    if (editor.wrap && shown >= editor.period)
        shown -= editor.period;
    return shown;
}

}  // namespace

CurveKnot* CurveEditor::FindFirstKnot() const
{
    CurveKnot* best = nullptr;
    for (ListNode* n = knots->GetHead(); n != nullptr; n = n->next)
        if (best == nullptr || SearchPosition(*this, AsKnot(n)) < SearchPosition(*this, best))
            best = AsKnot(n);
    return best;
}

CurveKnot* CurveEditor::FindLastKnot() const
{
    CurveKnot* best = nullptr;
    for (ListNode* n = knots->GetHead(); n != nullptr; n = n->next)
        if (best == nullptr || SearchPosition(*this, AsKnot(n)) > SearchPosition(*this, best))
            best = AsKnot(n);
    return best;
}

void CurveEditor::DeleteSelectedKnots()
{
    ListNode* n = knots->GetHead();
    // The count is tested again before each removal, so when all knots are selected the last one
    // in the list survives.
    while (n != nullptr && knots->Count() > 1) {
        ListNode* next = n->next;
        CurveKnot* knot = AsKnot(n);
        if (knot->selected) {
            // The replacement is chosen while the knot is still linked. Without a next knot it is
            // the tail itself, and the knot before it exists because the count is above one.
            if (*current == knot)
                *current = next != nullptr ? AsKnot(next) : AsKnot(knots->GetTail() == n ? n->prev : knots->GetTail());
            knots->Remove(knot);
            delete knot;
        }
        n = next;
    }
    if (*current != nullptr)
        (*current)->selected = 1;
}

void CurveEditor::SaveKnotPositions()
{
    for (ListNode* n = knots->GetHead(); n != nullptr; n = n->next) {
        AsKnot(n)->savedX = AsKnot(n)->x;
        AsKnot(n)->savedY = AsKnot(n)->y;
    }
}

bool CurveEditor::MovedSinceSaved() const
{
    // The comparison is exact, so even the smallest move counts.
    for (ListNode* n = knots->GetHead(); n != nullptr; n = n->next)
        if (AsKnot(n)->x != AsKnot(n)->savedX || AsKnot(n)->y != AsKnot(n)->savedY)
            return true;
    return false;
}
