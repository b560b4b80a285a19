// The control tables of window 1900 (WID_COMPILERFORMULAS), formula browser: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(1900, FormulaBrowserMain)

GRID(FormulaBrowserMainGrid,
     COLUMNS(L_0, L_8U_W5, L_0),
     ROWS(L_0, L_8U_W5, L_0))


// The main table.
TABLE(FormulaBrowserMain, 1900)
ROW(CT_TREEVIEW, 0, tree, 1901, 0, "Please select a formula: Expand the folders to see the formulas contained in them",
    FormulaBrowserMainGrid, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The formula files and their entries. Expand a file and double-click a formula to choose it.")
END_TABLE(FormulaBrowserMain)
