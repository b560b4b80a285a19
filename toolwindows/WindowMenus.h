// The context menus of the tool windows that carry one: a right click on a
// window's free area (or Shift+F10) shows its submenu of the shared
// context menu, its check marks brought up to date first.
#pragma once

class PFrameWindow;

// True when the window has a context menu and it was shown at the screen
// point; its commands reach the main frame as menu commands.
bool ShowToolWindowMenu(PFrameWindow* window, int screenX, int screenY);
