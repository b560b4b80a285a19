// The tool windows' context menus by window id.
#include "toolwindows/WindowMenus.h"

#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/widgets/PopupMenu.h"

namespace {

struct WindowMenu {
    int windowId;
    int submenu;
};

const WindowMenu kWindowMenus[] = {
    {WID_PALEDIT, CONTEXT_PALETTE_EDITOR},
    {WID_ALPHAWIN, CONTEXT_ALPHA_CHANNEL},
};

}  // namespace

bool ShowToolWindowMenu(PFrameWindow* window, int screenX, int screenY)
{
    if (window == nullptr || g_Toolkit.popupMenu == nullptr)
        return false;
    for (const WindowMenu& menu : kWindowMenus)
        if (menu.windowId == window->windowId) {
            g_Toolkit.popupMenu->Track(menu.submenu, screenX, screenY);
            return true;
        }
    return false;
}
