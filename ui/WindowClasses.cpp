// Registration of the toolkit's window classes as one table.
#include "ui/WindowClasses.h"

#include <stdlib.h>
#include <string.h>

#include "ui/Caption.h"
#include "ui/DockContainer.h"
#include "ui/Gripper.h"
#include "ui/PaintedPanels.h"
#include "ui/ScrollPane.h"
#include "ui/WindowProcs.h"
#include "ui/widgets/ColorChooser.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/DisplayField.h"
#include "ui/widgets/Timeline.h"

// Registers the window classes listed in a constant table, paints the checkerboard brushes that
// some of them use as background, and runs the window that outlines a drag. RegisterWindowClasses
// turns each row into a WNDCLASSA and stops at the first refusal, undoing the rows before it;
// UnregisterWindowClasses walks the same table. The two brushes here are shared state and stay
// null until registration reaches a BG_CHECKER row. A class must be registered before a window of
// it can be created. DragWindowProc, named in the table, cuts its window to a frame at each size
// change.
HBRUSH checkerBrush = NULL;
HBRUSH lightBrush = NULL;

namespace {

// BG_CHECKER_NEW gives the class a brush of its own, while BG_CHECKER uses the shared
// checkerBrush. BG_NONE leaves the class brush null, so default handling erases nothing and the
// window procedure must paint the whole client area.
enum Background { BG_NONE, BG_SYSTEM, BG_CHECKER_NEW, BG_CHECKER };

struct WindowClassRow {
    const char* name;
    UINT style;
    WNDPROC procedure;
    // Window extra bytes; a class whose procedure is DefDlgProcA needs DLGWINDOWEXTRA, because the
    // dialog manager keeps its data there.
    int extraBytes;
    int icon;
    LPCSTR cursor;
    Background background;
    // A COLOR_ index, read only when background is BG_SYSTEM.
    int systemColour;
    int menu;
};

// The classes of the frame windows, the small windows and the widgets that
// paint themselves (a null cursor: the widget sets its own).
const WindowClassRow kClasses[] = {
    {"vuzaz_defwindow", CS_PARENTDC, wndFrameProc, 12, ICON_MAIN, IDC_ARROW, BG_SYSTEM, COLOR_APPWORKSPACE, MENU_MAIN},
    {"vuzaz_childwindow", CS_PARENTDC | CS_DBLCLKS, wndChildProc, 12, ICON_CHILD, IDC_ARROW, BG_NONE, 0, 0},
    {"vuzaz_window", CS_PARENTDC | CS_DBLCLKS, wndProc, DLGWINDOWEXTRA, ICON_TOOL, IDC_ARROW, BG_SYSTEM, COLOR_BTNFACE, 0},
    {"vuzaz_dragwindow", CS_DBLCLKS, DragWindowProc, DLGWINDOWEXTRA, ICON_TOOL, IDC_ARROW, BG_CHECKER_NEW, 0, 0},
    {"vuzaz_scrollpane", CS_PARENTDC | CS_DBLCLKS, ScrollPaneProc, DLGWINDOWEXTRA, ICON_TOOL, IDC_ARROW, BG_SYSTEM, COLOR_BTNFACE, 0},
    {"vuzaz_container_scrollpane", CS_PARENTDC | CS_DBLCLKS, ScrollPaneProc, DLGWINDOWEXTRA, ICON_TOOL, IDC_ARROW, BG_CHECKER, 0, 0},
    {"vuzaz_container", CS_PARENTDC | CS_DBLCLKS, ContainerProc, 12, ICON_TOOL, IDC_ARROW, BG_SYSTEM, COLOR_BTNFACE, 0},
    {"vuzaz_tip", CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, TipProc, 12, ICON_TOOL, IDC_ARROW, BG_SYSTEM, COLOR_BTNFACE, 0},
    {"vuzaz_nop", CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, NopProc, 12, ICON_TOOL, IDC_ARROW, BG_NONE, 0, 0},
    {"vuzaz_caption", CS_PARENTDC | CS_DBLCLKS, CaptionProc, 12, ICON_TOOL, IDC_ARROW, BG_NONE, 0, 0},
    {"vuzaz_gripper", CS_PARENTDC | CS_DBLCLKS, GripperProc, 12, ICON_TOOL, IDC_SIZENS, BG_NONE, 0, 0},
    {"vuzaz_3dlabel", CS_PARENTDC | CS_DBLCLKS, Label3dProc, 12, ICON_TOOL, IDC_ARROW, BG_SYSTEM, COLOR_INACTIVEBORDER, 0},
    {"vuzaz_openglpos", CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, DefDlgProcA, DLGWINDOWEXTRA, ICON_TOOL, IDC_ARROW, BG_SYSTEM, COLOR_INACTIVEBORDER, 0},
    {"vuzaz_panel", CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, PanelProc, 12, ICON_TOOL, IDC_ARROW, BG_SYSTEM, COLOR_BTNFACE, 0},
    {"vuzaz_displayfield", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC, DisplayFieldProc, 12, ICON_TOOL, NULL, BG_NONE, 0, 0},
    {"vuzaz_colorselector", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ColorSelectorProc, 12, ICON_TOOL, IDC_ARROW, BG_NONE, 0, 0},
    {"vuzaz_timeline", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC, TimelineProc, 12, ICON_TOOL, NULL, BG_NONE, 0, 0},
    {"vuzaz_colorchooser", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC, ColorChooserProc, 12, ICON_TOOL, NULL, BG_NONE, 0, 0},
};

// Taken from the array, so a new row is registered and unregistered without another change.
const int kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

HBRUSH MakeChecker()
{
    // Eight pixels with cells of 4 make two cells each way, a whole period of the pattern, so the
    // brush tiles without a seam.
    return CreateCheckerBrush(RGB(192, 192, 192), RGB(160, 160, 160), 8, 8, 4);
}

}  // namespace

COLORREF CheckerColour(COLORREF colourA, COLORREF colourB, int x, int y, int cell)
{
    // Cells whose column and row are both even or both odd get colourA. With cell 4, point (5, 2)
    // is in column 1, row 0 and gets colourB; (5, 6) is in column 1, row 1 and gets colourA. cell
    // must not be 0.
    return ((x / cell) % 2) == ((y / cell) % 2) ? colourA : colourB;
}

HBRUSH CreateCheckerBrush(COLORREF colourA, COLORREF colourB, int width, int height, int cell)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y starts at y * stride.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // DIB rows are padded to a multiple of 4 bytes: width 8 needs 24 and stays 24, width 5 needs
    // 15 and becomes 16.
    const int stride = (width * 3 + 3) & ~3;
    unsigned char* pixels = static_cast<unsigned char*>(calloc(stride * height, 1));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF colour = CheckerColour(colourA, colourB, x, y, cell);
            unsigned char* p = pixels + y * stride + 3 * x;
            // 24-bit DIB pixels are stored blue, green, red, the reverse of the order in a
            // COLORREF.
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    HDC screen = GetDC(NULL);
    // CBM_INIT copies the pixels into a bitmap that suits the screen, so the buffer can be freed
    // right after.
    HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, pixels, &info, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    free(pixels);
    HBRUSH brush = CreatePatternBrush(bitmap);
    // The pattern brush keeps its own copy of the bitmap. The caller owns the returned brush.
    DeleteObject(bitmap);
    return brush;
}

// Returns 0 when all rows are registered, otherwise the 1-based number of the row that failed: a
// refusal at index 3 unregisters rows 0 to 2 and returns 4.
int RegisterWindowClasses(HINSTANCE instance)
{
    // The formula editor's class comes from Scintilla; a missing library
    // leaves only that widget without a window.
    LoadLibraryA("SciLexer.DLL");
    for (int i = 0; i < kClassCount; ++i) {
        const WindowClassRow& row = kClasses[i];
        WNDCLASSA wc;
        // Zeroing also supplies the null background that BG_NONE relies on.
        memset(&wc, 0, sizeof(wc));
        wc.style = row.style;
        wc.lpfnWndProc = row.procedure;
        wc.cbWndExtra = row.extraBytes;
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(row.icon));
        wc.hCursor = row.cursor != NULL ? LoadCursorA(NULL, row.cursor) : NULL;
        switch (row.background) {
        // Windows expects a system colour as its index plus one, so that index 0 differs from a
        // null brush.
        case BG_SYSTEM: wc.hbrBackground = (HBRUSH)(INT_PTR)(row.systemColour + 1); break;
        case BG_CHECKER_NEW: wc.hbrBackground = MakeChecker(); break;
        case BG_CHECKER:
            // Made once and then reused by later BG_CHECKER rows; lightBrush is created under the
            // same test, so both exist from here on.
            if (checkerBrush == NULL) {
                checkerBrush = MakeChecker();
                lightBrush = CreateSolidBrush(RGB(224, 224, 224));
            }
            wc.hbrBackground = checkerBrush;
            break;
        case BG_NONE: break;
        }
        wc.lpszMenuName = row.menu ? MAKEINTRESOURCEA(row.menu) : NULL;
        wc.lpszClassName = row.name;
        if (!RegisterClassA(&wc)) {
            for (int j = 0; j < i; ++j)
                UnregisterClassA(kClasses[j].name, instance);
            return i + 1;
        }
    }
    return 0;
}

// Windows refuses to unregister a class that still has windows, so destroy them first; the results
// are not checked.
void UnregisterWindowClasses(HINSTANCE instance)
{
    for (int i = 0; i < kClassCount; ++i)
        UnregisterClassA(kClasses[i].name, instance);
}

namespace {

// Cuts the window to a hollow rectangle by subtracting the inside from the full area; the part cut
// out is neither drawn nor hit by the mouse.
void ShapeDragFrame(HWND hwnd)
{
    RECT window;
    if (!GetWindowRect(hwnd, &window))
        return;
    // Window regions are measured from the window's own top left corner, so only the size of the
    // screen rectangle matters.
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    HRGN frame = CreateRectRgn(0, 0, width, height);
    HRGN inside = CreateRectRgn(DRAG_FRAME_WIDTH, DRAG_FRAME_WIDTH, width - DRAG_FRAME_WIDTH, height - DRAG_FRAME_WIDTH);
    // A window too small for an inside keeps the whole rectangle.
    if (frame != NULL && inside != NULL && width > 2 * DRAG_FRAME_WIDTH && height > 2 * DRAG_FRAME_WIDTH)
        CombineRgn(frame, frame, inside, RGN_DIFF);
    if (inside != NULL)
        DeleteObject(inside);
    // The system owns a region it was given (and frees the one before); a
    // region it refused is still ours.
    if (frame != NULL && !SetWindowRgn(hwnd, frame, TRUE))
        DeleteObject(frame);
}

}  // namespace

LRESULT CALLBACK DragWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a frame shows while a window is dragged: what lies under the
    // outline stays in sight, where the drop would put it.
    if (message == WM_SIZE)
        ShapeDragFrame(hwnd);
    // WM_SIZE goes on to default handling too; the visible rim is filled by the class's checker
    // brush when the background is erased.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
