// The preset popup and applying presets. The menu's lines come from the
// library (files/PresetLibrary.h); this file makes the Win32 menu, tracks
// it and applies the choice to the current fractal.
#include "app/PresetMenu.h"

#include <stdio.h>

#include <vector>

#include "app/Application.h"
#include "calc/FractalTask.h"
#include "compiler/CompileHost.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "files/PresetLibrary.h"
#include "files/entry/EntryReader.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"

void (*g_UpdateAttractorRenderControls)(Fractal* fractal) = nullptr;

namespace {

// Every part but the image and window size keys.
const int kPresetReadMask = ~0x1000;
HMENU s_menu = NULL;

bool UsesColourPlanes(int mode)
{
    return mode == 1 || mode == 2;   // Flame, Plasma
}

AttractorParameters* AttractorBlock(Fractal* fractal)
{
    return fractal->header->Type == FT_ATTRACTOR ? static_cast<AttractorParameters*>(fractal->typeParameters)
                                                 : nullptr;
}

}  // namespace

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
    fractal->StopCalculation();
    AttractorParameters* block = AttractorBlock(fractal);
    int oldMode = block != nullptr ? block->RenderMode : 0;
    std::vector<char> text(preset->text.begin(), preset->text.end());
    text.push_back(0);
    ApplyEntryOver(fractal, text.data(), kPresetReadMask);
    block = AttractorBlock(fractal);
    FractalTask* task = fractal->task;
    if (block != nullptr) {
        if (g_UpdateAttractorRenderControls != nullptr)
            g_UpdateAttractorRenderControls(fractal);
        if (task != nullptr && UsesColourPlanes(block->RenderMode) && !UsesColourPlanes(oldMode))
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
    if (block != nullptr && task != nullptr && fractal->task == task && !UsesColourPlanes(block->RenderMode))
        for (Array2D* plane : task->planes)
            plane->Free();
}

void RunPresetMenuChoice(int id, int type, int mask)
{
    if (id == PRESET_MENU_DEFINE) {
        OpenToolWindow(WID_PRESETDEF);
        g_PresetLibrary.FillList(type, mask);
        return;
    }
    Preset* preset = g_PresetLibrary.FromMenuId(id);
    Fractal* current = CurrentFolder != nullptr ? CurrentFolder->currentFractal : nullptr;
    if (preset != nullptr)
        ApplyPreset(current, preset);
}

int ShowPresetMenu(int type, int mask, HWND button)
{
    if (s_menu != NULL)
        DestroyMenu(s_menu);
    s_menu = CreatePopupMenu();
    for (const PresetMenuItem& item : g_PresetLibrary.MenuItems(type, mask))
        AppendMenuA(s_menu, item.id == 0 ? MF_SEPARATOR : MF_STRING, (UINT_PTR)item.id,
                    item.id == 0 ? NULL : item.text.c_str());
    RECT r;
    GetWindowRect(button, &r);
    HWND owner = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : button;
    int id = (int)TrackPopupMenuEx(s_menu, TPM_RETURNCMD, r.right, r.top, owner, NULL);
    if (id != 0)
        RunPresetMenuChoice(id, type, mask);
    return id;
}
