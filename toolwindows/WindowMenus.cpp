// The tool windows' context menus by window id.
#include "toolwindows/WindowMenus.h"

#include "calc/colour/AlphaChannelWindow.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/MenuBar.h"
#include "ui/Toolkit.h"
#include "ui/widgets/PopupMenu.h"

namespace {

// The marks of the commands that show a state of the current fractal.
void MarkPaletteMenu()
{
    UpdatePaletteMenu(g_PaletteEditor);
}

void MarkAlphaMenu()
{
    Fractal* f = CurrentFractal();
    if (g_Toolkit.menuBar != nullptr && f != nullptr)
        g_Toolkit.menuBar->CheckItem(ALPHA_MENU_MOVE_POINTS, f->alphaChannel.dragknotmode == 1);
}

struct WindowMenu {
    int windowId;
    int submenu;
    void (*mark)();
};

const WindowMenu kWindowMenus[] = {
    {WID_PALEDIT, CONTEXT_PALETTE_EDITOR, &MarkPaletteMenu},
    {WID_ALPHAWIN, CONTEXT_ALPHA_CHANNEL, &MarkAlphaMenu},
};

}  // namespace

bool ShowToolWindowMenu(PFrameWindow* window, int screenX, int screenY)
{
    if (window == nullptr || g_Toolkit.popupMenu == nullptr)
        return false;
    for (const WindowMenu& menu : kWindowMenus)
        if (menu.windowId == window->windowId) {
            menu.mark();
            g_Toolkit.popupMenu->Track(menu.submenu, screenX, screenY);
            return true;
        }
    return false;
}
