// The preset palette popup's glue: where it opens, and what picking a
// palette in its list does to the current fractal.
#include "app/PresetPalettes.h"

#include <string.h>

#include "document/FractalTask.h"
#include "document/colour/Palette.h"
#include "calc/colour/PaletteEditor.h"
#include "document/Fractal.h"
#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/FractalKinds.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/PopupHolders.h"
#include "document/Parameters3D.h"

void ApplyPresetPalette(Fractal* fractal, Palette* palette)
{
    if (fractal == nullptr || palette == nullptr)
        return;
    fractal->palette.CopyFrom(*palette);
    fractal->UpdatePalette();
    // The curves show the new knots, labels and smooth mode.
    if (g_PaletteEditor != nullptr && g_PaletteEditor->IsOpen())
        UpdateToolWindow(WID_PALEDIT);
    FractalTask* task = fractal->task;
    // A fractal that passes this test is only redrawn. Otherwise it is calculated again only if
    // the first value and the first flag are both 0 and it has no camera and lights; in the
    // remaining cases neither is done here.
    if (fractal->header->Dims == 1 && task != nullptr && fractal->params3D != nullptr &&
        fractal->params3D->Mode3D == 1) {
        if (task->renderer != nullptr) {
            // Set before Redraw3D, so that the redraw already finds these marks.
            task->renderer->rebuild[0] = 1;
            task->renderer->rebuild[2] = 1;
            task->renderer->loadedTexture[0] = 0;
        }
        fractal->Redraw3D();
    } else if (task != nullptr && task->values != nullptr && task->flags != nullptr && task->values[0] == 0 &&
               task->flags[0] == 0 && !HasCameraAndLights(fractal)) {
        fractal->Calculate();
    }
    // Comes last and after every branch, so the step is recorded with the new palette in place,
    // even where nothing was redrawn.
    AddUndoStep(fractal, "Palette changed");
}

void OpenPresetPalettes()
{
    POINT at;
    GetCursorPos(&at);
    // The pointer's place is the fallback. With the editor open from x 200 to 700 and its top at
    // 100, the popup is opened at (700, 100), beside the editor.
    ToolWindowEntry* entry = IsToolWindowOpen(WID_PALEDIT) ? FindToolWindowEntry(WID_PALEDIT) : nullptr;
    PFrameWindow* editor = entry != nullptr ? *entry->definition->slot : nullptr;
    if (editor != nullptr && editor->hwnd != NULL) {
        RECT r;
        GetWindowRect(editor->hwnd, &r);
        at.x = r.right;
        at.y = r.top;
    }
    g_PresetPalettePopup.Open(at.x, at.y);
}

void BindPresetPalettes()
{
    // The toolbar's "Presets" button and the palette editor's.
    AddButtonHandler([](int id) {
        if (id != 744 && id != 2014)
            return false;
        OpenPresetPalettes();
        return true;
    });
    g_ListWindowHooks.applyPresetPalette = [](int index) {
        // Rows are the loaded palettes in list order (the popup's fill).
        Fractal* fractal = CurrentFractal();
        Palette* palette = static_cast<Palette*>(g_Palettes.GetAt(index));
        if (fractal == nullptr || palette == nullptr)
            return;
        // Set before the palette is applied, so the fractal already holds the index when the undo
        // step is added; a row without a palette leaves the old index.
        fractal->presetPaletteIndex = index;
        ApplyPresetPalette(fractal, palette);
    };
}
