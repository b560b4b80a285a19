// Picture buttons and interface pictures: the picture's rectangle and the
// drop-down arrow part, the three looks and their clear colour, the
// pictures read once from the UserInterface folder, the clicks and popups
// of image buttons and the painter of owner-drawn items.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/UiImage.h"

namespace {

TEST(ImageRectangle, FollowsTheLayoutFlags)
{
    struct Case {
        int flags, w, h, naturalW, naturalH;
        ImageRect rect;
    } cases[] = {
        {0, 30, 20, 16, 16, {0, 0, 20, 20}},
        {IMAGE_CENTRE_X | IMAGE_CENTRE_Y, 30, 20, 16, 16, {5, 0, 20, 20}},
        {IMAGE_RIGHT | IMAGE_BOTTOM, 30, 30, 16, 16, {10, 10, 20, 20}},
        {IMAGE_FULL_WIDTH | IMAGE_FULL_HEIGHT, 30, 20, 16, 16, {0, 0, 30, 20}},
        {IMAGE_FULL_HEIGHT | IMAGE_WIDTH_FOLLOWS, 40, 32, 27, 16, {0, 0, 54, 32}},
        {IMAGE_FULL_WIDTH | IMAGE_HEIGHT_FOLLOWS, 32, 40, 16, 8, {0, 0, 32, 16}},
        {0, 10, 10, 16, 16, {0, 0, 10, 10}},  // never beyond the button
    };
    for (const Case& c : cases) {
        ImageRect r = ComputeImageRect(c.flags, c.w, c.h, c.naturalW, c.naturalH);
        EXPECT_EQ(c.rect.x, r.x) << "flags " << c.flags;
        EXPECT_EQ(c.rect.y, r.y) << "flags " << c.flags;
        EXPECT_EQ(c.rect.width, r.width) << "flags " << c.flags;
        EXPECT_EQ(c.rect.height, r.height) << "flags " << c.flags;
    }
    // A 27 x 16 picture carries an arrow from 18 pixels on (31 x 20 button).
    const ImageRect arrowed = ComputeImageRect(0, 31, 20, 27, 16);
    EXPECT_FALSE(IsOnDropDownArrow(arrowed, 27, 16, 18));
    EXPECT_TRUE(IsOnDropDownArrow(arrowed, 27, 16, 19));
    EXPECT_FALSE(IsOnDropDownArrow(ComputeImageRect(0, 20, 20, 16, 16), 16, 16, 19));
}

// Bitmap bytes are BGR.
struct Bgr {
    int b, g, r;
};
Bgr At(const std::vector<unsigned char>& bits, int w, int x, int y)
{
    const unsigned char* p = &bits[(y * w + x) * 3];
    return {p[0], p[1], p[2]};
}

TEST(InterfacePictureLooks, ClearColourAndTints)
{
    // One row: the clear grey, a grey one step off, black.
    const unsigned char picture[] = {192, 192, 192, 192, 192, 191, 0, 0, 0};
    const COLORREF face = RGB(10, 20, 30);
    std::vector<unsigned char> bits(4 * 3 * 3);
    struct Case {
        UiImageLook look;
        Bgr clear, offGrey, black;
    } cases[] = {
        {LOOK_NORMAL, {30, 20, 10}, {191, 192, 192}, {0, 0, 0}},
        {LOOK_DISABLED, {30, 20, 10}, {183, 191, 199}, {0, 0, 8}},
    };
    for (const Case& c : cases) {
        // 4 x 3: the picture lies in the middle row from x 0.
        ComposeUiImage(c.look, picture, 3, 1, bits.data(), 4, 3, 12, face, false);
        Bgr clear = At(bits, 4, 0, 1), off = At(bits, 4, 1, 1), black = At(bits, 4, 2, 1), outside = At(bits, 4, 3, 1);
        EXPECT_EQ(c.clear.r, clear.r);
        EXPECT_EQ(c.clear.b, clear.b);
        EXPECT_EQ(c.offGrey.r, off.r) << "look " << c.look;
        EXPECT_EQ(c.offGrey.b, off.b) << "look " << c.look;
        EXPECT_EQ(c.black.r, black.r) << "look " << c.look;
        EXPECT_EQ(c.black.g, black.g) << "look " << c.look;
        EXPECT_EQ(c.black.b, black.b) << "look " << c.look;
        EXPECT_EQ(10, outside.r);
    }
    // The hover look lies one pixel up and left, on its own background.
    ComposeUiImage(LOOK_HOVER, picture, 3, 1, bits.data(), 4, 3, 12, face, false);
    EXPECT_EQ(0, At(bits, 4, 1, 0).r) << "black moved from (2, 1) to (1, 0)";
    EXPECT_EQ(248, At(bits, 4, 2, 1).b);
    EXPECT_EQ(232, At(bits, 4, 2, 1).r);
}

TEST(InterfacePictures, AreReadOnceAndMadeOncePerSize)
{
    StartToolkitOnce();
    UiImage expanded(UI_IMAGE_EXPANDED);
    ASSERT_EQ(9, expanded.width) << "expanded.png in the UserInterface folder";
    EXPECT_EQ(9, expanded.height);
    UiImage again(UI_IMAGE_EXPANDED);
    EXPECT_EQ(expanded.pixels, again.pixels) << "the table keeps the pixels";
    HBITMAP first = expanded.GetNormalBitmap(17, 17);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, expanded.GetNormalBitmap(17, 17));
    EXPECT_NE(expanded.GetHoverBitmap(17, 17), first);
    HBITMAP larger = expanded.GetNormalBitmap(30, 30);
    EXPECT_EQ(30 + 2, expanded.madeWidth[LOOK_NORMAL]) << "widths are rounded up to a multiple of 4";
    EXPECT_NE(UI_IMAGE_FAILED, larger);

    UiImage unknown(5999);
    EXPECT_FALSE(UiImage::Exists(5999));
    EXPECT_EQ(0, unknown.width);
    EXPECT_TRUE(UiImage::Exists(6034));
}

class ButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        window.reset(new PFrameWindow("buttons", 2200, WT_TOOL, true, false, 0, 0, 300, 200, true, false));
    }
    std::unique_ptr<PFrameWindow> window;
};

// A release reports the click, or the popup over the drop-down arrow; a
// right click always the popup.
TEST_F(ButtonTest, ImageButtonsReportClicksAndPopups)
{
    HandlerRecorder recorder;
    PImageButton options(window.get(), NULL, 41, 6034, 10, 10, 31, 20, 0, 0);
    ASSERT_EQ(27, options.naturalWidth);
    SendMessageA(options.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(options.hover);
    SendMessageA(options.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(options.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(25, 5));
    SendMessageA(options.hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(3u, recorder.calls.size());
    EXPECT_EQ("button 41", recorder.calls[0]);
    EXPECT_EQ("popup 41", recorder.calls[1]);
    EXPECT_EQ("popup 41", recorder.calls[2]);
    SendMessageA(options.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    EXPECT_FALSE(options.hover);
    EXPECT_EQ(1, (int)SendMessageA(options.hwnd, WM_ERASEBKGND, 0, 0));
}

// The painter of a paint box draws an etched rule through its middle.
TEST_F(ButtonTest, PaintBoxesAreDrawnAsEtchedRules)
{
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 10);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PPaintBox box(window.get(), window->hwnd, 0, 0, 40, 10);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_STATIC;
    item.CtlID = PAINT_BOX_ID;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = box.hwnd;
    item.hDC = dc;
    SetRect(&item.rcItem, 0, 0, 40, 10);
    EXPECT_EQ(0, DrawOwnerDrawButton(window->hwnd, WM_DRAWITEM, PAINT_BOX_ID, (LPARAM)&item));
    EXPECT_EQ(RGB(128, 128, 128), GetPixel(dc, 20, 4) & 0xFFFFFF) << "mid = (10 - 1) / 2";
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 20, 5) & 0xFFFFFF);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetPixel(dc, 20, 0) & 0xFFFFFF);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
