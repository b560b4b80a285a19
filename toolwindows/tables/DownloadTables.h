// The control tables of window 2300 (WID_DOWNLOAD), formula download: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(2300, DownloadMain)

GRID(DownloadMainGrid2,
     COLUMNS(L_5PX, L_20PX, L_10PX, L_30PX, L_12U, L_15U, L_3U, L_W5, L_2PX),
     ROWS(L_2PX, L_8U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_1U, L_20PX, L_1U, L_10PX, L_6PX_1U, L_2PX))
GRID(DownloadMainGrid3,
     COLUMNS(L_2PX, L_W5, L_12U, L_W5, L_2PX),
     ROWS(L_2PX, L_8U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_1U, L_20PX, L_1U, L_10PX, L_6PX_1U, L_2PX))

PAGES(DownloadPages,
      CODE_PAGE(0, "."))

// The main table.
TABLE(DownloadMain, 2300)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(DownloadPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    DownloadMainGrid2, CELL(1, 1, 7, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, spiralixFormulas, 2306, 0, "&Spiralix",
    DownloadMainGrid2, CELL(1, 3, 7, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Downloads Spiralix formulas.")
ROW(CT_RADIOBUTTON, WS_GROUP, spiralixSince, 2308, 0, "Changes &since:",
    DownloadMainGrid2, CELL(3, 5, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Downloads the Spiralix formulas changed since the date at the right.")
ROW(CT_RADIOBUTTON, 0, spiralixComplete, 2307, 0, "Complete data&base",
    DownloadMainGrid2, CELL(3, 7, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Downloads the whole Spiralix formula database.")
ROW(CT_DATEPICKER, 0, date, 2310, 0, "Date",
    DownloadMainGrid2, CELL(5, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "The date of the last download.")
ROW(CT_CHECKBOX, 0, ultraFractalFormulas, 2302, 0, "&UltraFractal",
    DownloadMainGrid2, CELL(1, 9, 6, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Downloads UltraFractal formulas.")
ROW(CT_RADIOBUTTON, WS_GROUP, lastWeek, 2303, 0, "Updates from last &week",
    DownloadMainGrid2, CELL(3, 11, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Downloads the UltraFractal formulas of the last week.")
ROW(CT_RADIOBUTTON, 0, lastMonth, 2304, 0, "Updates from last &month",
    DownloadMainGrid2, CELL(3, 13, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Downloads the UltraFractal formulas of the last month.")
ROW(CT_RADIOBUTTON, 0, ultraFractalComplete, 2305, 0, "Complete &database",
    DownloadMainGrid2, CELL(3, 15, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Downloads the whole UltraFractal formula database.")
ROW(CT_PROGRESS, 0, progress, 2301, 0, "Progress",
    DownloadMainGrid2, CELL(1, 17, 7, 3), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "How far the download has come.")
ROW(CT_BUTTON, 0, start, 2309, 0, "Start",
    DownloadMainGrid3, CELL(2, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(DownloadMain, frameTab, 0), NO_KEYS,
    "Starts the download.")
END_TABLE(DownloadMain)
