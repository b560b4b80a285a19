// The context menu object.
#include "ui/widgets/PopupMenu.h"

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/ToolTipsHeld.h"

// Loads a menu resource once, shows its submenus on request and destroys the menu with the object;
// check and grey marks stay on the loaded menu between showings.
PPopupMenu::PPopupMenu(int id)
    : resourceId(id), menu(LoadMenuA(g_Toolkit.instance, MAKEINTRESOURCEA(id)))
{
}

PPopupMenu::~PPopupMenu()
{
    if (menu != NULL)
        DestroyMenu(menu);
}

void PPopupMenu::Track(int submenuIndex, int x, int y)
{
    HMENU submenu = menu != NULL ? GetSubMenu(menu, submenuIndex) : NULL;
    HWND frame = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
    if (submenu != NULL && frame != NULL) {
        // Lives until the block ends, and so for as long as TrackPopupMenuEx keeps the menu open.
        ToolTipsHeld hidden;
        TrackPopupMenuEx(submenu, TPM_LEFTBUTTON, x, y, frame, NULL);
    }
}

void PPopupMenu::CheckItem(int commandId, int on)
{
    CheckMenuItem(menu, commandId, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void PPopupMenu::GrayItem(int commandId, int off)
{
    EnableMenuItem(menu, commandId, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED));
}
