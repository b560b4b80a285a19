// The bevelled frame the self-painted widgets draw around themselves (and
// the colour chooser around its focused part): two lines on each side, raised
// or sunken, then a light-grey rectangle 2 pixels inside.
#pragma once

#include <windows.h>

void DrawWidgetFrame(HDC dc, const RECT& frame, bool raised);

// Two lines on each side of frame: the outer pair along the top-left and
// the bottom-right edge, the inner pair one pixel inside.
void DrawBevel(HDC dc, const RECT& frame, COLORREF outerTopLeft, COLORREF outerBottomRight,
               COLORREF innerTopLeft, COLORREF innerBottomRight);
