// The application's side of the window toolkit's handler table.
#pragma once

// Fills g_UiHandlers with the application's handlers (the tool-window
// manager's included). Safe to call again.
void BindApplicationHandlers();

// The widgets' callbacks alone (curve editors, timelines, tab controls,
// colour choosers, tree views): part of BindApplicationHandlers, and what
// the toolkit's own tools bind.
void BindWidgetCallbacks();

// Window activation (the current fractal, the popups), the focus around a
// selection, the Fractal Tree's return to the foreground, and F1's formula
// word and control help texts: part of BindApplicationHandlers.
void BindActivationAndHelp();
