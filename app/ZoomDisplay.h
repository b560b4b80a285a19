// The fractal window's side of zooming, moving and undo: window pixels to
// image pixels, the frames of the zoom animation, scrolling the shown
// image, and the switch between a window that takes its image's size and
// one that shows the image 1:1 under scroll bars.
#pragma once

class Fractal;
class PFrameWindow;

// Window pixels to image pixels in place: the scroll positions are added
// in scroll-bar mode; otherwise the two are the same.
void FractalWindowToImage(Fractal* fractal, int* x, int* y);

// Gives the window scroll bars over a width x height image (on) or takes
// them away and sizes its client area to the image (off). The scroll
// positions start again at the image's top-left corner.
void SetFractalWindowScrollbars(PFrameWindow* window, bool on, int width, int height);

// Scrolls a window in scroll-bar mode to the positions (as far as its bars
// allow) and paints it anew where they changed.
void ScrollFractalWindow(PFrameWindow* window, int x, int y);
