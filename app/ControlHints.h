// The status-bar hint of the highlighted menu item (kind 1) or the toolbar
// button under the mouse (kind 2): the rows of app/MenuCommandList.h and
// the table app/ToolbarHintList.h.
#pragma once

// The hint of the id in the table of kind, "" when it has none.
const char* ControlHintText(int id, int kind);
// Puts that hint into part 0 of the main status bar.
void ShowControlHint(int id, int kind);
