// The control tables of window 1440 (WID_TIP), tip of the day: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(1440, TipMain)

GRID(TipMainGrid,
     COLUMNS(L_2PX, L_2PX, L_5PX, L_12U_W5, L_10U, L_15PX, L_10U, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_6PX_1U, L_0, L_12U_W5, L_6PX, L_2PX, L_6PX, L_6PX_1U, L_6PX))


// The main table.
TABLE(TipMain, 1440)
ROW(CT_BUTTON, 0, previous, 1443, 0, "&Previous",
    TipMainGrid, CELL(4, 7, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Shows the previous tip.")
ROW(CT_BUTTON, 0, next, 1442, 0, "&Next",
    TipMainGrid, CELL(6, 7, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Shows the next tip.")
ROW(CT_TIP, 0, tip, 32766, 0, "",
    TipMainGrid, CELL(3, 3, 4, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "A tip on using Spiralix. Click the link for its help page.")
ROW(CT_GROUPFRAME, 0, frame, 32766, 0, "",
    TipMainGrid, CELL(1, 1, 8, 5), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
END_TABLE(TipMain)

// What the buttons do, by table and row name: each press names its hook.
BIND(TipMain, previous, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PreviousTip), NO_SETTING)
BIND(TipMain, next, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(NextTip), NO_SETTING)
