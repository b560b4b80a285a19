// The fractal window's side of zooms: window pixels to image pixels with
// the scroll positions, a box zoom drawn into a scrolled window, the frame
// change between a window that takes its image's size and one that scrolls
// over it, the zoom animation's frames, scrolling by a move, and a
// quaternion's overlays dropped by a new calculation.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include "app/HandlerBindings.h"
#include "app/ZoomDisplay.h"
#include "document/FractalTask.h"
#include "calc/task/BareTask.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "tests/document/DocumentTestSupport.h"
#include "ui/FrameWindow.h"
#include "view3d/CameraWidget.h"

namespace {

// A 640 x 480 plane fractal showing -2.5 .. 1.5 by 1.5 .. -1.5 with a
// windowless task, whose window object is scrolled to (h, v).
struct ScrolledFractal {
    Fractal* f;
    PFrameWindow window;

    ScrolledFractal(bool scrollbars, int h, int v)
    {
        PrepareDocumentModel();
        f = new Fractal(FT_PLASMA, 0);
        f->header->Width = 640;
        f->header->Height = 480;
        f->header->Scrollbar = scrollbars ? 1 : 0;
        f->typeParameters->SetCorners(-2.5, 1.5, 1.5, -1.5);
        EXPECT_NE(AttachBareTask(f), nullptr);
        window.hScrollPos = h;
        window.vScrollPos = v;
        f->task->window = &window;
    }
    ~ScrolledFractal()
    {
        f->task->window = nullptr;
        FreeBareTask(f);
        delete f;
    }
};

// The program's zoom display for one test.
struct BoundZoomDisplay {
    ZoomDisplay saved = g_ZoomDisplay;
    BoundZoomDisplay() { BindZoomDisplay(); }
    ~BoundZoomDisplay() { g_ZoomDisplay = saved; }
};

TEST(ZoomDisplay, WindowPixelsBecomeImagePixelsOnlyUnderScrollBars)
{
    const struct {
        bool scrollbars, withWindow;
        int h, v, x, y, imageX, imageY;
        const char* what;
    } cases[] = {
        {true, true, 0, 0, 15, 25, 15, 25, "not scrolled"},
        {true, true, 100, 60, 15, 25, 115, 85, "scrolled both ways"},
        {true, true, 17, 0, 0, 479, 17, 479, "scrolled sideways only"},
        {false, true, 100, 60, 15, 25, 15, 25, "no scroll bars: old positions do not count"},
        {true, false, 100, 60, 15, 25, 15, 25, "no window"},
    };
    BoundZoomDisplay bound;
    for (const auto& c : cases) {
        ScrolledFractal s(c.scrollbars, c.h, c.v);
        if (!c.withWindow)
            s.f->task->window = nullptr;
        int x = c.x, y = c.y;
        g_ZoomDisplay.windowToImage(s.f, &x, &y);
        EXPECT_EQ(x, c.imageX) << c.what;
        EXPECT_EQ(y, c.imageY) << c.what;
    }
}

// The box is drawn in window pixels: with the window scrolled by
// (100, 60) the box 20..120 x 40..115 covers image pixels 120..220 x
// 100..175, and the new view is that part of the plane (1/160 per pixel).
TEST(ZoomDisplay, BoxZoomInAScrolledWindowZoomsWhereTheBoxWasDrawn)
{
    BoundZoomDisplay bound;
    ScrolledFractal s(true, 100, 60);
    s.f->task->selectionBoxShown = 1;
    s.f->SetSelectionBox(20, 40, 120, 115);
    s.f->ZoomToBox(1);
    const ViewParameters* v = s.f->typeParameters;
    EXPECT_DOUBLE_EQ(v->TopLeftR.ToDouble(), -2.5 + 120 / 160.0);
    EXPECT_DOUBLE_EQ(v->TopLeftI.ToDouble(), 1.5 - 100 / 160.0);
    EXPECT_DOUBLE_EQ(v->BottomRightR.ToDouble(), -2.5 + 220 / 160.0);
    EXPECT_DOUBLE_EQ(v->BottomRightI.ToDouble(), 1.5 - 175 / 160.0);
}

// The zoom animation draws straight into the shown window: the stretched
// image and the black margins land on its client area; a fractal without
// a window skips the animation.
TEST(ZoomDisplay, AnimationFramesDrawIntoTheShownWindow)
{
    BoundZoomDisplay bound;
    ScrolledFractal s(false, 0, 0);
    EXPECT_FALSE(g_ZoomDisplay.beginFrames(s.f));

    // An 8-bit image of one colour, index 7.
    FractalTask* t = s.f->task;
    ASSERT_EQ(s.f->header->DisplayDepth, 8);
    const int stride = s.f->GetImageStride();
    memset(t->imageBits, 7, (size_t)stride * 480);
    t->dib.colors[7] = {0xC0, 0x80, 0x20, 0};
    BITMAPINFOHEADER& h = t->dib.header;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = stride;
    h.biHeight = 480;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biClrUsed = 256;
    s.window.hwnd = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, NULL, NULL,
                                    GetModuleHandleA(NULL), NULL);
    ASSERT_NE(s.window.hwnd, (HWND)NULL);
    UpdateWindow(s.window.hwnd);

    ASSERT_TRUE(g_ZoomDisplay.beginFrames(s.f));
    g_ZoomDisplay.stretchImage(s.f, 0, 0, 50, 80, 0, 0, 640, 480);
    g_ZoomDisplay.paintBlack(s.f, 50, 0, 99, 79);
    g_ZoomDisplay.endFrames(s.f);

    HDC dc = GetDC(s.window.hwnd);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0x20, 0x80, 0xC0));
    EXPECT_EQ(GetPixel(dc, 49, 79), RGB(0x20, 0x80, 0xC0));
    EXPECT_EQ(GetPixel(dc, 50, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 99, 79), RGB(0, 0, 0));
    ReleaseDC(s.window.hwnd, dc);
    DestroyWindow(s.window.hwnd);
    s.window.hwnd = NULL;
}

// A move scrolls the window's content with the image; under scroll bars
// only the part of the client area that shows the image moves. The
// window is 100 x 80 with black stripes at x 0..9 and 60..69; scrolled to
// 600 of 640 columns the image covers x 0..39 only.
TEST(ZoomDisplay, MovesScrollTheShownImage)
{
    const struct {
        bool scrollbars;
        int h;
        COLORREF at25, at65, at85;
        const char* what;
    } cases[] = {
        {false, 0, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), "the whole client area moves"},
        {true, 600, RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), "only the image's part moves"},
    };
    BoundZoomDisplay bound;
    for (const auto& c : cases) {
        ScrolledFractal s(c.scrollbars, c.h, 0);
        s.window.hwnd = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 0, 0, 100,
                                        80, NULL, NULL, GetModuleHandleA(NULL), NULL);
        ASSERT_NE(s.window.hwnd, (HWND)NULL);
        UpdateWindow(s.window.hwnd);
        HDC dc = GetDC(s.window.hwnd);
        RECT stripes[2] = {{0, 0, 10, 80}, {60, 0, 70, 80}};
        for (const RECT& r : stripes)
            FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        ReleaseDC(s.window.hwnd, dc);

        g_ZoomDisplay.scrollWindow(s.f, 20, 0, c.scrollbars);
        dc = GetDC(s.window.hwnd);
        EXPECT_EQ(GetPixel(dc, 25, 10), c.at25) << c.what;
        EXPECT_EQ(GetPixel(dc, 65, 10), c.at65) << c.what;
        EXPECT_EQ(GetPixel(dc, 85, 10), c.at85) << c.what;
        ReleaseDC(s.window.hwnd, dc);
        DestroyWindow(s.window.hwnd);
        s.window.hwnd = NULL;
    }
}

// A new calculation of a quaternion drops what pointed into the old
// picture: the position markers and the camera widget.
TEST(ZoomDisplay, RecalculatingAQuaternionClearsMarkersAndCameraWidget)
{
    BoundZoomDisplay bound;
    PrepareDocumentModel();
    Fractal* f = new Fractal(FT_QUATERNION, 0);
    f->header->Width = 64;
    f->header->Height = 48;
    FractalTask* t = AttachBareTask(f);
    ASSERT_NE(t, nullptr);
    t->markerX[0] = t->markerY[0] = 20;
    t->markerX[2] = t->markerY[2] = 30;
    CameraWidget widget(f);
    ASSERT_TRUE(widget.AllocateOverlay(10));
    t->cameraWidget = &widget;

    f->Recalculate();
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(t->markerX[i], -10000) << i;
    EXPECT_FALSE(widget.shown);

    t->cameraWidget = nullptr;
    FreeBareTask(f);
    delete f;
}

// A hidden top-level window stands in for the fractal window.
struct RealWindow {
    PFrameWindow window;
    RealWindow()
    {
        window.hwnd = CreateWindowExA(0, "STATIC", "zoom display", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, NULL, NULL,
                                      GetModuleHandleA(NULL), NULL);
        window.style = (DWORD)GetWindowLongA(window.hwnd, GWL_STYLE);
    }
    ~RealWindow()
    {
        DestroyWindow(window.hwnd);
        window.hwnd = NULL;
    }
    SIZE Client() const
    {
        RECT r;
        GetClientRect(window.hwnd, &r);
        return {r.right, r.bottom};
    }
    SCROLLINFO Bar(int bar) const
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(window.hwnd, bar, &info);
        return info;
    }
};

TEST(ZoomDisplay, ScrollBarModeAddsBarsOverTheImageAndTakesThemAway)
{
    RealWindow w;
    ASSERT_NE(w.window.hwnd, (HWND)NULL);
    const SIZE before = w.Client();
    w.window.hScrollPos = 30;
    w.window.vScrollPos = 40;

    SetFractalWindowScrollbars(&w.window, true, 640, 480);
    const LONG style = GetWindowLongA(w.window.hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
    // The window keeps its size; the bars take their room from the client.
    const SIZE client = w.Client();
    EXPECT_LT(client.cx, before.cx);
    EXPECT_LT(client.cy, before.cy);
    SCROLLINFO h = w.Bar(SB_HORZ), v = w.Bar(SB_VERT);
    EXPECT_EQ(h.nMin, 0);
    EXPECT_EQ(h.nMax, 639);
    EXPECT_EQ((int)h.nPage, client.cx);
    EXPECT_EQ(v.nMax, 479);
    EXPECT_EQ((int)v.nPage, client.cy);
    EXPECT_EQ(h.nPos, 0);
    EXPECT_EQ(w.window.hScrollPos, 0);
    EXPECT_EQ(w.window.vScrollPos, 0);

    w.window.hScrollPos = 30;
    SetFractalWindowScrollbars(&w.window, false, 640, 480);
    EXPECT_EQ(GetWindowLongA(w.window.hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    const SIZE image = w.Client();
    EXPECT_EQ(image.cx, 640);
    EXPECT_EQ(image.cy, 480);
    EXPECT_EQ(w.window.hScrollPos, 0);
}

}  // namespace
