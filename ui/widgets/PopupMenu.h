// A context menu: one menu resource whose submenus are shown at the
// pointer; the chosen command goes to the main frame window as WM_COMMAND.
// The program keeps one, loaded from menu resource 29500 at start-up; the
// tree views, the rich edits and the formula editor show its submenus.
#pragma once

#include <windows.h>

#include "ui/Object.h"

enum { CONTEXT_MENU_RESOURCE = 29500 };

class PPopupMenu : public PObject {
public:
    explicit PPopupMenu(int resourceId);
    virtual ~PPopupMenu();

    // Shows submenu submenuIndex at the screen point.
    void Track(int submenuIndex, int x, int y);
    void CheckItem(int commandId, int on);
    void GrayItem(int commandId, int off);

    int resourceId;
    HMENU menu;
};
