// The painted windows: PNop (frames, group-frame edges, colour strips, blend preview) and
// PTip (the tip card), their window procedures and the dotted line.
#include "ui/PaintedPanels.h"

#include <stdlib.h>
#include <string.h>

#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

namespace {

// Draws two kinds of child window and handles their messages: PNop, a frame, group edge, colour
// strip or blended picture, and PTip, a white card with text, a logo and a link picture. Each
// constructor prepares its buffers or pens, creates the window and then calls Attach; the window
// procedures look the object up again through WindowObject. Setters such as SetBlend and SetText
// only change the object's data and invalidate the window, and the drawing follows at the next
// WM_PAINT. Both procedures answer WM_ERASEBKGND with 1, so nothing is erased beforehand and the
// paint functions must cover whatever they want replaced.
enum { BLEND_BYTES = BLEND_WIDTH * BLEND_HEIGHT * 3 };

// Escape gives the focus back to the owner window.
bool EscapeToOwner(PControl* control, UINT message, WPARAM wParam)
{
    // 27 is the Escape character. It counts as handled even without an owner window, so the
    // callers return 0 and it does not reach the default procedure.
    if (message != WM_CHAR || wParam != 27)
        return false;
    if (control->owner != NULL)
        SetFocus(control->owner->hwnd);
    return true;
}

// GDI's LineTo leaves out its end point, so (x1, y1) itself stays unpainted. The edge drawing
// counts on this: a line from 0 to w fills the pixels 0 to w - 1.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, NULL);
    LineTo(dc, x1, y1);
}

// FillRect leaves out the right and bottom border, so right and bottom are one past the last pixel
// filled. The brush belongs to the system and must not be deleted.
void FillButtonFace(HDC dc, int left, int top, int right, int bottom)
{
    RECT rect = {left, top, right, bottom};
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
}

// Paints the title first and then clips it out, so that the background fills around it cannot wipe
// it and it does not flicker. The exclusions stay in the DC's clip region on return.
void PaintTopEdge(HDC dc, PNop* nop, int w, int h)
{
    HGDIOBJ oldPen = SelectObject(dc, g_Toolkit.greyPen);
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldFont = GuiFont() && GuiFont()->hFont ? SelectObject(dc, GuiFont()->hFont) : NULL;

    char title[50];
    GetWindowTextA(nop->hwnd, title, sizeof(title));
    // DT_CALCRECT draws nothing; it only widens this empty rectangle to the size of the title,
    // which the drawing and the clipping below then share.
    RECT extent = {6, 0, 6, h};
    DrawTextA(dc, title, -1, &extent, DT_CALCRECT);
    RECT at = {6, 0, 6 + (extent.right - extent.left), extent.bottom - extent.top};
    DrawTextA(dc, title, -1, &at, 0);
    const int textWidth = extent.right - extent.left;
    if (title[0])
        ExcludeClipRect(dc, 6, 0, 6 + textWidth, extent.bottom - extent.top);
    // The edge is two rows, grey at mid and white at mid + 1. With h = 16, mid is 7: the fills
    // cover rows 0 to 6 and 9 to 15, and the lines take rows 7 and 8.
    const int mid = h / 2 - 1;
    FillButtonFace(dc, 0, 0, w, mid);
    FillButtonFace(dc, 0, mid + 2, w, h);
    if (title[0]) {
        // Opens a gap in the edge two pixels wider than the title on both sides, then clips it out
        // so that the lines stop there. A title 40 pixels wide covers columns 6 to 45 and the gap
        // columns 4 to 47.
        FillButtonFace(dc, 4, 0, textWidth + 8, h);
        ExcludeClipRect(dc, 4, 0, textWidth + 8, h);
    }
    Line(dc, 0, mid, w, mid);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Line(dc, 0, mid + 1, w, mid + 1);

    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void PaintGroupEdge(HDC dc, PNop* nop, int w, int h)
{
    HGDIOBJ oldPen = SelectObject(dc, g_Toolkit.greyPen);
    switch (nop->controlId) {
    case NOP_EDGE_TOP:
        SelectObject(dc, oldPen);
        PaintTopEdge(dc, nop, w, h);
        return;
    case NOP_EDGE_LEFT:
        MoveToEx(dc, 0, h, NULL);
        LineTo(dc, 0, 0);
        // The line up the side stops short of (0, 0). Where the group has a top edge, this run
        // sets (0, 0) and (1, 0) and so closes the corner.
        if (nop->groupEdges & GROUP_EDGE_TOP)
            LineTo(dc, 2, 0);
        else
            SetPixelV(dc, 1, 0, RGB(255, 255, 255));
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Line(dc, 1, 1, 1, h);
        break;
    case NOP_EDGE_RIGHT:
        Line(dc, 0, 0, 0, h - 1);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Line(dc, 1, 0, 1, h);
        // The grey line ends at row h - 2. The pixel left over at the foot turns white when there
        // is a bottom edge, to carry on that edge's white line.
        if (nop->groupEdges & GROUP_EDGE_BOTTOM)
            SetPixelV(dc, 0, h - 1, RGB(255, 255, 255));
        // Must follow the white line, whose topmost pixel it takes back to the background colour.
        FillButtonFace(dc, 1, 0, 2, 1);
        break;
    case NOP_EDGE_BOTTOM:
        Line(dc, 0, 0, w, 0);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Line(dc, 1, 1, w, 1);
        // The white line starts at column 1. For an edge two pixels high this fills the pixel (0,
        // 1) that it leaves out.
        FillButtonFace(dc, 0, h - 1, 1, h);
        break;
    }
    SelectObject(dc, oldPen);
}

// Three nested one-pixel rings, which is why marginX and marginY are 3. LineTo goes on from the
// current position and a change of pen keeps that position, so the order of the calls decides
// where one colour hands over to the next. The inside is not touched.
void PaintSunkenFrame(HDC dc, int w, int h)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 0, h - 2, NULL);
    LineTo(dc, 0, 0);
    LineTo(dc, w - 1, 0);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    LineTo(dc, w - 1, h - 1);
    LineTo(dc, 0, h - 1);
    SelectObject(dc, g_Toolkit.greyPen);
    MoveToEx(dc, 1, h - 3, NULL);
    LineTo(dc, 1, 1);
    LineTo(dc, w - 2, 1);
    SelectObject(dc, g_Toolkit.lightGreyPen);
    LineTo(dc, w - 2, h - 2);
    LineTo(dc, 0, h - 2);
    MoveToEx(dc, 2, 2, NULL);
    LineTo(dc, w - 3, 2);
    LineTo(dc, w - 3, h - 3);
    LineTo(dc, 2, h - 3);
    LineTo(dc, 2, 2);
    SelectObject(dc, oldPen);
}

// The strip's colours stretched over the inside of the frame, one column
// of a DIB whose rows are padded to four bytes.
void PaintStrip(HDC dc, const PNop* nop)
{
    // A row of one 24-bit pixel takes three bytes and is padded to four; the fourth stays zero.
    // The DIB reads the three as blue, green, red, so the strip's entries must have that order.
    BYTE rows[STRIP_ROWS][4] = {};
    for (int k = 0; k < STRIP_ROWS; k++)
        memcpy(rows[k], nop->strip[k], 3);
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = STRIP_ROWS;  // bottom-up: the first row is the lowest
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, nop->marginX, nop->marginY, nop->innerWidth, nop->innerHeight, 0, 0, 1, STRIP_ROWS, rows,
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

// Paints the control by its mode from the sizes kept in the object. A null updateRect means that
// all of it is to be painted.
void PaintNop(HDC dc, PNop* nop, const RECT* updateRect)
{
    const int w = nop->width;
    const int h = nop->height;
    // Leaves before the frame is drawn, so in other display modes a strip control paints nothing
    // at all.
    if (nop->mode == NOP_STRIP && DisplayMode != 24)
        return;
    if (nop->mode == NOP_GROUP_EDGE) {
        PaintGroupEdge(dc, nop, w, h);
        return;
    }
    RECT whole = {0, 0, w, h};
    RECT common;
    if (updateRect != NULL && !IntersectRect(&common, updateRect, &whole))
        return;
    if (g_Toolkit.displayPalette != NULL) {
        SelectPalette(dc, g_Toolkit.displayPalette, FALSE);
        RealizePalette(dc);
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    PaintSunkenFrame(dc, w, h);
    if (nop->mode == NOP_STRIP && nop->strip != NULL && nop->innerWidth > 0 && nop->innerHeight > 0)
        PaintStrip(dc, nop);
    if (nop->mode == NOP_BLEND && nop->output != NULL) {
        BITMAPINFO info;
        memset(&info, 0, sizeof(info));
        info.bmiHeader = nop->dibHeader;
        // Source and destination rectangles are the same, so the picture is not scaled: the frame
        // covers its border as if picture and window shared their top left corner. The rows of
        // output are packed without padding, which fits a DIB only while BLEND_WIDTH * 3 is a
        // multiple of four.
        StretchDIBits(dc, nop->marginX, nop->marginY, nop->innerWidth, nop->innerHeight,
                      nop->marginX, nop->marginY, nop->innerWidth, nop->innerHeight, nop->output,
                      &info, DIB_RGB_COLORS, SRCCOPY);
    }
}

PNop::PNop(PFrameWindow* ownerWindow, HWND parent, const char* text, int id, int bitmap,
           int nopMode, int left, int top, int w, int h)
    : mode(nopMode), bitmapId(bitmap), marginX(3), marginY(3), imageA(NULL), output(NULL),
      imageB(NULL), blend(0), groupEdges(0), strip(NULL)
{
    memset(&dibHeader, 0, sizeof(dibHeader));
    // Needs the margins, which the initialiser list has set by now.
    ComputeInner(w, h);
    // Only this bitmap id gets buffers. For any other one output stays null, which SetBlend and
    // PaintNop test for.
    if (mode == NOP_BLEND && bitmapId == BLEND_IMAGE_A) {
        // The buffers start zeroed because LoadBitmapRgb leaves them alone when it fails. A second
        // image that did not load is then all black, and BlendPixel shows the first one in its
        // place.
        imageA = static_cast<unsigned char*>(calloc(BLEND_BYTES, 1));
        output = static_cast<unsigned char*>(calloc(BLEND_BYTES, 1));
        imageB = static_cast<unsigned char*>(calloc(BLEND_BYTES, 1));
        LoadBitmapRgb(BLEND_IMAGE_A, BLEND_WIDTH, BLEND_HEIGHT, imageA);
        LoadBitmapRgb(BLEND_IMAGE_B, BLEND_WIDTH, BLEND_HEIGHT, imageB);
        // The same picture that a blend of 0 gives, so the control can be painted before the first
        // SetBlend.
        memcpy(output, imageA, BLEND_BYTES);
        dibHeader.biSize = sizeof(dibHeader);
        dibHeader.biWidth = BLEND_WIDTH;
        dibHeader.biHeight = -BLEND_HEIGHT;  // top row first
        dibHeader.biPlanes = 1;
        dibHeader.biBitCount = 24;
        dibHeader.biCompression = BI_RGB;
    }
    HWND window = CreateWindowExA(0, "vuzaz_nop", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, left,
                                  top, w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    // Messages sent while CreateWindowExA runs arrive before this call has the handle, hence the
    // null test at the top of NopProc.
    Attach(window, CT_NOP, ownerWindow, id, left, top, w, h, parent, true, false);
}

// Frees the three blend buffers, which are null in the other modes. The strip is not freed here.
PNop::~PNop()
{
    free(imageA);
    free(output);
    free(imageB);
}

// Has to run after each change of size. With w = 100 and a margin of 3, the inside spans columns 3
// to 96: innerRight is 96 and innerWidth 94.
void PNop::ComputeInner(int w, int h)
{
    innerRight = w - marginX - 1;
    innerBottom = h - marginY - 1;
    innerWidth = w - 2 * marginX;
    innerHeight = h - 2 * marginY;
}

// Mixes one pixel, a = 0 giving first and a = 255 second; a must stay within that range or the
// result may not fit a byte. For 100 and 200 with a = 128 the sum is 100 + 12800 / 255 = 150, the
// division dropping its remainder. Black in second counts as transparent and keeps first whatever
// a is.
void BlendPixel(const unsigned char* first, const unsigned char* second, int a,
                unsigned char* out)
{
    if (second[0] + second[1] + second[2] == 0) {
        memcpy(out, first, 3);
        return;
    }
    for (int c = 0; c < 3; ++c)
        out[c] = (unsigned char)(first[c] + (second[c] - first[c]) * a / 255);
}

// Computes output afresh from the two unchanged source images, so repeated calls do not build up
// rounding errors.
void PNop::SetBlend(int a)
{
    if (mode != NOP_BLEND || output == NULL)
        return;
    blend = a;
    for (int i = 0; i < BLEND_WIDTH * BLEND_HEIGHT; ++i)
        BlendPixel(imageA + 3 * i, imageB + 3 * i, a, output + 3 * i);
    InvalidateRect(hwnd, NULL, FALSE);
}

LRESULT CALLBACK NopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PNop* nop = static_cast<PNop*>(WindowObject(hwnd));
    if (nop == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (EscapeToOwner(nop, message, wParam))
        return 0;
    switch (message) {
    case WM_NCHITTEST:
        // A group frame's edge is drawing only: where the grid lays it across
        // a control (the render-job window's frames cross its entry list),
        // the click goes to the control beneath.
        if (nop->mode == NOP_GROUP_EDGE)
            return HTTRANSPARENT;
        break;
    case WM_SIZE:
        // PaintNop draws from these stored sizes and not from the window, so they and the inner
        // rectangle must be renewed together.
        nop->width = LOWORD(lParam);
        nop->height = HIWORD(lParam);
        nop->ComputeInner(nop->width, nop->height);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintNop(dc, nop, &paint.rcPaint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    }
    LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
    // The window may be gone once the default handling returns; the answer is then 0. The object
    // is not used again after that call.
    return IsWindow(hwnd) ? result : 0;
}

PTip::PTip(PFrameWindow* ownerWindow, HWND parent, int id, int left, int top, int w, int h)
    : text(1000), value(0)
{
    helpPage[0] = '\0';
    solidPen = CreatePen(PS_SOLID, 1, RGB(90, 90, 90));
    dottedPen = CreatePen(PS_DOT, 1, RGB(140, 140, 140));
    HWND window = CreateWindowExA(0, "vuzaz_tip", "", WS_CHILD | WS_VISIBLE | WS_GROUP, left, top,
                                  w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_TIP, ownerWindow, id, left, top, w, h, parent, true, false);
}

// The pens belong to the object. PaintTip selects the old pen back before it returns, since a pen
// still selected into a DC cannot be deleted.
PTip::~PTip()
{
    DeleteObject(solidPen);
    DeleteObject(dottedPen);
}

// Copies both strings, so the caller keeps its own. Null counts as empty for either; an empty page
// also hides the link.
void PTip::SetText(const char* newText, const char* page, int newValue)
{
    int length = newText ? (int)strlen(newText) : 0;
    // Makes room before GetData is asked for the pointer, and for more than the terminating zero
    // that the copy below includes.
    text.Reserve(length + 10);
    char* data = static_cast<char*>(text.GetData());
    memcpy(data, newText ? newText : "", length + 1);
    // The page field is fixed: a longer path is cut rather than overrun.
    lstrcpynA(helpPage, page ? page : "", sizeof(helpPage));
    value = newValue;
    InvalidateRect(hwnd, NULL, TRUE);
}

// Exactly the area where PaintTip draws the link picture, 85 by 26 pixels at (width - 100, 22).
// With a width of 300 that is columns 200 to 284 and rows 22 to 47; the two places must change
// together.
bool PTip::IsOnLink(int px, int py) const
{
    return px >= width - 100 && px <= width - 16 && py >= 22 && py <= 47;
}

void PaintTip(HDC dc, PTip* tip)
{
    const int w = tip->width;
    const int h = tip->height;
    RECT whole = {0, 0, w, h};
    FillRect(dc, &whole, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, tip->solidPen);
    MoveToEx(dc, 0, 0, NULL);
    LineTo(dc, w - 2, 0);
    LineTo(dc, w - 2, h - 2);
    LineTo(dc, 0, h - 2);
    LineTo(dc, 0, 0);
    SelectObject(dc, g_Toolkit.lightGreyPen);
    MoveToEx(dc, 1, h - 3, NULL);
    LineTo(dc, 1, 1);
    LineTo(dc, w - 3, 1);
    SelectObject(dc, oldPen);

    const char* text = static_cast<const char*>(tip->text.GetData());
    // Without a text the card stays white inside its border: the logo and the link are left out
    // too.
    if (text == NULL || text[0] == '\0')
        return;
    // Starts ten pixels below the logo, which takes rows 10 to 57.
    RECT textRect = {10, 68, w - 10, h - 10};
    int oldMode = SetBkMode(dc, TRANSPARENT);
    PFont* font = g_Toolkit.fonts[FONT_SANS9];
    HGDIOBJ oldFont = font && font->hFont ? SelectObject(dc, font->hFont) : NULL;
    DrawTextA(dc, text, -1, &textRect, DT_WORDBREAK);
    if (oldFont)
        SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);

    HDC memory = CreateCompatibleDC(dc);
    if (g_Toolkit.logoBitmap != NULL) {
        HGDIOBJ old = SelectObject(memory, g_Toolkit.logoBitmap);
        BitBlt(dc, 10, 10, 154, 48, memory, 0, 0, SRCCOPY);
        // The bitmap is shared through the toolkit and can be selected into only one DC at a time,
        // so it is released before the memory DC goes.
        SelectObject(memory, old);
    }
    if (tip->helpPage[0] && g_Toolkit.linkBitmap != NULL) {
        HGDIOBJ old = SelectObject(memory, g_Toolkit.linkBitmap);
        BitBlt(dc, w - 100, 22, 85, 26, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PTip* tip = static_cast<PTip*>(WindowObject(hwnd));
    if (tip == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (EscapeToOwner(tip, message, wParam))
        return 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintTip(dc, tip);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        // The casts keep the sign of the coordinates, which LOWORD and HIWORD alone would lose.
        // Clicks elsewhere on the card are swallowed as well.
        if (tip->helpPage[0] && tip->IsOnLink((short)LOWORD(lParam), (short)HIWORD(lParam)))
            g_UiHandlers.ShowHelpPage(tip->helpPage);
        return 0;
    }
    LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
    return IsWindow(hwnd) ? result : 0;
}

// Takes one pixel per step along the longer axis and leaves out the end point, as LineTo does. The
// phase lives in style and moves on with each pixel, so the next line drawn with the same style
// carries the pattern on.
void DrawDottedLine(HDC dc, int x0, int y0, int x1, int y1, DottedLineStyle* style)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int n = abs(dx) > abs(dy) ? abs(dx) : abs(dy);
    // Besides having nothing to draw, this avoids the division by zero below; the phase stays as
    // it was.
    if (n == 0)
        return;
    const double sx = (double)dx / n;
    const double sy = (double)dy / n;
    // The phase gained per pixel grows with the slant: for dx = 10 and dy = 5, sx is 1, sy is 0.5
    // and d is 1.25 times the step.
    const double d = (sx * sx + sy * sy) * style->step;
    double x = x0, y = y0;
    for (int i = 0; i < n; ++i) {
        COLORREF colour = style->colour;
        // An even whole part of the phase gives white, an odd one the style's colour. With a step
        // of 0.5 from phase 0, a horizontal line has two white pixels, then two coloured ones.
        if (style->patternOn && ((long long)style->phase) % 2 == 0)
            colour = RGB(255, 255, 255);
        SetPixelV(dc, (int)(x + 0.5), (int)(y + 0.5), colour);
        style->phase += d;
        x += sx;
        y += sy;
    }
}

// Fills buffer with width * height * 3 bytes, top row first and without padding, as blue, green,
// red. LoadImageA scales the resource to the size asked for. On failure it returns false and
// buffer is untouched.
bool LoadBitmapRgb(int resourceId, int width, int height, unsigned char* buffer)
{
    HBITMAP bitmap = (HBITMAP)LoadImageA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(resourceId),
                                         IMAGE_BITMAP, width, height, LR_CREATEDIBSECTION);
    if (bitmap == NULL)
        return false;
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // The negative height asks GetDIBits for the top row first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // GetDIBits pads each row to four bytes: a width of 50 gives 150 bytes of pixels and a stride
    // of 152. Hence the temporary buffer and the copy row by row.
    const int stride = (width * 3 + 3) & ~3;
    unsigned char* rows = static_cast<unsigned char*>(malloc(stride * height));
    HDC screen = GetDC(NULL);
    int copied = GetDIBits(screen, bitmap, 0, height, rows, &info, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    DeleteObject(bitmap);
    // GetDIBits returns the number of rows it copied; anything but the full height counts as
    // failure.
    if (copied == height)
        for (int row = 0; row < height; ++row)
            memcpy(buffer + row * width * 3, rows + row * stride, width * 3);
    free(rows);
    return copied == height;
}
