// The control tables of window 880 (WID_PARM_IFS), IFS parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(880, IfsMain)

GRID(IfsAreaGrid,
     COLUMNS(L_2PX, L_2PX, L_12U, L_8U_W5, L_8U_W5, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX))
GRID(IfsFormulaGrid,
     COLUMNS(L_2PX, L_5U, L_6U, L_6U_W5, L_6U, L_8PX, L_6U, L_6U_W5, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_4PX, L_6PX_1U, L_8PX, L_30PX_1U, L_5PX, L_30PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX))

PAGES(IfsPages,
      PAGE(0, "&Area", IfsArea),
      PAGE(1, "&Formula", IfsFormula))
ITEMS(IfsColormodeItems, "Transformation", "Probability", "Measure", "Single", "Log Measure")

// The main table.
TABLE(IfsMain, 880)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 897, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(IfsPages), NO_TAB, "_A_F",
    "The pages of the fractal's parameters. Each page shows one part of them; the pages that belong to a formula also list the formula's own parameters below their fixed controls.")
END_TABLE(IfsMain)

// The page 0 "&Area".
TABLE(IfsArea, 880)
ROW(CT_NUMBEREDIT, NK_REAL, topLeftReal, 893, 0, "Top &Left",
    IfsAreaGrid, CELL(3, 1, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 0), NO_KEYS,
    "The real part (x) of the top-left corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, topLeftImag, 895, 0, "",
    IfsAreaGrid, CELL(3, 3, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the top-left corner of the view area.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightReal, 894, 0, "Bottom &Right",
    IfsAreaGrid, CELL(3, 5, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 0), NO_KEYS,
    "The real part (x) of the bottom-right corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightImag, 896, 0, "",
    IfsAreaGrid, CELL(3, 7, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the bottom-right corner of the view area.")
END_TABLE(IfsArea)

// The page 1 "&Formula".
TABLE(IfsFormula, 880)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, formula, 892, 0, "&Formula",
    IfsFormulaGrid, CELL(3, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "The IFS formula drawn. The list holds the formulas of the loaded IFS files; edit them in the IFS formula editor.")
ROW(CT_NUMBERSLIDER, NK_INTEGER, iteration, 886, TRACK_ID(886), "&Iteration",
    IfsFormulaGrid, CELL(3, 3, 5, 1), FIELD_WIDTH(8, 12), 200, 1e+10, SLIDER(kIterationSlider), ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "The number of points drawn. Drag to scale the value, or type it (200 at least).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, colormode, 881, 0, "Color&mode",
    IfsFormulaGrid, CELL(3, 5, 2, 1), 0, 0, 0, ITEMS_OF(IfsColormodeItems), ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "How the points are coloured: by the transformation that made them, by its probability, by how often a pixel is hit, in one colour, or by the logarithm of the hit count.")
ROW(CT_NUMBEREDIT, NK_REAL, factor, 898, 0, "Facto&r",
    IfsFormulaGrid, CELL(7, 5, 1, 1), 0, 0, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "The factor the colouring value is multiplied by before it picks a palette entry.")
ROW(CT_CHECKBOX, 0, wrapAround, 899, 0, "&Wrap Around",
    IfsFormulaGrid, CELL(3, 7, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "When checked, colours past the end of the palette start again from its beginning.")
ROW(CT_NUMBERSLIDER, NK_REAL, horizontal, 882, TRACK_ID(882), "&horizontal",
    IfsFormulaGrid, CELL(3, 9, 5, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "Turns a three-dimensional IFS about the vertical axis, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, vertical, 884, TRACK_ID(884), "&vertical",
    IfsFormulaGrid, CELL(3, 11, 5, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "Tilts a three-dimensional IFS about the horizontal axis, in degrees.")
ROW(CT_NUMBEREDIT, NK_REAL, a, 888, 0, "&A",
    IfsFormulaGrid, CELL(2, 13, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "Parameter A, which the IFS formula may use in its coefficients.")
ROW(CT_NUMBEREDIT, NK_REAL, b, 889, 0, "&B",
    IfsFormulaGrid, CELL(6, 13, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "Parameter B, which the IFS formula may use in its coefficients.")
ROW(CT_NUMBEREDIT, NK_REAL, c, 890, 0, "&C",
    IfsFormulaGrid, CELL(2, 15, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "Parameter C, which the IFS formula may use in its coefficients.")
ROW(CT_NUMBEREDIT, NK_REAL, d, 891, 0, "&D",
    IfsFormulaGrid, CELL(6, 15, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(IfsMain, tab, 1), NO_KEYS,
    "Parameter D, which the IFS formula may use in its coefficients.")
END_TABLE(IfsFormula)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook and the
// registry name of a setting.
BIND(IfsArea, topLeftReal, BV_DECIMAL, IFS(TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsArea, topLeftImag, BV_DECIMAL, IFS(TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsArea, bottomRightReal, BV_DECIMAL, IFS(BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsArea, bottomRightImag, BV_DECIMAL, IFS(BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsFormula, formula, BV_CHOICE, IFS(Formula), "Formula", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(IfsFormula), NO_SETTING)
BIND(IfsFormula, iteration, BV_INT, IFS(MaxIter), "Max Iter", EC_LIVE_RECALCULATE, 0, NO_HOOK, NO_SETTING)
BIND(IfsFormula, colormode, BV_CHOICE, IFS(Colormode), "Colormode", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(IfsFormula, factor, BV_DOUBLE, IFS(ColorMult), "Coloring Factor", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsFormula, wrapAround, BV_CHECK, IFS(WrapAround), "Wrap around", EC_RECALCULATE_IF_CHANGED, 0, HOOK(PageAgain), NO_SETTING)
BIND(IfsFormula, horizontal, BV_DOUBLE, IFS(Alpha), "Alpha", EC_LIVE_RECALCULATE, 0, HOOK(TurnSlider), NO_SETTING)
BIND(IfsFormula, vertical, BV_DOUBLE, IFS(Beta), "Beta", EC_LIVE_RECALCULATE, 0, HOOK(TurnSlider), NO_SETTING)
BIND(IfsFormula, a, BV_DOUBLE, IFS(Parm1), "Parameter A", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsFormula, b, BV_DOUBLE, IFS(Parm2), "Parameter B", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsFormula, c, BV_DOUBLE, IFS(Parm3), "Parameter C", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(IfsFormula, d, BV_DOUBLE, IFS(Parm4), "Parameter D", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
