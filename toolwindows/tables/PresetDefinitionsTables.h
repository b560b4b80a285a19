// The control tables of window 2610 (WID_PRESETDEF), preset definitions: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(2610, PresetDefinitionsMain)

GRID(PresetDefinitionsMainGrid2,
     COLUMNS(L_2PX, L_20PX_15U_W5, L_10PX, L_12U, L_4PX),
     ROWS(L_2PX, L_6PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_W5, L_2PX))

PAGES(PresetDefinitionsPages,
      CODE_PAGE(0, "."))

// The main table.
TABLE(PresetDefinitionsMain, 2610)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(PresetDefinitionsPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, plusP, 2611, 0, "Shortcut: ALT+P",
    PresetDefinitionsMainGrid2, CELL(1, 1, 1, 13), 0, 0, 0, NO_EXTRA, ON_TAB(PresetDefinitionsMain, frameTab, 0), "&P",
    "The preset definitions (Alt+P). Click a name again to rename it.")
ROW(CT_BUTTON, 0, addFractal, 2612, 0, "Add Fractal",
    PresetDefinitionsMainGrid2, CELL(3, 2, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PresetDefinitionsMain, frameTab, 0), NO_KEYS,
    "Adds the current fractal as a preset.")
ROW(CT_BUTTON, 0, add, 2613, 0, "Add",
    PresetDefinitionsMainGrid2, CELL(3, 4, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PresetDefinitionsMain, frameTab, 0), NO_KEYS,
    "Adds a new empty preset.")
ROW(CT_BUTTON, 0, rename, 2617, 0, "Rename",
    PresetDefinitionsMainGrid2, CELL(3, 6, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PresetDefinitionsMain, frameTab, 0), NO_KEYS,
    "Renames the selected preset.")
ROW(CT_BUTTON, 0, remove, 2614, 0, "Remove",
    PresetDefinitionsMainGrid2, CELL(3, 8, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PresetDefinitionsMain, frameTab, 0), NO_KEYS,
    "Removes the selected preset.")
ROW(CT_BUTTON, 0, up, 2615, 0, "Up",
    PresetDefinitionsMainGrid2, CELL(3, 10, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PresetDefinitionsMain, frameTab, 0), NO_KEYS,
    "Moves the selected preset one place up.")
ROW(CT_BUTTON, 0, down, 2616, 0, "Down",
    PresetDefinitionsMainGrid2, CELL(3, 12, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PresetDefinitionsMain, frameTab, 0), NO_KEYS,
    "Moves the selected preset one place down.")
END_TABLE(PresetDefinitionsMain)
