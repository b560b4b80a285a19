// The menu commands: what a command id of the main menu, the context menus
// or the accelerator table does, how its item looks when a menu opens and
// the hint it shows. The rows are app/MenuCommandList.h; the frame hands
// every id from 29000 to 31999 here.
#pragma once

#include <windows.h>

#include <string>

// The command ids by name, from the rows.
enum MenuCommandId {
#define MENU_COMMAND(name, id, routine, parameter, state, hint) name = id,
#define MENU_ITEM(name, id, hint) name = id,
#define MENU_KEY(name, id, routine, parameter, item) name = id,
#include "app/MenuCommandList.h"
#undef MENU_COMMAND
#undef MENU_ITEM
#undef MENU_KEY
};

// How an item looks: greyed, checked (with a bullet for the items of a
// radio group) and, unless empty, the text it shows.
struct MenuItemState {
    bool grayed = false;
    bool checked = false;
    bool radio = false;
    std::string text;
};

// The text field with the focus that Undo and Redo (items and keys) and
// the keys Ctrl+C and Ctrl+V act on instead of the fractal: a formula
// editor of the compiler window, an edit control (a combo box's edit too)
// or a rich edit; NULL when the focus is elsewhere.
HWND FocusedTextField();

// Carries out the command; an id without a row does nothing, nor does a
// key outside a text field whose item is greyed.
void HandleMenuCommand(int id);
// The item whose text shows the key of a key row (Ctrl+C: Copy Fractal);
// the id itself for every other row.
int MenuItemOfKey(int id);
// Whether the table has a row for the id.
bool IsMenuCommandKnown(int id);
// The state the row's query gives now (an id without a query: enabled,
// unchecked, its own text).
MenuItemState MenuCommandState(int id);
// The status-bar hint of a highlighted item, "" for none.
const char* MenuCommandHint(int id);
// Gives every item of the opening menu the state of its command.
void ApplyMenuStates(HMENU menu);
// The popup of the new-layer commands at a screen point.
void OfferNewLayers(int x, int y);
