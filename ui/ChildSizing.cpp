// Following a window's new size: tool windows relay out their control
// table; fractal windows scroll, resize the OpenGL view or keep their old
// picture stretched while a resize is pending. Minimum sizes come from the
// grids of a window's control table.
#include "ui/ChildSizing.h"

#include <stdlib.h>

#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "document/Layers.h"
#include "document/FractalType.h"
#include "document/Selection.h"
#include "foundation/MessageBox.h"
#include "ui/Font.h"
#include "ui/GridLayout.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

// Reacts to a window's new client size and limits the sizes a drag may give. ResizeWindowContents
// hands tool windows to the layout handler, while a fractal window scrolls, resizes its OpenGL
// view at once, or stops calculating and shows a stretched preview. PendingResizeFractal remembers
// the fractal in that last case; the pointer and its flag are shared state, set together when a
// resize begins and cleared together by ForgetPendingResize. ApplyMinimumWindowSize works on the
// proposed outer rectangle instead, first raising it to the minimum and then, for the colour
// chooser, restoring its proportion.
Fractal* PendingResizeFractal = NULL;
bool PendingResizeStoppedCalculation = false;

namespace {

const int kDimsWindow = 400;          // the 3D parameter window
const int kColorChooseWindow = 1600;

const char kOpenGLResizeTitle[] = "Resizing OpenGL-Image";
const char kOpenGLResizeText[] =
    "There is not enough memory available for this operation.\n\nYou have the following possibilities:\n\n"
    "1. Close other applications to free some memory.\n2. Increase the swap file size (System "
    "Configuration/System).\n3. Allow a bigger swap file by:\n  3.1  deleting some files on the harddisk "
    "partition which contains\n        the swap file\n  3.2  placing the swap file on a partition with more "
    "space.";

bool ShowsOpenGL(Fractal* f)
{
    return f->header->Dims && f->params3D != NULL && f->params3D->Mode3D == 1;
}

// Needs a fractal that has a task. The cast checks nothing at run time, so the result is used only
// where ShowsOpenGL holds, as both callers make sure.
OpenGLRenderer* RendererOf(Fractal* f)
{
    return static_cast<OpenGLRenderer*>(f->task->renderer);
}

// Fixed-size mode: the scroll bars cover the image and a position past the
// new page comes back, redrawn at once.
void ScrollFixedSize(PFrameWindow* window, Fractal* f, int width, int height)
{
    int imageWidth = f->header->Width, imageHeight = f->header->Height;
    OpenGLRenderer* renderer = RendererOf(f);
    if (ShowsOpenGL(f) && renderer != NULL) {
        imageWidth = renderer->width;
        imageHeight = renderer->height;
    }
    const int vPos = window->vScrollPos, hPos = window->hScrollPos;
    window->SetScrollRange(false, 0, imageHeight - 1, height, true);
    window->SetScrollRange(true, 0, imageWidth - 1, width, true);
    auto clamp = [](int pos, int max, int page) {
        // A client area larger than the image gives a negative last position, which ends as 0: 300
        // rows in a client 500 high give 299 - 500 = -201, so 0.
        int last = max - page;
        if (pos > last)
            pos = last;
        return pos < 0 ? 0 : pos;
    };
    window->vScrollPos = window->SetScrollPosition(false, clamp(vPos, imageHeight - 1, height));
    window->hScrollPos = window->SetScrollPosition(true, clamp(hPos, imageWidth - 1, width));
    if (window->vScrollPos != vPos || window->hScrollPos != hPos)
        g_DrawFractalWindowImage(f, 1, DisplayPalette);
}

// The old picture stretched over the new client area while the resize
// waits for the mouse button.
void StretchPreview(PFrameWindow* window, Fractal* f, int width, int height)
{
    FractalTask* t = f->task;
    // Pixels and header must belong to the same picture, so this one flag picks both. With a
    // DisplayMode of 8 or less the pixels come from image3D8, or from shadowBits when there are
    // any.
    const bool threeD = (f->header->Dims && t->image3D != NULL) || HasOwnRenderer(f);
    const unsigned char* bits = threeD ? (DisplayMode > 8 ? t->image3D : t->image3D8)
                                       : (t->shadowBits != NULL && DisplayMode <= 8 ? t->shadowBits : t->imageBits);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(threeD ? &t->dib3D : &t->dib);
    if (bits == NULL)
        return;
    HDC dc = GetDC(window->hwnd);
    if (DisplayPalette != NULL)
        SelectPalette(dc, DisplayPalette, FALSE);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, info->bmiHeader.biWidth, abs(info->bmiHeader.biHeight), bits, info,
                  DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window->hwnd, dc);
}

void ResizeFractalWindow(PFrameWindow* window, int width, int height)
{
    Fractal* f = FindFractalByWindow(window);
    if (f == NULL || f->task == NULL || f->task->window != window || !IsUsableFractalWindowSize(width, height))
        return;
    // Tested before the OpenGL case, so a fixed-size OpenGL view is scrolled here and its renderer
    // keeps its size.
    if (f->header->Scrollbar) {
        ScrollFixedSize(window, f, width, height);
        return;
    }
    if (ShowsOpenGL(f) && RendererOf(f) != NULL) {
        f->StopCalculation();
        OpenGLRenderer* renderer = RendererOf(f);
        // An offscreen view (every one under Wine) needs a bitmap of the new
        // size to draw into, and the window shows the frame through the 3D
        // header, whose rows must be the frame's: a header left at the old
        // size read the new frame as noise.
        f->Lock();
        const bool resized = renderer->Resize(width, height, renderer->memoryDC != NULL);
        if (resized)
            ResizeTaskBitmapHeader(&f->task->dib3D, RendererLink::PaddedWidth(width), height);
        f->Unlock();
        if (resized) {
            f->Redraw3D();
        } else {
            g_ErrorBox.Show(kOpenGLResizeTitle, kOpenGLResizeText);
            DeleteFractalTask(f, 1, 0, 0);
        }
        return;
    }
    // Back at the calculated size the picture is still right and only has to be repainted, which
    // also covers a stretched preview. A pending resize stays recorded, so the stopped flag is
    // still there when it is finished.
    if (width == f->header->Width && height == f->header->Height) {
        window->InvalidateClient();
        return;
    }
    if (IsImage(f))
        return;
    // Skipped while this fractal is already the pending one: its calculation has been stopped by
    // then, and asking again would record false in place of true.
    if (PendingResizeFractal != f) {
        // The calculation waits for the new size; another window's pending
        // resize is applied first.
        const bool underway = CalculationUnderway(f);
        // The state is read before this stop, which would change the answer, and the pending
        // pointer is overwritten only after the handler has dealt with the earlier fractal.
        f->StopWithLayers();
        g_UiHandlers.FinishFractalWindowResize();
        PendingResizeFractal = f;
        PendingResizeStoppedCalculation = underway;
    }
    if (window->IsVisible())
        StretchPreview(window, f, width, height);
}

const ControlDescriptor* TableOf(PFrameWindow* window)
{
    return g_UiHandlers.ControlTableOfWindow(window->windowId);
}

// The chooser's cell and the whole grid at 800 x 600, and the pixels by
// which the cell stays wider than high.
bool ChooserCell(const ControlDescriptor* table, int* dw, int* dh, int* extra)
{
    for (const ControlDescriptor* row = table; row != NULL && row->type != 0; row++) {
        if (row->type != CT_COLORCHOOSER || row->grid == NULL)
            continue;
        // Lays out the table's own grid, not a copy, at a trial size to measure what surrounds the
        // cell: a whole of 800 x 600 with a cell of 780 x 540 gives dw = 20 and dh = 60. The
        // formulas that use these margins take them as the same at every size.
        row->grid->SetSize(800, 600);
        int cx, cy, cellWidth, cellHeight, wx, wy, wholeWidth, wholeHeight;
        row->grid->GetCellRect(row->cell, &cx, &cy, &cellWidth, &cellHeight);
        row->grid->GetCellRect(0u, &wx, &wy, &wholeWidth, &wholeHeight);
        *dw = wholeWidth - cellWidth;
        *dh = wholeHeight - cellHeight;
        *extra = row->parameter != 0 ? 44 : 22;
        return true;
    }
    // The outputs are untouched here; the callers ignore the result and go on with their starting
    // values 0, 0 and 22.
    return false;
}

void KeepChooserInProportion(PFrameWindow* window, const ControlDescriptor* table, int edge, RECT* rect)
{
    int gridWidth = 0, gridHeight = 0;
    MinimumGridSize(table, &gridWidth, &gridHeight);
    RECT outer, client;
    GetWindowRect(window->hwnd, &outer);
    GetClientRect(window->hwnd, &client);
    const int minOuterHeight = gridHeight + (outer.bottom - outer.top) - client.bottom;
    int w = 0, h = 0;
    if (edge == WMSZ_LEFT || edge == WMSZ_RIGHT) {
        ChooserHeightForWidth(table, rect->right - rect->left, &w, &h);
    } else if (edge == WMSZ_TOP || edge == WMSZ_BOTTOM) {
        ChooserWidthForHeight(table, rect->bottom - rect->top, &w, &h);
    } else {
        int w1, h1, w2, h2;
        ChooserHeightForWidth(table, rect->right - rect->left, &w1, &h1);
        ChooserWidthForHeight(table, rect->bottom - rect->top, &w2, &h2);
        // A corner drag follows the dimension that asks for the larger window, so neither side
        // ends below the proposal. With margins 20 and 60 and extra 22, a proposed 400 x 300 gives
        // h1 = 418 and ends as 400 x 418, while 400 x 500 gives w2 = 482 and ends as 482 x 500.
        const bool byWidth = rect->bottom <= rect->top + h1;
        w = byWidth ? w1 : w2;
        h = byWidth ? h1 : h2;
    }
    if (h < minOuterHeight) {
        // The width grows by as many pixels as the height, because the proportion is a fixed
        // difference and not a ratio.
        w += minOuterHeight - h;
        h = minOuterHeight;
    }
    // Left-side edges (1 left, 4 top-left, 7 bottom-left) keep the right
    // edge; top-side edges (3 top, 4 top-left, 5 top-right) the bottom.
    const bool keepBottom = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        rect->left = rect->right - w;
    else
        rect->right = rect->left + w;
    if (keepBottom)
        rect->top = rect->bottom - h;
    else
        rect->bottom = rect->top + h;
}

}  // namespace

void ForgetPendingResize(Fractal* fractal)
{
    if (PendingResizeFractal == fractal) {
        PendingResizeFractal = NULL;
        PendingResizeStoppedCalculation = false;
    }
}

bool CalculationUnderway(const Fractal* fractal)
{
    // One busy fractal in the tree is enough: nothing sets this back to false, and the return for
    // a missing task leaves only that one visit.
    bool underway = false;
    auto check = [&underway](const Fractal* f) {
        const FractalTask* t = f->task;
        if (t == NULL)
            return;
        switch (t->command) {
        case FTC_RECALCULATE:
        case FTC_CONTINUE:
        case FTC_REDRAW3D:
        case FTC_RECOLOUR:
        case FTC_SEARCH:
            underway = true;
            break;
        // With no command set the progress decides: 0.0 or 0.4 counts as unfinished, 1.0 and -1 do
        // not.
        case 0:
            // A task never started has progress -1, a finished one 1.
            if (t->calculationState == CS_NONE && t->progress >= 0.0 && t->progress < 1.0)
                underway = true;
            break;
        }
    };
    ForEachFractalOfTree(const_cast<Fractal*>(fractal), check);
    return underway;
}

bool IsUsableFractalWindowSize(int width, int height)
{
    // Either limit is enough: 300 x 20 and 30 x 51 pass, 49 x 50 and 300 x 0 do not.
    return (width >= 50 || height > 50) && height != 0;
}

void MinimumGridSize(const ControlDescriptor* table, int* width, int* height)
{
    *width = *height = 0;
    // The minimums as the grids last computed them: a window never laid
    // out has none.
    for (const ControlDescriptor* row = table; row != NULL && row->type != 0; row++) {
        if (row->grid == NULL || !row->grid->computed)
            continue;
        // Width and height are raised separately, so grids of 300 x 100 and 200 x 250 give 300 x
        // 250.
        if (row->grid->minWidth > *width)
            *width = row->grid->minWidth;
        if (row->grid->minHeight > *height)
            *height = row->grid->minHeight;
    }
}

// Takes the margin off the width to get the cell, makes the cell lower by extra, and adds the
// vertical margin: with 20, 60 and 22, a width of 400 gives 60 + 380 - 22 = 418.
void ChooserHeightForWidth(const ControlDescriptor* table, int width, int* outWidth, int* outHeight)
{
    int dw = 0, dh = 0, extra = 22;
    ChooserCell(table, &dw, &dh, &extra);
    *outWidth = width;
    *outHeight = dh + (width - dw) - extra;
}

// The exact inverse of ChooserHeightForWidth: with the same margins, 418 gives 20 + 358 + 22 =
// 400. Both must change together, or side and top drags would disagree about the proportion.
void ChooserWidthForHeight(const ControlDescriptor* table, int height, int* outWidth, int* outHeight)
{
    int dw = 0, dh = 0, extra = 22;
    ChooserCell(table, &dw, &dh, &extra);
    *outHeight = height;
    *outWidth = dw + (height - dh) + extra;
}

void ResizeWindowContents(PFrameWindow* window, int width, int height)
{
    if (window == NULL)
        return;
    // Tested before the window type, since fractal windows are MDI children and the check below
    // would turn them away.
    if (window->windowId == WID_FRACTAL) {
        ResizeFractalWindow(window, width, height);
        return;
    }
    if (window->windowType == WT_MDICHILD || window->windowType == WT_MAIN)
        return;
    g_UiHandlers.LayoutToolWindow(window, width, height);
    if (window->windowId == WID_PRESETPALETTES)
        window->InvalidateClient();
}

bool ApplyMinimumWindowSize(PFrameWindow* window, int edge, RECT* rect)
{
    const ControlDescriptor* table = window != NULL ? TableOf(window) : NULL;
    if (table == NULL)
        return false;
    RECT outer, client;
    GetWindowRect(window->hwnd, &outer);
    GetClientRect(window->hwnd, &client);
    int gridWidth = 0, gridHeight = 0;
    MinimumGridSize(table, &gridWidth, &gridHeight);
    int minimumHeight;
    WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(window->windowId);
    if ((table->type == CT_TABCONTROL || window->windowId == kDimsWindow) && descriptor != NULL) {
        minimumHeight = descriptor->minHeight;
    } else {
        minimumHeight = gridHeight + (outer.bottom - outer.top) - client.bottom - 2;
        if (minimumHeight < 80)
            minimumHeight = 80;
    }
    if (rect->bottom - rect->top < minimumHeight)
        rect->bottom = rect->top + minimumHeight;
    int minimumWidth = gridWidth + 8;
    if (minimumWidth < 100)
        minimumWidth = 100;
    if (rect->right - rect->left < minimumWidth)
        rect->right = rect->left + minimumWidth;
    // Comes last because it starts from the rectangle already raised to the minimum and sets the
    // final size.
    if (window->windowId == kColorChooseWindow)
        KeepChooserInProportion(window, table, edge, rect);
    return true;
}
