// The menus of the tool windows that carry one: a right click on a window's
// free area (or Shift+F10) shows the window's own menu resource, its check
// marks brought up to date as it opens.
#pragma once

class PFrameWindow;

// The menu resource of a tool window (the palette editor's "Gradient",
// the alpha channel window's "Alpha"), 0 for a window without one.
int ToolWindowMenuResource(int windowId);

// True when the window has a menu and it was shown at the screen point; its
// commands reach the main frame as menu commands.
bool ShowToolWindowMenu(PFrameWindow* window, int screenX, int screenY);
