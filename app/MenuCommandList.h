// The menu commands the program carries out: one row per command id of the
// main menu, the context menus and the accelerator table, naming the
// routine of app/MenuCommands.cpp that does it. An id without a row does
// nothing. Rows may share a routine, which is handed the id.
// MENU_COMMAND(id, routine)
MENU_COMMAND(29002, LoadFiles)              // File > Load..., Ctrl+O
MENU_COMMAND(29008, ExportImage)            // File > Export Image...
MENU_COMMAND(29009, PrintCurrent)           // File > Print...
MENU_COMMAND(29010, PageSetup)              // File > Page Setup...
MENU_COMMAND(29011, ShowAbout)              // Help > About Spiralix...
MENU_COMMAND(29012, ExitProgram)            // File > Exit
MENU_COMMAND(29020, NewFractal)             // Fractal > New Plasma
MENU_COMMAND(29023, NewFractal)             // Fractal > New Dynamic System
MENU_COMMAND(29024, ResetLayer)             // Fractal > Reset Layer
MENU_COMMAND(29026, UndoOrRedo)             // Edit > Undo, Ctrl+Z
MENU_COMMAND(29027, UndoOrRedo)             // Edit > Redo, Ctrl+Y
MENU_COMMAND(29028, MakeProportional)       // Calculation > Proportional
MENU_COMMAND(29030, ToggleScrollbars)       // Calculation > Scrollbars
MENU_COMMAND(29032, SaveConfiguration)      // File > Save Configuration
MENU_COMMAND(29034, SelectCentre)           // Edit > Select, Ctrl+B
MENU_COMMAND(29035, Deselect)               // Edit > Deselect
MENU_COMMAND(29036, BoxZoom)                // Calculation > Boxzoom in, I
MENU_COMMAND(29037, BoxZoom)                // Calculation > Boxzoom out
MENU_COMMAND(29038, ToggleAutoSave)         // File > Autosave Configuration
MENU_COMMAND(29041, SelectAll)              // Edit > Select All
MENU_COMMAND(29042, CopyFractal)            // Edit > Copy Fractal, Ctrl+C
MENU_COMMAND(29048, ToggleWindow)           // Windows > 3D Parameters
MENU_COMMAND(29052, ToggleWindow)           // Windows > Comments
MENU_COMMAND(29057, ToggleWindow)           // Windows > Formula Editor IFS
MENU_COMMAND(29058, ToggleWindow)           // Windows > Formula Editor LSystem
MENU_COMMAND(29063, ToggleWindow)           // Windows > Animations
MENU_COMMAND(29087, ToggleWindow)           // Windows > Parameters, F2
MENU_COMMAND(29089, HelpCommand)            // Help > Contents
MENU_COMMAND(29090, HelpCommand)            // Help > Keys
MENU_COMMAND(29091, HelpCommand)            // Help > Help Index
MENU_COMMAND(29103, NewProject)             // File > New Folder
MENU_COMMAND(29106, SaveFractal)            // File > Save Fractal, Ctrl+S
MENU_COMMAND(29107, SaveFolder)             // File > Save Folder
MENU_COMMAND(29109, DeleteCurrentFolder)    // File > Delete Folder
MENU_COMMAND(29110, DeleteCurrentFractal)   // Fractal > Delete
MENU_COMMAND(29123, TileWindows)            // Options > Tile
MENU_COMMAND(29126, CascadeWindows)         // Options > Cascade
MENU_COMMAND(29129, ToggleWindow)           // Windows > Palette Editor
MENU_COMMAND(29131, RenameFolder)           // File > Rename Folder...
MENU_COMMAND(29132, DuplicateFolder)        // File > Duplicate Folder
MENU_COMMAND(29133, RenameFractal)          // Fractal > Rename...
MENU_COMMAND(29134, Duplicate)              // Fractal > Duplicate
MENU_COMMAND(29139, ToggleWindow)           // Windows > Messages
MENU_COMMAND(29141, ToggleWindow)           // Windows > Fractal Size
MENU_COMMAND(29142, ToggleWindow)           // Windows > Colorcycling
MENU_COMMAND(29161, StopCalculation)        // Calculation > Stop, Escape
MENU_COMMAND(29162, ResumeCalculation)      // Calculation > Resume
MENU_COMMAND(29176, ImportImage)            // File > Import Image...
MENU_COMMAND(29181, SetColourDepth)         // Calculation > 256 Colors
MENU_COMMAND(29182, SetColourDepth)         // Calculation > Interpolated Colors
MENU_COMMAND(29184, Recalculate)            // Calculation > Recalculate, F5
MENU_COMMAND(29185, Redraw)                 // Calculation > Redraw
MENU_COMMAND(29186, ShowInformation)        // Help > Info...
MENU_COMMAND(29188, ToggleWindow)           // Windows > Fractal Tree
MENU_COMMAND(29189, NewFractal)             // Fractal > New IFS
MENU_COMMAND(29190, NewFractal)             // Fractal > New LSystem
MENU_COMMAND(29191, NewAnimation)           // File > New Animation
MENU_COMMAND(29192, ToggleWindow)           // Windows > Fractal Formulas
MENU_COMMAND(29193, NewFractal)             // Fractal > New Escapetime, Ctrl+N
MENU_COMMAND(29194, ImportFormulas)         // Formula browser > Import Formulas...
MENU_COMMAND(29196, PressWindowButton)      // Formula browser > Delete Formula
MENU_COMMAND(29197, PressWindowButton)      // Formula browser > Clone Formula
MENU_COMMAND(29198, PressWindowButton)      // Formula browser > New Formula
MENU_COMMAND(29199, ImportFormulas)         // File > Import Formulas...
MENU_COMMAND(29200, NewFractal)             // Fractal > New Layered Fractal
MENU_COMMAND(29201, UndoOrRedo)             // formula editor > Undo
MENU_COMMAND(29202, UndoOrRedo)             // formula editor > Redo
MENU_COMMAND(29203, EditorCut)              // formula editor > Cut
MENU_COMMAND(29204, CopyFractal)            // formula editor > Copy
MENU_COMMAND(29205, PasteFractal)           // formula editor > Paste
MENU_COMMAND(29206, EditorSelectAll)        // formula editor > Select All
MENU_COMMAND(29207, EditorZoom)             // formula editor > Zoom In
MENU_COMMAND(29209, EditorZoom)             // formula editor > Zoom Out
MENU_COMMAND(29210, UndoOrRedo)             // formula editor (second) > Undo
MENU_COMMAND(29211, UndoOrRedo)             // formula editor (second) > Redo
MENU_COMMAND(29212, EditorCut)              // formula editor (second) > Cut
MENU_COMMAND(29213, CopyFractal)            // formula editor (second) > Copy
MENU_COMMAND(29214, PasteFractal)           // formula editor (second) > Paste
MENU_COMMAND(29219, NewFractal)             // Fractal > New Quaternion
MENU_COMMAND(29220, ToggleWindow)           // Help > Tip of the Day
MENU_COMMAND(29223, Toggle3DTransform)      // Calculation > 3D Transform
MENU_COMMAND(29224, PositionViewCommand)    // Position view > Repaint
MENU_COMMAND(29225, PositionViewCommand)    // Position view > Close
MENU_COMMAND(29226, GradientCommand)        // Gradient > Colormodel RGB
MENU_COMMAND(29227, GradientCommand)        // Gradient > Colormodel CMY
MENU_COMMAND(29228, GradientCommand)        // Gradient > Colormodel HSV
MENU_COMMAND(29229, GradientCommand)        // Gradient > Colormodel HSL
MENU_COMMAND(29230, GradientCommand)        // Gradient > YIQ (no menu item)
MENU_COMMAND(29231, GradientCommand)        // Gradient > YUV (no menu item)
MENU_COMMAND(29232, GradientCommand)        // Gradient > Reorganize Small
MENU_COMMAND(29233, GradientCommand)        // Gradient > Reorganize Medium
MENU_COMMAND(29234, GradientCommand)        // Gradient > Reorganize Large
MENU_COMMAND(29235, GradientCommand)        // Gradient > Choose Preset
MENU_COMMAND(29236, GradientCommand)        // Gradient > Load Presets
MENU_COMMAND(29237, GradientCommand)        // Gradient > Create Preset
MENU_COMMAND(29239, GradientCommand)        // Gradient > Control Point per Component
MENU_COMMAND(29240, GradientCommand)        // Gradient > Move Control Points
MENU_COMMAND(29241, GradientCommand)        // Gradient > Select All
MENU_COMMAND(29242, GradientCommand)        // Gradient > Invert Selection
MENU_COMMAND(29243, ToggleWindow)           // Windows > Alpha Channel
MENU_COMMAND(29244, AlphaCommand)           // Alpha channel > Simplify small
MENU_COMMAND(29245, AlphaCommand)           // Alpha channel > Simplify medium
MENU_COMMAND(29246, AlphaCommand)           // Alpha channel > Simplify large
MENU_COMMAND(29247, AlphaCommand)           // Alpha channel > Select All
MENU_COMMAND(29248, AlphaCommand)           // Alpha channel > Invert Selection
MENU_COMMAND(29250, AlphaCommand)           // Alpha channel > Move Knots
MENU_COMMAND(29251, ToggleWindow)           // Options > Options...
MENU_COMMAND(29252, Export3D)               // File > Export 3D Object...
MENU_COMMAND(29253, ToggleWindow)           // Windows > Layer Properties
MENU_COMMAND(29254, AttachContainer)        // Windows > Attach Container
MENU_COMMAND(29255, AttachContainer)        // Windows > Detach Container
MENU_COMMAND(29261, NewLayer)               // Layers > New Escapetime Layer
MENU_COMMAND(29263, NewLayer)               // Layers > New Dynamic System Layer
MENU_COMMAND(29264, NewLayer)               // Layers > New Plasma Layer
MENU_COMMAND(29266, NewLayer)               // Layers > New IFS Layer
MENU_COMMAND(29267, NewLayer)               // Layers > New LSystem Layer
MENU_COMMAND(29268, NewLayer)               // Layers > New Quaternion Layer
MENU_COMMAND(29269, ToggleWindow)           // Windows > Update Formulas
MENU_COMMAND(29271, ToggleLayerSwitch)      // Layers > Visible
MENU_COMMAND(29272, ToggleLayerSwitch)      // Layers > Use as Mask
MENU_COMMAND(29273, PressWindowButton)      // Layers > Delete Layer
MENU_COMMAND(29274, PressWindowButton)      // Layers > Clone Layer
MENU_COMMAND(29275, ToggleLayerSwitch)      // Layers > Show Window
MENU_COMMAND(29276, ToggleLayerSwitch)      // Layers > Auto Update
MENU_COMMAND(29277, ToggleLayerSwitch)      // Layers > Auto Zoom
MENU_COMMAND(29278, ToggleLayerSwitch)      // Layers > Alpha Channel
MENU_COMMAND(29279, PressWindowButton)      // Layers > Layer Up
MENU_COMMAND(29280, PressWindowButton)      // Layers > Layer Down
MENU_COMMAND(29281, CopyFractal)            // Layer list > Copy Layer
MENU_COMMAND(29282, PasteFractal)           // Layer list > Paste Layer
MENU_COMMAND(29283, ClearMessages)          // Edit > Clear Messages
MENU_COMMAND(29285, NewFractal)             // Fractal > New Attractor
MENU_COMMAND(29286, NewLayer)               // Layers > New Attractor Layer
MENU_COMMAND(29287, ToggleWindow)           // Windows > Render Jobs
MENU_COMMAND(29288, MarkFractalTree)        // Fractal tree > Select All
MENU_COMMAND(29289, MarkFractalTree)        // Fractal tree > Select None
MENU_COMMAND(29290, MarkFractalTree)        // Fractal tree > Invert Selection
MENU_COMMAND(29291, SetFoldingStyle)        // formula editor > Folding Arrow
MENU_COMMAND(29292, SetFoldingStyle)        // formula editor > Folding Plus/Minus
MENU_COMMAND(29293, SetFoldingStyle)        // formula editor > Folding Circle Tree
MENU_COMMAND(29294, SetFoldingStyle)        // formula editor > Folding Box Tree
MENU_COMMAND(29295, ToggleLineNumbers)      // formula editor > Line Numbers
MENU_COMMAND(29296, ResetFractal)           // Fractal > Reset
MENU_COMMAND(29297, RevertAll)              // Fractal > Revert All
MENU_COMMAND(29298, CopyFractal)            // Edit > Copy Layer
MENU_COMMAND(29299, PasteFractal)           // Edit > Paste Fractal, Ctrl+V
MENU_COMMAND(29300, PasteFractal)           // Edit > Paste Layer
MENU_COMMAND(29301, EditorFind)             // formula editor > Find..., Ctrl+F
MENU_COMMAND(29302, EditorFind)             // formula editor > Find Next, F3
