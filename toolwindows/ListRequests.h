// The requests of the toolbar's boxes (a choice, the folder name typed)
// and of popup menus. Each handler decides by control id; ids it does not
// know do nothing. The tool windows' lists are bound rows instead.
#pragma once

#include "foundation/Seam.h"

class Fractal;
#include <windows.h>

// The bodies of UR_ListBoxSelected and UR_HandlePopup.
// index: the row the box reported chosen (-1: none).
void ListBoxSelected(int id, int index);
// button: the window of the button that asked, which the menu opens beside.
void HandlePopup(int id, HWND button);
// The name typed in the toolbar's folder box renames the current folder:
// cut to 63 characters, made unique among the folders and kept in name
// order. The same name (or none) changes nothing.
void RenameCurrentFolder(const char* name);

// The fixed value lists of the colouring combo boxes (parsed with "%lf"),
// by kind: 0 speed and acceleration, 1 smoothing, 2 offset; null-ended.
const char* const* ColouringValueList(int kind);

// The attractor's search menu beside the Search button (screen rectangle)
// and the view menu of an attractor's fractal window (screen point).
void ShowAttractorVariablesMenu(Fractal* fractal, const RECT* button);
void ShowAttractorViewMenu(Fractal* fractal, int screenX, int screenY);
// The task's search mode for an item of the search menu (101-104, 201-204);
// -1 for any other item.
int AttractorSearchMode(int item);

struct MenuItem;
// The menu shown by the system, owned by the main frame: what serves while
// trackMenu is not bound (the program leaves it so; tests set their own).
int TrackSystemMenu(const MenuItem* items, int count, int x, int y);

// What the handlers need of windows and libraries built elsewhere; the
// application binds the required ones (unbound in tests and tools they do
// nothing).
#define LIST_WINDOW_HOOKS_SLOTS(REQUIRED, OPTIONAL)                                                                 \
    /* The preset menu of a slot kind (1 transformation, 2 iteration */                                             \
    /* formula, 4 inside or only colouring, 8 outside colouring) for a */                                           \
    /* fractal type beside the button; mode 1 adds an attractor formula, */                                         \
    /* 2 and 3 replace the formula of an attractor transformation (target */                                        \
    /* the row's formula text, slot and compiler in rowSlot, rowHolder). */                                         \
    REQUIRED(showPresetMenu, void(HWND button, int fractalType, int slotKind, int mode, void* rowSlot, void* rowHolder)) \
    /* A popup menu at a screen point: the chosen item, 0 when dismissed */                                         \
    /* (items: id, text, flags MF_GRAYED / MF_CHECKED / MF_SEPARATOR, */                                            \
    /* and a picture beside the text or none). */                                                                   \
    OPTIONAL(trackMenu, int(const struct MenuItem* items, int count, int x, int y), &TrackSystemMenu)               \
    /* The preset palette list applies its palette (1911). */                                                       \
    REQUIRED(applyPresetPalette, void(int index))
SEAM_TABLE(ListWindowHooks, LIST_WINDOW_HOOKS_SLOTS);
struct MenuItem {
    int id;
    const char* text;
    unsigned flags;
    HBITMAP picture = NULL;  // shown beside the text; the caller keeps it
};
extern ListWindowHooks g_ListWindowHooks;

// Shows a popup menu of items at a screen point through the trackMenu hook
// (the system's menu owned by the main frame while it is not bound); the
// chosen id, 0 for none.
int TrackPopupItems(const MenuItem* items, int count, int x, int y);
