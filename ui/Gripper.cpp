// The gripper bar of a docked window: a raised bar that resizes the window
// above it by dragging.
#include "ui/Gripper.h"

#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowProcs.h"

// Runs a raised bar that changes the height of a docked window while it is dragged. The
// constructor creates the child window and hands it to Attach; GripperProc gets the object back
// from the HWND, turns mouse messages into codes with screen points and passes them to Mouse, and
// draws the bar itself. Mouse works through g_DockContainer: a press records the starting point
// and size, moves write a new height to the window's descriptor and lay the container out again,
// and the release ends the drag. A move without a preceding press changes nothing.
PGripper::PGripper(PFrameWindow* ownerWindow, HWND parent, int left, int top, int w, int h)
    : dragging(false), dragStart{0, 0}, startWidth(0), startHeight(0)
{
    HWND window = CreateWindowExA(0, "vuzaz_gripper", NULL, WS_CHILD | WS_VISIBLE, left, top, w, h, parent,
                                  (HMENU)(INT_PTR)GRIPPER_ID, g_Toolkit.instance, NULL);
    Attach(window, CT_GRIPPER, ownerWindow, GRIPPER_ID, left, top, w, h, parent, false, false);
}

void PGripper::Mouse(int code, int screenX, int screenY)
{
    PFrameWindow* window = g_DockContainer != NULL ? g_DockContainer->FindWindowByGripper(this) : NULL;
    switch (code) {
    case 100:
        ::SetFocus(hwnd);
        // The capture keeps moves and the release coming here when the pointer leaves the thin
        // bar.
        SetCapture(hwnd);
        dragging = true;
        dragStart.x = screenX;
        dragStart.y = screenY;
        if (window != NULL)
            window->GetSize(&startWidth, &startHeight, false);
        break;
    case 0: {
        if (!dragging || window == NULL)
            break;
        WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(window->windowId);
        if (descriptor == NULL)
            break;
        // Measured from the press, not from the last move, so the clamp loses no distance: from
        // 200 with a minimum of 100, dragging 150 up gives 50, held at 100, and growth resumes
        // once the pointer is back within 100 of the press.
        int height = startHeight + (screenY - dragStart.y);
        if (height < descriptor->minHeight)
            height = descriptor->minHeight;
        descriptor->SetHeight(height);
        g_DockContainer->Relayout();
        g_DockContainer->Redraw();
        break;
    }
    case 200:
        ReleaseCapture();
        if (dragging && g_DockContainer != NULL) {
            dragging = false;
            g_DockContainer->Relayout();
            g_DockContainer->Redraw();
        }
        break;
    }
}

LRESULT CALLBACK GripperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PTypedObject* object = WindowObject(hwnd);
    if (object == NULL || object->typeId != CT_GRIPPER)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PGripper* gripper = static_cast<PGripper*>(object);
    const int code = MouseCodeOf(message);
    if (code >= 0) {
        // Signed, because under capture the pointer can be left of or above the bar. Screen points
        // stay comparable while the bar itself moves with the layout; client points would shift
        // with it.
        POINT point = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        ClientToScreen(hwnd, &point);
        gripper->Mouse(code, point.x, point.y);
        return 0;
    }
    switch (message) {
    case WM_CHAR:
        if (wParam == 27 && gripper->owner != NULL)
            SetFocus(gripper->owner->hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT client;
        GetClientRect(hwnd, &client);
        PContainer* c = g_DockContainer;
        FillRect(dc, &client, c != NULL ? c->faceBrush : GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
        MoveToEx(dc, 0, client.bottom - 1, NULL);
        LineTo(dc, 0, 0);
        LineTo(dc, client.right, 0);
        if (c != NULL) {
            SelectObject(dc, c->workspacePen);
            MoveToEx(dc, client.right - 1, 0, NULL);
            LineTo(dc, client.right - 1, client.bottom - 1);
            // LineTo leaves out its end point, so -1 is needed to draw pixel 0.
            LineTo(dc, -1, client.bottom - 1);
        }
        SelectObject(dc, old);
        EndPaint(hwnd, &paint);
        return 0;
    }
    }
    return IsWindow(hwnd) ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
}
