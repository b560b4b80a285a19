// The wheel's routing by what lies under the pointer, and the wheel zoom
// of fractal windows. Tool windows are ranked by their place in the
// z-order so that the topmost floating window under the pointer takes the
// wheel; a docked one under it comes before any floating one.
#include "ui/MouseWheel.h"

#include <math.h>

#include "document/FractalTask.h"
#include "document/ImageSnapshot.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/FractalThreads.h"
#include "document/FractalType.h"
#include "document/Layers.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "files/settings/Settings.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "ui/DockContainer.h"
#include "ui/FractalWindowHelpers.h"
#include "ui/FrameWindow.h"
#include "ui/Keyboard.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "view3d/CameraWidget.h"

namespace {

bool Contains(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The shown page of a tab control: its visible scroll pane.
struct PageSearch {
    PScrollPane* page;
};

BOOL CALLBACK FindShownPage(HWND child, LPARAM data)
{
    char name[40];
    GetClassNameA(child, name, sizeof(name));
    if (lstrcmpiA(name, "vuzaz_scrollpane") != 0 || !IsWindowVisible(child))
        return TRUE;
    reinterpret_cast<PageSearch*>(data)->page = reinterpret_cast<PScrollPane*>(GetWindowLongA(child, GWL_USERDATA));
    return FALSE;
}

PScrollPane* ShownPage(HWND tab)
{
    PageSearch search = {NULL};
    EnumChildWindows(tab, FindShownPage, (LPARAM)&search);
    return search.page;
}

// A page whose content is higher than its view and that can still move in
// the turn's direction.
bool PageCanScroll(PScrollPane* page, int delta)
{
    SCROLLINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (page == NULL || !GetScrollInfo(page->hwnd, SB_VERT, &info))
        return false;
    const int content = info.nMax - info.nMin + 1;
    const int view = (int)info.nPage;
    if (view >= content)
        return false;
    return IsForwardTurn(delta) ? info.nPos != 0 : info.nPos + view < content;
}

bool TableScrolls(const ControlDescriptor* table, int delta)
{
    for (const ControlDescriptor* row = table; row != NULL && row->type != 0; row++) {
        if (row->type != CT_TABCONTROL || row->variable == NULL || *row->variable == NULL)
            continue;
        PScrollPane* page = ShownPage((*row->variable)->hwnd);
        if (PageCanScroll(page, delta)) {
            ScrollWheelLines(page, delta);
            return true;
        }
    }
    return false;
}

// The tool window under the point: a docked one first, else the floating
// one highest in the z-order. Null when none; its table in *table.
PFrameWindow* ToolWindowUnder(int x, int y, const ControlDescriptor** table)
{
    PFrameWindow* window = NULL;
    const ControlDescriptor* rowTable = NULL;
    for (int i = 0; g_UiHandlers.ToolWindowRow(i, &window, &rowTable); i++)
        if (window != NULL)
            window->zRank = -1;
    HWND main = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
    int rank = 1;
    // The z-order holds other programs' windows too: only the handles are
    // compared, never their user data, which means nothing in this process.
    for (HWND h = main != NULL ? GetWindow(main, GW_HWNDFIRST) : NULL; h != NULL; h = GetWindow(h, GW_HWNDNEXT)) {
        PFrameWindow* listed = NULL;
        for (int i = 0; listed == NULL && g_UiHandlers.ToolWindowRow(i, &window, &rowTable); i++)
            if (window != NULL && window->hwnd == h)
                listed = window;
        if (listed != NULL)
            listed->zRank = rank++;
    }
    PFrameWindow* taken = NULL;
    int best = 10000;
    for (int i = 0; g_UiHandlers.ToolWindowRow(i, &window, &rowTable); i++) {
        if (window == NULL || window->IsRolledUp() || !window->IsVisible())
            continue;
        RECT box;
        GetWindowRect(window->hwnd, &box);
        if (!Contains(box, x, y))
            continue;
        if (window->windowType == WT_DOCKED) {
            const bool built = rowTable != NULL && rowTable->variable != NULL && *rowTable->variable != NULL;
            if (best > 9999 && built) {
                taken = window;
                *table = rowTable;
                best = 9999;
            }
        } else if (window->zRank > 0 && window->zRank < best) {
            taken = window;
            *table = rowTable;
            best = window->zRank;
        }
    }
    return taken;
}

void CameraWheel(Fractal* fractal, int delta)
{
    CameraWidget* widget = fractal->task->cameraWidget;
    const int next = NextCameraRadius(widget->radius, IsForwardTurn(delta), fractal->header->Width);
    // A new sphere at the same centre: the camera handle keeps its
    // direction from the centre and its share of the radius.
    widget->BeginDrag();
    widget->SetRadius(next);
    if (fractal->task->window != NULL)
        InvalidateRect(fractal->task->window->hwnd, NULL, FALSE);
}

void AttractorWheel(Fractal* fractal, int delta)
{
    AttractorParameters* block = TypeParameters<AttractorParameters>(fractal);
    if (block == NULL)
        return;
    const double factor = IsForwardTurn(delta) ? 88 : 115;
    fractal->StopCalculation();
    const double viewpoint[3] = {block->Viewpoint_x, block->Viewpoint_y, block->Viewpoint_z};
    const double observer[3] = {block->Obs_x, block->Obs_y, block->Obs_z};
    double moved[3];
    InterpolatePoint(viewpoint, moved, observer, factor);
    block->Obs_x = moved[0];
    block->Obs_y = moved[1];
    block->Obs_z = moved[2];
    fractal->CommitAndCalculate(false, "Observer Position");
    g_UiHandlers.RefreshAttractorView(fractal, false);
}

}  // namespace

bool WheelZoomAllowed(int setting, bool shift, bool control, bool alt)
{
    switch (setting) {
    case 0: return !shift && !control && !alt;
    case 1: return shift;
    case 2: return control;
    case 4: return alt;
    }
    return false;
}

WheelZoomStep ForwardWheelStep(int x, int row, int w, int h, double left, double top, double right, double bottom)
{
    WheelZoomStep step;
    step.column = (int)((x - w / 2) * 0.2 + w / 2);
    step.row = (int)((row - h / 2) * 0.2 + h / 2);
    const double a = w / 1.2 / 2, b = (h - 2) / 1.2 / 2;
    step.left = left + (right - left) * (step.column - a) / w;
    step.right = left + (right - left) * (step.column + a) / w;
    step.top = top + (bottom - top) * (step.row - b) / (h - 2);
    step.bottom = top + (bottom - top) * (step.row + b) / (h - 2);
    return step;
}

void BackwardWheelRect(double* left, double* top, double* right, double* bottom)
{
    const double cx = (*left + *right) / 2, cy = (*top + *bottom) / 2;
    const double hw = (*right - *left) / 2 * 1.2, hh = (*bottom - *top) / 2 * 1.2;
    *left = cx - hw;
    *right = cx + hw;
    *top = cy - hh;
    *bottom = cy + hh;
}

int NextCameraRadius(int r, bool forward, int imageWidth)
{
    int next;
    if (forward) {
        next = r < 100 ? (int)(r * 1.1f + 0.5f) : r + 10;
        if (next > imageWidth / 2)
            next = imageWidth / 2;
        if (next == r)
            next = r + 1;
    } else {
        next = r < 100 ? (int)(r * 0.9f + 0.5f) : r - 10;
        if (next < 4)
            next = 4;
    }
    return next;
}

void ScrollWheelLines(PScrollPane* pane, int delta)
{
    if (pane == NULL)
        return;
    for (int i = 0; i < 5; i++)
        SendMessageA(pane->hwnd, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

void MouseWheelRouting(int source, PFrameWindow* window, PScrollPane* pane, Fractal* fractal, int x, int y,
                       int delta)
{
    PContainer* c = g_DockContainer;
    RECT containerBox = {0, 0, 0, 0};
    if (c != NULL && c->hwnd != NULL) {
        GetWindowRect(c->hwnd, &containerBox);
    }
    const bool overContainer = c != NULL && c->hwnd != NULL && PointInRect(containerBox, x, y);
    const ControlDescriptor* table = NULL;
    if (ToolWindowUnder(x, y, &table) != NULL && TableScrolls(table, delta))
        return;
    if (overContainer) {
        ScrollWheelLines(c->pane, delta);
        return;
    }
    if (source == WHEEL_FRACTAL_WINDOW)
        WheelZoom(window, fractal, x, y, delta);
    else
        ScrollWheelLines(pane, delta);
}

void WheelZoom(PFrameWindow* window, Fractal* fractal, int screenX, int screenY, int delta)
{
    if (fractal == NULL || fractal->task == NULL || window == NULL)
        return;
    FractalTask* task = fractal->task;
    const int type = fractal->header->Type;
    if (HasOwnRenderer(fractal) && task->cameraWidget != NULL && task->cameraWidget->shown) {
        CameraWheel(fractal, delta);
        return;
    }
    if (!WheelZoomAllowed(keyboardMouseWheel, PKeyboard::IsShiftDown(), PKeyboard::IsControlDown(),
                          PKeyboard::IsAltDown()))
        return;
    if (type == FT_ESCAPETIME && fractal->header->Dims && task->calculationState >= 1)
        return;
    if (HasOpenGLView(fractal)) {
        AttractorWheel(fractal, delta);
        return;
    }

    POINT point = {screenX, screenY};
    ScreenToClient(window->hwnd, &point);
    int clientWidth = 0, clientHeight = 0;
    window->GetSize(&clientWidth, &clientHeight, true);
    if (point.x < 0 || point.x >= clientWidth || point.y < 0 || point.y >= clientHeight) {
        point.x = clientWidth / 2;
        point.y = clientHeight / 2;
    }
    // With scroll bars the window shows a part of the picture: the pointer
    // is over the picture's pixel the scroll positions further on, as for
    // a double click.
    int x = point.x, y = point.y;
    if (fractal->header->Scrollbar)
        WindowToImage(window, x, y);
    WheelZoomAt(fractal, x, y, IsForwardTurn(delta));
}

void WheelZoomAt(Fractal* fractal, int x, int y, bool forward)
{
    FractalTask* task = fractal->task;
    const int w = fractal->header->Width, h = fractal->header->Height;
    // The part of the old picture the new view shows: narrowed about the
    // zoom point, or widened about its centre. A forward turn zooms about
    // the point one fifth of the way from the centre towards the pointer,
    // which keeps the point under the pointer near it; a backward turn
    // zooms out about the centre.
    const ImageSnapshot* pending = task->snapshot;
    double left = pending != NULL ? pending->left : 0, top = pending != NULL ? pending->top : 0;
    double right = pending != NULL ? pending->right : 1, bottom = pending != NULL ? pending->bottom : 1;
    // A camera has no plane to keep in register: it aims at the surface
    // under the pointer, as a double click there does, or zooms out from
    // just below the centre.
    const double out = 0.8333333333333334;
    PictureZoom zoom = {(double)(w / 2), (double)(h / 2), out, out, w / 2, h / 2 + 2};
    if (forward) {
        const WheelZoomStep step = ForwardWheelStep(x, h - y - 1, w, h, left, top, right, bottom);
        left = step.left, top = step.top, right = step.right, bottom = step.bottom;
        zoom = {(double)step.column, (double)(h - step.row - 1), 1.2, 1.2, x, y};
    } else {
        BackwardWheelRect(&left, &top, &right, &bottom);
    }
    // The fractal and the layers that follow its zooms, at every depth, as
    // one edit; the stretched old picture stands in at once, until the new
    // one comes (or, without redrawing on the wheel, until it is asked for).
    const bool redraw = RedrawOnMouseWheel != 0;
    const UndoStep* before = GetBaseFractal(fractal)->undoCursor;
    ChangeView(fractal, VIEW_FOLLOWERS, redraw ? VIEW_RECALCULATE : VIEW_NO_RESTART,
               redraw ? "Zoom with mouse wheel" : NULL, [&](Fractal* target, int layerLeft, int layerBottom) {
                   // The fractal comes last, its calculations stopped: its
                   // picture is copied before its own view changes.
                   if (target == fractal && task->snapshot == NULL)
                       fractal->TakeImageSnapshot();
                   ZoomWithPicture(target, fractal, zoom, layerLeft, layerBottom);
                   ImageSnapshot* snapshot = task->snapshot;
                   if (target != fractal || snapshot == NULL)
                       return;
                   snapshot->left = left, snapshot->top = top, snapshot->right = right, snapshot->bottom = bottom;
                   snapshot->Apply(fractal);
               });
    // Either way the point under the pointer is the one kept in place.
    KeepZoomPointInPlace(fractal, zoom, x, y, before);
}
