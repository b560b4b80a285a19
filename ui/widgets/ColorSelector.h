// The colour swatch (window class "vuzaz_colorselector"): an ellipse or a
// square of one colour in a bevelled frame, with an optional label on its
// left. A click, Enter or Space reports a button click with its control id;
// the tool window's click handler then opens the colour chooser for it.
// Also the two routines that split a COLORREF into its bytes.
#pragma once

#include <windows.h>

#include "ui/Control.h"

class PLabel;

// Flags of the selector's descriptor word.
enum { COLOR_SELECTOR_LABEL = 1, COLOR_SELECTOR_SQUARE = 2 };

class PColorSelector : public PControl {
public:
    PColorSelector(PFrameWindow* owner, HWND parent, const char* labelText, int controlId, int x, int y,
                   int width, int height, int flags);
    virtual ~PColorSelector();

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Enable(int enabled) override;

    void SetColorBytes(int r, int g, int b);
    // Components 0..1, each taken as value x 255 truncated.
    void SetColor(double r, double g, double b);
    // The swatch rectangle inside a 3-pixel margin of a w x h window.
    void SetSize(int w, int h);
    void Paint(HDC dc);

    int red, green, blue;
    bool square;
    int innerLeft, innerTop, innerWidth, innerHeight;
    HBRUSH colorBrush;
    PLabel* label;  // the label on the left, null when none
};

LRESULT CALLBACK ColorSelectorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The red, green and blue bytes of a COLORREF.
void ColorRefToRgb(COLORREF colour, int* red, int* green, int* blue);
// Blue, green, red in that order: array[0] = bits 16-23, array[1] = bits
// 8-15, array[2] = bits 0-7.
void ColorRefToBgrArray(COLORREF colour, int array[3]);
