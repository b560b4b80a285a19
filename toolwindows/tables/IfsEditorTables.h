// The control tables of window 920 (WID_FORMULA_IFS), IFS formula editor: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a formula or picks
// the one shown.

WINDOW(920, IfsEditorMain)

GRID(IfsEditorMainGrid2,
     COLUMNS(L_2PX, L_2PX, L_10PX, L_6U, L_12U_W5, L_2PX, L_2PX, L_2PX, L_2PX, L_2PX, L_12U, L_2PX, L_2PX, L_6PX),
     ROWS(L_4PX, L_6PX_1U, L_0, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_W5, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_6PX, L_30PX, L_6PX, L_6PX_1U, L_8PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_6PX))
GRID(IfsEditorMainGrid3,
     COLUMNS(L_2PX, L_2PX, L_5PX, L_8U_W5, L_10PX, L_8U_W5, L_10PX, L_8U_W5, L_20PX, L_8U_W5, L_2PX, L_2PX, L_6PX),
     ROWS(L_4PX, L_6PX_1U, L_0, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_W5, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_6PX, L_30PX, L_6PX, L_6PX_1U, L_8PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_2PX, L_6PX))

PAGES(IfsEditorPages,
      CODE_PAGE(0, "."))

// The main table.
TABLE(IfsEditorMain, 920)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(IfsEditorPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_TEXT, name, 928, 0, "&Name",
    IfsEditorMainGrid2, CELL(4, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "The name of the selected IFS formula. Type a new name to rename it.")
ROW(CT_LISTBOX, LBS_NOTIFY, formulas, 927, 0, "Shortcut: ALT+F",
    IfsEditorMainGrid2, CELL(4, 4, 1, 6), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), "&F",
    "The IFS formulas of the loaded files. Select one to edit it (Alt+F).")
ROW(CT_BUTTON, 0, load, 921, 0, "&Load",
    IfsEditorMainGrid2, CELL(10, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Loads an IFS file.")
ROW(CT_BUTTON, 0, save, 922, 0, "&Save",
    IfsEditorMainGrid2, CELL(10, 4, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Saves the file of the selected formula.")
ROW(CT_BUTTON, 0, saveAll, 926, 0, "Sa&ve all",
    IfsEditorMainGrid2, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Saves every changed IFS file.")
ROW(CT_BUTTON, 0, deleteFormula, 923, 0, "D&elete",
    IfsEditorMainGrid2, CELL(10, 6, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Deletes the selected formula.")
ROW(CT_BUTTON, 0, add, 924, 0, "&Add",
    IfsEditorMainGrid2, CELL(10, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Adds a new formula.")
ROW(CT_BUTTON, 0, duplicate, 925, 0, "D&uplicate",
    IfsEditorMainGrid2, CELL(10, 8, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Makes a copy of the selected formula.")
ROW(CT_NUMBERSLIDER, NK_INTEGER, index, 944, TRACK_ID(944), "&Index",
    IfsEditorMainGrid3, CELL(5, 15, 6, 1), FIELD_WIDTH(8, 7), 1, 10, SLIDER(kCountSlider), ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "The transformation of the formula shown below (1 to 10).")
ROW(CT_NUMBEREDIT, NK_TEXT, probability, 942, 0, "&Probability",
    IfsEditorMainGrid3, CELL(5, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "How often this transformation is chosen, as a number or an expression.")
ROW(CT_BUTTON, 0, remove, 943, 0, "&Remove",
    IfsEditorMainGrid3, CELL(9, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Removes the shown transformation from the formula.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell11, 930, 0, "",
    IfsEditorMainGrid3, CELL(3, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 1, column 1 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell12, 931, 0, "",
    IfsEditorMainGrid3, CELL(5, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 1, column 2 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell13, 932, 0, "",
    IfsEditorMainGrid3, CELL(7, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 1, column 3 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell21, 933, 0, "",
    IfsEditorMainGrid3, CELL(3, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 2, column 1 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell22, 934, 0, "",
    IfsEditorMainGrid3, CELL(5, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 2, column 2 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell23, 935, 0, "",
    IfsEditorMainGrid3, CELL(7, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 2, column 3 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell31, 936, 0, "",
    IfsEditorMainGrid3, CELL(3, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 3, column 1 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell32, 937, 0, "",
    IfsEditorMainGrid3, CELL(5, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 3, column 2 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell33, 938, 0, "",
    IfsEditorMainGrid3, CELL(7, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "Row 3, column 3 of the transformation's matrix, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell14, 939, 0, "",
    IfsEditorMainGrid3, CELL(9, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "The translation of row 1 of the transformation, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell24, 940, 0, "",
    IfsEditorMainGrid3, CELL(9, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "The translation of row 2 of the transformation, as a number or an expression.")
ROW(CT_NUMBEREDIT, NK_TEXT, cell34, 941, 0, "",
    IfsEditorMainGrid3, CELL(9, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    "The translation of row 3 of the transformation, as a number or an expression.")
ROW(CT_GROUPFRAME, 0, formula, 32766, 0, "Formula",
    IfsEditorMainGrid2, CELL(1, 1, 6, 11), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, actions, 32766, 0, "Actions",
    IfsEditorMainGrid2, CELL(8, 1, 5, 11), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, transformations, 32766, 0, "Transformations",
    IfsEditorMainGrid3, CELL(1, 13, 11, 13), 0, 0, 0, NO_EXTRA, ON_TAB(IfsEditorMain, frameTab, 0), NO_KEYS,
    NO_HELP)
END_TABLE(IfsEditorMain)

// What the controls edit: the formula shown, never a fractal, so nothing
// is recorded. A coefficient cell carries its coefficient's index (matrix
// row by row, the translation, the probability).
BIND(IfsEditorMain, name, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsFormulaName), NO_SETTING)
BIND(IfsEditorMain, index, BV_INT, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsIndex), NO_SETTING)
BIND(IfsEditorMain, cell11, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 0)
BIND(IfsEditorMain, cell12, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 1)
BIND(IfsEditorMain, cell13, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 2)
BIND(IfsEditorMain, cell21, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 3)
BIND(IfsEditorMain, cell22, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 4)
BIND(IfsEditorMain, cell23, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 5)
BIND(IfsEditorMain, cell31, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 6)
BIND(IfsEditorMain, cell32, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 7)
BIND(IfsEditorMain, cell33, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 8)
BIND(IfsEditorMain, cell14, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 9)
BIND(IfsEditorMain, cell24, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 10)
BIND(IfsEditorMain, cell34, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 11)
BIND(IfsEditorMain, probability, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsCoefficient), NO_SETTING, NO_LABEL, 12)
BIND(IfsEditorMain, formulas, BV_PICK, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(IfsFormulaPick), NO_SETTING)
