// The print job of one page: the paper from the table, the target inside
// the margins, and the fractal's image stretched onto it with StretchDIBits
// (the aspect ratio is not kept: the image fills the area).
#include "files/print/PrintPage.h"

#include <stdio.h>

#include <vector>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "files/image/ImageWrite.h"
#include "files/print/PaperSizes.h"
#include "foundation/MessageBox.h"

namespace {

// Prints one fractal picture as a single-page GDI job. PrintFractalPage first settles the geometry
// through PaperSizeMillimetres and PrintTargetRect, then takes the image, and only then opens the
// document and the page, so a missing image never starts a job. A failure it detects goes through
// Fail, which shows the box and supplies the false result.
const char kPrintTitle[] = "Printing image";

struct PaperSize {
    int code, width, height;
};
#define PAPER_ROW(code, width, height) {code, width, height},
const PaperSize kPaperSizes[] = {PAPER_SIZES(PAPER_ROW)};
#undef PAPER_ROW

bool Fail(const char* text)
{
    g_ErrorBox.Show(kPrintTitle, text);
    return false;
}

// The 3D image counts when the fractal shows a finished 3D view.
bool Shows3D(const Fractal* fractal)
{
    // Reads the task without a null check; PrintFractalPage tests fractal and task earlier in the
    // same || chain.
    const FractalTask* task = fractal->task;
    return fractal->header->Dims != 0 && task->calculationState >= CS_3D_DONE;
}

}  // namespace

SIZE PaperSizeMillimetres(int paperCode, bool landscape)
{
    SIZE size = {210, 297};
    // The loop has no early exit, so if a code stood in the table twice the later row would win.
    for (const PaperSize& p : kPaperSizes)
        if (p.code == paperCode)
            size = {p.width, p.height};
    if (landscape)
        size = {size.cy, size.cx};
    return size;
}

RECT PrintTargetRect(SIZE paperMm, const RECT& marginsHmm, int dpiX, int dpiY, POINT physicalOffset)
{
    RECT r;
    // At 600 dpi a left margin of 1000 gives 1000 / 2540 * 600 = 236.2, cut to 236; a physical
    // offset of 100 makes it 136. On paper 210 mm wide the same right margin gives 20000 / 2540 *
    // 600 = 4724, less 100 = 4624. A margin smaller than the offset gives a negative coordinate.
    r.left = (LONG)(marginsHmm.left / 2540.0 * dpiX) - physicalOffset.x;
    r.top = (LONG)(marginsHmm.top / 2540.0 * dpiY) - physicalOffset.y;
    r.right = (LONG)((paperMm.cx * 100.0 - marginsHmm.right) / 2540.0 * dpiX) - physicalOffset.x;
    r.bottom = (LONG)((paperMm.cy * 100.0 - marginsHmm.bottom) / 2540.0 * dpiY) - physicalOffset.y;
    return r;
}

bool PrintFractalPage(Fractal* fractal, HDC dc, const DEVMODEA* mode, const RECT& marginsHmm, PrintedPage* page)
{
    PrintedPage used;
    used.paperMm = mode != NULL ? PaperSizeMillimetres(mode->dmPaperSize, mode->dmOrientation == DMORIENT_LANDSCAPE)
                                : PaperSizeMillimetres(DMPAPER_A4, false);
    used.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    used.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    POINT offset = {GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)};
    used.target = PrintTargetRect(used.paperMm, marginsHmm, used.dpiX, used.dpiY, offset);
    // Filled before the job starts, so the caller gets the geometry even when a later step fails.
    if (page != NULL)
        *page = used;

    FractalImageSource source;
    if (fractal == NULL || fractal->task == NULL || !TakeFractalImage(fractal, Shows3D(fractal), source))
        return Fail("Unable to allocate print job.\nPrinting not possible...");
    char name[ListNode::NODE_NAME_SIZE + 40];
    snprintf(name, sizeof name, "Printing Fractal %s", fractal->name);
    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = name;
    if (StartDocA(dc, &document) <= 0)
        return Fail("Unable to allocate print job.\nPrinting not possible...");
    if (StartPage(dc) <= 0) {
        // The document is already open here, so it has to be aborted before returning.
        AbortDoc(dc);
        return Fail("Unable to create a print page.\nPrinting not possible...");
    }
    // The rows are rowBytes apart: the bitmap is that wide, and only the
    // image's own columns are copied.
    std::vector<unsigned char> header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    // BITMAPINFO declares room for one colour only; the byte vector behind it holds the full
    // 256-entry palette.
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(header.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // GDI derives the row distance from biWidth: 312 row bytes at 3 bytes per pixel give 104, even
    // if the image is only 101 wide.
    info->bmiHeader.biWidth = source.rowBytes / source.bytesPerPixel;
    // A positive height tells GDI that the rows run bottom-up.
    info->bmiHeader.biHeight = source.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = (WORD)(source.bytesPerPixel * 8);
    info->bmiHeader.biCompression = BI_RGB;
    if (source.bytesPerPixel == 1 && source.colours != NULL) {
        info->bmiHeader.biClrUsed = 256;
        memcpy(info->bmiColors, source.colours, 256 * sizeof(RGBQUAD));
    }
    const RECT& t = used.target;
    StretchDIBits(dc, t.left, t.top, t.right - t.left, t.bottom - t.top, 0, 0, source.width, source.height,
                  source.bits, info, DIB_RGB_COLORS, SRCCOPY);
    if (EndPage(dc) <= 0) {
        AbortDoc(dc);
        return Fail("Unable to finish a print page.\nPrinting not possible...");
    }
    if (EndDoc(dc) <= 0)
        return Fail("Unable to finish print job.\nPrinting not possible...");
    return true;
}
