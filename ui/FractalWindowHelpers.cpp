// Window pixels and image pixels of fractal windows: a window in
// scroll-bar mode shows its image 1:1 from its scroll positions.
#include "ui/FractalWindowHelpers.h"
#include <stddef.h>
#include "ui/FrameWindow.h"

void ImageToWindow(PFrameWindow* window, int& x, int& y)
{
    if (window == NULL)
        return;
    x -= window->hScrollPos;
    y -= window->vScrollPos;
}

void WindowToImage(PFrameWindow* window, int& x, int& y)
{
    if (window == NULL)
        return;
    x += window->hScrollPos;
    y += window->vScrollPos;
}

namespace {

// The columns (or rows) of the image a page shows from a position; a page
// not set yet shows the whole image.
int ShownSpan(int image, int page, int position)
{
    const int rest = image - position;
    const int shown = page > 0 && page < rest ? page : rest;
    return shown > 0 ? shown : 0;
}

}  // namespace

void ShownImageCentre(const PFrameWindow* window, int imageWidth, int imageHeight, int& x, int& y)
{
    if (window == NULL) {
        x = imageWidth / 2;
        y = imageHeight / 2;
        return;
    }
    x = ShownSpan(imageWidth, window->hScrollPage, window->hScrollPos) / 2;
    y = ShownSpan(imageHeight, window->vScrollPage, window->vScrollPos) / 2;
}
