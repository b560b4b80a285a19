// The handler of tool windows, popups and docked windows: closing, keys,
// commands, trackbars, tooltip texts, the caption drag and the mouse.
#include "ui/WindowProcs.h"

#include <commctrl.h>

#include "ui/ChildSizing.h"
#include "ui/Control.h"
#include "ui/ContextHelp.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/MouseWheel.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/widgets/TreeDrag.h"
#include "ui/widgets/WidgetNotify.h"

namespace {

// Texts of the toolbar tools that tool windows register with the tooltip.
const char* ToolTipTextOf(UINT_PTR toolId)
{
    switch (toolId) {
    case 213: return "Select to open new files";
    case 214: return "Select to save current parameter set";
    case 215: return "Select to print image";
    case 218: return "Select to save whole folder";
    default: return "Currently no tooltip text avaiable";
    }
}

// Mouse of a tool window: a caption drag in progress takes every message.
// Answers false when the window was re-created and must not be touched.
bool ToolWindowMouse(PFrameWindow* object, UINT message, WPARAM wParam, LPARAM lParam)
{
    StoreMouseButtons(wParam);
    const int x = (short)LOWORD(lParam);
    const int y = (short)HIWORD(lParam);
    const int code = MouseCodeOf(message);
    if (message == WM_MOUSEMOVE && MainStatusBar != NULL)
        MainStatusBar->SetHint(NULL);
    if (object->dockDragging)
        return DockToolWindow(object, x, y, code);
    if (message == WM_MOUSEMOVE)
        g_UiHandlers.MouseMoved(object, x, y);
    else
        g_UiHandlers.MouseClicked(object, x, y, code);
    return true;
}

// A docked window's background: the container's face colour with a
// one-pixel edge, light on the left and top, dark on the right and bottom.
void PaintDockedBackground(PFrameWindow* window, HDC dc)
{
    PContainer* c = g_DockContainer;
    int w = 0, h = 0;
    window->GetSize(&w, &h, false);
    RECT all = {0, 0, w, h};
    FillRect(dc, &all, c->faceBrush);
    HGDIOBJ old = SelectObject(dc, c->whitePen);
    MoveToEx(dc, 0, h - 2, NULL);
    LineTo(dc, 0, 0);
    LineTo(dc, w - 1, 0);
    SelectObject(dc, c->workspacePen);
    LineTo(dc, w - 1, h - 1);
    LineTo(dc, -1, h - 1);
    SelectObject(dc, old);
}

// The page shown by the tab control that opens the window's table, null
// when the table starts with anything else.
PScrollPane* ShownTabPage(PFrameWindow* window)
{
    const ControlDescriptor* table = g_UiHandlers.ControlTableOfWindow(window->windowId);
    if (table == NULL || table->type != CT_TABCONTROL || table->variable == NULL || *table->variable == NULL)
        return NULL;
    for (HWND child = GetWindow((*table->variable)->hwnd, GW_CHILD); child != NULL;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char name[40];
        GetClassNameA(child, name, sizeof(name));
        if (lstrcmpiA(name, "vuzaz_scrollpane") == 0 && IsWindowVisible(child))
            return reinterpret_cast<PScrollPane*>(GetWindowLongA(child, GWL_USERDATA));
    }
    return NULL;
}

}  // namespace

LRESULT ToolWindowHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PFrameWindow* object = FrameObjectOf(hwnd);
    if (object == NULL) {
        if (message == WM_CLOSE)
            g_UiHandlers.ConfirmWindowClose(NULL);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (RouteTreeDragMouse(hwnd, message, lParam))
        return 0;
    if (MouseCodeOf(message) >= 0) {
        if (!ToolWindowMouse(object, message, wParam, lParam))
            return 0;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_SIZE:
        ResizeWindowContents(object, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_ACTIVATE:
        g_UiHandlers.CloseWindowById(object, LOWORD(wParam) != 0);
        break;
    case WM_CLOSE:
        return g_UiHandlers.ConfirmWindowClose(object);
    case WM_DRAWITEM:
        return DrawOwnerDrawButton(hwnd, message, wParam, lParam);
    case WM_MEASUREITEM:
        if (MeasureOwnerDrawItem((int)wParam, (MEASUREITEMSTRUCT*)lParam))
            return 1;
        break;
    case WM_NOTIFY: {
        NMHDR* header = (NMHDR*)lParam;
        if (header->code == TTN_NEEDTEXTA) {
            NMTTDISPINFOA* info = (NMTTDISPINFOA*)lParam;
            info->hinst = NULL;
            info->lpszText = (char*)ToolTipTextOf(header->idFrom);
        }
        LRESULT result;
        if (RouteWidgetNotification(header, &result))
            return result;
        break;
    }
    case WM_CONTEXTMENU: {
        // From the keyboard (-1, -1) the menu opens at the pointer.
        POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        if (lParam == (LPARAM)-1)
            GetCursorPos(&at);
        if (g_UiHandlers.ShowWindowMenu(object, at.x, at.y))
            return 0;
        break;
    }
    case WM_CAPTURECHANGED:
        TreeDragCaptureLost((HWND)lParam);
        break;
    case WM_DESTROY:
        return 0;
    case WM_HELP:
        AnswerHelpRequest((HELPINFO*)lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && object->dockable)
            StartDockDrag(object, lParam);
        break;
    case WM_KEYDOWN:
        if (HandleFocusKeys(object, (HWND)-1, WM_KEYDOWN, wParam, false) ||
            g_UiHandlers.HandleControlKey(object, (int)wParam))
            return 0;
        break;
    case WM_CHAR:
        if (wParam == 27) {
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            break;
        }
        if (HandleFocusKeys(object, (HWND)-1, WM_CHAR, wParam, false))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (g_UiHandlers.HandleControlKey(object, (int)wParam))
            return 0;
        break;
    case WM_COMMAND:
        RouteControlCommand(object, wParam, lParam, SELECT_TO_WINDOW, true);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam != 0 && RouteTrackbarScroll(wParam, lParam))
            return 0;
        break;
    case WM_SIZING:
        ApplyMinimumWindowSize(object, (int)wParam, (RECT*)lParam);
        return 1;
    case WM_MOUSEWHEEL:
        MouseWheelRouting(WHEEL_TOOL_WINDOW, NULL, ShownTabPage(object), NULL, (short)LOWORD(lParam),
                          (short)HIWORD(lParam), (short)HIWORD(wParam));
        return 1;
    case WM_ERASEBKGND:
        if (object->windowType == WT_DOCKED && g_DockContainer != NULL) {
            PaintDockedBackground(object, (HDC)wParam);
            return 1;
        }
        break;
    case WM_MOVING:
        // A docked window keeps its place: the system may not drag it.
        if (object->windowType == WT_DOCKED) {
            RECT* rect = (RECT*)lParam;
            GetWindowRect(hwnd, rect);
            return 0;
        }
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
        LRESULT result;
        if (RoutePaletteMessage(object, message, wParam, &result))
            return result;
        break;
    }
    }
    // The window may have gone during the message (a close).
    if (!IsWindow(hwnd))
        return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
