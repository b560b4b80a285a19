// The control tables of window 2200 (WID_PROPERTY), options: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a setting or acts.

WINDOW(2200, OptionsMain)

// The tab control fills the client area exactly: the Options window is a
// dialog-like window whose tab frame shows whole, not cut at the edges.
GRID(OptionsMainGrid1,
     COLUMNS(L_0, L_W5, L_0),
     ROWS(L_0, L_W5, L_0))
GRID(OptionsMainGrid2,
     COLUMNS(L_2PX, L_2PX, L_2PX, L_5U, L_8U, L_8U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_5PX, L_5U, L_12U_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_2PX, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_2PX, L_2PX, L_6PX_1U, L_0, L_6U_W5, L_6PX, L_2PX, L_5PX))
GRID(OptionsMainGrid3,
     COLUMNS(L_2PX, L_2PX, L_8U, L_12U, L_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_5PX))
GRID(OptionsMainGrid4,
     COLUMNS(L_2PX, L_2PX, L_6PX, L_8U, L_10PX, L_8U_W5, L_10PX, L_12U_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_6PX_1U, L_0, L_6U, L_6PX, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_6PX))
GRID(OptionsMainGrid5,
     COLUMNS(L_2PX, L_2PX, L_10PX, L_8U, L_6U, L_4U_W5, L_6U, L_2U, L_6U, L_8U_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_6PX_1U, L_6PX, L_2PX, L_5PX, L_0, L_0, L_0, L_0, L_0, L_0, L_0, L_0, L_0, L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_6PX))
GRID(OptionsMainGrid6,
     COLUMNS(L_2PX, L_2PX, L_6PX, L_2U, L_3U, L_10U, L_2U, L_W5, L_5U, L_2PX, L_5U, L_2PX, L_5U, L_2PX, L_5U, L_5PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_0, L_1U, L_6PX, L_1U, L_2PX, L_1U, L_6PX, L_1U, L_2PX, L_1U, L_6PX, L_1U, L_2PX, L_1U, L_6PX, L_1U, L_2PX, L_1U, L_6PX, L_1U, L_2PX, L_1U, L_6PX, L_1U, L_2PX, L_1U, L_6PX))

PAGES(OptionsPages,
      CODE_PAGE(0, "&Fractal"),
      CODE_PAGE(1, "F&ont"),
      CODE_PAGE(2, "&General"),
      CODE_PAGE(3, "&Directories"),
      CODE_PAGE(4, "&Keys"))
ITEMS(OptionsFactorItems, "2x", "3x", "4x", "5x", "6x", "7x", "8x", "9x", "10x", "11x", "12x")
ITEMS(OptionsMsItems, "10", "50", "100", "200", "500", "1000")
ITEMS(OptionsUndoStepsItems, "0", "10", "20", "50", "100", "500", "1000")
ITEMS(OptionsPriorityItems, "Lowest", "Below Normal", "Normal", "Above Normal", "Highest")

// The main table.
TABLE(OptionsMain, 2200)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 2201, 0, "",
    OptionsMainGrid1, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(OptionsPages), NO_TAB, "_F_O_G_D_K",
    "The settings of the program, by subject.")
ROW(CT_GROUPFRAME, 0, zoomSettings, 32766, 0, "Zoom Settings",
    OptionsMainGrid2, CELL(1, 1, 7, 13), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_INTEGER, speed, 2206, 0, "&Speed",
    OptionsMainGrid2, CELL(5, 3, 1, 1), 0, 1, 50000, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "How fast the animated zoom runs, 1 to 50000.")
ROW(CT_CHECKBOX, 0, animate, 2226, 0, "&Animate",
    OptionsMainGrid2, CELL(4, 5, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "Animates zooming: the picture moves smoothly to the new area.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, zoomFactor, 2227, 0, "Factor",
    OptionsMainGrid2, CELL(5, 9, 1, 1), 0, 0, 0, ITEMS_OF(OptionsFactorItems), ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "How far one click zooms in or out.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, zoomFactorShift, 2228, 0, "Factor (+Shift)",
    OptionsMainGrid2, CELL(5, 11, 1, 1), 0, 0, 0, ITEMS_OF(OptionsFactorItems), ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "How far one click zooms with the Shift key held.")
ROW(CT_GROUPFRAME, 0, defaultPaletteMode, 32766, 0, "Default Palette Mode",
    OptionsMainGrid2, CELL(9, 1, 6, 7), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_RADIOBUTTON, WS_GROUP, colors256, 2204, 0, "&256 Colors",
    OptionsMainGrid2, CELL(11, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "New fractals use the palette of 256 colours as it is.")
ROW(CT_RADIOBUTTON, 0, interpolated, 2205, 0, "&Interpolated",
    OptionsMainGrid2, CELL(11, 5, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "New fractals interpolate between the palette's colours.")
ROW(CT_GROUPFRAME, 0, refreshInterval, 32766, 0, "&Refresh Interval",
    OptionsMainGrid2, CELL(9, 9, 6, 5), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, ms, 2203, 0, "[ms]",
    OptionsMainGrid2, CELL(12, 11, 1, 1), 0, 0, 0, ITEMS_OF(OptionsMsItems), ON_TAB(OptionsMain, tab, 0), "&R",
    "How often the picture is redrawn while it is calculated, in milliseconds.")
ROW(CT_GROUPFRAME, 0, miscellaneous, 32766, 0, "Miscellaneous",
    OptionsMainGrid2, CELL(1, 15, 14, 13), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, redrawOnResize, 2242, 0, "R&edraw on Resize",
    OptionsMainGrid2, CELL(4, 17, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "Calculates the picture again when its window is resized.")
ROW(CT_CHECKBOX, 0, redrawOnMouseWheel, 2267, 0, "Redraw on MouseWheel",
    OptionsMainGrid2, CELL(4, 19, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "Calculates the picture again after the mouse wheel zoomed it.")
ROW(CT_CHECKBOX, 0, playSoundWhenFinished, 2268, 0, "Play Sound when finished",
    OptionsMainGrid2, CELL(4, 21, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "Plays a sound when a picture is finished.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, undoSteps, 2229, 0, "&Undo Steps",
    OptionsMainGrid2, CELL(5, 23, 1, 1), 0, 0, 0, ITEMS_OF(OptionsUndoStepsItems), ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "How many steps can be undone.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, priority, 2238, 0, "&Priority",
    OptionsMainGrid2, CELL(5, 25, 7, 1), 0, 0, 0, ITEMS_OF(OptionsPriorityItems), ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    "The priority of the calculations against other programs.")
ROW(CT_GROUPFRAME, 0, defaultComment, 32766, 0, "Default &Comment",
    OptionsMainGrid2, CELL(1, 29, 14, 5), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_RICHEDIT, 0, defaultCommentText, 2219, 0, "",
    OptionsMainGrid2, CELL(3, 31, 10, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 0), "&C",
    "The comment new fractals start with (Alt+C).")
ROW(CT_GROUPFRAME, 0, gUIFont, 32766, 0, "&GUI Font",
    OptionsMainGrid3, CELL(1, 1, 6, 11), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, name, 32766, 0, "Name",
    OptionsMainGrid3, CELL(3, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, size, 32766, 0, "Size",
    OptionsMainGrid3, CELL(3, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, style, 32766, 0, "Style",
    OptionsMainGrid3, CELL(3, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_BUTTON, 0, chooseGuiFont, 2207, 0, "Choose ...",
    OptionsMainGrid3, CELL(3, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), "&G",
    "Chooses the font of the tool windows (Alt+G).")
ROW(CT_GROUPFRAME, 0, smallFont, 32766, 0, "&Small Font",
    OptionsMainGrid3, CELL(1, 13, 6, 11), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, name2, 32766, 0, "Name",
    OptionsMainGrid3, CELL(3, 15, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, size2, 32766, 0, "Size",
    OptionsMainGrid3, CELL(3, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, style2, 32766, 0, "Style",
    OptionsMainGrid3, CELL(3, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_BUTTON, 0, chooseSmallFont, 2208, 0, "Choose ...",
    OptionsMainGrid3, CELL(3, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 1), "&S",
    "Chooses the small font of labels and hints (Alt+S).")
ROW(CT_GROUPFRAME, 0, directories, 32766, 0, "&Directories",
    OptionsMainGrid4, CELL(1, 1, 9, 10), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    NO_HELP)
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, folderKinds, 2220, 0, "Shortcut: ALT+D",
    OptionsMainGrid4, CELL(3, 3, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), "&D",
    "The kinds of folders: select one to see its folders at the right (Alt+D).")
ROW(CT_BUTTON, 0, add, 2222, 0, "&Add ...",
    OptionsMainGrid4, CELL(3, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    "Adds a folder to the list.")
ROW(CT_BUTTON, 0, deleteDirectory, 2223, 0, "D&elete",
    OptionsMainGrid4, CELL(3, 6, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    "Deletes the selected folder from the list.")
ROW(CT_BUTTON, 0, directoryUp, 2224, 0, "&Up",
    OptionsMainGrid4, CELL(3, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    "Moves the selected folder one place up: folders are searched from the top.")
ROW(CT_BUTTON, 0, directoryDown, 2225, 0, "D&own",
    OptionsMainGrid4, CELL(3, 8, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    "Moves the selected folder one place down.")
ROW(CT_LISTBOX, LBS_NOTIFY, directoryList, 2221, 0, "Shotcut: ALT+L",
    OptionsMainGrid4, CELL(5, 5, 3, 4), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), "&L",
    "The folders searched for files of the selected kind (Alt+L).")
ROW(CT_GROUPFRAME, 0, messageWindow, 32766, 0, "Message Window",
    OptionsMainGrid4, CELL(1, 12, 9, 7), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, maxLines, 2239, 0, "&Max. Lines",
    OptionsMainGrid4, CELL(5, 14, 1, 1), 0, 0, 0, ITEMS_OF(OptionsMsItems), ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    "The most lines the message window keeps.")
ROW(CT_CHECKBOX, 0, compilerWarnings, 2240, 0, "Compiler &Warnings",
    OptionsMainGrid4, CELL(7, 14, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    "Shows the compiler's warnings in the message window.")
ROW(CT_CHECKBOX, 0, compilerHints, 2241, 0, "Compiler &Hints",
    OptionsMainGrid4, CELL(7, 16, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 3), NO_KEYS,
    "Shows the compiler's hints in the message window.")
ROW(CT_GROUPFRAME, 0, confirmations, 32766, 0, "Confirmations",
    OptionsMainGrid5, CELL(1, 1, 11, 13), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, convertFormula, 2209, 0, "&Convert Formula",
    OptionsMainGrid5, CELL(3, 3, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks before a formula of an older format is converted.")
ROW(CT_CHECKBOX, 0, deletePalette, 2213, 0, "Delete Pa&lette",
    OptionsMainGrid5, CELL(3, 5, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks before a palette is deleted.")
ROW(CT_CHECKBOX, 0, deleteFormula, 2214, 0, "Delete For&mula",
    OptionsMainGrid5, CELL(3, 7, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks before a formula is deleted.")
ROW(CT_CHECKBOX, 0, deleteFractal, 2212, 0, "Delete &Fractal",
    OptionsMainGrid5, CELL(3, 9, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks before a fractal is deleted.")
ROW(CT_CHECKBOX, 0, deleteFractalTask, 2210, 0, "Delete Fractal &Task",
    OptionsMainGrid5, CELL(6, 3, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks before a fractal task is deleted.")
ROW(CT_CHECKBOX, 0, deleteFractalProject, 2211, 0, "Delete Fractal &Project",
    OptionsMainGrid5, CELL(6, 5, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks before a fractal project is deleted.")
ROW(CT_CHECKBOX, 0, deleteKeyframe, 2215, 0, "Delete &Keyframe",
    OptionsMainGrid5, CELL(6, 7, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks before a key frame is deleted.")
ROW(CT_CHECKBOX, 0, unsavedChangesOnExit, 2216, 0, "Unsaved Changes on &Exit",
    OptionsMainGrid5, CELL(6, 9, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Asks about unsaved changes when the program ends.")
ROW(CT_BUTTON, 0, selectAll, 2217, 0, "Select &All",
    OptionsMainGrid5, CELL(3, 11, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Checks every confirmation.")
ROW(CT_BUTTON, 0, selectNone, 2218, 0, "Select &None",
    OptionsMainGrid5, CELL(6, 11, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Clears every confirmation.")
ROW(CT_GROUPFRAME, 0, others, 32766, 0, "Others",
    OptionsMainGrid5, CELL(1, 25, 11, 9), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, saveConfigurationOnExit, 2237, 0, "&Save Configuration on Exit",
    OptionsMainGrid5, CELL(3, 27, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Saves the settings when the program ends.")
ROW(CT_NUMBEREDIT, NK_TEXT, username, 2230, 0, "&Username",
    OptionsMainGrid5, CELL(5, 29, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "Your name, written into the credits of the fractals you change.")
ROW(CT_NUMBEREDIT, NK_TEXT, formulaServer, 2269, 0, "Formula Ser&ver",
    OptionsMainGrid5, CELL(5, 31, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 2), NO_KEYS,
    "The address of the formula database server that Update Formulas downloads from (http://host:port).")
ROW(CT_GROUPFRAME, 0, keys, 32766, 0, "Keys",
    OptionsMainGrid6, CELL(1, 1, 15, 28), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, none, 32766, 0, "None",
    OptionsMainGrid6, CELL(8, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, shift, 32766, 0, "Shift",
    OptionsMainGrid6, CELL(10, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, ctrl, 32766, 0, "Ctrl",
    OptionsMainGrid6, CELL(12, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, alt, 32766, 0, "Alt",
    OptionsMainGrid6, CELL(14, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, moveArea, 32766, 0, "Move Area",
    OptionsMainGrid6, CELL(3, 5, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, zoomInOut, 32766, 0, "Zoom in/out",
    OptionsMainGrid6, CELL(3, 9, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, zoomRectangle, 32766, 0, "Zoom Rectangle",
    OptionsMainGrid6, CELL(3, 13, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, zoomIn, 32766, 0, "Zoom in",
    OptionsMainGrid6, CELL(3, 17, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, zoomOut, 32766, 0, "Zoom out",
    OptionsMainGrid6, CELL(3, 21, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, contextMenu, 32766, 0, "Context Menu",
    OptionsMainGrid6, CELL(3, 25, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, label, 32766, 0, "=",
    OptionsMainGrid6, CELL(4, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, label2, 32766, 0, "=",
    OptionsMainGrid6, CELL(4, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, label3, 32766, 0, "=",
    OptionsMainGrid6, CELL(4, 15, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, label4, 32766, 0, "=",
    OptionsMainGrid6, CELL(4, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, label5, 32766, 0, "=",
    OptionsMainGrid6, CELL(4, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, label6, 32766, 0, "=",
    OptionsMainGrid6, CELL(4, 27, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, mouse, 32766, 0, "Mouse",
    OptionsMainGrid6, CELL(5, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, wheel, 32766, 0, "Wheel",
    OptionsMainGrid6, CELL(5, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, mouse2, 32766, 0, "Mouse",
    OptionsMainGrid6, CELL(5, 15, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, lDblClk, 32766, 0, "L-DblClk",
    OptionsMainGrid6, CELL(5, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, rDblClk, 32766, 0, "R-DblClk",
    OptionsMainGrid6, CELL(5, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, rightBtn, 32766, 0, "Right Btn",
    OptionsMainGrid6, CELL(5, 27, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, plus, 32766, 0, "+",
    OptionsMainGrid6, CELL(6, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, plus2, 32766, 0, "+",
    OptionsMainGrid6, CELL(6, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, plus3, 32766, 0, "+",
    OptionsMainGrid6, CELL(6, 15, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, plus4, 32766, 0, "+",
    OptionsMainGrid6, CELL(6, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, plus5, 32766, 0, "+",
    OptionsMainGrid6, CELL(6, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, plus6, 32766, 0, "+",
    OptionsMainGrid6, CELL(6, 27, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_RADIOBUTTON, WS_GROUP, keyMoveAreaNone, 2243, 0, "",
    OptionsMainGrid6, CELL(8, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse moves the area with no key held.")
ROW(CT_RADIOBUTTON, 0, keyMoveAreaShift, 2244, 0, "",
    OptionsMainGrid6, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse moves the area with Shift held.")
ROW(CT_RADIOBUTTON, 0, keyMoveAreaCtrl, 2245, 0, "",
    OptionsMainGrid6, CELL(12, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse moves the area with Ctrl held.")
ROW(CT_RADIOBUTTON, 0, keyMoveAreaAlt, 2246, 0, "",
    OptionsMainGrid6, CELL(14, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse moves the area with Alt held.")
ROW(CT_RADIOBUTTON, WS_GROUP, keyZoomNone, 2247, 0, "",
    OptionsMainGrid6, CELL(8, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in and out with no key held.")
ROW(CT_RADIOBUTTON, 0, keyZoomShift, 2248, 0, "",
    OptionsMainGrid6, CELL(10, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in and out with Shift held.")
ROW(CT_RADIOBUTTON, 0, keyZoomCtrl, 2249, 0, "",
    OptionsMainGrid6, CELL(12, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in and out with Ctrl held.")
ROW(CT_RADIOBUTTON, 0, keyZoomAlt, 2250, 0, "",
    OptionsMainGrid6, CELL(14, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in and out with Alt held.")
ROW(CT_RADIOBUTTON, WS_GROUP, keyZoomRectangleNone, 2251, 0, "",
    OptionsMainGrid6, CELL(8, 13, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse draws the zoom rectangle with no key held.")
ROW(CT_RADIOBUTTON, 0, keyZoomRectangleShift, 2252, 0, "",
    OptionsMainGrid6, CELL(10, 13, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse draws the zoom rectangle with Shift held.")
ROW(CT_RADIOBUTTON, 0, keyZoomRectangleCtrl, 2253, 0, "",
    OptionsMainGrid6, CELL(12, 13, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse draws the zoom rectangle with Ctrl held.")
ROW(CT_RADIOBUTTON, 0, keyZoomRectangleAlt, 2254, 0, "",
    OptionsMainGrid6, CELL(14, 13, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse draws the zoom rectangle with Alt held.")
ROW(CT_RADIOBUTTON, WS_GROUP, keyZoomInNone, 2255, 0, "",
    OptionsMainGrid6, CELL(8, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in with no key held.")
ROW(CT_RADIOBUTTON, 0, keyZoomInShift, 2256, 0, "",
    OptionsMainGrid6, CELL(10, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in with Shift held.")
ROW(CT_RADIOBUTTON, 0, keyZoomInCtrl, 2257, 0, "",
    OptionsMainGrid6, CELL(12, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in with Ctrl held.")
ROW(CT_RADIOBUTTON, 0, keyZoomInAlt, 2258, 0, "",
    OptionsMainGrid6, CELL(14, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms in with Alt held.")
ROW(CT_RADIOBUTTON, WS_GROUP, keyZoomOutNone, 2259, 0, "",
    OptionsMainGrid6, CELL(8, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms out with no key held.")
ROW(CT_RADIOBUTTON, 0, keyZoomOutShift, 2260, 0, "",
    OptionsMainGrid6, CELL(10, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms out with Shift held.")
ROW(CT_RADIOBUTTON, 0, keyZoomOutCtrl, 2261, 0, "",
    OptionsMainGrid6, CELL(12, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms out with Ctrl held.")
ROW(CT_RADIOBUTTON, 0, keyZoomOutAlt, 2262, 0, "",
    OptionsMainGrid6, CELL(14, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse zooms out with Alt held.")
ROW(CT_RADIOBUTTON, WS_GROUP, keyContextMenuNone, 2263, 0, "",
    OptionsMainGrid6, CELL(8, 25, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse opens the context menu with no key held.")
ROW(CT_RADIOBUTTON, 0, keyContextMenuShift, 2264, 0, "",
    OptionsMainGrid6, CELL(10, 25, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse opens the context menu with Shift held.")
ROW(CT_RADIOBUTTON, 0, keyContextMenuCtrl, 2265, 0, "",
    OptionsMainGrid6, CELL(12, 25, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse opens the context menu with Ctrl held.")
ROW(CT_RADIOBUTTON, 0, keyContextMenuAlt, 2266, 0, "",
    OptionsMainGrid6, CELL(14, 25, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(OptionsMain, tab, 4), NO_KEYS,
    "The mouse opens the context menu with Alt held.")
END_TABLE(OptionsMain)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook and the
// registry name of a setting (a radio button's also the undo label of a
// choice and the value it stands for). Every field is a setting of the
// program.
BIND(OptionsMain, speed, BV_DOUBLE, SETTING(g_ZoomSpeed), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, animate, BV_BYTE_CHECK, SETTING(g_AnimatedZoom), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, zoomFactor, BV_LISTED_INT, SETTING(ZoomFactor1), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, zoomFactorShift, BV_LISTED_INT, SETTING(ZoomFactor2), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, colors256, BV_RADIO, SETTING(g_DisplayDepthSetting), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 8)
BIND(OptionsMain, interpolated, BV_RADIO, SETTING(g_DisplayDepthSetting), NO_LABEL, EC_STORE_ONLY, 0, HOOK(Interpolated), NO_SETTING, NO_LABEL, 24)
BIND(OptionsMain, ms, BV_LISTED_INT, SETTING(DrawingSpeed), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, redrawOnResize, BV_CHECK, SETTING(RedrawOnResize), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, redrawOnMouseWheel, BV_CHECK, SETTING(RedrawOnMouseWheel), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, playSoundWhenFinished, BV_BYTE_CHECK, SETTING(SoundOnFinish), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, undoSteps, BV_LISTED_INT, SETTING(g_UndoSteps), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, priority, BV_CHOICE, SETTING(g_TaskPriority), NO_LABEL, EC_STORE_ONLY, 0, HOOK(TaskPriority), NO_SETTING)
BIND(OptionsMain, defaultCommentText, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(DefaultComment), NO_SETTING)
BIND(OptionsMain, maxLines, BV_LISTED_INT, SETTING(g_NumberOfOutputMessages), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, "NumberOfOutputMessages")
BIND(OptionsMain, compilerWarnings, BV_CHECK, SETTING(g_ProduceCompilerWarnings), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, "ProduceCompilerWarnings")
BIND(OptionsMain, compilerHints, BV_CHECK, SETTING(g_ProduceCompilerHints), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, "ProduceCompilerHints")
BIND(OptionsMain, convertFormula, BV_CHECK, CONFIRMATION(CNF_CvtFormula), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, deletePalette, BV_CHECK, CONFIRMATION(CNF_DelPal), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, deleteFormula, BV_CHECK, CONFIRMATION(CNF_DelFrm), NO_LABEL, EC_STORE_ONLY, 0, HOOK(ConfirmFormulaDeletion), NO_SETTING)
BIND(OptionsMain, deleteFractal, BV_CHECK, CONFIRMATION(CNF_DelPic), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, deleteFractalTask, BV_CHECK, CONFIRMATION(CNF_DelTask), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, deleteFractalProject, BV_CHECK, CONFIRMATION(CNF_DelProj), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, deleteKeyframe, BV_CHECK, CONFIRMATION(CNF_DelAnm), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, unsavedChangesOnExit, BV_CHECK, CONFIRMATION(CNF_End), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, saveConfigurationOnExit, BV_CHECK, SETTING(AutoSave), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(OptionsMain, username, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(AuthorName), NO_SETTING)
BIND(OptionsMain, formulaServer, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(FormulaServer), NO_SETTING)
BIND(OptionsMain, keyMoveAreaNone, BV_RADIO, SETTING(keyboardMouseMove), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 0)
BIND(OptionsMain, keyMoveAreaShift, BV_RADIO, SETTING(keyboardMouseMove), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 1)
BIND(OptionsMain, keyMoveAreaCtrl, BV_RADIO, SETTING(keyboardMouseMove), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 2)
BIND(OptionsMain, keyMoveAreaAlt, BV_RADIO, SETTING(keyboardMouseMove), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 4)
BIND(OptionsMain, keyZoomNone, BV_RADIO, SETTING(keyboardMouseWheel), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 0)
BIND(OptionsMain, keyZoomShift, BV_RADIO, SETTING(keyboardMouseWheel), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 1)
BIND(OptionsMain, keyZoomCtrl, BV_RADIO, SETTING(keyboardMouseWheel), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 2)
BIND(OptionsMain, keyZoomAlt, BV_RADIO, SETTING(keyboardMouseWheel), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 4)
BIND(OptionsMain, keyZoomRectangleNone, BV_RADIO, SETTING(keyboardZoomRect), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 0)
BIND(OptionsMain, keyZoomRectangleShift, BV_RADIO, SETTING(keyboardZoomRect), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 1)
BIND(OptionsMain, keyZoomRectangleCtrl, BV_RADIO, SETTING(keyboardZoomRect), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 2)
BIND(OptionsMain, keyZoomRectangleAlt, BV_RADIO, SETTING(keyboardZoomRect), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 4)
BIND(OptionsMain, keyZoomInNone, BV_RADIO, SETTING(keyboardZoomIn), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 0)
BIND(OptionsMain, keyZoomInShift, BV_RADIO, SETTING(keyboardZoomIn), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 1)
BIND(OptionsMain, keyZoomInCtrl, BV_RADIO, SETTING(keyboardZoomIn), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 2)
BIND(OptionsMain, keyZoomInAlt, BV_RADIO, SETTING(keyboardZoomIn), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 4)
BIND(OptionsMain, keyZoomOutNone, BV_RADIO, SETTING(keyboardZoomOut), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 0)
BIND(OptionsMain, keyZoomOutShift, BV_RADIO, SETTING(keyboardZoomOut), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 1)
BIND(OptionsMain, keyZoomOutCtrl, BV_RADIO, SETTING(keyboardZoomOut), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 2)
BIND(OptionsMain, keyZoomOutAlt, BV_RADIO, SETTING(keyboardZoomOut), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 4)
BIND(OptionsMain, keyContextMenuNone, BV_RADIO, SETTING(keyboardContext), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 0)
BIND(OptionsMain, keyContextMenuShift, BV_RADIO, SETTING(keyboardContext), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 1)
BIND(OptionsMain, keyContextMenuCtrl, BV_RADIO, SETTING(keyboardContext), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 2)
BIND(OptionsMain, keyContextMenuAlt, BV_RADIO, SETTING(keyboardContext), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING, NO_LABEL, 4)
BIND(OptionsMain, chooseGuiFont, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooseGuiFont), NO_SETTING)
BIND(OptionsMain, chooseSmallFont, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooseSmallFont), NO_SETTING)
BIND(OptionsMain, selectAll, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(AllConfirmations), NO_SETTING)
BIND(OptionsMain, selectNone, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(NoConfirmations), NO_SETTING)
BIND(OptionsMain, folderKinds, BV_PICK, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(FolderKind), NO_SETTING)
