// Dragging a tool window by its caption: the outline window follows the
// pointer; over the open dock container it takes the width of the column
// and the place between the docked windows where the drop would put the
// window. Dropping moves a docked window within the stack, docks a floating
// one, floats a docked one dropped outside or just moves a floating one.
// Docking and floating re-create the window through the tool-window
// manager (its placement records where it goes).
#include "ui/FrameWindow.h"

#include <stdlib.h>

#include "ui/Caption.h"
#include "ui/DockContainer.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"

namespace {

// A press and release this close together (pixels, across and down) are a
// click on the title, not a drag.
const int kClickSlop = 3;

// Where a drop at screen y lands in the stack: the index of the first
// docked window whose bottom lies below y (the count when none), and the
// top of that place in the pane's screen coordinates.
int InsertionIndex(PContainer* c, int paneTop, int y, int* placeTop)
{
    int running = -1 - GetVerticalScrollPos(c->pane->hwnd);
    int index = 0;
    for (ListNode* node = c->docked.GetHead(); node != NULL; node = node->next, index++) {
        DockNode* dock = static_cast<DockNode*>(node);
        const int before = running;
        running += c->StackHeightOf(dock);
        if (paneTop + running > y) {
            *placeTop = paneTop + before;
            return index;
        }
    }
    *placeTop = paneTop + running;
    return index;
}

}  // namespace

void StartDockDrag(PFrameWindow* window, LPARAM screenPoint)
{
    RECT rect;
    GetWindowRect(window->hwnd, &rect);
    if (g_DragWindow != NULL) {
        g_DragWindow->Move(rect.left, rect.top);
        g_DragWindow->Resize(rect.right - rect.left, rect.bottom - rect.top);
        g_DragWindow->Show(true);
    }
    SetCapture(window->hwnd);
    window->dockDragging = true;
    window->dragStartX = (short)LOWORD(screenPoint);
    window->dragStartY = (short)HIWORD(screenPoint);
}

bool DockToolWindow(PFrameWindow* window, int x, int y, int mouseCode)
{
    POINT point = {x, y};
    ClientToScreen(window->hwnd, &point);
    const int dx = point.x - window->dragStartX;
    const int dy = point.y - window->dragStartY;

    PContainer* c = g_DockContainer;
    RECT pane = {0, 0, 0, 0};
    if (c != NULL && c->pane != NULL)
        GetWindowRect(c->pane->hwnd, &pane);
    const bool overContainer = c != NULL && c->open && c->pane != NULL && PointInRect(pane, point.x, point.y);
    RECT outline;
    GetWindowRect(window->hwnd, &outline);
    int index = -1;
    if (overContainer) {
        const int height = outline.bottom - outline.top;
        int top = 0;
        index = InsertionIndex(c, pane.top, point.y, &top);
        SetRect(&outline, pane.left, top, pane.left + c->pane->GetClientWidth(), top + height);
    } else {
        OffsetRect(&outline, dx, dy);
    }
    if (g_DragWindow != NULL && g_DragWindow->hwnd != NULL)
        SetWindowPos(g_DragWindow->hwnd, HWND_TOPMOST, outline.left, outline.top, outline.right - outline.left,
                     outline.bottom - outline.top, SWP_NOACTIVATE);
    if (mouseCode != 200)
        return true;

    ReleaseCapture();
    if (g_DragWindow != NULL)
        g_DragWindow->Show(false);
    window->dockDragging = false;
    WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(window->windowId);
    if (descriptor == NULL || descriptor->definition == NULL)
        return true;
    const int id = window->windowId;
    const bool attached = descriptor->IsAttached() && window->windowType == WT_DOCKED;
    // A click on a rolled-up window's title, without a drag, opens it.
    if (attached && abs(dx) + abs(dy) <= kClickSlop && window->IsRolledUp()) {
        c->FreezeStack();
        window->Restore(false, false);
        if (window->caption != NULL)
            window->caption->openedByClickAt = GetTickCount();
        c->ScrollIntoView(window);
        c->ThawStack();
        return true;
    }
    if (attached && overContainer) {
        c->FreezeStack();
        c->MoveTo(window, index);
        c->Relayout();
        c->ThawStack();
        return true;
    }
    if (overContainer || attached) {
        // The window is made anew: this object is gone after the close.
        g_UiHandlers.CloseToolWindow(id, true);
        if (attached) {
            descriptor->SetAttached(0);
            descriptor->SetX(outline.left);
            descriptor->SetY(outline.top);
        } else {
            descriptor->SetY(index);
            descriptor->SetAttached(1);
        }
        g_UiHandlers.OpenToolWindow(id);
        if (g_DockContainer != NULL)
            g_DockContainer->Relayout();
        return false;
    }
    SetWindowPos(window->hwnd, NULL, outline.left, outline.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus(window->hwnd);
    return true;
}
