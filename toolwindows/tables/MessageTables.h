// The control tables of window 460 (WID_OUTPUT), messages: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(460, MessageMain)

GRID(MessageMainGrid,
     COLUMNS(L_2PX, L_W5, L_2PX),
     ROWS(L_2PX, L_W5, L_2PX))


// The main table.
TABLE(MessageMain, 460)
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_HSCROLL, list, 461, 0, "",
    MessageMainGrid, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The messages of the program: compiler errors and warnings, notes of the loaders and of the calculations.")
END_TABLE(MessageMain)
