// The image preview of the texture choosers: decoding a scaled thumbnail
// row by row (every s-th pixel of every s-th row, s the whole-image scale),
// the texts beside it and the pane that draws it.
#include "ui/ImagePreviewDialog.h"

#include <commdlg.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <png.h>

#include "files/image/ImageWrite.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"

// Turns the file selected in an open dialog into a thumbnail and paints it in a pane of that
// dialog. AttachTo installs the hook and sets g_ImagePreviewDialog, through which the hook and the
// pane procedure reach the object. WM_INITDIALOG subclasses the pane and fixes the area with
// SetArea; a selection change then runs LoadPreview, whose decoder calls Begin for the scale and
// buffers and gives each source row to TakeRow, after which the pane is invalidated and Paint
// draws it. Pixels are kept bottom-up in blue, green, red order, as StretchDIBits takes them.
ImagePreviewDialog* g_ImagePreviewDialog = nullptr;

namespace {

// Rows of the preview pixels are this many pixels long (a multiple of 4).
int RowStride(int width)
{
    // 101 gives 104 and 104 gives 108, so a row is always longer than the area is wide. Four
    // pixels of three bytes make 12, which keeps rows on the 4-byte boundary a DIB requires.
    return (width + 4) & ~3;
}

long FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) ? (long)data.nFileSizeLow : 0;
}

std::string UpperExtension(const char* path)
{
    const char* dot = strrchr(path, '.');
    std::string extension;
    // The length includes the dot, so up to four letters pass: ".jpeg" gives "JPEG". A dot in a
    // folder name mostly leaves too long a tail and gives an empty string, which LoadPreview
    // ignores.
    if (dot == nullptr || strlen(dot) > 5)
        return extension;
    for (const char* p = dot + 1; *p; p++)
        extension += (char)toupper((unsigned char)*p);
    return extension;
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, NULL);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

ImagePreviewDialog::ImagePreviewDialog() : rowBuffer(2000) {}

ImagePreviewDialog::~ImagePreviewDialog()
{
    // Another preview may have become the current one since; its pointer must stay.
    if (g_ImagePreviewDialog == this)
        g_ImagePreviewDialog = nullptr;
    delete dialog;
}

void ImagePreviewDialog::Prepare()
{
    if (dialog == nullptr)
        dialog = new FileDialog();
    dialog->SetMode(FD_OPEN);
    // The filter is a list of strings ended by an empty one; the literal's own terminator after
    // the last \0 supplies that end.
    dialog->SetFilter("PNG (*.png) or JPEG (*.jpg;*.jpeg;*.jif)\0*.jpg;*.jpe;*.jif;*.png;\0");
    dialog->request.nFilterIndex = 1;
    dialog->request.lpstrDefExt = "jpg";
    AttachTo(dialog);
}

void ImagePreviewDialog::AttachTo(FileDialog* openDialog)
{
    openDialog->SetHookFlags(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    openDialog->request.hInstance = GetModuleHandleA(NULL);
    openDialog->request.lpTemplateName = MAKEINTRESOURCEA(IDD_IMAGE_PREVIEW);
    openDialog->request.lpfnHook = &ImagePreviewHook;
    openDialog->request.lCustData = (LPARAM)this;
    // The hook finds its object through this pointer and not through lCustData, so the last dialog
    // attached is the one served.
    g_ImagePreviewDialog = this;
}

void ImagePreviewDialog::SetArea(int width, int height)
{
    // At least 1, since Begin divides by both sides. Clearing the pixels makes the next Begin
    // allocate them for the new area.
    areaWidth = width > 1 ? width : 1;
    areaHeight = height > 1 ? height : 1;
    pixels.clear();
    previewWidth = previewHeight = 0;
}

void ImagePreviewDialog::SetText(int index, const char* text)
{
    shownTexts[index] = text;
    // Before WM_INITDIALOG there is no control yet; the text is then kept in shownTexts alone.
    if (texts[index] != NULL)
        SetWindowTextA(texts[index], text);
}

unsigned char* ImagePreviewDialog::Row(int stored)
{
    return pixels.data() + (size_t)stored * RowStride(areaWidth) * 3;
}

const unsigned char* ImagePreviewDialog::PixelAt(int x, int y) const
{
    // Row 0 from the top is the highest stored row in use: with a preview height of 100 it is
    // stored row 99.
    return pixels.data() + ((size_t)(previewHeight - 1 - y) * RowStride(areaWidth) + x) * 3;
}

double ImagePreviewDialog::Begin(int imageWidth, int imageHeight, size_t rowBytes, long fileSize)
{
    // Allocated for the whole area and reused by later images, whatever their size. The positive
    // biHeight marks the rows as bottom-up.
    if (pixels.empty()) {
        pixels.assign((size_t)RowStride(areaWidth) * areaHeight * 3, 0);
        bitmapInfo = {};
        bitmapInfo.biSize = sizeof bitmapInfo;
        bitmapInfo.biWidth = RowStride(areaWidth);
        bitmapInfo.biHeight = areaHeight;
        bitmapInfo.biPlanes = 1;
        bitmapInfo.biBitCount = 24;
    }
    if (rowBuffer.size() < rowBytes)
        rowBuffer.resize(rowBytes);
    // The larger of the two ratios, so that both sides fit: an 800 x 400 image in an area of 200 x
    // 150 has 1.33 < 2, takes 800 / 200 = 4 and becomes 200 x 100.
    double s = (double)areaWidth / areaHeight < (double)imageWidth / imageHeight ? (double)imageWidth / areaWidth
                                                                                 : (double)imageHeight / areaHeight;
    // Small images keep their size and are not enlarged.
    if (s < 1)
        s = 1;
    previewWidth = (int)(imageWidth / s);
    previewHeight = (int)(imageHeight / s);
    char text[40];
    snprintf(text, sizeof text, "%d Pixel", imageWidth);
    SetText(0, text);
    snprintf(text, sizeof text, "%d Pixel", imageHeight);
    SetText(1, text);
    snprintf(text, sizeof text, "%d KBytes", (int)(fileSize / 1024));
    SetText(2, text);
    return s;
}

void ImagePreviewDialog::TakeRow(int sourceRow, double s, int width, const unsigned char* source, int bytes,
                                 bool redFirst, int& lastRow)
{
    // Rows come from the top and are stored from the highest index down. With height 100 and s =
    // 3, source row 0 goes to 99, row 1 to 98 (98.67 cut), rows 2 and 3 again to 98, row 4 to 97.
    // Rounding the height down can leave source rows over, which would fall below 0.
    int q = (int)((previewHeight - 1) - sourceRow / s);
    if (q < 0)
        q = 0;
    // The first source row to reach a preview row fills it. As lastRow starts at previewHeight, a
    // preview of height 0 stores nothing.
    if (q >= lastRow)
        return;
    unsigned char* out = Row(q);
    const unsigned char* end = out + previewWidth * 3;
    // Stopping at end keeps the read inside the source too: previewWidth x s is at most width, so
    // the last x is at most width - s, and rounding it stays below width.
    for (double x = 0; x + 0.00001 < width && out < end; x += s, out += 3) {
        const unsigned char* p = source + (int)(x + 0.5) * bytes;
        // With four bytes only an alpha of 0 matters; any other alpha shows the colour at full
        // strength.
        if (bytes == 1)
            out[0] = out[1] = out[2] = p[0];
        else if (bytes == 4 && p[3] == 0)
            out[0] = out[1] = out[2] = 255;
        else if (redFirst)
            out[0] = p[2], out[1] = p[1], out[2] = p[0];
        else
            out[0] = p[0], out[1] = p[1], out[2] = p[2];
    }
    lastRow = q;
}

void ImagePreviewDialog::LoadPreview(HWND, const char* path)
{
    std::string extension = UpperExtension(path);
    if (extension == "PNG")
        PreviewPng(path);
    else if (extension == "JPG" || extension == "JPE" || extension == "JIF" || extension == "JPEG")
        PreviewJpeg(path);
}

bool ImagePreviewDialog::PreviewJpeg(const char* path)
{
    long size = FileSize(path);
    FILE* file = fopen(path, "rb");
    if (file == nullptr)
        return false;
    jpeg_decompress_struct jpeg;
    JpegErrorManager errors;
    jpeg.err = SetupJpegErrors(&errors);
    // A libjpeg error jumps back here, so the decoder and the file are released in this one place.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&jpeg);
        fclose(file);
        return false;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    // Has to stand between reading the header, which sets the default output format, and the start
    // of decompression, which fixes it.
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    int width = (int)jpeg.output_width, height = (int)jpeg.output_height;
    double s = Begin(width, height, (size_t)width * 3 + 300, size);
    int lastRow = previewHeight;
    for (int n = 1; jpeg.output_scanline < jpeg.output_height; n++) {
        JSAMPROW row = rowBuffer.data();
        jpeg_read_scanlines(&jpeg, &row, 1);
        // Rows that add nothing are read all the same, because jpeg_finish_decompress expects
        // every scanline to have been taken.
        TakeRow(n - 1, s, width, rowBuffer.data(), 3, true, lastRow);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    fclose(file);
    return true;
}

bool ImagePreviewDialog::PreviewPng(const char* path)
{
    long size = FileSize(path);
    FILE* file = fopen(path, "rb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fclose(file);
        return false;
    }
    // libpng's default error handler jumps back here from any later png call that fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    int colourType = png_get_color_type(png, info);
    // Palettes become RGB, greys below 8 bits become 8 bits and transparency chunks become alpha;
    // with 16-bit samples cut to 8, a sample is one byte, as TakeRow's offsets assume.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_strip_alpha(png);   // grey with alpha: shown as its grey
    // Gives the stored byte order at once, hence redFirst is false below, while JPEG rows are
    // swapped in TakeRow.
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    // Must follow the transformations and precede the queries, so that channels and row bytes
    // describe the converted rows.
    png_read_update_info(png, info);
    int width = (int)png_get_image_width(png, info), height = (int)png_get_image_height(png, info);
    int channels = png_get_channels(png, info);
    int bytes = channels == 4 ? 4 : channels == 3 ? 3 : 1;
    double s = Begin(width, height, (size_t)width * 4 + 400, size);
    if (passes > 1) {
        // Interlaced rows are only whole after the last pass.
        std::vector<unsigned char> image((size_t)png_get_rowbytes(png, info) * height);
        std::vector<png_bytep> rows(height);
        for (int i = 0; i < height; i++)
            rows[i] = image.data() + (size_t)i * png_get_rowbytes(png, info);
        png_read_image(png, rows.data());
        // The whole image replaces the row buffer's content, and the loop below steps through it;
        // without interlacing each row is read into the buffer's start.
        rowBuffer.assign(image.begin(), image.end());
    }
    int lastRow = previewHeight;
    for (int i = 0; i < height; i++) {
        unsigned char* source = rowBuffer.data();
        if (passes > 1)
            source += (size_t)i * png_get_rowbytes(png, info);
        else
            png_read_row(png, source, nullptr);
        TakeRow(i, s, width, source, bytes, false, lastRow);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return true;
}

POINT ImagePreviewDialog::PreviewPlace() const
{
    // A 200 x 100 preview in an area of 200 x 150 goes to (5, 30).
    return POINT{(areaWidth - previewWidth) / 2 + 5, (areaHeight - previewHeight) / 2 + 5};
}

void ImagePreviewDialog::Paint(HDC dc) const
{
    if (g_Toolkit.displayPalette != NULL) {
        SelectPalette(dc, g_Toolkit.displayPalette, FALSE);
        RealizePalette(dc);
    }
    // Covers the area and its 5-pixel margin, so an earlier, larger picture is wiped although the
    // hook invalidates without erasing.
    RECT all = {0, 0, areaWidth + 10, areaHeight + 10};
    HBRUSH grey = CreateSolidBrush(RGB(160, 160, 160));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    if (previewWidth <= 0 || previewHeight <= 0 || pixels.empty())
        return;
    POINT at = PreviewPlace();
    int l = at.x, t = at.y, r = at.x + previewWidth, b = at.y + previewHeight;
    // A sunken frame of two lines around the picture.
    Line(dc, l - 2, b + 1, l - 2, t - 2, RGB(128, 128, 128));
    // The end coordinates lie one pixel beyond the corner because LineTo does not draw its end
    // point.
    Line(dc, l - 2, t - 2, r + 2, t - 2, RGB(128, 128, 128));
    Line(dc, r + 1, t - 2, r + 1, b + 1, RGB(255, 255, 255));
    Line(dc, l - 2, b + 1, r + 2, b + 1, RGB(255, 255, 255));
    Line(dc, l - 1, b, l - 1, t - 1, RGB(0, 0, 0));
    Line(dc, l - 1, t - 1, r + 1, t - 1, RGB(0, 0, 0));
    Line(dc, r, t - 1, r, b, RGB(192, 192, 192));
    Line(dc, l - 1, b, r + 1, b, RGB(192, 192, 192));
    // The preview fills the lowest stored rows; a bottom-up bitmap's source
    // rectangle counts from its lowest row.
    StretchDIBits(dc, l, t, previewWidth, previewHeight, 0, 0, previewWidth, previewHeight,
                  pixels.data(), reinterpret_cast<const BITMAPINFO*>(&bitmapInfo), DIB_RGB_COLORS, SRCCOPY);
}

UINT_PTR CALLBACK ImagePreviewHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    ImagePreviewDialog* preview = g_ImagePreviewDialog;
    if (preview == nullptr)
        return 0;
    switch (message) {
    case WM_INITDIALOG: {
        preview->pane = GetDlgItem(hook, IDC_PREVIEW_PANE);
        preview->texts[0] = GetDlgItem(hook, IDC_PREVIEW_WIDTH);
        preview->texts[1] = GetDlgItem(hook, IDC_PREVIEW_HEIGHT);
        preview->texts[2] = GetDlgItem(hook, IDC_PREVIEW_SIZE);
        RECT client = {0, 0, 0, 0};
        if (preview->pane != NULL) {
            GetClientRect(preview->pane, &client);
            preview->oldPaneProc =
                (WNDPROC)SetWindowLongPtrA(preview->pane, GWLP_WNDPROC, (LONG_PTR)&PreviewPaneProc);
        }
        // The 10 pixels leave 5 on each side for the frame. Without a pane the rectangle is zero
        // and SetArea raises the result to 1 x 1.
        preview->SetArea(client.right - 10, client.bottom - 10);
        return TRUE;
    }
    case WM_QUERYNEWPALETTE: {
        if (g_Toolkit.displayPalette != NULL) {
            HDC dc = GetDC(hook);
            SelectPalette(dc, g_Toolkit.displayPalette, FALSE);
            RealizePalette(dc);
            ReleaseDC(hook, dc);
        }
        return 1;
    }
    case WM_NOTIFY: {
        const OFNOTIFYA* note = reinterpret_cast<const OFNOTIFYA*>(lParam);
        if (note->hdr.code == CDN_SELCHANGE) {
            char path[2001] = "";
            // The template is a child of the actual file dialog, which is the window that answers
            // CDM messages. If no path comes back, the buffer stays empty and nothing is decoded.
            SendMessageA(GetParent(hook), CDM_GETFILEPATH, 2000, (LPARAM)path);
            preview->LoadPreview(hook, path);
            if (preview->pane != NULL)
                InvalidateRect(preview->pane, NULL, FALSE);
        }
        return 0;
    }
    }
    return 0;
}

LRESULT CALLBACK PreviewPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    ImagePreviewDialog* preview = g_ImagePreviewDialog;
    WNDPROC old = preview != nullptr ? preview->oldPaneProc : nullptr;
    if (message == WM_PAINT && preview != nullptr) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(pane, &paint);
        preview->Paint(dc);
        EndPaint(pane, &paint);
    }
    // WM_PAINT is passed on as well; the update region has been validated by then, so a BeginPaint
    // in the old procedure has nothing left to paint.
    return old != nullptr ? CallWindowProcA(old, pane, message, wParam, lParam) : DefWindowProcA(pane, message, wParam, lParam);
}
