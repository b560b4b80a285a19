// The interface pictures: the table's cached pixels, read from the PNG
// files once, and the three composed looks of each picture.
#include "ui/controls/UiImage.h"

#include <stdio.h>
#include <string.h>

#include "files/image/ImageRead.h"
#include "ui/Toolkit.h"

namespace {

// Loads interface pictures by id and turns them into bitmaps for buttons and list rows. A row of
// this table holds the decoded pixels, which all UiImage objects of that id share and none frees.
// GetLook caches one bitmap per look in the object: it creates a DIB section, paints the hover
// gradient where that is available, and lets ComposeUiImage write the picture straight into the
// bitmap's memory. The object owns these bitmaps and deletes them.
struct UiImageRow {
    int id;
    const char* file;
    unsigned char* pixels;  // read on first use, kept for the run
    int width, height;
};

// The row with a null file ends the table; FindRow stops there, so a picture row needs a file
// name.
UiImageRow g_UiImages[] = {
#define UI_IMAGE_ROW(id, file) {id, file, NULL, 0, 0},
    UI_IMAGES(UI_IMAGE_ROW)
#undef UI_IMAGE_ROW
    {0, NULL, NULL, 0, 0},
};

UiImageRow* FindRow(int id)
{
    for (UiImageRow* row = g_UiImages; row->file != NULL; row++)
        if (row->id == id)
            return row;
    return NULL;
}

// One vertical gradient band of a DIB section's rows [top, bottom).
void FillGradient(HDC dc, int w, int top, int bottom, COLOR16 from, COLOR16 to)
{
    TRIVERTEX v[2] = {{0, top, from, from, from, 0}, {w, bottom, to, to, to, 0}};
    GRADIENT_RECT r = {0, 1};
    GradientFill(dc, v, 2, &r, 1, GRADIENT_FILL_RECT_V);
}

}  // namespace

void InterfaceImageFolder(char* folder, int size)
{
    char base[MAX_PATH] = "";
    if (g_Toolkit.startFolder != NULL) {
        lstrcpynA(base, g_Toolkit.startFolder, sizeof(base));
    } else {
        DWORD n = GetModuleFileNameA(NULL, base, sizeof(base));
        char* slash = n > 0 && n < sizeof(base) ? strrchr(base, '\\') : NULL;
        if (slash != NULL)
            *slash = '\0';
    }
    snprintf(folder, size, "%s\\UserInterface", base);
}

bool HoverGradientAvailable()
{
    if (DisplayMode != 24)
        return false;
    OSVERSIONINFOA version;
    memset(&version, 0, sizeof(version));
    // GetVersionExA fails unless the size is filled in first.
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExA(&version))
        return false;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return version.dwMajorVersion >= 5;
    // Windows 98 is 4.10; Windows 95 (4.0) and Me (4.90) draw no gradient.
    return version.dwMajorVersion == 4 && version.dwMinorVersion == 10;
}

void ComposeUiImage(UiImageLook look, const unsigned char* pixels, int width, int height,
                    unsigned char* bits, int w, int h, int stride, COLORREF face, bool gradient)
{
    const int shift = look == LOOK_HOVER ? 1 : 0;
    // Centres the picture: 17 pixels in a width of 24 start at 3, or at 2 for the hover look. A
    // picture larger than the bitmap gets a negative offset and is cropped on both sides.
    const int offsetX = (w - width) / 2 - shift;
    const int offsetY = (h - height) / 2 - shift;
    COLORREF background = face;
    if (look == LOOK_HOVER && !gradient)
        background = RGB(232, 240, 248);
    for (int y = 0; y < h; y++) {
        unsigned char* out = bits + y * stride;
        for (int x = 0; x < w; x++, out += 3) {
            const int px = x - offsetX, py = y - offsetY;
            const unsigned char* p = NULL;
            if (pixels != NULL && px >= 0 && px < width && py >= 0 && py < height)
                p = pixels + 3 * (py * width + px);
            // A pixel is clear only when all three channels have the clear value.
            if (p == NULL || (p[0] == UI_IMAGE_CLEAR && p[1] == UI_IMAGE_CLEAR && p[2] == UI_IMAGE_CLEAR)) {
                // The hover gradient was painted into the bitmap before.
                if (look != LOOK_HOVER || !gradient) {
                    out[0] = GetBValue(background);
                    out[1] = GetGValue(background);
                    out[2] = GetRValue(background);
                }
                continue;
            }
            if (look == LOOK_DISABLED) {
                // Red is raised and blue lowered by 8 around the average, within 0 to 255: (100,
                // 150, 200) averages 150 and becomes (158, 150, 142).
                const int t = (p[0] + p[1] + p[2]) / 3;
                out[2] = (unsigned char)(t + 8 > 255 ? 255 : t + 8);
                out[1] = (unsigned char)t;
                out[0] = (unsigned char)(t - 8 < 0 ? 0 : t - 8);
            } else {
                // The picture is stored as RGB and the bitmap as BGR, so red and blue change
                // places.
                out[2] = p[0];
                out[1] = p[1];
                out[0] = p[2];
            }
        }
    }
}

bool UiImage::Exists(int id)
{
    return FindRow(id) != NULL;
}

UiImage::UiImage(int imageId) : pixels(NULL), width(0), height(0), id(imageId)
{
    for (int i = 0; i < 3; i++) {
        bitmaps[i] = NULL;
        madeWidth[i] = madeHeight[i] = 0;
    }
    UiImageRow* row = FindRow(imageId);
    if (row == NULL)
        return;
    // A failed read leaves the row's pixels null, so the next UiImage with this id tries the file
    // again.
    if (row->pixels == NULL) {
        char folder[MAX_PATH], path[MAX_PATH + 64];
        InterfaceImageFolder(folder, sizeof(folder));
        snprintf(path, sizeof(path), "%s\\%s", folder, row->file);
        int w = 0, h = 0;
        row->pixels = ReadPngFile(path, &w, &h);
        if (row->pixels == NULL)
            return;
        row->width = w;
        row->height = h;
    }
    pixels = row->pixels;
    width = row->width;
    height = row->height;
}

UiImage::~UiImage()
{
    for (HBITMAP bitmap : bitmaps)
        if (bitmap != NULL && bitmap != UI_IMAGE_FAILED)
            DeleteObject(bitmap);
}

HBITMAP UiImage::GetLook(UiImageLook look, int w, int h)
{
    // With a multiple of 4 pixels, a row of 3-byte pixels fills whole DWORDs, as a DIB requires,
    // so w * 3 below is the true stride: 17 becomes 20, or 60 bytes.
    w = (w + 3) & ~3;
    // A remembered UI_IMAGE_FAILED is returned here too, so a failed size is not tried again until
    // another one is asked for.
    if (bitmaps[look] != NULL && madeWidth[look] == w && madeHeight[look] == h)
        return bitmaps[look];
    // A new size destroys the old bitmap, so a caller must not keep using a handle from an earlier
    // size.
    if (bitmaps[look] != NULL && bitmaps[look] != UI_IMAGE_FAILED)
        DeleteObject(bitmaps[look]);
    // Recorded before the attempt, so that the early return below leaves the failure stored with
    // its size.
    bitmaps[look] = UI_IMAGE_FAILED;
    madeWidth[look] = w;
    madeHeight[look] = h;
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height makes the rows run top-down, the order in which ComposeUiImage writes
    // them.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP bitmap = w > 0 && h > 0 ? CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0) : NULL;
    if (bitmap == NULL || bits == NULL)
        return UI_IMAGE_FAILED;
    const bool gradient = look == LOOK_HOVER && HoverGradientAvailable();
    if (gradient) {
        HDC dc = CreateCompatibleDC(NULL);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // The grey runs from light at the top to darker in the middle and back; for h 25 the bands
        // cover rows 0 to 11 and 12 to 24.
        FillGradient(dc, w, 0, h / 2, 0xEE00, 0xCCCC);
        FillGradient(dc, w, h / 2, h, 0xCCCC, 0xEE00);
        SelectObject(dc, old);
        DeleteDC(dc);
        // GDI may still hold the gradient in its batch; it must be in the bitmap before
        // ComposeUiImage writes to the same memory, or it could land on top of the picture.
        GdiFlush();
    }
    ComposeUiImage(look, pixels, width, height, static_cast<unsigned char*>(bits), w, h, w * 3,
                   GetSysColor(COLOR_BTNFACE), gradient);
    bitmaps[look] = bitmap;
    return bitmap;
}
