// A context menu: one menu resource whose submenus are shown at the
// pointer; the chosen command goes to the main frame window as WM_COMMAND.
// The program keeps one, loaded from menu resource 29500 at start-up; the
// tree views, the rich edits and the formula editor show its submenus.
#pragma once

#include <windows.h>

#include "ui/Object.h"

enum { CONTEXT_MENU_RESOURCE = 29500 };

// The submenus of that resource by position: a window's right click shows
// the one of its kind.
enum ContextSubmenu {
    CONTEXT_FRACTAL_WINDOW = 0,
    CONTEXT_PALETTE_EDITOR = 1,
    CONTEXT_ALPHA_CHANNEL = 2,
    CONTEXT_LAYERS = 3,
    CONTEXT_FRACTAL_TREE = 4,
    CONTEXT_LAYER_LIST = 5,
    CONTEXT_MESSAGES = 6,
    CONTEXT_RENDER_JOBS = 7,
    CONTEXT_FORMULA_BROWSER = 8,
    CONTEXT_ANIMATIONS = 9,
    CONTEXT_POSITION_VIEW = 10,
    CONTEXT_CONTAINER = 11,
    CONTEXT_FORMULA_EDITOR = 12,
};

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
