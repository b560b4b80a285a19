// The buttons of the Options window: every check box stores its switch,
// Select All and Select None set the eight confirmations at once, the
// radios choose the default display depth and the modifier of each mouse
// action, the two Choose buttons the fonts.
#include <memory>
#include <vector>

#include "document/DocumentSettings.h"
#include "files/settings/Settings.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OptionSwitches.h"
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

bool ChooseOptionsFont(int id)
{
    FontSetting& setting = id == 2207 ? GUIFont : SmallFont;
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
    if (id == 2207) {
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

bool HandleOptionsButton(int id)
{
    if (id == 2207 || id == 2208) {
        ChooseOptionsFont(id);
        return true;
    }
    if (id == 2204 || id == 2205) {
        g_DisplayDepthSetting = id == 2204 ? 8 : 24;
        return true;
    }
    if (id == 2217 || id == 2218) {
        for (const OptionSwitch* s = OptionSwitches(); s->id != 0; ++s)
            if (IsConfirmationSwitch(s->id)) {
                s->set(id == 2217 ? 1 : 0);
                WriteControlCheck(s->id, id == 2217);
            }
        return true;
    }
    for (const OptionSwitch* s = OptionSwitches(); s->id != 0; ++s)
        if (s->id == id) {
            // The check box has toggled itself already; a missing control
            // (a scripted click) toggles the setting.
            int shown = ReadControlCheck(id);
            s->set(shown >= 0 ? shown : !s->get());
            return true;
        }
    int count = 0;
    const KeyOptionGroup* groups = KeyOptionGroups(&count);
    for (int g = 0; g < count; g++)
        if (id >= groups[g].firstId && id < groups[g].firstId + 4) {
            *groups[g].modifier = ModifierOfPosition(id - groups[g].firstId);
            for (int i = 0; i < 4; i++)
                WriteControlCheck(groups[g].firstId + i, groups[g].firstId + i == id);
            return true;
        }
    return false;
}
