// The control tables of window 2000 (WID_PALEDIT), palette editor: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(2000, PaletteEditorMain)

GRID(PaletteEditorMainGrid1,
     COLUMNS(L_2PX, L_20PX, L_2PX, L_20PX, L_W5, L_5PX),
     ROWS(L_2PX, L_2PX, L_2PX, L_20PX, L_2PX, L_2PX, L_5PX, L_30PX_W5_A, L_5PX, L_30PX_W5_B, L_5PX, L_30PX_W5_C, L_10PX, L_30PX, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX))
GRID(PaletteEditorMainGrid2,
     COLUMNS(L_2PX, L_15PX, L_2PX, L_W5, L_2PX, L_15PX, L_2PX),
     ROWS(L_2PX, L_2PX, L_2PX, L_20PX, L_2PX, L_2PX, L_5PX, L_30PX_W5_A, L_5PX, L_30PX_W5_B, L_5PX, L_30PX_W5_C, L_10PX, L_30PX, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX))
GRID(PaletteEditorMainGrid3,
     COLUMNS(L_3PX, L_6PX, L_50PX, L_6U, L_8U, L_10PX_6U, L_8U, L_5PX_11U, L_8U, L_10PX, L_20PX, L_8U, L_W5, L_9PX, L_8PX, L_2PX),
     ROWS(L_2PX, L_2PX, L_2PX, L_20PX, L_2PX, L_2PX, L_5PX, L_30PX_W5_A, L_5PX, L_30PX_W5_B, L_5PX, L_30PX_W5_C, L_10PX, L_30PX, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX))
GRID(PaletteEditorMainGrid4,
     COLUMNS(L_2PX, L_50PX, L_2PX),
     ROWS(L_2PX, L_2PX, L_2PX, L_20PX, L_2PX, L_2PX, L_5PX, L_30PX_W5_A, L_5PX, L_30PX_W5_B, L_5PX, L_30PX_W5_C, L_10PX, L_30PX, L_10PX, L_30PX_1U, L_2U, L_3PX))


// The main table.
TABLE(PaletteEditorMain, 2000)
ROW(CT_BITMAPBUTTON, 0, colorPicker, 2013, 28014, "Color Picker",
    PaletteEditorMainGrid1, CELL(1, 3, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Picks a colour from anywhere on the screen into the selected palette entry.")
ROW(CT_BITMAPBUTTON, 0, presets, 2014, 28022, "Open Presets Window\nShortcut: Alt+P",
    PaletteEditorMainGrid1, CELL(3, 3, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&P",
    "Opens the window of the preset palettes (Alt+P).")
ROW(CT_SECTIONHEADER, 0, channelsHeader, 2017, 0, "",
    PaletteEditorMainGrid2, CELL(1, 1, 5, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Opens or closes the curves of the three colour channels.")
ROW(CT_SECTIONHEADER, 0, curvesHeader, 2018, 0, "",
    PaletteEditorMainGrid2, CELL(1, 5, 5, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Opens or closes the colour strip of the palette.")
ROW(CT_DISPLAYFIELD, 0, channelRed, 2001, 0, "Shortcut: ALT+1",
    PaletteEditorMainGrid2, CELL(3, 7, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&1",
    "The curve of the first colour channel (red, or hue). Drag its points to shape it; double-click to add a point (Alt+1).")
ROW(CT_DISPLAYFIELD, 0, channelGreen, 2002, 0, "Shortcut: ALT+2",
    PaletteEditorMainGrid2, CELL(3, 9, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&2",
    "The curve of the second colour channel (green, or saturation) (Alt+2).")
ROW(CT_DISPLAYFIELD, 0, channelBlue, 2003, 0, "Shortcut: ALT+3",
    PaletteEditorMainGrid2, CELL(3, 11, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&3",
    "The curve of the third colour channel (blue, or luminance) (Alt+3).")
ROW(CT_NOP, NOP_STRIP, nop, 32766, 0, "",
    PaletteEditorMainGrid2, CELL(1, 7, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NOP, NOP_STRIP, nop2, 32766, 0, "",
    PaletteEditorMainGrid2, CELL(5, 7, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NOP, NOP_STRIP, nop3, 32766, 0, "",
    PaletteEditorMainGrid2, CELL(1, 9, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NOP, NOP_STRIP, nop4, 32766, 0, "",
    PaletteEditorMainGrid2, CELL(5, 9, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NOP, NOP_STRIP, nop5, 32766, 0, "",
    PaletteEditorMainGrid2, CELL(1, 11, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NOP, NOP_STRIP, nop6, 32766, 0, "",
    PaletteEditorMainGrid2, CELL(5, 11, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBERSLIDER, NK_REAL, position, 2005, TRACK_ID(2005), "",
    PaletteEditorMainGrid3, CELL(2, 13, 12, 1), CELL(4, 15, 1, 1), 0, 251.9, SLIDER(kLinearSlider), NO_TAB, "&O",
    "The position in the palette; the entry there is edited below (Alt+O).")
ROW(CT_NUMBEREDIT, NK_INTEGER, index, 2012, 0, "&Index",
    PaletteEditorMainGrid3, CELL(4, 17, 1, 1), 0, 0, 256, NO_EXTRA, NO_TAB, NO_KEYS,
    "The palette entry edited, 0 to 255.")
ROW(CT_COLORSELECTOR, 0, colorSelection, 2015, 0, "Color Selection",
    PaletteEditorMainGrid4, CELL(1, 15, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The colour of the palette entry. Click to choose it.")
ROW(CT_NUMBEREDIT, NK_INTEGER, red, 2006, 0, "&Red",
    PaletteEditorMainGrid3, CELL(6, 15, 1, 1), 0, 0, 255, NO_EXTRA, NO_TAB, NO_KEYS,
    "The red component of the palette entry, 0 to 255.")
ROW(CT_NUMBEREDIT, NK_INTEGER, green, 2007, 0, "&Green",
    PaletteEditorMainGrid3, CELL(6, 17, 1, 1), 0, 0, 255, NO_EXTRA, NO_TAB, NO_KEYS,
    "The green component of the palette entry, 0 to 255.")
ROW(CT_NUMBEREDIT, NK_INTEGER, blue, 2008, 0, "&Blue",
    PaletteEditorMainGrid3, CELL(6, 19, 1, 1), 0, 0, 255, NO_EXTRA, NO_TAB, NO_KEYS,
    "The blue component of the palette entry, 0 to 255.")
ROW(CT_NUMBEREDIT, NK_INTEGER, hue, 2009, 0, "&Cyan",
    PaletteEditorMainGrid3, CELL(8, 15, 1, 1), 0, 0, 360, NO_EXTRA, NO_TAB, "&Y&H",
    "The hue of the palette entry, 0 to 360 degrees (Alt+Y, Alt+H).")
ROW(CT_NUMBEREDIT, NK_INTEGER, saturation, 2010, 0, "&Saturation",
    PaletteEditorMainGrid3, CELL(8, 17, 1, 1), 0, 0, 255, NO_EXTRA, NO_TAB, "&M&S",
    "The saturation of the palette entry, 0 to 255 (Alt+M, Alt+S).")
ROW(CT_NUMBEREDIT, NK_INTEGER, luminance, 2011, 0, "&Luminance",
    PaletteEditorMainGrid3, CELL(8, 19, 1, 1), 0, 0, 255, NO_EXTRA, NO_TAB, "&L&Y&V",
    "The luminance of the palette entry, 0 to 255 (Alt+L, Alt+Y, Alt+V).")
ROW(CT_CHECKBOX, 0, smooth, 2016, 0, "Smoo&th",
    PaletteEditorMainGrid3, CELL(10, 15, 3, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Blends the colours smoothly between the curves' points; otherwise they change in steps.")
END_TABLE(PaletteEditorMain)

// At the end, one BIND line per control that edits a field: the offset, and
// the index and colour of the knot selected in the channel worked last (red,
// green, blue, then the components of the palette's colour model, and the
// colour the chooser reports for the swatch).
BIND(PaletteEditorMain, position, BV_DOUBLE, PALETTE(offset), "Palette changed", EC_RECORD_ONLY, 0, HOOK(PaletteOffset), NO_SETTING)
BIND(PaletteEditorMain, index, BV_INT, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(KnotIndex), NO_SETTING)
BIND(PaletteEditorMain, red, BV_INT, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(KnotRgb), NO_SETTING, NO_LABEL, 0)
BIND(PaletteEditorMain, green, BV_INT, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(KnotRgb), NO_SETTING, NO_LABEL, 1)
BIND(PaletteEditorMain, blue, BV_INT, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(KnotRgb), NO_SETTING, NO_LABEL, 2)
BIND(PaletteEditorMain, hue, BV_INT, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(KnotModel), NO_SETTING, NO_LABEL, 0)
BIND(PaletteEditorMain, saturation, BV_INT, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(KnotModel), NO_SETTING, NO_LABEL, 1)
BIND(PaletteEditorMain, luminance, BV_INT, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(KnotModel), NO_SETTING, NO_LABEL, 2)
BIND(PaletteEditorMain, colorSelection, BV_SWATCH, NO_FIELD, "Palette changed", EC_RECORD_ONLY, 0, HOOK(PaletteSwatch), NO_SETTING)
