// The control tables of window 1600 (WID_COLORCHOOSE), colour chooser: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(1600, ColorChooserMain)

GRID(ColorChooserMainGrid,
     COLUMNS(L_2PX, L_5PX, L_0, L_100PX_W5, L_2PX, L_5PX, L_5PX, L_2PX, L_5PX, L_3PX_1U, L_5PX_6U, L_2PX, L_5PX, L_3PX),
     ROWS(L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_5PX, L_W5, L_2PX, L_5PX))


// The main table.
TABLE(ColorChooserMain, 1600)
ROW(CT_COLORCHOOSER, 0, ambient, 32766, 0, "Ambient",
    ColorChooserMainGrid, CELL(3, 3, 1, 14), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Click or drag to choose a colour: hue and saturation across the field, luminance in the bar.")
ROW(CT_NUMBEREDIT, NK_REAL, h, 1601, 0, "&H",
    ColorChooserMainGrid, CELL(10, 3, 1, 1), 0, 0, 359, DECIMALS_1, NO_TAB, NO_KEYS,
    "The hue of the colour, 0 to 359 degrees.")
ROW(CT_NUMBEREDIT, NK_REAL, s, 1602, 0, "&S",
    ColorChooserMainGrid, CELL(10, 5, 1, 1), 0, 0, 255, DECIMALS_1, NO_TAB, NO_KEYS,
    "The saturation of the colour, 0 to 255.")
ROW(CT_NUMBEREDIT, NK_REAL, l, 1603, 0, "&L",
    ColorChooserMainGrid, CELL(10, 7, 1, 1), 0, 0, 255, DECIMALS_1, NO_TAB, NO_KEYS,
    "The luminance of the colour, 0 to 255.")
ROW(CT_NUMBEREDIT, NK_REAL, r, 1604, 0, "&R",
    ColorChooserMainGrid, CELL(10, 9, 1, 1), 0, 0, 255, DECIMALS_1, NO_TAB, NO_KEYS,
    "The red component of the colour, 0 to 255.")
ROW(CT_NUMBEREDIT, NK_REAL, g, 1605, 0, "&G",
    ColorChooserMainGrid, CELL(10, 11, 1, 1), 0, 0, 255, DECIMALS_1, NO_TAB, NO_KEYS,
    "The green component of the colour, 0 to 255.")
ROW(CT_NUMBEREDIT, NK_REAL, b, 1606, 0, "&B",
    ColorChooserMainGrid, CELL(10, 13, 1, 1), 0, 0, 255, DECIMALS_1, NO_TAB, NO_KEYS,
    "The blue component of the colour, 0 to 255.")
ROW(CT_GROUPFRAME, 0, colorChoose, 32766, 0, "Color Choose",
    ColorChooserMainGrid, CELL(1, 1, 5, 17), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, color, 32766, 0, "Color",
    ColorChooserMainGrid, CELL(8, 1, 5, 15), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
END_TABLE(ColorChooserMain)

// The value fields go to the open chooser (the choice: H, S, L, R, G, B).
BIND(ColorChooserMain, h, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooserField), NO_SETTING, NO_LABEL, 0)
BIND(ColorChooserMain, s, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooserField), NO_SETTING, NO_LABEL, 1)
BIND(ColorChooserMain, l, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooserField), NO_SETTING, NO_LABEL, 2)
BIND(ColorChooserMain, r, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooserField), NO_SETTING, NO_LABEL, 3)
BIND(ColorChooserMain, g, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooserField), NO_SETTING, NO_LABEL, 4)
BIND(ColorChooserMain, b, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ChooserField), NO_SETTING, NO_LABEL, 5)
