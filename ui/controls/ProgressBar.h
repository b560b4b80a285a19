// PProgressBar: a common-controls progress bar (0 to 1000) with a text line
// above it and, optionally, a "Time left:" estimate below it. The estimate
// counts from the bar's construction or its last SetPercent (0) and never
// rises above the first estimate made. SetLabel and SetPercent may be called
// from worker threads: they only send messages to the bar's windows.
#pragma once

#include "foundation/Seam.h"

#include <string>

#include "ui/Control.h"

class PTextField;

// Flags of the bar: no time estimate.
enum { PROGRESS_NO_TIME = 2 };

class PProgressBar : public PControl {
public:
    // Both text lines start hidden and empty (text is not shown).
    PProgressBar(PFrameWindow* owner, HWND parent, const char* text, int id, int x, int y, int w,
                 int h, int flags);
    ~PProgressBar() override;

    // The rectangle covers the text line, the bar and the estimate line.
    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;

    // Shows text above the bar.
    void SetLabel(const char* text);
    // Moves the bar to p percent and updates the estimate.
    void SetPercent(double p);

    PTextField* topText;
    PTextField* timeText;
    bool showTime;
    DWORD startTick;
    double firstEstimate;  // seconds; -1 while none was made
    int lineHeight;
};

// The estimate text for the seconds left: "Unknown" below 0, else "%d
// seconds", "%d minute, %d seconds", "%d minutes, %d seconds" or, from 50
// minutes on, "%d minutes".
std::string TimeLeftText(double seconds);

// The clock of the estimates (GetTickCount; a test may set its own).
DWORD SystemProgressClock();
extern Optional<DWORD(), &SystemProgressClock> g_ProgressClock;

LRESULT CALLBACK ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
