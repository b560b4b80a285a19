// The tool windows' menus by window id. Each menu resource holds one popup,
// loaded the first time its window asks and kept for the program's run.
#include "toolwindows/WindowMenus.h"

#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/widgets/PopupMenu.h"

namespace {

struct WindowMenu {
    int windowId;
    int resource;
};

const WindowMenu kWindowMenus[] = {
    {WID_PALEDIT, 29501},
    {WID_ALPHAWIN, 29502},
};

PPopupMenu* g_Loaded[sizeof kWindowMenus / sizeof kWindowMenus[0]] = {};

}  // namespace

int ToolWindowMenuResource(int windowId)
{
    for (const WindowMenu& menu : kWindowMenus)
        if (menu.windowId == windowId)
            return menu.resource;
    return 0;
}

bool ShowToolWindowMenu(PFrameWindow* window, int screenX, int screenY)
{
    if (window == nullptr)
        return false;
    for (size_t i = 0; i < sizeof kWindowMenus / sizeof kWindowMenus[0]; i++)
        if (kWindowMenus[i].windowId == window->windowId) {
            if (g_Loaded[i] == nullptr)
                g_Loaded[i] = new PPopupMenu(kWindowMenus[i].resource);
            g_Loaded[i]->Track(0, screenX, screenY);
            return true;
        }
    return false;
}
