// The application's side of the window toolkit's handler table.
#pragma once

// Fills g_UiHandlers with the application's handlers (the tool-window
// manager's included). Safe to call again.
void BindApplicationHandlers();

// The widgets' callbacks alone (curve editors, timelines, tab controls,
// colour choosers, tree views): part of BindApplicationHandlers, and what
// the toolkit's own tools bind.
void BindWidgetCallbacks();

// The tool windows' glue: the camera controls' light and refresh, the 3D
// view's reloads, the formula trees' editor and colouring slot, the height
// curve's value and the Comments page's edited state.
void BindToolWindowGlue();
