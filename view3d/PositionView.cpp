// The position view's model and mouse: eight light items, the observer,
// the viewpoint and the top item (observer + 2.5 x top vector), filled
// from the current fractal's 3D settings and written back with an undo
// step after every drag step. A drag moves an item in its viewport's plane
// at the depth it was drawn; moving the observer or the viewpoint carries
// the top item along and keeps it across the line of sight.
#include "view3d/PositionView.h"

#include <math.h>
#include <string.h>

#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "view3d/GLMatrix.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"
#include "document/ViewPlane.h"

// Turns mouse events into marker positions and keeps those markers in step with the current
// fractal's 3D settings. Start builds the surface and the item list, then UpdateFromParameters
// copies the settings into the items. Painting leaves behind the screen position of the items and
// the matrices of the viewports, and HandleMouse depends on both: ItemAt compares the mouse with
// the stored positions, and a drag runs back through the stored matrices. The moved items then go
// through WriteBackPositions into the settings and are painted again, which refreshes the data for
// the next mouse event.
OpenGLPositionView g_PositionView;
SEAM_GLOBAL(PositionViewHooks, g_PositionViewHooks);

namespace {

const double kEye[3] = {14.5, 15.125, 45.7};
const double kTopReach = 2.5;
// Reach in pixels along x and y separately, so the target is a square: an item drawn at (100, 50)
// is hit from (96, 46) to (104, 54).
const int kHitReach = 4;

// Null stands both for no current fractal and for one without 3D settings, so callers need a
// single test before touching params3D.
Fractal* CurrentFractalWith3D()
{
    Fractal* f = CurrentFractal();
    return f && f->params3D ? f : nullptr;
}

PositionViewItem* FindItem(NodeList& items, int kind)
{
    for (ListNode* n = items.GetHead(); n; n = n->next)
        if (static_cast<PositionViewItem*>(n)->itemKind == kind)
            return static_cast<PositionViewItem*>(n);
    return nullptr;
}

// A light that is switched off still gets a screen position at each paint although it is not
// drawn; without this test the mouse would catch an invisible marker.
bool Hittable(const PositionViewItem* item)
{
    return item->itemKind != PVI_LIGHT || item->enabled;
}

}  // namespace

PositionViewItem::PositionViewItem(int kind, int light) : itemKind(kind), enabled(1), lightIndex(light)
{
    memset(position, 0, sizeof position);
    // Far outside any pane, so an item cannot be hit before a paint has given it a real position.
    for (auto& s : screen)
        s[0] = s[1] = -10000, s[2] = 0;
}

// The matrices and viewports are not filled here. They are read during an item drag, which needs a
// hit, and a hit needs a screen position that DrawViewport stores after it has set the matrices.
OpenGLPositionView::OpenGLPositionView()
    : open(false), terrainBuilt(false), dialog(nullptr), surface(nullptr), starTexture(0), dragMode(0), dragged(nullptr), hot(nullptr), dragViewport(0),
      pressX(0), pressY(0), pressRotationX(0), pressRotationY(0), rotationX(0), rotationY(0), clientWidth(0),
      clientHeight(0)
{
    memset(panes, 0, sizeof panes);
    memset(zoomButtons, 0, sizeof zoomButtons);
    memset(paneRects, 0, sizeof paneRects);
    memcpy(eye, kEye, sizeof eye);
    memset(terrain, 0, sizeof terrain);
    memset(terrainColours, 0, sizeof terrainColours);
}

OpenGLPositionView::~OpenGLPositionView()
{
    items.DeleteAllNodes();
}

bool OpenGLPositionView::Start(HWND dialogWindow, const HWND paneWindows[POSITION_VIEWPORTS], HWND zoomIn,
                               HWND zoomOut, int width, int height)
{
    // Starting again while open first gives up the old texture and surface; the new window handles
    // are stored after that because Close clears the dialog.
    if (open)
        Close();
    dialog = dialogWindow;
    memcpy(panes, paneWindows, sizeof panes);
    zoomButtons[0] = zoomIn;
    zoomButtons[1] = zoomOut;
    memcpy(eye, kEye, sizeof eye);
    rotationX = rotationY = 0;
    dragMode = 0;
    dragged = hot = nullptr;
    // Layout creates the surface through the OpenGL functions, so the library has to be loaded
    // before it. Close works with a partly built view, since it tests the surface and the texture
    // itself.
    if (!LoadOpenGL() || !Layout(width, height)) {
        Close();
        return false;
    }
    // Set before the items are filled, because UpdateFromParameters returns at once while the view
    // is not open.
    open = true;
    if (MakeCurrent()) {
        LoadStar();
        surface->DoneCurrent();
    }
    items.DeleteAllNodes();
    // List order decides which item wins when markers overlap: ItemAt takes the first match, so a
    // light lying over the observer is picked before it.
    for (int i = 0; i < 8; ++i)
        items.Append(new PositionViewItem(PVI_LIGHT, i));
    items.Append(new PositionViewItem(PVI_OBSERVER, -1));
    items.Append(new PositionViewItem(PVI_VIEWPOINT, -1));
    items.Append(new PositionViewItem(PVI_TOP, -1));
    // Without a fractal with 3D settings this changes nothing and the new items stay at the
    // origin.
    UpdateFromParameters(false);
    BuildTerrainGrid(false);
    return true;
}

void OpenGLPositionView::Close()
{
    // The texture belongs to the surface's context, so it is deleted while that context still
    // exists and is current.
    if (surface && starTexture && MakeCurrent()) {
        g_GL.glDeleteTextures(1, &starTexture);
        surface->DoneCurrent();
    }
    starTexture = 0;
    delete surface;   // its context, bitmap and DC go with it
    surface = nullptr;
    items.DeleteAllNodes();
    // Both pointers refer into the list just emptied and must not outlive it.
    dragged = hot = nullptr;
    dragMode = 0;
    open = false;
    terrainBuilt = false;
    dialog = nullptr;
}

bool OpenGLPositionView::Layout(int width, int height)
{
    // The minimum sizes leave every pane at least one pixel: a width of 2 gives halves of 1, and a
    // height of 17 less the 15-pixel strip also gives halves of 1.
    clientWidth = width > 2 ? width : 2;
    clientHeight = height > 17 ? height : 17;
    // Integer halves: a client of 401 x 316 gives halfW 200 and halfH 150. The right panes run to
    // 401 and take the odd column, while the strip starts at 300 and leaves one spare row below
    // the buttons.
    const int halfW = clientWidth / 2, halfH = (clientHeight - 15) / 2;
    const RECT rects[POSITION_VIEWPORTS] = {{0, 0, halfW, halfH},
                                            {halfW, 0, clientWidth, halfH},
                                            {0, halfH, halfW, 2 * halfH},
                                            {halfW, halfH, clientWidth, 2 * halfH}};
    memcpy(paneRects, rects, sizeof paneRects);
    for (int v = 0; v < POSITION_VIEWPORTS; ++v)
        if (panes[v])
            MoveWindow(panes[v], rects[v].left, rects[v].top, rects[v].right - rects[v].left,
                       rects[v].bottom - rects[v].top, FALSE);
    const int middle = clientWidth / 2, strip = 2 * halfH;
    if (zoomButtons[0])
        MoveWindow(zoomButtons[0], middle - 5, strip, 20, 15, TRUE);
    if (zoomButtons[1])
        MoveWindow(zoomButtons[1], middle + 25, strip, 20, 15, TRUE);
    // The context stays with its memory DC; only the bitmap is made anew.
    const bool made = surface ? surface->Resize(clientWidth, clientHeight, true)
                              : (surface = new OpenGLRenderer(nullptr))->Create(clientWidth, clientHeight, nullptr);
    // A newly made renderer is assigned to surface before Create runs, so Close also deletes it
    // when Create fails.
    if (!made) {
        Close();
        return false;
    }
    return true;
}

bool OpenGLPositionView::MakeCurrent()
{
    return surface && surface->MakeCurrent();
}

void OpenGLPositionView::UpdateFromParameters(bool redraw)
{
    Fractal* f = CurrentFractalWith3D();
    if (!open || !f)
        return;
    const Parameters3D& p = *f->params3D;
    const double observer[3] = {p.GLObsX, p.GLObsY, p.GLObsZ};
    const double top[3] = {p.GLObsTopX, p.GLObsTopY, p.GLObsTopZ};
    const double viewpoint[3] = {p.ViewpointX, p.ViewpointY, p.ViewpointZ};
    // The eight switches are read as one array of bytes from the first, and the positions as 24
    // doubles, x, y, z for each light. This relies on those fields lying next to each other in
    // Parameters3D; light index 2, y, is element 3 * 2 + 1 = 7.
    const uint8_t* enabled = &p.EnableLight1;
    const double* lights = &p.LightPos1X;
    for (ListNode* n = items.GetHead(); n; n = n->next) {
        PositionViewItem* item = static_cast<PositionViewItem*>(n);
        for (int i = 0; i < 3; ++i) {
            switch (item->itemKind) {
            case PVI_OBSERVER: item->position[i] = observer[i]; break;
            case PVI_VIEWPOINT: item->position[i] = viewpoint[i]; break;
            case PVI_TOP: item->position[i] = observer[i] + kTopReach * top[i]; break;
            default: item->position[i] = lights[3 * item->lightIndex + i]; break;
            }
        }
        if (item->itemKind == PVI_LIGHT)
            item->enabled = enabled[item->lightIndex];
    }
    if (redraw)
        Paint();
}

void OpenGLPositionView::WriteBackPositions()
{
    Fractal* f = CurrentFractalWith3D();
    if (!f)
        return;
    Parameters3D& p = *f->params3D;
    const PositionViewItem* observer = FindItem(items, PVI_OBSERVER);
    const PositionViewItem* viewpoint = FindItem(items, PVI_VIEWPOINT);
    const PositionViewItem* top = FindItem(items, PVI_TOP);
    // Checked before the first assignment, so the settings are never left half written.
    if (!observer || !viewpoint || !top)
        return;
    double* lights = &p.LightPos1X;
    for (ListNode* n = items.GetHead(); n; n = n->next) {
        const PositionViewItem* item = static_cast<const PositionViewItem*>(n);
        if (item->itemKind == PVI_LIGHT)
            memcpy(&lights[3 * item->lightIndex], item->position, sizeof item->position);
    }
    p.GLObsX = observer->position[0], p.GLObsY = observer->position[1], p.GLObsZ = observer->position[2];
    p.ViewpointX = viewpoint->position[0], p.ViewpointY = viewpoint->position[1],
    p.ViewpointZ = viewpoint->position[2];
    // Inverse of the step in UpdateFromParameters: a top vector of (0, 1, 0) puts the item 2.5
    // above the observer, and 2.5 / 2.5 gives 1 again.
    p.GLObsTopX = (top->position[0] - observer->position[0]) / kTopReach;
    p.GLObsTopY = (top->position[1] - observer->position[1]) / kTopReach;
    p.GLObsTopZ = (top->position[2] - observer->position[2]) / kTopReach;
    // The parameter windows are refreshed after all fields are set, so they read the new
    // positions.
    g_PositionViewHooks.refresh3DWindows(f);
    f->Commit3DChange(0, "3D: Position Changes");
}

PositionViewItem* OpenGLPositionView::ItemAt(int x, int y, int* viewport)
{
    for (int v = 0; v < POSITION_VIEWPORTS; ++v) {
        const RECT& r = paneRects[v];
        // Right and bottom edges are excluded, so a point on a shared border belongs to one pane.
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        for (ListNode* n = items.GetHead(); n; n = n->next) {
            PositionViewItem* item = static_cast<PositionViewItem*>(n);
            if (Hittable(item) && fabs(item->screen[v][0] - x) <= kHitReach && fabs(item->screen[v][1] - y) <= kHitReach) {
                *viewport = v;
                return item;
            }
        }
    }
    return nullptr;
}

bool OpenGLPositionView::HandleMouse(int x, int y, int event, bool shift)
{
    if (!open)
        return false;
    // Ends either kind of drag, then goes on to the hover code below, so the highlight and the
    // cursor answer match what is under the mouse at release.
    if (event == PV_LEFT_UP) {
        ReleaseCapture();
        dragMode = 0;
        dragged = nullptr;
    }
    const RECT& perspective = paneRects[3];
    const bool inPerspective = x >= perspective.left && x < perspective.right && y >= perspective.top &&
                               y < perspective.bottom;
    if (event == PV_LEFT_DOWN && shift && inPerspective) {
        dragMode = 2;
        pressX = x;
        pressY = y;
        // The turn is measured from the press and not from the previous move, so rounding or
        // skipped moves do not add up.
        pressRotationX = rotationX;
        pressRotationY = rotationY;
        // With the capture, moves and the button release still arrive when the mouse leaves the
        // dialog.
        SetCapture(dialog);
        return false;
    }
    if (dragMode == 2) {
        if (event == PV_MOVE) {
            // One degree per pixel: pressed at x = 100 and now at 130, the angle is the starting
            // one plus 30.
            rotationY = pressRotationY - (pressX - x);
            rotationX = pressRotationX - (pressY - y);
            Paint();
        }
        return false;
    }
    if (dragMode == 1 && dragged && event == PV_MOVE) {
        const int v = dragViewport;
        // OpenGL counts y from the bottom, the mouse from the top. The depth from the last paint
        // picks one point out of the line of points that share this pixel.
        const double window[3] = {(double)x, (double)(clientHeight - y), dragged->screen[v][2]};
        double point[3];
        if (!UnprojectPoint(window, modelView[v], projection[v], viewports[v], point))
            return true;
        // An orthographic viewport moves the item in its own plane.
        const int kept = v == 0 ? 2 : v == 1 ? 1 : v == 2 ? 0 : -1;
        if (kept >= 0)
            point[kept] = dragged->position[kept];
        PositionViewItem* observer = FindItem(items, PVI_OBSERVER);
        PositionViewItem* viewpoint = FindItem(items, PVI_VIEWPOINT);
        PositionViewItem* top = FindItem(items, PVI_TOP);
        if (dragged->itemKind == PVI_OBSERVER || dragged->itemKind == PVI_VIEWPOINT) {
            // The offset is taken before the move because the dragged item may be the observer
            // itself. When the viewpoint moves, the observer stands still and the top returns to
            // its old place before it is turned across the new line of sight.
            double offset[3];
            for (int i = 0; i < 3; ++i)
                offset[i] = top->position[i] - observer->position[i];
            memcpy(dragged->position, point, sizeof point);
            for (int i = 0; i < 3; ++i)
                top->position[i] = observer->position[i] + offset[i];
            MakeTopVectorPerpendicular(observer->position, viewpoint->position, top->position, 0);
        } else if (dragged->itemKind == PVI_TOP) {
            // Dragging the top changes its direction alone: the old distance is measured first and
            // scales the new direction, which is passed relative to the observer and not as a
            // position.
            double d[3], length = 0;
            for (int i = 0; i < 3; ++i) {
                d[i] = top->position[i] - observer->position[i];
                length += d[i] * d[i];
            }
            length = sqrt(length);
            for (int i = 0; i < 3; ++i)
                d[i] = point[i] - observer->position[i];
            MakeTopVectorPerpendicular(observer->position, viewpoint->position, d, 1);
            for (int i = 0; i < 3; ++i)
                top->position[i] = observer->position[i] + d[i] * length;
        } else {
            memcpy(dragged->position, point, sizeof point);
        }
        WriteBackPositions();
        Paint();
        return true;
    }
    int viewport = 0;
    PositionViewItem* under = ItemAt(x, y, &viewport);
    // Repaints when the item under the mouse changes, not at every move, since a paint redraws all
    // four viewports.
    if (under != hot) {
        hot = under;
        Paint();
    }
    if (under && event == PV_LEFT_DOWN) {
        dragMode = 1;
        dragged = under;
        dragViewport = viewport;
        SetCapture(dialog);
    }
    return under != nullptr;
}

void OpenGLPositionView::Zoom(bool in)
{
    // The perspective looks at the origin, so scaling all three coordinates moves the eye along
    // the same line of sight: z goes from 45.7 to about 41.5 on zooming in. The other three
    // viewports do not use the eye.
    for (double& c : eye)
        c = in ? c / 1.1 : c * 1.1;
    Paint();
}
