// What the buttons of the Options window do: Select All and Select None
// set the eight confirmations at once, the two Choose buttons the fonts.
// Their rows, like the window's check boxes and radios, are bound
// (OptionsBindings.cpp).
#include <memory>
#include <vector>

#include "document/DocumentSettings.h"
#include "files/settings/Settings.h"
#include "document/ParameterTables.h"
#include "formulas/FormulaEdit.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "ui/ControlTableLayout.h"
#include "ui/Font.h"
#include "ui/Toolkit.h"

namespace {

// Controls outside the tool windows (the toolbar's lists, the status bar)
// may still hold a replaced font: its handle stays valid until the end.
std::vector<std::unique_ptr<PFont>>& RetiredFonts()
{
    static std::vector<std::unique_ptr<PFont>> fonts;
    return fonts;
}

void ReplaceToolkitFont(int slot, const FontSetting& setting, int bold)
{
    PFont* font = new PFont;
    font->Create(setting.face, setting.points, bold, 0);
    RetiredFonts().emplace_back(g_Toolkit.fonts[slot]);
    g_Toolkit.fonts[slot] = font;
}

}  // namespace

bool ChooseOptionsFont(bool guiFont)
{
    FontSetting& setting = guiFont ? GUIFont : SmallFont;
    PFont chosen;
    lstrcpynA(chosen.faceName, setting.face, sizeof chosen.faceName);
    chosen.pointSize = setting.points;
    chosen.bold = setting.bold;
    chosen.italic = 0;
    if (!chosen.Choose())
        return false;
    lstrcpynA(setting.face, chosen.faceName, sizeof setting.face);
    setting.points = chosen.pointSize;
    setting.bold = chosen.bold;
    // Every window goes first, so that none is left showing a deleted font.
    CloseAllToolWindows();
    if (guiFont) {
        ReplaceToolkitFont(FONT_GUI, GUIFont, GUIFont.bold);
        ReplaceToolkitFont(FONT_BOLD_GUI, GUIFont, 1);
    } else {
        ReplaceToolkitFont(FONT_SMALL, SmallFont, SmallFont.bold);
    }
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++)
        if (entry->controlTable != nullptr)
            ResetControlTableLayouts(entry->controlTable);
    ReopenToolWindows();
    return true;
}

void SetAllConfirmations(bool on)
{
    // The confirmations are the flags' entries CNF_DelProj .. CNF_CvtFormula.
    for (int flag = CNF_DelProj; flag <= CNF_CvtFormula; flag++)
        FractalTypeFlags[flag] = on ? 1 : 0;
    g_ConfirmDeleteFormula = on ? 1 : 0;
    ShowBoundRows(nullptr, OptionsMainTable);
}
