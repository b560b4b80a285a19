// Frame windows: creation by type, destruction, showing, roll-up and
// restore, position and size, and the scroll state of fractal windows.
#include "ui/FrameWindow.h"

#include <stdio.h>
#include <string.h>

#include "ui/Caption.h"
#include "ui/DockContainer.h"
#include "ui/Gripper.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"

// Each PFrameWindow wraps one window handle and stores its own address in that window's
// GWL_USERDATA, so a window procedure can get back to the object. The constructor takes one of
// three creation paths by type; MDI children and tool windows look up their parent through
// g_Toolkit.mainFrame, so the main frame has to exist and be registered there first. Docked
// windows depend on g_DockContainer for their parent and, when rolled up, for their width. Show,
// Minimize and Restore all change a docked window through RollUp, which keeps size, flags and the
// container's layout in step.
PContainer* g_DockContainer = NULL;
PFrameWindow* g_DragWindow = NULL;
WNDPROC g_MdiClientClassProc = NULL;

PFrameWindow::PFrameWindow()
{
    Init();
}

// Runs before anything else in both constructors, so an object whose creation stops early still
// has null handles and pointers that the destructor can test.
void PFrameWindow::Init()
{
    typeId = CT_FRAMEWINDOW;
    hwnd = mdiClient = NULL;
    container = NULL;
    active = dockDragging = dockable = false;
    dragStartX = dragStartY = 0;
    rolledUpByUser = rolledUpForHiding = false;
    restoreWidth = restoreHeight = 0;
    gripper = NULL;
    caption = NULL;
    exStyle = style = 0;
    windowType = 0;
    windowId = 0;
    hScrollMin = hScrollMax = hScrollPage = hScrollPos = 0;
    vScrollMin = vScrollMax = vScrollPage = vScrollPos = 0;
    activeDisplayField = NULL;
    zRank = 0;
    layoutWidth = layoutHeight = 0;
    pendingBatch = NULL;
}

PFrameWindow::PFrameWindow(const char* title, int id, int type, bool thickFrame, bool scrollBars,
                           int x, int y, int width, int height, bool visible, bool isDockable)
{
    ToolkitLog("PFrameWindow constructor");
    Init();
    dockable = isDockable;
    // An unknown type leaves an object without a window: hwnd stays NULL and windowType and
    // windowId stay 0, while dockable is already set.
    if (type < WT_MAIN || type > WT_DOCKED)
        return;
    windowType = type;
    windowId = id;
    if (type == WT_MAIN)
        CreateMain(title, x, y, width, height);
    else if (type == WT_MDICHILD)
        CreateMdiChild(title, scrollBars, x, y, width, height, visible);
    else
        CreateOther(title, thickFrame, x, y, width, height);
}

void PFrameWindow::CreateMain(const char* title, int x, int y, int width, int height)
{
    ToolkitLog("Window of type WT_MAIN should be created");
    exStyle = WS_EX_WINDOWEDGE;
    style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
    hwnd = CreateWindowExA(exStyle, "vuzaz_defwindow", title, style, x < 0 ? 0 : x,
                           y < 0 ? 0 : y, width < 0 ? 800 : width, height < 0 ? 600 : height,
                           NULL, NULL, g_Toolkit.instance, NULL);
    ToolkitLog("hwndframe has been created");

    CLIENTCREATESTRUCT client;
    // Index 6 is the seventh entry of the menu bar. The MDI client appends the titles of its open
    // children to that popup, so inserting or removing a menu before it moves the window list
    // elsewhere.
    client.hWindowMenu = GetSubMenu(GetMenu(hwnd), 6);
    // The MDI client numbers its children upward from here: the first gets 32000, the second
    // 32001.
    client.idFirstChild = MDI_FIRST_CHILD_ID;
    ToolkitLog("GetSubMenu called");
    ToolkitLog("Now creating MDICLIENT window");
    mdiClient = CreateWindowExA(0, "MDICLIENT", NULL, 0x52300001, 0, 0, 0, 0, hwnd, NULL,
                                g_Toolkit.instance, &client);
    ToolkitLog("MDICLIENT window created");

    char line[120];
    // Read before the global is filled below. The class procedure is stored once only; another
    // client of the same class starts out with the same procedure, so the value returned for it is
    // merely replaced, not kept.
    bool first = g_MdiClientClassProc == NULL;
    if (first)
        ToolkitLog("Now replacing Window sub class procecure for the first time");
    LONG previous = SetWindowLongA(mdiClient, GWL_WNDPROC, (LONG)(LONG_PTR)MdiClientProc);
    if (first) {
        g_MdiClientClassProc = (WNDPROC)(LONG_PTR)previous;
        snprintf(line, sizeof(line), "Window sub class procecure has been replaced, original is: %x",
                 (unsigned)previous);
        ToolkitLog(line);
    } else {
        snprintf(line, sizeof(line), "Now replacing Window sub class procecure, original is: %x",
                 (unsigned)(LONG_PTR)g_MdiClientClassProc);
        ToolkitLog(line);
        ToolkitLog("Window sub class procecure has been replaced");
    }
    // Both handles lead to the same object, so messages of the frame and of its client area can
    // each find it.
    SetWindowLongA(hwnd, GWL_USERDATA, (LONG)(LONG_PTR)this);
    SetWindowLongA(mdiClient, GWL_USERDATA, (LONG)(LONG_PTR)this);
    ToolkitLog("Ok, window has now been created");
}

void PFrameWindow::CreateMdiChild(const char* title, bool scrollBars, int x, int y, int width,
                                  int height, bool visible)
{
    style = scrollBars ? 0x44FF0000 : 0x44CF0000;
    if (visible)
        style |= WS_VISIBLE;
    else
        style &= ~WS_VISIBLE;
    // The values match the default size of 320 by 200 used below. Only the fields are set; the
    // scroll bars themselves get their range from SetScrollRange.
    hScrollMax = hScrollPage = 320;
    vScrollMax = vScrollPage = 200;
    HWND client = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->mdiClient : NULL;
    // Negative arguments ask for defaults: the MDI client picks the position and the size becomes
    // 320 by 200. The object's address travels along as the creation parameter because
    // GWL_USERDATA is not set until the call has returned.
    hwnd = CreateMDIWindowA("vuzaz_childwindow", title, style, x < 0 ? CW_USEDEFAULT : x,
                            y < 0 ? CW_USEDEFAULT : y, width < 0 ? 320 : width,
                            height < 0 ? 200 : height, client, g_Toolkit.instance, (LPARAM)this);
    if (hwnd == NULL)
        return;
    SetWindowLongA(hwnd, GWL_USERDATA, (LONG)(LONG_PTR)this);
    if (visible)
        SetFocus(hwnd);
}

void PFrameWindow::CreateOther(const char* title, bool thickFrame, int x, int y, int width,
                               int height)
{
    // For a window that is not a child, this handle becomes its owner rather than its parent,
    // which is the relation KeepOwnedWindowsAbove looks for.
    HWND parent = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
    switch (windowType) {
    case WT_TOOL:
        exStyle = WS_EX_CONTROLPARENT | WS_EX_CONTEXTHELP;
        style = thickFrame ? 0x82CC0000 : 0x82C80000;
        break;
    case WT_DOCKED:
        // Docked windows live in the dock container's pane.
        exStyle = 0x588;
        style = 0x46000000;
        container = g_DockContainer;
        parent = container != NULL && container->pane != NULL ? container->pane->hwnd : NULL;
        break;
    case WT_POPUP:
        exStyle = WS_EX_CONTROLPARENT;
        style = 0x82410000;
        title = NULL;
        break;
    }
    // These two ids override the styles the type has just chosen, so the test must follow the
    // switch. The parent picked above stays in force.
    if (windowId == WID_PRESETPALETTES) {
        exStyle = WS_EX_TOOLWINDOW;
        style = 0xC0000;
    } else if (windowId == WID_DRAG) {
        exStyle = WS_EX_CONTROLPARENT | WS_EX_TOPMOST;
        style = 0x82010000;
        title = NULL;
    }
    // Any negative coordinate becomes 0 and any negative size the default, so -1 can be passed for
    // "unspecified"; a size of 0 is taken literally.
    hwnd = CreateWindowExA(exStyle, windowId == WID_DRAG ? "vuzaz_dragwindow" : "vuzaz_window",
                           title, style, x < 0 ? 0 : x, y < 0 ? 0 : y, width < 0 ? 320 : width,
                           height < 0 ? 200 : height, parent, NULL, g_Toolkit.instance, NULL);
    if (hwnd == NULL)
        return;
    SetWindowLongA(hwnd, GWL_USERDATA, (LONG)(LONG_PTR)this);
    // Other types keep a null caption, which is why the methods below test it before use.
    if (windowType == WT_DOCKED)
        caption = new PCaption(this, hwnd, title, 0x7FFE, 0, 0, width, g_Toolkit.iCaptionHeight);
}

PFrameWindow::~PFrameWindow()
{
    // The curve editors and timelines are deleted by their own Parts'
    // destructors through the list nodes.
    displayFields.DeleteAllNodes();
    timelines.DeleteAllNodes();
    // An MDI child has to be destroyed by its client, which keeps track of the children and the
    // active one. A child that was never created falls through to the next branch, where nothing
    // is left to destroy.
    if (windowType == WT_MDICHILD && hwnd != NULL) {
        HWND client = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->mdiClient : NULL;
        if (client != NULL)
            SendMessageA(client, WM_MDIDESTROY, (WPARAM)hwnd, 0);
        else
            DestroyWindow(hwnd);
    } else if (windowType != 0 || windowId != 0 || mdiClient != NULL) {
        // An object from the default constructor has type 0, id 0 and no client, so it does not
        // get here and a window attached to it is left to whoever attached it.
        if (mdiClient != NULL)
            DestroyWindow(mdiClient);
        if (hwnd != NULL)
            DestroyWindow(hwnd);
    }
    // Cleared before the container is called, so that Resize, Show or RollUp reached from there
    // find no window and do not touch a destroyed handle.
    hwnd = mdiClient = NULL;
    if (windowType == WT_DOCKED && container != NULL) {
        // Taken out of the stack first, so that the new layout closes the gap and no longer counts
        // this object.
        container->DetachWindow(this);
        container->Relayout();
    }
    windowType = 0;
    delete gripper;
    gripper = NULL;
    delete caption;
    caption = NULL;
    // The child records belong to the controls: the list only lets go.
    childRecords.Clear(false);
}

void PFrameWindow::Show(bool visible)
{
    if (hwnd == NULL)
        return;
    if (windowType == WT_DOCKED) {
        // Docked windows never leave the stack: hiding rolls them up.
        if (visible) {
            // A window the user had rolled up before it was hidden carries both flags;
            // Minimize(true, false) then drops only the hiding flag and it stays rolled up. One
            // that was open carries the hiding flag alone and returns to its saved size.
            EnableWindow(hwnd, TRUE);
            if (rolledUpByUser)
                Minimize(rolledUpByUser, false);
            else
                Restore(false, false);
        } else {
            EnableWindow(hwnd, FALSE);
            // The user's flag is passed on unchanged. When it is false, Minimize leaves the
            // descriptor alone, so hiding an open window is not remembered as the user's roll-up.
            Minimize(rolledUpByUser, true);
        }
        // Needed after hiding too: the rolled-up title strip stays on screen, disabled.
        ShowWindow(hwnd, SW_SHOWNA);
    } else if (visible) {
        if (!IsWindowEnabled(hwnd))
            EnableWindow(hwnd, TRUE);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    } else {
        ShowWindow(hwnd, SW_HIDE);
    }
    if (mdiClient != NULL)
        ShowWindow(mdiClient, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Common end of Minimize and Restore: up gives the wanted state, the other two arguments become
// the new flags.
void PFrameWindow::RollUp(bool byUser, bool forHiding, bool up)
{
    // When the window is already in the wanted state only the reasons change, as when a window
    // rolled up by the user is hidden as well. Returning here also keeps restoreWidth and
    // restoreHeight from being overwritten with the size of the strip.
    if (IsRolledUp() == up || hwnd == NULL) {
        rolledUpByUser = byUser;
        rolledUpForHiding = forHiding;
        if (caption != NULL)
            InvalidateRect(caption->hwnd, NULL, FALSE);
        return;
    }
    // Decided once, so that each FreezeStack is matched by a ThawStack at the end.
    const bool docked = windowType == WT_DOCKED && container != NULL;
    if (docked)
        container->FreezeStack();
    if (up) {
        // The outer size must be saved before the window shrinks, since Resize takes outer sizes
        // when a docked window is restored.
        GetSize(&restoreWidth, &restoreHeight, false);
        if (windowType != WT_DOCKED)
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (windowType == WT_DOCKED) {
        Resize(restoreWidth, restoreHeight);
    } else {
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    if (windowType == WT_DOCKED && up) {
        int width = 0, height = 0;
        GetSize(&width, &height, false);
        // The strip spans the pane and exceeds it by 2 pixels: a client width of 250 and a caption
        // height of 18 give 252 by 20. Without a container the current width is kept.
        if (container != NULL && container->pane != NULL)
            width = container->pane->GetClientWidth() + 2;
        Resize(width, g_Toolkit.iCaptionHeight + 2);
    }
    if (windowType == WT_DOCKED && gripper != NULL)
        gripper->Show(!up);
    // Set after the resizing, so messages handled during it still see the old state, but before
    // Relayout, so the container sees the new one.
    rolledUpByUser = byUser;
    rolledUpForHiding = forHiding;
    if (caption != NULL)
        InvalidateRect(caption->hwnd, NULL, FALSE);
    if (docked) {
        container->Relayout();
        container->ThawStack();
    }
}

void PFrameWindow::Minimize(bool byUser, bool forHiding)
{
    if (byUser) {
        WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(windowId);
        if (descriptor != NULL)
            descriptor->SetMinimized(1);
    }
    RollUp(byUser, forHiding, true);
}

void PFrameWindow::Restore(bool byUser, bool forHiding)
{
    // The reverse of the test in Minimize: byUser becomes the new rolledUpByUser, so false means
    // the user's roll-up is over and the descriptor's mark is cleared.
    if (!byUser) {
        WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(windowId);
        if (descriptor != NULL)
            descriptor->SetMinimized(0);
    }
    RollUp(byUser, forHiding, false);
}

void PFrameWindow::SetTitle(const char* text)
{
    if (hwnd == NULL)
        return;
    // Every progress report sets the title; an unchanged one is not set
    // again, which would redraw the caption (and the frame's, for a
    // maximised child) each time.
    char shown[512];
    int length = GetWindowTextA(hwnd, shown, sizeof shown);
    // At most 511 characters fit the buffer. A title that fills it may have been cut off, so the
    // comparison proves nothing and the text is set anyway.
    if (length < (int)sizeof shown - 1 && strcmp(shown, text) == 0)
        return;
    SetWindowTextA(hwnd, text);
}

void PFrameWindow::Move(int x, int y)
{
    // Screen coordinates for a floating window, but coordinates in the parent's client area for
    // MDI children and docked windows.
    SetWindowPos(hwnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PFrameWindow::Resize(int width, int height)
{
    if (hwnd == NULL)
        return;
    SetWindowPos(hwnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The caption does not follow the window by itself; only its width is changed here.
    if (caption != NULL)
        caption->SetBounds(KEEP_CURRENT, KEEP_CURRENT, width, KEEP_CURRENT, KEEP_CURRENT,
                           KEEP_CURRENT, NULL);
    InvalidateRect(hwnd, NULL, TRUE);
}

void PFrameWindow::SetClientSize(int width, int height)
{
    if (hwnd == NULL)
        return;
    RECT outer, client;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    // Outer minus client size is what the borders, title and scroll bars take up. With an outer
    // size of 340 by 240 and a client area of 320 by 200, asking for 400 by 300 resizes the window
    // to 420 by 340.
    Resize(width + (outer.right - outer.left) - client.right,
           height + (outer.bottom - outer.top) - client.bottom);
}

void PFrameWindow::SetZOrder(bool top)
{
    // Without SWP_NOACTIVATE, unlike Move and Resize, so raising the window can also activate it.
    SetWindowPos(hwnd, top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// The modal box the owner waits for (it is disabled while one runs): its
// last active popup.
HWND ModalBoxOf(HWND owner)
{
    if (IsWindowEnabled(owner))
        return NULL;
    HWND box = GetLastActivePopup(owner);
    // GetLastActivePopup returns the owner itself when it has no popup, which must not pass for a
    // box.
    return box != owner && IsWindowVisible(box) ? box : NULL;
}

// The box whose windows were last stacked anew.
HWND s_stackedBox = NULL;

}  // namespace

void KeepOwnedWindowsAbove(HWND owner)
{
    if (owner == NULL || !IsWindowVisible(owner))
        return;
    // A window manager stacks a new box by its own rules, and may have put
    // the frame over the windows it owns without Wine knowing: once per box
    // all of them are stacked again in Wine's order, so that the screen
    // shows what a click reaches, and the box goes on top of them.
    HWND box = ModalBoxOf(owner);
    const bool restack = box != NULL && box != s_stackedBox;
    // Also stored when there is no box, so the memory is wiped between boxes and a later one that
    // reuses the same handle is stacked anew.
    s_stackedBox = box;
    HWND raised[64];
    int count = 0;
    // Windows are gathered from top to bottom. Starting below the owner finds just those that have
    // sunk beneath it; a restack starts at the very top and takes in those above as well. With A,
    // B, C found in this order, C is raised first and A last, so A ends on top again. At most 64
    // are handled.
    for (HWND w = GetWindow(owner, restack ? GW_HWNDFIRST : GW_HWNDNEXT); w != NULL && count < 64;
         w = GetWindow(w, GW_HWNDNEXT))
        if (w != box && GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w))
            raised[count++] = w;
    // The lowest is raised first: the order among them stays.
    for (int i = count - 1; i >= 0; i--)
        SetWindowPos(raised[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Nothing the program raises covers the box it waits for.
    if (box != NULL && count > 0)
        SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool PFrameWindow::IsVisible() const
{
    // IsWindowVisible also asks the parents, so a docked window in a hidden pane counts as hidden,
    // while a rolled-up one in a shown pane counts as visible.
    return IsWindowVisible(hwnd) != 0;
}

void PFrameWindow::InvalidateClient()
{
    InvalidateRect(hwnd, NULL, TRUE);
}

void PFrameWindow::GetSize(int* width, int* height, bool client) const
{
    // The outputs are left untouched without a window, so callers should initialise them, as
    // RollUp does with its width and height.
    if (hwnd == NULL)
        return;
    RECT rect;
    if (client) {
        GetClientRect(hwnd, &rect);
    } else {
        GetWindowRect(hwnd, &rect);
    }
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

void PFrameWindow::GetPosition(int* x, int* y, bool screen) const
{
    if (hwnd == NULL)
        return;
    // In this case y is a stack index, not pixels, the same meaning DockToolWindow gives the
    // descriptor's y when it docks a window; 10000 is returned when there is no container.
    if (windowType == WT_DOCKED && !screen) {
        // The placement of a docked window keeps its place in the stack.
        *x = 0;
        *y = container != NULL ? container->IndexOf(const_cast<PFrameWindow*>(this)) : 10000;
        return;
    }
    // The placement still holds the normal position while the window is minimised, when its actual
    // rectangle would be of no use for reopening it.
    WINDOWPLACEMENT placement;
    memset(&placement, 0, sizeof(placement));
    placement.length = sizeof(placement);
    GetWindowPlacement(hwnd, &placement);
    if (placement.showCmd == SW_SHOWMAXIMIZED) {
        *x = *y = 0;
    } else {
        *x = placement.rcNormalPosition.left;
        *y = placement.rcNormalPosition.top;
    }
    // Brings back a position from which the window could hardly be reached. On a virtual screen of
    // 1920 by 1080, x = 1915 becomes 1900 and y = 1075 becomes 1060; x = -300 is kept, but -600
    // becomes 0.
    const int screenWidth = g_Toolkit.virtualScreenWidth;
    const int screenHeight = g_Toolkit.virtualScreenHeight;
    if (*x < -500)
        *x = 0;
    if (*y < -50)
        *y = 0;
    if (*x >= screenWidth - 10)
        *x = screenWidth - 20;
    if (*y >= screenHeight - 10)
        *y = screenHeight - 20;
    // A docked window's placement counts in the pane that holds it.
    if (windowType == WT_DOCKED && screen) {
        POINT point = {*x, *y};
        ClientToScreen(GetParent(hwnd), &point);
        *x = point.x;
        *y = point.y;
    }
}

void PFrameWindow::SetScrollRange(bool horizontal, int min, int max, int page, bool redraw)
{
    // Kept in the object because SetScrollPosition works out its limits from these fields.
    if (horizontal) {
        hScrollMin = min;
        hScrollMax = max;
        hScrollPage = page;
    } else {
        vScrollMin = min;
        vScrollMax = max;
        vScrollPage = page;
    }
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    // Setting a range also sends the thumb back to the start, so a caller that wants to keep its
    // place must set the position again afterwards.
    info.nPos = 0;
    SetScrollInfo(hwnd, horizontal ? SB_HORZ : SB_VERT, &info, redraw);
}

int PFrameWindow::SetScrollPosition(bool horizontal, int position)
{
    int min = horizontal ? hScrollMin : vScrollMin;
    // The range includes max, hence the + 1: with max 999 and a page of 200 the last position is
    // 800, which shows 800 to 999.
    int last = horizontal ? hScrollMax - hScrollPage + 1 : vScrollMax - vScrollPage + 1;
    if (position < min)
        position = min;
    if (position > last)
        position = last;
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd, horizontal ? SB_HORZ : SB_VERT, &info, TRUE);
    // The limited value is returned so that the caller can scroll to where the thumb really is.
    return position;
}

int PFrameWindow::GetScrollPosition(bool horizontal) const
{
    SCROLLINFO info;
    // Zeroed first, so the result is 0 when the window has no such scroll bar and the call fails.
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(hwnd, horizontal ? SB_HORZ : SB_VERT, &info);
    return info.nPos;
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result;
    // Scrolling messages are answered before the class procedure sees them; result is filled only
    // when this returns true.
    if (RouteMdiScrolling(hwnd, message, wParam, lParam, &result))
        return result;
    return CallWindowProcA(g_MdiClientClassProc, hwnd, message, wParam, lParam);
}
