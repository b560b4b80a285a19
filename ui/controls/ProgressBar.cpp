// The progress bar with its text line and its time estimate.
#include "ui/controls/ProgressBar.h"

#include <commctrl.h>
#include <stdio.h>

#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/TextField.h"

// Stacks three windows into one control: a centred text line, the common-controls bar and a time
// line in the right half below it. The constructor reserves lineHeight pixels above and below the
// bar, and SetBounds keeps that split when the control moves. SetPercent moves the bar, measures
// the time since startTick on g_ProgressClock and words the result through TimeLeftText.
// ProgressBarProc sits in front of the bar's class procedure to deal with Escape and hints first.
DWORD SystemProgressClock()
{
    return GetTickCount();
}
SEAM_SLOT(g_ProgressClock);

namespace {
WNDPROC g_ProgressClassProc = NULL;
}

std::string TimeLeftText(double remaining)
{
    if (remaining < 0)
        return "Unknown";
    // Both casts cut off the fraction: 125.7 seconds gives 2 minutes and 5 seconds.
    const int minutes = (int)(remaining / 60);
    const int seconds = (int)(remaining - 60.0 * minutes);
    char text[64];
    if (minutes < 1)
        snprintf(text, sizeof(text), "%d seconds", (int)remaining);
    else if (minutes == 1)
        snprintf(text, sizeof(text), "%d minute, %d seconds", minutes, seconds);
    else if (minutes < 50)
        snprintf(text, sizeof(text), "%d minutes, %d seconds", minutes, seconds);
    else
        snprintf(text, sizeof(text), "%d minutes", minutes);
    return text;
}

PProgressBar::PProgressBar(PFrameWindow* ownerWindow, HWND parent, const char* text, int id, int left,
                           int top, int w, int h, int flags)
    : topText(NULL), timeText(NULL), showTime((flags & PROGRESS_NO_TIME) == 0),
      startTick(g_ProgressClock()), firstEstimate(-1.0)
{
    HWND parentWindow = parent != NULL ? parent : ownerWindow != NULL ? ownerWindow->hwnd : NULL;
    // Rounds up to a whole pixel, so a charHeight of 13.2 gives 14; without a font the text lines
    // are 0 high.
    lineHeight = GuiFont() != NULL ? (int)(GuiFont()->charHeight + 0.99f) : 0;
    topText = new PTextField(ownerWindow, parentWindow, NULL, left, top, w, lineHeight, TEXT_CENTRED, 0, 0);
    timeText = new PTextField(ownerWindow, parentWindow, "Time left:", left + w / 2, top + h - lineHeight, w / 2,
                              lineHeight, TEXT_LEFT, 0, 0);
    topText->Show(0);
    timeText->Show(0);
    HWND window = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_GROUP, left,
                                  top + lineHeight, w, h - 2 * lineHeight, parentWindow, (HMENU)(INT_PTR)id,
                                  g_Toolkit.instance, NULL);
    Attach(window, CT_PROGRESS, ownerWindow, id, left, top, w, h, parentWindow, true, false);
    if (window == NULL)
        return;
    SendMessageA(window, PBM_SETRANGE, 0, MAKELPARAM(0, 1000));
    SendMessageA(window, PBM_SETSTEP, 10, 0);
    SubclassWindow(window, ProgressBarProc, &g_ProgressClassProc);
}

PProgressBar::~PProgressBar()
{
    delete topText;
    delete timeText;
}

HDWP PProgressBar::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    // This is the bar window alone, so a kept top or height gets the text lines back: with
    // lineHeight 14, a bar at 114 and 22 high means a control at 100 and 50 high.
    RECT bar;
    GetWindowPlacementRect(hwnd, &bar);
    if (left == KEEP_CURRENT)
        left = bar.left;
    if (top == KEEP_CURRENT)
        top = bar.top - lineHeight;
    if (w == KEEP_CURRENT)
        w = bar.right - bar.left;
    if (h == KEEP_CURRENT)
        h = bar.bottom - bar.top + 2 * lineHeight;
    // The text lines keep their own visibility, which SetLabel and SetPercent turn on, whatever
    // show says.
    hdwp = topText->SetBounds(left, top, w, lineHeight, KEEP_CURRENT, KEEP_CURRENT, hdwp);
    hdwp = timeText->SetBounds(left + w / 2, top + h - lineHeight, w / 2, lineHeight, KEEP_CURRENT, KEEP_CURRENT,
                               hdwp);
    hdwp = SetBoundsEx(left, top + lineHeight, w, h - 2 * lineHeight, show, enable, hdwp, 0);
    // The control's rectangle is the whole of it, text lines included.
    x = left;
    y = top;
    width = w;
    height = h;
    return hdwp;
}

void PProgressBar::SetLabel(const char* text)
{
    ::SetWindowTextA(topText->hwnd, text != NULL ? text : "");
    topText->Show(1);
}

void PProgressBar::SetPercent(double p)
{
    SendMessageA(hwnd, PBM_SETPOS, (WPARAM)(int)(p * 10), 0);
    if (!showTime)
        return;
    timeText->Show(1);
    double shown = -1;
    // Too little is done for an estimate below 1 percent, so the text stays "Unknown"; only
    // exactly 0 restarts the clock.
    if (p < 1) {
        if (p == 0)
            startTick = g_ProgressClock();
        firstEstimate = -1.0;
    } else {
        // The unsigned subtraction survives a wrap of the tick count. With 10000 ms gone at 25
        // percent, 10000 * 100 / 25 - 10000 leaves 30000 ms, or 30 seconds.
        const double elapsed = (double)(DWORD)(g_ProgressClock() - startTick);
        const double remaining = (elapsed * 100 / p - elapsed) / 1000;
        if (firstEstimate < 0)
            firstEstimate = remaining;
        shown = remaining < firstEstimate ? remaining : firstEstimate;
    }
    ::SetWindowTextA(timeText->hwnd, TimeLeftText(shown).c_str());
}

LRESULT CALLBACK ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* control = ControlOfWindow(hwnd);
    if (control == NULL)
        return PassOn(g_ProgressClassProc, hwnd, message, wParam, lParam);
    EscapeToOwnerWindow(control, message, wParam);
    ShowHintOnMove(hwnd, message);
    return PassOn(g_ProgressClassProc, hwnd, message, wParam, lParam);
}
