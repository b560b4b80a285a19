// The control tables of window 1910 (WID_PRESETPALETTES), preset palettes: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, the BIND line of the list.

WINDOW(1910, PresetPalettesMain)

GRID(PresetPalettesMainGrid,
     COLUMNS(L_0, L_8U_W5, L_0),
     ROWS(L_0, L_8U_W5, L_0))


// The main table.
TABLE(PresetPalettesMain, 1910)
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, list, 1911, 0, "",
    PresetPalettesMainGrid, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The preset palettes. Click one to give it to the palette editor.")
END_TABLE(PresetPalettesMain)

BIND(PresetPalettesMain, list, BV_PICK, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PresetPalette), NO_SETTING)
