// PTrackBar: a common-controls trackbar (range 0 to 1000) with an optional
// label at its left. Its notifications reach the holder window, whose
// scroll handling sets the new position and calls OnSliderStep or
// OnSliderTrack (ui/controls/NumberSlider.h).
#pragma once

#include "ui/Control.h"

class PLabel;
class PNumberSlider;

class PTrackBar : public PControl {
public:
    // style is or-ed into WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP |
    // TBS_AUTOTICKS | TBS_FIXEDLENGTH; the thumb is height - 10 long.
    PTrackBar(PFrameWindow* owner, HWND parent, const char* labelText, int id, int x, int y, int w,
              int h, DWORD style);
    ~PTrackBar() override;

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;

    // The range, a page of a 40th and a line of a 200th of it.
    void SetRange(double minimum, double maximum);
    int GetPos();
    void SetPos(int p);

    double minimum, maximum;
    int position;         // what the holder's scroll handling last set
    PLabel* label;
    double lastReported;  // the last OnSliderTrack position; -9999 after a step
    PNumberSlider* slider;
};

LRESULT CALLBACK TrackBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
