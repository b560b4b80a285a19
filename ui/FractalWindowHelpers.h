// Coordinates of fractal windows: window pixels and image pixels.
#pragma once

class PFrameWindow;

// Convert between window pixels and image pixels of a fractal window, in
// place: the window's scroll positions are the image coordinates shown at
// its origin. ImageToWindow subtracts them, WindowToImage adds them. A null
// window leaves the coordinates alone.
void ImageToWindow(PFrameWindow* window, int& x, int& y);
void WindowToImage(PFrameWindow* window, int& x, int& y);

// The window pixel at the centre of what a scrolled window shows of an
// image of the given size: the part its pages cover from its scroll
// positions, or the whole image where the window is larger. This is the
// point a keyboard zoom keeps where it is, as a double click there does.
void ShownImageCentre(const PFrameWindow* window, int imageWidth, int imageHeight, int& x, int& y);
