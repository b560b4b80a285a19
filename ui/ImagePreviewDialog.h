// The open dialog with a picture preview, used to choose texture images:
// below the standard dialog (template 9875, "Image Information") a pane
// shows a scaled thumbnail of the selected PNG or JPEG file, centred in a
// sunken frame, beside its width, height and file size.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/List.h"

class FileDialog;

enum {
    IDD_IMAGE_PREVIEW = 9875,
    IDC_PREVIEW_PANE = 1012,
    IDC_PREVIEW_WIDTH = 1009,
    IDC_PREVIEW_HEIGHT = 1010,
    IDC_PREVIEW_SIZE = 1011,
};

class ImagePreviewDialog : public ListNode {
public:
    ImagePreviewDialog();
    ~ImagePreviewDialog() override;
    ImagePreviewDialog(const ImagePreviewDialog&) = delete;
    ImagePreviewDialog& operator=(const ImagePreviewDialog&) = delete;

    // Sets the dialog up as the texture choosers use it (open mode, the
    // image filter, template and hook) and makes this the current preview.
    void Prepare();
    // Gives another open dialog (a texture chooser) this preview below it:
    // the template, the hook and this as the current preview. The dialog
    // stays its owner's.
    void AttachTo(FileDialog* openDialog);
    // The pane's client size less 10 pixels each way.
    void SetArea(int width, int height);
    // Decodes the file by its extension (PNG; JPG, JPE, JIF, JPEG); other
    // names and unreadable files leave the preview as it was.
    void LoadPreview(HWND dialog, const char* path);
    bool PreviewPng(const char* path);
    bool PreviewJpeg(const char* path);
    // Where the preview's top-left pixel goes in the pane: centred in the
    // area, inside the 5-pixel frame.
    POINT PreviewPlace() const;
    // The preview's pixel (blue, green, red) at column x, row y from the
    // top.
    const unsigned char* PixelAt(int x, int y) const;
    void Paint(HDC dc) const;

    FileDialog* dialog = nullptr;        // owned
    int areaWidth = 0, areaHeight = 0;
    int previewWidth = 0, previewHeight = 0;
    // Rows bottom-up, (areaWidth + 4) & ~3 pixels each; the preview takes
    // the lowest previewHeight rows.
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> rowBuffer;
    BITMAPINFOHEADER bitmapInfo = {};
    HWND pane = NULL;
    HWND texts[3] = {NULL, NULL, NULL};  // width, height, file size
    std::string shownTexts[3];
    WNDPROC oldPaneProc = nullptr;

private:
    // Allocates the pixels once, sizes the row buffer, picks the scale
    // and sets the texts. The scale s >= 1.
    double Begin(int imageWidth, int imageHeight, size_t rowBytes, long fileSize);
    void SetText(int index, const char* text);
    // Stores every s-th pixel of the source row into its preview row, once
    // per preview row (lastRow: the last one filled). bytes 1 grey, 3 or 4
    // (alpha 0 gives white); redFirst for red-green-blue sources.
    void TakeRow(int sourceRow, double s, int width, const unsigned char* source, int bytes, bool redFirst,
                 int& lastRow);
    // The stored row, counted from the lowest.
    unsigned char* Row(int stored);
};

// The dialog whose hook is running (one at a time).
extern ImagePreviewDialog* g_ImagePreviewDialog;

UINT_PTR CALLBACK ImagePreviewHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PreviewPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
