// Mouse input of escape-time fractal windows (and of every type that moves
// by dragging): a left press starts a drag that, past 5 pixels, moves the
// view, or edits the selection box when one is shown or the box modifier
// is held; double clicks zoom at the point or into the box; a layer drags
// with Control; a move with a parameter pick armed picks the point.
#include "app/FractalMouse.h"
#include "app/FractalMouseParts.h"

#include <stdlib.h>

#include "document/FractalTask.h"
#include "calc/task/TaskLifecycle.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "files/settings/Settings.h"
#include "foundation/MessageBox.h"
#include "foundation/Util.h"
#include "document/Selection.h"
#include "toolwindows/ComplexPick.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "document/FractalKinds.h"

ParameterPickTarget g_ParameterPick;

int BoxModeAt(const SelectionBox& b, int x, int y)
{
    const int midX = (b.x1 + b.x2) / 2, midY = (b.y1 + b.y2) / 2;
    struct Handle {
        int x, y, mode;
    } const handles[] = {
        {b.x1, b.y1, BOX_CORNER_X1Y1}, {b.x1, b.y2, BOX_CORNER_X1Y2}, {b.x2, b.y1, BOX_CORNER_X2Y1},
        {b.x2, b.y2, BOX_CORNER_X2Y2}, {midX, b.y1, BOX_EDGE_Y1},     {midX, b.y2, BOX_EDGE_Y2},
        {b.x2, midY, BOX_EDGE_X2},     {b.x1, midY, BOX_EDGE_X1},
    };
    for (const Handle& h : handles)
        if (Near(x, y, h.x, h.y, 4))
            return h.mode;
    if (b.x1 < x && x < b.x2 && b.y2 < y && y < b.y1)
        return BOX_MOVING;
    return BOX_IDLE;
}

SelectionBox DragSelectionBox(const SelectionBox& box, const SelectionBox& saved, int mode,
                              double aspect, int startX, int startY, int x, int y)
{
    SelectionBox b = box;
    switch (mode) {
    case BOX_MOVING:
        b = {saved.x1 + x - startX, saved.x2 + x - startX, saved.y1 + y - startY, saved.y2 + y - startY};
        break;
    case BOX_EDGE_X1: b.x1 = x; break;
    case BOX_EDGE_Y1: b.y1 = y; break;
    case BOX_EDGE_X2: b.x2 = x; break;
    case BOX_EDGE_Y2: b.y2 = y; break;
    case BOX_CORNER_X1Y1:
    case BOX_CORNER_X2Y1:
    case BOX_CORNER_X2Y2:
    case BOX_CORNER_X1Y2: {
        // The dragged corner's fields; the opposite corner stays.
        int* cx = mode == BOX_CORNER_X1Y1 || mode == BOX_CORNER_X1Y2 ? &b.x1 : &b.x2;
        int* cy = mode == BOX_CORNER_X1Y1 || mode == BOX_CORNER_X2Y1 ? &b.y1 : &b.y2;
        const int fixedX = cx == &b.x1 ? b.x2 : b.x1;
        const int fixedY = cy == &b.y1 ? b.y2 : b.y1;
        if (x == fixedX || y == fixedY || aspect <= 0)
            break;
        // The larger of the two boxes of this aspect that reach the mouse.
        const double w = abs(x - fixedX), h = abs(y - fixedY);
        double across, down;
        if (w / aspect >= h) {
            across = w;
            down = w / aspect;
        } else {
            across = h * aspect;
            down = h;
        }
        *cx = fixedX + (x > fixedX ? (int)across : -(int)across);
        *cy = fixedY + (y > fixedY ? (int)down : -(int)down);
        break;
    }
    default:
        break;
    }
    return b;
}

bool HasBox(const FractalTask* t)
{
    return t->mouseMode != BOX_NONE && t->selectionBox[0] != NOT_SET;
}

void ShowBox(Fractal* f, const SelectionBox& b)
{
    if (f->task == nullptr)
        return;
    f->task->mouseMode = BOX_IDLE;
    f->task->selectionBoxShown = 1;
    f->SetSelectionBox(b.x1, b.y1, b.x2, b.y2);
}

namespace {

SelectionBox BoxOf(const FractalTask* t)
{
    return {t->selectionBox[0], t->selectionBox[1], t->selectionBox[2], t->selectionBox[3]};
}

void SetBox(Fractal* f, const SelectionBox& b)
{
    f->SetSelectionBox(b.x1, b.y1, b.x2, b.y2);
}

double ZoomFactorFor(const ModifierKeys& keys)
{
    return keys.shift ? ZoomFactor2 : ZoomFactor1;
}

// An image fractal shows a loaded picture; its zoom needs the real fractal.
void OfferRealFractal(Fractal* f)
{
    if (f->linkedFractal == nullptr)
        return;
    int answer = PMessageBox(MB_STYLE_YESNOCANCEL)
                     .Show("Information", "This fractal is simply an image you have loaded. The real fractal has "
                                          "to be calculated. Do you want to calculate it?");
    if (answer == IDYES)
        PictureToTask(f->linkedFractal, 0, 1, 1, 0, 1, 1);
}

void ZoomByDoubleClick(Fractal* f, FractalTask* t, int x, int y, const ModifierKeys& keys, bool in)
{
    // A box of less than 3 pixels both ways is what a click with the box
    // modifier leaves behind: it goes before the zoom at the point.
    if (HasBox(t) && abs(t->selectionBox[1] - t->selectionBox[0]) < 3 &&
        abs(t->selectionBox[3] - t->selectionBox[2]) < 3)
        f->RemoveSelectionBox();
    if (!KindOf(f).zoomBox)
        return;
    if (HasBox(t)) {
        f->ZoomToBox(in ? 1 : 0);
        return;
    }
    const double factor = ZoomFactorFor(keys);
    f->Zoom(x, y, 5, in ? factor : 1.0 / factor);
}

// A left press on a type that moves by dragging: the drag starts, and a
// shown box is edited from the handle under the mouse.
void StartDrag(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y, const ModifierKeys& keys)
{
    t->dragX = x;
    t->dragY = y;
    t->dragValue = 1;
    t->layerDragOwner = nullptr;
    SetCapture(window->hwnd);
    const int width = f->header->Width, height = f->header->Height;
    if (HasBox(t)) {
        const SelectionBox b = BoxOf(t);
        t->dragScale = b.y1 != b.y2 ? (double)(b.x2 - b.x1) / (b.y1 - b.y2) : (double)width / height;
        t->mouseMode = BoxModeAt(b, x, y);
        if (t->mouseMode == BOX_MOVING)
            for (int i = 0; i < 4; i++)
                t->dragRect[i] = t->selectionBox[i];
    }
    if (ModifierMatches(keyboardZoomRect, keys) && !HasBox(t)) {
        t->mouseMode = BOX_CORNER_X1Y1;
        t->selectionBoxShown = 1;
        f->SetSelectionBox(x, y, x, y);
        t->dragScale = (double)width / height;
    }
}

void EndDrag(Fractal* f, FractalTask* t)
{
    if (t->mouseMode != BOX_NONE && t->selectionBox[0] != NOT_SET && t->selectionBox[1] != NOT_SET) {
        SelectionBox b = BoxOf(t);
        OrderCorners(b.x1, b.y1, b.x2, b.y2);
        t->mouseMode = BOX_IDLE;
        SetBox(f, b);
        return;
    }
    EndViewMove(f, t);
}

// The layer a Control drag in f's window moves: the one chosen in the
// Layer Properties window, of the list LayerListOwner decides, whose
// offsets the window shows, at whatever depth it lies in f's picture;
// *layered gets the fractal that merges it. Null when that list is not
// part of f's picture (f is neither its fractal nor composes it).
Layer* DraggedLayer(Fractal* f, Fractal** layered)
{
    *layered = LayerListOwner();
    for (const Fractal* up = *layered; up != nullptr; up = up->baseFractal)
        if (up == f)
            return SelectedLayerOf(*layered);
    return nullptr;
}

// The complex point under the mouse goes to the armed parameter pick.
void PickParameter(Fractal* f, int x, int y)
{
    if (!KindOf(f).viewArea || !ParameterPickActive)
        return;
    Fractal* target = g_ParameterPick.fractal;
    if (target == nullptr || !IsLiveFractal(target) || !KindOf(target).formulaSlots) {
        ParameterPickActive = 0;
        ParameterPickFractal = nullptr;
        return;
    }
    BigNumber cx[3], cy[3];
    f->GetViewCorners(cx, cy);
    const double u = (double)x / f->header->Width, v = (double)y / f->header->Height;
    const double re = cx[0].ToDouble() + u * (cx[1].ToDouble() - cx[0].ToDouble()) +
                      v * (cx[2].ToDouble() - cx[1].ToDouble());
    const double im = cy[0].ToDouble() + u * (cy[1].ToDouble() - cy[0].ToDouble()) +
                      v * (cy[2].ToDouble() - cy[1].ToDouble());
    if (g_ParameterPick.re)
        *g_ParameterPick.re = re;
    if (g_ParameterPick.im)
        *g_ParameterPick.im = im;
    g_ParameterPick.showValues(re, im);
    if (g_ComplexParameterPicker.cursor != nullptr)
        SetCursor(g_ComplexParameterPicker.cursor);
    if (g_Toolkit.mouse.left)
        target->Recalculate();
}

}  // namespace

void BoxClicked(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y, int event, const ModifierKeys& keys)
{
    switch (event) {
    case ME_LEFT_UP:
        if (KindOf(f).moveByDragging) {
            EndDrag(f, t);
        } else {
            t->dragX = t->dragY = NOT_SET;
        }
        return;
    case ME_LEFT_DOUBLE:
        if (!ModifierMatches(keyboardZoomIn, keys))
            return;
        if (IsImage(f)) {
            OfferRealFractal(f);
            return;
        }
        if (f->header->Dims)
            return;
        ZoomByDoubleClick(f, t, x, y, keys, true);
        return;
    case ME_RIGHT_DOUBLE:
        if (!ModifierMatches(keyboardZoomOut, keys) || f->header->Dims)
            return;
        ZoomByDoubleClick(f, t, x, y, keys, false);
        return;
    case ME_LEFT_DOWN:
        if (KindOf(f).moveByDragging)
            StartDrag(f, t, window, x, y, keys);
        return;
    default:
        return;
    }
}

void BoxMoved(Fractal* f, FractalTask* t, int x, int y)
{
    if (f->header->Dims || t->dragX == NOT_SET || !KindOf(f).moveByDragging || ParameterPickActive) {
        PickParameter(f, x, y);
        return;
    }
    if (IsPastDragThreshold(t->dragX, t->dragY, x, y))
        t->dragValue = 0;
    if (t->mouseMode >= BOX_MOVING && t->mouseMode <= BOX_EDGE_Y2) {
        const SelectionBox saved = {t->dragRect[0], t->dragRect[1], t->dragRect[2], t->dragRect[3]};
        SetBox(f, DragSelectionBox(BoxOf(t), saved, t->mouseMode, t->dragScale, t->dragX, t->dragY, x, y));
        return;
    }
    if (t->mouseMode != BOX_NONE)
        return;
    // The button went up outside the window: the move ends here.
    if (!g_Toolkit.mouse.left) {
        EndViewMove(f, t);
        return;
    }
    if (t->dragValue)
        return;
    const int dx = x - t->dragX, dy = y - t->dragY;
    const ModifierKeys keys = ModifierKeys::Current();
    Fractal* layered = nullptr;
    Layer* layer = keys.control ? DraggedLayer(f, &layered) : nullptr;
    if (layer != nullptr) {
        layer->leftOffset += dx;
        layer->bottomOffset -= dy;
        // Merged by its own layered fractal, as the Layer Properties
        // window's Left and Bottom are, which show the move; recorded once
        // the button goes up, so that one undo puts the layer back.
        layered->Recalculate();
        t->layerDragOwner = layered;
        ShowSelectedLayerProperties();
        t->dragX = x;
        t->dragY = y;
    } else if (ModifierMatches(keyboardMouseMove, keys) && (dx != 0 || dy != 0)) {
        f->Move(dx, dy, 0);
        t->dragX = x;
        t->dragY = y;
    }
}
