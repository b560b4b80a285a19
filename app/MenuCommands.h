// The menu commands: what a command id of the main menu, the context menus
// or the accelerator table does. The table of commands is
// app/MenuCommandList.h; the frame hands every id from 29000 to 31999 here.
#pragma once

// Command ids the routines tell apart (the menu-state ids are in
// document/Selection.h).
enum MenuCommandId {
    CMD_HELP_CONTENTS = 29089,
    CMD_HELP_KEYS = 29090,
    CMD_HELP_INDEX = 29091,
    CMD_EDITOR_COPY = 29204,
    CMD_EDITOR_COPY_2 = 29213,
};

// Carries out the command; an id without a row in the table does nothing.
void HandleMenuCommand(int id);
// Whether the table has a row for the id.
bool IsMenuCommandKnown(int id);
