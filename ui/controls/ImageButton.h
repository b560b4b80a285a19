// PImageButton: an owner-drawn button showing one of the interface pictures
// in its normal, hover or disabled look. Clicks go to the button request
// handler; a right click, or a release over the drop-down arrow of a
// picture that carries one, goes to the popup handler.
#pragma once

#include "ui/Control.h"

class UiImage;

// Layout flags: where the picture's rectangle lies in the button and how
// it is sized.
enum {
    IMAGE_CENTRE_X = 0x01,
    IMAGE_RIGHT = 0x02,
    IMAGE_CENTRE_Y = 0x04,
    IMAGE_BOTTOM = 0x08,
    IMAGE_FULL_WIDTH = 0x10,
    IMAGE_FULL_HEIGHT = 0x20,
    IMAGE_WIDTH_FOLLOWS = 0x40,
    IMAGE_HEIGHT_FOLLOWS = 0x80,
};

struct ImageRect {
    int x, y, width, height;
};

// The picture's rectangle in a w x h button for a natural size and the
// layout flags: natural size + 4 (or the button's size with the FULL
// flags), at most the button; one side may follow the other in the
// picture's proportion; then placed left/centred/right, top/centred/bottom.
ImageRect ComputeImageRect(int layoutFlags, int w, int h, int naturalWidth, int naturalHeight);

// Whether a release at x of a button showing a picture with a drop-down
// arrow (9 to 11 pixels wider than high) lies on the arrow part.
bool IsOnDropDownArrow(const ImageRect& image, int naturalWidth, int naturalHeight, int x);

class PImageButton : public PControl {
public:
    // style: the requested window style (WS_BORDER gives a raised frame and
    // is not passed to the window).
    PImageButton(PFrameWindow* owner, HWND parent, int id, int imageId, int x, int y, int w, int h,
                 DWORD style, int layoutFlags);
    ~PImageButton() override;

    // Shows another picture (none for an id not in the table).
    void SetImage(int imageId);
    // Recomputes the picture's rectangle for the button's size.
    void ComputeImageRect();

    UiImage* image;
    int imageId;
    bool hover;
    int imageX, imageY, imageWidth, imageHeight;
    int naturalWidth, naturalHeight;
    int layoutFlags;
    DWORD style;
};

LRESULT CALLBACK ImageButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The WM_DRAWITEM painting of an image button.
void PaintImageButton(PImageButton* button, const DRAWITEMSTRUCT* item);
