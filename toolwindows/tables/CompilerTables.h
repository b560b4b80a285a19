// The control tables of window 1800 (WID_COMPILER), formula compiler window: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(1800, CompilerMain)

GRID(CompilerMainGrid2,
     COLUMNS(L_2PX, L_24PX, L_2PX, L_24PX, L_2PX, L_24PX, L_2PX, L_24PX, L_150PX, L_5PX, L_W5, L_2PX),
     ROWS(L_2PX, L_24PX, L_2PX, L_W5, L_1PX, L_6PX_1U, L_2PX))
GRID(CompilerMainGrid3,
     COLUMNS(L_0, L_W5, L_12U, L_0),
     ROWS(L_0, L_6PX_1U, L_2PX, L_W5, L_0))
GRID(CompilerMainGrid4,
     COLUMNS(L_12U, L_W5),
     ROWS(L_20PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_W5, L_2PX))

PAGES(CompilerPages,
      CODE_PAGE(0, "&Transformation"),
      CODE_PAGE(1, "&Formula"),
      CODE_PAGE(2, "&Coloring"),
      CODE_PAGE(3, "&Library"))
PAGES(CompilerFormulaPages0,
      CODE_PAGE(0, "F&ormula"),
      CODE_PAGE(1, "&Status"))
PAGES(CompilerFormulaPages1,
      CODE_PAGE(0, "F&ormula"),
      CODE_PAGE(1, "&Status"))
PAGES(CompilerFormulaPages2,
      CODE_PAGE(0, "F&ormula"),
      CODE_PAGE(1, "&Status"))
PAGES(CompilerFormulaPages3,
      CODE_PAGE(0, "F&ormula"),
      CODE_PAGE(1, "&Status"))
COLUMN_TITLES(CompilerColumns, "Name", "Type", "Reads", "Writes")

// The main table.
TABLE(CompilerMain, 1800)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, functionTab, 1811, 0, "Function-Tab-Control",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(CompilerPages), NO_TAB, "_T_F_C_L",
    "The four kinds of formulas: transformations, iteration formulas, colouring formulas and the function library.")
ROW(CT_TABCONTROL, TAB_WITH_PAGES, formulaTab0, 1820, 0, "Tab-Control",
    CompilerMainGrid2, CELL(10, 1, 1, 3), 0, 0, 0, PAGES_OF(CompilerFormulaPages0), ON_TAB(CompilerMain, functionTab, 0), "_O_S",
    "The source of the selected transformation, and on the Status page what the compiler made of it.")
ROW(CT_TABCONTROL, TAB_WITH_PAGES, formulaTab1, 1821, 0, "Tab-Control",
    CompilerMainGrid2, CELL(10, 1, 1, 3), 0, 0, 0, PAGES_OF(CompilerFormulaPages1), ON_TAB(CompilerMain, functionTab, 1), "_O_S",
    "The source of the selected iteration formula, and on the Status page what the compiler made of it.")
ROW(CT_TABCONTROL, TAB_WITH_PAGES, formulaTab2, 1822, 0, "Tab-Control",
    CompilerMainGrid2, CELL(10, 1, 1, 3), 0, 0, 0, PAGES_OF(CompilerFormulaPages2), ON_TAB(CompilerMain, functionTab, 2), "_O_S",
    "The source of the selected colouring formula, and on the Status page what the compiler made of it.")
ROW(CT_TABCONTROL, TAB_WITH_PAGES, formulaTab3, 1823, 0, "Tab-Control",
    CompilerMainGrid2, CELL(10, 1, 1, 3), 0, 0, 0, PAGES_OF(CompilerFormulaPages3), ON_TAB(CompilerMain, functionTab, 3), "_O_S",
    "The source of the selected library function, and on the Status page what the compiler made of it.")
ROW(CT_TREEVIEW, 0, transformationTree, 1803, CONTEXT_FORMULA_BROWSER, "Shortcut: ALT+F",
    CompilerMainGrid2, CELL(1, 3, 8, 3), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 0), "&F",
    "The formula files and the transformations in them. Select an entry to edit its source (Alt+F).")
ROW(CT_FORMULAEDITOR, 0, transformationEditor, 1806, CONTEXT_FORMULA_EDITOR, "",
    CompilerMainGrid3, CELL(1, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab0, 0), "&T",
    "The source of the selected formula. Press F1 on a word of the formula language for its help (Alt+T).")
ROW(CT_BUTTON, 0, compileTransformation, 1808, 0, "&Compile",
    CompilerMainGrid3, CELL(2, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab0, 0), NO_KEYS,
    "Compiles the source; errors and warnings appear in the message window.")
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    CompilerMainGrid2, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TREEVIEW, 0, formulaTree, 1801, CONTEXT_FORMULA_BROWSER, "Shortcut: ALT+F",
    CompilerMainGrid2, CELL(1, 3, 8, 3), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 1), "&F",
    "The formula files and the iteration formulas in them. Select an entry to edit its source (Alt+F).")
ROW(CT_FORMULAEDITOR, 0, formulaEditor, 1804, CONTEXT_FORMULA_EDITOR, "",
    CompilerMainGrid3, CELL(1, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab1, 0), "&T",
    "The source of the selected formula. Press F1 on a word of the formula language for its help (Alt+T).")
ROW(CT_BUTTON, 0, compileFormula, 1809, 0, "&Compile",
    CompilerMainGrid3, CELL(2, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab1, 0), NO_KEYS,
    "Compiles the source; errors and warnings appear in the message window.")
ROW(CT_TEXTFIELD, TEXT_LEFT, text2, 32766, 0, "",
    CompilerMainGrid2, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TREEVIEW, 0, coloringTree, 1802, CONTEXT_FORMULA_BROWSER, "Shortcut: ALT+F",
    CompilerMainGrid2, CELL(1, 3, 8, 3), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 2), "&F",
    "The formula files and the colouring formulas in them. Select an entry to edit its source (Alt+F).")
ROW(CT_FORMULAEDITOR, 0, coloringEditor, 1805, CONTEXT_FORMULA_EDITOR, "",
    CompilerMainGrid3, CELL(1, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab2, 0), "&T",
    "The source of the selected formula. Press F1 on a word of the formula language for its help (Alt+T).")
ROW(CT_BUTTON, 0, compileColoring, 1807, 0, "&Compile",
    CompilerMainGrid3, CELL(2, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab2, 0), NO_KEYS,
    "Compiles the source; errors and warnings appear in the message window.")
ROW(CT_TEXTFIELD, TEXT_LEFT, text3, 32766, 0, "",
    CompilerMainGrid2, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_TREEVIEW, 0, libraryTree, 1816, CONTEXT_FORMULA_BROWSER, "Shortcut: ALT+F",
    CompilerMainGrid2, CELL(1, 3, 8, 3), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 3), "&F",
    "The formula files and the library functions in them. Select an entry to edit its source (Alt+F).")
ROW(CT_FORMULAEDITOR, 0, libraryEditor, 1817, CONTEXT_FORMULA_EDITOR, "",
    CompilerMainGrid3, CELL(1, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab3, 0), "&T",
    "The source of the selected formula. Press F1 on a word of the formula language for its help (Alt+T).")
ROW(CT_BUTTON, 0, compileLibrary, 1818, 0, "&Compile",
    CompilerMainGrid3, CELL(2, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab3, 0), NO_KEYS,
    "Compiles the source; errors and warnings appear in the message window.")
ROW(CT_TEXTFIELD, TEXT_LEFT, text4, 32766, 0, "",
    CompilerMainGrid2, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 3), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, createsNewEntry, 1813, UI_IMAGE(6013), "Creates a new entry\nShortcut: ALT + \"+\"",
    CompilerMainGrid2, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 0), "&+",
    "Creates a new formula entry in the selected file (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, loadsFormulaFile, 1815, UI_IMAGE(6015), "Loads a formula file\nShortcut: ALT+L",
    CompilerMainGrid2, CELL(3, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 0), "&L",
    "Loads a formula file into the list (Alt+L).")
ROW(CT_IMAGEBUTTON, 0, duplicatesFormula, 1814, UI_IMAGE(6016), "Duplicates the formula\nShortcut: ALT+D",
    CompilerMainGrid2, CELL(5, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 0), "&D",
    "Makes a copy of the selected formula under a new name (Alt+D).")
ROW(CT_IMAGEBUTTON, 0, deletesFormula, 1819, UI_IMAGE(6014), "Deletes the formula\nShortcut: ALT + \"-\"",
    CompilerMainGrid2, CELL(7, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 0), "&-",
    "Deletes the selected formula from its file (Alt+minus).")
ROW(CT_IMAGEBUTTON, 0, createsNewEntry1813, 1813, UI_IMAGE(6013), "Creates a new entry\nShortcut: ALT + \"+\"",
    CompilerMainGrid2, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 1), "&+",
    "Creates a new formula entry in the selected file (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, loadsFormulaFile1815, 1815, UI_IMAGE(6015), "Loads a formula file\nShortcut: ALT+L",
    CompilerMainGrid2, CELL(3, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 1), "&L",
    "Loads a formula file into the list (Alt+L).")
ROW(CT_IMAGEBUTTON, 0, duplicatesFormula1814, 1814, UI_IMAGE(6016), "Duplicates the formula\nShortcut: ALT+D",
    CompilerMainGrid2, CELL(5, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 1), "&D",
    "Makes a copy of the selected formula under a new name (Alt+D).")
ROW(CT_IMAGEBUTTON, 0, deletesFormula1819, 1819, UI_IMAGE(6014), "Deletes the formula\nShortcut: ALT + \"-\"",
    CompilerMainGrid2, CELL(7, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 1), "&-",
    "Deletes the selected formula from its file (Alt+minus).")
ROW(CT_IMAGEBUTTON, 0, createsNewEntry2, 1813, UI_IMAGE(6013), "Creates a new entry\nShortcut: ALT + \"+\"",
    CompilerMainGrid2, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 2), "&+",
    "Creates a new formula entry in the selected file (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, loadsFormulaFile2, 1815, UI_IMAGE(6015), "Loads a formula file\nShortcut: ALT+L",
    CompilerMainGrid2, CELL(3, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 2), "&L",
    "Loads a formula file into the list (Alt+L).")
ROW(CT_IMAGEBUTTON, 0, duplicatesFormula2, 1814, UI_IMAGE(6016), "Duplicates the formula\nShortcut: ALT+D",
    CompilerMainGrid2, CELL(5, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 2), "&D",
    "Makes a copy of the selected formula under a new name (Alt+D).")
ROW(CT_IMAGEBUTTON, 0, deletesFormula2, 1819, UI_IMAGE(6014), "Deletes the formula\nShortcut: ALT + \"-\"",
    CompilerMainGrid2, CELL(7, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 2), "&-",
    "Deletes the selected formula from its file (Alt+minus).")
ROW(CT_IMAGEBUTTON, 0, createsNewEntry3, 1813, UI_IMAGE(6013), "Creates a new entry\nShortcut: ALT + \"+\"",
    CompilerMainGrid2, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 3), "&+",
    "Creates a new formula entry in the selected file (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, loadsFormulaFile3, 1815, UI_IMAGE(6015), "Loads a formula file\nShortcut: ALT+L",
    CompilerMainGrid2, CELL(3, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 3), "&L",
    "Loads a formula file into the list (Alt+L).")
ROW(CT_IMAGEBUTTON, 0, duplicatesFormula3, 1814, UI_IMAGE(6016), "Duplicates the formula\nShortcut: ALT+D",
    CompilerMainGrid2, CELL(5, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 3), "&D",
    "Makes a copy of the selected formula under a new name (Alt+D).")
ROW(CT_IMAGEBUTTON, 0, deletesFormula3, 1819, UI_IMAGE(6014), "Deletes the formula\nShortcut: ALT + \"-\"",
    CompilerMainGrid2, CELL(7, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, functionTab, 3), "&-",
    "Deletes the selected formula from its file (Alt+minus).")
ROW(CT_TEXTFIELD, TEXT_LEFT, variables, 32766, 0, "Variables:",
    CompilerMainGrid4, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab0, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, parameters, 32766, 0, "Parameters:",
    CompilerMainGrid4, CELL(1, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab0, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, functions, 32766, 0, "Functions:",
    CompilerMainGrid4, CELL(1, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab0, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, size, 32766, 0, "Size:",
    CompilerMainGrid4, CELL(1, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab0, 1), NO_KEYS,
    NO_HELP)
ROW(CT_LISTVIEW, 0, listView, 32766, 0, "",
    CompilerMainGrid4, CELL(0, 9, 2, 1), 0, 0, 0, COLUMNS_OF(CompilerColumns), ON_TAB(CompilerMain, formulaTab0, 1), NO_KEYS,
    "The symbols of the compiled formula: each variable, parameter and function with its type and how often the formula reads and writes it.")
ROW(CT_TEXTFIELD, TEXT_LEFT, variables2, 32766, 0, "Variables:",
    CompilerMainGrid4, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab1, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, parameters2, 32766, 0, "Parameters:",
    CompilerMainGrid4, CELL(1, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab1, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, functions2, 32766, 0, "Functions:",
    CompilerMainGrid4, CELL(1, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab1, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, size2, 32766, 0, "Size:",
    CompilerMainGrid4, CELL(1, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab1, 1), NO_KEYS,
    NO_HELP)
ROW(CT_LISTVIEW, 0, listView2, 32766, 0, "",
    CompilerMainGrid4, CELL(0, 9, 2, 1), 0, 0, 0, COLUMNS_OF(CompilerColumns), ON_TAB(CompilerMain, formulaTab1, 1), NO_KEYS,
    "The symbols of the compiled formula: each variable, parameter and function with its type and how often the formula reads and writes it.")
ROW(CT_TEXTFIELD, TEXT_LEFT, variables3, 32766, 0, "Variables:",
    CompilerMainGrid4, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab2, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, parameters3, 32766, 0, "Parameters:",
    CompilerMainGrid4, CELL(1, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab2, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, functions3, 32766, 0, "Functions:",
    CompilerMainGrid4, CELL(1, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab2, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, size3, 32766, 0, "Size:",
    CompilerMainGrid4, CELL(1, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab2, 1), NO_KEYS,
    NO_HELP)
ROW(CT_LISTVIEW, 0, listView3, 32766, 0, "",
    CompilerMainGrid4, CELL(0, 9, 2, 1), 0, 0, 0, COLUMNS_OF(CompilerColumns), ON_TAB(CompilerMain, formulaTab2, 1), NO_KEYS,
    "The symbols of the compiled formula: each variable, parameter and function with its type and how often the formula reads and writes it.")
ROW(CT_TEXTFIELD, TEXT_LEFT, variables4, 32766, 0, "Variables:",
    CompilerMainGrid4, CELL(1, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab3, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, parameters4, 32766, 0, "Parameters:",
    CompilerMainGrid4, CELL(1, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab3, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, functions4, 32766, 0, "Functions:",
    CompilerMainGrid4, CELL(1, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab3, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, size4, 32766, 0, "Size:",
    CompilerMainGrid4, CELL(1, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CompilerMain, formulaTab3, 1), NO_KEYS,
    NO_HELP)
ROW(CT_LISTVIEW, 0, listView4, 32766, 0, "",
    CompilerMainGrid4, CELL(0, 9, 2, 1), 0, 0, 0, COLUMNS_OF(CompilerColumns), ON_TAB(CompilerMain, formulaTab3, 1), NO_KEYS,
    "The symbols of the compiled formula: each variable, parameter and function with its type and how often the formula reads and writes it.")
END_TABLE(CompilerMain)
