// The menu commands the program carries out: one row per command id of the
// main menu, the context menus and the accelerator table, naming the
// routine of app/MenuCommands.cpp that does it. An id without a row does
// nothing. Rows may share a routine, which is handed the id.
// MENU_COMMAND(id, routine)
MENU_COMMAND(29002, LoadFiles)              // File > Load..., Ctrl+O
MENU_COMMAND(29012, ExitProgram)            // File > Exit
MENU_COMMAND(29026, UndoOrRedo)             // Edit > Undo, Ctrl+Z
MENU_COMMAND(29027, UndoOrRedo)             // Edit > Redo, Ctrl+Y
MENU_COMMAND(29028, MakeProportional)       // Calculation > Proportional
MENU_COMMAND(29032, SaveConfiguration)      // File > Save Configuration
MENU_COMMAND(29034, SelectCentre)           // Edit > Select, Ctrl+B
MENU_COMMAND(29035, Deselect)               // Edit > Deselect
MENU_COMMAND(29036, BoxZoom)                // Calculation > Boxzoom in, I
MENU_COMMAND(29037, BoxZoom)                // Calculation > Boxzoom out
MENU_COMMAND(29038, ToggleAutoSave)         // File > Autosave Configuration
MENU_COMMAND(29041, SelectAll)              // Edit > Select All
MENU_COMMAND(29048, ToggleWindow)           // Windows > 3D Parameters
MENU_COMMAND(29052, ToggleWindow)           // Windows > Comments
MENU_COMMAND(29057, ToggleWindow)           // Windows > Formula Editor IFS
MENU_COMMAND(29058, ToggleWindow)           // Windows > Formula Editor LSystem
MENU_COMMAND(29063, ToggleWindow)           // Windows > Animations
MENU_COMMAND(29087, ToggleWindow)           // Windows > Parameters, F2
MENU_COMMAND(29123, TileWindows)            // Options > Tile
MENU_COMMAND(29126, CascadeWindows)         // Options > Cascade
MENU_COMMAND(29129, ToggleWindow)           // Windows > Palette Editor
MENU_COMMAND(29134, Duplicate)              // Fractal > Duplicate
MENU_COMMAND(29139, ToggleWindow)           // Windows > Messages
MENU_COMMAND(29141, ToggleWindow)           // Windows > Fractal Size
MENU_COMMAND(29142, ToggleWindow)           // Windows > Colorcycling
MENU_COMMAND(29161, StopCalculation)        // Calculation > Stop, Escape
MENU_COMMAND(29162, ResumeCalculation)      // Calculation > Resume
MENU_COMMAND(29181, SetColourDepth)         // Calculation > 256 Colors
MENU_COMMAND(29182, SetColourDepth)         // Calculation > Interpolated Colors
MENU_COMMAND(29184, Recalculate)            // Calculation > Recalculate, F5
MENU_COMMAND(29185, Redraw)                 // Calculation > Redraw
MENU_COMMAND(29188, ToggleWindow)           // Windows > Fractal Tree
MENU_COMMAND(29192, ToggleWindow)           // Windows > Fractal Formulas
MENU_COMMAND(29220, ToggleWindow)           // Help > Tip of the Day
MENU_COMMAND(29223, Toggle3DTransform)      // Calculation > 3D Transform
MENU_COMMAND(29243, ToggleWindow)           // Windows > Alpha Channel
MENU_COMMAND(29251, ToggleWindow)           // Options > Options...
MENU_COMMAND(29252, Export3D)               // File > Export 3D Object...
MENU_COMMAND(29253, ToggleWindow)           // Windows > Layer Properties
MENU_COMMAND(29269, ToggleWindow)           // Windows > Update Formulas
MENU_COMMAND(29283, ClearMessages)          // Edit > Clear Messages
MENU_COMMAND(29287, ToggleWindow)           // Windows > Render Jobs
