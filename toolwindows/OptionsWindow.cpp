// The Options window shows the program's settings on its five tabs: the
// zoom, drawing, undo and priority settings with the default comment, the
// two fonts, the switches, the folders and the modifier keys of the mouse
// actions. Only the shown tab's controls exist, so the whole set is shown
// whenever a tab is shown; its bound rows (OptionsBindings.cpp) show
// themselves.
#include <windows.h>
#include <commctrl.h>

#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "files/settings/Settings.h"
#include "foundation/Buffers.h"
#include "foundation/Messages.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/widgets/TabControl.h"

int g_OptionsTab = 0;

namespace {

void ShowFont(PControl* name, PControl* size, PControl* style, const FontSetting& font)
{
    if (name != nullptr)
        name->SetText(font.face);
    if (size != nullptr)
        size->SetTextInt(font.points);
    if (style != nullptr)
        style->SetText(OptionsFontStyle(font.bold != 0, false));
}

void FillOptions()
{
    ShowBoundRows(nullptr, OptionsMainTable);
    ShowFont(g_OptionsMain.name, g_OptionsMain.size, g_OptionsMain.style, GUIFont);
    ShowFont(g_OptionsMain.name2, g_OptionsMain.size2, g_OptionsMain.style2, SmallFont);
}

}  // namespace

const char* OptionsFontStyle(bool bold, bool italic)
{
    return bold && italic ? "Bold+Italic" : bold ? "Bold" : italic ? "Italic" : "Standard";
}

void ShowOptionsTab(int n)
{
    g_OptionsTab = n;
    PControl* tab = g_OptionsMain.tab;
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
