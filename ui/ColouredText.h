// The coloured text of the owner-drawn lists (the fractal and folder combo
// boxes).
#pragma once

#include <windows.h>

// Draws one line in which "<COLOR=rrbbgg>" tags switch the text colour
// (the second pair is blue); a tag without ">" ends the drawing.
void DrawColouredText(HDC dc, int x, int y, const RECT* clip, const char* text);
