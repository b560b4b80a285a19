// The menu commands: what a command id of the main menu, the context menus
// or the accelerator table does. The table of commands is
// app/MenuCommandList.h; the frame hands every id from 29000 to 31999 here.
#pragma once

// Carries out the command; an id without a row in the table does nothing.
void HandleMenuCommand(int id);
// Whether the table has a row for the id.
bool IsMenuCommandKnown(int id);
