// Binds the contents of the tool windows other than the parameter, 3D and
// Zoom windows to their table rows and tab pages.
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/ColourCycling.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/PresetButtons.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"

void BindOtherWindowContents()
{
    struct Binding {
        int id;
        ToolWindowRefresh refresh;
    } bindings[] = {
        {WID_TIP, &RefreshTipWindow},
        {WID_PROPERTY, &RefreshOptionsWindow},
        {WID_COLORCYCLE, &RefreshColorCyclingWindow},
        {WID_PALEDIT, &RefreshPaletteEditorWindow},
        {WID_ALPHAWIN, &RefreshAlphaWindow},
        {WID_FRACTALTREE, &RefreshFractalTree},
        {WID_COMMENT, &RefreshCommentWindow},
        {WID_SIZE, &RefreshSizeWindow},
        {WID_PRESETDEF, &RefreshPresetDefinitionWindow},
    };
    for (const Binding& b : bindings)
        if (ToolWindowEntry* row = FindToolWindowEntry(b.id))
            row->refresh = b.refresh;
    BindPaletteEditorWindow();
}
