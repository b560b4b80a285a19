// Printing a fractal's picture on one page: the paper the printer settings
// name, the target rectangle inside the margins in device pixels, and the
// print job itself (document, page, the image stretched onto the target).
// The dialogs that pick the printer and the margins belong to the
// commands (app/Printing.h); this part only needs a printer device context.
#pragma once

#include <windows.h>

class Fractal;

// The paper in millimetres for a paper code; landscape swaps width and
// height. Unknown codes (0, above 68) give 210 x 297.
SIZE PaperSizeMillimetres(int paperCode, bool landscape);

// The printable target in device pixels: the paper less the margins
// (hundredths of millimetres), at dpiX / dpiY, each coordinate truncated;
// then moved by the printer's physical offset (device pixels), since
// device coordinates start at the printable area's corner, not the
// paper's.
RECT PrintTargetRect(SIZE paperMm, const RECT& marginsHmm, int dpiX, int dpiY, POINT physicalOffset);

// What a print job used, for reports and tests.
struct PrintedPage {
    SIZE paperMm = {0, 0};
    int dpiX = 0, dpiY = 0;
    RECT target = {0, 0, 0, 0};
};

// Prints the fractal's picture on dc (a printer device context; the
// caller deletes it): the 3D image when the fractal shows a finished 3D
// view, else the 2D image, stretched onto the target rectangle. mode is
// the printer settings (null: 210 x 297 portrait). Failing steps show
// their box ("Printing image") and end the job. True when the page was
// printed.
bool PrintFractalPage(Fractal* fractal, HDC dc, const DEVMODEA* mode, const RECT& marginsHmm, PrintedPage* page);
