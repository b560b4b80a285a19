// The control tables of window 870 (WID_FRACTALTREE), fractal tree: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(870, FractalTreeMain)

GRID(FractalTreeMainGrid,
     COLUMNS(L_0, L_8U_W5, L_0),
     ROWS(L_0, L_8U_W5, L_0))


// The main table.
TABLE(FractalTreeMain, 870)
ROW(CT_TREEVIEW, 0, tree, 871, CONTEXT_FRACTAL_TREE, "",
    FractalTreeMainGrid, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The fractals of the folder and how they came from one another. Click a fractal to make it the current one.")
END_TABLE(FractalTreeMain)
