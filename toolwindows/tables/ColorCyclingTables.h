// The control tables of window 660 (WID_COLORCYCLE), colour cycling: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(660, ColorCyclingMain)

GRID(ColorCyclingMainGrid2,
     COLUMNS(L_10PX, L_20PX, L_4U, L_8U, L_W5, L_15U, L_10PX),
     ROWS(L_6PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_30PX, L_5PX))

PAGES(ColorCyclingPages,
      CODE_PAGE(0, "."))

// The main table.
TABLE(ColorCyclingMain, 660)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(ColorCyclingPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, colorcycling, 665, 0, "&Colorcycling",
    ColorCyclingMainGrid2, CELL(1, 1, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(ColorCyclingMain, frameTab, 0), NO_KEYS,
    "Runs the colours of the picture through the palette.")
ROW(CT_CHECKBOX, 0, cycleUpwards, 666, 0, "Cycle &upwards",
    ColorCyclingMainGrid2, CELL(5, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(ColorCyclingMain, frameTab, 0), NO_KEYS,
    "When checked, the colours run upwards through the palette; otherwise downwards.")
ROW(CT_NUMBERSLIDER, NK_INTEGER, speed, 661, TRACK_ID(661), "&Speed",
    ColorCyclingMainGrid2, CELL(3, 3, 3, 1), FIELD_WIDTH(8, 7), 1, 50, SLIDER(kCountSlider), ON_TAB(ColorCyclingMain, frameTab, 0), NO_KEYS,
    "How fast the colours run, 1 to 50.")
END_TABLE(ColorCyclingMain)

// What the controls edit: the program's colour cycling, not a fractal.
BIND(ColorCyclingMain, speed, BV_DOUBLE, SETTING(g_ColourCycling.speed), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
