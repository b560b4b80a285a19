// The trackbar, its label and its procedure (which does not erase the
// background, so the bar does not flicker while it is dragged).
#include "ui/controls/TrackBar.h"

#include <commctrl.h>

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/Label.h"

namespace {
// Wraps a common-controls trackbar and the label it owns. The constructor attaches the window,
// sets range and ticks, and then puts TrackBarProc in front of the class procedure saved here. The
// thumb position lives in the window, where GetPos and SetPos reach it by message, while SetRange
// also keeps the limits as doubles. SetBounds and Show carry the label along.
WNDPROC g_TrackBarClassProc = NULL;
}

PTrackBar::PTrackBar(PFrameWindow* ownerWindow, HWND parent, const char* labelText, int id, int left,
                     int top, int w, int h, DWORD style)
    : minimum(0), maximum(1000), position(0), label(NULL), lastReported(-9999.0), slider(NULL)
{
    // A given parent wins over the owner's window; with neither, a WS_CHILD window cannot be
    // created and the constructor stops after Attach.
    HWND parentWindow = parent != NULL ? parent : ownerWindow != NULL ? ownerWindow->hwnd : NULL;
    if (labelText != NULL && labelText[0] != '\0')
        label = CreateOwnerLabel(ownerWindow, parentWindow, labelText, left, top, h, 1);
    HWND window = CreateWindowExA(0, TRACKBAR_CLASSA, "", style | 0x50030041, left, top, w, h, parentWindow,
                                  (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_TRACKBAR, ownerWindow, id, left, top, w, h, parentWindow, true, true);
    if (window == NULL)
        return;
    SendMessageA(window, TBM_SETTHUMBLENGTH, h - 10, 0);
    SetRange(0, 1000);
    // On the starting range this puts a tick at every quarter: 0, 250, 500, 750 and 1000.
    SendMessageA(window, TBM_SETTICFREQ, 250, 0);
    SubclassWindow(window, TrackBarProc, &g_TrackBarClassProc);
}

PTrackBar::~PTrackBar()
{
    DropChildRecord();
    delete label;
}

void PTrackBar::SetRange(double low, double high)
{
    minimum = low;
    maximum = high;
    const int span = (int)high - (int)low;
    // Both ends travel as 16-bit halves of one value, so they must fit in 16 bits; fractions are
    // cut off. A range of 0 to 1000 gives a page of 25 and a line of 5.
    SendMessageA(hwnd, TBM_SETRANGE, TRUE, MAKELONG((int)low, (int)high));
    SendMessageA(hwnd, TBM_SETPAGESIZE, 0, span / 40);
    SendMessageA(hwnd, TBM_SETLINESIZE, 0, span / 200);
}

int PTrackBar::GetPos()
{
    return (int)SendMessageA(hwnd, TBM_GETPOS, 0, 0);
}

void PTrackBar::SetPos(int p)
{
    // Moves only the thumb; the position field keeps its value.
    SendMessageA(hwnd, TBM_SETPOS, TRUE, p);
}

HDWP PTrackBar::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = SetBoundsEx(left, top, w, h, show, enable, hdwp, 0);
    if (label != NULL)
        result = MoveOwnerLabel(label, x - label->width - 2, y + 4, show, result);
    return result;
}

void PTrackBar::Show(int visible)
{
    PControl::Show(visible);
    if (label != NULL)
        label->Show(visible);
}

LRESULT CALLBACK TrackBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* control = ControlOfWindow(hwnd);
    if (control == NULL)
        return PassOn(g_TrackBarClassProc, hwnd, message, wParam, lParam);
    if (message == WM_ERASEBKGND)
        return 1;
    if (UseControlKey(control, message, wParam))
        return 0;
    EscapeToOwnerWindow(control, message, wParam);
    ShowHintOnMove(hwnd, message);
    // A key handled as a focus key ends here, so that the trackbar does not move its thumb for it
    // as well.
    if (HandleFocusKeys(control->owner, hwnd, message, wParam, false))
        return 0;
    return PassOn(g_TrackBarClassProc, hwnd, message, wParam, lParam);
}
