// The dock container: construction from its stored placement, attaching to
// and floating from the main frame, the stack of docked windows with their
// grippers, the collapse button and the left-edge drag of the attached
// container, and the saving of its placement. The floating container
// restores exactly the rectangle it saved, so it keeps its size run after
// run.
#include "ui/DockContainer.h"

#include <initializer_list>

#include "ui/Caption.h"
#include "ui/FrameWindow.h"
#include "ui/Gripper.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"

const char* const kContainerKey = "Windows\\Container";

namespace {

const int kMinimumWidth = 322;
const int kMinimumHeight = 100;
const DWORD kAttachedStyle = 0x56000000;
const DWORD kFloatingStyle = 0x92CC0000;

DWORD ReadSetting(const char* name, DWORD fallback)
{
    DWORD value = 0;
    if (g_UiHandlers.GetRegistryDword(kContainerKey, name, &value) == 0)
        return value;
    return fallback;
}

void WriteSetting(const char* name, DWORD value)
{
    g_UiHandlers.SetRegistryDword(kContainerKey, name, value);
}

HWND MainFrameWindow()
{
    return g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
}

void Line(HDC dc, HPEN pen, int x0, int y0, int x1, int y1)
{
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, NULL);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
}

// The attached container's left strip: its edges, the collapse button with
// an arrow and a dotted grip, raised or sunk while the pointer is on it.
void PaintContainer(PContainer* c, HDC dc)
{
    if (!c->attached)
        return;
    RECT client;
    GetClientRect(c->hwnd, &client);
    const RECT& b = c->button;
    Line(dc, c->facePen, 0, 0, 0, client.bottom);
    Line(dc, c->whitePen, 1, 1, 1, client.bottom);
    Line(dc, c->facePen, 0, 0, client.right, 0);
    Line(dc, c->workspacePen, b.right, 0, b.right, client.bottom);
    RECT strip = {2, 2, b.right, client.bottom};
    FillRect(dc, &strip, c->faceBrush);
    // A chevron pointing where a click takes the column: right to collapse,
    // left to open again; lit on top, shaded below.
    const COLORREF shades[3] = {c->whiteColour, c->brownColour, c->workspaceColour};
    for (int row = 0; row < 3; row++) {
        const bool tip = row == 1;
        const int x = (tip == c->open) ? 6 : 4;
        SetPixelV(dc, x, 6 + row, shades[row]);
        SetPixelV(dc, x + 1, 6 + row, shades[row]);
    }
    for (int y = 12; y <= b.bottom - 2; y += 3) {
        SetPixelV(dc, 4, y, c->whiteColour);
        SetPixelV(dc, 5, y + 1, c->brownColour);
    }
    if (c->buttonState != 0) {
        RECT edge = {2, 2, 9, 40};
        DrawEdge(dc, &edge, c->buttonState == 2 ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
}

}  // namespace

int ScrollPositionShowing(int top, int height, int position, int page)
{
    if (top < position || height >= page)
        return top;
    if (top + height > position + page)
        return top + height - page;
    return position;
}

bool PointInRect(const RECT& rect, int x, int y)
{
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

PFrameWindow* DockNode::Window() const
{
    return slot != nullptr ? *slot : nullptr;
}

PContainer::PContainer(PFrameWindow* ownerWindow, HWND mainFrameWindow, int id, int left, int top, int w, int h)
    : pane(NULL), attached(false), active(false), dragState(0), buttonState(0), redrawPending(false),
      dragStart{0, 0}, dragStartWidth(0), gripperHeight(4), width(352), open(true)
{
    faceColour = GetSysColor(COLOR_BTNFACE);
    whiteColour = RGB(255, 255, 255);
    workspaceColour = GetSysColor(COLOR_APPWORKSPACE);
    blueColour = RGB(100, 120, 220);
    brownColour = RGB(102, 51, 51);
    faceBrush = CreateSolidBrush(faceColour);
    facePen = CreatePen(PS_SOLID, 1, faceColour);
    whitePen = CreatePen(PS_SOLID, 1, whiteColour);
    workspacePen = CreatePen(PS_SOLID, 1, workspaceColour);
    bluePen = CreatePen(PS_SOLID, 1, blueColour);
    brownPen = CreatePen(PS_SOLID, 1, brownColour);
    // The window is made with the style of its stored state: turning a
    // shown top-level window into a child, or changing its frame, makes the
    // X server withdraw and map it again, and it then stays unpainted.
    const bool startAttached = ReadSetting("isAttached", 1) != 0;
    HWND window = CreateWindowExA(0, "vuzaz_container", "Container",
                                  (startAttached ? kAttachedStyle : kFloatingStyle) & ~WS_VISIBLE, 0, 0, 250, 600,
                                  mainFrameWindow, NULL, g_Toolkit.instance, NULL);
    Attach(window, CT_CONTAINER, ownerWindow, id, left, top, w, h, mainFrameWindow, false, false);

    pane = new PScrollPane(window, CONTAINER_PANE_ID, 0);
    pane->owner = ownerWindow;
    SetRect(&button, 0, 0, 10, 41);
    UpdateScrollRange();
    SetBounds(100, 100, 352, 702, KEEP_CURRENT, KEEP_CURRENT, NULL);

    const int x = (int)ReadSetting("X", (DWORD)(VirtualScreenWidth() - 355));
    const int y = (int)ReadSetting("Y", (DWORD)(GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION)));
    const int storedHeight = (int)ReadSetting("Height", (DWORD)VirtualScreenHeight());
    // Nothing stored yet: the program's first run, with the default stack.
    DWORD stored = 0;
    firstStack = g_UiHandlers.GetRegistryDword(kContainerKey, "Width", &stored) != 0;
    width = (int)ReadSetting("Width", 355);
    if (startAttached) {
        SetAttached(true);
        LayoutMainFrame(g_Toolkit.mainFrame, width);
    } else if (hwnd != NULL) {
        attached = false;
        MoveWindow(hwnd, x, y, width, storedHeight, TRUE);
        ShowWindow(hwnd, SW_SHOWNA);
        LayoutMainFrame(g_Toolkit.mainFrame, 350);
    }
}

PContainer::~PContainer()
{
    RECT rect;
    GetWindowPlacementRect(hwnd, &rect);
    if (attached) {
        WriteSetting("Width", (DWORD)width);
    } else {
        // Exactly the rectangle that MoveWindow gets back at the next start.
        WriteSetting("X", (DWORD)rect.left);
        WriteSetting("Y", (DWORD)rect.top);
        WriteSetting("Width", (DWORD)(rect.right - rect.left));
        WriteSetting("Height", (DWORD)(rect.bottom - rect.top));
    }
    WriteSetting("isAttached", attached ? 1 : 0);
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next) {
        PFrameWindow* window = static_cast<DockNode*>(node)->Window();
        if (window != NULL)
            window->container = NULL;
    }
    docked.DeleteAllNodes();
    delete pane;
    pane = NULL;
    if (g_DockContainer == this)
        g_DockContainer = NULL;
    DeleteObject(faceBrush);
    for (HPEN pen : {facePen, whitePen, workspacePen, bluePen, brownPen})
        DeleteObject(pen);
}

HDWP PContainer::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    if (w != KEEP_CURRENT && w >= 300)
        width = w;
    return PControl::SetBounds(left, top, w, h, show, enable, hdwp);
}

void PContainer::SetAttached(bool attach)
{
    attached = attach;
    if (hwnd == NULL)
        return;
    RECT rect;
    GetWindowPlacementRect(hwnd, &rect);
    HWND main = MainFrameWindow();
    // Hidden while its style and parent change, so that it is painted anew
    // where it shows again.
    ShowWindow(hwnd, SW_HIDE);
    if (attach) {
        SetWindowLongA(hwnd, GWL_STYLE, (LONG)kAttachedStyle);
        if (GetAncestor(hwnd, GA_PARENT) != main)
            SetParent(hwnd, main);
        SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        LayoutMainFrame(g_Toolkit.mainFrame, rect.right - rect.left);
        Redraw();
    } else {
        if (main != NULL && GetParent(hwnd) == main) {
            MapWindowPoints(main, NULL, (POINT*)&rect, 2);
        }
        SetParent(hwnd, NULL);
        // Shown only where it goes: the style's WS_VISIBLE would show it at
        // the pane's client position taken as a screen position, over the
        // frame's caption and menu bar, which then stayed black a moment.
        SetWindowLongA(hwnd, GWL_STYLE, (LONG)(kFloatingStyle & ~WS_VISIBLE));
        if (!open) {
            rect.left = VirtualScreenWidth() - width;
            rect.right = VirtualScreenWidth() - 4;
            open = true;
        }
        // Its caption goes where the docked pane's top was, less its own
        // caption's height; that is over the frame's caption and the right
        // end of its menu bar, where the frame's minimize, maximize and
        // close buttons and a maximised fractal window's are, which it
        // would hide until the next Attach: it starts below the menu bar,
        // at the top of the frame's client area, its bottom kept.
        int top = rect.top - 30;
        const int bottom = rect.bottom + 3;
        RECT frame;
        POINT client = {0, 0};
        if (main != NULL && GetWindowRect(main, &frame) && ClientToScreen(main, &client)) {
            if (top < client.y && bottom > frame.top && rect.right + 4 > frame.left && rect.left < frame.right)
                top = client.y;
        }
        SetWindowPos(hwnd, HWND_NOTOPMOST, rect.left, top, rect.right - rect.left + 4, bottom - top,
                     SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        LayoutMainFrame(g_Toolkit.mainFrame, 350);
    }
    WriteSetting("isAttached", attach ? 1 : 0);
}

void PContainer::AttachWindow(const WindowDefinition* definition)
{
    if (definition == NULL || definition->descriptor == NULL || definition->slot == NULL)
        return;
    WindowDescriptor* descriptor = definition->descriptor;
    const int wanted = descriptor->GetY();
    DockNode* node = new DockNode();
    node->descriptor = descriptor;
    node->slot = definition->slot;
    PFrameWindow* window = *definition->slot;
    if (window != NULL) {
        delete window->gripper;
        window->gripper = new PGripper(g_Toolkit.mainFrame, pane->hwnd, 0, 0, 100, gripperHeight);
        window->container = this;
    }
    docked.InsertBefore(node, wanted >= 0 ? docked.GetAt(wanted) : docked.GetHead());
    descriptor->SetAttached(1);
    Relayout();
}

void PContainer::DetachWindow(PFrameWindow* window)
{
    if (window == NULL)
        return;
    WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(window->windowId);
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next) {
        DockNode* dock = static_cast<DockNode*>(node);
        if (dock->descriptor != descriptor && dock->Window() != window)
            continue;
        delete window->gripper;
        window->gripper = NULL;
        docked.Remove(dock);
        delete dock;
        return;
    }
}

int PContainer::IndexOf(PFrameWindow* window)
{
    int index = 0;
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next, index++)
        if (static_cast<DockNode*>(node)->Window() == window)
            return index;
    return 10000;
}

PFrameWindow* PContainer::FindWindowByGripper(PGripper* gripper)
{
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next) {
        PFrameWindow* window = static_cast<DockNode*>(node)->Window();
        if (window != NULL && window->gripper == gripper)
            return window;
    }
    return NULL;
}

void PContainer::MoveTo(PFrameWindow* window, int index)
{
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next) {
        if (static_cast<DockNode*>(node)->Window() != window)
            continue;
        ListNode* before = docked.GetAt(index);
        if (before == node)
            return;
        docked.Remove(node);
        docked.InsertBefore(node, before);
        return;
    }
}

int PContainer::GetCaptionHeight() const
{
    return GetSystemMetrics(SM_CYSMCAPTION) + 4;
}

int PContainer::BandWidth() const
{
    return open ? width : button.right;
}

bool PContainer::ShowsCaptionOnly(const DockNode* dock) const
{
    PFrameWindow* window = dock->Window();
    if (window == NULL || window->rolledUpByUser)
        return true;
    // The shared parameter window without contents (between two fractal
    // types, or for a fractal that has no parameters, a layered one) keeps
    // its room, empty: rolled up it moved the windows below it, and the
    // Layer Properties list jumped away under the pointer when a layered
    // layer was chosen there.
    if (dock->descriptor->definition == NULL)
        return false;
    return window->IsRolledUp();
}

int PContainer::StackHeightOf(const DockNode* dock) const
{
    if (dock->Window() == NULL)
        return 0;
    if (ShowsCaptionOnly(dock))
        return GetCaptionHeight();
    return dock->descriptor->GetHeight() + gripperHeight;
}

void PContainer::UpdateScrollRange()
{
    if (pane == NULL)
        return;
    int maximum = -1;
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next)
        maximum += StackHeightOf(static_cast<DockNode*>(node));
    SCROLLINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = (UINT)(pane->height > 0 ? pane->height : 0);
    SetScrollInfo(pane->hwnd, SB_VERT, &info, TRUE);
}

void PContainer::Relayout()
{
    if (!open || pane == NULL)
        return;
    UpdateScrollRange();
    const int position = GetVerticalScrollPos(pane->hwnd);
    pane->scrollPos = position;
    const int clientWidth = pane->GetClientWidth();
    int y = -position, index = 0;
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next, index++) {
        DockNode* dock = static_cast<DockNode*>(node);
        PFrameWindow* window = dock->Window();
        if (window == NULL)
            continue;
        const int step = StackHeightOf(dock);
        const bool captionOnly = ShowsCaptionOnly(dock);
        window->Move(0, y);
        window->Resize(clientWidth, captionOnly ? step : step - gripperHeight);
        if (!captionOnly && window->gripper != NULL)
            window->gripper->SetBounds(0, y + step - gripperHeight, clientWidth, gripperHeight, 1, 1, NULL);
        dock->descriptor->SetY(index);
        y += step;
    }
}

void PContainer::ScrollStackTo(int position)
{
    if (!open || pane == NULL)
        return;
    UpdateScrollRange();
    SCROLLINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(pane->hwnd, SB_VERT, &info, TRUE);
    Relayout();
}

void PContainer::FitFirstStack()
{
    if (!firstStack || !open || pane == NULL)
        return;
    firstStack = false;
    // The windows roll up one after the other: the pane is painted once,
    // when all have.
    FreezeStack();
    Relayout();
    int total = 0;
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next)
        total += StackHeightOf(static_cast<DockNode*>(node));
    for (ListNode* node = docked.GetTail(); node != NULL && node != docked.GetHead() && total > pane->height;
         node = node->prev) {
        DockNode* dock = static_cast<DockNode*>(node);
        PFrameWindow* window = dock->Window();
        if (window == NULL || window->IsRolledUp() || dock->descriptor->definition == NULL)
            continue;
        const int before = StackHeightOf(dock);
        window->Minimize(true, false);
        total -= before - StackHeightOf(dock);
    }
    ScrollStackTo(0);
    ThawStack();
}

void PContainer::ScrollIntoView(PFrameWindow* window)
{
    if (!open || pane == NULL || window == NULL)
        return;
    int top = 0;
    for (ListNode* node = docked.GetHead(); node != NULL; node = node->next) {
        DockNode* dock = static_cast<DockNode*>(node);
        if (dock->Window() == window) {
            UpdateScrollRange();
            const int position = GetVerticalScrollPos(pane->hwnd);
            const int wanted = ScrollPositionShowing(top, StackHeightOf(dock), position, pane->height);
            if (wanted != position)
                ScrollStackTo(wanted);
            return;
        }
        top += StackHeightOf(dock);
    }
}

void PContainer::OpenInView(PFrameWindow* window)
{
    if (window == NULL || window->windowType != WT_DOCKED || window->container != this)
        return;
    FreezeStack();
    if (window->rolledUpByUser && !window->rolledUpForHiding)
        window->Restore(false, false);
    ScrollIntoView(window);
    ThawStack();
}

void PContainer::Redraw()
{
    if (hwnd != NULL)
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void PContainer::FreezeStack()
{
    if (frozen++ > 0 || pane == NULL || pane->hwnd == NULL)
        return;
    // Turning drawing on again shows the window: a hidden pane stays as it
    // is.
    frozenShown = (GetWindowLongA(pane->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (frozenShown)
        SendMessageA(pane->hwnd, WM_SETREDRAW, FALSE, 0);
}

void PContainer::ThawStack()
{
    if (frozen == 0 || --frozen > 0 || pane == NULL || pane->hwnd == NULL || !frozenShown)
        return;
    SendMessageA(pane->hwnd, WM_SETREDRAW, TRUE, 0);
    if (!IsWindowVisible(pane->hwnd))
        return;
    // The screen is refreshed while the windows paint one after the other:
    // blanked first, over the docked windows and the scroll bar's place
    // (the change may have brought the bar), the pane shows its background
    // where a window has not painted yet, never what lay there before.
    HDC dc = GetDCEx(pane->hwnd, NULL, DCX_CACHE | DCX_WINDOW);
    if (dc != NULL) {
        RECT whole;
        GetWindowRect(pane->hwnd, &whole);
        OffsetRect(&whole, -whole.left, -whole.top);
        FillRect(dc, &whole, faceBrush);
        ReleaseDC(pane->hwnd, dc);
    }
    RedrawWindow(pane->hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CreateDockContainer()
{
    if (g_DockContainer != NULL || g_Toolkit.mainFrame == NULL || g_Toolkit.mainFrame->hwnd == NULL)
        return;
    g_DockContainer = new PContainer(g_Toolkit.mainFrame, g_Toolkit.mainFrame->hwnd, 0, 0, 0, 350, 100);
    if (g_DockContainer->hwnd == NULL) {
        delete g_DockContainer;
        g_DockContainer = NULL;
        return;
    }
    LayoutMainFrame(g_Toolkit.mainFrame, g_DockContainer->width);
}

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PTypedObject* object = WindowObject(hwnd);
    if (object == NULL || object->typeId != CT_CONTAINER)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PContainer* c = static_cast<PContainer*>(object);
    const int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    switch (message) {
    case WM_SIZE:
        if (c->attached || c->pane == NULL)
            break;
        c->pane->SetBounds(-1, 0, LOWORD(lParam) + 2, HIWORD(lParam), NULL);
        c->Relayout();
        c->redrawPending = false;
        c->Redraw();
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintContainer(c, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_CLOSE:
        c->SetAttached(true);
        return 1;
    case WM_SETCURSOR: {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(hwnd, &point);
        if (point.x >= 0 && point.x <= c->button.right - 2) {
            SetCursor(LoadCursorA(NULL, IDC_SIZEWE));
            return 0;
        }
        break;
    }
    case WM_NCACTIVATE:
        c->active = wParam != 0;
        // Floating, the column's captions go with the container.
        RepaintDockedCaptions();
        break;
    case WM_MOUSEMOVE:
        InvalidateRect(hwnd, &c->button, FALSE);
        if (c->dragState != 1) {
            if (PointInRect(c->button, x, y)) {
                SetCursor(LoadCursorA(NULL, IDC_ARROW));
                SetCapture(hwnd);
                c->dragState = 2;
                if (c->buttonState == 0)
                    c->buttonState = 1;
            } else {
                SetCursor(LoadCursorA(NULL, IDC_SIZEWE));
                if (GetCapture() == hwnd)
                    ReleaseCapture();
                c->dragState = 0;
                if (c->buttonState == 1)
                    c->buttonState = 0;
            }
        } else {
            POINT screen = {x, y};
            ClientToScreen(hwnd, &screen);
            int newWidth = c->dragStartWidth + c->dragStart.x - screen.x;
            if (newWidth < kMinimumWidth)
                newWidth = kMinimumWidth;
            if (newWidth != c->width && c->open) {
                LayoutMainFrame(g_Toolkit.mainFrame, newWidth);
                c->redrawPending = true;
                c->Redraw();
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (PointInRect(c->button, x, y)) {
            c->buttonState = 2;
            InvalidateRect(hwnd, &c->button, FALSE);
        } else {
            SetCapture(hwnd);
            c->dragState = 1;
            c->dragStart.x = x;
            c->dragStart.y = y;
            ClientToScreen(hwnd, &c->dragStart);
            c->dragStartWidth = c->width;
            SetCursor(LoadCursorA(NULL, IDC_SIZEWE));
        }
        return 0;
    case WM_LBUTTONUP: {
        c->dragState = 0;
        if (c->buttonState == 2 && PointInRect(c->button, x, y)) {
            SetCursor(LoadCursorA(NULL, IDC_ARROW));
            ReleaseCapture();
            c->open = !c->open;
            LayoutMainFrame(g_Toolkit.mainFrame, c->width);
        }
        c->buttonState = 0;
        InvalidateRect(hwnd, &c->button, FALSE);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (c->redrawPending) {
            c->redrawPending = false;
            c->Redraw();
        }
        return 0;
    }
    case WM_SIZING: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (rect->right - rect->left < kMinimumWidth)
            rect->right = rect->left + kMinimumWidth;
        if (rect->bottom - rect->top < kMinimumHeight)
            rect->bottom = rect->top + kMinimumHeight;
        return 1;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return 1;
    }
    return IsWindow(hwnd) ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
}
