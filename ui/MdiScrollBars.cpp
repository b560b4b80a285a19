// The scroll bars of the main frame's MDI area. A bar spans the union of
// the shown fractal windows and the area, its page is the area and its
// position the area's place in that union, so a window larger than the
// area, or moved partly out of it, can be scrolled into view; a bar that
// is not needed hides. The area's own recalculation and scrolling take
// only the part beyond the area's bottom right as the range and stop
// working once a bar has been hidden (the bar takes its style bit along):
// both are done here instead.
#include "ui/FrameWindow.h"

namespace {

// The MDI client's own (undocumented) message of a scroll-bar
// recalculation, which it posts to itself after its windows moved, changed
// size or came and went.
const UINT MDI_CALC_CHILD_SCROLL = 0x003F;

// The union of the area and its shown windows in client pixels; false
// while a window is maximised (it fills the area: nothing to scroll to).
bool ChildrenExtent(HWND client, RECT* area, RECT* extent)
{
    GetClientRect(client, area);
    *extent = *area;
    for (HWND child = GetWindow(client, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if (style & WS_MAXIMIZE)
            return false;
        if (!(style & WS_VISIBLE))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(NULL, client, (POINT*)&r, 2);
        UnionRect(extent, extent, &r);
    }
    return true;
}

void SetBar(HWND client, int bar, int extentFirst, int extentLast, int areaFirst, int areaLast)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS | SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = extentLast - extentFirst - 1;
    info.nPage = (UINT)(areaLast - areaFirst);
    info.nPos = areaFirst - extentFirst;
    SetScrollInfo(client, bar, &info, TRUE);
}

// A step of the user on a bar: the windows move by the difference.
void Scroll(HWND client, int bar, WPARAM wParam)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(client, bar, &info))
        return;
    const int line = GetSystemMetrics(bar == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL);
    const int last = info.nMax - (int)info.nPage + 1;
    int next = info.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: next -= line; break;
    case SB_LINEDOWN: next += line; break;
    case SB_PAGEUP: next -= (int)info.nPage; break;
    case SB_PAGEDOWN: next += (int)info.nPage; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = info.nTrackPos; break;
    case SB_TOP: next = info.nMin; break;
    case SB_BOTTOM: next = last; break;
    default: return;
    }
    if (next > last)
        next = last;
    if (next < info.nMin)
        next = info.nMin;
    const int by = info.nPos - next;
    if (by == 0)
        return;
    ScrollWindowEx(client, bar == SB_HORZ ? by : 0, bar == SB_VERT ? by : 0, NULL, NULL, NULL, NULL,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    // Everything is drawn anew rather than moved: the moved pixels hold
    // whatever lay over the area, a tool window's edge among them.
    RedrawWindow(client, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    UpdateMdiScrollBars(client);
}

}  // namespace

void UpdateMdiScrollBars(HWND client)
{
    RECT area, extent;
    if (!ChildrenExtent(client, &area, &extent)) {
        ShowScrollBar(client, SB_BOTH, FALSE);
        return;
    }
    SetBar(client, SB_HORZ, extent.left, extent.right, area.left, area.right);
    SetBar(client, SB_VERT, extent.top, extent.bottom, area.top, area.bottom);
}

bool RouteMdiScrolling(HWND client, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == MDI_CALC_CHILD_SCROLL) {
        // The client's own handler clears its pending-recalculation state;
        // without the bars in its style it leaves the bars to us.
        const LONG style = GetWindowLongA(client, GWL_STYLE);
        SetWindowLongA(client, GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
        *result = CallWindowProcA(g_MdiClientClassProc, client, message, wParam, lParam);
        SetWindowLongA(client, GWL_STYLE, style);
        UpdateMdiScrollBars(client);
        return true;
    }
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && lParam == 0) {
        Scroll(client, message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
        *result = 0;
        return true;
    }
    return false;
}
