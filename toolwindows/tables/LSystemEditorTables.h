// The control tables of window 1700 (WID_FORMULA_LSYSTEM), L-system formula editor: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a formula or picks
// the one shown.

WINDOW(1700, LSystemEditorMain)

GRID(LSystemEditorMainGrid2,
     COLUMNS(L_2PX, L_2PX, L_10PX, L_7U, L_12U_W5, L_2PX, L_2PX, L_2PX, L_2PX, L_2PX, L_12U, L_2PX, L_2PX, L_6PX),
     ROWS(L_4PX, L_6PX_1U, L_0, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_W5, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6U, L_6PX, L_2PX, L_6PX))

PAGES(LSystemEditorPages,
      CODE_PAGE(0, "."))

// The main table.
TABLE(LSystemEditorMain, 1700)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(LSystemEditorPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_TEXT, name, 1708, 0, "&Name",
    LSystemEditorMainGrid2, CELL(4, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "The name of the selected L-system. Type a new name to rename it.")
ROW(CT_LISTBOX, LBS_NOTIFY, formulas, 1707, 0, "Shortcut: ALT+F",
    LSystemEditorMainGrid2, CELL(4, 4, 1, 6), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), "&F",
    "The L-systems of the loaded files. Select one to edit it (Alt+F).")
ROW(CT_BUTTON, 0, load, 1701, 0, "&Load",
    LSystemEditorMainGrid2, CELL(10, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "Loads an L-system file.")
ROW(CT_BUTTON, 0, save, 1702, 0, "&Save",
    LSystemEditorMainGrid2, CELL(10, 4, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "Saves the file of the selected L-system.")
ROW(CT_BUTTON, 0, saveAll, 1706, 0, "Sa&ve all",
    LSystemEditorMainGrid2, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "Saves every changed L-system file.")
ROW(CT_BUTTON, 0, deleteFormula, 1703, 0, "D&elete",
    LSystemEditorMainGrid2, CELL(10, 6, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "Deletes the selected L-system.")
ROW(CT_BUTTON, 0, add, 1704, 0, "&Add",
    LSystemEditorMainGrid2, CELL(10, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "Adds a new L-system.")
ROW(CT_BUTTON, 0, duplicate, 1705, 0, "D&uplicate",
    LSystemEditorMainGrid2, CELL(10, 8, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "Makes a copy of the selected L-system.")
ROW(CT_NUMBEREDIT, NK_TEXT, axiom, 1710, 0, "A&xiom",
    LSystemEditorMainGrid2, CELL(4, 15, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "The axiom: the string of symbols the L-system starts from.")
ROW(CT_NUMBEREDIT, NK_REAL, angle, 1709, 0, "An&gle",
    LSystemEditorMainGrid2, CELL(4, 17, 1, 1), 0, 0, 1000, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "The angle the turn symbols turn by, in degrees.")
ROW(CT_BUTTON, 0, parse, 1712, 0, "&Parse",
    LSystemEditorMainGrid2, CELL(10, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    "Checks the rules and takes them over.")
ROW(CT_EDIT, 0, rules, 1711, 0, "Shortcut: ALT+R",
    LSystemEditorMainGrid2, CELL(4, 19, 7, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), "&R",
    "The rules, one a line: a symbol, '=' and the string it is replaced by (Alt+R).")
ROW(CT_GROUPFRAME, 0, rules2, 32766, 0, "Rules",
    LSystemEditorMainGrid2, CELL(1, 13, 12, 9), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, formula, 32766, 0, "Formula",
    LSystemEditorMainGrid2, CELL(1, 1, 6, 11), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, actions, 32766, 0, "Actions",
    LSystemEditorMainGrid2, CELL(8, 1, 5, 11), 0, 0, 0, NO_EXTRA, ON_TAB(LSystemEditorMain, frameTab, 0), NO_KEYS,
    NO_HELP)
END_TABLE(LSystemEditorMain)

// What the controls edit: the L-system shown, never a fractal, so nothing
// is recorded; its fractals are calculated anew.
BIND(LSystemEditorMain, name, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LSystemFormulaName), NO_SETTING)
BIND(LSystemEditorMain, axiom, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LSystemAxiom), NO_SETTING)
BIND(LSystemEditorMain, angle, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LSystemAngle), NO_SETTING)
BIND(LSystemEditorMain, formulas, BV_PICK, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LSystemFormulaPick), NO_SETTING)
