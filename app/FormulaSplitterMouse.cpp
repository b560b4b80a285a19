// Mouse input of the "Fractal Formulas" window's splitter: a press in the
// strip left of the formula list and a drag set the list column's width.
#include "app/FractalMouse.h"
#include "app/FractalMouseParts.h"

#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"

FormulaSplitter g_FormulaSplitter = {nullptr, 0, false, 0, 0};

// Both ends count, so the strip is eight pixels wide: a list at left 100 takes x from 100 to 107.
bool InSplitterStrip(const RECT& list, int x, int y)
{
    return x >= list.left && x <= list.left + 7 && y >= list.top && y <= list.bottom;
}

// Measures from the press, not from the last move, so no error builds up. A width of 200 pressed
// at 105 becomes 220 at x 125; at x -100 it would be -5 and is held at 0.
int SplitterColumnWidth(int pressWidth, int pressX, int x)
{
    const int width = pressWidth + (x - pressX);
    return width > 0 ? width : 0;
}

namespace {

bool SplitterStripAt(int x, int y)
{
    if (g_FormulaSplitter.list == nullptr)
        return false;
    RECT list;
    GetWindowPlacementRect(g_FormulaSplitter.list->hwnd, &list);
    return InSplitterStrip(list, x, y);
}

}  // namespace

void SplitterClicked(PFrameWindow* window, int x, int y, int event)
{
    FormulaSplitter& s = g_FormulaSplitter;
    if (event == ME_LEFT_DOWN && SplitterStripAt(x, y)) {
        s.dragging = true;
        s.pressX = x;
        s.pressWidth = s.columnWidth;
        // Capture keeps the mouse messages coming when the drag leaves the window. It is released
        // only if a drag had begun here.
        SetCapture(window->hwnd);
    } else if (event == ME_LEFT_UP && s.dragging) {
        ReleaseCapture();
        s.dragging = false;
    }
}

void SplitterMoved(PFrameWindow* window, int x, int y)
{
    FormulaSplitter& s = g_FormulaSplitter;
    if (SplitterStripAt(x, y))
        SetCursor(LoadCursorA(NULL, (LPCSTR)IDC_SIZEWE));
    // GetKeyState is negative while the button is down. Checking it as well stops the resizing if
    // the release never arrived and dragging is still set.
    if (!s.dragging || GetKeyState(VK_LBUTTON) >= 0)
        return;
    s.columnWidth = SplitterColumnWidth(s.pressWidth, s.pressX, x);
    RECT client;
    GetClientRect(window->hwnd, &client);
    LayoutToolWindow(window, client.right, client.bottom);
}
