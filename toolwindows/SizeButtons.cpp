// The Fractal Size window's buttons act on the base fractal (the layered
// fractal when a layer is current) and record "Size changed", so one undo
// step brings the old size back.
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

struct PresetSize {
    int pictureId, workAreaId, width, height;
};

#define SIZE_PRESET(pictureId, workAreaId, width, height) {pictureId, workAreaId, width, height},
const PresetSize kPresets[] = {
#include "toolwindows/SizePresetList.h"
};
#undef SIZE_PRESET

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

bool PresetSizeOf(int id, int* width, int* height, bool* workArea)
{
    for (const PresetSize& p : kPresets) {
        if (p.pictureId == id || p.workAreaId == id) {
            *width = p.width;
            *height = p.height;
            *workArea = p.workAreaId == id;
            return true;
        }
    }
    return false;
}

bool HandleSizeButton(int id)
{
    enum { APPLY = 698, WORK_APPLY = 714 };
    int width = 0, height = 0;
    bool workArea = false;
    bool preset = PresetSizeOf(id, &width, &height, &workArea);
    if (!preset && id != APPLY && id != WORK_APPLY)
        return false;
    Fractal* base = BaseOfCurrent();
    if (base == NULL)
        return true;
    if (id == APPLY && !TypedSize(g_TypedSize.width, g_TypedSize.height, &width, &height))
        return true;
    if (id == WORK_APPLY && !TypedSize(g_TypedSize.workWidth, g_TypedSize.workHeight, &width, &height))
        return true;
    if (id == WORK_APPLY || workArea)
        ResizeWorkArea(base, width, height);
    else
        ResizePicture(base, width, height);
    // The radios follow the size the fractal took (a typed preset size
    // checks its preset, any other "&Custom").
    RefreshSizeWindow(CurrentFractal());
    return true;
}
