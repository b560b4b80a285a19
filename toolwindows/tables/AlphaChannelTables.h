// The control tables of window 2030 (WID_ALPHAWIN), alpha channel: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(2030, AlphaChannelMain)

GRID(AlphaChannelMainGrid1,
     COLUMNS(L_2PX, L_5PX, L_8PX, L_2PX, L_83PX, L_7U, L_8U, L_7U, L_8U, L_W5, L_2PX, L_8PX, L_7PX, L_2PX),
     ROWS(L_2PX, L_2PX, L_5PX, L_50PX, L_W5, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX))
GRID(AlphaChannelMainGrid2,
     COLUMNS(L_2PX, L_5PX, L_8PX, L_2PX, L_83PX, L_7U, L_8U, L_7U, L_8U, L_W5, L_2PX, L_8PX, L_7PX, L_2PX),
     ROWS(L_2PX, L_2PX, L_5PX, L_50PX, L_W5, L_5PX, L_30PX, L_10PX, L_50PX, L_5PX))


// The main table.
TABLE(AlphaChannelMain, 2030)
ROW(CT_SECTIONHEADER, 0, header, 2037, 0, "",
    AlphaChannelMainGrid1, CELL(1, 1, 12, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Opens or closes the curve of the alpha channel.")
ROW(CT_DISPLAYFIELD, 0, curve, 2031, 0, "Shortcut: ALT+A",
    AlphaChannelMainGrid1, CELL(4, 3, 6, 2), 0, 0, 0, NO_EXTRA, NO_TAB, "&A",
    "The opacity across the palette. Drag its points to shape it; double-click to add a point (Alt+A).")
ROW(CT_NOP, NOP_STRIP, nop, 32766, 0, "",
    AlphaChannelMainGrid1, CELL(1, 3, 2, 2), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NOP, NOP_STRIP, nop2, 32766, 0, "",
    AlphaChannelMainGrid1, CELL(11, 3, 2, 2), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBERSLIDER, NK_REAL, position, 2033, TRACK_ID(2033), "",
    AlphaChannelMainGrid1, CELL(2, 6, 10, 1), CELL(6, 8, 1, 1), 0, 399.99, SLIDER(kLinearSlider), NO_TAB, "&O",
    "The position in the alpha channel; the point there is edited below (Alt+O).")
ROW(CT_NUMBEREDIT, NK_INTEGER, index, 2035, 0, "&Index",
    AlphaChannelMainGrid1, CELL(6, 10, 1, 1), 0, 0, 400, NO_EXTRA, NO_TAB, NO_KEYS,
    "The entry of the alpha channel edited, 0 to 400.")
ROW(CT_NOP, NOP_BLEND, nop3, 32766, BLEND_IMAGE_A, "",
    AlphaChannelMainGrid2, CELL(1, 8, 4, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_INTEGER, opacity, 2034, 0, "O&pacity",
    AlphaChannelMainGrid1, CELL(8, 8, 1, 1), 0, 0, 255, NO_EXTRA, NO_TAB, NO_KEYS,
    "The opacity at that entry, 0 (transparent) to 255 (opaque).")
ROW(CT_CHECKBOX, 0, smooth, 2036, 0, "&Smooth",
    AlphaChannelMainGrid1, CELL(8, 10, 2, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Blends the opacity smoothly between the points; otherwise it changes in steps.")
END_TABLE(AlphaChannelMain)

// At the end, one BIND line per control that edits a field: the offset, and
// the position and opacity of the selected point.
BIND(AlphaChannelMain, position, BV_DOUBLE, ALPHA(offset), "Alpha Channel changed", EC_RECORD_ONLY, 0, HOOK(AlphaOffset), NO_SETTING)
BIND(AlphaChannelMain, index, BV_DOUBLE, NO_FIELD, "Alpha Channel changed", EC_RECORD_ONLY, 0, HOOK(AlphaPosition), NO_SETTING)
BIND(AlphaChannelMain, opacity, BV_INT, NO_FIELD, "Alpha Channel changed", EC_RECORD_ONLY, 0, HOOK(AlphaOpacity), NO_SETTING)
