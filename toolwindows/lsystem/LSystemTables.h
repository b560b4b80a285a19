// The control tables of window 905 (WID_PARM_LSYSTEM), L-system parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(905, LSystemMain)

GRID(LSystemAreaGrid,
     COLUMNS(L_2PX, L_2PX, L_12U, L_8U_W5, L_8U_W5, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX))
GRID(LSystemFormulaGrid,
     COLUMNS(L_2PX, L_10U, L_8U_W5, L_8U_W5, L_5PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_30PX, L_5PX))

PAGES(LSystemPages,
      PAGE(0, "&Area", LSystemArea),
      PAGE(1, "&Formula", LSystemFormula))

// The main table.
TABLE(LSystemMain, 905)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 906, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(LSystemPages), NO_TAB, "_A_F",
    "The pages of the fractal's parameters. Each page shows one part of them; the pages that belong to a formula also list the formula's own parameters below their fixed controls.")
END_TABLE(LSystemMain)

// The page 0 "&Area".
TABLE(LSystemArea, 905)
ROW(CT_NUMBEREDIT, NK_REAL, topLeftReal, 910, 0, "Top &Left",
    LSystemAreaGrid, CELL(3, 1, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(LSystemMain, tab, 0), NO_KEYS,
    "The real part (x) of the top-left corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, topLeftImag, 912, 0, "",
    LSystemAreaGrid, CELL(3, 3, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(LSystemMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the top-left corner of the view area.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightReal, 911, 0, "Bottom &Right",
    LSystemAreaGrid, CELL(3, 5, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(LSystemMain, tab, 0), NO_KEYS,
    "The real part (x) of the bottom-right corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightImag, 913, 0, "",
    LSystemAreaGrid, CELL(3, 7, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(LSystemMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the bottom-right corner of the view area.")
END_TABLE(LSystemArea)

// The page 1 "&Formula".
TABLE(LSystemFormula, 905)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, formula, 909, 0, "&Formula",
    LSystemFormulaGrid, CELL(2, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemMain, tab, 1), NO_KEYS,
    "The L-system drawn. The list holds the definitions of the loaded L-system files; edit them in the L-system formula editor.")
ROW(CT_NUMBERSLIDER, NK_INTEGER, iteration, 907, TRACK_ID(907), "&Iteration",
    LSystemFormulaGrid, CELL(2, 3, 2, 1), FIELD_WIDTH(8, 7), 1, 1000, SLIDER(kCountSlider), ON_TAB(LSystemMain, tab, 1), NO_KEYS,
    "How often the rules are applied to the axiom (1 to 1000). Each step multiplies the detail, and the time.")
END_TABLE(LSystemFormula)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook and the
// registry name of a setting.
BIND(LSystemArea, topLeftReal, BV_DECIMAL, LS(TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(LSystemArea, topLeftImag, BV_DECIMAL, LS(TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(LSystemArea, bottomRightReal, BV_DECIMAL, LS(BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(LSystemArea, bottomRightImag, BV_DECIMAL, LS(BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(LSystemFormula, formula, BV_CHOICE, LS(Formula), "Formula", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(LSystemFormula), NO_SETTING)
BIND(LSystemFormula, iteration, BV_INT, LS(MaxIter), "Max Iter", EC_LIVE_RECALCULATE, EF_FIT_VIEW, NO_HOOK, NO_SETTING)
