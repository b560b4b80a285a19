// The control tables of window 1000 (WID_PARM_ESCAPETIME), escape-time parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(1000, EscapeTimeMain)

GRID(EscapeTimeAreaGrid,
     COLUMNS(L_2PX, L_6U, L_7U, L_6U_W5, L_4U, L_6U, L_6U_W5, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_6PX_1U, L_6PX, L_30PX_1U, L_5PX))
SLOT_GRID(EscapeTimeMappingGrid1,
          COLUMNS(L_10PX, L_20PX, L_16PX, L_6PX, L_36PX, L_10PX, L_20PX_15U_W5, L_22PX, L_2PX),
          ROWS(L_2PX, L_30PX, L_6PX, L_30PX, L_6PX, L_20PX, L_4U, L_6PX, L_20PX, L_6PX),
          EscapeTimeSlotRows[0], EscapeTimeMain, tab, 1)
SLOT_GRID(EscapeTimeMappingGrid2,
          COLUMNS(L_10PX, L_20PX, L_16PX, L_6PX, L_36PX, L_10PX, L_20PX_15U_W5, L_22PX, L_2PX),
          ROWS(L_2PX, L_30PX, L_6PX, L_30PX, L_6PX, L_6PX_1U),
          EscapeTimeSlotRows[0], EscapeTimeMain, tab, 1)
SLOT_GRID(EscapeTimeFormulaGrid,
          COLUMNS(L_2PX, L_10U, L_4U, L_8U_W5, L_2PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_2PX, L_6PX_1U, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_22PX, L_5PX),
          EscapeTimeSlotRows[1], EscapeTimeMain, tab, 2)
SLOT_GRID(EscapeTimeInsideGrid1,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_2PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_22PX, L_6PX),
          EscapeTimeSlotRows[2], EscapeTimeMain, tab, 3)
SLOT_GRID(EscapeTimeInsideGrid2,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_2PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_2PX, L_6PX_1U, L_6PX_1U),
          EscapeTimeSlotRows[2], EscapeTimeMain, tab, 3)
SLOT_GRID(EscapeTimeOutsideGrid1,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_2PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_22PX, L_6PX),
          EscapeTimeSlotRows[3], EscapeTimeMain, tab, 4)
SLOT_GRID(EscapeTimeOutsideGrid2,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_2PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_2PX, L_6PX_1U, L_6PX_1U),
          EscapeTimeSlotRows[3], EscapeTimeMain, tab, 4)

PAGES(EscapeTimePages,
      PAGE(0, "&Area", EscapeTimeArea),
      PAGE(1, "&Mapping", EscapeTimeMapping),
      PAGE(2, "&Formula", EscapeTimeFormula),
      PAGE(3, "&Inside", EscapeTimeInside),
      PAGE(4, "&Outside", EscapeTimeOutside))
ITEMS(EscapeTimePassesItems, "1 Pass", "2 Passes", "3 Passes", "4 Passes")
ITEMS(EscapeTimePeriodicityItems, "Off", "Rigid", "Quite Rigid", "Normal", "Soft", "Very Soft")
ITEMS(EscapeTimeEliminationItems, "Off", "Final Pass", "Each Pass")
ITEMS(EscapeTimeMappingItems, "None", "Linear", "Sqr", "Sqrt", "Cube", "CubeRoot", "Exp", "Log", "Sin", "ArcTan")
ITEMS(EscapeTimeSpeedItems, "0.01", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50")
ITEMS(EscapeTimeOffsetItems, "0", "50", "100", "150", "200", "250")
ITEMS(EscapeTimeSmoothItems, "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1")

// The main table.
TABLE(EscapeTimeMain, 1000)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 1002, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(EscapeTimePages), NO_TAB, "_A_M_F_I_O",
    "The pages of the fractal's parameters. Each page shows one part of them; the pages that belong to a formula also list the formula's own parameters below their fixed controls.")
END_TABLE(EscapeTimeMain)

// The page 0 "&Area".
TABLE(EscapeTimeArea, 1000)
ROW(CT_NUMBEREDIT, NK_REAL, topLeftReal, 1050, 0, "Top &Left",
    EscapeTimeAreaGrid, CELL(3, 1, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 0), NO_KEYS,
    "The real part (x) of the top-left corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, topLeftImag, 1052, 0, "",
    EscapeTimeAreaGrid, CELL(3, 3, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the top-left corner of the view area.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightReal, 1051, 0, "Bottom &Right",
    EscapeTimeAreaGrid, CELL(3, 5, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 0), NO_KEYS,
    "The real part (x) of the bottom-right corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightImag, 1053, 0, "",
    EscapeTimeAreaGrid, CELL(3, 7, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the bottom-right corner of the view area.")
ROW(CT_NUMBEREDIT, NK_REAL, x, 1054, 0, "&X",
    EscapeTimeAreaGrid, CELL(2, 9, 2, 1), 0, -200, 200, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 0), NO_KEYS,
    "The horizontal position of the centre the view rotates about, in per cent of the image width from its middle (-200 to 200).")
ROW(CT_NUMBEREDIT, NK_REAL, y, 1055, 0, "&Y",
    EscapeTimeAreaGrid, CELL(5, 9, 2, 1), 0, -200, 200, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 0), NO_KEYS,
    "The vertical position of the centre the view rotates about, in per cent of the image height from its middle (-200 to 200).")
ROW(CT_NUMBERSLIDER, NK_REAL, angle, 1056, TRACK_ID(1056), "An&gle",
    EscapeTimeAreaGrid, CELL(2, 11, 5, 1), FIELD_WIDTH(8, 7), -360, 360, SLIDER(kAreaAngleSlider), ON_TAB(EscapeTimeMain, tab, 0), NO_KEYS,
    "The rotation of the view in degrees (-360 to 360). Drag the slider to turn the picture a little each way, or type the angle.")
END_TABLE(EscapeTimeArea)

// The page 1 "&Mapping".
TABLE(EscapeTimeMapping, 1000)
ROW(CT_IMAGEBUTTON, 0, addTransformation, 1045, UI_IMAGE(6001), "Add a transformation\nShortcut: Alt+",
    EscapeTimeMappingGrid1, CELL(1, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), "&+",
    "Adds a transformation to the list: the formula browser opens to choose it (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, removeTransformation, 1046, UI_IMAGE(6002), "Remove a transformation\nShortcut: Alt-",
    EscapeTimeMappingGrid1, CELL(4, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), "&-",
    "Removes the selected transformation from the list (Alt+minus).")
ROW(CT_IMAGEBUTTON, 0, transformationUp, 1047, UI_IMAGE(6003), "Move transformation upwards\nShortcut: Alt+U",
    EscapeTimeMappingGrid1, CELL(1, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), "&U",
    "Moves the selected transformation one place up; transformations run from the top of the list down (Alt+U).")
ROW(CT_IMAGEBUTTON, 0, transformationDown, 1048, UI_IMAGE(6004), "Move transformation downwards\nShortcut: Alt+D",
    EscapeTimeMappingGrid1, CELL(4, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), "&D",
    "Moves the selected transformation one place down (Alt+D).")
ROW(CT_COLORSELECTOR, 0, solidColor, 1100, 0, "Click to specify a solid color",
    EscapeTimeMappingGrid2, CELL(1, 5, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), NO_KEYS,
    "The solid colour of the points a transformation removes from the picture. Click to choose it.")
ROW(CT_NUMBEREDIT, NK_INTEGER, solidOpacity, 1101, 0, "",
    EscapeTimeMappingGrid2, CELL(4, 5, 1, 1), 0, 0, 255, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), NO_KEYS,
    "The opacity of that solid colour, 0 (transparent) to 255 (opaque).")
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, transformations, 1044, 0, "Transformations",
    EscapeTimeMappingGrid1, CELL(6, 1, 2, 6), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), NO_KEYS,
    "The transformations applied to each point before the formula iterates it, in order. Select one to see its parameters below; the switches at the left turn a transformation on and off.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 1085, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    EscapeTimeMappingGrid1, CELL(7, 8, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 1), "&H",
    "Shows the help of the selected transformation formula (Alt+H).")
END_TABLE(EscapeTimeMapping)

// The page 2 "&Formula".
TABLE(EscapeTimeFormula, 1000)
ROW(CT_IMAGEBUTTON, 0, selectFormula, 1001, UI_IMAGE(6018), "Select iteration formula",
    EscapeTimeFormulaGrid, CELL(5, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 2), NO_KEYS,
    "Chooses the iteration formula from the formula browser.")
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    EscapeTimeFormulaGrid, CELL(1, 1, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBERSLIDER, NK_INTEGER, iteration, 1003, TRACK_ID(1003), "&Iteration",
    EscapeTimeFormulaGrid, CELL(2, 3, 4, 1), FIELD_WIDTH(8, 12), 200, 1e+10, SLIDER(kIterationSlider), ON_TAB(EscapeTimeMain, tab, 2), NO_KEYS,
    "The most iterations per point. Points that have not escaped by then count as inside. Drag to scale the value up or down, or type it (200 at least).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, passes, 1005, 0, "&Passes",
    EscapeTimeFormulaGrid, CELL(3, 5, 3, 1), 0, 0, 0, ITEMS_OF(EscapeTimePassesItems), ON_TAB(EscapeTimeMain, tab, 2), NO_KEYS,
    "The number of passes the picture is calculated in: a first coarse pass shows the picture early, the later passes fill in the detail.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, periodicity, 1006, 0, "Perio&dicity",
    EscapeTimeFormulaGrid, CELL(3, 7, 3, 1), 0, 0, 0, ITEMS_OF(EscapeTimePeriodicityItems), ON_TAB(EscapeTimeMain, tab, 2), NO_KEYS,
    "Periodicity checking: stops iterating a point as soon as its orbit repeats. Rigid checks sparingly and never errs; the softer settings stop earlier and are faster, but may mark points near the border as inside.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, elimination, 1007, 0, "&Elimination",
    EscapeTimeFormulaGrid, CELL(3, 9, 3, 1), 0, 0, 0, ITEMS_OF(EscapeTimeEliminationItems), ON_TAB(EscapeTimeMain, tab, 2), NO_KEYS,
    "Skips calculating areas whose border is all inside: off, only in the final pass, or in each pass.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 1084, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    EscapeTimeFormulaGrid, CELL(5, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 2), "&H",
    "Shows the help of the iteration formula (Alt+H).")
END_TABLE(EscapeTimeFormula)

// The page 3 "&Inside".
TABLE(EscapeTimeInside, 1000)
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    EscapeTimeInsideGrid1, CELL(1, 1, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 3), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, selectInside, 1102, UI_IMAGE(6018), "Select inside coloring formula\nShortcut: Alt+",
    EscapeTimeInsideGrid1, CELL(11, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 3), "&+",
    "Chooses the inside colouring formula from the formula browser (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, removeInside, 1081, UI_IMAGE(6019), "Remove inside coloring formula\nShortcut: Alt-",
    EscapeTimeInsideGrid2, CELL(11, 2, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 3), "&-",
    "Removes the inside colouring formula, so that the pixels it colours get the solid colour (Alt+minus).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, mapping, 1070, 0, "&Mapping",
    EscapeTimeInsideGrid1, CELL(2, 3, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeMappingItems), ON_TAB(EscapeTimeMain, tab, 3), NO_KEYS,
    "How the value of the inside colouring formula is mapped to the palette before speed and acceleration apply: none, linear, square, square root, cube, cube root, exponential, logarithm, sine or arc tangent.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, speed, 1066, 0, "&Speed",
    EscapeTimeInsideGrid1, CELL(2, 5, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeSpeedItems), ON_TAB(EscapeTimeMain, tab, 3), NO_KEYS,
    "How fast the colours run through the palette as the value grows. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, accel, 1067, 0, "&Accel",
    EscapeTimeInsideGrid1, CELL(8, 5, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeSpeedItems), ON_TAB(EscapeTimeMain, tab, 3), NO_KEYS,
    "How much the colour speed grows with the value. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, offset, 1069, 0, "&Offset",
    EscapeTimeInsideGrid1, CELL(2, 7, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeOffsetItems), ON_TAB(EscapeTimeMain, tab, 3), NO_KEYS,
    "The palette entry the colouring starts at (0 to 251). Choose a value or type your own.")
ROW(CT_CHECKBOX, 0, wrapAround, 1071, 0, "&Wrap around",
    EscapeTimeInsideGrid1, CELL(7, 7, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 3), NO_KEYS,
    "When checked, colours past the end of the palette start again from its beginning; otherwise they stay at the last colour.")
ROW(CT_COLORSELECTOR, 0, insideColor, 1072, 0, "Click to specify a solid color\nShortcut: Alt+C",
    EscapeTimeInsideGrid1, CELL(2, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 3), "&C",
    "The solid colour of the inside points when no inside colouring formula is chosen (Alt+C).")
ROW(CT_NUMBEREDIT, NK_INTEGER, insideOpacity, 1082, 0, "",
    EscapeTimeInsideGrid1, CELL(3, 9, 3, 1), 0, 0, 255, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 3), "&P",
    "The opacity of the inside colour, 0 (transparent) to 255 (opaque) (Alt+P).")
ROW(CT_COMBOBOX, CBS_DROPDOWN, smooth, 1068, 0, "Smoo&th",
    EscapeTimeInsideGrid1, CELL(8, 9, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeSmoothItems), ON_TAB(EscapeTimeMain, tab, 3), NO_KEYS,
    "How much neighbouring colours are blended (0: hard steps, 1: fully smooth). Choose a value or type your own.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 1087, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    EscapeTimeInsideGrid1, CELL(11, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 3), "&H",
    "Shows the help of the inside colouring formula in use (Alt+H).")
END_TABLE(EscapeTimeInside)

// The page 4 "&Outside".
TABLE(EscapeTimeOutside, 1000)
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    EscapeTimeOutsideGrid1, CELL(1, 1, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, selectOutside, 1103, UI_IMAGE(6018), "Select outside coloring formula\nShortcut: Alt+",
    EscapeTimeOutsideGrid1, CELL(11, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 4), "&+",
    "Chooses the outside colouring formula from the formula browser (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, removeOutside, 1080, UI_IMAGE(6019), "Remove outside coloring formula\nShortcut: Alt-",
    EscapeTimeOutsideGrid2, CELL(11, 2, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 4), "&-",
    "Removes the outside colouring formula, so that the pixels it colours get the solid colour (Alt+minus).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, mapping, 1077, 0, "&Mapping",
    EscapeTimeOutsideGrid1, CELL(2, 3, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeMappingItems), ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    "How the value of the outside colouring formula is mapped to the palette before speed and acceleration apply: none, linear, square, square root, cube, cube root, exponential, logarithm, sine or arc tangent.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, speed, 1073, 0, "&Speed",
    EscapeTimeOutsideGrid1, CELL(2, 5, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeSpeedItems), ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    "How fast the colours run through the palette as the value grows. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, accel, 1074, 0, "&Accel",
    EscapeTimeOutsideGrid1, CELL(8, 5, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeSpeedItems), ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    "How much the colour speed grows with the value. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, offset, 1076, 0, "&Offset",
    EscapeTimeOutsideGrid1, CELL(2, 7, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeOffsetItems), ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    "The palette entry the colouring starts at (0 to 251). Choose a value or type your own.")
ROW(CT_CHECKBOX, 0, wrapAround, 1078, 0, "&Wrap around",
    EscapeTimeOutsideGrid1, CELL(7, 7, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    "When checked, colours past the end of the palette start again from its beginning; otherwise they stay at the last colour.")
ROW(CT_COLORSELECTOR, 0, outsideColor, 1079, 0, "Click to specify a solid color\nShortcut: Alt+C",
    EscapeTimeOutsideGrid1, CELL(2, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 4), "&C",
    "The solid colour of the outside points when no outside colouring formula is chosen (Alt+C).")
ROW(CT_NUMBEREDIT, NK_INTEGER, outsideOpacity, 1083, 0, "",
    EscapeTimeOutsideGrid1, CELL(3, 9, 3, 1), 0, 0, 255, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    "The opacity of the outside colour, 0 (transparent) to 255 (opaque).")
ROW(CT_COMBOBOX, CBS_DROPDOWN, smooth, 1075, 0, "Smoo&th",
    EscapeTimeOutsideGrid1, CELL(8, 9, 4, 1), 0, 0, 0, ITEMS_OF(EscapeTimeSmoothItems), ON_TAB(EscapeTimeMain, tab, 4), NO_KEYS,
    "How much neighbouring colours are blended (0: hard steps, 1: fully smooth). Choose a value or type your own.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 1086, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    EscapeTimeOutsideGrid1, CELL(11, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(EscapeTimeMain, tab, 4), "&H",
    "Shows the help of the outside colouring formula in use (Alt+H).")
END_TABLE(EscapeTimeOutside)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook, the registry
// name of a setting and the label of a value chosen from a box's list. The
// solid colours' swatches take the colour the chooser reports.
BIND(EscapeTimeArea, topLeftReal, BV_DECIMAL, ET(TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, HOOK(Corner), NO_SETTING)
BIND(EscapeTimeArea, topLeftImag, BV_DECIMAL, ET(TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, HOOK(Corner), NO_SETTING)
BIND(EscapeTimeArea, bottomRightReal, BV_DECIMAL, ET(BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, HOOK(Corner), NO_SETTING)
BIND(EscapeTimeArea, bottomRightImag, BV_DECIMAL, ET(BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, HOOK(Corner), NO_SETTING)
BIND(EscapeTimeArea, x, BV_DOUBLE, ET(RotateX), "RotateX", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeArea, y, BV_DOUBLE, ET(RotateY), "RotateY", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeArea, angle, BV_DOUBLE, ET(Angle), "Rotation angle", EC_AREA_IF_CHANGED, 0, HOOK(AngleSlider), NO_SETTING)
BIND(EscapeTimeMapping, transformations, BV_CHOICE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(TransformationList), NO_SETTING)
BIND(EscapeTimeMapping, removeTransformation, BV_PRESS, NO_FIELD, "Transformation deleted", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, HOOK(RemoveTransformation), NO_SETTING)
BIND(EscapeTimeMapping, transformationUp, BV_PRESS, NO_FIELD, "Transformation moved", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, HOOK(TransformationUp), NO_SETTING)
BIND(EscapeTimeMapping, transformationDown, BV_PRESS, NO_FIELD, "Transformation moved", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, HOOK(TransformationDown), NO_SETTING)
BIND(EscapeTimeMapping, solidColor, BV_SWATCH, ET(SolidColorTransformation), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeMapping, solidOpacity, BV_INT, ET(SolidOpacityTransformation), "Solid Opacity", EC_RECORD_THEN_RECALCULATE, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeFormula, iteration, BV_INT, ET(MaxIter), "Max Iterations", EC_LIVE_RECALCULATE, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeFormula, passes, BV_CHOICE, ET(Passes), "Passes", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(EscapeTimeFormula, periodicity, BV_CHOICE, ET(Periodicity), "Periodicity", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(EscapeTimeFormula, elimination, BV_CHOICE, ET(Eliminate), "Elimination", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(EscapeTimeInside, removeInside, BV_PRESS, ET(inside), "Inside coloring", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, HOOK(RemoveColouring), NO_SETTING)
BIND(EscapeTimeInside, mapping, BV_CHOICE, ET(insideColouring.Mapping), "Mapping (inside)", EC_INSIDE_COLOURING, EF_FIXED_IN_ANIMATION, HOOK(ColouringMapping), NO_SETTING)
BIND(EscapeTimeInside, speed, BV_TYPED_NUMBER, ET(insideColouring.Density), "Density", EC_INSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Density (inside)")
BIND(EscapeTimeInside, accel, BV_TYPED_NUMBER, ET(insideColouring.Accel), "Acceleration", EC_INSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Acceleration (inside)")
BIND(EscapeTimeInside, smooth, BV_TYPED_NUMBER, ET(insideColouring.Smooth), "Smooth", EC_INSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Smooth (inside)")
BIND(EscapeTimeInside, offset, BV_TYPED_NUMBER, ET(insideColouring.Offset), "Gradient Offset", EC_INSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Offset (inside)")
BIND(EscapeTimeInside, wrapAround, BV_CHECK, ET(insideColouring.WrapAround), "Wrap palette", EC_RECORD_THEN_RECOLOUR, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(EscapeTimeInside, insideColor, BV_SWATCH, ET(insideColouring.SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeInside, insideOpacity, BV_INT, ET(insideColouring.SolidOpacity), "Solid Opacity", EC_RECORD_THEN_RECALCULATE, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeOutside, removeOutside, BV_PRESS, ET(outside), "Outside coloring", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, HOOK(RemoveColouring), NO_SETTING)
BIND(EscapeTimeOutside, mapping, BV_CHOICE, ET(outsideColouring.Mapping), "Mapping (outside)", EC_OUTSIDE_COLOURING, EF_FIXED_IN_ANIMATION, HOOK(ColouringMapping), NO_SETTING)
BIND(EscapeTimeOutside, speed, BV_TYPED_NUMBER, ET(outsideColouring.Density), "Density", EC_OUTSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Density (outside)")
BIND(EscapeTimeOutside, accel, BV_TYPED_NUMBER, ET(outsideColouring.Accel), "Acceleration", EC_OUTSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Acceleration (outside)")
BIND(EscapeTimeOutside, smooth, BV_TYPED_NUMBER, ET(outsideColouring.Smooth), "Smooth", EC_OUTSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Smooth (outside)")
BIND(EscapeTimeOutside, offset, BV_TYPED_NUMBER, ET(outsideColouring.Offset), "Gradient Offset", EC_OUTSIDE_COLOURING, 0, NO_HOOK, NO_SETTING, "Offset (outside)")
BIND(EscapeTimeOutside, wrapAround, BV_CHECK, ET(outsideColouring.WrapAround), "Wrap palette", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(EscapeTimeOutside, outsideColor, BV_SWATCH, ET(outsideColouring.SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(EscapeTimeOutside, outsideOpacity, BV_INT, ET(outsideColouring.SolidOpacity), "Solid Opacity", EC_RECORD_THEN_RECALCULATE, 0, NO_HOOK, NO_SETTING)
