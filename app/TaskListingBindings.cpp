// The window side of the calculation tasks and of the listings: the layer
// window's status line, the layers' own windows, the animation timeline,
// the 3D position view and the palette editor's offset slider; with them
// the main window's placement for the settings file, the registry behind
// the settings and the progress dialog of the 3D export. Bound before the
// main initialisation, which reads the settings.
#include "app/HandlerBindings.h"

#include <windows.h>

#include "app/Application.h"
#include "app/PositionViewDialog.h"
#include "calc/task/TaskHooks.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "files/settings/Settings.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "ui/FrameWindow.h"

namespace {

// Before the main frame exists the placement stays as it was read.
void ReadMainWindowPlacement(MainWindowSetting* setting)
{
    PFrameWindow* frame = g_App != NULL ? g_App->mainFrame : NULL;
    if (frame == NULL || frame->hwnd == NULL)
        return;
    frame->GetPosition(&setting->x, &setting->y, true);
    frame->GetSize(&setting->width, &setting->height, false);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (GetWindowPlacement(frame->hwnd, &placement))
        setting->showCommand = (int)placement.showCmd;
}

// The layer window shows the current fractal's list owner: a layered
// fractal opened elsewhere (a render job, a layer of another) leaves the
// status of the one shown alone.
void ShowStatusWhenShown(Fractal* layered)
{
    if (layered != NULL && LayerListOwner() == layered)
        ShowLayerCalcStatus(layered);
}

}  // namespace

void BindTaskAndListingWindows()
{
    g_TaskHooks.showLayerCalcStatus = &ShowStatusWhenShown;
    g_Listings.showWindow = [](PFrameWindow* window, bool visible) {
        if (window != NULL)
            window->Show(visible);
    };
    g_Listings.redrawTimeline = &RedrawAnimationTimeline;
    g_Listings.closePositionView = &ClosePositionView;
    g_Listings.showColourCycleOffset = &ShowPaletteOffset;

    g_ReadMainWindowSetting = &ReadMainWindowPlacement;
    g_SettingsRegistry.getDword = [](const char* subKey, const char* valueName, DWORD* value) {
        return g_App != NULL ? g_App->GetRegistryDword(subKey, valueName, value) : 1;
    };
    g_SettingsRegistry.setDword = [](const char* subKey, const char* valueName, DWORD value) {
        return g_App != NULL ? g_App->SetRegistryDword(subKey, valueName, value) : 1;
    };
}
