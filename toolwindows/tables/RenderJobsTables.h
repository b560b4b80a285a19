// The control tables of window 2700 (WID_RENDERJOBS), render jobs: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, the BIND line of the job list.

WINDOW(2700, RenderJobsMain)

GRID(RenderJobsMainGrid2,
     COLUMNS(L_2PX, L_10U, L_6U_W5, L_5PX, L_10PX, L_10PX, L_10PX, L_5PX, L_10PX, L_10PX, L_10PX, L_8PX),
     ROWS(L_4PX, L_20PX, L_4PX, L_30PX, L_4PX, L_30PX, L_W5, L_5PX, L_1U, L_20PX, L_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_6PX))

PAGES(RenderJobsPages,
      CODE_PAGE(0, "."))

// The main table.
TABLE(RenderJobsMain, 2700)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(RenderJobsPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, jobs, 2701, 0, "Shortcut: ALT+J",
    RenderJobsMainGrid2, CELL(1, 1, 2, 6), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), "&J",
    "The render jobs, the running one first (Alt+J).")
ROW(CT_IMAGEBUTTON, 0, pause, 2704, UI_IMAGE(6024), "Pause the calculation/start the calculation",
    RenderJobsMainGrid2, CELL(4, 1, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    "Pauses the calculation of the render jobs, or starts it again.")
ROW(CT_IMAGEBUTTON, 0, addJob, 2702, UI_IMAGE(6028), "Add a Render Job",
    RenderJobsMainGrid2, CELL(4, 3, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), "&+",
    "Adds a render job (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, deleteJob, 2703, UI_IMAGE(6029), "Delete a Render Job",
    RenderJobsMainGrid2, CELL(8, 3, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), "&-",
    "Deletes the selected render job (Alt+minus).")
ROW(CT_PROGRESS, 0, progress, 2705, 0, "Progress",
    RenderJobsMainGrid2, CELL(1, 8, 6, 3), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    "How far the running job has come.")
ROW(CT_TEXTFIELD, TEXT_LEFT, elapsed, 32766, 0, "Elapsed:",
    RenderJobsMainGrid2, CELL(2, 12, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, remaining, 32766, 0, "Remaining:",
    RenderJobsMainGrid2, CELL(2, 14, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, size, 32766, 0, "Size:",
    RenderJobsMainGrid2, CELL(2, 16, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, source, 32766, 0, "Source:",
    RenderJobsMainGrid2, CELL(2, 18, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, dest, 32766, 0, "Dest:",
    RenderJobsMainGrid2, CELL(2, 20, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, shutdown, 2706, 0, "&Shutdown Windows when finished",
    RenderJobsMainGrid2, CELL(2, 22, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobsMain, frameTab, 0), NO_KEYS,
    "Shuts Windows down when the last job is finished and the computer has been idle for a minute.")
END_TABLE(RenderJobsMain)

BIND(RenderJobsMain, jobs, BV_PICK, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(RenderJob), NO_SETTING)
