// The menu commands: one row per command id of the main menu, the context
// menus and the accelerator table. A row names the command, its id, the
// routine of app/MenuCommands.cpp that carries it out with the row's
// parameter, the query of app/MenuStates.cpp that gives the item's grey
// state, check mark or text when a menu opens (0: always enabled, no mark)
// and the item's status-bar hint (0: none). A MENU_ITEM row is an item that
// shows a hint but carries out nothing. A MENU_KEY row is a key of the
// accelerator table that a text field with the focus takes for its own
// text, and that otherwise does what the item that shows it does: the
// item itself acts on the fractal whatever has the focus, as its name
// says, and the key, in no menu, is never swallowed for a greyed item
// while a field waits for it. An id without a row does nothing.
// MENU_COMMAND(name, id, routine, parameter, state, hint)
// MENU_ITEM(name, id, hint)
// MENU_KEY(name, id, routine, parameter, item)

MENU_COMMAND(CMD_LOAD, 29002, LoadFiles, 0, 0, "Loads a parameter file")  // File > Load..., Ctrl+O
MENU_COMMAND(CMD_EXPORT_IMAGE, 29008, ExportImage, 0, 0, "Saves the image of the current fractal as PNG, JPG or BMP file")  // File > Export Image...
MENU_COMMAND(CMD_PRINT, 29009, PrintCurrent, 0, 0, "Prints the image of the current fractal")  // File > Print...
MENU_COMMAND(CMD_PAGE_SETUP, 29010, PageSetup, 0, 0, "Chooses the paper and the margins for printing")  // File > Page Setup...
MENU_COMMAND(CMD_ABOUT, 29011, ShowAbout, 0, 0, "Shows the version of Spiralix")  // Help > About Spiralix...
MENU_COMMAND(CMD_EXIT, 29012, ExitProgram, 0, 0, "Quits Spiralix")  // File > Exit
MENU_COMMAND(CMD_NEW_PLASMA, 29020, NewFractal, FT_PLASMA, 0, "Creates a new plasma fractal")  // Fractal > New Plasma
MENU_COMMAND(CMD_NEW_DYNSYS, 29023, NewFractal, FT_DYNAMICSYSTEM, 0, "Creates a new dynamic system")  // Fractal > New Dynamic System
MENU_COMMAND(CMD_RESET_LAYER, 29024, ResetLayer, 0, NeedsFractal, "Restores the default values of the current layer")  // Fractal > Reset Layer
MENU_COMMAND(CMD_UNDO, 29026, UndoOrRedo, 0, UndoState, "Undoes the last change of the fractal")  // Edit > Undo, Ctrl+Z
MENU_COMMAND(CMD_REDO, 29027, UndoOrRedo, 1, UndoState, "Redoes the last undone change of the fractal")  // Edit > Redo, Ctrl+Y
MENU_COMMAND(CMD_PROPORTIONAL, 29028, MakeProportional, 0, ProportionalState, "Makes the view's proportions those of the window")  // Calculation > Proportional
MENU_COMMAND(CMD_SCROLLBARS, 29030, ToggleScrollbars, 0, ScrollbarState, "Shows or hides the scroll bars of the fractal window")  // Calculation > Scrollbars
MENU_COMMAND(CMD_SAVE_CONFIG, 29032, SaveConfiguration, 0, 0, "Saves the window layout and the options")  // File > Save Configuration
MENU_COMMAND(CMD_SELECT, 29034, SelectCentre, 0, BoxState, "Shows a selection box in the middle of the fractal window")  // Edit > Select, Ctrl+B
MENU_COMMAND(CMD_DESELECT, 29035, Deselect, 0, BoxState, "Removes the selection box")  // Edit > Deselect
MENU_COMMAND(CMD_BOXZOOM_IN, 29036, BoxZoom, 1, BoxZoomState, "Zooms into the selection box")  // Calculation > Boxzoom in, I
MENU_COMMAND(CMD_BOXZOOM_OUT, 29037, BoxZoom, 0, BoxZoomState, "Zooms out of the selection box")  // Calculation > Boxzoom out
MENU_COMMAND(CMD_AUTOSAVE, 29038, ToggleAutoSave, 0, AutoSaveState, "Saves the window layout and the options when Spiralix ends")  // File > Autosave Configuration
MENU_COMMAND(CMD_SELECT_ALL, 29041, SelectAll, 0, BoxState, "Shows a selection box over the whole fractal window")  // Edit > Select All
MENU_COMMAND(CMD_COPY_FRACTAL, 29042, CopyFractal, COPY_CURRENT, NeedsFractal, "Copies the current fractal to the clipboard")  // Edit > Copy Fractal, Ctrl+C
MENU_COMMAND(CMD_WIN_3D_PARAMETERS, 29048, ToggleWindow, WID_DIMS, WindowState, "Opens the 3D parameter window")  // Windows > 3D Parameters
MENU_COMMAND(CMD_WIN_COMMENTS, 29052, ToggleWindow, WID_COMMENT, WindowState, "Opens the comment window of the current fractal")  // Windows > Comments
MENU_COMMAND(CMD_WIN_FORMULA_IFS, 29057, ToggleWindow, WID_FORMULA_IFS, WindowState, "Opens the formula editor of IFS fractals")  // Windows > Formula Editor IFS
MENU_COMMAND(CMD_WIN_FORMULA_LSYSTEM, 29058, ToggleWindow, WID_FORMULA_LSYSTEM, WindowState, "Opens the formula editor of L-system fractals")  // Windows > Formula Editor LSystem
MENU_COMMAND(CMD_WIN_ANIMATIONS, 29063, ToggleWindow, WID_ANIM, WindowState, "Opens the animation window")  // Windows > Animations
MENU_COMMAND(CMD_WIN_PARAMETERS, 29087, ToggleWindow, WID_CURRENT_PARAMETERS, WindowState, "Opens the parameter window of the current fractal")  // Windows > Parameters, F2
MENU_COMMAND(CMD_HELP_CONTENTS, 29089, HelpCommand, HELP_PAGE_CONTENTS, 0, 0)  // Help > Contents
MENU_COMMAND(CMD_HELP_KEYS, 29090, HelpCommand, HELP_PAGE_KEYS, 0, 0)  // Help > Keys
MENU_COMMAND(CMD_HELP_INDEX, 29091, HelpCommand, HELP_PAGE_INDEX, 0, 0)  // Help > Help Index
MENU_COMMAND(CMD_NEW_PROJECT, 29103, NewProject, 0, 0, "Creates a new folder in which you can store fractals")  // File > New Folder
MENU_COMMAND(CMD_SAVE_FRACTAL, 29106, SaveFractal, 0, 0, "Saves the current fractal into a parameter file")  // File > Save Fractal, Ctrl+S
MENU_COMMAND(CMD_SAVE_FOLDER, 29107, SaveFolder, 0, 0, "Saves all fractals of the current folder into a parameter file")  // File > Save Folder
MENU_COMMAND(CMD_DELETE_FOLDER, 29109, DeleteCurrentFolder, 0, 0, "Deletes a project")  // File > Delete Folder
MENU_COMMAND(CMD_DELETE_FRACTAL, 29110, DeleteCurrentFractal, 0, 0, "Deletes the current fractal from its folder")  // Fractal > Delete
MENU_COMMAND(CMD_TILE, 29123, TileWindows, 0, 0, 0)  // Options > Tile
MENU_COMMAND(CMD_CASCADE, 29126, CascadeWindows, 0, 0, 0)  // Options > Cascade
MENU_COMMAND(CMD_WIN_PALETTE_EDITOR, 29129, ToggleWindow, WID_PALEDIT, WindowState, "Opens the palette editor")  // Windows > Palette Editor
MENU_COMMAND(CMD_RENAME_FOLDER, 29131, RenameFolder, 0, 0, "Renames the current folder")  // File > Rename Folder...
MENU_COMMAND(CMD_DUPLICATE_FOLDER, 29132, DuplicateFolder, 0, 0, "Makes a copy of the current folder with copies of all its fractals")  // File > Duplicate Folder
MENU_COMMAND(CMD_RENAME_FRACTAL, 29133, RenameFractal, 0, 0, "Renames the current fractal")  // Fractal > Rename...
MENU_COMMAND(CMD_DUPLICATE_FRACTAL, 29134, Duplicate, 0, 0, "Clones the current fractal with its window")  // Fractal > Duplicate
MENU_COMMAND(CMD_WIN_MESSAGES, 29139, ToggleWindow, WID_OUTPUT, WindowState, "Opens the message window")  // Windows > Messages
MENU_COMMAND(CMD_WIN_SIZE, 29141, ToggleWindow, WID_SIZE, WindowState, "Opens the size window for easy access to default fractal sizes")  // Windows > Fractal Size
MENU_COMMAND(CMD_WIN_COLORCYCLING, 29142, ToggleWindow, WID_COLORCYCLE, WindowState, "Opens the colour-cycling window")  // Windows > Colorcycling
MENU_COMMAND(CMD_STOP, 29161, StopCalculation, 0, 0, "Stops the fractal calculation (pause)")  // Calculation > Stop, Escape
MENU_COMMAND(CMD_RESUME, 29162, ResumeCalculation, 0, 0, "Continues the fractal calculation (resume)")  // Calculation > Resume
MENU_COMMAND(CMD_IMPORT_IMAGE, 29176, ImportImage, 0, 0, "Loads an image as a new fractal")  // File > Import Image...
MENU_COMMAND(CMD_PALETTE_256, 29181, SetColourDepth, 8, ColourDepthState, "Colours the fractal with the 256 colours of its palette")  // Calculation > 256 Colors
MENU_COMMAND(CMD_PALETTE_INTERPOLATED, 29182, SetColourDepth, 24, ColourDepthState, "Colours the fractal with colours interpolated between the palette's")  // Calculation > Interpolated Colors
MENU_COMMAND(CMD_RECALCULATE, 29184, Recalculate, 0, 0, "Calculates the fractal again")  // Calculation > Recalculate, F5
MENU_COMMAND(CMD_REDRAW, 29185, Redraw, 0, 0, "Colours the fractal again without calculating it")  // Calculation > Redraw
MENU_COMMAND(CMD_INFO, 29186, ShowInformation, 0, 0, 0)  // Help > Info...
MENU_COMMAND(CMD_WIN_FRACTAL_TREE, 29188, ToggleWindow, WID_FRACTALTREE, WindowState, "Opens the tree of folders and fractals")  // Windows > Fractal Tree
MENU_COMMAND(CMD_NEW_IFS, 29189, NewFractal, FT_IFS, 0, "Creates a new IFS fractal")  // Fractal > New IFS
MENU_COMMAND(CMD_NEW_LSYSTEM, 29190, NewFractal, FT_LSYSTEM, 0, "Creates a new L-system fractal")  // Fractal > New LSystem
MENU_COMMAND(CMD_NEW_ANIMATION, 29191, NewAnimation, 0, 0, "Creates a new animation in which you can store key frames")  // File > New Animation
MENU_COMMAND(CMD_WIN_FORMULAS, 29192, ToggleWindow, WID_COMPILER, WindowState, "Opens the formula window")  // Windows > Fractal Formulas
MENU_COMMAND(CMD_NEW_ESCAPETIME, 29193, NewFractal, FT_ESCAPETIME, 0, "Creates a new escape-time fractal")  // Fractal > New Escapetime, Ctrl+N
MENU_COMMAND(CMD_BROWSER_IMPORT_FORMULAS, 29194, ImportFormulas, 0, 0, 0)  // Formula browser > Import Formulas...
MENU_COMMAND(CMD_BROWSER_DELETE_FORMULA, 29196, PressWindowButton, 1819, 0, 0)  // Formula browser > Delete Formula
MENU_COMMAND(CMD_BROWSER_CLONE_FORMULA, 29197, PressWindowButton, 1814, 0, 0)  // Formula browser > Clone Formula
MENU_COMMAND(CMD_BROWSER_NEW_FORMULA, 29198, PressWindowButton, 1813, 0, 0)  // Formula browser > New Formula
MENU_COMMAND(CMD_IMPORT_FORMULAS, 29199, ImportFormulas, 0, 0, "Imports formula files into the formula folders")  // File > Import Formulas...
MENU_COMMAND(CMD_NEW_LAYERED, 29200, NewFractal, FT_LAYERED, 0, "Creates a new layered fractal made of several layers")  // Fractal > New Layered Fractal
MENU_COMMAND(CMD_EDITOR_UNDO, 29201, UndoOrRedo, 0, 0, 0)  // formula editor > Undo
MENU_COMMAND(CMD_EDITOR_REDO, 29202, UndoOrRedo, 1, 0, 0)  // formula editor > Redo
MENU_COMMAND(CMD_EDITOR_CUT, 29203, EditorCut, 0, 0, 0)  // formula editor > Cut
MENU_COMMAND(CMD_EDITOR_COPY, 29204, CopyFractal, COPY_EDITOR, 0, 0)  // formula editor > Copy
MENU_COMMAND(CMD_EDITOR_PASTE, 29205, PasteFractal, PASTE_FIELD_OR_FRACTAL, 0, 0)  // formula editor > Paste
MENU_COMMAND(CMD_EDITOR_SELECT_ALL, 29206, EditorSelectAll, 0, 0, 0)  // formula editor > Select All
MENU_COMMAND(CMD_EDITOR_ZOOM_IN, 29207, EditorZoom, 1, 0, 0)  // formula editor > Zoom In
MENU_COMMAND(CMD_EDITOR_ZOOM_OUT, 29209, EditorZoom, -1, 0, 0)  // formula editor > Zoom Out
MENU_COMMAND(CMD_EDITOR_UNDO_2, 29210, UndoOrRedo, 0, 0, 0)  // formula editor (second) > Undo
MENU_COMMAND(CMD_EDITOR_REDO_2, 29211, UndoOrRedo, 1, 0, 0)  // formula editor (second) > Redo
MENU_COMMAND(CMD_EDITOR_CUT_2, 29212, EditorCut, 0, 0, 0)  // formula editor (second) > Cut
MENU_COMMAND(CMD_EDITOR_COPY_2, 29213, CopyFractal, COPY_EDITOR, 0, 0)  // formula editor (second) > Copy
MENU_COMMAND(CMD_EDITOR_PASTE_2, 29214, PasteFractal, PASTE_FIELD_OR_FRACTAL, 0, 0)  // formula editor (second) > Paste
MENU_COMMAND(CMD_NEW_QUATERNION, 29219, NewFractal, FT_QUATERNION, 0, "Creates a new quaternion fractal")  // Fractal > New Quaternion
MENU_COMMAND(CMD_TIP_OF_THE_DAY, 29220, ToggleWindow, WID_TIP, WindowState, 0)  // Help > Tip of the Day
MENU_COMMAND(CMD_3D_TRANSFORM, 29223, Toggle3DTransform, 0, Transform3DState, "Switches the 3D transformation of the fractal on or off")  // Calculation > 3D Transform
MENU_COMMAND(CMD_POSITION_VIEW_REDRAW, 29224, PositionViewCommand, 0, 0, 0)  // Position view > Repaint
MENU_COMMAND(CMD_POSITION_VIEW_CLOSE, 29225, PositionViewCommand, 1, 0, 0)  // Position view > Close
MENU_COMMAND(CMD_GRADIENT_RGB, 29226, GradientCommand, PALETTE_MENU_RGB, GradientState, 0)  // Gradient > Colormodel RGB
MENU_COMMAND(CMD_GRADIENT_CMY, 29227, GradientCommand, PALETTE_MENU_CMY, GradientState, 0)  // Gradient > Colormodel CMY
MENU_COMMAND(CMD_GRADIENT_HSV, 29228, GradientCommand, PALETTE_MENU_HSV, GradientState, 0)  // Gradient > Colormodel HSV
MENU_COMMAND(CMD_GRADIENT_HSL, 29229, GradientCommand, PALETTE_MENU_HSL, GradientState, 0)  // Gradient > Colormodel HSL
MENU_COMMAND(CMD_GRADIENT_YIQ, 29230, GradientCommand, PALETTE_MENU_YIQ, GradientState, 0)  // Gradient > YIQ (no menu item)
MENU_COMMAND(CMD_GRADIENT_YUV, 29231, GradientCommand, PALETTE_MENU_YUV, GradientState, 0)  // Gradient > YUV (no menu item)
MENU_COMMAND(CMD_GRADIENT_SIMPLIFY_SMALL, 29232, GradientCommand, PALETTE_MENU_SIMPLIFY_SMALL, 0, 0)  // Gradient > Reorganize Small
MENU_COMMAND(CMD_GRADIENT_SIMPLIFY_MEDIUM, 29233, GradientCommand, PALETTE_MENU_SIMPLIFY_MEDIUM, 0, 0)  // Gradient > Reorganize Medium
MENU_COMMAND(CMD_GRADIENT_SIMPLIFY_LARGE, 29234, GradientCommand, PALETTE_MENU_SIMPLIFY_LARGE, 0, 0)  // Gradient > Reorganize Large
MENU_COMMAND(CMD_GRADIENT_CHOOSE_PRESET, 29235, GradientCommand, PALETTE_MENU_CHOOSE_PRESET, 0, 0)  // Gradient > Choose Preset
MENU_COMMAND(CMD_GRADIENT_LOAD_PRESETS, 29236, GradientCommand, PALETTE_MENU_LOAD_PRESETS, 0, 0)  // Gradient > Load Presets
MENU_COMMAND(CMD_GRADIENT_CREATE_PRESET, 29237, GradientCommand, PALETTE_MENU_CREATE_PRESET, 0, 0)  // Gradient > Create Preset
MENU_COMMAND(CMD_GRADIENT_KNOT_PER_COMPONENT, 29239, GradientCommand, PALETTE_MENU_KNOT_PER_COMPONENT, GradientState, 0)  // Gradient > Control Point per Component
MENU_COMMAND(CMD_GRADIENT_MOVE_KNOTS, 29240, GradientCommand, PALETTE_MENU_MOVE_KNOTS, GradientState, 0)  // Gradient > Move Control Points
MENU_COMMAND(CMD_GRADIENT_SELECT_ALL, 29241, GradientCommand, PALETTE_MENU_SELECT_ALL, 0, 0)  // Gradient > Select All
MENU_COMMAND(CMD_GRADIENT_INVERT_SELECTION, 29242, GradientCommand, PALETTE_MENU_INVERT_SELECTION, 0, 0)  // Gradient > Invert Selection
MENU_COMMAND(CMD_WIN_ALPHA_CHANNEL, 29243, ToggleWindow, WID_ALPHAWIN, WindowState, "Opens the alpha-channel editor")  // Windows > Alpha Channel
MENU_COMMAND(CMD_ALPHA_SIMPLIFY_SMALL, 29244, AlphaCommand, ALPHA_MENU_SIMPLIFY_SMALL, 0, 0)  // Alpha channel > Simplify small
MENU_COMMAND(CMD_ALPHA_SIMPLIFY_MEDIUM, 29245, AlphaCommand, ALPHA_MENU_SIMPLIFY_MEDIUM, 0, 0)  // Alpha channel > Simplify medium
MENU_COMMAND(CMD_ALPHA_SIMPLIFY_LARGE, 29246, AlphaCommand, ALPHA_MENU_SIMPLIFY_LARGE, 0, 0)  // Alpha channel > Simplify large
MENU_COMMAND(CMD_ALPHA_SELECT_ALL, 29247, AlphaCommand, ALPHA_MENU_SELECT_ALL, 0, 0)  // Alpha channel > Select All
MENU_COMMAND(CMD_ALPHA_INVERT_SELECTION, 29248, AlphaCommand, ALPHA_MENU_INVERT_SELECTION, 0, 0)  // Alpha channel > Invert Selection
MENU_COMMAND(CMD_ALPHA_MOVE_KNOTS, 29250, AlphaCommand, ALPHA_MENU_MOVE_POINTS, AlphaState, 0)  // Alpha channel > Move Knots
MENU_COMMAND(CMD_OPTIONS, 29251, ToggleWindow, WID_PROPERTY, WindowState, "Opens the options of Spiralix")  // Options > Options...
MENU_COMMAND(CMD_EXPORT_3D, 29252, Export3D, 0, 0, "Exports the 3D object of the fractal for WaveFront or POVRay")  // File > Export 3D Object...
MENU_COMMAND(CMD_WIN_LAYER_PROPERTIES, 29253, ToggleWindow, WID_LAYERPROP, WindowState, "Opens the layer properties")  // Windows > Layer Properties
MENU_COMMAND(CMD_CONTAINER_ATTACH, 29254, AttachContainer, 1, 0, 0)  // Windows > Attach Container
MENU_COMMAND(CMD_CONTAINER_DETACH, 29255, AttachContainer, 0, 0, 0)  // Windows > Detach Container
MENU_COMMAND(CMD_NEW_ESCAPETIME_LAYER, 29261, NewLayer, FT_ESCAPETIME, 0, 0)  // Layers > New Escapetime Layer
MENU_COMMAND(CMD_NEW_DYNSYS_LAYER, 29263, NewLayer, FT_DYNAMICSYSTEM, 0, 0)  // Layers > New Dynamic System Layer
MENU_COMMAND(CMD_NEW_PLASMA_LAYER, 29264, NewLayer, FT_PLASMA, 0, 0)  // Layers > New Plasma Layer
MENU_COMMAND(CMD_NEW_IFS_LAYER, 29266, NewLayer, FT_IFS, 0, 0)  // Layers > New IFS Layer
MENU_COMMAND(CMD_NEW_LSYSTEM_LAYER, 29267, NewLayer, FT_LSYSTEM, 0, 0)  // Layers > New LSystem Layer
MENU_COMMAND(CMD_NEW_QUATERNION_LAYER, 29268, NewLayer, FT_QUATERNION, 0, 0)  // Layers > New Quaternion Layer
MENU_COMMAND(CMD_WIN_UPDATE_FORMULAS, 29269, ToggleWindow, WID_DOWNLOAD, WindowState, "Opens the window that updates the formula files")  // Windows > Update Formulas
MENU_COMMAND(CMD_LAYER_VISIBLE, 29271, ToggleLayerSwitch, LAYER_VISIBLE, LayerSwitchState, 0)  // Layers > Visible
MENU_COMMAND(CMD_LAYER_MASK, 29272, ToggleLayerSwitch, LAYER_MASK, LayerSwitchState, 0)  // Layers > Use as Mask
MENU_COMMAND(CMD_LAYER_DELETE, 29273, PressWindowButton, 1154, LayerButtonState, 0)  // Layers > Delete Layer
MENU_COMMAND(CMD_LAYER_CLONE, 29274, PressWindowButton, 1168, LayerButtonState, 0)  // Layers > Clone Layer
MENU_COMMAND(CMD_LAYER_SHOW_WINDOW, 29275, ToggleLayerSwitch, LAYER_SHOW_WINDOW, LayerSwitchState, 0)  // Layers > Show Window
MENU_COMMAND(CMD_LAYER_AUTO_UPDATE, 29276, ToggleLayerSwitch, LAYER_AUTO_UPDATE, LayerSwitchState, 0)  // Layers > Auto Update
MENU_COMMAND(CMD_LAYER_AUTO_ZOOM, 29277, ToggleLayerSwitch, LAYER_AUTO_ZOOM, LayerSwitchState, 0)  // Layers > Auto Zoom
MENU_COMMAND(CMD_LAYER_ALPHA, 29278, ToggleLayerSwitch, LAYER_ALPHA, LayerSwitchState, 0)  // Layers > Alpha Channel
MENU_COMMAND(CMD_LAYER_UP, 29279, PressWindowButton, 1163, 0, 0)  // Layers > Layer Up
MENU_COMMAND(CMD_LAYER_DOWN, 29280, PressWindowButton, 1164, 0, 0)  // Layers > Layer Down
MENU_COMMAND(CMD_LAYER_LIST_COPY, 29281, CopyFractal, COPY_CURRENT, 0, 0)  // Layer list > Copy Layer
MENU_COMMAND(CMD_LAYER_LIST_PASTE, 29282, PasteFractal, PASTE_LAYER, 0, 0)  // Layer list > Paste Layer
MENU_COMMAND(CMD_CLEAR_MESSAGES, 29283, ClearMessages, 0, 0, 0)  // Edit > Clear Messages
MENU_COMMAND(CMD_NEW_ATTRACTOR, 29285, NewFractal, FT_ATTRACTOR, 0, "Creates a new attractor")  // Fractal > New Attractor
MENU_COMMAND(CMD_NEW_ATTRACTOR_LAYER, 29286, NewLayer, FT_ATTRACTOR, 0, 0)  // Layers > New Attractor Layer
MENU_COMMAND(CMD_WIN_RENDER_JOBS, 29287, ToggleWindow, WID_RENDERJOBS, WindowState, "Opens the list of render jobs")  // Windows > Render Jobs
MENU_COMMAND(CMD_TREE_SELECT_ALL, 29288, MarkFractalTree, PTreeView::MARK_ALL, 0, 0)  // Fractal tree > Select All
MENU_COMMAND(CMD_TREE_SELECT_NONE, 29289, MarkFractalTree, PTreeView::MARK_NONE, 0, 0)  // Fractal tree > Select None
MENU_COMMAND(CMD_TREE_INVERT_SELECTION, 29290, MarkFractalTree, PTreeView::MARK_INVERT, 0, 0)  // Fractal tree > Invert Selection
MENU_COMMAND(CMD_FOLDING_ARROW, 29291, SetFoldingStyle, 1, 0, 0)  // formula editor > Folding Arrow
MENU_COMMAND(CMD_FOLDING_PLUS_MINUS, 29292, SetFoldingStyle, 2, 0, 0)  // formula editor > Folding Plus/Minus
MENU_COMMAND(CMD_FOLDING_CIRCLE_TREE, 29293, SetFoldingStyle, 3, 0, 0)  // formula editor > Folding Circle Tree
MENU_COMMAND(CMD_FOLDING_BOX_TREE, 29294, SetFoldingStyle, 4, 0, 0)  // formula editor > Folding Box Tree
MENU_COMMAND(CMD_LINE_NUMBERS, 29295, ToggleLineNumbers, 0, LineNumbersState, 0)  // formula editor > Line Numbers
MENU_COMMAND(CMD_RESET_FRACTAL, 29296, ResetFractal, 0, NeedsFractal, "Restores the default values of the fractal and all its layers")  // Fractal > Reset
MENU_COMMAND(CMD_REVERT_ALL, 29297, RevertAll, 0, 0, "Brings the fractal back as it was stored")  // Fractal > Revert all Changes
MENU_COMMAND(CMD_COPY_LAYER, 29298, CopyFractal, COPY_CURRENT, CopyLayerState, "Copies the selected layer to the clipboard")  // Edit > Copy Layer
MENU_COMMAND(CMD_PASTE_FRACTAL, 29299, PasteFractal, PASTE_FRACTAL, PasteState, "Adds the fractal in the clipboard as a new fractal")  // Edit > Paste Fractal, Ctrl+V
MENU_COMMAND(CMD_PASTE_LAYER, 29300, PasteFractal, PASTE_LAYER, PasteState, "Adds the fractal in the clipboard as a new layer")  // Edit > Paste Layer
MENU_COMMAND(CMD_EDITOR_FIND, 29301, EditorFind, 1, 0, 0)  // formula editor > Find..., Ctrl+F
MENU_COMMAND(CMD_EDITOR_FIND_NEXT, 29302, EditorFind, 0, 0, 0)  // formula editor > Find Next, F3
MENU_KEY(CMD_COPY_KEY, 29303, CopyFractal, COPY_FIELD_OR_CURRENT, CMD_COPY_FRACTAL)  // Ctrl+C
MENU_KEY(CMD_PASTE_KEY, 29304, PasteFractal, PASTE_FIELD_OR_FRACTAL, CMD_PASTE_FRACTAL)  // Ctrl+V
MENU_ITEM(CMD_RECENT_FILE_1, 29005, "Opens a recently used file")
MENU_ITEM(CMD_RECENT_FILE_2, 29006, "Opens a recently used file")
MENU_ITEM(CMD_RECENT_FILES, 29138, "Shows the list of recently used files")
MENU_ITEM(CMD_IMPORT_FRACTINT, 29135, "Imports a Fractint parameter file")
MENU_ITEM(CMD_IMPORT_ULTRAFRACTAL, 29136, "Imports an UltraFractal parameter file")
MENU_ITEM(CMD_EXPORT_FOLDER, 29137, "Exports the current folder for other programs")
MENU_ITEM(CMD_FULL_SIZE, 29122, "Shows the fractal window at its full size")
