// The Options window shows the program's settings on its five tabs: the
// zoom, drawing, undo and priority settings with the default comment, the
// two fonts, the switches, the folders and the modifier keys of the mouse
// actions. Writing to a control of a tab that is not shown does nothing,
// so the whole set is written whenever a tab is shown.
#include <stdio.h>
#include <windows.h>
#include <commctrl.h>

#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "files/settings/Settings.h"
#include "foundation/Buffers.h"
#include "foundation/Messages.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/OptionSwitches.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/widgets/TabControl.h"

int g_OptionsTab = 0;

namespace {

enum { OPTIONS_TAB = 2201 };

// A drop-down list of numbers shows the row that reads value; none when
// no row does.
void SelectNumberItem(int id, int value)
{
    PControl* list = FindToolControl(id);
    if (list == nullptr)
        return;
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    WriteControlSelection(id, (int)SendMessageA(list->hwnd, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text));
}

void ShowFont(PControl* name, PControl* size, PControl* style, const FontSetting& font)
{
    char points[16];
    snprintf(points, sizeof points, "%d", font.points);
    if (name != nullptr)
        name->SetText(font.face);
    if (size != nullptr)
        size->SetText(points);
    if (style != nullptr)
        style->SetText(OptionsFontStyle(font.bold != 0, false));
}

void FillOptions()
{
    for (const OptionSwitch* s = OptionSwitches(); s->id != 0; ++s)
        WriteControlCheck(s->id, s->get() != 0);
    WriteControlCheck(2204, g_DisplayDepthSetting == 8);
    WriteControlCheck(2205, g_DisplayDepthSetting != 8);
    WriteControlNumber(2206, g_ZoomSpeed);
    WriteControlSelection(2227, ZoomFactor1 - 2);
    WriteControlSelection(2228, ZoomFactor2 - 2);
    SelectNumberItem(2203, DrawingSpeed);
    SelectNumberItem(2229, g_UndoSteps);
    WriteControlSelection(2238, g_TaskPriority);
    SelectNumberItem(2239, g_NumberOfOutputMessages);
    WriteControlText(2230, g_AuthorName);
    if (g_DefaultComment != nullptr && g_DefaultComment->GetData() != nullptr)
        WriteControlText(2219, static_cast<const char*>(g_DefaultComment->GetData()));
    ShowFont(g_OptionsMain.name, g_OptionsMain.size, g_OptionsMain.style, GUIFont);
    ShowFont(g_OptionsMain.name2, g_OptionsMain.size2, g_OptionsMain.style2, SmallFont);
    int count = 0;
    const KeyOptionGroup* groups = KeyOptionGroups(&count);
    for (int g = 0; g < count; g++) {
        const int shown = PositionOfModifier(*groups[g].modifier);
        for (int i = 0; i < 4; i++)
            WriteControlCheck(groups[g].firstId + i, i == shown);
    }
}

}  // namespace

const char* OptionsFontStyle(bool bold, bool italic)
{
    return bold && italic ? "Bold+Italic" : bold ? "Bold" : italic ? "Italic" : "Standard";
}

void ShowOptionsTab(int n)
{
    g_OptionsTab = n;
    PControl* tab = FindToolControl(OPTIONS_TAB);
    if (tab == nullptr || tab->typeId != CT_TABCONTROL)
        return;
    // The page itself, not only its tab: a window opened again (after a
    // font change) would otherwise show the first page under tab n.
    static_cast<PTabControl*>(tab)->SelectPage(n);
    FillOptions();
    ShowFolderKinds();
}

void RefreshOptionsWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_PROPERTY))
        return;
    ShowOptionsTab(g_OptionsTab);
}
