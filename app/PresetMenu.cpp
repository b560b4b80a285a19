// The preset popup and applying presets. The menu's lines come from the
// library (files/PresetLibrary.h); this file makes the Win32 menu, tracks
// it and applies the choice to the current fractal.
#include "app/PresetMenu.h"

#include <stdio.h>

#include <vector>

#include "app/Application.h"
#include "document/FractalTask.h"
#include "document/FractalType.h"
#include "document/FormulaInstance.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "files/PresetLibrary.h"
#include "files/entry/EntryReader.h"
#include "document/AttractorFormula.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/controls/OwnerDraw.h"

namespace {

// Every part but the image and window size keys.
const int kPresetReadMask = ~0x1000;

}  // namespace

// Load and save both take their path from here, so they use the same file: with the data folder
// C:\Data it is C:\Data\Presets\Presets.par. Without an application object the path starts at the
// current folder; one longer than size is cut.
void PresetFilePath(char* path, size_t size)
{
    snprintf(path, size, "%s\\Presets\\%s", g_App != nullptr ? g_App->dataFolder : ".", "Presets.par");
}

void LoadPresetLibrary()
{
    char path[MAX_PATH];
    PresetFilePath(path, sizeof path);
    g_PresetLibrary.Load(path);
}

bool SavePresetLibrary()
{
    char path[MAX_PATH];
    PresetFilePath(path, sizeof path);
    return g_PresetLibrary.Save(path);
}

void ApplyPreset(Fractal* fractal, const Preset* preset)
{
    if (fractal == nullptr || preset == nullptr)
        return;
    // Stopped first, because the steps below rewrite the parameters and may allocate the planes
    // again, which a running calculation could be using.
    fractal->StopCalculation();
    AttractorParameters* block = TypeParameters<AttractorParameters>(fractal);
    // Read before the entry is applied, as the planes are allocated only on a change from a mode
    // that does not sum colours to one that does. A fractal without an attractor block counts as
    // mode 0.
    int oldMode = block != nullptr ? block->RenderMode : 0;
    // ApplyEntryOver gets a writable copy closed with a zero, so the library's own text stays as
    // it is.
    std::vector<char> text(preset->text.begin(), preset->text.end());
    text.push_back(0);
    ApplyEntryOver(fractal, text.data(), kPresetReadMask);
    // Looked up again, since the pointer from before the entry may no longer be the fractal's
    // block.
    block = TypeParameters<AttractorParameters>(fractal);
    FractalTask* task = fractal->task;
    if (block != nullptr) {
        // The attractor page shows the render mode the preset brought.
        if (ParameterPage* page = PageOfType(FT_ATTRACTOR))
            page->Refresh(fractal);
        if (task != nullptr && SumsColourPlanes(block->RenderMode) && !SumsColourPlanes(oldMode))
            for (Array2D* plane : task->planes)
                plane->Allocate(fractal->header->Width, fractal->header->Height, 4);
        if (task != nullptr) {
            block->rebuildPoints = 1;
            if (task->renderer != nullptr)
                task->renderer->rebuild[1] = 1;
        }
    }
    SelectFractal(fractal, true);
    fractal->CommitAndRecalculate(1, "Preset");
    // Freed only after the commit, and only if the fractal still has the task seen before it: a
    // replaced task must not be reached through the old pointer.
    if (block != nullptr && task != nullptr && fractal->task == task && !SumsColourPlanes(block->RenderMode))
        for (Array2D* plane : task->planes)
            plane->Free();
}

void RunPresetMenuChoice(int id, int type, int mask, int mode, AttractorTransformation* row)
{
    Fractal* current = CurrentFractal();
    if (id == PRESET_MENU_DEFINE) {
        // Opened before the list is filled: the fillListBox function bound below returns without
        // effect while the window's list control does not exist.
        OpenToolWindow(WID_PRESETDEF);
        g_PresetLibrary.FillList(type, mask);
        return;
    }
    if (id == PRESET_MENU_BROWSE) {
        OpenBrowserOnSlot(current, mask, mode, row);
        return;
    }
    Preset* preset = g_PresetLibrary.FromMenuId(id);
    if (preset != nullptr)
        ApplyPreset(current, preset);
}

int ShowPresetMenu(int type, int mask, HWND button, int mode, AttractorTransformation* row)
{
    std::vector<PresetMenuItem> lines = g_PresetLibrary.MenuItems(type, mask);
    std::vector<MenuItem> items;
    HBITMAP fullPicture = g_App != nullptr ? g_App->InterfaceBitmap(FULL_PRESET_PICTURE) : NULL;
    // The items point into the strings of lines, so lines must stay unchanged until
    // TrackPopupItems returns. A line with id 0 becomes a separator, which fits with 0 meaning no
    // choice.
    for (const PresetMenuItem& line : lines)
        items.push_back({line.id, line.text.c_str(), line.id == 0 ? (unsigned)MF_SEPARATOR : 0u,
                         line.full ? fullPicture : NULL});
    RECT r = {0, 0, 0, 0};
    if (button != NULL)
        GetWindowRect(button, &r);
    // Without a button the rectangle stays zero and the menu is asked for at (0, 0).
    int id = TrackPopupItems(items.data(), (int)items.size(), r.right, r.top);
    if (id != 0)
        RunPresetMenuChoice(id, type, mask, mode, row);
    return id;
}

// Fits the menu to the hook's signature; row must be null or point to an AttractorTransformation,
// since the cast checks nothing.
void ShowPresetMenuOfControl(HWND button, int type, int mask, int mode, void* row, void*)
{
    ShowPresetMenu(type, mask, button, mode, static_cast<AttractorTransformation*>(row));
}

void BindPresetMenus()
{
    g_ListWindowHooks.showPresetMenu = &ShowPresetMenuOfControl;
    // The definition window's list shows the presets of the slot last asked.
    g_PresetLibrary.fillListBox = [](const std::vector<std::string>& names) {
        PControl* list = g_PresetDefinitionsMain.plusP;
        if (list == nullptr)
            return;
        SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
        for (const std::string& name : names) {
            // A full preset's row is marked (its flags in the row's data).
            int row = (int)SendMessageA(list->hwnd, LB_ADDSTRING, 0, (LPARAM)name.c_str());
            // LB_ADDSTRING returns the row the name landed on, and the preset is looked up by that
            // number, so the list box must keep the order of names.
            const Preset* preset = g_PresetLibrary.GetListedPreset(row);
            if (preset != nullptr)
                SendMessageA(list->hwnd, LB_SETITEMDATA, row, preset->kind & PRESET_FULL_MARK);
        }
    };
}
