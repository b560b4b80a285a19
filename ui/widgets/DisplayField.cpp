// The curve editor's window: construction and teardown with its drawing
// objects, the repaint helpers, the position and undo reports, the linked
// palette channel editors and the window procedure.
#include "ui/widgets/DisplayField.h"

#include "foundation/Spline.h"
#include "calc/colour/PaletteEditor.h"
#include "document/colour/Palette.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

// Joins the curve editor to a window. Repaints take two ways: RedrawKnot only invalidates an area
// for a later WM_PAINT, while RedrawPlot and RedrawStrip call PaintNow, which draws into the
// backing bitmap and copies the area to the window at once. Linked palette channels are found
// through a shared table that the constructor fills and the destructor clears; Peers lists them
// and ForEachPeerKnot pairs their knots by list index. The window procedure offers each message to
// the input handler first and treats painting, focus and size itself.
const GradientStrip* g_PaletteGradient = NULL;

namespace {

PDisplayField* g_PaletteChannelEditors[3];

// The guide lines beside the current knot: every other pixel, drawn with a
// cosmetic alternate pen where the system has one.
HPEN MakeGuidePen()
{
    LOGBRUSH brush = {BS_SOLID, RGB(40, 40, 40), 0};
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, NULL);
    return pen != NULL ? pen : CreatePen(PS_DOT, 1, RGB(40, 40, 40));
}

}  // namespace

PDisplayField* PaletteChannelEditor(int channel)
{
    return channel >= 0 && channel < 3 ? g_PaletteChannelEditors[channel] : NULL;
}

PDisplayField::PDisplayField(PFrameWindow* ownerWindow, HWND parent, int id, int left, int top, int w, int h,
                             PControl* partnerControl)
    : dragStartX(0), dragStartY(0), spline(new Spline(this, SPLINE_CUBIC)), curvePen(NULL), dotPhase(0),
      dotStep(0.3), dotColor(0), bandX0(0), bandY0(0), bandX1(0), bandY1(0), dragState(CURVE_IDLE),
      partner(partnerControl), dc(NULL), backing(NULL), guidePen(MakeGuidePen()),
      knotBrush(CreateSolidBrush(RGB(0, 0, 0))), selectedPen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255))),
      currentPen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)))
{
    // Attach is given the id for the control base; this sets the curve editor's own copy, which
    // IsPaletteChannel reads below.
    CurveEditor::controlId = id;
    HWND window = CreateWindowExA(0, "vuzaz_displayfield", NULL, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP,
                                  left, top, w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_DISPLAYFIELD, ownerWindow, id, left, top, w, h, parent, false, true);
    // The device context has to be there before MakeBacking, which makes no bitmap without it.
    if (hwnd != NULL)
        dc = GetDC(hwnd);
    OnResize(w, h);
    MakeBacking(w, h);
    if (owner != NULL)
        owner->displayFields.Append(static_cast<ListNode*>(this));
    // The id gives the slot: 2002 - 2001 = 1 is the second channel.
    if (IsPaletteChannel())
        g_PaletteChannelEditors[id - PALETTE_CHANNEL_EDITOR] = this;
}

PDisplayField::~PDisplayField()
{
    ReleaseWindowObject();
    DropChildRecord();
    if (owner != NULL) {
        if (owner->displayFields.IndexOf(static_cast<ListNode*>(this)) >= 0)
            owner->displayFields.Remove(static_cast<ListNode*>(this));
        if (owner->activeDisplayField == this)
            owner->activeDisplayField = NULL;
    }
    // The slot is searched by address, not by id, because a newer editor with the same id may have
    // taken it.
    for (PDisplayField*& editor : g_PaletteChannelEditors)
        if (editor == this)
            editor = NULL;
    if (dc != NULL)
        ReleaseDC(hwnd, dc);
    DeleteObject(backing);
    DeleteObject(guidePen);
    DeleteObject(knotBrush);
    DeleteObject(selectedPen);
    DeleteObject(currentPen);
    delete spline;
}

void PDisplayField::MakeBacking(int w, int h)
{
    if (backing != NULL)
        DeleteObject(backing);
    // With an empty size or no device context the backing stays null, and PaintNow then draws
    // nothing.
    backing = NULL;
    if (dc != NULL && w > 0 && h > 0)
        backing = CreateCompatibleBitmap(dc, w, h);
    width = w;
    height = h;
}

bool PDisplayField::IsLinked() const
{
    return IsPaletteChannel() && GetCurrentKnotMode() != KNOTMODE_EACH;
}

std::vector<PDisplayField*> PDisplayField::Peers()
{
    std::vector<PDisplayField*> peers;
    if (IsLinked())
        for (PDisplayField* editor : g_PaletteChannelEditors)
            if (editor != NULL && editor != this)
                peers.push_back(editor);
    // This editor comes first and is in the list even when nothing is linked; linked from channel
    // 1 the order is 1, 0, 2.
    peers.insert(peers.begin(), this);
    return peers;
}

void PDisplayField::ForEachPeerKnot(const CurveKnot* knot, void (*action)(PDisplayField*, CurveKnot*))
{
    // Twins are matched by place in the list, not by position, so linked channels have to keep
    // their knots in the same order. The action also runs on this editor's own knot; a knot that
    // is not in the list causes no action.
    const int index = knots->IndexOf(knot);
    if (index < 0)
        return;
    for (PDisplayField* peer : Peers()) {
        // A channel may hold fewer knots than this one: it is left alone.
        CurveKnot* twin = AsKnot(peer->knots->GetAt(index));
        if (twin != NULL)
            action(peer, twin);
    }
}

void PDisplayField::DeselectPeersOf(const CurveKnot* knot)
{
    // The walk includes this editor, so its own selection is cleared too.
    ForEachPeerKnot(knot, [](PDisplayField* peer, CurveKnot*) { peer->DeselectAll(); });
}

void PDisplayField::RedrawKnot(const CurveKnot* knot, bool fullHeight)
{
    if (hwnd == NULL || knot == NULL)
        return;
    double px, py;
    ValueToPixel(ShownX(knot), knot->y, &px, &py);
    RECT area;
    // The area covers the knot's square with its right edge exclusive: px = 50 gives left 46 and
    // right 55, columns 46 to 54.
    area.left = NearestInt(px - 4);
    area.right = (int)(px + 5.5);
    area.top = fullHeight ? 0 : NearestInt(py - 4);
    area.bottom = fullHeight ? height : (int)(py + 5.5);
    InvalidateRect(hwnd, &area, FALSE);
}

void PDisplayField::PaintNow(const RECT& area)
{
    if (dc == NULL || backing == NULL)
        return;
    // The bitmap is as large as the window, so both sides of the copy use the same coordinates. It
    // must be selected out again before the memory context goes, since MakeBacking deletes it on
    // the next resize.
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, backing);
    Paint(memory, area);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left, area.top,
           SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void PDisplayField::RedrawPlot()
{
    // The whole field, not the plot alone: a knot's square at the plot's
    // edge reaches into the margin, and the knot may have left that place.
    RECT field = {0, 0, width, height};
    PaintNow(field);
}

void PDisplayField::RedrawStrip(int x0, int x1)
{
    // The widening matches the reach of a knot's square in RedrawKnot, so a knot centred on x0 or
    // x1 is painted whole.
    RECT strip = {x0 - 4, 0, x1 + 5, height};
    PaintNow(strip);
}

void PDisplayField::DeselectAll()
{
    for (ListNode* n = knots->GetHead(); n != NULL; n = n->next) {
        AsKnot(n)->selected = 0;
        RedrawKnot(AsKnot(n), true);
    }
}

void PDisplayField::SelectRange(CurveKnot* start, CurveKnot* end)
{
    if (start == NULL || end == NULL)
        return;
    // End must be in the same list, or the walk would go round without stopping. In a list of
    // five, from index 4 to index 1 it marks 4 and 0. Equal start and end mark nothing and only
    // repaint the knot.
    for (CurveKnot* knot = start; knot != end;) {
        knot->selected = 1;
        RedrawKnot(knot, true);
        knot = AsKnot(knot->next != NULL ? knot->next : knots->GetHead());
    }
    RedrawKnot(end, true);
}

void PDisplayField::ShowPosition(double x, double y)
{
    const bool inside = x >= xMin && x <= xMax && y >= yMin && y <= yMax;
    if (partner != NULL && partner->hwnd != NULL) {
        if (!inside)
            partner->SetWindowText("- - -");
        else if (IsPaletteChannel())
            partner->SetTextInt(NearestInt(x));
        else
            partner->SetTextFixed(x, 1);
    }
    // Outside the ranges the callback gets a position one below xMin, which no position inside can
    // equal.
    g_UiHandlers.ShowCurvePosition(this, inside ? x : xMin - 1, y);
}

void PDisplayField::RecordUndo(const char* text)
{
    // Without a current fractal there is nothing to attach the step to, and the call does nothing.
    Fractal* fractal = CurrentFractal();
    if (fractal == NULL)
        return;
    if (text == NULL)
        text = IsPaletteChannel() ? "Palette changed"
               : controlId == ALPHA_CURVE_EDITOR ? "Alpha Channel changed"
                                                 : "Height Field changed";
    AddUndoStep(fractal, text);
}

LRESULT CALLBACK DisplayFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PDisplayField* editor = static_cast<PDisplayField*>(static_cast<PControl*>(WindowObject(hwnd)));
    if (editor == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result;
    if (HandleWidgetInput(editor, editor, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        editor->PaintNow(paint.rcPaint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased: PaintNow covers the area from the bitmap, and an erase
        // before it would flicker.
        return 1;
    case WM_SETCURSOR:
        // Shows the cursor that the mouse handling chose last, or the arrow before any choice.
        SetCursor(g_Toolkit.currentCursor != NULL ? g_Toolkit.currentCursor : LoadCursorA(NULL, IDC_ARROW));
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, NULL, FALSE);
        if (editor->owner != NULL) {
            // One editor per owner carries the flag. WM_KILLFOCUS leaves it set, so the editor
            // still counts as the focused one while the user is in another control. It has to be
            // set before ShowCurveSelection, which depends on it.
            for (ListNode* n = editor->owner->displayFields.GetHead(); n != NULL; n = n->next)
                static_cast<PDisplayField*>(n)->focused = false;
            editor->owner->activeDisplayField = editor;
        }
        editor->focused = true;
        g_UiHandlers.ShowCurveSelection(editor);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_SIZE:
        // The bitmap and the plot rectangle must follow the same size, otherwise the curve would
        // be mapped to pixels the bitmap lacks or leave part of it unused.
        editor->MakeBacking(LOWORD(lParam), HIWORD(lParam));
        editor->OnResize(LOWORD(lParam), HIWORD(lParam));
        break;
    }
    return DefaultWidgetProc(hwnd, message, wParam, lParam);
}
