// The application's side of the window toolkit's handler table.
#pragma once

// Fills g_UiHandlers with the application's handlers (the tool-window
// manager's included). Safe to call again.
void BindApplicationHandlers();

// The widgets' callbacks alone (curve editors, timelines, tab controls,
// colour choosers, tree views): part of BindApplicationHandlers, and what
// the toolkit's own tools bind.
void BindWidgetCallbacks();

// The compiler's slots into the fractal types (data-block binding, image
// parameters, write-back lists): part of BindApplicationHandlers.
void BindCompilerHooks();
