// Dragging an item of a tool window's tree. The item's drag image follows
// the pointer (over the screen for the Fractal Tree and the formula tree,
// within the tree for the others); over the Fractal Tree the item that
// would take the drop is highlighted (as the application allows), over the
// Layer Properties window's layer list the drop adds a layer, a formula
// shows the drop cursor over the parameter window, and the release hands
// the drop to the application. The tree's window captures the mouse while
// a drag runs.
#pragma once

#include <windows.h>
#include <commctrl.h>

class PTreeView;

// Starts dragging the item of a TVN_BEGINDRAG notification of tree.
void TreeDragBegin(PTreeView* tree, const NMTREEVIEWA* info);
bool TreeDragActive();
// The pointer moved to (x, y) in the client area of window (the one with
// the capture).
void TreeDragMove(HWND window, int x, int y);
// The left button was released: the drag ends with its drop.
void TreeDragEnd();
// A mouse message of the window with the capture while a drag runs: a move
// moves the drag, the left button's release ends it. True when taken.
bool RouteTreeDragMouse(HWND window, UINT message, LPARAM lParam);
// The capture went to newOwner: a drag whose window lost it ends without
// a drop.
void TreeDragCaptureLost(HWND newOwner);
