// The title bar of a docked window: its title, a roll-up button and a help
// button at the right end, drawn by the toolkit (class vuzaz_caption).
#pragma once

#include <windows.h>

#include "ui/Control.h"

enum { CAPTION_BUTTON_NONE = 0, CAPTION_BUTTON_ROLLUP = 8, CAPTION_BUTTON_HELP = 21 };

class PCaption : public PControl {
public:
    PCaption(PFrameWindow* owner, HWND parent, const char* title, int id, int x, int y, int w,
             int h);
    // Takes the two buttons' tooltips away with the window.
    ~PCaption() override;

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Enable(int) override {}

    // Mouse tracking while a button is pressed: updates the hot button and,
    // on the release (code 200), acts when it is the pressed one. 1 while
    // tracking goes on, 0 after the release.
    int HandleButton(int x, int y, int code);
    // Computes the three rectangles for a caption of w x h.
    void ComputeRects(int w, int h);
    // The button under a point (CAPTION_BUTTON_*).
    int ButtonAt(int x, int y) const;
    // The tooltip of a button (CAPTION_BUTTON_*), which says what a click
    // on it does now.
    const char* ButtonTip(int button) const;

    // Registers the buttons' tooltips, or moves them to the buttons' rectangles.
    void PlaceButtonTips();

    char title[200];
    bool tracking;
    int pressed;
    int hot;
    RECT captionRect;
    RECT helpRect;
    RECT rollUpRect;
    bool tipsPlaced = false;
    // When a click on the title opened the rolled-up window (tick count):
    // the double click it began does not roll it up again.
    DWORD openedByClickAt = 0;
};

LRESULT CALLBACK CaptionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A docked window's caption shows active as one window does: while the
// column's window (the main frame, or the floating container) is active and
// the focus is in that docked window (itself or one of its controls).
// Repaints every docked window's caption: the main frame or the floating
// container became active or inactive.
void RepaintDockedCaptions();
// Repaints the captions of the docked window that lost the focus and of
// the one that took it. The program's message loop calls it after each
// message: the focus moves by clicks, keys and the program itself alike.
void FollowDockedFocus();
