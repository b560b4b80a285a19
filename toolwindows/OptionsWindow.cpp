// The Options window shows the program's settings on its five tabs: the
// switches, the default display depth and the modifier keys of the mouse
// actions. Writing to a control of a tab that is not shown does nothing,
// so the whole set is written whenever a tab is shown.
#include <windows.h>
#include <commctrl.h>

#include "document/DocumentSettings.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/OptionSwitches.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"

namespace {

enum { OPTIONS_TAB = 2201 };

int g_OptionsTab = 0;

void FillOptions()
{
    for (const OptionSwitch* s = OptionSwitches(); s->id != 0; ++s)
        WriteControlCheck(s->id, s->get() != 0);
    WriteControlCheck(2204, g_DisplayDepthSetting == 8);
    WriteControlCheck(2205, g_DisplayDepthSetting != 8);
    int count = 0;
    const KeyOptionGroup* groups = KeyOptionGroups(&count);
    for (int g = 0; g < count; g++) {
        const int shown = PositionOfModifier(*groups[g].modifier);
        for (int i = 0; i < 4; i++)
            WriteControlCheck(groups[g].firstId + i, i == shown);
    }
}

}  // namespace

void ShowOptionsTab(int n)
{
    g_OptionsTab = n;
    PControl* tab = FindToolControl(OPTIONS_TAB);
    if (tab == nullptr)
        return;
    SendMessageA(tab->hwnd, TCM_SETCURSEL, n, 0);
    FillOptions();
    ShowFolderKinds();
}

void RefreshOptionsWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_PROPERTY))
        return;
    ShowOptionsTab(g_OptionsTab);
}
