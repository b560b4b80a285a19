// The curve editor's mouse and keys. A press on a knot starts a drag that
// moves the selection by the pointer's offset since the press; a press on
// free space draws an inverted rubber band that selects the knots inside
// on release (Shift adds to the selection, an empty band shrinks it to the
// current knot). A double click, or a press with Ctrl, adds a knot. Keys
// delete, walk the current knot and nudge the selection.
#include "document/Selection.h"
#include "ui/widgets/DisplayField.h"

#include <math.h>

#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "ui/KeyCodes.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

namespace {

// Turns mouse actions and key codes into selection changes and knot moves. OnMouse keeps its state
// in dragState between calls: a press sets it, moves act on it and the release resets it.
// PressKnot and MoveByKey save all positions first, which gives the move its starting point and
// lets the release tell whether anything changed. Selection and current knot are changed through
// the peer helpers so that linked palette channels follow, while moving and adding go to
// g_UiHandlers. The cursor is stored in g_Toolkit, where the window procedure's WM_SETCURSOR case
// finds it.
void SetCurrentCursor(LPCSTR cursor)
{
    g_Toolkit.currentCursor = LoadCursorA(NULL, cursor);
    SetCursor(g_Toolkit.currentCursor);
}

}  // namespace

void RedrawCurvePlot(CurveEditor* editor, int)
{
    // The call is virtual: an editor with a window repaints at once, a windowless one does
    // nothing.
    editor->RedrawPlot();
}

CurveKnot* PDisplayField::HitKnot(int x, int y)
{
    for (ListNode* n = knots->GetHead(); n != NULL; n = n->next) {
        double px, py;
        ValueToPixel(ShownX(AsKnot(n)), AsKnot(n)->y, &px, &py);
        // A knot drawn at 50.4 is taken as 50 and is hit from 45 to 55. Where squares overlap, the
        // first knot in list order wins.
        if (abs(x - NearestInt(px)) <= 5 && abs(y - NearestInt(py)) <= 5)
            return AsKnot(n);
    }
    return NULL;
}

void PDisplayField::SaveAllPositions()
{
    // All three channels are saved whether linked or not. The call after the loop serves editors
    // that are not palette channels, and one whose table slot a newer editor took.
    if (IsPaletteChannel()) {
        for (int c = 0; c < 3; c++)
            if (PDisplayField* editor = PaletteChannelEditor(c))
                editor->SaveKnotPositions();
    }
    SaveKnotPositions();
}

void PDisplayField::PressKnot(CurveKnot* knot, bool shift, int x, int y)
{
    // Capture keeps the moves and the release coming when the pointer leaves the window.
    SetCapture(hwnd);
    dragStartX = x;
    dragStartY = y;
    dragState = CURVE_DRAGGING_KNOTS;
    // A plain press reduces the selection to this knot, even if it was one of several selected, so
    // dragging a group takes Shift. With Shift the knot is added, and the current knot stays as it
    // was.
    if (!shift) {
        DeselectPeersOf(knot);
        ForEachPeerKnot(knot, [](PDisplayField* peer, CurveKnot* twin) {
            *peer->current = twin;
            twin->selected = 1;
        });
    } else {
        ForEachPeerKnot(knot, [](PDisplayField*, CurveKnot* twin) { twin->selected = 1; });
    }
    g_UiHandlers.ShowCurveSelection(this);
    ForEachPeerKnot(knot, [](PDisplayField* peer, CurveKnot* twin) { peer->RedrawKnot(twin, true); });
    // These positions are what OnMouse compares with on release to decide about the undo step.
    SaveAllPositions();
}

void PDisplayField::DrawBand()
{
    RECT band = {bandX0 < bandX1 ? bandX0 : bandX1, bandY0 < bandY1 ? bandY0 : bandY1,
                 bandX0 < bandX1 ? bandX1 : bandX0, bandY0 < bandY1 ? bandY1 : bandY0};
    RECT limit = {plotLeft - 2, plotTop - 2, plotRight + 2, plotBottom + 2};
    if (!IntersectRect(&band, &band, &limit) && !(band.left == band.right || band.top == band.bottom))
        return;
    band.left = band.left < limit.left ? limit.left : band.left;
    band.top = band.top < limit.top ? limit.top : band.top;
    band.right = band.right > limit.right ? limit.right : band.right;
    band.bottom = band.bottom > limit.bottom ? limit.bottom : band.bottom;
    if (dc == NULL || band.right < band.left || band.bottom < band.top)
        return;
    // Four inverted 1-pixel lines: drawing the band twice erases it.
    const int w = band.right - band.left + 1, h = band.bottom - band.top + 1;
    // The sides leave out the corner pixels, which the top and bottom lines invert; inverted
    // twice, a corner would vanish. A band from (10, 10) to (20, 15) has h = 6 and sides of 4
    // pixels, rows 11 to 14. The tests on w and h keep a single line from being drawn over itself.
    if (h > 2) {
        PatBlt(dc, band.left, band.top + 1, 1, h - 2, DSTINVERT);
        if (w > 1)
            PatBlt(dc, band.right, band.top + 1, 1, h - 2, DSTINVERT);
    }
    PatBlt(dc, band.left, band.top, w, 1, DSTINVERT);
    if (h > 1)
        PatBlt(dc, band.left, band.bottom, w, 1, DSTINVERT);
}

int PDisplayField::SelectKnotsInBand()
{
    const double left = bandX0 < bandX1 ? bandX0 : bandX1, right = bandX0 < bandX1 ? bandX1 : bandX0;
    const double top = bandY0 < bandY1 ? bandY0 : bandY1, bottom = bandY0 < bandY1 ? bandY1 : bandY0;
    // The band counts only as far as two pixels outside the plot, the limit DrawBand uses too.
    const double clipLeft = left < plotLeft - 2 ? plotLeft - 2 : left;
    const double clipRight = right > plotRight + 2 ? plotRight + 2 : right;
    const double clipTop = top < plotTop - 2 ? plotTop - 2 : top;
    const double clipBottom = bottom > plotBottom + 2 ? plotBottom + 2 : bottom;
    int count = 0;
    for (ListNode* n = knots->GetHead(); n != NULL; n = n->next) {
        double px, py;
        ValueToPixel(ShownX(AsKnot(n)), AsKnot(n)->y, &px, &py);
        if (px < clipLeft || px > clipRight || py < clipTop || py > clipBottom)
            continue;
        count++;
        // Only this editor's knots are tested against the band; their twins are marked by index,
        // wherever they lie in their own plots.
        ForEachPeerKnot(AsKnot(n), [](PDisplayField* peer, CurveKnot* twin) {
            twin->selected = 1;
            peer->RedrawKnot(twin, true);
        });
    }
    return count;
}

void PDisplayField::EndBand(bool shift)
{
    // The band on the screen has the same corners, so this second drawing removes it. It must come
    // before the knots are repainted.
    DrawBand();
    // A first pass counts the knots inside; the selection is cleared
    // (unless Shift adds to it) and they are marked again.
    std::vector<unsigned char> before;
    for (ListNode* n = knots->GetHead(); n != NULL; n = n->next)
        before.push_back(AsKnot(n)->selected);
    int inside = SelectKnotsInBand();
    if (inside > 0) {
        if (!shift) {
            for (PDisplayField* peer : Peers())
                peer->DeselectAll();
            SelectKnotsInBand();
        }
        CurveKnot* now = Current();
        // The current knot has to be a selected one. If the band left it out, the first selected
        // knot in list order takes over, in the peers as well.
        if (now == NULL || !now->selected) {
            for (ListNode* n = knots->GetHead(); n != NULL; n = n->next)
                if (AsKnot(n)->selected) {
                    ForEachPeerKnot(AsKnot(n), [](PDisplayField* peer, CurveKnot* twin) {
                        *peer->current = twin;
                        twin->selected = 1;
                        peer->RedrawKnot(twin, true);
                    });
                    break;
                }
        }
        // A linked channel that held none of the knots keeps its current one.
        for (PDisplayField* peer : Peers())
            if (peer->Current() != NULL && !peer->Current()->selected) {
                bool any = false;
                // The current knot is marked only if its channel has no selected knot at all.
                for (ListNode* n = peer->knots->GetHead(); n != NULL && !any; n = n->next)
                    any = AsKnot(n)->selected != 0;
                if (!any)
                    peer->Current()->selected = 1;
            }
        g_UiHandlers.ShowCurveSelection(this);
        return;
    }
    // Shift is not looked at here: an empty band drops the earlier selection either way.
    for (PDisplayField* peer : Peers()) {
        peer->DeselectAll();
        if (peer->Current() != NULL) {
            peer->Current()->selected = 1;
            peer->RedrawKnot(peer->Current(), true);
        }
    }
}

void PDisplayField::AddKnotAt(double vx, double vy)
{
    // NULL leaves no knot out of the test, so a position that is already taken adds nothing.
    if (!IsPositionFree(vx, NULL))
        return;
    if (g_UiHandlers.CreateCurvePoint(this, vx, vy) != NULL)
        RedrawPlot();
}

void PDisplayField::OnMouse(int x, int y, int action)
{
    if ((IsPaletteChannel() && CurrentFractal() == NULL) || knots->IsEmpty() || Current() == NULL)
        return;
    const bool shift = WidgetShiftDown();
    if (action == MA_LEFT_UP) {
        ReleaseCapture();
        if (dragState == CURVE_DRAGGING_KNOTS) {
            dragState = CURVE_IDLE;
            // A click that moved nothing is no change.
            bool moved = false;
            // Every linked channel is asked, since a drag may have moved only knots of another
            // one.
            for (PDisplayField* peer : Peers())
                moved = moved || peer->MovedSinceSaved();
            if (moved)
                RecordUndo(NULL);
        } else if (dragState == CURVE_DRAWING_BAND) {
            dragState = CURVE_IDLE;
            EndBand(shift);
        }
    } else if (action == MA_MOVE) {
        if (dragState == CURVE_DRAGGING_KNOTS) {
            // The offset is the total since the press, not since the last move: pressed at 100,
            // with the pointer at 103 and then 107, it is 3 and then 7. It therefore belongs to
            // the saved positions, not to the ones already moved.
            g_UiHandlers.MoveSelectedKnots(this, (int)(x - dragStartX), (int)(y - dragStartY));
            if (IsHeightCurve())
                g_UiHandlers.CurveKnotsChanged(this, 0);
        } else if (dragState == CURVE_DRAWING_BAND) {
            // The old band is removed with its old corners before they change. Each drawing needs
            // its partner at the same corners, or inverted lines would stay on the plot.
            DrawBand();
            bandX1 = x;
            bandY1 = y;
            DrawBand();
        }
    }
    const bool insidePlot = x >= plotLeft && x <= plotRight && y >= plotTop && y <= plotBottom;
    // A press outside the plot starts nothing, and during a drag the cursor keeps its shape.
    if (insidePlot && dragState != CURVE_DRAGGING_KNOTS && action != MA_LEFT_UP) {
        double vx, vy;
        PixelToValue(x, y, &vx, &vy);
        // The pointer is at a shown position, while knots store the position without the offset.
        // With offset 300 and period 360, a click at 40 gives -260 and then 100, which is shown at
        // 40 again.
        if (wrap) {
            vx = NearestInt(vx) - NearestInt(Offset());
            if (vx < 0)
                vx += period;
        }
        CurveKnot* hit = HitKnot(x, y);
        // The order of the cases matters: a double click adds even over a knot, while a press on a
        // knot drags it even with Ctrl held.
        if (action == MA_LEFT_DOUBLE) {
            AddKnotAt(vx, vy);
            // The search is repeated so that the hand cursor appears over a knot just added.
            hit = HitKnot(x, y);
        } else if (action == MA_LEFT_DOWN && hit != NULL) {
            PressKnot(hit, shift, x, y);
        } else if (action == MA_LEFT_DOWN && WidgetControlDown()) {
            AddKnotAt(vx, vy);
            hit = HitKnot(x, y);
        } else if (action == MA_LEFT_DOWN) {
            dragState = CURVE_DRAWING_BAND;
            bandX0 = bandX1 = x;
            bandY0 = bandY1 = y;
            SetCapture(hwnd);
            DrawBand();
        }
        SetCurrentCursor(hit != NULL ? IDC_HAND : IDC_CROSS);
    }
    double px, py;
    // PixelToValue would clamp to the ranges; ShowPosition needs the raw values to notice that the
    // pointer is outside.
    px = xMin + (x - plotLeft) * (xMax - xMin) / (plotWidth - 1);
    py = yMin + (plotBottom - y) * (yMax - yMin) / (plotHeight - 1);
    ShowPosition(px, py);
}

void PDisplayField::StepCurrent(bool forward, bool shift)
{
    CurveKnot* old = Current();
    CurveKnot* next;
    if (old == NULL)
        next = AsKnot(forward ? knots->GetTail() : knots->GetHead());
    else if (forward)
        next = AsKnot(old->next != NULL ? old->next : knots->GetHead());
    else
        next = AsKnot(old->prev != NULL ? old->prev : knots->GetTail());
    if (!shift)
        DeselectPeersOf(next);
    // The old knot needs a repaint even with Shift, because it no longer is the current one.
    if (old != NULL)
        ForEachPeerKnot(old, [](PDisplayField* peer, CurveKnot* twin) { peer->RedrawKnot(twin, true); });
    ForEachPeerKnot(next, [](PDisplayField* peer, CurveKnot* twin) {
        *peer->current = twin;
        twin->selected = 1;
        peer->RedrawKnot(twin, true);
    });
    g_UiHandlers.ShowCurveSelection(this);
}

void PDisplayField::JumpCurrent(bool home, bool shift)
{
    CurveKnot* old = Current();
    // Home and End go by the shown position, which on a wrapped curve need not be the ends of the
    // list.
    CurveKnot* next = home ? FindFirstKnot() : FindLastKnot();
    if (!shift)
        DeselectPeersOf(next);
    ForEachPeerKnot(next, [](PDisplayField* peer, CurveKnot* twin) {
        *peer->current = twin;
        twin->selected = 1;
    });
    if (shift) {
        // The range runs from the left knot to the right one as shown, and SelectRange goes on
        // from the tail to the head where the offset wraps. It leaves its end unmarked: for End
        // that is the new knot, marked above, and for Home the old one, which keeps its state. The
        // indices are found once, as twins share them.
        const int from = knots->IndexOf(home ? next : old), to = knots->IndexOf(home ? old : next);
        for (PDisplayField* peer : Peers())
            peer->SelectRange(AsKnot(peer->knots->GetAt(from)), AsKnot(peer->knots->GetAt(to)));
    } else {
        if (old != NULL)
            ForEachPeerKnot(old, [](PDisplayField* peer, CurveKnot* twin) { peer->RedrawKnot(twin, true); });
        ForEachPeerKnot(next, [](PDisplayField* peer, CurveKnot* twin) { peer->RedrawKnot(twin, true); });
    }
    g_UiHandlers.ShowCurveSelection(this);
}

// A key move in values becomes whole pixels, at least one: where one unit
// is narrower than a pixel the knots still move by a pixel's worth.
void PDisplayField::MoveByKey(int code)
{
    // Each key press starts from the positions of this moment, not from those of an earlier drag.
    SaveAllPositions();
    double mx = 0, my = 0;
    switch (code) {
    // The page keys move by a sixteenth of the range, 6.25 for a range of 0..100.
    case KEY_PRIOR: my = (yMax - yMin) / 16; break;
    case KEY_NEXT: my = -(yMax - yMin) / 16; break;
    case KEY_UP: my = 1; break;
    case KEY_DOWN: my = -1; break;
    case KEY_LEFT: mx = -1; break;
    case KEY_RIGHT: mx = 1; break;
    }
    double px, py, zx, zy;
    // Mapping the move and the origin and taking the difference leaves only the scale, as the
    // margins and range starts cancel out. A move upwards comes out negative, as pixel rows count
    // downwards.
    ValueToPixel(mx, my, &px, &py);
    ValueToPixel(0, 0, &zx, &zy);
    double offsets[2] = {px - zx, py - zy};
    int pixels[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        if (offsets[i] == 0)
            continue;
        double magnitude = fabs(offsets[i]) < 1 ? 1 : fabs(offsets[i]);
        // Fractions above about 0.01 round up. With a range of 0..100 on a plot 101 pixels high,
        // Page Up gives -6.25, then 6.25 + 0.99 = 7.24, so -7 pixels; a step of 0.36 pixels is
        // first raised to 1 and stays 1.
        int whole = (int)(magnitude + 0.99);
        pixels[i] = offsets[i] < 0 ? -whole : whole;
    }
    g_UiHandlers.MoveSelectedKnots(this, pixels[0], pixels[1]);
    if (IsHeightCurve())
        g_UiHandlers.CurveKnotsChanged(this, 0);
    // Unlike the release of a drag, this does not ask whether a knot really moved.
    RecordUndo(NULL);
}

void PDisplayField::OnKey(int code)
{
    // The bound data keep a knot and a current knot; without them no key
    // has anything to work on.
    if (knots->IsEmpty() || Current() == NULL)
        return;
    const bool ctrl = WidgetControlDown(), shift = WidgetShiftDown();
    switch (code) {
    case KEY_DELETE:
    case KEY_BACK:
        // Each linked channel deletes its own selected knots and keeps at least one. All channels
        // must be done before the callback and the undo step, which would otherwise meet half a
        // deletion.
        for (PDisplayField* peer : Peers())
            peer->DeleteSelectedKnots();
        g_UiHandlers.CurveKnotsChanged(this, 1);
        RecordUndo(NULL);
        g_UiHandlers.ShowCurveSelection(this);
        break;
    case KEY_LEFT:
    case KEY_RIGHT:
        // Ctrl makes the arrows walk along the knots; without it they move the selection.
        if (ctrl) {
            StepCurrent(code == KEY_RIGHT, shift);
            break;
        }
        MoveByKey(code);
        break;
    case KEY_HOME:
    case KEY_END:
        JumpCurrent(code == KEY_HOME, shift);
        break;
    case KEY_PRIOR:
    case KEY_NEXT:
    case KEY_UP:
    case KEY_DOWN:
        // With Ctrl held, these four keys do nothing.
        if (!ctrl)
            MoveByKey(code);
        break;
    }
}
