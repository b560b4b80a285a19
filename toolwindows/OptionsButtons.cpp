// The buttons of the Options window: every check box stores its switch,
// Select All and Select None set the eight confirmations at once, the
// radios choose the default display depth and the modifier of each mouse
// action.
#include "document/DocumentSettings.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OptionSwitches.h"
#include "toolwindows/OtherWindowContents.h"

bool HandleOptionsButton(int id)
{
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
