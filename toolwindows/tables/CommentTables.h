// The control tables of window 730 (WID_COMMENT), comments: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(730, CommentMain)

GRID(CommentTextGrid,
     COLUMNS(L_2PX, L_80PX_20U_W5, L_5PX, L_26PX, L_2PX),
     ROWS(L_4PX, L_26PX, L_W5, L_5PX))

PAGES(CommentPages,
      PAGE(0, "&Text", CommentText),
      PAGE(1, "Te&mplate", CommentTemplate),
      PAGE(2, "&Credits", CommentCredits))
COLUMN_TITLES(CommentColumns, "Author", "Date")

// The main table.
TABLE(CommentMain, 730)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 731, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(CommentPages), NO_TAB, "_T_M_C",
    "The fractal's comment, its template and its credits.")
END_TABLE(CommentMain)

// The page 0 "&Text".
TABLE(CommentText, 730)
ROW(CT_RICHEDIT, 0, text, 732, 0, "Here you can see the comment as defined in the comment template.\nThis field is read-only.\nIf you want to change the comment, you need to adjust the template.\nSo please select the 'Template' tab and make your changes there.",
    CommentTextGrid, CELL(1, 1, 3, 2), 0, 0, 0, NO_EXTRA, ON_TAB(CommentMain, tab, 0), NO_KEYS,
    "The comment of the fractal as its template makes it. It cannot be edited here: edit the template.")
END_TABLE(CommentText)

// The page 1 "Te&mplate".
TABLE(CommentTemplate, 730)
ROW(CT_RICHEDIT, 0, templateText, 733, 0, "Here you can see the template for creating the comment. The template may contain variables, which will be replaced by the current value. So you may place [calctime] anywhere in the template in order to display the calculation time needed.\n\nShotcut: ALT+T",
    CommentTextGrid, CELL(1, 1, 1, 2), 0, 0, 0, NO_EXTRA, ON_TAB(CommentMain, tab, 1), "&T",
    "The template of the comment; words in brackets such as [calctime] are replaced by the fractal's values (Alt+T).")
ROW(CT_IMAGEBUTTON, 0, insertTemplate, 735, UI_IMAGE(6005), "Insert Default Template\nShortcut: ALT+D",
    CommentTextGrid, CELL(3, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CommentMain, tab, 1), "&D",
    "Puts the default template into the editor (Alt+D).")
END_TABLE(CommentTemplate)

// The page 2 "&Credits".
TABLE(CommentCredits, 730)
ROW(CT_LISTVIEW, 0, credits, 32766, 0, "",
    CommentTextGrid, CELL(1, 1, 1, 2), 0, 0, 0, COLUMNS_OF(CommentColumns), ON_TAB(CommentMain, tab, 2), NO_KEYS,
    "Who made and changed the fractal, and when.")
ROW(CT_IMAGEBUTTON, 0, resetCredits, 737, UI_IMAGE(6006), "Reset Creditlist\nShotcut: ALT+R",
    CommentTextGrid, CELL(3, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(CommentMain, tab, 2), "&R",
    "Empties the list of credits (Alt+R).")
END_TABLE(CommentCredits)

// The template's text, edited: the base fractal's template, expanded.
BIND(CommentTemplate, templateText, BV_NAME, NO_FIELD, "Comment changed", EC_RECORD_ONLY, 0, HOOK(CommentTemplate), NO_SETTING)
