// Pictures beside the text of popup menu items. The system draws an item's
// own bitmap as it is, or inverted while the item is highlighted, and
// leaves the clear pixels of a picture with alpha black; an item that asks
// its owner to draw its picture (HBMMENU_CALLBACK, the bitmap in the item's
// data) gets it blended over the background the menu painted, highlighted
// or not. The main frame, owner of the program's popup menus, answers here.
#pragma once

#include <windows.h>

// Makes the item at position of menu show picture beside its text, drawn
// by MeasureMenuPicture and DrawMenuPicture; the caller keeps the bitmap.
void SetMenuPicture(HMENU menu, int position, HBITMAP picture);

// WM_MEASUREITEM of such an item's picture: its size and a gap of two
// pixels before the text. False when the item is no menu item with one.
bool MeasureMenuPicture(MEASUREITEMSTRUCT* item);

// WM_DRAWITEM of such an item's picture: a 32-bit picture blended by its
// (premultiplied) alpha, any other copied, centred in the item's height.
// False when the item is no menu item with one.
bool DrawMenuPicture(const DRAWITEMSTRUCT* item);
