// The control tables of window 610 (WID_PARM_DYNSYS), dynamic-system parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(610, DynamicSystemMain)

GRID(DynamicSystemAreaGrid,
     COLUMNS(L_2PX, L_2PX, L_12U, L_8U_W5, L_8U_W5, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX))
GRID(DynamicSystemFormulaGrid,
     COLUMNS(L_2PX, L_2PX, L_9U, L_12U_W5, L_2PX, L_2PX, L_2PX, L_5PX, L_6U, L_10U_W5, L_2PX, L_2PX, L_2PX),
     ROWS(L_4PX, L_2PX, L_6PX, L_6PX_1U, L_5PX, L_6PX_1U, L_6PX, L_2PX, L_4PX, L_2PX, L_4PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_2PX, L_4PX, L_2PX, L_4PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_4PX, L_2PX, L_4PX, L_30PX_1U, L_5PX, L_30PX_1U, L_5PX, L_2PX, L_5PX))

PAGES(DynamicSystemPages,
      PAGE(0, "&Area", DynamicSystemArea),
      PAGE(1, "&Formula", DynamicSystemFormula))
ITEMS(DynamicSystemFormulaItems, "Lorenz", "Lorenz1", "Lorenz3", "Lorenz4", "Roessler")
ITEMS(DynamicSystemDrawmodeItems, "Lines", "Points")
ITEMS(DynamicSystemColoringItems, "Standard", "Fixed", "Time", "Position", "Measure", "Log Measure")

// The main table.
TABLE(DynamicSystemMain, 610)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 627, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(DynamicSystemPages), NO_TAB, "_A_F",
    "The pages of the fractal's parameters. Each page shows one part of them; the pages that belong to a formula also list the formula's own parameters below their fixed controls.")
END_TABLE(DynamicSystemMain)

// The page 0 "&Area".
TABLE(DynamicSystemArea, 610)
ROW(CT_NUMBEREDIT, NK_REAL, topLeftReal, 628, 0, "Top &Left",
    DynamicSystemAreaGrid, CELL(3, 1, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 0), NO_KEYS,
    "The real part (x) of the top-left corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, topLeftImag, 630, 0, "",
    DynamicSystemAreaGrid, CELL(3, 3, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the top-left corner of the view area.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightReal, 629, 0, "Bottom &Right",
    DynamicSystemAreaGrid, CELL(3, 5, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 0), NO_KEYS,
    "The real part (x) of the bottom-right corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightImag, 631, 0, "",
    DynamicSystemAreaGrid, CELL(3, 7, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the bottom-right corner of the view area.")
END_TABLE(DynamicSystemArea)

// The page 1 "&Formula".
TABLE(DynamicSystemFormula, 610)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, formula, 623, 0, "&Formula",
    DynamicSystemFormulaGrid, CELL(3, 3, 1, 1), 0, 0, 0, ITEMS_OF(DynamicSystemFormulaItems), ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The system of differential equations whose orbit is drawn: the Lorenz attractor and its variants, or the Roessler attractor.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, drawmode, 624, 0, "&Drawmode",
    DynamicSystemFormulaGrid, CELL(3, 5, 1, 1), 0, 0, 0, ITEMS_OF(DynamicSystemDrawmodeItems), ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "Whether the orbit is drawn as connected lines or as single points.")
ROW(CT_NUMBEREDIT, NK_REAL, time, 617, 0, "&Time",
    DynamicSystemFormulaGrid, CELL(9, 3, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The length of time the orbit is followed.")
ROW(CT_NUMBEREDIT, NK_REAL, delta, 618, 0, "De&lta",
    DynamicSystemFormulaGrid, CELL(9, 5, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The time step of each integration step: smaller steps are more exact and slower.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, coloring, 625, 0, "C&oloring",
    DynamicSystemFormulaGrid, CELL(3, 11, 1, 1), 0, 0, 0, ITEMS_OF(DynamicSystemColoringItems), ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "How the orbit is coloured: in one standard colour, a fixed colour, by time, by position, by how often a pixel is hit, or by the logarithm of that count.")
ROW(CT_NUMBEREDIT, NK_REAL, factor, 626, 0, "Facto&r",
    DynamicSystemFormulaGrid, CELL(9, 11, 1, 1), 0, 0, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The factor the colouring value is multiplied by before it picks a palette entry.")
ROW(CT_CHECKBOX, 0, wrapAround, 632, 0, "&Wrap Around",
    DynamicSystemFormulaGrid, CELL(3, 13, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "When checked, colours past the end of the palette start again from its beginning.")
ROW(CT_NUMBEREDIT, NK_REAL, a, 611, 0, "&A",
    DynamicSystemFormulaGrid, CELL(3, 19, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The first parameter of the equations (for the Lorenz system the Prandtl number).")
ROW(CT_NUMBEREDIT, NK_REAL, b, 612, 0, "&B",
    DynamicSystemFormulaGrid, CELL(3, 21, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The second parameter of the equations.")
ROW(CT_NUMBEREDIT, NK_REAL, c, 613, 0, "&C",
    DynamicSystemFormulaGrid, CELL(3, 23, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The third parameter of the equations.")
ROW(CT_NUMBEREDIT, NK_REAL, x, 614, 0, "&X",
    DynamicSystemFormulaGrid, CELL(9, 19, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The x coordinate of the orbit's starting point.")
ROW(CT_NUMBEREDIT, NK_REAL, y, 615, 0, "&Y",
    DynamicSystemFormulaGrid, CELL(9, 21, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The y coordinate of the orbit's starting point.")
ROW(CT_NUMBEREDIT, NK_REAL, z, 616, 0, "&Z",
    DynamicSystemFormulaGrid, CELL(9, 23, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "The z coordinate of the orbit's starting point.")
ROW(CT_NUMBERSLIDER, NK_REAL, alpha, 619, TRACK_ID(619), "Al&pha",
    DynamicSystemFormulaGrid, CELL(3, 29, 7, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "Turns the three-dimensional orbit about the vertical axis, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, beta, 620, TRACK_ID(620), "B&eta",
    DynamicSystemFormulaGrid, CELL(3, 31, 7, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    "Tilts the three-dimensional orbit about the horizontal axis, in degrees.")
ROW(CT_GROUPFRAME, 0, frame, 32766, 0, "",
    DynamicSystemFormulaGrid, CELL(1, 1, 5, 7), 0, 0, 0, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, frame2, 32766, 0, "",
    DynamicSystemFormulaGrid, CELL(7, 1, 5, 7), 0, 0, 0, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, frame3, 32766, 0, "",
    DynamicSystemFormulaGrid, CELL(1, 9, 11, 7), 0, 0, 0, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, frame4, 32766, 0, "",
    DynamicSystemFormulaGrid, CELL(1, 17, 11, 9), 0, 0, 0, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, frame5, 32766, 0, "",
    DynamicSystemFormulaGrid, CELL(1, 27, 11, 7), 0, 0, 0, NO_EXTRA, ON_TAB(DynamicSystemMain, tab, 1), NO_KEYS,
    NO_HELP)
END_TABLE(DynamicSystemFormula)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook and the
// registry name of a setting.
BIND(DynamicSystemArea, topLeftReal, BV_DECIMAL, DS(TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemArea, topLeftImag, BV_DECIMAL, DS(TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemArea, bottomRightReal, BV_DECIMAL, DS(BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemArea, bottomRightImag, BV_DECIMAL, DS(BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, formula, BV_CHOICE, SUBTYPE, "Subtype", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, drawmode, BV_CHOICE, DS(Drawmode), "Drawmode", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, time, BV_DOUBLE, DS(Time), "Time", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, delta, BV_DOUBLE, DS(Delta), "Delta", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, coloring, BV_CHOICE, DS(Coloring), "Coloring", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(Colouring), NO_SETTING)
BIND(DynamicSystemFormula, factor, BV_DOUBLE, DS(ColMult), "Coloring Factor", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, wrapAround, BV_CHECK, DS(WrapAround), "Wrap around", EC_RECALCULATE_IF_CHANGED, 0, HOOK(WrapAround), NO_SETTING)
BIND(DynamicSystemFormula, a, BV_DOUBLE, DS(A), "Parameter A", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, b, BV_DOUBLE, DS(B), "Parameter B", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, c, BV_DOUBLE, DS(C), "Parameter C", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, x, BV_DOUBLE, DS(X), "Parameter X", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, y, BV_DOUBLE, DS(Y), "Parameter Y", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, z, BV_DOUBLE, DS(Z), "Parameter Z", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(DynamicSystemFormula, alpha, BV_DOUBLE, DS(Alpha), "Alpha", EC_LIVE_RECALCULATE, 0, HOOK(TurnSlider), NO_SETTING)
BIND(DynamicSystemFormula, beta, BV_DOUBLE, DS(Beta), "Beta", EC_LIVE_RECALCULATE, 0, HOOK(TurnSlider), NO_SETTING)
