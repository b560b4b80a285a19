// What the Fractal Size window's preset radios and Apply buttons do: they
// act on the base fractal (the layered fractal when a layer is current) and
// record "Size changed", so one undo step brings the old size back. Their
// rows name these actions (SizeBindings.cpp).
#include "toolwindows/SizeButtons.h"

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/WindowTexts.h"
#include "ui/FrameWindow.h"
#include "ui/UiHandlers.h"

int g_SizeApplyToAll = 0;
TypedSizes g_TypedSize = {0, 0, 0, 0};
SEAM_GLOBAL(SizeWindowHooks, g_SizeWindowHooks);

int ResizePictureOnly(Fractal* fractal, int width, int height, int layersToo)
{
    return ResizeFractal(fractal, width, height, layersToo, 0);
}

namespace {

const char kSizeChanged[] = "Size changed";

Fractal* BaseOfCurrent()
{
    Fractal* current = CurrentFractal();
    return current != NULL ? GetBaseFractal(current) : NULL;
}

void ResizePicture(Fractal* base, int width, int height)
{
    int failed = g_SizeWindowHooks.resizePicture(base, width, height, g_SizeApplyToAll);
    if (failed == 0)
        AddUndoStep(base, kSizeChanged);
}

// The window of a fractal in scroll-bar mode takes the client size.
void ResizeWorkArea(Fractal* base, int width, int height)
{
    PFrameWindow* window = base->header->Scrollbar && base->task != NULL ? base->task->window : NULL;
    if (window != NULL)
        window->SetClientSize(width, height);
}

// The typed width and height of Apply; false when either is no positive
// size.
bool TypedSize(int32_t typedWidth, int32_t typedHeight, int* width, int* height)
{
    if (typedWidth < 1 || typedHeight < 1)
        return false;
    *width = typedWidth;
    *height = typedHeight;
    return true;
}

}  // namespace

namespace {

// The new size of the picture, or of the work area of a layered fractal;
// the radios then follow the size the fractal took (a typed preset size
// checks its preset, any other "&Custom").
void Resize(Fractal* base, int width, int height, bool workArea)
{
    if (workArea)
        ResizeWorkArea(base, width, height);
    else
        ResizePicture(base, width, height);
    RefreshSizeWindow(CurrentFractal());
}

}  // namespace

void ApplyPresetSize(int index, bool workArea)
{
    Fractal* base = BaseOfCurrent();
    int width = 0, height = 0;
    if (base != NULL && SizePresetOf(index, &width, &height))
        Resize(base, width, height, workArea);
}

void ApplyTypedSize(bool workArea)
{
    Fractal* base = BaseOfCurrent();
    int width = 0, height = 0;
    const bool typed = workArea ? TypedSize(g_TypedSize.workWidth, g_TypedSize.workHeight, &width, &height)
                                : TypedSize(g_TypedSize.width, g_TypedSize.height, &width, &height);
    if (base != NULL && typed)
        Resize(base, width, height, workArea);
}
