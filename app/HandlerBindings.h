// The application's side of the window toolkit's handler table.
#pragma once

// Fills g_UiHandlers with the application's handlers (the tool-window
// manager's included). Safe to call again.
void BindApplicationHandlers();

// The tool-window manager answers the toolkit and the document: the
// toolkit's tool-window handlers (open, close, toggle, create and destroy
// by id, layout, the rows and descriptors, the message list's refresh) and
// the listing hooks' updateToolWindow and storeToolWindowPositions. Part
// of BindApplicationHandlers; the layout tool binds it alone.
void BindToolWindowHandlers();

// The IFS and L-system formula windows' refreshes and the formula file
// requesters: part of BindApplicationHandlers.
void BindFormulaEditorWindows();

// The widgets' callbacks alone (curve editors, timelines, tab controls,
// colour choosers, tree views): part of BindApplicationHandlers, and what
// the toolkit's own tools bind.
void BindWidgetCallbacks();

// What the main frame does with the attractor and quaternion news of the
// calculation threads (part of BindApplicationHandlers).
void BindWorkerMessages();
// The fractal windows' side of zooming, moving and the scroll-bar mode
// (g_ZoomDisplay and its neighbours): part of BindApplicationHandlers.
void BindZoomDisplay();
// The palette editor and the parameter page answer the document's palette
// and formula notices: part of BindApplicationHandlers.
void BindPaletteNotices();
// The window side of the calculation tasks and the listings, the settings'
// registry and main-window placement, and the 3D export's progress: part
// of BindApplicationHandlers.
void BindTaskAndListingWindows();
// The tool windows' glue: the camera controls' light and refresh, the 3D
// view's reloads, the height curve's value, the Comments page's edited
// state and refreshes, and the Fractal Tree's listing hooks.
void BindToolWindowGlue();
// Window activation (the current fractal, the popups), the focus around a
// selection, the Fractal Tree's return to the foreground, and F1's formula
// word and control help texts: part of BindApplicationHandlers.
void BindActivationAndHelp();
