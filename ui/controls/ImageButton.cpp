// The image button: its picture's rectangle, its painting in three looks
// and the procedure that tracks hover and reports clicks and popups.
#include "ui/controls/ImageButton.h"

#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/controls/Button.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/UiImage.h"
#include "ui/controls/BitmapButton.h"

namespace {
// Draws a button whose face is a picture and turns mouse messages into clicks and popups.
// ComputeImageRect lays the picture out in the client area, and painting and the arrow test both
// use the result kept in the button's image fields. Mouse moves and left presses update hover and
// repaint; the release reports either a click or a popup. Those mouse messages are answered here
// and do not reach the class procedure kept in this variable.
WNDPROC g_ImageButtonClassProc = NULL;
}

ImageRect ComputeImageRect(int flags, int w, int h, int naturalWidth, int naturalHeight)
{
    ImageRect r;
    // Unless a flag fills the button, the picture gets 4 pixels more than its natural size, cut to
    // the button: 16 by 16 in a 40 by 30 button gives 20 by 20.
    r.height = (flags & IMAGE_FULL_HEIGHT) ? h : naturalHeight + 4;
    r.width = (flags & IMAGE_FULL_WIDTH) ? w : naturalWidth + 4;
    if (r.height > h)
        r.height = h;
    if (r.width > w)
        r.width = w;
    // Keeps the picture's proportions, starting from the side already cut: 32 by 16 at height 20
    // gives width 40. The natural size is tested first to avoid a division by zero.
    if ((flags & IMAGE_WIDTH_FOLLOWS) && naturalHeight > 0)
        r.width = (int)((double)naturalWidth / naturalHeight * r.height + 0.5);
    else if ((flags & IMAGE_HEIGHT_FOLLOWS) && naturalWidth > 0)
        r.height = (int)((double)naturalHeight / naturalWidth * r.width + 0.5);
    // The + 1 rounds an odd remainder up: 5 spare pixels put the picture at 3. Centring wins over
    // IMAGE_RIGHT.
    r.x = (flags & IMAGE_CENTRE_X) ? (w - r.width + 1) / 2 : (flags & IMAGE_RIGHT) ? w - r.width : 0;
    r.y = (flags & IMAGE_CENTRE_Y) ? (h - r.height + 1) / 2 : (flags & IMAGE_BOTTOM) ? h - r.height : 0;
    return r;
}

bool IsOnDropDownArrow(const ImageRect& image, int naturalWidth, int naturalHeight, int x)
{
    // Only a picture 9 to 11 pixels wider than high counts as having an arrow part at its right.
    // For 26 by 16 drawn 30 wide at x 0 the limit is 0 + 16 + 2 = 18, so the arrow starts at x 19.
    const int extra = naturalWidth - naturalHeight;
    if (extra < 9 || extra > 11)
        return false;
    return x > image.x + (image.width - naturalWidth - 3) / 2 + naturalHeight + 2;
}

PImageButton::PImageButton(PFrameWindow* ownerWindow, HWND parent, int id, int picture, int left,
                           int top, int w, int h, DWORD requestedStyle, int flags)
    : image(NULL), imageId(picture), hover(false), imageX(0), imageY(0), imageWidth(0),
      imageHeight(0), naturalWidth(0), naturalHeight(0), layoutFlags(flags), style(requestedStyle)
{
    if (UiImage::Exists(picture)) {
        image = new UiImage(picture);
        naturalWidth = image->width;
        naturalHeight = image->height;
    }
    // WS_BORDER is kept from the window but stays in style, where PaintImageButton reads it to
    // draw the edge itself.
    CreateButtonWindow(this, CT_IMAGEBUTTON, ownerWindow, parent, "", id, left, top, w, h,
                       (requestedStyle & ~WS_BORDER) | 0x5003000b, false, ImageButtonProc,
                       &g_ImageButtonClassProc);
    ComputeImageRect();
}

PImageButton::~PImageButton()
{
    DropChildRecord();
    delete image;
}

void PImageButton::ComputeImageRect()
{
    RECT client = {0, 0, width, height};
    if (hwnd != NULL)
        GetClientRect(hwnd, &client);
    // The :: reaches the free function, which the member of the same name hides.
    ImageRect r = ::ComputeImageRect(layoutFlags, client.right, client.bottom, naturalWidth, naturalHeight);
    imageX = r.x;
    imageY = r.y;
    imageWidth = r.width;
    imageHeight = r.height;
}

void PImageButton::SetImage(int picture)
{
    delete image;
    image = NULL;
    imageId = picture;
    // The sizes stay zero when the picture does not exist; painting then fills the rectangle with
    // the button face.
    naturalWidth = naturalHeight = 0;
    if (UiImage::Exists(picture)) {
        image = new UiImage(picture);
        naturalWidth = image->width;
        naturalHeight = image->height;
    }
    ComputeImageRect();
    InvalidateRect(hwnd, NULL, FALSE);
}

void PaintImageButton(PImageButton* button, const DRAWITEMSTRUCT* item)
{
    // Computed anew at each paint, so the picture follows a resized button.
    button->ComputeImageRect();
    HDC dc = item->hDC;
    const RECT& whole = item->rcItem;
    RECT frame = {whole.left + button->imageX, whole.top + button->imageY,
                  whole.left + button->imageX + button->imageWidth,
                  whole.top + button->imageY + button->imageHeight};
    if (button->image != NULL && button->imageWidth > 0 && button->imageHeight > 0) {
        UiImageLook look = (item->itemState & ODS_DISABLED) ? LOOK_DISABLED
                           : button->hover                 ? LOOK_HOVER
                                                           : LOOK_NORMAL;
        HBITMAP bitmap = button->image->GetLook(look, button->imageWidth, button->imageHeight);
        if (bitmap != NULL && bitmap != UI_IMAGE_FAILED) {
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(dc, frame.left, frame.top, button->imageWidth, button->imageHeight, memory, 0, 0, SRCCOPY);
            // The old bitmap goes back before the memory DC is deleted, so the picture's bitmap is
            // not left selected in it.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
    } else {
        FillRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
    }
    const bool pressed = PMouse::IsLeftButtonDown();
    if (button->style & WS_BORDER)
        DrawEdge(dc, &frame, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    else if (button->hover)
        DrawEdge(dc, &frame, pressed ? EDGE_SUNKEN : EDGE_ETCHED, BF_RECT);
    // Everything outside the picture's rectangle shows the button face.
    HRGN rest = CreateRectRgnIndirect(&whole);
    HRGN inner = CreateRectRgnIndirect(&frame);
    CombineRgn(rest, rest, inner, RGN_DIFF);
    FillRgn(dc, rest, GetSysColorBrush(COLOR_BTNFACE));
    DeleteObject(inner);
    DeleteObject(rest);
}

LRESULT CALLBACK ImageButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PImageButton* button = static_cast<PImageButton*>(ControlOfWindow(hwnd));
    if (button == NULL)
        return PassOn(g_ImageButtonClassProc, hwnd, message, wParam, lParam);
    if (UseControlKey(button, message, wParam))
        return 0;
    EscapeToOwnerWindow(button, message, wParam);
    HandleFocusKeys(button->owner, hwnd, message, wParam, false);
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        button->hover = TrackButtonHover(hwnd, lParam, button->hover);
        InvalidateRect(hwnd, NULL, FALSE);
        ShowHintOnMove(hwnd, WM_MOUSEMOVE);
        return 0;
    case WM_LBUTTONUP: {
        const int id = button->controlId;
        // The cast to short keeps a position left of the window negative; read as unsigned, -1
        // would be 65535 and count as on the arrow.
        const int x = (short)LOWORD(lParam);
        ImageRect image = {button->imageX, button->imageY, button->imageWidth, button->imageHeight};
        const bool popup = IsOnDropDownArrow(image, button->naturalWidth, button->naturalHeight, x);
        InvalidateRect(hwnd, NULL, FALSE);
        SetFocus(button->parentHwnd);
        // The handler may delete the button: nothing touches it afterwards.
        if (popup)
            g_UiHandlers.HandlePopup(id, hwnd);
        else
            PressControl(button, id);
        return 0;
    }
    case WM_RBUTTONDOWN: {
        const int id = button->controlId;
        SetFocus(button->parentHwnd);
        g_UiHandlers.HandlePopup(id, hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; when this button takes it again, hover stays.
        if ((HWND)lParam != hwnd && button->hover) {
            button->hover = false;
            InvalidateRect(hwnd, NULL, FALSE);
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background as erased: PaintImageButton fills everything outside the picture
        // itself, and erasing first would flicker.
        return 1;
    }
    return PassOn(g_ImageButtonClassProc, hwnd, message, wParam, lParam);
}
